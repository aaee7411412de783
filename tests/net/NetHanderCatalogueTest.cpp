// The whole request catalogue in one table: endpoint, parameters in order with
// their values as sent, which values are URL-encoded, and how the URL is
// logged. The signature is checked against md5sum of the raw values.
#include "SessionFixture.h"

#include "utils/Md5sumOracle.h"

#include <gtest/gtest.h>

#include <ostream>
#include <cstring>

namespace {

// How much of the URL the "httpUrl:" log line may show: the signed URL, just server and endpoint,
// or no such line at all. WithoutQuery marks requests that carry codes, passwords or phone
// numbers.
enum class Logged { Full, WithoutQuery, Nothing };

// One query parameter in two forms, because the signature is computed over the raw value while the
// URL carries the encoded one. Mixing them up goes unnoticed until a value contains a character
// that needs encoding.
struct Param {
    std::string name;
    std::string raw;     // what the signature covers
    std::string inUrl;   // what the URL carries
};

// For values that encoding leaves unchanged. A value with a space or a reserved character needs
// encoded() instead.
Param plain(const std::string& name, const std::string& value)
{
    return {name, value, value};
}

// inUrl spelled out by hand, so that the table does not lean on our encoder.
Param encoded(const std::string& name, const std::string& raw, const std::string& inUrl)
{
    return {name, raw, inUrl};
}

// One row of the table: send calls the operation under test, and the other fields say what must
// come of it. The tag is the endpoint's file name, which is appended to the server URL, set on the
// request and handed back with the answer.
struct CatalogueCase {
    std::string name;
    std::function<void(NetHander&)> send;
    std::string tag;
    std::vector<Param> params;
    Logged logged;
};

// Keeps failure output to the case name; a std::function has no readable form.
void PrintTo(const CatalogueCase& c, std::ostream* os)
{
    *os << c.name;
}

// The session values the fixture sets; the table spells them out.
const char* const kServer = "http://service.test:8500/VO300_Api/Nimbarra/";
const char* const kBoss = "vo300";
// Differs from kDevice on purpose of the table: a row shows which of the two accounts an operation
// sends as UserId.
const char* const kUser = "42";
const char* const kDevice = "99999999111";
const char* const kVersion = "3.0";

// Puts extra parameters where their names sort: beforeUser between BossId and UserId, middle
// between UserId and Version. GameType therefore belongs in beforeUser and VerifyCode in middle.
// Mind the argument order, as middle comes first; most rows pass {} for it.
std::vector<Param> withBUV(std::vector<Param> middle = {}, std::vector<Param> beforeUser = {})
{
    std::vector<Param> params{plain("BossId", kBoss)};
    params.insert(params.end(), beforeUser.begin(), beforeUser.end());
    params.push_back(plain("UserId", kUser));
    params.insert(params.end(), middle.begin(), middle.end());
    params.push_back(plain("Version", kVersion));
    return params;
}

// The parameter list shared by the login, automatic login and logout requests. A null pointer
// means that the parameter is not sent at all, while an empty string is sent as an empty value
// such as "PhoneNum=". The two give different URLs, so they must not be swapped.
std::vector<Param> account(const std::string& password, const std::string& phone, const std::string* qq,
                           const std::string& user, const std::string* userType, const std::string& code,
                           const std::string* weiXin)
{
    std::vector<Param> params{plain("APKVersion", "1.0.7"),
                              plain("BossId", kBoss),
                              encoded("DeviceMode", "OPPO :OPPO R11", "OPPO+%3AOPPO+R11"),
                              plain("DeviceType", "1"),
                              plain("HardwareAccount", kDevice),
                              plain("HotVersion", "5"),
                              plain("PassWord", password),
                              plain("PhoneNum", phone)};
    // The optional parameters are inserted at their sorted position and not appended, because the
    // expected query follows the order of this list.
    if (qq)
        params.push_back(plain("QQAccount", *qq));
    // The space becomes "+" and the slash "%2F" in the URL, while the signature covers "Android
    // 9/x" as it is.
    params.push_back(encoded("SystemVersion", "Android 9/x", "Android+9%2Fx"));
    params.push_back(plain("ThirdUserId", "3rd-77"));
    params.push_back(plain("UserId", user));
    if (userType)
        params.push_back(plain("UserType", *userType));
    params.push_back(plain("VerificationCode", code));
    params.push_back(plain("Version", kVersion));
    if (weiXin)
        params.push_back(plain("WeiXinAccount", *weiXin));
    return params;
}

std::vector<CatalogueCase> catalogue()
{
    // These must match the literals passed in the login and verification rows below.
    const std::string qq = "qq-5";
    const std::string weiXin = "wx-8";
    // account() copies the strings it is given pointers to, so these locals need not outlive this
    // function.
    const std::string one = "1";
    const std::string zero = "0";
    // Builds the row of an operation that takes no arguments and sends just BossId, UserId and
    // Version. The member pointer is captured by value, since the row is used long after this
    // helper has returned.
    auto simple = [](const char* name, void (NetHander::*operation)(), const char* tag,
                     Logged logged = Logged::Full) {
        return CatalogueCase{name, [operation](NetHander& h) { (h.*operation)(); }, tag, withBUV(), logged};
    };
    // Some rows depart from the usual three parameters. GetConfig sends the device account as
    // UserId, the two order requests have no Version, and GetGameFavoriteList sends a fixed
    // FavoriteType of 4. The tourist row reads NetHander::factUserId inside its lambda, so it sees
    // the value from SetUp and not the one present while the table is built.
    return {
        simple("GetGameUserData", &NetHander::getGameUserData, "GetUserData.ashx"),
        simple("GetMenuTab", &NetHander::getMenuTab, "GetMenuTab.ashx"),
        simple("GetMenu", &NetHander::getMenu, "GetMenu.ashx"),
        simple("GetSubjectList", &NetHander::getSubjectList, "GetSubjectList.ashx"),
        simple("GetMyGameHistory", &NetHander::getMyGameHistory, "GetMyGameHistory.ashx"),
        simple("GetGameToken", &NetHander::getGameToken, "GetGameToken.ashx"),
        simple("GetShopList", &NetHander::getShopList, "GetShopList.ashx"),
        simple("GetUserVipData", &NetHander::getUserVipData, "GetUserVipData.ashx"),
        simple("GetUserDiamondData", &NetHander::getUserDiamondData, "GetUserDiamondData.ashx"),
        simple("GetPrefIcon", &NetHander::getPrefIcon, "GetPrefIcon.ashx"),
        simple("GetTaoBaoData", &NetHander::getTaoBaoData, "GetTaoBaoData.ashx"),
        simple("GetGPUList", &NetHander::getGPUList, "GetGPUList.ashx", Logged::Nothing),
        {"GetConfig", [](NetHander& h) { h.getConfig(); }, "GetConfig.ashx",
         {plain("BossId", kBoss), plain("UserId", kDevice), plain("Version", kVersion)}, Logged::Full},
        {"GetGameList", [](NetHander& h) { h.getGameList(-3); }, "GetGameList.ashx",
         withBUV({}, {plain("GameType", "-3")}), Logged::Full},
        {"GetSubjectDetails", [](NetHander& h) { h.getSubjectDetails(17); }, "GetSubjectDetails.ashx",
         withBUV({}, {plain("SubjectId", "17")}), Logged::Full},
        {"GetGameFavoriteList", [](NetHander& h) { h.getGameFavoriteList(); }, "GetGameFavoriteList.ashx",
         withBUV({}, {plain("FavoriteType", "4")}), Logged::Full},
        {"GetGameDetails", [](NetHander& h) { h.getGameDetails("g-9"); }, "GetGameDetails.ashx",
         withBUV({}, {plain("GameId", "g-9")}), Logged::Full},
        {"SetGameFavoriteStatus", [](NetHander& h) { h.setGameFavoriteStatus("g-9"); }, "SetGameFavoriteStatus.ashx",
         withBUV({}, {plain("GameId", "g-9")}), Logged::Full},
        {"GetSearchList", [](NetHander& h) { h.getSearchList("zelda2"); }, "GetSearchList.ashx",
         withBUV({}, {plain("SearchInfo", "zelda2")}), Logged::Full},
        {"GetOrderNum", [](NetHander& h) { h.getOrderNum("p30"); }, "GetRechargeMoney.ashx",
         {plain("BossId", kBoss), plain("ProductId", "p30"), plain("UserId", kUser)}, Logged::Full},
        {"GetOrderStage", [](NetHander& h) { h.getOrderStage("ORD-1"); }, "GetOrderStage.ashx",
         {plain("BossId", kBoss), plain("OrderCode", "ORD-1"), plain("UserId", kUser)}, Logged::Full},
        {"SaveUserIcon", [](NetHander& h) { h.saveUserIcon(3); }, "SaveUserIcon.ashx",
         withBUV({}, {plain("OrderId", "3")}), Logged::Full},
        // 小明 x&y: each UTF-8 byte, the space and the ampersand are encoded.
        {"SaveNickName", [](NetHander& h) { h.saveNickName("\xE5\xB0\x8F\xE6\x98\x8E x&y"); }, "SaveNickName.ashx",
         withBUV({}, {encoded("NickName", "\xE5\xB0\x8F\xE6\x98\x8E x&y", "%E5%B0%8F%E6%98%8E+x%26y")}),
         Logged::Full},
        {"GetReceiveCodeAward", [](NetHander& h) { h.getReceiveCodeAward("abc123"); }, "ReceiveCodeAward.ashx",
         withBUV({plain("VerifyCode", "abc123")}), Logged::WithoutQuery},
        // A code with characters that delimit or escape URL parts stays one value.
        {"GetReceiveCodeAwardOddCharacters", [](NetHander& h) { h.getReceiveCodeAward("a&b=1#c%d e"); },
         "ReceiveCodeAward.ashx", withBUV({encoded("VerifyCode", "a&b=1#c%d e", "a%26b%3D1%23c%25d+e")}),
         Logged::WithoutQuery},
        {"GetMiscellaneous", [](NetHander& h) { h.getMiscellaneous(1); }, "GetMiscellaneous.ashx",
         withBUV({}, {plain("Type", "1")}), Logged::Full},
        {"GetUserMessage", [](NetHander& h) { h.getUserMessage(2); }, "GetUserMessage.ashx",
         withBUV({}, {plain("Type", "2")}), Logged::Full},
        {"GetGameStrategyList", [](NetHander& h) { h.getGameStrategyList("g-9", 2); }, "GameStrategyList.ashx",
         withBUV({}, {plain("GameId", "g-9"), plain("StrategyType", "2")}), Logged::Full},
        // DataId (the second argument) sorts before DataType (the first).
        {"GetDataDetails", [](NetHander& h) { h.getDataDetails(3, 17); }, "GetDataDetails.ashx",
         withBUV({}, {plain("DataId", "17"), plain("DataType", "3")}), Logged::Full},
        {"SendVerificationCode", [](NetHander& h) { h.sendVerificationCode("13800138000", "wx-8", "qq-5"); },
         "GetVerificationCode.ashx",
         {plain("BossId", kBoss), plain("PhoneNum", "13800138000"), plain("QQAccount", qq), plain("UserId", kUser),
          plain("Version", kVersion), plain("WeiXinAccount", weiXin)},
         Logged::WithoutQuery},
        {"AutoLoginPhoneAccount", [](NetHander& h) { h.autoLogin("13800138000", "tok-9", 1); }, "AutoLogin.ashx",
         account("tok-9", "", nullptr, "13800138000", &one, "", nullptr), Logged::WithoutQuery},
        {"AutoLoginTourist", [](NetHander& h) { h.autoLogin(NetHander::factUserId, "", 0); }, "AutoLogin.ashx",
         account("", "", nullptr, kDevice, &zero, "", nullptr), Logged::WithoutQuery},
        {"Login", [](NetHander& h) { h.login("13800138000", "654321", "wx-8", "qq-5"); }, "Login.ashx",
         account("", "13800138000", &qq, "13800138000", nullptr, "654321", &weiXin), Logged::WithoutQuery},
        {"Logout", [](NetHander& h) { h.logout(); }, "Logout.ashx",
         account("", "", nullptr, kUser, nullptr, "", nullptr), Logged::WithoutQuery},
    };
}

class Catalogue : public testing::TestWithParam<CatalogueCase> {
protected:
    // The session values are static members of NetHander, so they are set again for each test.
    // They have to agree with the constants and literals of the table, since both the URL and the
    // signature are built from them.
    void SetUp() override
    {
        NetHander::serverUrl = kServer;
        NetHander::bossId = kBoss;
        NetHander::userId = kUser;
        NetHander::factUserId = kDevice;
        NetHander::portVersion = kVersion;
        NetHander::apkVersionName = "1.0.7";
        NetHander::hotVersion = "5";
        NetHander::deviceType = "1";
        NetHander::deviceMode = "OPPO :OPPO R11";
        NetHander::systemVersion = "Android 9/x";
        NetHander::thirdUserId = "3rd-77";
        hander = NetHander::create();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, which dereferences
        // hander.
        ASSERT_TRUE(hander);
    }

    // Declared first, so it is constructed before SetUp changes the session and destroyed after
    // the other members. The NetHander reference below is the first to be released.
    SavedSession session;
    LogCapture log;
    CaughtRequests caught;
    stage::RefPtr<NetHander> hander;
};

// Checks the table itself, because the next test derives the expected query and signature from the
// order of the rows. The comparison is strict, so a repeated name fails too. DataId precedes
// DataType because "I" sorts before "T".
TEST_P(Catalogue, TableListsParametersInAscendingAsciiOrder)
{
    const std::vector<Param>& params = GetParam().params;
    for (size_t i = 1; i < params.size(); ++i)
        EXPECT_LT(std::strcmp(params[i - 1].name.c_str(), params[i].name.c_str()), 0) << params[i].name;
}

TEST_P(Catalogue, SendsTheSignedRequestOfTheEndpoint)
{
    const CatalogueCase& c = GetParam();
    c.send(*hander);
    // Exactly one request may leave per call; the check also guards the access to element 0.
    ASSERT_EQ(caught.requests.size(), 1u);
    stage::HttpRequest& request = *caught.requests[0];

    std::string query;
    std::string signSource;
    // The query gets names and encoded values, the signature source just the raw values with
    // nothing between them. GetOrderNum gives "?BossId=vo300&ProductId=p30&UserId=42" and
    // "vo300p3042".
    for (const Param& p : c.params) {
        query += (query.empty() ? "?" : "&") + p.name + "=" + p.inUrl;
        signSource += p.raw;
    }
    // The key goes after the last value and appears in the hash alone, not in the URL.
    std::string signature = md5sumOfText(signSource + NetHander::key);
    // An MD5 digest has 32 hex digits. Any other length means that the external tool gave no
    // digest, which is reported here instead of as a mismatched signature.
    ASSERT_EQ(signature.size(), 32u) << "md5sum must be available";
    std::string signedUrl = std::string(kServer) + c.tag + query + "&sign=" + signature;

    EXPECT_EQ(request.getTag(), c.tag);
    EXPECT_EQ(hander->requestTag, c.tag);
    EXPECT_EQ(request.getRequestType(), stage::HttpRequest::Type::Get);
    // The "&sj=0" suffix is added after signing: the signature does not cover it and the logged
    // URL does not show it.
    EXPECT_EQ(request.getUrl(), signedUrl + "&sj=0");
    EXPECT_EQ(request.getReceiver(), hander.get()) << "the request keeps its NetHander alive";

    std::vector<std::string> urlLines = log.linesStartingWith("httpUrl:");
    switch (c.logged) {
    case Logged::Full:
        // Comparing the whole list also proves that the URL is logged once and not repeated.
        EXPECT_EQ(urlLines, std::vector<std::string>{"httpUrl:" + signedUrl});
        break;
    case Logged::WithoutQuery:
        EXPECT_EQ(urlLines, std::vector<std::string>{"httpUrl:" + std::string(kServer) + c.tag});
        // Looks through every captured line, not just the URL lines, so a secret written by some
        // other log statement fails the test as well.
        for (const std::string& line : log.lines()) {
            for (const char* secret : {"tok-9", "654321", "13800138000", "sign="})
                EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
        break;
    case Logged::Nothing:
        EXPECT_TRUE(urlLines.empty());
        break;
    }
}

TEST_P(Catalogue, AnswerComesBackUnderTheEndpointTag)
{
    const CatalogueCase& c = GetParam();
    RecordingReceiver receiver;
    // The receiver has to be in place before the answer is delivered by hand below. No network is
    // involved.
    hander->setCallBack(&receiver);
    c.send(*hander);
    ASSERT_EQ(caught.requests.size(), 1u);
    CaughtRequests::deliver(caught.requests[0], true, 200, "{\"Result\":0}");
    ASSERT_EQ(receiver.answers.size(), 1u);
    EXPECT_EQ(receiver.answers[0].tag, c.tag);
    // The body must arrive unchanged; it is not parsed on the way to the receiver.
    EXPECT_EQ(receiver.answers[0].data, "{\"Result\":0}");
}

// The table is built by calling catalogue(), and each row runs through all the tests of the
// fixture. Row names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(NetHander, Catalogue, testing::ValuesIn(catalogue()),
                         [](const testing::TestParamInfo<CatalogueCase>& info) { return info.param.name; });

}  // namespace
