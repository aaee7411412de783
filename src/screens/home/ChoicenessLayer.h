// The recommendation tab: up to two large recommended tiles (pictures or
// playing videos) leading to a game or a topic, the recent play history with
// a button to the full history, and a four-column grid of games. After its
// first load in a run it offers, once, the welcome hint after a first phone
// login or else the login dialog to a tourist.
#pragma once

#include "ui/MyLayer.h"

#include <string>
#include <vector>

class MySprite;
class MyVideoPlayer;

class ChoicenessLayer : public MyLayer {
public:
    ChoicenessLayer();
    ~ChoicenessLayer() override;

    using MyLayer::init;
    bool init(Screen* screen) override;
    void update(float dt) override;
    void clear() override;
    void call(const std::string& data, const std::string& tag) override;

    void loadRecommendData(const std::string& json);
    void loadHistoryData(const std::string& json);
    void loadGameListData(const std::string& json);

    bool getContentLoaded() const { return contentLoaded; }
    const std::vector<MyVideoPlayer*>& getVideoTiles() const { return videoTiles; }

private:
    // The one-off dialogs, once every video poster is in place.
    void offerFirstDialogs();
    void onPress(MySprite* item);

    bool contentLoaded = false;
    std::vector<MyVideoPlayer*> videoTiles;
};
