// Safe reads of JSON from the service. Every read of an answer goes through
// these: a member that is missing, has another JSON type than the one read, or
// holds a number outside the range of the result gives the caller's default,
// exactly as if it were absent. Nothing here throws.
//
// Member reads (getInt(value, "Key", 0)) look the key up only when value is an
// object; element reads (at(array, i)) only when it is an array. The as...()
// forms read a value that the caller already holds (an array element).
#pragma once

#include <json/value.h>

#include <cstdint>
#include <string>

class JsonRead {
public:
    // Parses text with Json::Reader (comments collected). False when the text
    // is not JSON or the reader gives up (for example on too deep nesting).
    static bool parse(const std::string& text, Json::Value& out);

    // Writes a value back out as JSON text, for the second parse of a nested
    // list: compact, no longer than the answer it came from needed, and
    // comments left out. "" for a value that cannot be written.
    static std::string toStyledString(const Json::Value& value);

    static bool isObject(const Json::Value& value) { return value.isObject(); }
    static bool isArray(const Json::Value& value) { return value.isArray(); }
    // True when value is an object that has the member, whatever its type.
    static bool has(const Json::Value& value, const char* key);
    // The member, or a null value when value is not an object or lacks it.
    static const Json::Value& get(const Json::Value& value, const char* key);

    static int getInt(const Json::Value& value, const char* key, int defaultValue = 0);
    static int64_t getInt64(const Json::Value& value, const char* key, int64_t defaultValue = 0);
    static double getDouble(const Json::Value& value, const char* key, double defaultValue = 0);
    static bool getBool(const Json::Value& value, const char* key, bool defaultValue = false);
    static std::string getString(const Json::Value& value, const char* key, const std::string& defaultValue = "");
    // The member when it is an object (or an array); a null value otherwise.
    static const Json::Value& getObject(const Json::Value& value, const char* key);
    static const Json::Value& getArray(const Json::Value& value, const char* key);

    // Elements: size() is 0 for anything but an array; at() gives a null value
    // out of range.
    static unsigned size(const Json::Value& value);
    static const Json::Value& at(const Json::Value& value, unsigned index);

    // Reads of a value held already.
    static int asInt(const Json::Value& value, int defaultValue = 0);
    static int64_t asInt64(const Json::Value& value, int64_t defaultValue = 0);
    static double asDouble(const Json::Value& value, double defaultValue = 0);
    static bool asBool(const Json::Value& value, bool defaultValue = false);
    static std::string asString(const Json::Value& value, const std::string& defaultValue = "");

    // The shared null value returned for absent members.
    static const Json::Value& null();
};
