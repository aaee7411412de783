// What the screens that show a collection of games as tiles share: the
// tile's game record, its texts, and the press that opens a game's details.
// User-interface thread only.
#pragma once

#include "stage/Geometry.h"
#include "stage/Ref.h"

#include <json/value.h>

#include <string>

class MySprite;
class Screen;

namespace stage {
class Label;
}

class CollectionTiles {
public:
    // Marks `tile` as a game and keeps the game an entry names ("GameId",
    // "CloudGameId", "CloudGameData").
    static void makeGameTile(MySprite* tile, const Json::Value& entry);
    // The tiles stand too close for one grown by the focus: it and its frame
    // would reach over the neighbours and past the list's edges.
    static void keepFrameInGrid(MySprite* tile);
    // The first item of `screen` that reports a press: a game opens its
    // details as a child of `screen`. Other presses do nothing.
    static void openPressedGame(Screen* screen);
    // A text of the tiles and their screen, in the screens' font, with its
    // anchor at `position` (a zero box side takes the text's extent).
    static stage::RefPtr<stage::Label> makeLabel(const std::string& text, float size, const stage::Size& box,
                                                 const stage::Vec2& anchor, const stage::Vec2& position);
};
