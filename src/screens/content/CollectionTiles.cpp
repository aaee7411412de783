/*
 * Turns sprites into game tiles and later acts on their presses. The "game" flag joins the two
 * ends: makeGameTile sets it beside the game's record, and openPressedGame opens details only for
 * an item that carries it.
 */
#include "screens/content/CollectionTiles.h"

#include "app/Globe.h"

#include "screens/home/HomeNavigation.h"
#include "screens/home/HomeTiles.h"
#include "ui/MySprite.h"
#include "ui/Screen.h"

#include "stage/Label.h"

void CollectionTiles::makeGameTile(MySprite* tile, const Json::Value& entry)
{
    if (!tile)
        return;
    tile->setFlag("game");
    HomeTiles::readGameRecord(tile, entry);
}

void CollectionTiles::keepFrameInGrid(MySprite* tile)
{
    if (tile)
        tile->setSelectedScale(1.0f);
}

// GameCollectionScreen::update calls this on every frame, holding a reference to itself because
// opening the details may replace the scene.
void CollectionTiles::openPressedGame(Screen* screen)
{
    if (!screen)
        return;
    MyButton* pressed = screen->takePressedItem();
    if (pressed && pressed->getFlag() == "game")
        HomeNavigation::openGameDetails(screen, pressed->getGameId());
}

stage::RefPtr<stage::Label> CollectionTiles::makeLabel(const std::string& text, float size, const stage::Size& box,
                                                       const stage::Vec2& anchor, const stage::Vec2& position)
{
    stage::RefPtr<stage::Label> label = stage::Label::createWithTTF(text, Globe::FONTNAME, size, box);
    if (label) {
        label->setAnchorPoint(anchor);
        label->setPosition(position);
    }
    return label;
}
