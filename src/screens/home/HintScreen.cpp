/*
 * Shows one of two texts about free diamonds with a single button that closes the dialog. The
 * choice travels through the static s_hintType, which init() reads while create() runs, so a later
 * change does not alter a dialog already open.
 */
#include "screens/home/HintScreen.h"

#include "app/Globe.h"
#include "app/Texts.h"

#include "stage/Label.h"

int HintScreen::s_hintType = HintScreen::HINT_TOURIST;

namespace {

const stage::Size kTextArea(700, 160);
constexpr float kLineHeight = 50;
constexpr int kMessageZOrder = 2;

}  // namespace

stage::RefPtr<HintScreen> HintScreen::create()
{
    stage::RefPtr<HintScreen> dialog = stage::make<HintScreen>();
    return dialog->init() ? dialog : nullptr;
}

HintScreen::HintScreen() : NoticeDialog(HINT_SCREEN) {}

HintScreen::~HintScreen() { HintScreen::clear(); }

std::string HintScreen::hintText(int hintType)
{
    const Globe::Config& config = Globe::s_config;
    // A type other than this one gets the tourist text below.
    if (hintType == HINT_FIRST_PHONE_LOGIN)
        return Texts::display(TextId::PhoneNoticeStart) + Globe::intToString(config.loginGaveDiamond) +
               Texts::display(TextId::PhoneNoticeEnd);
    // With gaveDiamond 10 and loginGaveDiamond 50, the text is the start, "10", the middle, "50"
    // and the end.
    return Texts::display(TextId::TouristNoticeStart) + Globe::intToString(config.gaveDiamond) +
           Texts::display(TextId::TouristNoticeMiddle) + Globe::intToString(config.loginGaveDiamond) +
           Texts::display(TextId::FreeDiamondsEnd);
}

bool HintScreen::init()
{
    if (!initDialog("public/a045_popup_bg.jpg", stage::Vec2(960, 540)))
        return false;
    if (stage::Label* message = addMessage(hintText(s_hintType), kMessageZOrder)) {
        // The message is confined to the text area, so long wording wraps there.
        message->setDimensions(kTextArea.width, kTextArea.height);
        message->setLineHeight(kLineHeight);
    }
    addButton("confirmBtn", "public/a051_btn.png", stage::Vec2(698, 330));
    return true;
}

void HintScreen::clear() { NoticeDialog::clear(); }

void HintScreen::onButton(const std::string& flag)
{
    if (flag == "confirmBtn")
        close();
}
