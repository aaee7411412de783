// Every request is signed over its values in the order they arrive, followed by
// the key; the service must accept exactly the client's signature and nothing else.
#include "QueryString.h"
#include "ServiceFixture.h"

#include "Digest.h"
#include "Endpoints.h"

using namespace servicetest;
using nimbarra::service::QueryString;

// Each digest is checked in two implementations: the service's own md5Hex and the unqualified one
// with which the tests below build their signatures. If the two disagreed, correctly signed
// requests would be refused, and the cause would be hard to see from there.
TEST(ServiceDigest, Md5MatchesTheRfc1321TestSuite)
{
    // Appendix A.5 of RFC 1321.
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(nimbarra::service::md5Hex(input), expected) << input;
        EXPECT_EQ(md5Hex(input), expected) << input;
    }
}

TEST(ServiceDigest, SecretsComparedWithoutRegardToWhereTheyDiffer)
{
    EXPECT_TRUE(nimbarra::service::constantTimeEquals("abc", "abc"));
    EXPECT_FALSE(nimbarra::service::constantTimeEquals("abc", "abd"));
    // A comparison that ran only over the shorter length would call "abc" equal to "abcd", and an
    // empty secret equal to anything, so both pairs are tested.
    EXPECT_FALSE(nimbarra::service::constantTimeEquals("abc", "abcd"));
    EXPECT_FALSE(nimbarra::service::constantTimeEquals("", "a"));
    const std::string digits = nimbarra::service::randomDigits(6);
    EXPECT_EQ(digits.size(), 6u);
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_NE(nimbarra::service::randomHex(16), nimbarra::service::randomHex(16));
}

TEST(ServiceQueryString, KeepsArrivalOrderAndDecodes)
{
    // The query mixes the forms a value can take: %33%30%30 decodes to 300, so BossId becomes
    // vo300; a plus becomes a space and %3A a colon.
    const QueryString query =
        QueryString::parse("/x/GetMenu.ashx?Version=3.0&BossId=vo%33%30%30&DeviceMode=OPPO+%3AOPPO+R11&Empty=&sign=ab&sj=0");
    // Six counts sign and sj as well: parsing keeps them as ordinary parameters, and signedText is
    // what leaves them out.
    ASSERT_EQ(query.parameters().size(), 6u);
    EXPECT_EQ(query.parameters()[0].first, "Version");
    EXPECT_EQ(query.parameters()[1].second, "vo300");
    EXPECT_EQ(query.get("DeviceMode"), "OPPO :OPPO R11");
    // get returns the same empty string for an empty parameter and for a missing one, so has is
    // needed to tell them apart.
    EXPECT_TRUE(query.has("Empty"));
    EXPECT_EQ(query.get("Empty"), "");
    EXPECT_EQ(query.get("Missing"), "");
    // The signature's own value and the trailing marker are not signed.
    EXPECT_EQ(query.signedText(), "3.0vo300OPPO :OPPO R11");
}

TEST(ServiceQueryString, MalformedEscapesAreKeptNotDropped)
{
    const struct {
        const char* name;
        const char* raw;
        const char* decoded;
    } cases[] = {
        {"stray percent", "50%", "50%"},
        {"half escape", "%4", "%4"},
        {"not hex", "%zz1", "%zz1"},
        {"plus is space", "a+b", "a b"},
        {"encoded plus", "a%2Bb", "a+b"},
        {"raw utf-8", "中文", "中文"},
        {"encoded utf-8", "%E4%B8%AD", "中"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QueryString::decode(c.raw), c.decoded) << c.name;
    // A space is written as a plus, the ampersand is escaped because it would otherwise end the
    // value, and the Chinese character becomes one escape for each of its three UTF-8 bytes.
    EXPECT_EQ(QueryString::encode("A b&中"), "A+b%26%E4%B8%AD");
    EXPECT_TRUE(QueryString::parse("/path-without-query").parameters().empty());
}

class ServiceSignature : public ServiceFixture {};

TEST_F(ServiceSignature, TheClientsSignatureIsAccepted)
{
    Reply reply = callSimple("GetShopList.ashx", "42");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.result(), 0) << reply.body;
    EXPECT_FALSE(reply.envelope["Data"].asString().empty());
}

TEST_F(ServiceSignature, ForgedOrDamagedSignaturesAreRefusedWithoutData)
{
    const std::string base = m_service->baseUrl() + "GetShopList.ashx?BossId=vo300&UserId=42&Version=3.0";
    // The signed text is the values in URL order with the key behind them: vo300, 42 and 3.0 give
    // "vo300423.0" plus the key.
    const std::string good = md5Hex(std::string("vo300") + "42" + "3.0" + signKey());
    // Each case breaks one thing. Reordering keeps the same values but makes the text
    // "42vo3003.0", the added parameter makes it "vo300423.01", and cutting the digest to 31 of
    // its 32 digits tests that a matching prefix is not enough.
    const struct {
        const char* name;
        std::string url;
    } cases[] = {
        {"no signature", base + "&sj=0"},
        {"empty signature", base + "&sign=&sj=0"},
        {"wrong key", base + "&sign=" + md5Hex("vo300423.0" + std::string(32, '0')) + "&sj=0"},
        {"value changed after signing", m_service->baseUrl() + "GetShopList.ashx?BossId=vo300&UserId=43&Version=3.0&sign=" +
                                            good + "&sj=0"},
        {"parameters reordered", m_service->baseUrl() + "GetShopList.ashx?UserId=42&BossId=vo300&Version=3.0&sign=" +
                                     good + "&sj=0"},
        {"truncated signature", base + "&sign=" + good.substr(0, 31) + "&sj=0"},
        {"parameter added", base + "&Extra=1&sign=" + good + "&sj=0"},
    };
    for (const auto& c : cases) {
        Reply reply = getUrl(c.url);
        EXPECT_NE(reply.result(), 0) << c.name;
        EXPECT_FALSE(reply.description().empty()) << c.name;
        // A refusal must carry an empty Data, so that no part of the shop list goes out with the
        // error.
        EXPECT_EQ(reply.envelope["Data"].asString(), "") << c.name;
    }
}

TEST_F(ServiceSignature, SignatureCoversRawValuesOfEncodedParameters)
{
    // As the client's putEncode does: the URL carries the encoded text, the
    // signature the raw one.
    const std::string nick = "新 名&字";
    // The account has to be logged in before its nickname can be saved and read back.
    const std::string token = loginWithPhone();
    ASSERT_FALSE(token.empty());
    const std::string url = m_service->baseUrl() + "SaveNickName.ashx?BossId=vo300&NickName=" + urlEncode(nick) +
                            "&UserId=" + kPhone + "&Version=3.0&sign=" +
                            md5Hex("vo300" + nick + kPhone + "3.0" + signKey()) + "&sj=0";
    Reply reply = getUrl(url);
    EXPECT_EQ(reply.result(), 0) << reply.body;
    EXPECT_EQ(reply.code(), 0) << reply.body;
    // Reading the name back shows that the service stored the decoded text, with its space and
    // ampersand, and not the escapes from the URL.
    EXPECT_EQ(callSimple("GetUserData.ashx", kPhone).data()["NickName"].asString(), nick);
}

TEST_F(ServiceSignature, UnencodedValuesAndEmptyValuesAreSignedAsSent)
{
    // "SearchInfo" is not encoded by the client; empty values still take part.
    const std::string url = m_service->baseUrl() + "GetSearchList.ashx?BossId=vo300&SearchInfo=XH&UserId=&Version=3.0" +
                            "&sign=" + md5Hex("vo300XH3.0" + signKey()) + "&sj=0";
    // The empty UserId adds nothing to the signed text, which is therefore vo300, XH and 3.0 run
    // together before the key.
    Reply reply = getUrl(url);
    EXPECT_EQ(reply.result(), 0) << reply.body;
    EXPECT_GE(reply.data()["SearchList"].size(), 1u);
}

TEST_F(ServiceSignature, UnknownEndpointIsRefusedAsSuch)
{
    // The refusal has to show twice, as HTTP status 404 and as a Result of its own, so the JSON
    // envelope is expected even with an error status.
    Reply reply = callSimple("NoSuchThing.ashx", "42");
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.result(), nimbarra::service::Endpoints::kResultUnknownEndpoint);
}
