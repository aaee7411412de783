// One topic: its picture behind everything, its name and text, and a column
// of its games, each a tile with the game's picture, name and a short text.
// OK on a tile opens the game's details; coming back, the column is where it
// was and the focus on the tile it left.
//
// Opened from a topic of the topic tab or a recommended entry that leads to
// a topic: set s_subjectId, then open SUBJECT_DETAILS_SCREEN as a child.
// User-interface thread only.
#pragma once

#include "ui/Screen.h"

#include <json/value.h>

#include <string>

class MySprite;
class RecordList;

namespace stage {
class Label;
}

class SubjectDetailsScreen : public Screen {
public:
    // A game's text longer than this many characters shows one less and "...".
    static constexpr int kGameTextLength = 72;
    // Names are cut so that they stay on their tile.
    static constexpr int kGameNameLength = 16;
    static constexpr float kTileStep = 260;
    static constexpr float kFirstTileY = -257;

    SubjectDetailsScreen();
    ~SubjectDetailsScreen() override;

    bool init() override;
    void update(float dt) override;
    void back() override;
    void call(const std::string& data, const std::string& tag) override;

    static int s_subjectId;

    // What the screen shows, for tests.
    RecordList* getList() const { return list; }
    MySprite* getTopicPicture() const { return topicPicture; }
    stage::Label* getNameLabel() const { return nameLabel; }
    stage::Label* getTextLabel() const { return textLabel; }

private:
    void loadDetails(const Json::Value& details);
    stage::RefPtr<MySprite> makeTile(const Json::Value& game, const stage::Vec2& centre);

    RecordList* list = nullptr;
    MySprite* topicPicture = nullptr;
    stage::Label* nameLabel = nullptr;
    stage::Label* textLabel = nullptr;
};
