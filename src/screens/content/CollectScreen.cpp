/*
 * Supplies what GameCollectionScreen leaves open for the favourites. The base sends the request
 * from init and, when an answer tagged GetGameFavoriteList.ashx brings a "GameList", calls
 * makeTile for each entry with the centre of its cell.
 */
#include "screens/content/CollectScreen.h"

#include "app/Globe.h"
#include "app/Texts.h"
#include "net/JsonRead.h"
#include "net/NetHander.h"
#include "screens/content/CollectionTiles.h"
#include "ui/MySprite.h"
#include "ui/PictureItem.h"

CollectScreen::CollectScreen()
    : GameCollectionScreen({COLLECT_SCREEN, "GetGameFavoriteList.ashx", Texts::display(TextId::MyFavourites),
                            "public/a027_img_default.png", Grid{4, stage::Vec2(427, -260), stage::Vec2(355, 540)}})
{
}

void CollectScreen::sendRequest(NetHander& net) { net.getGameFavoriteList(); }

stage::RefPtr<MySprite> CollectScreen::makeTile(const Json::Value& entry, const stage::Vec2& centre)
{
    stage::RefPtr<ImageObject> poster = PictureItem::parse(JsonRead::get(entry, "Image"));
    if (!poster)
        return nullptr;
    stage::RefPtr<MySprite> tile = PictureItem::create(centre, *poster, Globe::gameLayerSavePath);
    // No null check is needed here: both helpers ignore a null tile, and loadGameList skips one.
    CollectionTiles::makeGameTile(tile.get(), entry);
    CollectionTiles::keepFrameInGrid(tile.get());
    return tile;
}
