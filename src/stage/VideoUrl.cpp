/*
 * Turns a URL string into a VideoUrl, or into one of kind Invalid carrying the reason for refusal.
 * parse() rejects empty text and text with blanks or control characters, then takes a leading
 * slash as a plain path; the rest is split at "://" and handled according to its scheme. The
 * helpers work on the part after the separator, cutting the query before they decode percent
 * escapes. Nothing is shared between calls.
 */
#include "stage/VideoUrl.h"

#include "stage/Log.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace stage {

namespace {

// Returns -1 for a character that is no hex digit, which percentDecode() uses to recognise a
// malformed escape.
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

std::string percentDecode(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must exist, so a "%4" ending the text is copied as it stands, like "%zz".
        // "%41" gives 4 * 16 + 1 = 65, an 'A'.
        if (text[i] == '%' && i + 2 < text.size()) {
            int high = hexValue(text[i + 1]);
            int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += char(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool hasBlankOrControl(const std::string& text)
{
    // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as negative and get refused.
    for (unsigned char c : text) {
        if (c <= ' ' || c == 0x7f)
            return true;
    }
    return false;
}

// "scheme://rest" with a scheme of a letter followed by letters, digits,
// '+', '-' or '.', and something after the separator.
bool splitUrl(const std::string& url, std::string& scheme, std::string& rest)
{
    size_t separator = url.find("://");
    if (separator == std::string::npos || separator == 0 || separator + 3 >= url.size())
        return false;
    if (!std::isalpha(static_cast<unsigned char>(url[0])))
        return false;
    for (size_t i = 1; i < separator; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    scheme = url.substr(0, separator);
    for (char& c : scheme)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    rest = url.substr(separator + 3);
    return true;
}

double lengthOf(const std::string& rest, const std::string& urlForLog)
{
    size_t question = rest.find('?');
    if (question == std::string::npos)
        return VideoUrl::kDefaultSimulatedLength;
    std::string query = rest.substr(question + 1);
    query = query.substr(0, query.find('#'));
    size_t start = 0;
    // A last parameter ends at query.size(), which puts start one past it and ends the loop.
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        std::string parameter = query.substr(start, end - start);
        size_t equals = parameter.find('=');
        // The whole key must match. The first "length" decides, even when its value is unusable.
        if (equals != std::string::npos && parameter.compare(0, equals, "length") == 0) {
            std::string value = percentDecode(parameter.substr(equals + 1));
            char* parsedEnd = nullptr;
            double seconds = value.empty() ? 0.0 : std::strtod(value.c_str(), &parsedEnd);
            // strtod() must have consumed the whole value: "2.5" is taken, while "5s", "inf" and
            // "-1" fall back to the default.
            if (!value.empty() && parsedEnd && *parsedEnd == '\0' && std::isfinite(seconds) && seconds > 0)
                return seconds;
            log("VideoView: unusable length \"%s\" in %s; playing %.1f s", value.c_str(), urlForLog.c_str(),
                VideoUrl::kDefaultSimulatedLength);
            return VideoUrl::kDefaultSimulatedLength;
        }
        start = end + 1;
    }
    return VideoUrl::kDefaultSimulatedLength;
}

std::string nameOf(const std::string& path)
{
    std::string trimmed = path.substr(0, path.find_first_of("?#"));
    // Trailing slashes go first, so "host/clips/" is named "clips" rather than by an empty
    // segment.
    while (!trimmed.empty() && trimmed.back() == '/')
        trimmed.pop_back();
    size_t slash = trimmed.rfind('/');
    std::string name = percentDecode(slash == std::string::npos ? trimmed : trimmed.substr(slash + 1));
    return name.empty() ? "video" : name;
}

VideoUrl refused(const char* problem)
{
    VideoUrl url;
    url.problem = problem;
    return url;
}

}  // namespace

VideoUrl VideoUrl::parse(const std::string& url)
{
    if (url.empty())
        return refused("no URL");
    if (hasBlankOrControl(url))
        return refused("not a URL");
    VideoUrl parsed;
    if (url[0] == '/') {
        parsed.kind = Kind::File;
        // A plain path is kept literally, without decoding escapes or cutting at '?'.
        parsed.location = url;
        parsed.name = nameOf(url);
        return parsed;
    }
    std::string scheme;
    std::string rest;
    if (!splitUrl(url, scheme, rest))
        return refused("not a URL");
    if (scheme == "sim-video") {
        parsed.kind = Kind::Simulated;
        parsed.simulatedLength = lengthOf(rest, videoUrlForLog(url));
        parsed.name = nameOf(rest);
    } else if (scheme == "http" || scheme == "https") {
        parsed.kind = Kind::Network;
        parsed.location = url;
        parsed.name = nameOf(rest);
    } else if (scheme == "file") {
        // Only the local host: "file:///path" or "file://localhost/path".
        std::string path = rest.compare(0, 10, "localhost/") == 0 ? rest.substr(9) : rest;
        // "localhost/a" has become "/a" by now, so a missing slash means another host or a
        // relative path.
        if (path.empty() || path[0] != '/')
            return refused("not a local file");
        // Cutting before decoding keeps an escaped "%3F" as part of the file's path.
        path = percentDecode(path.substr(0, path.find_first_of("?#")));
        // "%00" passes the earlier control character check and becomes a zero byte only here,
        // where it would end the path early as a C string.
        if (path.find('\0') != std::string::npos)
            return refused("not a local file");
        parsed.kind = Kind::File;
        parsed.location = path;
        parsed.name = nameOf(path);
    } else {
        return refused("a scheme no video view plays");
    }
    return parsed;
}

std::string videoUrlForLog(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

}  // namespace stage
