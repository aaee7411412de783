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

bool same(const ImageObject* a, const ImageObject* b)
{
    if (!a || !b)
        return a == b;
    return a->type == b->type && a->imageId == b->imageId && a->width == b->width && a->height == b->height &&
           a->name == b->name && a->url == b->url && a->md5 == b->md5;
}

// A record reads the same from the answer as from the text a screen writes
// its list out to and parses again: the picture fetched for it, and the file
// it is checked against, do not depend on the path it came by.
void expectSameRecordsAfterTheRoundTrip(const std::string& text)
{
    Json::Value value;
    if (!JsonRead::parse(text, value))
        return;
    const std::string again = JsonRead::toStyledString(value);
    if (!same(ParseTools::parseImageObject(text).get(), ParseTools::parseImageObject(again).get()))
        std::abort();
    auto video = ParseTools::parseVideoObject(text);
    auto videoAgain = ParseTools::parseVideoObject(again);
    if (!video != !videoAgain)
        std::abort();
    if (video && (video->type != videoAgain->type || video->videoId != videoAgain->videoId ||
                  video->width != videoAgain->width || video->height != videoAgain->height ||
                  video->name != videoAgain->name || video->url != videoAgain->url ||
                  !same(video->image.get(), videoAgain->image.get())))
        std::abort();
    // A member cannot be longer than the answer it came from.
    if (video && video->image && video->image->md5.size() > text.size())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto envelope = ParseTools::parseInterFaceObject(text)) {
        parseAndWalk(envelope->data);
        parseAndWalk(envelope->description);
        expectSameRecordsAfterTheRoundTrip(envelope->data);
    }
    ParseTools::parseTextObject(text);
    parseAndWalk(text);
    expectSameRecordsAfterTheRoundTrip(text);
    return 0;
}
