// A collection of the user's games as tiles in a grid of four columns under
// a title: the base of the play history and the favourites. It asks for its
// list once, builds one tile per entry that has a picture (an entry without
// one leaves its cell empty), shows the empty-list picture for an empty list
// and opens a game's details on OK. Coming back from them, the list is where
// it was and the focus on the tile it left (RecordList).
//
// User-interface thread only.
#pragma once

#include "ui/BaseScreen.h"
#include "ui/Grid.h"

#include <json/value.h>

#include <string>

class MySprite;
class NetHander;
class RecordList;

class GameCollectionScreen : public BaseScreen {
public:
    bool init() override;
    void update(float dt) override;
    void back() override;
    void call(const std::string& data, const std::string& tag) override;

    RecordList* getList() const { return list; }

protected:
    struct Look {
        SCREEN_ID id;
        std::string endpoint;  // the tag of the screen's one request
        std::string title;     // shown in the title bar
        std::string emptyPicture;
        Grid grid;             // list coordinates of the tiles' centres
    };
    explicit GameCollectionScreen(Look look);

    virtual void sendRequest(NetHander& net) = 0;
    // The tile of one "GameList" entry (its game record kept), centred at
    // `centre`; null when the entry has no picture.
    virtual stage::RefPtr<MySprite> makeTile(const Json::Value& entry, const stage::Vec2& centre) = 0;

private:
    void loadGameList(const Json::Value& games);

    Look look;
    RecordList* list = nullptr;
};
