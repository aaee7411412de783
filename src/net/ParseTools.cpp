#include "net/ParseTools.h"

#include "net/JsonRead.h"
#include "utils/Utf8.h"

namespace {

// The value every record parser starts from; false means "no record".
// Empty values count as no answer, and the records are objects: a bare number
// or string from a broken proxy must not pass for a successful envelope.
bool parseRecord(const std::string& text, Json::Value& root)
{
    return ParseTools::parse(text, root) && !root.empty() && root.isObject();
}

// A member that names a picture or a video (its address, checksum or file
// name). Such a member that is not UTF-8 is no address at all, and a screen's
// second parse of a nested list would not even see the same bytes: the JSON
// writer puts U+FFFD, the replacement character, where they were. So a member
// that is not UTF-8, or holds a replacement character, reads as absent, and
// nothing is fetched for it, whichever path the record came by.
std::string addressMember(const Json::Value& root, const char* key)
{
    std::string value = JsonRead::getString(root, key);
    if (!Utf8::isValid(value) || value.find(Utf8::kReplacementCharacter) != std::string::npos)
        return std::string();
    return value;
}

}  // namespace

bool ParseTools::parse(const std::string& text, Json::Value& out)
{
    return JsonRead::parse(text, out);
}

stage::RefPtr<InterFaceObject> ParseTools::parseInterFaceObject(const std::string& text)
{
    Json::Value root;
    if (!parseRecord(text, root))
        return nullptr;
    auto envelope = stage::make<InterFaceObject>();
    envelope->result = JsonRead::getInt(root, "Result", 0);
    envelope->code = JsonRead::getInt(root, "Code", 0);
    envelope->description = JsonRead::getString(root, "Description");
    envelope->data = JsonRead::getString(root, "Data");
    return envelope;
}

stage::RefPtr<ImageObject> ParseTools::parseImageObject(const std::string& text)
{
    Json::Value root;
    if (!parseRecord(text, root))
        return nullptr;
    auto image = stage::make<ImageObject>();
    image->type = JsonRead::getInt(root, "Type");
    image->imageId = JsonRead::getInt(root, "ImageId");
    image->width = JsonRead::getInt(root, "W");
    image->height = JsonRead::getInt(root, "H");
    image->name = addressMember(root, "Name");
    image->url = addressMember(root, "Url");
    image->md5 = addressMember(root, "MD5");
    return image;
}

stage::RefPtr<VideoObject> ParseTools::parseVideoObject(const std::string& text)
{
    Json::Value root;
    if (!parseRecord(text, root))
        return nullptr;
    auto video = stage::make<VideoObject>();
    video->type = JsonRead::getInt(root, "Type");
    video->videoId = JsonRead::getInt(root, "VideoId");
    video->width = JsonRead::getInt(root, "W");
    video->height = JsonRead::getInt(root, "H");
    video->name = addressMember(root, "Name");
    video->url = addressMember(root, "Url");
    // The poster goes through the same text form as any nested record.
    video->image = parseImageObject(JsonRead::toStyledString(JsonRead::get(root, "Image")));
    return video;
}

stage::RefPtr<TextObject> ParseTools::parseTextObject(const std::string& text)
{
    Json::Value root;
    if (!parseRecord(text, root))
        return nullptr;
    auto record = stage::make<TextObject>();
    record->type = JsonRead::getInt(root, "Type");
    record->textId = JsonRead::getInt(root, "TextId");
    record->name = JsonRead::getString(root, "Name");
    record->text = JsonRead::getString(root, "Text");
    return record;
}
