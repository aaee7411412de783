#include "endpoints/EndpointHelpers.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

namespace nimbarra::service {

namespace {

// Times are shown as a user in the service's market reads them (UTC+8).
constexpr int64_t kDisplayZoneOffset = 8 * 3600;

}  // namespace

std::string writeJson(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

CivilTime civil(int64_t seconds)
{
    const time_t shifted = time_t(seconds + kDisplayZoneOffset);
    std::tm parts{};
    gmtime_r(&shifted, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

std::string formatTime(int64_t seconds)
{
    if (seconds <= 0)
        return {};
    const CivilTime t = civil(seconds);
    char buffer[80];  // room for any int fields, so the formatter never truncates
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buffer;
}

std::string formatDate(int64_t seconds)
{
    const CivilTime t = civil(seconds);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", t.year, t.month, t.day);
    return buffer;
}

std::string formatMonth(int64_t seconds)
{
    const CivilTime t = civil(seconds);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d年%02d月", t.year, t.month);
    return buffer;
}

// Month groups, newest first, each listing its records under `listKey`.
// Records are ordered by the time they show, not by when they were written:
// a purchase is written when it is paid but shown at its order's time, so a
// grant written in between would otherwise split a month in two.
Json::Value groupByMonth(std::vector<DatedItem> records, const char* listKey)
{
    std::stable_sort(records.begin(), records.end(),
                     [](const DatedItem& a, const DatedItem& b) { return a.time > b.time; });
    Json::Value months(Json::arrayValue);
    for (DatedItem& record : records) {
        const std::string month = formatMonth(record.time);
        if (months.empty() || months[months.size() - 1]["MonthTime"].asString() != month) {
            Json::Value entry(Json::objectValue);
            entry["MonthTime"] = month;
            entry[listKey] = Json::Value(Json::arrayValue);
            months.append(entry);
        }
        months[months.size() - 1][listKey].append(std::move(record.item));
    }
    return months;
}

int64_t parseDisplayTime(const std::string& text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d", &year, &month, &day, &hour, &minute) < 3)
        return 0;
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    return int64_t(timegm(&parts)) - kDisplayZoneOffset;
}

bool isPhoneNumber(const std::string& text)
{
    if (text.size() != 11 || text[0] != '1')
        return false;
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool parseInt(const std::string& text, int& value)
{
    if (text.empty() || text.size() > 10)
        return false;
    size_t start = text[0] == '-' ? 1 : 0;
    if (start == text.size())
        return false;
    long long result = 0;
    for (size_t i = start; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
        result = result * 10 + (text[i] - '0');
    }
    if (start)
        result = -result;
    if (result < INT32_MIN || result > INT32_MAX)
        return false;
    value = int(result);
    return true;
}

long countCharacters(const std::string& text)
{
    long count = 0;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        uint32_t codePoint = 0;
        if (c < 0x80) {
            length = 1;
            codePoint = c;
        } else if ((c & 0xe0) == 0xc0) {
            length = 2;
            codePoint = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            length = 3;
            codePoint = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            length = 4;
            codePoint = c & 0x07;
        } else {
            return -1;
        }
        if (i + length > text.size())
            return -1;
        for (size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80)
                return -1;
            codePoint = (codePoint << 6) | (next & 0x3f);
        }
        const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < smallest[length] || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return -1;
        if (codePoint < 0x20 || codePoint == 0x7f)
            return -1;
        i += length;
        ++count;
    }
    return count;
}

std::string upperAscii(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string vipName(int vipType)
{
    switch (vipType) {
    case 1:
        return "白银会员";
    case 2:
        return "黄金会员";
    case 3:
        return "白金会员";
    default:
        return "";
    }
}

}  // namespace nimbarra::service
