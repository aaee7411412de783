#include "screens/account/MyDiamondScreen.h"

#include "app/Texts.h"
#include "net/JsonRead.h"
#include "net/NetHander.h"
#include "screens/account/RecordFrame.h"
#include "screens/account/MonthRecords.h"
#include "ui/MySprite.h"
#include "ui/RecordList.h"
#include "ui/ScreenManager.h"

#include <json/json.h>

namespace {

enum ShowType { SHOW_PURCHASE = 1, SHOW_GRANT = 2 };

}  // namespace

MyDiamondScreen::MyDiamondScreen() : BaseScreen(MY_DIAMOND_SCREEN) {}

MyDiamondScreen::~MyDiamondScreen() { clear(); }

bool MyDiamondScreen::init()
{
    if (!BaseScreen::init())
        return false;
    netHander->getUserDiamondData();
    list = RecordFrame::add(this, TextId::MyDiamonds);
    if (!list)
        return false;
    list->setEmptyPicture("public/a030_img_default.png", stage::Vec2(960, 540));
    return true;
}

void MyDiamondScreen::back() { ScreenManager::backToPreviousScreen(this); }

std::string MyDiamondScreen::amountText(int64_t diamonds)
{
    // A negative amount carries its own minus sign.
    return (diamonds < 0 ? "" : "+") + std::to_string(diamonds);
}

void MyDiamondScreen::call(const std::string& data, const std::string& tag)
{
    Screen::call(data, tag);
    if (tag != kEndpoint)
        return;
    Json::Value months;
    if (!RecordFrame::readMonths(this, data, months))
        return;
    MonthRecords::layout(list, months, "DiamondList",
                         [this](MySprite* card, const Json::Value& record) { fillCard(card, record); });
    list->finishRecords();
}

void MyDiamondScreen::fillCard(MySprite* card, const Json::Value& record)
{
    MonthRecords::addText(card, RecordFrame::caption(JsonRead::getString(record, "Name")), 30,
                          stage::Vec2(77, 122));
    switch (JsonRead::getInt(record, "ShowType")) {
    case SHOW_PURCHASE:
        MonthRecords::addText(card, Texts::display(TextId::OrderNumberPrefix) + JsonRead::getString(record, "OrderCode"),
                              30, stage::Vec2(77, 74));
        MonthRecords::addText(card,
                              Texts::display(TextId::OrderTimePrefix) +
                                  JsonRead::getString(record, "OrderCodeCreateTime"),
                              20, stage::Vec2(77, 40));
        break;
    case SHOW_GRANT:
        MonthRecords::addText(card,
                              Texts::display(TextId::GrantTimePrefix) + JsonRead::getString(record, "DiamondGaveTime"),
                              20, stage::Vec2(77, 74));
        MonthRecords::addText(card,
                              Texts::display(TextId::ExpiryTimePrefix) + JsonRead::getString(record, "DiamondEndTime"),
                              20, stage::Vec2(77, 40));
        break;
    default:
        break;
    }
    MonthRecords::addText(card, amountText(JsonRead::getInt64(record, "DiamondNum")), 40, stage::Vec2(1285, 84),
                          RecordFrame::kAmountColour);
}
