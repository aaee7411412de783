#include "utils/StringUtil.h"

#include <cstring>
#include <iconv.h>

// The fixed texts are generated as GBK. GBK is a superset of GB2312, so decoding
// as GBK also takes every GB2312 text, and a GBK-only character does not turn a
// whole label empty.
const char* const StringUtil::kFixedTextEncoding = "GBK";
const char* const StringUtil::kDisplayEncoding = "UTF-8";

int StringUtil::code_convert_android(const char* from, const char* to, const char* in, size_t inLength, char* out,
                                     size_t outSize)
{
    if (!from || !to || (!in && inLength > 0) || !out)
        return -1;
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return -1;
    char* input = const_cast<char*>(in);  // iconv's signature; the input is not written
    size_t inputLeft = inLength;
    char* output = out;
    size_t outputLeft = outSize;
    bool ok = iconv(converter, &input, &inputLeft, &output, &outputLeft) != static_cast<size_t>(-1) &&
              inputLeft == 0;
    // Stateful encodings write their closing shift sequence here.
    if (ok)
        ok = iconv(converter, nullptr, nullptr, &output, &outputLeft) != static_cast<size_t>(-1);
    iconv_close(converter);
    return ok ? 0 : -1;
}

std::string StringUtil::GBKToUTF(const char* text)
{
    if (!text)
        return "";
    return GBKToUTF(std::string(text, std::strlen(text)));
}

std::string StringUtil::GBKToUTF(const std::string& text)
{
    // A two-byte GBK character becomes at most three bytes of UTF-8, but the
    // one-byte euro sign 0x80 becomes three as well: twice the input would
    // not hold a text made mostly of those, and it would show empty.
    size_t n = text.size();
    std::string buffer(3 * n + 1, '\0');
    if (code_convert_android(kFixedTextEncoding, kDisplayEncoding, text.data(), n, &buffer[0], buffer.size()) != 0)
        return "";
    return std::string(buffer.c_str());
}

void StringUtil::Split(std::vector<std::string>& out, const std::string& text, const char& separator)
{
    size_t start = 0;
    for (;;) {
        size_t found = text.find(separator, start);
        if (found == std::string::npos) {
            out.push_back(text.substr(start));
            return;
        }
        out.push_back(text.substr(start, found - start));
        start = found + 1;
    }
}
