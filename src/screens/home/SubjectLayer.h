// The topics tab: up to two large recommended tiles above a three-column grid
// of topics (themed game collections); a tile opens a game or a topic.
#pragma once

#include "ui/MyLayer.h"

#include <string>
#include <vector>

class MySprite;
class MyVideoPlayer;

class SubjectLayer : public MyLayer {
public:
    SubjectLayer();
    ~SubjectLayer() override;

    using MyLayer::init;
    bool init(Screen* screen) override;
    void update(float dt) override;
    void clear() override;
    void call(const std::string& data, const std::string& tag) override;

    void loadRecommendData(const std::string& json);
    void loadSubjectListData(const std::string& json);

    const std::vector<MyVideoPlayer*>& getVideoTiles() const { return videoTiles; }

private:
    void onPress(MySprite* item);

    std::vector<MyVideoPlayer*> videoTiles;
};
