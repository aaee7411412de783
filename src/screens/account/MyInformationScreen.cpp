/*
 * Puts an account card above the membership records and counts the presses on it. The base's init
 * makes the list that the card is added to, so it has to run first; the records are laid out
 * later, when the answer arrives, from kRecordsTop down. update passes a press on the card to
 * onCardPressed, which shares pressCount with the timer that clears it.
 */
#include "screens/account/MyInformationScreen.h"

#include "app/Texts.h"
#include "net/JsonRead.h"
#include "net/NetHander.h"
#include "screens/account/MonthRecords.h"
#include "screens/account/ProfileCard.h"
#include "ui/MySprite.h"
#include "ui/RecordList.h"
#include "ui/ScreenManager.h"

namespace {

const char* const kPressTimerKey = "clickMonitor";

}  // namespace

MyInformationScreen::MyInformationScreen()
    : RecordScreen(MY_INFORMATION_SCREEN,
                   {kEndpoint, [](NetHander& net) { net.getUserVipData(); }, TextId::PersonalInfo,
                    "public/a020_img_default.png", stage::Vec2(960, 273), "VipList", kRecordsTop})
{
}

MyInformationScreen::~MyInformationScreen() { clear(); }

bool MyInformationScreen::init()
{
    if (!RecordScreen::init())
        return false;
    // The card above the records keeps the focus.
    list->setFocusFirstRecord(false);
    stage::RefPtr<MySprite> card = MySprite::createOrBlank("FeedBackScreen/a020_img_1.png", stage::Size(1400, 300));
    if (!card)
        return false;
    // A card 300 high centred at -190 reaches from -40 to -340, which is kRecordsTop, so the first
    // month begins right at its lower edge.
    card->setPosition(960, -190);
    card->setSelectedScale(1.0f);
    list->addItem(card.get());
    addMySprite(card.get());
    card->setDefaultFocus(true, this);
    ProfileCard::fill(card.get(), ProfileCard::kProfileScreen);
    profileCard = card.get();
    pressCount = 0;
    return true;
}

void MyInformationScreen::update(float dt)
{
    // A press may replace the scene and with it this screen.
    stage::RefPtr<MyInformationScreen> self(this);
    Screen::update(dt);
    // Only the card's press does something.
    MyButton* pressed = takePressedItem();
    // The null test matters: without it, no press at all would equal a profileCard that is still
    // null.
    if (pressed && pressed == profileCard)
        onCardPressed();
}

// Every press cancels the timer and, below ten, starts it afresh. Presses at 0, 1.5 and 3 s count
// 1, 2, 3; the timer then clears the count at 5 s, so a press at 5.5 s counts as 1.
void MyInformationScreen::onCardPressed()
{
    unschedule(kPressTimerKey);
    if (++pressCount >= kPressesToOpenServerChoice) {
        // The timer is already cancelled here, so the count must be cleared by hand or the next
        // press would open the choice again.
        pressCount = 0;
        ScreenManager::switchToChildScreen(this, GS_CHOICE_SCREEN);
        return;
    }
    schedule([this](float) { pressCount = 0; }, kPressPauseSeconds, kPressTimerKey);
}

void MyInformationScreen::fillCard(MySprite* card, const Json::Value& record)
{
    MonthRecords::addText(card, caption(JsonRead::getString(record, "Name")), 30, stage::Vec2(77, 138));
    MonthRecords::addText(card, Texts::display(TextId::OrderNumberPrefix) + JsonRead::getString(record, "OrderCode"),
                          30, stage::Vec2(77, 91));
    MonthRecords::addText(card,
                          Texts::display(TextId::OrderTimePrefix) + JsonRead::getString(record, "OrderCodeCreateTime"),
                          20, stage::Vec2(77, 57));
    MonthRecords::addText(card, Texts::display(TextId::OpenTimePrefix) + JsonRead::getString(record, "VipCreateTime"),
                          20, stage::Vec2(77, 25));
    // The expiry time shares the height of the opening time (25) and starts far to the right, at
    // 1137.
    MonthRecords::addText(card, Texts::display(TextId::ExpiryTimePrefix) + JsonRead::getString(record, "VipEndTime"),
                          20, stage::Vec2(1137, 25));
    MonthRecords::addText(card, JsonRead::getString(record, "VipBuyType"), 40, stage::Vec2(1188, 94), kAmountColour);
}
