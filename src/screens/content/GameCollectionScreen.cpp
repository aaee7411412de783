#include "screens/content/GameCollectionScreen.h"

#include "net/JsonRead.h"
#include "net/NetHander.h"
#include "screens/content/CollectionTiles.h"
#include "ui/MySprite.h"
#include "ui/RecordList.h"
#include "ui/ScreenManager.h"
#include "ui/ServiceAnswer.h"

namespace {

const stage::Vec2 kEmptyPicturePosition(960, 540);

}  // namespace

GameCollectionScreen::GameCollectionScreen(Look value) : BaseScreen(value.id), look(std::move(value)) {}

bool GameCollectionScreen::init()
{
    if (!BaseScreen::init())
        return false;
    sendRequest(*netHander);
    addTitleBar(look.title);
    list = RecordList::addUnderTitle(this);
    if (!list)
        return false;
    list->setEmptyPicture(look.emptyPicture, kEmptyPicturePosition);
    return true;
}

void GameCollectionScreen::call(const std::string& data, const std::string& tag)
{
    Screen::call(data, tag);
    Json::Value games;
    // A refused list stays empty, without the empty-list picture.
    if (tag == look.endpoint && ServiceAnswer::readList(this, data, "GameList", games))
        loadGameList(games);
}

void GameCollectionScreen::loadGameList(const Json::Value& games)
{
    for (unsigned i = 0; i < JsonRead::size(games); ++i) {
        // An entry without a picture keeps its cell: the next tile stays where its index puts it.
        stage::RefPtr<MySprite> tile = makeTile(JsonRead::at(games, i), look.grid.cell(int(i)));
        if (tile)
            list->addRecord(tile.get());
    }
    list->finishRecords();
}

void GameCollectionScreen::update(float dt)
{
    // A press may replace the scene and with it this screen.
    stage::RefPtr<GameCollectionScreen> self(this);
    Screen::update(dt);
    CollectionTiles::openPressedGame(this);
}

void GameCollectionScreen::back() { ScreenManager::backToPreviousScreen(this); }
