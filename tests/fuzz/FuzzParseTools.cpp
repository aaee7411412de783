// Fuzz entry over everything that reads a service answer: the envelope, its
// payload parsed a second time, the three media records, the safe member reads
// and the write-out-and-parse-again of nested lists. Built two ways: as a
// libFuzzer target with clang, and into the corpus replay test with the
// project's compiler. Any crash, sanitizer report or abort is a finding.
#include "net/JsonRead.h"
#include "net/ParseTools.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Reads every member and element the way a screen might, in every type.
void walk(const Json::Value& value, int depth)
{
    if (depth > 64)
        return;
    if (value.isObject()) {
        for (const std::string& name : value.getMemberNames()) {
            const char* key = name.c_str();
            JsonRead::getInt(value, key);
            JsonRead::getInt64(value, key);
            JsonRead::getDouble(value, key);
            JsonRead::getBool(value, key);
            JsonRead::getString(value, key);
            JsonRead::getObject(value, key);
            JsonRead::getArray(value, key);
            walk(JsonRead::get(value, key), depth + 1);
        }
    } else if (value.isArray()) {
        for (unsigned i = 0; i < JsonRead::size(value) && i < 256; ++i)
            walk(JsonRead::at(value, i), depth + 1);
    } else {
        JsonRead::asInt(value);
        JsonRead::asInt64(value);
        JsonRead::asDouble(value);
        JsonRead::asBool(value);
        JsonRead::asString(value);
    }
}

void parseAndWalk(const std::string& text)
{
    Json::Value value;
    if (!JsonRead::parse(text, value))
        return;
    walk(value, 0);
    // Screens write nested lists out and parse them again; what parsed once
    // must parse again.
    Json::Value again;
    if (!JsonRead::parse(JsonRead::toStyledString(value), again))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto envelope = ParseTools::parseInterFaceObject(text)) {
        parseAndWalk(envelope->data);
        parseAndWalk(envelope->description);
    }
    ParseTools::parseImageObject(text);
    if (auto video = ParseTools::parseVideoObject(text)) {
        if (video->image && video->image->md5.size() > text.size())
            std::abort();  // a member cannot be longer than the answer it came from
    }
    ParseTools::parseTextObject(text);
    parseAndWalk(text);
    return 0;
}
