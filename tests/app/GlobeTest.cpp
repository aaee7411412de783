/*
 * Pins down the static helpers of Globe: number parsing and printing, rectangle containment, URL
 * encoding, and counting and shortening UTF-8 text. Helpers with many edge cases are driven by
 * tables, where each row supplies an input, the expected result and a name that becomes part of
 * the test's name. The tourist check depends on static fields of NetHander, so that test puts them
 * back when done.
 */
#include "app/Globe.h"

#include "net/NetHander.h"

#include <gtest/gtest.h>

#include <ostream>
#include <climits>

namespace {

// Reads process-wide values, so it holds only while no test run earlier in the same process leaves
// one changed.
TEST(GlobeValues, HoldTheirValuesAtLoad)
{
    EXPECT_EQ(Globe::FONTNAME, "fonts/SourceHanSansCN-Regular.ttf");
    EXPECT_EQ(Globe::gameIconSavePath, "gameIcon");
    EXPECT_EQ(Globe::subjectLayerSavePath, "recommendedLayer");
    EXPECT_EQ(Globe::propListSavePath, "propListSavePath");
    EXPECT_EQ(Globe::gameApkSavePath, "apkFile");
    EXPECT_FALSE(Globe::isTouchVersion);
    EXPECT_FALSE(Globe::s_isTouristFirstLogin);
    EXPECT_FALSE(Globe::s_isPhoneNunFirstLogin);
    EXPECT_FALSE(Globe::s_config.loginBindPhone);
    EXPECT_EQ(Globe::s_config.gaveDiamond, 0);
    EXPECT_EQ(Globe::s_config.tvControlUrl, "");
}

TEST(Globe, IntToStringWritesPlainDecimal)
{
    EXPECT_EQ(Globe::intToString(0), "0");
    EXPECT_EQ(Globe::intToString(17), "17");
    EXPECT_EQ(Globe::intToString(-5), "-5");
    // INT_MIN has no positive counterpart in int, so negating it before printing the digits would
    // overflow.
    EXPECT_EQ(Globe::intToString(INT_MIN), "-2147483648");
}

// The value is a long long so that one row can be compared with both the int and the long result.
struct NumberCase {
    const char* name;
    std::string text;
    long long value;
};

// GoogleTest finds this by overload and prints the row's name in place of its raw bytes.
void PrintTo(const NumberCase& c, std::ostream* os)
{
    *os << c.name;
}

// White space is skipped, one sign may stand directly before the digits, and reading stops at the
// first other character. Without digits the result is 0, so a caller can't tell "abc" from "0".
const NumberCase kNumbers[] = {
    {"Plain", "42", 42},
    {"LeadingWhiteSpace", " \t\n42", 42},
    {"PlusSign", "+7", 7},
    {"MinusSign", "-7", -7},
    {"StopsAtFirstOtherCharacter", "12ab3", 12},
    {"DecimalPointEndsTheNumber", "3.9", 3},
    {"NoDigits", "abc", 0},
    {"Empty", "", 0},
    {"SignAlone", "-", 0},
    {"SpaceAfterSign", "- 5", 0},
    {"LeadingZeros", "007", 7},
    {"IntMaximum", "2147483647", 2147483647LL},
    {"IntMinimum", "-2147483648", -2147483648LL},
};

class StringToInt : public testing::TestWithParam<NumberCase> {};

TEST_P(StringToInt, ReadsTheLeadingDecimalNumber)
{
    EXPECT_EQ(Globe::stringToInt(GetParam().text), GetParam().value);
    EXPECT_EQ(Globe::stringToLong(GetParam().text), GetParam().value);
}

// The names must be unique within a table and hold only characters GoogleTest accepts in test
// names.
INSTANTIATE_TEST_SUITE_P(Globe, StringToInt, testing::ValuesIn(kNumbers),
                         [](const testing::TestParamInfo<NumberCase>& info) { return info.param.name; });

TEST(Globe, NumbersBeyondTheRangeSaturate)
{
    EXPECT_EQ(Globe::stringToInt("2147483648"), INT_MAX);
    // Too large even for 64 bits, so reading a long and narrowing it would not be enough without a
    // clamp.
    EXPECT_EQ(Globe::stringToInt("-99999999999999999999"), INT_MIN);
    // One past INT_MAX still fits a 64-bit long and comes back unchanged.
    EXPECT_EQ(Globe::stringToLong("2147483648"), 2147483648L);
    EXPECT_EQ(Globe::stringToLong("99999999999999999999999"), LONG_MAX);
    EXPECT_EQ(Globe::stringToLong("-99999999999999999999999"), LONG_MIN);
}

TEST(Globe, AbsOfFloats)
{
    EXPECT_EQ(Globe::abs(2.5f), 2.5f);
    EXPECT_EQ(Globe::abs(-2.5f), 2.5f);
    EXPECT_EQ(Globe::abs(0.0f), 0.0f);
}

TEST(Globe, TouristIsTheDevicesOwnAccount)
{
    // The checks below are EXPECTs, which carry on after a failure, so the restoring lines at the
    // end are still reached.
    std::string savedUser = NetHander::userId;
    std::string savedDevice = NetHander::factUserId;
    NetHander::factUserId = "99999999111";
    NetHander::userId = "99999999111";
    EXPECT_TRUE(Globe::isTourist());
    NetHander::userId = "13800000000";
    EXPECT_FALSE(Globe::isTourist());
    NetHander::userId = "99999999111 ";
    EXPECT_FALSE(Globe::isTourist()) << "compared byte for byte";
    NetHander::userId = savedUser;
    NetHander::factUserId = savedDevice;
}

TEST(Globe, ContainsRectIncludesTouchingEdges)
{
    stage::Rect outer(0, 0, 100, 50);
    EXPECT_TRUE(Globe::isContainsRect(outer, outer)) << "equal rectangles";
    EXPECT_TRUE(Globe::isContainsRect(outer, stage::Rect(10, 10, 20, 20)));
    // Shares the left, right and lower-coordinate edges with the outer rectangle and still counts
    // as inside.
    EXPECT_TRUE(Globe::isContainsRect(outer, stage::Rect(0, 0, 100, 10)));
    EXPECT_FALSE(Globe::isContainsRect(outer, stage::Rect(-1, 0, 10, 10)));
    // Right edge at 95 + 10 = 105, past 100; the next case ends at 45 + 10 = 55, past 50.
    EXPECT_FALSE(Globe::isContainsRect(outer, stage::Rect(95, 0, 10, 10)));
    EXPECT_FALSE(Globe::isContainsRect(outer, stage::Rect(0, 45, 10, 10)));
    // The containing rectangle comes first; swapping the two changes the answer.
    EXPECT_FALSE(Globe::isContainsRect(stage::Rect(10, 10, 20, 20), outer));
}

TEST(Globe, ToHexGivesUpperCaseDigits)
{
    const char expected[] = "0123456789ABCDEF";
    for (unsigned char v = 0; v < 16; ++v)
        EXPECT_EQ(Globe::ToHex(v), expected[v]) << int(v);
}

struct EncodeCase {
    const char* name;
    std::string text;
    std::string encoded;
};

void PrintTo(const EncodeCase& c, std::ostream* os)
{
    *os << c.name;
}

// A space becomes '+', letters, digits and - . _ ~ stay, and every other byte becomes '%' with two
// upper-case hex digits. A literal '+' therefore turns into %2B and can't be mistaken for a space.
// ControlBytes passes its length because the string would otherwise end at the leading zero byte.
const EncodeCase kEncodings[] = {
    {"SpaceBetweenLetters", "a b", "a+b"},
    {"UnreservedKept", "AZaz09-._~", "AZaz09-._~"},
    {"ByteE4", "\xE4", "%E4"},
    {"ChineseCharacter", "\xE4\xB8\xAD", "%E4%B8%AD"},
    {"DeviceMode", "OPPO :OPPO R11", "OPPO+%3AOPPO+R11"},
    {"ReservedCharacters", "a&b=c?d/e+f%", "a%26b%3Dc%3Fd%2Fe%2Bf%25"},
    {"ControlBytes", std::string("\x00\x01\x7F", 3), "%00%01%7F"},
    {"Empty", "", ""},
};

class UrlEncode : public testing::TestWithParam<EncodeCase> {};

TEST_P(UrlEncode, EncodesByteByByte)
{
    EXPECT_EQ(Globe::UrlEncode(GetParam().text), GetParam().encoded);
}

INSTANTIATE_TEST_SUITE_P(Globe, UrlEncode, testing::ValuesIn(kEncodings),
                         [](const testing::TestParamInfo<EncodeCase>& info) { return info.param.name; });

std::string repeat(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Three bytes but one code point. It must stay above the tables that use it, since objects at
// namespace scope are initialised in the order they are defined.
const std::string kZhong = "\xE4\xB8\xAD";  // 中

struct LengthCase {
    const char* name;
    std::string text;
    int length;
};

void PrintTo(const LengthCase& c, std::ostream* os)
{
    *os << c.name;
}

// Any invalid sequence makes the whole count 0, even after valid characters: "ab" with two bytes
// of a three-byte character gives 0, not 2. The empty string gives 0 as well. BeyondUnicode
// encodes U+110000, one past the last code point.
const LengthCase kLengths[] = {
    {"ThreeChineseAndTwoAscii", kZhong + "ab" + kZhong + kZhong, 5},
    {"Empty", "", 0},
    {"Ascii", "hello", 5},
    {"FourByteCharacter", "\xF0\x9F\x8E\xAE", 1},
    {"TwoByteCharacter", "\xC3\xA9", 1},
    {"TruncatedCharacter", "ab\xE4\xB8", 0},
    {"StrayContinuationByte", "a\x80", 0},
    {"OverlongSlash", "\xC0\xAF", 0},
    {"Surrogate", "\xED\xA0\x80", 0},
    {"BeyondUnicode", "\xF4\x90\x80\x80", 0},
    {"GbkBytes", "\xD6\xD0\xCE\xC4", 0},
};

class Utf32Length : public testing::TestWithParam<LengthCase> {};

TEST_P(Utf32Length, CountsCodePointsOfValidUtf8)
{
    EXPECT_EQ(Globe::getUtf32StringLength(GetParam().text), GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(Globe, Utf32Length, testing::ValuesIn(kLengths),
                         [](const testing::TestParamInfo<LengthCase>& info) { return info.param.name; });

// The function reports through its return value whether it cut the text, and leaves the outcome in
// the string passed to it.
struct ShortenCase {
    const char* name;
    std::string text;
    int n;
    bool shortened;
    std::string result;
};

void PrintTo(const ShortenCase& c, std::ostream* os)
{
    *os << c.name;
}

// Text longer than n keeps n - 1 characters and gains three dots: "abcdef" with n = 5 becomes
// "abcd...", which is longer than the limit itself. Exactly n characters stay as they are. With n
// = 0 nothing is kept before the dots, while a negative n or invalid UTF-8 leaves the text alone.
const ShortenCase kShortenings[] = {
    {"ThirtyChineseToTwentyTwo", repeat(kZhong, 30), 22, true, repeat(kZhong, 21) + "..."},
    {"TwentyTwoChineseStay", repeat(kZhong, 22), 22, false, repeat(kZhong, 22)},
    {"OneOverTheLimit", "abcdef", 5, true, "abcd..."},
    {"Shorter", "abc", 5, false, "abc"},
    {"MixedKeepsWholeCharacters", "a" + kZhong + "b" + kZhong, 3, true, "a" + kZhong + "..."},
    {"InvalidUtf8Unchanged", "abcdef\xFF", 2, false, "abcdef\xFF"},
    {"ZeroLeavesOnlyTheDots", "abc", 0, true, "..."},
    {"NegativeLimitUnchanged", "abc", -1, false, "abc"},
};

class SubstrUtf32 : public testing::TestWithParam<ShortenCase> {};

TEST_P(SubstrUtf32, KeepsNMinusOneCharactersAndThreeDots)
{
    // A copy, because the call edits its argument in place and GetParam() is const.
    std::string text = GetParam().text;
    EXPECT_EQ(Globe::substrUtf32String(text, GetParam().n), GetParam().shortened);
    EXPECT_EQ(text, GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Globe, SubstrUtf32, testing::ValuesIn(kShortenings),
                         [](const testing::TestParamInfo<ShortenCase>& info) { return info.param.name; });

}  // namespace
