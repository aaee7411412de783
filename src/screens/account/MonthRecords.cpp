/*
 * Turns a list of months into headings and cards by taking one row after another from the list's
 * cursor. The caller's fill function writes each card, usually through addText, which uses the
 * same left-aligned label as the headings.
 */
#include "screens/account/MonthRecords.h"

#include "app/Globe.h"
#include "net/JsonRead.h"
#include "ui/MySprite.h"
#include "ui/RecordList.h"

#include "stage/Label.h"

namespace {

stage::RefPtr<stage::Label> leftAligned(const std::string& text, float size, const stage::Vec2& position)
{
    stage::RefPtr<stage::Label> label = stage::Label::createWithTTF(
        text, Globe::FONTNAME, size, stage::Size(), stage::TextHAlignment::Left, stage::TextVAlignment::Center);
    if (label) {
        label->setAnchorPoint(stage::Vec2(0, 0.5f));
        label->setPosition(position);
    }
    return label;
}

}  // namespace

// From a cursor at 0, a month with two cards 160 high puts its heading at -30 and leaves the
// cursor at -(60 + 2 * (160 + 20)) = -420, where the next month starts.
int MonthRecords::layout(RecordList* list, const Json::Value& months, const char* recordsKey, const FillCard& fill)
{
    if (!list)
        return 0;
    int cards = 0;
    for (unsigned m = 0; m < JsonRead::size(months); ++m) {
        const Json::Value& month = JsonRead::at(months, m);
        // The row is taken before the label is made, so a heading that fails still keeps its
        // space.
        const float headingY = list->takeRow(kHeadingHeight, 0);
        if (stage::RefPtr<stage::Label> heading =
                leftAligned(JsonRead::getString(month, "MonthTime"), kHeadingSize, stage::Vec2(kHeadingX, headingY)))
            list->addItem(heading.get());
        const Json::Value& records = JsonRead::getArray(month, recordsKey);
        for (unsigned r = 0; r < JsonRead::size(records); ++r) {
            stage::RefPtr<MySprite> card = MySprite::createOrBlank(kCardPicture, stage::Size(1400, 160));
            // A card that cannot be made takes no row and is not counted, so the next one closes
            // up.
            if (!card)
                continue;
            card->setSelectedScale(1.0f);
            const float height = card->getContentSize().height;
            list->addRecord(card.get(), stage::Vec2(kCardX, list->takeRow(height, kCardGap)));
            if (fill)
                fill(card.get(), JsonRead::at(records, r));
            ++cards;
        }
    }
    return cards;
}

stage::Label* MonthRecords::addText(MySprite* card, const std::string& text, float size, const stage::Vec2& position)
{
    if (!card)
        return nullptr;
    stage::RefPtr<stage::Label> label = leftAligned(text, size, position);
    // The card holds the label from here on; the returned pointer owns nothing.
    if (label)
        card->addChild(label.get());
    return label.get();
}

stage::Label* MonthRecords::addText(MySprite* card, const std::string& text, float size, const stage::Vec2& position,
                                    const stage::Color4B& colour)
{
    stage::Label* label = addText(card, text, size, position);
    if (label)
        label->setTextColor(colour);
    return label;
}
