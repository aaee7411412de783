/*
 * Puts a title bar, a panel and a one-field form on the screen and leaves the redeeming to the
 * form. init builds them, update passes a pressed button's flag to the form, and call leaves the
 * screen once the form accepts an answer.
 */
#include "screens/store/ConversionScreen.h"

#include "app/Globe.h"
#include "app/Texts.h"
#include "net/NetHander.h"
#include "ui/MyButton.h"
#include "ui/ScreenManager.h"


namespace {

const char* const kPanel = "FeedBackScreen/a031_bg_2.jpg";
const char* const kRedeemButton = "FeedBackScreen/a031_btn.png";

}  // namespace

ConversionScreen::ConversionScreen() : BaseScreen(CONVERSION_SCREEN) {}

ConversionScreen::~ConversionScreen() { clear(); }

bool ConversionScreen::init()
{
    if (!BaseScreen::init())
        return false;
    addTitleBar(Texts::display(TextId::RedeemCode));
    addPanel(kPanel);
    return form.build({"inputCode", "conversion", kRedeemButton, TextId::RedeemCodePrompt, kMaxCodeLength,
                       TextId::RedeemCodeEmpty,
                       [](NetHander& net, const std::string& code) { net.getReceiveCodeAward(code); }, nullptr},
                      this);
}

void ConversionScreen::update(float dt)
{
    // A redeemed code leaves the screen, and with it this screen may go.
    stage::RefPtr<ConversionScreen> self(this);
    Screen::update(dt);
    for (MyButton* button : canTouchPoints) {
        if (button->isPress()) {
            // One press is handled per update; returning here means canTouchPoints is not walked
            // further after the form has acted.
            form.handlePress(button->getFlag());
            return;
        }
    }
}

void ConversionScreen::back() { ScreenManager::backToPreviousScreen(this); }

void ConversionScreen::clear() { Screen::clear(); }

void ConversionScreen::call(const std::string& data, const std::string& tag)
{
    Screen::call(data, tag);
    // An answer the form does not accept ends here, so no success hint appears and this method
    // does not leave the screen.
    if (!form.isAccepted(data, tag))
        return;
    Globe::showHintText(Texts::display(TextId::RedeemSucceeded));
    back();
}
