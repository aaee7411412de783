#include "net/JsonRead.h"

#include "utils/Utf8.h"

#include <json/reader.h>
#include <json/writer.h>

#include <cstring>

const Json::Value& JsonRead::null()
{
    static const Json::Value value;
    return value;
}

bool JsonRead::parse(const std::string& text, Json::Value& out)
{
    // The reader throws past its nesting limit and on a few malformed inputs;
    // for the caller that is just text that did not parse.
    try {
        Json::Reader reader;
        Json::Value parsed;
        if (!reader.parse(text, parsed, true))
            return false;
        out.swap(parsed);
        return true;
    } catch (...) {
        return false;
    }
}

namespace {

bool hasInvalidText(const Json::Value& value)
{
    if (value.isString())
        return !Utf8::isValid(value.asString());
    if (value.isObject()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!Utf8::isValid(it.name()) || hasInvalidText(*it))
                return true;
        }
    } else if (value.isArray()) {
        for (const Json::Value& element : value) {
            if (hasInvalidText(element))
                return true;
        }
    }
    return false;
}

// A copy in which every text (member names too) is valid UTF-8, a byte that
// was not one standing as U+FFFD.
Json::Value withValidText(const Json::Value& value)
{
    if (value.isString())
        return Json::Value(Utf8::sanitized(value.asString()));
    if (value.isObject()) {
        Json::Value copy(Json::objectValue);
        for (auto it = value.begin(); it != value.end(); ++it)
            copy[Utf8::sanitized(it.name())] = withValidText(*it);
        return copy;
    }
    if (value.isArray()) {
        Json::Value copy(Json::arrayValue);
        for (const Json::Value& element : value)
            copy.append(withValidText(element));
        return copy;
    }
    return value;
}

}  // namespace

std::string JsonRead::toStyledString(const Json::Value& value)
{
    // Without the comments the reader collected: written back, a line
    // comment can swallow the token after it, and the second parse of a
    // nested list would fail. Not indented: an indented copy grows with the
    // depth of every line, and a member of nested lists in a 1.4 MB answer
    // made a copy of hundreds of megabytes that held the user-interface
    // thread for seconds.
    //
    // Bytes that are not UTF-8 are written as U+FFFD, each byte one, and not
    // as the writer would: it reads some of them as other characters, so a
    // record's address could come back as another, valid one. With U+FFFD
    // the record parsers see what they see on the answer itself: no address.
    try {
        Json::StreamWriterBuilder builder;
        builder["commentStyle"] = "None";
        builder["indentation"] = "";
        if (hasInvalidText(value))
            return Json::writeString(builder, withValidText(value));
        return Json::writeString(builder, value);
    } catch (...) {
        return "";
    }
}

bool JsonRead::has(const Json::Value& value, const char* key)
{
    return value.isObject() && key && value.find(key, key + std::strlen(key)) != nullptr;
}

const Json::Value& JsonRead::get(const Json::Value& value, const char* key)
{
    if (!value.isObject() || !key)
        return null();
    const Json::Value* member = value.find(key, key + std::strlen(key));
    return member ? *member : null();
}

int JsonRead::getInt(const Json::Value& value, const char* key, int defaultValue)
{
    return asInt(get(value, key), defaultValue);
}

int64_t JsonRead::getInt64(const Json::Value& value, const char* key, int64_t defaultValue)
{
    return asInt64(get(value, key), defaultValue);
}

double JsonRead::getDouble(const Json::Value& value, const char* key, double defaultValue)
{
    return asDouble(get(value, key), defaultValue);
}

bool JsonRead::getBool(const Json::Value& value, const char* key, bool defaultValue)
{
    return asBool(get(value, key), defaultValue);
}

std::string JsonRead::getString(const Json::Value& value, const char* key, const std::string& defaultValue)
{
    return asString(get(value, key), defaultValue);
}

const Json::Value& JsonRead::getObject(const Json::Value& value, const char* key)
{
    const Json::Value& member = get(value, key);
    return member.isObject() ? member : null();
}

const Json::Value& JsonRead::getArray(const Json::Value& value, const char* key)
{
    const Json::Value& member = get(value, key);
    return member.isArray() ? member : null();
}

unsigned JsonRead::size(const Json::Value& value)
{
    return value.isArray() ? value.size() : 0;
}

const Json::Value& JsonRead::at(const Json::Value& value, unsigned index)
{
    if (!value.isArray() || index >= value.size())
        return null();
    return value[index];
}

// Numbers: isInt() and friends are true for integers and for integral doubles
// within range, so 3.0 reads as 3 while 3.5, 1e20 and 2^31 give the default.
int JsonRead::asInt(const Json::Value& value, int defaultValue)
{
    return value.isInt() ? value.asInt() : defaultValue;
}

int64_t JsonRead::asInt64(const Json::Value& value, int64_t defaultValue)
{
    return value.isInt64() ? static_cast<int64_t>(value.asInt64()) : defaultValue;
}

double JsonRead::asDouble(const Json::Value& value, double defaultValue)
{
    return value.isNumeric() && !value.isBool() ? value.asDouble() : defaultValue;
}

bool JsonRead::asBool(const Json::Value& value, bool defaultValue)
{
    return value.isBool() ? value.asBool() : defaultValue;
}

std::string JsonRead::asString(const Json::Value& value, const std::string& defaultValue)
{
    return value.isString() ? value.asString() : defaultValue;
}
