/*
 * Walks a byte string one sequence at a time through a single strict check that decode, isValid
 * and sanitized share, so the three agree on what a character is. They differ in how they take a
 * failure: decode and isValid stop at it, while sanitized writes a replacement and moves on by one
 * byte. encode goes the other way and refuses surrogates and values past U+10FFFF, as the check
 * does. Nothing is kept between calls.
 */
#include "utils/Utf8.h"

namespace {

// The length of the strict UTF-8 sequence at text[i] (no overlong forms, no
// surrogates, nothing above U+10FFFF), with its code point; 0 when the bytes
// there are no such sequence.
size_t sequenceAt(const std::string& text, size_t i, char32_t& codePoint)
{
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t extra;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        codePoint = lead & 0x1F;
        extra = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        codePoint = lead & 0x0F;
        extra = 2;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        codePoint = lead & 0x07;
        extra = 3;
    } else {
        // 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1 could only begin overlong forms, and
        // 0xF5 upwards would lie past U+10FFFF.
        return 0;
    }
    // Callers pass i below text.size(), so the subtraction cannot wrap. The check keeps text[i +
    // k] inside the string when a sequence is cut off at the end.
    if (text.size() - i - 1 < extra)
        return 0;
    for (size_t k = 1; k <= extra; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Two-byte forms need no minimum here, since a lead of 0xC2 or more already gives at least
    // 0x80. E0 80 80 comes out as 0 and F4 90 80 80 as 0x110000, and both are refused.
    if ((extra == 2 && codePoint < 0x800) || (extra == 3 && codePoint < 0x10000) || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return extra + 1;
}

}  // namespace

bool Utf8::decode(const std::string& text, std::u32string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size();) {
        char32_t codePoint = 0;
        const size_t length = sequenceAt(text, i, codePoint);
        if (length == 0)
            return false;
        out.push_back(codePoint);
        i += length;
    }
    return true;
}

bool Utf8::isValid(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        char32_t ignored = 0;
        const size_t length = sequenceAt(text, i, ignored);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string Utf8::sanitized(const std::string& text)
{
    std::string out;
    // Only a starting size: each replaced byte grows to three.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t ignored = 0;
        const size_t length = sequenceAt(text, i, ignored);
        if (length == 0) {
            out += kReplacementCharacter;
            // One byte only, so that a good character right after a bad lead survives: E5 41 gives
            // U+FFFD and then "A".
            ++i;
        } else {
            out.append(text, i, length);
            i += length;
        }
    }
    return out;
}

bool Utf8::encode(const std::u32string& codePoints, std::string& out)
{
    out.clear();
    for (char32_t c : codePoints) {
        // On a refusal, out keeps what was encoded before this code point.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return true;
}
