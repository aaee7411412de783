#include "screens/home/LoginScreen.h"

#include "app/Texts.h"
#include "ui/MySprite.h"

const PhoneLoginForm::Layout LoginScreen::kLayout = {
    "public/a011_btn_2.png",
    "LoginScreen/a011_btn_2_disabled.png",
    stage::Vec2(457, 311),
    2,
    "public/a011_btn_3.png",
    stage::Vec2(767, 311),
    2,
    "LoginScreen/a011_btn_1.png",
    "LoginScreen/a011_btn_1_again.png",
    stage::Vec2(800, 485),
    3,
    stage::Size(595, 88),
    stage::Vec2(612, 633),
    "LoginScreen/a011_phone_number_bg.png",
    stage::Size(350, 88),
    stage::Vec2(490, 485),
    "LoginScreen/a011_verification_bg.png",
    25,
};

stage::RefPtr<LoginScreen> LoginScreen::create()
{
    stage::RefPtr<LoginScreen> dialog = stage::make<LoginScreen>();
    return dialog->init() ? dialog : nullptr;
}

LoginScreen::LoginScreen() : BaseScreen(LOGIN_SCREEN) {}

LoginScreen::~LoginScreen() { clear(); }

bool LoginScreen::init()
{
    if (!BaseScreen::init())
        return false;
    addBackSprite();
    addTilteName(Texts::display(TextId::Login), stage::Color4B(38, 198, 253, 255), 255);
    if (stage::RefPtr<MySprite> background = MySprite::create("LoginScreen/a011_bg_2.jpg")) {
        background->setPosition(960, 442);
        addChildNoButton(background.get(), 0);
    }
    return form.build(this, this, kLayout);
}

void LoginScreen::update(float dt)
{
    // back() may drop the last reference to the dialog.
    stage::RefPtr<LoginScreen> self(this);
    Screen::update(dt);
    form.updateCountdown();
    for (MyButton* button : canTouchPoints) {
        if (!button->isPress())
            continue;
        const std::string flag = button->getFlag();
        if (!form.handlePress(flag) && flag == "cancelBtn")
            back();
        return;
    }
}

void LoginScreen::back()
{
    // Closed already (Back and a tap on the back sign in one frame).
    Screen* owner = getFather();
    if (!owner || getParent() != owner)
        return;
    stage::RefPtr<LoginScreen> self(this);
    owner->removeScreen(this);
}

void LoginScreen::clear() { Screen::clear(); }

void LoginScreen::call(const std::string& data, const std::string& tag)
{
    // A login that stays on the opener closes this dialog from in here.
    stage::RefPtr<LoginScreen> self(this);
    Screen::call(data, tag);
    form.handleResponse(data, tag);
}
