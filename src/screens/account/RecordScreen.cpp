/*
 * Runs a record screen from the Records value its subclass passes in. init sends the request and
 * makes the list, so a subclass may add its own items only after it; call lays out the matching
 * answer and reaches the subclass through fillCard.
 */
#include "screens/account/RecordScreen.h"

#include "app/Globe.h"
#include "app/Texts.h"
#include "net/NetHander.h"
#include "screens/account/MonthRecords.h"
#include "ui/RecordList.h"
#include "ui/ScreenManager.h"
#include "ui/ServiceAnswer.h"

const stage::Color4B RecordScreen::kAmountColour(0, 180, 255, 255);

RecordScreen::RecordScreen(SCREEN_ID id, Records records) : BaseScreen(id), records(std::move(records)) {}

bool RecordScreen::init()
{
    if (!BaseScreen::init())
        return false;
    records.request(*netHander);
    addTitleBar(Texts::display(records.title));
    addPanel("public/a006_bg_2.png");
    list = RecordList::addUnderTitle(this);
    if (!list)
        return false;
    list->setEmptyPicture(records.emptyPicture, records.emptyPosition);
    return true;
}

void RecordScreen::back() { ScreenManager::backToPreviousScreen(this); }

void RecordScreen::call(const std::string& data, const std::string& tag)
{
    Screen::call(data, tag);
    if (tag != records.endpoint)
        return;
    Json::Value months;
    if (!ServiceAnswer::readList(this, data, "MonthList", months))
        return;
    // Starts at the subclass's top, leaving room for whatever it placed above the records.
    list->setCursor(records.top);
    // The function is used only during this call and not kept, so capturing this is enough.
    MonthRecords::layout(list, months, records.recordsKey,
                         [this](MySprite* card, const Json::Value& record) { fillCard(card, record); });
    list->finishRecords();
}

std::string RecordScreen::caption(const std::string& text)
{
    std::string shown = text;
    Globe::substrUtf32String(shown, kCaptionCharacters);
    return shown;
}
