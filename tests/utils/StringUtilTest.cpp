/*
 * Covers two parts of StringUtil: conversion from GBK to UTF-8 and splitting at a separator. Both
 * run from tables of named cases, so a new case needs one more row. Conversion is all or nothing:
 * one bad byte makes the whole result empty. The single tests add what the tables do not show,
 * such as null input, long text, the return codes of the underlying conversion call and a target
 * vector that is not empty.
 */
#include "utils/StringUtil.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

struct ConversionCase {
    const char* name;
    std::string gbk;
    std::string utf8;  // "" where the conversion must fail
};

void PrintTo(const ConversionCase& c, std::ostream* os)
{
    *os << c.name;
}

// The three failing rows break in different places: a lead byte at the end of the text, a trail
// byte 0x20 that lies under GBK's lowest, 0x40, and bytes that start no character. In the first
// one the valid "ab" is lost too.
const ConversionCase kConversions[] = {
    {"PureAscii", "ab", "ab"},
    {"Empty", "", ""},
    // 中文: two characters of two GBK bytes each, three UTF-8 bytes each.
    {"TwoChineseCharacters", "\xD6\xD0\xCE\xC4", "\xE4\xB8\xAD\xE6\x96\x87"},
    {"MixedWithAscii", "ID\xA3\xBA", "ID\xEF\xBC\x9A"},
    // 镕 exists in GBK but not in GB2312; a fixed text using it must still show.
    {"GbkOnlyCharacter", "\xE9\x46", "\xE9\x95\x95"},
    {"LineFeedKept", "a\nb", "a\nb"},
    // The euro sign is one byte in GBK and three in UTF-8.
    {"EuroSigns", "\x80\x80\x80", "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"},
    // A lead byte without its trail byte: nothing of the text is shown.
    {"TruncatedCharacter", "ab\xD6", ""},
    {"InvalidTrailByte", "\xD6\x20xyz", ""},
    {"ByteOutsideGbk", "\xFF\xFF", ""},
};

class GbkConversion : public testing::TestWithParam<ConversionCase> {};

// Each row goes through both overloads, std::string and const char*, which must agree.
TEST_P(GbkConversion, ConvertsCompletelyOrNotAtAll)
{
    const ConversionCase& c = GetParam();
    EXPECT_EQ(StringUtil::GBKToUTF(c.gbk), c.utf8);
    EXPECT_EQ(StringUtil::GBKToUTF(c.gbk.c_str()), c.utf8);
}

INSTANTIATE_TEST_SUITE_P(StringUtil, GbkConversion, testing::ValuesIn(kConversions),
                         [](const testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

TEST(StringUtil, TwoGbkCharactersBecomeSixUtf8Bytes)
{
    EXPECT_EQ(StringUtil::GBKToUTF(std::string("\xD6\xD0\xCE\xC4")).size(), 6u);
}

TEST(StringUtil, NullTextConvertsToEmpty)
{
    EXPECT_EQ(StringUtil::GBKToUTF(static_cast<const char*>(nullptr)), "");
}

// 2000 characters take 4000 bytes in GBK and 6000 in UTF-8, so an output buffer of the input's
// size would be too small.
TEST(StringUtil, LongTextOfWideCharactersFitsTheBuffer)
{
    // Every GBK pair grows by half.
    std::string gbk;
    std::string utf8;
    for (int i = 0; i < 2000; ++i) {
        gbk += "\xD6\xD0";
        utf8 += "\xE4\xB8\xAD";
    }
    EXPECT_EQ(StringUtil::GBKToUTF(gbk), utf8);
}

TEST(StringUtil, ConversionPrimitiveReportsFailures)
{
    // Zero-filled, so the two bytes written are followed by a terminator when the buffer is
    // compared as a C string.
    char out[16] = {};
    EXPECT_EQ(StringUtil::code_convert_android("no-such-encoding", "UTF-8", "ab", 2, out, sizeof out), -1);
    EXPECT_EQ(StringUtil::code_convert_android("GBK", "UTF-8", "ab", 2, out, sizeof out), 0);
    EXPECT_STREQ(out, "ab");
    char small[4] = {};
    // The input is valid here; the call fails because the output does not fit, and reports -1 just
    // as it does for an unknown encoding.
    EXPECT_EQ(StringUtil::code_convert_android("GBK", "UTF-8", "\xD6\xD0\xCE\xC4", 4, small, sizeof small), -1)
        << "six bytes do not fit into four";
}

struct SplitCase {
    const char* name;
    std::string text;
    char separator;
    std::vector<std::string> pieces;
};

void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << c.name;
}

// A text with n separators gives n + 1 pieces: "a;b;" has two and gives three, the last one empty.
// An empty text therefore gives one empty piece, not none.
const SplitCase kSplits[] = {
    {"Empty", "", ';', {""}},
    {"NoSeparator", "x", ';', {"x"}},
    {"TwoPieces", "a;b", ';', {"a", "b"}},
    {"TrailingSeparator", "a;b;", ';', {"a", "b", ""}},
    {"LeadingSeparator", ";a", ';', {"", "a"}},
    {"OnlySeparators", ";;", ';', {"", "", ""}},
    {"OtherSeparator", "1,22,333", ',', {"1", "22", "333"}},
    {"MultiByteTextKept", "\xE4\xB8\xAD|\xE6\x96\x87", '|', {"\xE4\xB8\xAD", "\xE6\x96\x87"}},
};

class Split : public testing::TestWithParam<SplitCase> {};

TEST_P(Split, GivesEveryPieceIncludingEmptyOnes)
{
    std::vector<std::string> out;
    StringUtil::Split(out, GetParam().text, GetParam().separator);
    EXPECT_EQ(out, GetParam().pieces);
}

INSTANTIATE_TEST_SUITE_P(StringUtil, Split, testing::ValuesIn(kSplits),
                         [](const testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

// Split() does not clear the vector, so a caller that reuses one has to empty it first.
TEST(StringUtil, SplitAppendsToWhatIsThere)
{
    std::vector<std::string> out{"kept"};
    StringUtil::Split(out, "a;b", ';');
    // The extra parentheses keep the preprocessor from taking the commas in the braces as macro
    // arguments.
    EXPECT_EQ(out, (std::vector<std::string>{"kept", "a", "b"}));
}

}  // namespace
