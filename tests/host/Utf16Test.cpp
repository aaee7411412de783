// The bridge's own UTF-8 <-> UTF-16 conversion, checked against glibc's iconv
// for valid text and against hand-made cases for malformed text.
#include "host/Utf16.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace {

std::u16string iconvUtf16(const std::string& utf8)
{
    iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string in = utf8;
    std::string out(in.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    EXPECT_NE(iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<size_t>(-1));
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    std::u16string units;
    for (size_t i = 0; i + 1 < out.size(); i += 2)
        units += static_cast<char16_t>(static_cast<unsigned char>(out[i]) |
                                       (static_cast<unsigned char>(out[i + 1]) << 8));
    return units;
}

struct ValidCase {
    const char* name;
    std::string utf8;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ValidCase& c, std::ostream* os)
{
    *os << c.name;
}

class Utf16Valid : public ::testing::TestWithParam<ValidCase> {};

TEST_P(Utf16Valid, MatchesIconvAndRoundTrips)
{
    const std::string& text = GetParam().utf8;
    const std::u16string units = Utf16::fromUtf8(text);
    EXPECT_EQ(units, iconvUtf16(text));
    EXPECT_EQ(Utf16::toUtf8(units), text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf16Valid,
    ::testing::Values(ValidCase{"Empty", ""}, ValidCase{"Ascii", "{\"info\":\"\",\"order\":\"exit\"}\n"},
                      ValidCase{"TwoByte", "caf\xC3\xA9"},
                      ValidCase{"Chinese", "\xE6\xB7\xB1\xE5\x9C\xB3" "1\xE5\x8C\xBA"},
                      ValidCase{"OutsideTheBmp", "play \xF0\x9F\x8E\xAE now"},
                      ValidCase{"HighestCodePoint", "\xF4\x8F\xBF\xBF"},
                      ValidCase{"EmbeddedNul", std::string("a\0b", 3)}),
    [](const ::testing::TestParamInfo<ValidCase>& info) { return std::string(info.param.name); });

struct MalformedCase {
    const char* name;
    std::string utf8;
    std::u16string expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const MalformedCase& c, std::ostream* os)
{
    *os << c.name;
}

class Utf16Malformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(Utf16Malformed, BecomesReplacementCharactersWithoutLosingTheRest)
{
    EXPECT_EQ(Utf16::fromUtf8(GetParam().utf8), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf16Malformed,
    ::testing::Values(MalformedCase{"LoneContinuation", "a\x80" "b", u"a\uFFFDb"},
                      MalformedCase{"TruncatedAtEnd", "a\xE4\xB8", u"a\uFFFD"},
                      MalformedCase{"TruncatedBeforeAscii", "\xE4\xB8" "z", u"\uFFFDz"},
                      MalformedCase{"OverlongSlash", "\xC0\xAF", u"\uFFFD\uFFFD"},
                      MalformedCase{"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD"},
                      MalformedCase{"BeyondUnicode", "\xF5\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                      MalformedCase{"GbkBytes", "\xC4\xE3" "ok", u"\uFFFD\uFFFDok"}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

TEST(Utf16ToUtf8, LoneSurrogatesBecomeReplacementCharacters)
{
    const std::u16string high = {u'a', char16_t(0xD83C), u'b'};
    EXPECT_EQ(Utf16::toUtf8(high), "a\xEF\xBF\xBD" "b");
    const std::u16string low = {char16_t(0xDC00)};
    EXPECT_EQ(Utf16::toUtf8(low), "\xEF\xBF\xBD");
    const std::u16string highAtEnd = {u'x', char16_t(0xD800)};
    EXPECT_EQ(Utf16::toUtf8(highAtEnd), "x\xEF\xBF\xBD");
}

}  // namespace
