// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF)
// to and from code points.
#pragma once

#include <string>

namespace Utf8 {

// U+FFFD, which stands for bytes that are no character.
constexpr const char* kReplacementCharacter = "\xEF\xBF\xBD";

// The code points of `text`; false (out half filled) when it is not strict UTF-8.
bool decode(const std::string& text, std::u32string& out);
// The UTF-8 of `codePoints`; false when one is a surrogate or past U+10FFFF.
bool encode(const std::u32string& codePoints, std::string& out);
bool isValid(const std::string& text);
// `text` with each byte that begins no valid sequence replaced by U+FFFD.
std::string sanitized(const std::string& text);

}  // namespace Utf8
