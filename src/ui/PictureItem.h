// A focusable item that shows a picture the service describes (an image
// record: "Url", "W", "H", "MD5", "ImageId"): it waits on a placeholder, is
// laid out at the record's size whatever the picture's pixel size, and takes
// its picture from the cache file `directory` + "/" + ImageId once its MD5
// matches, or from a download.
//
//     stage::RefPtr<ImageObject> image = PictureItem::parse(JsonRead::get(entry, "Image"));
//     if (!image) continue;                       // an entry without a picture
//     stage::RefPtr<MySprite> item = PictureItem::create(position, *image, Globe::propListSavePath);
//
// User-interface thread only.
#pragma once

#include "net/ImageObject.h"

#include "stage/Geometry.h"
#include "stage/Ref.h"

#include <json/value.h>

#include <string>

class MySprite;

class PictureItem {
public:
    // What an item shows until its own picture has come.
    static constexpr const char* kPlaceholder = "public/laoding.png";

    // A member of an answer read as an image record; null when it is not one.
    static stage::RefPtr<ImageObject> parse(const Json::Value& member);

    // Puts `item` at `position`, sized to the picture (a picture without a
    // size keeps the item's own), with its MD5, and asks for the picture.
    static void load(MySprite* item, const stage::Vec2& position, const ImageObject& picture,
                     const std::string& directory);

    // A new item showing `placeholder`, loaded as by load. Without the
    // placeholder's file the item is still made, blank, at the picture's size:
    // it may be the only way to what it stands for.
    static stage::RefPtr<MySprite> create(const stage::Vec2& position, const ImageObject& picture,
                                          const std::string& directory, const std::string& placeholder = kPlaceholder);
};
