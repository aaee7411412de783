// A game-list tab: every game of one game type as a five-column grid of
// posters; a poster opens the game's details.
#pragma once

#include "ui/MyLayer.h"

#include <string>

class MySprite;

class GameLayer : public MyLayer {
public:
    // Null when the layer cannot be built.
    static stage::RefPtr<GameLayer> create(Screen* screen, int gameType);

    GameLayer();
    ~GameLayer() override;

    using MyLayer::init;
    bool init(Screen* screen, int type);
    void update(float dt) override;
    void clear() override;
    void call(const std::string& data, const std::string& tag) override;

    void loadGameListData(const std::string& json);

    virtual int getGameType() const { return gameType; }
    virtual void setGameType(int value) { gameType = value; }

private:
    int gameType = 0;
};
