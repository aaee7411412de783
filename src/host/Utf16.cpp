/*
 * Converts between UTF-8 and UTF-16 one code point at a time. Each loop decodes and checks its
 * input, then hands a code point to the append helper of the other encoding. The helpers check
 * nothing, so replacing surrogates and out-of-range values is left to the loops.
 */
#include "host/Utf16.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendUtf16(std::u16string& out, char32_t c)
{
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // U+1F600 leaves 0xF600 here, which splits into 0xD83D and 0xDE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

}  // namespace

std::u16string Utf16::fromUtf8(const std::string& text)
{
    std::u16string out;
    // Enough for any input, as no byte yields more than one unit.
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        size_t length = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        // 0xC0 and 0xC1 could only start overlong forms, and 0xF5 upwards lies past U+10FFFF.
        // These, like stray continuation bytes, keep length 0 and count as bad.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
            minimum = 0x10000;
        }
        // A bad lead byte, or a sequence cut short, replaces only the bytes
        // consumed so far; the next byte starts afresh.
        size_t consumed = 1;
        bool valid = length != 0;
        while (valid && consumed < length) {
            // The byte that breaks a sequence is not consumed: E2 82 41 gives U+FFFD, then "A".
            if (i + consumed >= size || (bytes[i + consumed] & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            c = (c << 6) | (bytes[i + consumed] & 0x3F);
            ++consumed;
        }
        // Complete sequences can still be bad: E0 80 80 is overlong, ED A0 80 is a surrogate and
        // F4 90 80 80 exceeds U+10FFFF. Each becomes a single U+FFFD.
        if (valid && (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)))
            valid = false;
        appendUtf16(out, valid ? c : kReplacement);
        i += consumed;
    }
    return out;
}

std::string Utf16::toUtf8(const std::u16string& text)
{
    return toUtf8(text.data(), text.size());
}

std::string Utf16::toUtf8(const char16_t* text, size_t length)
{
    std::string out;
    // Only a starting size, since one unit can need three bytes.
    out.reserve(length);
    size_t i = 0;
    while (i < length) {
        const char16_t unit = text[i];
        // The bound is tested before the next unit is read, so a high surrogate at the end counts
        // as lone.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            const char32_t c = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            appendUtf8(out, c);
            i += 2;
            continue;
        }
        if (unit >= 0xD800 && unit <= 0xDFFF)
            appendUtf8(out, kReplacement);  // a lone surrogate
        else
            appendUtf8(out, unit);
        ++i;
    }
    return out;
}
