// Strict UTF-8: what counts as valid, and what the sanitized form of a text
// that is not looks like (one U+FFFD for each byte that begins no character).
#include "utils/Utf8.h"

#include <gtest/gtest.h>

namespace {

const std::string kR = Utf8::kReplacementCharacter;

struct Case {
    const char* name;
    std::string text;
    bool valid;
    std::string sanitized;
};

TEST(Utf8, ValidityAndSanitizedForm)
{
    const Case cases[] = {
        {"ascii", "Game 42", true, "Game 42"},
        {"chinese", "游戏", true, "游戏"},
        {"four bytes", "\xF0\x9F\x8E\xAE", true, "\xF0\x9F\x8E\xAE"},
        {"nul is a character", std::string("a\0b", 3), true, std::string("a\0b", 3)},
        {"stray continuation", "a\x80z", false, "a" + kR + "z"},
        {"lead without its continuation", "\xCF\xC8", false, kR + kR},
        {"overlong", "\xC0\xAF", false, kR + kR},
        {"surrogate", "\xED\xA0\x80", false, kR + kR + kR},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false, kR + kR + kR + kR},
        {"cut at the end", "ab\xE4\xB8", false, "ab" + kR + kR},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8::isValid(c.text), c.valid) << c.name;
        EXPECT_EQ(Utf8::sanitized(c.text), c.sanitized) << c.name;
        EXPECT_TRUE(Utf8::isValid(Utf8::sanitized(c.text))) << c.name;
    }
}

}  // namespace
