// UTF-8 <-> UTF-16 for the JNI bridge. Java's own "modified UTF-8"
// (GetStringUTFChars, NewStringUTF) differs from real UTF-8 for NUL and for
// characters outside the Basic Multilingual Plane, and some VMs abort on
// input that is not in that form, so the bridge converts through UTF-16
// itself. Malformed input never fails: each bad sequence becomes U+FFFD.
#pragma once

#include <string>

class Utf16 {
public:
    static std::u16string fromUtf8(const std::string& text);
    static std::string toUtf8(const std::u16string& text);
    static std::string toUtf8(const char16_t* text, size_t length);
};
