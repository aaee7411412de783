/*
 * Reads a list of accepted layout findings, one per line with four tab-separated fields, and looks
 * findings up in it. parse checks each line strictly and keeps nothing if one is wrong. match
 * counts the uses of the entry it picks, and unused reads those counts, so it tells something only
 * after the findings have gone through match.
 */
#include "layout/LayoutAllowances.h"

#include "stage/FileUtils.h"

#include <algorithm>
#include <fnmatch.h>
#include <sstream>

namespace layout {

namespace {

// Empty fields are kept: two tabs in a row give an empty field between them, and a tab at the end
// gives one more. So a stray tab changes the count that parse checks.
std::vector<std::string> splitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

bool isBlank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

// Accepts "*" or a number from -1 to 9999. The limit of four characters keeps std::stoi in range,
// and the digit check keeps it from throwing; "-12" passes both and is refused by the last line.
bool parseScreen(const std::string& text, Allowance& entry)
{
    if (text == "*") {
        entry.anyScreen = true;
        return true;
    }
    if (text.empty() || text.size() > 4)
        return false;
    size_t start = text[0] == '-' ? 1 : 0;
    if (start == text.size())
        return false;
    for (size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    entry.screenId = std::stoi(text);
    return entry.screenId >= -1;
}

// Without flags, "*" in a pattern also matches "/", so one pattern can span a whole node path or
// both halves of a pair.
bool matches(const std::string& pattern, const std::string& name)
{
    return fnmatch(pattern.c_str(), name.c_str(), 0) == 0;
}

}  // namespace

// Replaces the entries of an earlier call. Line numbers in errors count blank and comment lines
// too, so they agree with an editor's.
bool Allowances::parse(const std::string& text, const std::string& origin, std::string& error)
{
    m_origin = origin;
    m_entries.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // getline leaves the "\r" of a CRLF file, which would otherwise end up in the reason.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (isBlank(line) || line[0] == '#')
            continue;
        auto refuse = [&](const std::string& why) {
            error = origin + " line " + std::to_string(number) + ": " + why;
            m_entries.clear();
            return false;
        };
        const std::vector<std::string> fields = splitTabs(line);
        if (fields.size() != 4)
            return refuse("wants four tab-separated fields (screen, kind, node, reason), not " +
                          std::to_string(fields.size()));
        Allowance entry;
        entry.line = number;
        if (!parseScreen(fields[0], entry))
            return refuse("the screen \"" + fields[0] + "\" is not a screen id, -1 or *");
        // A misspelt kind could never match a finding, so it is refused here.
        const std::vector<std::string>& kinds = findingKinds();
        if (std::find(kinds.begin(), kinds.end(), fields[1]) == kinds.end())
            return refuse("no finding is of the kind \"" + fields[1] + "\"");
        if (isBlank(fields[2]))
            return refuse("the node is empty");
        if (isBlank(fields[3]))
            return refuse("the reason is empty: say why the finding is meant");
        entry.kind = fields[1];
        entry.node = fields[2];
        entry.reason = fields[3];
        m_entries.push_back(std::move(entry));
    }
    return true;
}

// When the file does not exist, parse is not reached and the entries loaded before stay.
bool Allowances::load(const std::string& path, std::string& error)
{
    const stage::FileUtils& files = stage::FileUtils::getInstance();
    if (!files.isFileExist(path)) {
        error = "cannot read the layout allowances " + path;
        return false;
    }
    return parse(files.getStringFromFile(path), path, error);
}

// The first fitting entry in file order wins and alone is counted, so a later one it covers can
// still show up as unused. A finding on "a" with other "b" fits a pattern for "a" or for "a / b".
// The pointer returned is good only until the next parse.
const Allowance* Allowances::match(const Finding& finding)
{
    const std::string pair = finding.other.empty() ? finding.node : finding.node + " / " + finding.other;
    for (Allowance& entry : m_entries) {
        if (entry.kind != finding.kind || (!entry.anyScreen && entry.screenId != finding.screenId))
            continue;
        if (matches(entry.node, finding.node) || matches(entry.node, pair)) {
            ++entry.uses;
            return &entry;
        }
    }
    return nullptr;
}

std::vector<const Allowance*> Allowances::unused() const
{
    std::vector<const Allowance*> out;
    for (const Allowance& entry : m_entries)
        if (entry.uses == 0)
            out.push_back(&entry);
    return out;
}

}  // namespace layout
