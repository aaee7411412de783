/*
 * Turns a picture record from a service answer into a sprite that loads that picture. parse yields
 * the record; create builds the sprite and passes it to load, which also serves sprites that
 * already exist.
 */
#include "ui/PictureItem.h"

#include "app/Globe.h"
#include "net/JsonRead.h"
#include "net/ParseTools.h"
#include "ui/MySprite.h"

stage::RefPtr<ImageObject> PictureItem::parse(const Json::Value& member)
{
    if (!member.isObject())
        return nullptr;
    return ParseTools::parseImageObject(JsonRead::toStyledString(member));
}

void PictureItem::load(MySprite* item, const stage::Vec2& position, const ImageObject& picture,
                       const std::string& directory)
{
    if (!item)
        return;
    item->setPosition(position);
    if (picture.width > 0 && picture.height > 0)
        item->setLoadImageSize(stage::Size(float(picture.width), float(picture.height)));
    // Set before the request below, so the expected checksum is in place when the cache file is
    // considered.
    item->setMd5(picture.md5);
    // Directory "pics" and imageId 42 give "pics/42", with no extension. An empty url requests
    // nothing.
    if (!picture.url.empty())
        item->getImageFromUrl(picture.url, directory + "/" + Globe::intToString(picture.imageId));
}

stage::RefPtr<MySprite> PictureItem::create(const stage::Vec2& position, const ImageObject& picture,
                                            const std::string& directory, const std::string& placeholder)
{
    stage::RefPtr<MySprite> item =
        MySprite::createOrBlank(placeholder, stage::Size(float(picture.width), float(picture.height)));
    if (!item)
        return nullptr;
    load(item.get(), position, picture, directory);
    return item;
}
