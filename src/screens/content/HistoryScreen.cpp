#include "screens/content/HistoryScreen.h"

#include "app/Globe.h"
#include "app/Texts.h"
#include "net/JsonRead.h"
#include "net/NetHander.h"
#include "screens/content/CollectionTiles.h"
#include "ui/MySprite.h"
#include "ui/PictureItem.h"
#include "utils/StringUtil.h"

#include "stage/Label.h"
#include "stage/Sprite.h"

namespace {

constexpr int kTimeLabelSize = 20;

void addTimeLabel(stage::Node* panel, const std::string& text, float y)
{
    if (stage::RefPtr<stage::Label> label = CollectionTiles::makeLabel(text, kTimeLabelSize, stage::Size(),
                                                                       stage::Vec2(0, 0.5f), stage::Vec2(12, y)))
        panel->addChild(label.get());
}

}  // namespace

HistoryScreen::HistoryScreen()
    : GameCollectionScreen({HISTORY_SCREEN, "GetMyGameHistory.ashx", Texts::display(TextId::GameHistory),
                            "public/a005_img_default.png", Grid{4, stage::Vec2(427, -301), stage::Vec2(355, 623)}})
{
}

void HistoryScreen::sendRequest(NetHander& net) { net.getMyGameHistory(); }

stage::RefPtr<MySprite> HistoryScreen::makeTile(const Json::Value& entry, const stage::Vec2& centre)
{
    stage::RefPtr<ImageObject> poster = PictureItem::parse(JsonRead::get(entry, "Image"));
    if (!poster)
        return nullptr;
    stage::RefPtr<MySprite> tile = MySprite::create();
    if (!tile)
        return nullptr;
    tile->setContentSize(stage::Size(kTileWidth, kTileHeight));
    tile->setPosition(centre);
    CollectionTiles::makeGameTile(tile.get(), entry);
    CollectionTiles::keepFrameInGrid(tile.get());

    if (stage::RefPtr<MySprite> picture =
            PictureItem::create(stage::Vec2(kTileWidth / 2, kTileHeight), *poster, Globe::gameLayerSavePath)) {
        picture->setAnchorPoint(stage::Vec2(0.5f, 1));
        tile->addChild(picture.get());
    }
    stage::RefPtr<stage::Sprite> panel = stage::Sprite::create("MyCenterLayer/a005_timebg.png");
    if (!panel)
        panel = stage::Sprite::create();
    if (panel) {
        panel->setAnchorPoint(stage::Vec2(0.5f, 0));
        panel->setPosition(kTileWidth / 2, 0);
        tile->addChild(panel.get());
        const std::string played = StringUtil::GBKToUTF(Texts::gbk(TextId::PlayedPrefix) +
                                                        std::to_string(JsonRead::getInt64(entry, "PlayTime")) +
                                                        Texts::gbk(TextId::Minutes));
        addTimeLabel(panel.get(), played, 58);
        addTimeLabel(panel.get(), Texts::display(TextId::LastPlayedPrefix) + JsonRead::getString(entry, "LastPlayTime"),
                     25);
    }
    return tile;
}
