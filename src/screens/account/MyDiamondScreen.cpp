/*
 * Supplies the shared record screen with the diamond request and the wording of its cards. The
 * base sends the request from its init and, while laying out the answer, calls fillCard for each
 * card it makes. The record's ShowType chooses the lines between the caption and the signed
 * amount.
 */
#include "screens/account/MyDiamondScreen.h"

#include "app/Texts.h"
#include "net/JsonRead.h"
#include "net/NetHander.h"
#include "screens/account/MonthRecords.h"

namespace {

enum ShowType { SHOW_PURCHASE = 1, SHOW_GRANT = 2 };

}  // namespace

// The braces fill Records in member order. The last value, 0, starts the first month at the top of
// the list.
MyDiamondScreen::MyDiamondScreen()
    : RecordScreen(MY_DIAMOND_SCREEN, {kEndpoint, [](NetHander& net) { net.getUserDiamondData(); }, TextId::MyDiamonds,
                                       "public/a030_img_default.png", stage::Vec2(960, 540), "DiamondList", 0})
{
}

MyDiamondScreen::~MyDiamondScreen() { clear(); }

// Zero takes the plus sign too: 0 gives "+0".
std::string MyDiamondScreen::amountText(int64_t diamonds)
{
    // A negative amount carries its own minus sign.
    return (diamonds < 0 ? "" : "+") + std::to_string(diamonds);
}

void MyDiamondScreen::fillCard(MySprite* card, const Json::Value& record)
{
    MonthRecords::addText(card, caption(JsonRead::getString(record, "Name")), 30, stage::Vec2(77, 122));
    switch (JsonRead::getInt(record, "ShowType")) {
    case SHOW_PURCHASE:
        MonthRecords::addText(card,
                              Texts::display(TextId::OrderNumberPrefix) + JsonRead::getString(record, "OrderCode"), 30,
                              stage::Vec2(77, 74));
        MonthRecords::addText(
            card, Texts::display(TextId::OrderTimePrefix) + JsonRead::getString(record, "OrderCodeCreateTime"), 20,
            stage::Vec2(77, 40));
        break;
    // The grant time stands at the height of a purchase's order number (74), but in size 20
    // instead of 30.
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
    // Written after the switch, so a record of an unknown ShowType gets its amount as well.
    MonthRecords::addText(card, amountText(JsonRead::getInt64(record, "DiamondNum")), 40, stage::Vec2(1285, 84),
                          kAmountColour);
}
