// Formats and checks the endpoint handlers share: JSON text, the times the
// service shows (UTC+8), month groups of records, strict numbers and texts.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>
#include <vector>

namespace nimbarra::service {

std::string writeJson(const Json::Value& value);

struct CivilTime {
    int year, month, day, hour, minute, second;
};
// Seconds since the epoch as the service's market reads them.
CivilTime civil(int64_t seconds);
// "YYYY-MM-DD HH:MM:SS"; "" for 0 or less.
std::string formatTime(int64_t seconds);
std::string formatDate(int64_t seconds);
// "YYYY年MM月".
std::string formatMonth(int64_t seconds);
// "YYYY-MM-DD HH:MM" in UTC+8 to seconds; 0 when it is not such a text.
int64_t parseDisplayTime(const std::string& text);

// A record with the time it is listed under.
struct DatedItem {
    int64_t time;
    Json::Value item;
};
// Month groups, newest first, each listing its records under `listKey`.
Json::Value groupByMonth(std::vector<DatedItem> records, const char* listKey);

bool isPhoneNumber(const std::string& text);
// Strict decimal: no sign games, no trailing junk, within int range.
bool parseInt(const std::string& text, int& value);
// Code points of a valid UTF-8 text; -1 for invalid bytes or control characters.
long countCharacters(const std::string& text);
std::string upperAscii(std::string text);
std::string trimmed(const std::string& text);
// The membership level's name; "" for none.
std::string vipName(int vipType);

}  // namespace nimbarra::service
