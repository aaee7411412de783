/*
 * Checks parsing, typed reads and writing of JSON through Json::Value. Text goes through
 * JsonRead::parse, the reads then pick members or elements out of the result, and a read that does
 * not match is expected to yield the caller's default or a null value instead of an exception. The
 * last tests send a value through toStyledString and parse it again, which holds writer and reader
 * to each other. The tests share no state, just the parsing helper and the table of member cases.
 */
#include "net/JsonRead.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Uses EXPECT_TRUE because the ASSERT macros need a function returning void. A parse that fails is
// reported with its text, and the caller then goes on with a null value.
Json::Value parsed(const std::string& text)
{
    Json::Value value;
    EXPECT_TRUE(JsonRead::parse(text, value)) << text;
    return value;
}

TEST(JsonReadParse, AcceptsJsonWithComments)
{
    Json::Value value;
    // The line comment ends the text without a newline, so the reader has to accept end of input
    // as the end of a comment.
    ASSERT_TRUE(JsonRead::parse("{\"a\": 1 /* why */, \"b\": [true]} // done", value));
    EXPECT_EQ(JsonRead::getInt(value, "a"), 1);
}

TEST(JsonReadParse, FailuresAreValuesNotExceptions)
{
    // Both deep texts are balanced and well formed, so nesting depth is the one reason to refuse
    // them. Arrays and objects are tried separately.
    const std::string deepArrays = std::string(5000, '[') + std::string(5000, ']');
    const std::string deepObjects = [] {
        std::string text;
        for (int i = 0; i < 3000; ++i)
            text += "{\"a\":";
        text += "1";
        for (int i = 0; i < 3000; ++i)
            text += "}";
        return text;
    }();
    // The elements are spelled as std::string so that the braces form one initializer list of
    // strings that the loop can walk.
    for (const std::string& text : {std::string(""), std::string("{"), std::string("{\"a\":}"),
                                    std::string("not json"), std::string("{\"a\":1,}x"), deepArrays, deepObjects}) {
        // Starts with a recognisable value so that a parser which clears or half fills its output
        // before failing is noticed.
        Json::Value value("untouched");
        // Cuts the text to 40 characters because the deep arrays alone are 10000 characters long.
        EXPECT_FALSE(JsonRead::parse(text, value)) << text.substr(0, 40);
        EXPECT_EQ(value.asString(), "untouched") << "a failed parse leaves the output alone";
    }
}

TEST(JsonReadParse, NestingWithinTheReadersLimitParses)
{
    Json::Value value;
    // The accepted side of the limit: 500 nested arrays parse while the 5000 above are refused, so
    // lowering the limit below 500 breaks callers' expectations here.
    EXPECT_TRUE(JsonRead::parse(std::string(500, '[') + std::string(500, ']'), value));
}

// One JSON value and what three differently typed reads make of it. At least two of the three fall
// back to their default, because a value has one JSON type.
struct MemberCase {
    const char* name;
    const char* json;  // the value of member "m"
    int asInt;
    std::string asString;
    bool asBool;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MemberCase. Failures then show the case name instead of the raw bytes of the struct.
void PrintTo(const MemberCase& c, std::ostream* os)
{
    *os << c.name;
}

// Default for every read below: 7, "dflt", true. A value of another JSON type,
// or a number that does not fit, reads as if the member were absent.
const MemberCase kMembers[] = {
    {"Integer", "42", 42, "dflt", true},
    {"NegativeInteger", "-3", -3, "dflt", true},
    {"IntegralDouble", "3.0", 3, "dflt", true},
    {"FractionalDouble", "3.5", 7, "dflt", true},
    {"BeyondInt", "2147483648", 7, "dflt", true},
    {"HugeNumber", "1e300", 7, "dflt", true},
    {"IntMinimum", "-2147483648", -2147483648LL, "dflt", true},
    {"String", "\"42\"", 7, "42", true},
    {"EmptyString", "\"\"", 7, "", true},
    {"False", "false", 7, "dflt", false},
    {"Null", "null", 7, "dflt", true},
    {"Object", "{\"x\":1}", 7, "dflt", true},
    {"Array", "[1,2]", 7, "dflt", true},
};

class MemberRead : public testing::TestWithParam<MemberCase> {};

TEST_P(MemberRead, WrongTypeOrRangeGivesTheDefault)
{
    const MemberCase& c = GetParam();
    // Wraps the case in an object, so "3.0" becomes {"m":3.0}. That one reads as 3 for int, since
    // nothing is lost, but as "dflt" and true for the other two types.
    Json::Value object = parsed(std::string("{\"m\":") + c.json + "}");
    EXPECT_EQ(JsonRead::getInt(object, "m", 7), c.asInt);
    EXPECT_EQ(JsonRead::getString(object, "m", "dflt"), c.asString);
    EXPECT_EQ(JsonRead::getBool(object, "m", true), c.asBool);
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(JsonRead, MemberRead, testing::ValuesIn(kMembers),
                         [](const testing::TestParamInfo<MemberCase>& info) { return info.param.name; });

TEST(JsonRead, MembersOfSomethingThatIsNotAnObjectAreAbsent)
{
    // One text for each JSON type other than object. JsonCpp's own lookup by name is not meant for
    // such values, so the reads have to check the type first.
    for (const char* text : {"[1,2,3]", "5", "\"text\"", "true", "null"}) {
        Json::Value value = parsed(text);
        SCOPED_TRACE(text);
        EXPECT_FALSE(JsonRead::has(value, "m"));
        EXPECT_EQ(JsonRead::getInt(value, "m", 7), 7);
        EXPECT_EQ(JsonRead::getString(value, "m", "d"), "d");
        EXPECT_TRUE(JsonRead::get(value, "m").isNull());
        EXPECT_TRUE(JsonRead::getObject(value, "m").isNull());
        EXPECT_EQ(JsonRead::size(JsonRead::getArray(value, "m")), 0u);
    }
}

TEST(JsonRead, MissingMemberGivesTheDefault)
{
    Json::Value object = parsed("{\"a\":1}");
    EXPECT_FALSE(JsonRead::has(object, "b"));
    // Without an explicit default the reads fall back to 0, an empty string and false.
    EXPECT_EQ(JsonRead::getInt(object, "b"), 0);
    EXPECT_EQ(JsonRead::getInt(object, "b", -1), -1);
    EXPECT_EQ(JsonRead::getString(object, "b"), "");
    EXPECT_FALSE(JsonRead::getBool(object, "b"));
    EXPECT_EQ(JsonRead::getDouble(object, "b", 1.5), 1.5);
    // A null name counts as a missing member and must not be dereferenced.
    EXPECT_FALSE(JsonRead::has(object, nullptr));
}

TEST(JsonRead, ObjectsAndArraysOnlyOfTheirType)
{
    Json::Value object = parsed("{\"o\":{\"k\":\"v\"},\"a\":[10,\"x\",{\"k\":2}],\"s\":\"[1]\"}");
    EXPECT_EQ(JsonRead::getString(JsonRead::getObject(object, "o"), "k"), "v");
    EXPECT_TRUE(JsonRead::getObject(object, "a").isNull());
    EXPECT_TRUE(JsonRead::getArray(object, "o").isNull());
    EXPECT_TRUE(JsonRead::getArray(object, "s").isNull()) << "a string holding JSON is still a string";

    const Json::Value& array = JsonRead::getArray(object, "a");
    // Stops the test on a wrong size, as the element checks below assume three elements.
    ASSERT_EQ(JsonRead::size(array), 3u);
    EXPECT_EQ(JsonRead::asInt(JsonRead::at(array, 0)), 10);
    EXPECT_EQ(JsonRead::asInt(JsonRead::at(array, 1), -1), -1);
    EXPECT_EQ(JsonRead::asString(JsonRead::at(array, 1)), "x");
    EXPECT_EQ(JsonRead::getInt(JsonRead::at(array, 2), "k"), 2);
    EXPECT_TRUE(JsonRead::at(array, 3).isNull()) << "past the end";
    EXPECT_TRUE(JsonRead::at(object, 0).isNull()) << "an object has no elements";
}

TEST(JsonRead, WideNumbers)
{
    // 4294967296 is 2 to the power of 32. Cut down to 32 bits it would become 0, so getting -1
    // from getInt shows that the range is checked before converting. A double holds the number
    // exactly, which allows the plain comparison below.
    Json::Value object = parsed("{\"big\":4294967296,\"real\":2.5,\"flag\":true}");
    EXPECT_EQ(JsonRead::getInt(object, "big", -1), -1);
    EXPECT_EQ(JsonRead::getInt64(object, "big"), 4294967296LL);
    EXPECT_EQ(JsonRead::getDouble(object, "real"), 2.5);
    EXPECT_EQ(JsonRead::getDouble(object, "big"), 4294967296.0);
    EXPECT_EQ(JsonRead::getDouble(object, "flag", -1), -1) << "a boolean is not a number";
    EXPECT_EQ(JsonRead::getInt64(object, "real", -1), -1);
}

TEST(JsonRead, StyledTextParsesBackToTheSameValue)
{
    // Mixes an escaped non-ASCII character, an empty array and an empty object, so that these
    // survive writing as well as ordinary members.
    Json::Value original = parsed("[{\"ImageId\":3,\"Url\":\"http://x/a.png\",\"Name\":\"\\u4e2d\"},[],{}]");
    Json::Value again;
    ASSERT_TRUE(JsonRead::parse(JsonRead::toStyledString(original), again));
    EXPECT_EQ(again, original);
}

TEST(JsonRead, StyledTextWritesEachByteThatIsNotUtf8AsOneReplacementCharacter)
{
    Json::Value value(Json::objectValue);
    // CF opens a two-byte sequence but C8 cannot continue it, so both count as bad and give two
    // replacements. The literal is split because "b" would otherwise be read as another hex digit
    // of the escape.
    value["Url"] = std::string("a\xcf\xc8" "b");  // not a character, though the writer alone reads one
    // Member names need the same treatment as values; the entry is looked up below under its
    // replaced name.
    value["k\xff"] = std::string("ok");
    // ED A0 80 would encode U+D800, which UTF-8 does not allow. Three bytes therefore become three
    // replacement characters, not one.
    value["List"].append(std::string("\xed\xa0\x80"));  // a surrogate
    value["Name"] = std::string("游戏");
    Json::Value again;
    ASSERT_TRUE(JsonRead::parse(JsonRead::toStyledString(value), again));
    // U+FFFD, the replacement character, in UTF-8.
    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(again["Url"].asString(), "a" + replacement + replacement + "b");
    EXPECT_EQ(again["k" + replacement].asString(), "ok");
    EXPECT_EQ(again["List"][0].asString(), replacement + replacement + replacement);
    EXPECT_EQ(again["Name"].asString(), "游戏");
}

TEST(JsonRead, StyledTextOfDeeplyNestedListsIsNoLongerThanTheirCompactText)
{
    // Lists 60 deep, many side by side, as a hostile answer can hold them
    // in a picture's member: an indented copy grew with every line's depth.
    std::string leaf;
    // Each round adds one pair of brackets, so a leaf has 60 * 2 = 120 characters.
    for (int depth = 0; depth < 60; ++depth)
        leaf = "[" + leaf + "]";
    std::string text = "[" + leaf;
    for (int i = 1; i < 500; ++i)
        text += "," + leaf;
    text += "]";
    const Json::Value original = parsed(text);
    const std::string written = JsonRead::toStyledString(original);
    // The input has 500 * 120 + 499 commas + 2 brackets = 60501 characters, which allows 121002.
    // Indenting each bracket by its depth would go far beyond that.
    EXPECT_LE(written.size(), text.size() * 2);
    Json::Value again;
    ASSERT_TRUE(JsonRead::parse(written, again));
    EXPECT_EQ(again, original);
}

TEST(JsonRead, StyledTextOfACommentedValueParsesAgain)
{
    // Written back with its comments, the line comment would swallow "Url".
    Json::Value original = parsed("/* head */ {\"I\":3, // note\n\"Url\":\"u\" /* tail */}");
    std::string text = JsonRead::toStyledString(original);
    EXPECT_EQ(text.find("note"), std::string::npos);
    Json::Value again;
    ASSERT_TRUE(JsonRead::parse(text, again)) << text;
    // Parsing alone would not prove enough: the text could be valid and still have lost the
    // member.
    EXPECT_EQ(JsonRead::getString(again, "Url"), "u");
}

}  // namespace
