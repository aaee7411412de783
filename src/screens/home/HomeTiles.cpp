/*
 * Turns the service's JSON into tiles on a layer: game tiles that carry a game's ids, and
 * recommended tiles that show a picture or play a video. Both loaders parse an entry, make a
 * sprite from the placeholder, store its flag and target on it, and pass it to placePictureItem,
 * which loads the picture and registers the tile. openRecommendTarget later reads back the page id
 * and data stored on a recommended tile to choose the screen to open. No state is kept here
 * between calls; what a tile needs later travels on the tile itself.
 */
#include "screens/home/HomeTiles.h"

#include "app/Globe.h"
#include "net/JsonRead.h"
#include "net/ParseTools.h"
#include "screens/home/HomeNavigation.h"
#include "ui/MyLayer.h"
#include "ui/MyScrollView.h"
#include "ui/MyVideoPlayer.h"
#include "ui/PictureItem.h"

#include "stage/Log.h"

namespace {

// What a recommended entry shows.
constexpr int kDataTypeVideo = 1;
constexpr int kDataTypePicture = 2;
// Where a recommended tile leads.
constexpr int kPageGame = 1;
constexpr int kPageSubject = 2;

}  // namespace

stage::RefPtr<ImageObject> HomeTiles::parseImage(const Json::Value& member) { return PictureItem::parse(member); }

stage::RefPtr<MySprite> HomeTiles::placeholderItem(const ImageObject& picture)
{
    // A tile whose placeholder cannot be loaded is still made, plain, at its
    // picture's size: it may be the only way to the game it stands for.
    return MySprite::createOrBlank(kPlaceholder, stage::Size(float(picture.width), float(picture.height)));
}

void HomeTiles::placePictureItem(MyLayer* layer, MySprite* item, const stage::Vec2& position,
                                 const ImageObject& picture, const std::string& directory)
{
    // Checked before the load, so without a scroll view to hold it the item is left untouched.
    if (!layer || !item || !layer->getScrollView())
        return;
    PictureItem::load(item, position, picture, directory);
    layer->getScrollView()->addItem(item);
    layer->addMySprite(item);
}

void HomeTiles::readGameRecord(MySprite* item, const Json::Value& entry)
{
    item->setGameId(JsonRead::getString(entry, "GameId"));
    item->setCloudGameId(JsonRead::getString(entry, "CloudGameId"));
    item->setCloudGameData(JsonRead::getString(entry, "CloudGameData"));
}

// Returns false, with nothing added to the layer, when the entry has no usable picture or no
// sprite could be made.
bool HomeTiles::placeGameItem(MyLayer* layer, const Json::Value& entry, const stage::Vec2& position,
                              const std::string& directory)
{
    stage::RefPtr<ImageObject> picture = parseImage(JsonRead::getObject(entry, "Image"));
    if (!picture)
        return false;
    stage::RefPtr<MySprite> item = placeholderItem(*picture);
    if (!item)
        return false;
    item->setFlag("game");
    readGameRecord(item.get(), entry);
    placePictureItem(layer, item.get(), position, *picture, directory);
    return true;
}

// The returned pointers do not own the players: the local references end with each pass, so they
// stay valid only while something else holds the tiles.
std::vector<MyVideoPlayer*> HomeTiles::loadRecommendTiles(MyLayer* layer, const std::string& json,
                                                          const stage::Vec2& first, const stage::Vec2& second,
                                                          const std::string& directory)
{
    std::vector<MyVideoPlayer*> videos;
    Json::Value list;
    if (!layer || !JsonRead::parse(json, list) || !list.isArray())
        return videos;
    for (unsigned i = 0; i < JsonRead::size(list); ++i) {
        const Json::Value& entry = JsonRead::at(list, i);
        const int dataType = JsonRead::getInt(entry, "DataType", 0);
        stage::RefPtr<MySprite> tile;
        stage::RefPtr<MyVideoPlayer> video;
        stage::RefPtr<VideoObject> videoRecord;
        stage::RefPtr<ImageObject> picture;
        if (dataType == kDataTypeVideo) {
            const Json::Value& member = JsonRead::getObject(entry, "Video");
            videoRecord = member.isObject() ? ParseTools::parseVideoObject(JsonRead::toStyledString(member)) : nullptr;
            if (!videoRecord)
                continue;
            video = MyVideoPlayer::create(kPlaceholder);
            // Both names refer to one player: tile serves the steps shared with pictures, while
            // video stays null for a picture and so decides the playback step below.
            tile = video;
            picture = videoRecord->image;
            if (!picture) {
                // A video without a poster still has its own size.
                picture = stage::make<ImageObject>();
                picture->width = videoRecord->width;
                picture->height = videoRecord->height;
            }
        } else if (dataType == kDataTypePicture) {
            picture = parseImage(JsonRead::getObject(entry, "Image"));
            if (!picture)
                continue;
            tile = placeholderItem(*picture);
        } else {
            // An unknown or absent DataType skips this entry only; the later ones are still
            // loaded.
            continue;
        }
        if (!tile) {
            stage::log("HomeTiles: no tile for recommended entry %u", i);
            continue;
        }

        const int orderId = JsonRead::getInt(entry, "OrderId", 0);
        stage::Vec2 position = tile->getPosition();
        // The place follows OrderId, not the order in the array: an entry with OrderId 2 goes to
        // second even if it comes first. Any other value, including the default 0, leaves the tile
        // at the position it was created with.
        if (orderId == 1)
            position = first;
        else if (orderId == 2)
            position = second;
        tile->setPageId(JsonRead::getInt(entry, "PageId", 0));
        tile->setPageData(JsonRead::getString(entry, "PageData"));
        tile->setFlag("recommendImage");
        placePictureItem(layer, tile.get(), position, *picture, directory);
        if (video) {
            video->playVideoByUrl(videoRecord->url);
            layer->addVideo(video.get());
            videos.push_back(video.get());
        }
    }
    return videos;
}

// PageId decides how PageData is read: as text for a game, as a number for a subject. Any other
// id, such as the default 0, opens nothing.
void HomeTiles::openRecommendTarget(const MySprite* tile, Screen* home)
{
    if (!tile)
        return;
    if (tile->getPageId() == kPageGame)
        HomeNavigation::openGameDetails(home, tile->getPageData());
    else if (tile->getPageId() == kPageSubject)
        HomeNavigation::openSubjectDetails(home, Globe::stringToInt(tile->getPageData()));
}
