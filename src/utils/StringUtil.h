// Text conversion for the fixed screen texts, which are kept in GBK, and
// string splitting. Texts from the service or the host are UTF-8 already and
// must never pass through GBKToUTF.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class StringUtil {
public:
    // The UTF-8 form of a GBK text; "" when any byte of it does not convert.
    static std::string GBKToUTF(const char* text);
    static std::string GBKToUTF(const std::string& text);

    // Converts inLength bytes from one iconv encoding to another into out (of
    // outSize bytes). A converter is opened for this one call and closed again.
    // 0 on success, -1 when the converter cannot be opened, the input does not
    // convert completely or the output does not fit.
    static int code_convert_android(const char* from, const char* to, const char* in, size_t inLength, char* out,
                                    size_t outSize);

    // Appends the pieces of text between separators, empty ones included:
    // "" gives one empty piece, "a;b;" gives "a", "b" and "".
    static void Split(std::vector<std::string>& out, const std::string& text, const char& separator);

    // The encodings GBKToUTF converts between.
    static const char* const kFixedTextEncoding;
    static const char* const kDisplayEncoding;
};
