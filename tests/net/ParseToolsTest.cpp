/*
 * Checks how ParseTools turns the text of a server answer into records. Each record parser returns
 * something that tests false when the text yields no record; otherwise members that are missing or
 * of the wrong type read as zero or empty. The envelope carries its payload in Data as JSON text
 * inside a string, so that payload needs a parse of its own. Strings that are not valid UTF-8 come
 * out empty in picture and video records.
 */
#include "net/JsonRead.h"
#include "net/ParseTools.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

TEST(Envelope, SuccessCarriesDataUnchanged)
{
    auto envelope = ParseTools::parseInterFaceObject(
        "{\"Result\":0,\"Code\":0,\"Description\":\"ok\",\"Data\":\"{\\\"Diamond\\\":12, \\\"List\\\":[1]}\"}");
    ASSERT_TRUE(envelope);
    EXPECT_EQ(envelope->result, 0);
    EXPECT_EQ(envelope->code, 0);
    EXPECT_EQ(envelope->description, "ok");
    // One level of escaping is gone, and the space after the comma survives, so the payload is
    // passed on as sent and not written out again.
    EXPECT_EQ(envelope->data, "{\"Diamond\":12, \"List\":[1]}");
    EXPECT_TRUE(envelope->isSuccess());
}

TEST(Envelope, RefusalKeepsItsDescription)
{
    auto envelope = ParseTools::parseInterFaceObject(
        "{\"Result\":0,\"Code\":3,\"Description\":\"\\u7b7e\\u540d\\u9519\\u8bef\",\"Data\":\"\"}");
    ASSERT_TRUE(envelope);
    EXPECT_EQ(envelope->code, 3);
    EXPECT_EQ(envelope->description, "\xE7\xAD\xBE\xE5\x90\x8D\xE9\x94\x99\xE8\xAF\xAF");
    EXPECT_FALSE(envelope->isSuccess());
}

TEST(Envelope, MissingMembersReadAsZeroAndEmpty)
{
    auto envelope = ParseTools::parseInterFaceObject("{\"Result\":2}");
    ASSERT_TRUE(envelope);
    EXPECT_EQ(envelope->result, 2);
    EXPECT_EQ(envelope->code, 0) << "an envelope without Code has code 0";
    EXPECT_EQ(envelope->description, "");
    EXPECT_EQ(envelope->data, "");
}

TEST(Envelope, FreshRecordStartsAtMinusOne)
{
    // An unfilled record holds -1, unlike a parsed envelope, where a missing number reads as 0. It
    // therefore cannot pass for a success.
    InterFaceObject envelope;
    EXPECT_EQ(envelope.result, -1);
    EXPECT_EQ(envelope.code, -1);
    EXPECT_FALSE(envelope.isSuccess());
}

// One text that must give no record. The name also ends up in the test's name, so it has to be
// unique and made of letters, digits or underscores.
struct NoRecordCase {
    const char* name;
    std::string body;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NoRecordCase. It keeps long bodies, such as the 8000 brackets of TooDeep, out of failure
// messages.
void PrintTo(const NoRecordCase& c, std::ostream* os)
{
    *os << c.name;
}

// The first three are not complete JSON; the others are well-formed but are empty or not an
// object. An empty object counts as no record, whereas {"Result":2} above is one. TooDeep must end
// in a plain refusal, not in an exception or an exhausted stack.
const NoRecordCase kNoRecord[] = {
    {"EmptyBodyOfAFailedRequest", ""},
    {"NotJson", "<html>502 Bad Gateway</html>"},
    {"Truncated", "{\"Result\":0,\"Data\":\"{"},
    {"EmptyObject", "{}"},
    {"EmptyArray", "[]"},
    {"Null", "null"},
    {"BareNumber", "0"},
    {"BareString", "\"ok\""},
    {"NonEmptyArray", "[{\"Result\":0}]"},
    {"TooDeep", std::string(4000, '[') + std::string(4000, ']')},
};

class NoRecord : public testing::TestWithParam<NoRecordCase> {};

// Every body goes through all four parsers, so they have to agree on what counts as no record.
TEST_P(NoRecord, GivesNoRecordOfAnyKind)
{
    const std::string& body = GetParam().body;
    EXPECT_FALSE(ParseTools::parseInterFaceObject(body));
    EXPECT_FALSE(ParseTools::parseImageObject(body));
    EXPECT_FALSE(ParseTools::parseVideoObject(body));
    EXPECT_FALSE(ParseTools::parseTextObject(body));
}

// Without the name generator the cases would be numbered, and a failure would not say which body
// caused it.
INSTANTIATE_TEST_SUITE_P(ParseTools, NoRecord, testing::ValuesIn(kNoRecord),
                         [](const testing::TestParamInfo<NoRecordCase>& info) { return info.param.name; });

TEST(Envelope, MembersOfTheWrongTypeReadAsAbsent)
{
    // Nothing is converted: the string "1" is not read as 1, and 99999999999, above the 32-bit
    // limit of 2147483647, gives 0 and not a truncated number. The record itself still exists.
    auto envelope = ParseTools::parseInterFaceObject(
        "{\"Result\":\"1\",\"Code\":99999999999,\"Description\":{\"text\":\"x\"},\"Data\":{\"Diamond\":1}}");
    ASSERT_TRUE(envelope);
    EXPECT_EQ(envelope->result, 0);
    EXPECT_EQ(envelope->code, 0);
    EXPECT_EQ(envelope->description, "");
    EXPECT_EQ(envelope->data, "") << "Data sent as an object instead of JSON text";
}

TEST(ImageRecord, ReadsEveryMember)
{
    // W and H are the wire names of width and height.
    auto image = ParseTools::parseImageObject("{\"Type\":1,\"ImageId\":5021,\"W\":310,\"H\":420,\"Name\":\"poster\","
                                              "\"Url\":\"http://127.0.0.1/p/5021.png\","
                                              "\"MD5\":\"0cc175b9c0f1b6a831c399e269772661\"}");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->type, 1);
    EXPECT_EQ(image->imageId, 5021);
    EXPECT_EQ(image->width, 310);
    EXPECT_EQ(image->height, 420);
    EXPECT_EQ(image->name, "poster");
    EXPECT_EQ(image->url, "http://127.0.0.1/p/5021.png");
    EXPECT_EQ(image->md5, "0cc175b9c0f1b6a831c399e269772661");
}

TEST(ImageRecord, WithoutMd5HasAnEmptyOne)
{
    auto image = ParseTools::parseImageObject("{\"ImageId\":7,\"Url\":\"u\"}");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->md5, "");
    EXPECT_EQ(image->width, 0);
}

TEST(ImageRecord, WrongTypesReadAsAbsent)
{
    // 1.5 gives 0, not 1: a fraction is treated as a wrong type, not rounded.
    auto image = ParseTools::parseImageObject("{\"ImageId\":\"7\",\"W\":1.5,\"H\":[3],\"Url\":42,\"MD5\":null}");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->imageId, 0);
    EXPECT_EQ(image->width, 0);
    EXPECT_EQ(image->height, 0);
    EXPECT_EQ(image->url, "");
    EXPECT_EQ(image->md5, "");
}

TEST(VideoRecord, HoldsItsPoster)
{
    // The poster is a nested object, not JSON text in a string like the envelope's Data, and it is
    // read into an image record of its own.
    auto video = ParseTools::parseVideoObject("{\"Type\":2,\"VideoId\":9,\"W\":1280,\"H\":720,\"Name\":\"trailer\","
                                              "\"Url\":\"http://127.0.0.1/v/9.mp4\","
                                              "\"Image\":{\"ImageId\":44,\"Url\":\"http://127.0.0.1/p/44.jpg\"}}");
    ASSERT_TRUE(video);
    EXPECT_EQ(video->type, 2);
    EXPECT_EQ(video->videoId, 9);
    EXPECT_EQ(video->width, 1280);
    EXPECT_EQ(video->height, 720);
    EXPECT_EQ(video->name, "trailer");
    EXPECT_EQ(video->url, "http://127.0.0.1/v/9.mp4");
    ASSERT_TRUE(video->image);
    EXPECT_EQ(video->image->imageId, 44);
    EXPECT_EQ(video->image->url, "http://127.0.0.1/p/44.jpg");
}

TEST(VideoRecord, PosterOnlyWhenImageIsAPictureObject)
{
    // Each fragment is spliced in after VideoId, the first adding no Image at all. An empty object
    // gives no poster either, and a bad Image never costs the video its other members.
    for (const char* image : {"", ",\"Image\":null", ",\"Image\":{}", ",\"Image\":\"44.jpg\"", ",\"Image\":[{\"ImageId\":1}]",
                              ",\"Image\":17"}) {
        auto video = ParseTools::parseVideoObject(std::string("{\"VideoId\":9") + image + "}");
        ASSERT_TRUE(video) << image;
        EXPECT_FALSE(video->image) << image;
        EXPECT_EQ(video->videoId, 9);
    }
}

TEST(ImageRecord, AnAddressThatIsNotUtf8IsNoAddressOnEitherPath)
{
    // Read from the answer, and from the text a screen writes a nested list
    // out to: the same record, with nothing to fetch or to check against.
    const std::string answer = "{\"ImageId\":4,\"Name\":\"p\xc3\",\"Url\":\"http://127.0.0.1/p/\xcf\xc8.png\","
                               "\"MD5\":\"0cc175b9\xff\"}";
    // The parse has to accept the bad bytes, as the second text is made from its result. \xc3
    // lacks its continuation byte, \xcf is followed by a byte that is not one, and \xff never
    // occurs in UTF-8.
    Json::Value parsed;
    ASSERT_TRUE(JsonRead::parse(answer, parsed));
    for (const std::string& text : {answer, JsonRead::toStyledString(parsed)}) {
        auto image = ParseTools::parseImageObject(text);
        ASSERT_TRUE(image) << text;
        EXPECT_EQ(image->imageId, 4);
        // The whole string is dropped, not just the bad byte: "p" followed by \xc3 becomes empty,
        // not "p".
        EXPECT_EQ(image->name, "");
        EXPECT_EQ(image->url, "");
        EXPECT_EQ(image->md5, "");
    }
    // Valid UTF-8 stays as it is, Chinese included.
    auto named = ParseTools::parseImageObject("{\"Url\":\"http://127.0.0.1/p/海报.png\"}");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->url, "http://127.0.0.1/p/海报.png");
}

TEST(VideoRecord, AnAddressThatIsNotUtf8IsNoAddress)
{
    // \x80 is a continuation byte with no lead, and \xe4\xb8 is a three-byte character cut after
    // two. A bad address empties only that member, so the poster and its id survive.
    auto video = ParseTools::parseVideoObject("{\"VideoId\":9,\"Url\":\"http://127.0.0.1/v/\x80.mp4\","
                                              "\"Image\":{\"ImageId\":44,\"Url\":\"http://127.0.0.1/p/\xe4\xb8.jpg\"}}");
    ASSERT_TRUE(video);
    EXPECT_EQ(video->url, "");
    ASSERT_TRUE(video->image);
    EXPECT_EQ(video->image->imageId, 44);
    EXPECT_EQ(video->image->url, "");
}

TEST(TextRecord, ReadsEveryMember)
{
    // The backslash and n reach the parser as a JSON escape, which it turns into a real line
    // break.
    auto text = ParseTools::parseTextObject("{\"Type\":3,\"TextId\":12,\"Name\":\"tip\",\"Text\":\"line one\\nline two\"}");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->type, 3);
    EXPECT_EQ(text->textId, 12);
    EXPECT_EQ(text->name, "tip");
    EXPECT_EQ(text->text, "line one\nline two");
}

TEST(ParseTools, ParseCollectsComments)
{
    // A leading // comment is accepted although standard JSON has none; an unclosed array is still
    // refused.
    Json::Value value;
    ASSERT_TRUE(ParseTools::parse("// list\n[1, 2]", value));
    EXPECT_EQ(value.size(), 2u);
    EXPECT_FALSE(ParseTools::parse("[1, 2", value));
}

}  // namespace
