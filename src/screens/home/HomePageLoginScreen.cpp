/*
 * Wraps a PhoneLoginForm in a pop-up of its own. The form does the login work: update() passes it
 * the countdown and button presses, call() the service answers. The class itself handles
 * "cancelBtn", where touristLogin() removes the pop-up and may lay a greeting over the home page.
 */
#include "screens/home/HomePageLoginScreen.h"

#include "app/Globe.h"
#include "screens/home/HintScreen.h"
#include "ui/MySprite.h"

// The values are matched to the fields of PhoneLoginForm::Layout by position, so their order must
// follow that declaration.
const PhoneLoginForm::Layout HomePageLoginScreen::kLayout = {
    "LoginScreen/a029_btn_2_highlight.png",
    "LoginScreen/a029_btn_2_disabled.png",
    stage::Vec2(739, 446),
    1,
    "LoginScreen/a029_btn_3.png",
    stage::Vec2(877, 346),
    4,
    "LoginScreen/a029_btn_1.png",
    "LoginScreen/a029_btn_1_again.png",
    stage::Vec2(877, 524),
    4,
    stage::Size(419, 56),
    stage::Vec2(739, 633),
    "LoginScreen/a029_phone_number_bg.png",
    stage::Size(262, 56),
    stage::Vec2(661, 524),
    "LoginScreen/a029_verification_bg.png",
    20,
};

stage::RefPtr<HomePageLoginScreen> HomePageLoginScreen::create()
{
    stage::RefPtr<HomePageLoginScreen> dialog = stage::make<HomePageLoginScreen>();
    return dialog->init() ? dialog : nullptr;
}

HomePageLoginScreen::HomePageLoginScreen() : Screen(HOME_PAGE_LOGIN_SCREEN) {}

HomePageLoginScreen::~HomePageLoginScreen() { clear(); }

bool HomePageLoginScreen::init()
{
    if (!Screen::init())
        return false;
    addLayerColor();
    if (stage::RefPtr<MySprite> background = MySprite::create("LoginScreen/a029_popup_bg.jpg")) {
        background->setPosition(960, 540);
        addChildNoButton(background.get(), 0);
    }
    // A missing background is tolerated above, but a form that cannot be built makes init() fail
    // and create() return null.
    return form.build(this, this, kLayout);
}

void HomePageLoginScreen::update(float dt)
{
    // touristLogin() may drop the last reference to the dialog.
    stage::RefPtr<HomePageLoginScreen> self(this);
    Screen::update(dt);
    form.updateCountdown();
    for (MyButton* button : canTouchPoints) {
        if (!button->isPress())
            continue;
        const std::string flag = button->getFlag();
        // The form is asked first, and "cancelBtn" counts here when the form has not taken the
        // press.
        if (!form.handlePress(flag) && flag == "cancelBtn")
            touristLogin();
        // The loop must not go on: touristLogin() may have removed the dialog whose buttons it
        // walks.
        return;
    }
}

void HomePageLoginScreen::touristLogin()
{
    Screen* home = getFather();
    // Nothing happens without a home page, after the dialog has already been removed from it, or
    // once the form has logged in.
    if (!home || getParent() != home || form.isLoggedIn())
        return;
    // This method is public and may be called outside update(), so it holds its own reference
    // across the removal.
    stage::RefPtr<HomePageLoginScreen> self(this);
    // The home page gets its input back first, so that the greeting, laid
    // over it next, takes it again.
    home->removeScreen(this);
    if (!Globe::s_isTouristFirstLogin)
        return;
    // Reset before the greeting is built, so it is offered one time.
    Globe::s_isTouristFirstLogin = false;
    HintScreen::s_hintType = HintScreen::HINT_TOURIST;
    if (stage::RefPtr<HintScreen> hint = HintScreen::create())
        home->addScreen(hint.get());
}

void HomePageLoginScreen::back() {}

void HomePageLoginScreen::clear() { Screen::clear(); }

void HomePageLoginScreen::call(const std::string& data, const std::string& tag)
{
    Screen::call(data, tag);
    form.handleResponse(data, tag);
}
