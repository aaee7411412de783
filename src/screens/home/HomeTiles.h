// The pieces the home page's tab layers share: a picture item placed in a
// layer's list with its remote picture on the way, the recommended tiles
// (pictures or playing videos) that lead to a game or a topic, and where such
// a tile leads. User-interface thread only.
#pragma once

#include "net/ImageObject.h"
#include "ui/PictureItem.h"

#include "stage/Geometry.h"
#include "stage/Ref.h"

#include <json/value.h>

#include <string>
#include <vector>

class MyLayer;
class MySprite;
class MyVideoPlayer;
class Screen;

class HomeTiles {
public:
    // Every tile waits on this picture until its own arrives.
    static constexpr const char* kPlaceholder = PictureItem::kPlaceholder;

    // A member of an answer read as a picture; null when it is not one.
    static stage::RefPtr<ImageObject> parseImage(const Json::Value& member);
    // A new item showing the placeholder, or a plain panel of the picture's
    // size when the placeholder cannot be loaded.
    static stage::RefPtr<MySprite> placeholderItem(const ImageObject& picture);

    // Puts `item` at `position` in the layer's list, sized to the picture,
    // registers it with the layer and asks for its picture in the cache
    // directory `directory` + "/" + the picture's id.
    static void placePictureItem(MyLayer* layer, MySprite* item, const stage::Vec2& position,
                                 const ImageObject& picture, const std::string& directory);

    // The game an entry of a game list or of the play history names
    // ("GameId", "CloudGameId", "CloudGameData"), kept in the item's record.
    static void readGameRecord(MySprite* item, const Json::Value& entry);
    // A game list entry as a "game" poster at `position` (placePictureItem);
    // false, and nothing added, when the entry has no usable picture.
    static bool placeGameItem(MyLayer* layer, const Json::Value& entry, const stage::Vec2& position,
                              const std::string& directory);

    // Builds the recommended tiles of `json` (an array) at the positions of
    // order 1 and 2 (other orders stay at the list's origin). Returns the
    // video tiles made, which the layer also lists as its videos.
    static std::vector<MyVideoPlayer*> loadRecommendTiles(MyLayer* layer, const std::string& json,
                                                          const stage::Vec2& first, const stage::Vec2& second,
                                                          const std::string& directory);

    // Opens what a pressed recommended tile leads to: a game (page kind 1) or
    // a topic (page kind 2); anything else does nothing.
    static void openRecommendTarget(const MySprite* tile, Screen* home);
};
