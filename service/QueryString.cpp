/*
 * Splits a request target into decoded name and value pairs and keeps them in one list, so
 * duplicates and arrival order survive. The text is cut at "&" and "=" before it is decoded, so an
 * encoded %26 inside a value stays part of that value. Lookups scan the list from the front, and
 * the text to sign is built from the same decoded values.
 */
#include "QueryString.h"

namespace nimbarra::service {

namespace {

// Gives 0 to 15 for a hex digit in either case and -1 otherwise, which is how decode() tells an
// escape from a stray percent sign.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string QueryString::decode(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            // "%2F" gives 2 * 16 + 15 = 47, a slash; the step of two then skips both digits.
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            // A stray "%" is kept as it is rather than dropping what follows.
            out += c;
        }
    }
    return out;
}

std::string QueryString::encode(const std::string& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps bytes above 127 from going negative, so the shift below gives an
    // index of 0 to 15.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 0x0f];
        }
    }
    return out;
}

QueryString QueryString::parse(const std::string& target)
{
    QueryString query;
    const size_t mark = target.find('?');
    if (mark == std::string::npos)
        return query;
    size_t fragment = target.find('#', mark);
    const std::string text = target.substr(mark + 1, fragment == std::string::npos ? std::string::npos : fragment - mark - 1);
    size_t start = 0;
    // With "a=1&" the last round starts at 4, the text's size, finds an empty piece and skips it.
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string piece = text.substr(start, end - start);
        if (!piece.empty()) {
            const size_t equals = piece.find('=');
            if (equals == std::string::npos)
                query.m_parameters.emplace_back(decode(piece), std::string());
            else
                query.m_parameters.emplace_back(decode(piece.substr(0, equals)), decode(piece.substr(equals + 1)));
        }
        start = end + 1;
    }
    return query;
}

bool QueryString::has(const std::string& name) const
{
    for (const auto& parameter : m_parameters)
        if (parameter.first == name)
            return true;
    return false;
}

std::string QueryString::get(const std::string& name) const
{
    for (const auto& parameter : m_parameters)
        if (parameter.first == name)
            return parameter.second;
    return {};
}

std::string QueryString::signedText() const
{
    std::string text;
    for (const auto& parameter : m_parameters)
        if (parameter.first != "sign" && parameter.first != "sj")
            text += parameter.second;
    return text;
}

}  // namespace nimbarra::service
