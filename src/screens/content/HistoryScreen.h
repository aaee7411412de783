// The play history: every game the user has played, newest first, as a
// poster with how long it was played and when it last ran.
//
// Opened from the personal centre's "gameHistory" and the recommendations'
// "moreHistory". User-interface thread only.
#pragma once

#include "screens/content/GameCollectionScreen.h"

class HistoryScreen : public GameCollectionScreen {
public:
    // The tile: the poster above the time panel.
    static constexpr float kTileWidth = 310;
    static constexpr float kTileHeight = 531;

    HistoryScreen();

protected:
    void sendRequest(NetHander& net) override;
    stage::RefPtr<MySprite> makeTile(const Json::Value& entry, const stage::Vec2& centre) override;
};
