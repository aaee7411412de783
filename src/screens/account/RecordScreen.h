// What the diamond and membership record screens share: the title and back
// hint, the panel, the record list under the title with its empty-list
// picture, one request sent by the creation step, and its answer's
// "MonthList" laid out by months (MonthRecords). What a card says is the
// screen's own (fillCard).
//
// A refused request shows its "Description" and leaves the list empty. An
// answer that cannot be read (no envelope, "Data" that is not JSON, a
// "MonthList" that is no list) is a failed request for the user: the
// network-error dialog opens, whose reload asks again. Back returns to the
// screen that opened this one. User-interface thread only.
#pragma once

#include "app/TextId.h"
#include "ui/BaseScreen.h"

#include "stage/Geometry.h"

#include <json/value.h>

#include <functional>
#include <string>

class MySprite;
class NetHander;
class RecordList;

class RecordScreen : public BaseScreen {
public:
    // The colour of the amounts and membership kinds on the cards.
    static const stage::Color4B kAmountColour;
    // A caption longer than this many characters is cut, so it ends before
    // the amount on the right of its card.
    static constexpr int kCaptionCharacters = 36;

    struct Records {
        // The endpoint the request names; answers of other tags are ignored.
        const char* endpoint;
        std::function<void(NetHander&)> request;
        TextId title;
        const char* emptyPicture;
        stage::Vec2 emptyPosition;
        // The member of a month that lists its records.
        const char* recordsKey;
        // Where the first month begins, in list coordinates.
        float top;
    };

    bool init() override;
    void back() override;
    void call(const std::string& data, const std::string& tag) override;

    RecordList* getList() const { return list; }

    // A record caption as shown: cut with "..." past kCaptionCharacters.
    static std::string caption(const std::string& text);

protected:
    RecordScreen(SCREEN_ID id, Records records);
    // Puts the record's texts on its card (MonthRecords::addText).
    virtual void fillCard(MySprite* card, const Json::Value& record) = 0;

    RecordList* list = nullptr;

private:
    Records records;
};
