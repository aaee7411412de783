/*
 * Turns the tab-separated picture list into PictureDescription records and refuses the whole list
 * at the first bad line. readPictureList loads the file and hands its text to parsePictureList,
 * which splits each line and checks its name, size, look, tone, insets and art before storing a
 * record. Looks and tones are checked against the tables here and art names against knownArts, so
 * a new look or tone has to be added here before a list can use it.
 */
#include "PictureList.h"

#include "PictureIcons.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace picturepack {

namespace {

constexpr int kMaxSide = 4096;

bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::vector<std::string> split(const std::string& text, char separator)
{
    // Empty parts are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty part.
    // The test for empty path segments relies on this.
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

bool parseInt(const std::string& text, int& value)
{
    // Nine digits at most keep the value below 1,000,000,000, which fits a 32-bit int, so atoi
    // cannot overflow. Signs and spaces are refused, and value is untouched on failure.
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    value = std::atoi(text.c_str());
    return true;
}

std::string decodeCaption(const std::string& text)
{
    if (text == "-")
        return "";
    std::string out;
    // Only a backslash followed by n is decoded; any other backslash is copied as it stands,
    // including one that ends the text.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool contains(const std::vector<std::string>& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

const std::vector<std::string>& knownLooks()
{
    static const std::vector<std::string> looks = {
        "backdrop", "panel",   "dialog",    "button", "tab",   "marker", "badge",       "field",
        "outline",  "line",    "shadow",    "header", "text",  "frame",  "ring",        "placeholder",
        "icon",     "avatar",  "play",      "spinner", "status", "tile", "diamond",     "magnifier",
        "check",    "box",     "cursor"};
    return looks;
}

const std::vector<std::string>& knownTones()
{
    static const std::vector<std::string> tones = {"blue",   "bright",   "accent", "slate", "dim", "grey",
                                                   "gold",   "silver",   "platinum", "light", "clear"};
    return tones;
}

bool isJpegName(const std::string& name) { return endsWith(name, ".jpg"); }

bool isAcceptableName(const std::string& name)
{
    if (name.empty() || name[0] == '/' || !(endsWith(name, ".png") || isJpegName(name)))
        return false;
    // Refusing ".." stops a name from climbing out of the folder it is appended to; "a//b.png"
    // fails because split yields an empty middle part.
    for (const std::string& segment : split(name, '/')) {
        if (segment.empty() || segment == "." || segment == "..")
            return false;
    }
    // Bytes from 0x80 up, as in UTF-8 names, would be negative in a signed char and fail the test
    // against 0x20, hence unsigned char.
    for (unsigned char c : name) {
        if (c < 0x20 || c == '\\')
            return false;
    }
    return true;
}

bool parsePictureList(const std::string& text, std::vector<PictureDescription>& pictures, std::string& error)
{
    pictures.clear();
    std::set<std::string> names;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Captures number by reference, so the message carries the line being read. Clearing pictures
    // keeps callers from using the records before a bad line.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        pictures.clear();
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        // The file is read in binary, so a CRLF line still ends in '\r'; it must go before the
        // empty-line test and before it sticks to the last field.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields = split(line, '\t');
        if (fields.size() != 7 && fields.size() != 8)
            return fail("expected 7 or 8 tab-separated fields, found " + std::to_string(fields.size()));
        PictureDescription desc;
        desc.line = number;
        desc.name = fields[0];
        if (!isAcceptableName(desc.name))
            return fail("unacceptable picture name \"" + desc.name + "\"");
        if (!names.insert(desc.name).second)
            return fail("\"" + desc.name + "\" is listed twice");
        // The parses come first, so the range tests see numbers just read; "0" parses but fails
        // the test against 1.
        if (!parseInt(fields[1], desc.width) || !parseInt(fields[2], desc.height) || desc.width < 1 ||
            desc.height < 1 || desc.width > kMaxSide || desc.height > kMaxSide)
            return fail("bad size " + fields[1] + " x " + fields[2]);
        desc.look = fields[3];
        if (!contains(knownLooks(), desc.look))
            return fail("unknown look \"" + desc.look + "\"");
        desc.tone = fields[4];
        if (!contains(knownTones(), desc.tone))
            return fail("unknown tone \"" + desc.tone + "\"");
        desc.caption = decodeCaption(fields[5]);
        if (fields[6] != "-") {
            std::vector<std::string> parts = split(fields[6], ',');
            Insets& in = desc.insets;
            if (parts.size() != 4 || !parseInt(parts[0], in.x) || !parseInt(parts[1], in.y) ||
                !parseInt(parts[2], in.width) || !parseInt(parts[3], in.height))
                return fail("bad insets \"" + fields[6] + "\"");
            desc.hasInsets = true;
        }
        // A missing eighth field and "-" both leave art empty.
        if (fields.size() == 8 && fields[7] != "-") {
            if (!contains(knownArts(), fields[7]))
                return fail("unknown art \"" + fields[7] + "\"");
            desc.art = fields[7];
        }
        pictures.push_back(std::move(desc));
    }
    // A list of nothing but comments and blank lines gets here, and no single line is to blame, so
    // the message has no number.
    if (pictures.empty()) {
        error = "the list names no pictures";
        return false;
    }
    return true;
}

bool readPictureList(const std::string& path, std::vector<PictureDescription>& pictures, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (!parsePictureList(text.str(), pictures, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace picturepack
