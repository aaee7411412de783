/*
 * Shows one service list as a grid of game items. create() builds the layer for a game type,
 * init() requests that type's list, call() places the items when the answer arrives, and update()
 * opens the details of a pressed one.
 */
#include "screens/home/GameLayer.h"

#include "app/Globe.h"
#include "net/JsonRead.h"
#include "net/NetHander.h"
#include "screens/home/HomeNavigation.h"
#include "screens/home/HomeTiles.h"
#include "ui/MyScrollView.h"
#include "ui/MySprite.h"
#include "ui/ServiceAnswer.h"

namespace {

constexpr float kGridX = 245;
constexpr float kGridColumnStep = 358;
constexpr float kGridFirstOffset = 224;
constexpr float kGridRowStep = 540;
// Entry i goes to column i % 5 and row i / 5. Entry 7 is column 2 of row 1: x = 245 + 716 = 961
// and y = top - 224 - 540 = top - 764.
constexpr int kGridColumns = 5;

}  // namespace

stage::RefPtr<GameLayer> GameLayer::create(Screen* screen, int gameType)
{
    stage::RefPtr<GameLayer> layer = stage::make<GameLayer>();
    return layer->init(screen, gameType) ? layer : nullptr;
}

GameLayer::GameLayer() = default;

GameLayer::~GameLayer() = default;

bool GameLayer::init(Screen* screen, int type)
{
    if (!MyLayer::init(screen))
        return false;
    // Stored before the request goes out, because the request is made from the member.
    gameType = type;
    netHander->getGameList(gameType);
    return true;
}

void GameLayer::call(const std::string& data, const std::string& tag)
{
    MyLayer::call(data, tag);
    if (data.empty())
        return;
    Json::Value payload;
    if (tag != "GetGameList.ashx" ||
        !ServiceAnswer::readPage(curScreen, data, tag, payload, ServiceAnswer::kLayerErrorDialogZ))
        return;
    loadGameListData(JsonRead::toStyledString(JsonRead::get(payload, "GameList")));
    // The scroll range can be measured once the last item has been placed.
    scrollView->updateInnerSize();
    setParentAllSprite();
}

void GameLayer::loadGameListData(const std::string& json)
{
    Json::Value list;
    if (!JsonRead::parse(json, list) || !list.isArray())
        return;
    const float top = float(contentTopOffset);
    for (unsigned i = 0; i < JsonRead::size(list); ++i) {
        // An entry without a usable picture leaves its cell empty.
        const stage::Vec2 position(kGridX + kGridColumnStep * float(i % kGridColumns),
                                   top - kGridFirstOffset - kGridRowStep * float(i / kGridColumns));
        HomeTiles::placeGameItem(this, JsonRead::at(list, i), position, Globe::gameLayerSavePath);
    }
}

void GameLayer::update(float dt)
{
    MyLayer::update(dt);
    for (MySprite* item : items) {
        if (!item->isPress())
            continue;
        if (item->getFlag() == "game")
            HomeNavigation::openGameDetails(curScreen, item->getGameId());
        // The first pressed item ends the loop whatever its flag, so one frame opens one screen at
        // most.
        return;
    }
}

void GameLayer::clear() { MyLayer::clear(); }
