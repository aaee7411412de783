// The month layout of the diamond and membership record lists: for each
// month of an answer's "MonthList" a heading, then one card per record, one
// below the other in the list. What a card says is the caller's.
//
// Cursor steps, in list coordinates (y = 0 at the top, negative downwards):
// a heading takes 60 (its middle 30 below the cursor), a card its picture's
// height and a gap of 20 below it.
//
//     MonthRecords::layout(list, months, "DiamondList", [](MySprite* card, const Json::Value& record) {
//         MonthRecords::addText(card, JsonRead::getString(record, "Name"), 30, stage::Vec2(77, 122));
//     });
//     list->finishRecords();
//
// User-interface thread only.
#pragma once

#include "stage/Geometry.h"

#include <json/value.h>

#include <functional>
#include <string>

class MySprite;
class RecordList;

namespace stage {
class Label;
}

class MonthRecords {
public:
    static constexpr const char* kCardPicture = "FeedBackScreen/a020_img_2.png";
    static constexpr float kHeadingX = 310;
    static constexpr float kHeadingHeight = 60;
    static constexpr float kCardX = 960;
    static constexpr float kCardGap = 20;
    static constexpr float kHeadingSize = 30;

    using FillCard = std::function<void(MySprite* card, const Json::Value& record)>;

    // Lays out `months` (the answer's "MonthList") from the list's cursor,
    // each month's records read from `recordsKey`. A month whose records are
    // not a list shows only its heading. Returns the number of cards.
    static int layout(RecordList* list, const Json::Value& months, const char* recordsKey, const FillCard& fill);

    // A text of a card, anchored at the middle of its left edge at `position`
    // in card coordinates.
    static stage::Label* addText(MySprite* card, const std::string& text, float size, const stage::Vec2& position);
    static stage::Label* addText(MySprite* card, const std::string& text, float size, const stage::Vec2& position,
                                 const stage::Color4B& colour);
};
