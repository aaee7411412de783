// The two phone-login dialogs against the service: their layout, the input
// checks and their toasts, the code button's countdown on the virtual clock,
// when confirm is enabled, one login at a time, what a successful login
// stores and rebuilds, and how each dialog is left.
#include "LoginFixture.h"
#include "app/UnusableCredentials.h"

#include "FaultTable.h"

#include "app/Globe.h"
#include "app/SaveData.h"
#include "net/NetHander.h"
#include "screens/home/HintScreen.h"
#include "screens/home/HomePageLoginScreen.h"
#include "screens/home/HomePageScreen.h"
#include "screens/home/LoginScreen.h"
#include "ui/MySprite.h"
#include "ui/VirtualKeyboardScreen.h"

#include "stage/EditBox.h"
#include "stage/FileUtils.h"
#include "stage/Label.h"
#include "stage/NineSliceSprite.h"
#include "stage/Settings.h"

#include <algorithm>
#include <optional>

using logintest::LoginTest;
using stage::KeyCode;

namespace {

// The screen a dialog is laid over.
class Opener : public Screen {
public:
    explicit Opener(SCREEN_ID id = GAME_DETAILS_SCREEN) : Screen(id) {}
};

MySprite* item(Screen* screen, const std::string& flag)
{
    for (MyButton* button : screen->getCanTouchPoints()) {
        if (button->getFlag() == flag)
            return button->asMySprite();
    }
    return nullptr;
}

class DialogTest : public LoginTest {
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        ScreenManager::setScreenFactory(HOME_PAGE_SCREEN, [] { return new HomePageScreen(); });
        HomePageScreen::s_isFirstInHomePage = false;
        loginAsTourist();
    }
    void TearDown() override
    {
        ScreenManager::clearScreenFactories();
        LoginTest::TearDown();
    }

    template <typename Dialog>
    Dialog* open(SCREEN_ID openerId = GAME_DETAILS_SCREEN)
    {
        opener = show(stage::make<Opener>(openerId));
        stage::RefPtr<Dialog> dialog = Dialog::create();
        EXPECT_TRUE(dialog);
        if (!dialog)
            return nullptr;
        opener->addScreen(dialog.get(), 300);
        frames(1);
        return dialog.get();
    }

    // A press of the item, as OK on it would make.
    void press(Screen* screen, const std::string& flag)
    {
        MySprite* sprite = item(screen, flag);
        ASSERT_NE(sprite, nullptr) << flag;
        sprite->setPressed();
        frames(1);
    }

    // The same without waiting for answers in flight: the press is handled
    // in this frame even while a request is still out.
    void pressNow(Screen* screen, const std::string& flag)
    {
        MySprite* sprite = item(screen, flag);
        ASSERT_NE(sprite, nullptr) << flag;
        sprite->setPressed();
        director().mainLoopStep();
    }

    // What the on-screen keyboard does when it closes.
    static void fill(stage::EditBox* box, const std::string& text)
    {
        box->setText(text);
        box->notifyEditingDidEnd();
    }

    Screen* opener = nullptr;
};

// Both dialogs, as the layouts place them.
struct LayoutCase {
    const char* name;
    bool popUp;
    stage::Vec2 confirm, cancel, getCode, phone, code;
    int confirmFocus, cancelFocus, getCodeFocus;
    stage::Size phoneSize, codeSize;
    float countdownFontSize;
};

class DialogLayout : public DialogTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(DialogLayout, PlacesItemsAndFieldsAndStartsOnThePhoneField)
{
    const LayoutCase& c = GetParam();
    Screen* dialog = c.popUp ? static_cast<Screen*>(open<HomePageLoginScreen>())
                             : static_cast<Screen*>(open<LoginScreen>());
    ASSERT_NE(dialog, nullptr);
    const PhoneLoginForm& form = c.popUp ? static_cast<HomePageLoginScreen*>(dialog)->getForm()
                                         : static_cast<LoginScreen*>(dialog)->getForm();
    struct Expected {
        const char* flag;
        stage::Vec2 position;
        int focusType;
    };
    for (const Expected& e : {Expected{"confirmBtn", c.confirm, c.confirmFocus},
                              Expected{"cancelBtn", c.cancel, c.cancelFocus},
                              Expected{"getCode", c.getCode, c.getCodeFocus},
                              Expected{"inputPhoneNum", c.phone, 1}, Expected{"inputCodeNum", c.code, 1}}) {
        MySprite* sprite = item(dialog, e.flag);
        ASSERT_NE(sprite, nullptr) << e.flag;
        EXPECT_EQ(sprite->getPosition(), e.position) << e.flag;
        EXPECT_EQ(sprite->getFocusType(), e.focusType) << e.flag;
    }
    EXPECT_EQ(item(dialog, "inputPhoneNum")->getFactRect().size, c.phoneSize);
    EXPECT_EQ(item(dialog, "inputCodeNum")->getFactRect().size, c.codeSize);
    EXPECT_EQ(item(dialog, "inputPhoneNum")->getSelectedScale(), 1.0f);
    EXPECT_FALSE(item(dialog, "confirmBtn")->getIsEnabled());
    EXPECT_TRUE(item(dialog, "confirmBtn")->getForbiddenImg()->isVisible());
    EXPECT_EQ(item(dialog, "getCode")->getLocalZOrder(), 5);
    MyButton* focused = dialog->getFocusButton();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->getFlag(), "inputPhoneNum");

    stage::EditBox* phone = form.getPhoneBox();
    stage::EditBox* code = form.getCodeBox();
    EXPECT_EQ(phone->getPosition(), c.phone);
    EXPECT_EQ(phone->getContentSize(), c.phoneSize);
    EXPECT_EQ(phone->getMaxLength(), 11);
    EXPECT_EQ(phone->getInputMode(), stage::EditBox::InputMode::PhoneNumber);
    EXPECT_EQ(phone->getReturnType(), stage::EditBox::ReturnType::Done);
    EXPECT_EQ(phone->getPlaceholderFontName(), Globe::FONTNAME);
    EXPECT_EQ(phone->getDelegate(), dynamic_cast<stage::EditBoxDelegate*>(dialog));
    EXPECT_EQ(phone->getLocalZOrder(), 10);
    EXPECT_EQ(code->getPosition(), c.code);
    EXPECT_EQ(code->getContentSize(), c.codeSize);
    EXPECT_EQ(code->getMaxLength(), 6);
    EXPECT_EQ(code->getInputMode(), stage::EditBox::InputMode::Numeric);
    EXPECT_EQ(code->getTag(), 2);

    stage::Label* countdown = form.getCountdownLabel();
    EXPECT_FALSE(countdown->isVisible());
    EXPECT_EQ(countdown->getString(), "60s后重新获取");
    EXPECT_EQ(countdown->getFontSize(), c.countdownFontSize);
    EXPECT_EQ(form.getCountdownSeconds(), 60);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogLayout,
    ::testing::Values(LayoutCase{"LoginScreen", false, {457, 311}, {767, 311}, {800, 485}, {612, 633}, {490, 485},
                                 2, 2, 3, {595, 88}, {350, 88}, 25},
                      LayoutCase{"HomePageLoginScreen", true, {739, 446}, {877, 346}, {877, 524}, {739, 633},
                                 {661, 524}, 1, 4, 4, {419, 56}, {262, 56}, 20}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST_F(DialogTest, TheFullScreenDialogHasItsTitleAndBackSign)
{
    LoginScreen* dialog = open<LoginScreen>();
    ASSERT_NE(dialog->getTitleNameLabel(), nullptr);
    EXPECT_EQ(dialog->getTitleNameLabel()->getString(), "登录");
    EXPECT_EQ(dialog->getTitleNameLabel()->getTextColor(), stage::Color4B(38, 198, 253, 255));
    EXPECT_NE(dialog->getBackSprite(), nullptr);
    EXPECT_EQ(dialog->getScreenId(), LOGIN_SCREEN);
}

struct PhoneCheck {
    const char* name;
    const char* phone;
    const char* toast;  // "" for none: the code is requested
};

class CodeRequest : public DialogTest, public ::testing::WithParamInterface<PhoneCheck> {};

TEST_P(CodeRequest, ChecksTheNumberBeforeAskingForACode)
{
    LoginScreen* dialog = open<LoginScreen>();
    fill(dialog->getForm().getPhoneBox(), GetParam().phone);
    forgetToasts();
    press(dialog, "getCode");
    settle();
    const bool accepted = std::string(GetParam().toast).empty();
    EXPECT_EQ(requestCount("GetVerificationCode.ashx"), accepted ? 1 : 0);
    EXPECT_EQ(dialog->getForm().isCountdownActive(), accepted);
    if (accepted)
        EXPECT_EQ(toasts(), std::vector<std::string>{"验证码已发送"});
    else
        EXPECT_EQ(toasts(), std::vector<std::string>{GetParam().toast});
}

INSTANTIATE_TEST_SUITE_P(Numbers, CodeRequest,
                         ::testing::Values(PhoneCheck{"Empty", "", "手机号码不能为空！"},
                                           PhoneCheck{"TenDigits", "1380013800", "手机号码不足11位！"},
                                           PhoneCheck{"ElevenDigits", "13800138000", ""}),
                         [](const ::testing::TestParamInfo<PhoneCheck>& info) { return info.param.name; });

TEST_F(DialogTest, TheCodeButtonCountsDownSixtySecondsOnTheVirtualClock)
{
    LoginScreen* dialog = open<LoginScreen>();
    const PhoneLoginForm& form = dialog->getForm();
    MySprite* getCode = item(dialog, "getCode");
    fill(form.getPhoneBox(), kPhone);
    press(dialog, "getCode");
    advance(0.5);
    EXPECT_TRUE(form.getCountdownLabel()->isVisible());
    EXPECT_FALSE(getCode->getIsEnabled());
    EXPECT_TRUE(getCode->getForbiddenImg()->isVisible());
    EXPECT_EQ(form.getCountdownLabel()->getString(), "60s后重新获取");

    // Half a second into each step, so no step is on a frame's edge.
    advance(1.0);
    EXPECT_EQ(form.getCountdownLabel()->getString(), "59s后重新获取");
    advance(29.0);
    EXPECT_EQ(form.getCountdownLabel()->getString(), "30s后重新获取");
    // A press meanwhile asks for nothing.
    press(dialog, "getCode");
    settle();
    EXPECT_EQ(requestCount("GetVerificationCode.ashx"), 1);

    advance(29.0);
    EXPECT_EQ(form.getCountdownLabel()->getString(), "1s后重新获取");
    EXPECT_TRUE(form.isCountdownActive());
    advance(1.0);
    EXPECT_FALSE(form.isCountdownActive());
    EXPECT_FALSE(form.getCountdownLabel()->isVisible());
    EXPECT_EQ(form.getCountdownLabel()->getString(), "60s后重新获取");
    EXPECT_EQ(form.getCountdownSeconds(), 60);
    EXPECT_TRUE(getCode->getIsEnabled());
    EXPECT_FALSE(dialog->isScheduled(PhoneLoginForm::kCountdownKey));

    press(dialog, "getCode");
    settle();
    EXPECT_EQ(requestCount("GetVerificationCode.ashx"), 2);
    EXPECT_TRUE(form.isCountdownActive());
}

struct LoginCheck {
    const char* name;
    const char* phone;
    const char* code;
    const char* toast;
};

class LoginInput : public DialogTest, public ::testing::WithParamInterface<LoginCheck> {};

TEST_P(LoginInput, RefusesShortInputWithItsToast)
{
    LoginScreen* dialog = open<LoginScreen>();
    fill(dialog->getForm().getPhoneBox(), GetParam().phone);
    fill(dialog->getForm().getCodeBox(), GetParam().code);
    forgetToasts();
    press(dialog, "confirmBtn");
    settle();
    EXPECT_EQ(toasts(), std::vector<std::string>{GetParam().toast});
    EXPECT_EQ(requestCount("Login.ashx"), 0);
}

INSTANTIATE_TEST_SUITE_P(Inputs, LoginInput,
                         ::testing::Values(LoginCheck{"ShortPhone", "1380013800", "123456", "手机号码不足11位！"},
                                           LoginCheck{"ShortCode", "13800138000", "12345", "验证码不足6位！"}),
                         [](const ::testing::TestParamInfo<LoginCheck>& info) { return info.param.name; });

TEST_F(DialogTest, ConfirmIsEnabledOnlyWhenTheCodeFieldEndsWithBothFilled)
{
    LoginScreen* dialog = open<LoginScreen>();
    const PhoneLoginForm& form = dialog->getForm();
    MySprite* confirm = item(dialog, "confirmBtn");
    fill(form.getCodeBox(), "123456");
    EXPECT_FALSE(confirm->getIsEnabled()) << "the phone is still empty";
    fill(form.getPhoneBox(), kPhone);
    EXPECT_FALSE(confirm->getIsEnabled()) << "the phone field's end leaves it as it was";
    fill(form.getCodeBox(), "123456");
    EXPECT_TRUE(confirm->getIsEnabled());
    EXPECT_FALSE(confirm->getForbiddenImg()->isVisible());
    fill(form.getPhoneBox(), kPhone);
    EXPECT_TRUE(confirm->getIsEnabled()) << "the phone field's end leaves it as it was";
    fill(form.getPhoneBox(), "");
    EXPECT_FALSE(confirm->getIsEnabled());
}

TEST_F(DialogTest, TwoConfirmsBeforeTheAnswerSendOneLogin)
{
    LoginScreen* dialog = open<LoginScreen>();
    const PhoneLoginForm& form = dialog->getForm();
    fill(form.getPhoneBox(), kPhone);
    press(dialog, "getCode");
    settle();
    fill(form.getCodeBox(), "654321");
    // The answer takes a while, so both presses come before it.
    nimbarra::service::Fault slow;
    slow.delayMs = 300;
    slow.remaining = 1;
    m_service->setFault("Login.ashx", slow);
    pressNow(dialog, "confirmBtn");
    EXPECT_TRUE(form.isLoginInFlight());
    pressNow(dialog, "confirmBtn");
    settle();
    EXPECT_EQ(requestCount("Login.ashx"), 1);
    EXPECT_FALSE(form.isLoginInFlight());
    // A wrong code: the service says so and the login can be tried again.
    EXPECT_EQ(toasts().back(), "验证码错误");
    EXPECT_EQ(NetHander::userId, kDevice);
    press(dialog, "confirmBtn");
    settle();
    EXPECT_EQ(requestCount("Login.ashx"), 2);
}

TEST_F(DialogTest, ALoginAnswerThatCannotBeReadLetsTheUserTryAgain)
{
    LoginScreen* dialog = open<LoginScreen>();
    const PhoneLoginForm& form = dialog->getForm();
    fill(form.getPhoneBox(), kPhone);
    fill(form.getCodeBox(), kSmsCode);
    nimbarra::service::Fault garbage;
    garbage.garbage = true;
    garbage.remaining = 1;
    m_service->setFault("Login.ashx", garbage);
    press(dialog, "confirmBtn");
    settle();
    EXPECT_FALSE(form.isLoginInFlight());
    EXPECT_EQ(NetHander::userId, kDevice);
    press(dialog, "confirmBtn");
    settle();
    EXPECT_EQ(requestCount("Login.ashx"), 2);
}

struct SuccessCase {
    const char* name;
    bool popUp;
};

class LoginSuccess : public DialogTest, public ::testing::WithParamInterface<SuccessCase> {
protected:
    // Opens the case's dialog and logs in with the phone and its SMS code;
    // false when the dialog did not open.
    bool logIn()
    {
        Screen* dialog = GetParam().popUp ? static_cast<Screen*>(open<HomePageLoginScreen>(HOME_PAGE_SCREEN))
                                          : static_cast<Screen*>(open<LoginScreen>());
        if (!dialog)
            return false;
        const PhoneLoginForm& form = GetParam().popUp ? static_cast<HomePageLoginScreen*>(dialog)->getForm()
                                                      : static_cast<LoginScreen*>(dialog)->getForm();
        fill(form.getPhoneBox(), kPhone);
        press(dialog, "getCode");
        settle();
        fill(form.getCodeBox(), kSmsCode);
        press(dialog, "confirmBtn");
        settle();
        return true;
    }
};

TEST_P(LoginSuccess, StoresTheAccountAndRebuildsTheHomePageWithIt)
{
    // Something an older account left behind.
    Screen::s_recordFocusRect[GAME_DETAILS_SCREEN] = stage::Rect(100, 100, 400, 100);
    HomePageScreen::s_curIndex = 3;
    ASSERT_TRUE(logIn());

    EXPECT_EQ(NetHander::userId, kPhone);
    EXPECT_TRUE(Globe::s_isPhoneNunFirstLogin);
    auto logins = m_host.commandsNamed("UmengLogin");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].info, kPhone);
    EXPECT_EQ(SaveData::s_phoneNumber, kPhone);
    EXPECT_EQ(SaveData::s_password.size(), 32u);
    // The token lives in the credential store only.
    EXPECT_EQ(stage::CredentialStore::getInstance().get(SaveData::passwordKey()), SaveData::s_password);
    EXPECT_FALSE(stage::SettingsStore::getInstance().hasKey(SaveData::passwordKey()));
    EXPECT_EQ(stage::SettingsStore::getInstance().getStringForKey(SaveData::phoneNumberKey()), kPhone);
    // The home page starts fresh.
    EXPECT_TRUE(Screen::s_recordFocusRect.find(GAME_DETAILS_SCREEN) == Screen::s_recordFocusRect.end());
    EXPECT_EQ(HomePageScreen::s_curIndex, 1);
    EXPECT_EQ(toasts().back(), "登录成功");

    ASSERT_TRUE(runUntil([&] {
        auto* home = dynamic_cast<HomePageScreen*>(runningScreen());
        return home && home->isUserDataLoaded();
    }));
    EXPECT_EQ(HomePageScreen::s_userData.userId, kPhone);
    EXPECT_EQ(requestCount("Login.ashx"), 1);
}

TEST_P(LoginSuccess, AnAccountThatCannotBeStoredIsNotReportedAsALoginThatLasts)
{
    UnusableCredentials full(stage::SettingsStore::getInstance(), stage::FileUtils::getInstance().getWritablePath());
    ASSERT_TRUE(logIn());

    // The session goes on with the phone account...
    EXPECT_EQ(NetHander::userId, kPhone);
    EXPECT_EQ(SaveData::s_phoneNumber, kPhone);
    ASSERT_TRUE(runUntil([&] {
        auto* home = dynamic_cast<HomePageScreen*>(runningScreen());
        return home && home->isUserDataLoaded();
    }));
    EXPECT_EQ(HomePageScreen::s_userData.userId, kPhone);
    // ...but the user is not told it lasts, and the next start would not know it.
    EXPECT_EQ(std::count(toasts().begin(), toasts().end(), "登录成功"), 0);
    EXPECT_EQ(toasts().back(), "已登录，但账号未能保存到本机，下次启动需重新登录。");
    EXPECT_FALSE(stage::SettingsStore::getInstance().hasKey(SaveData::phoneNumberKey()));
}

INSTANTIATE_TEST_SUITE_P(Dialogs, LoginSuccess,
                         ::testing::Values(SuccessCase{"LoginScreen", false}, SuccessCase{"HomePageLoginScreen", true}),
                         [](const ::testing::TestParamInfo<SuccessCase>& info) { return info.param.name; });

TEST_F(DialogTest, ALoginThatStaysOnItsOpenerTellsWhetherTheAccountWasStored)
{
    // The store's way: after the login its opener goes on, closing the dialog.
    const struct {
        const char* name;
        bool diskFull;
        const char* phone;  // one each: the service sends a phone one code a minute
        const char* toast;
    } rows[] = {
        {"stored", false, kPhone, "登录成功"},
        {"full disk", true, "13900139000", "已登录，但账号未能保存到本机，下次启动需重新登录。"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        loginAsTourist();
        std::optional<UnusableCredentials> full;
        if (row.diskFull)
            full.emplace(stage::SettingsStore::getInstance(), stage::FileUtils::getInstance().getWritablePath());
        LoginScreen* dialog = open<LoginScreen>();
        ASSERT_NE(dialog, nullptr);
        int steps = 0;
        Screen* stayingOn = opener;
        dialog->setAfterLogin([&steps, stayingOn, dialog] {
            ++steps;
            stayingOn->removeScreen(dialog);
        });
        const size_t toastsBefore = toasts().size();
        fill(dialog->getForm().getPhoneBox(), row.phone);
        press(dialog, "getCode");
        settle();
        fill(dialog->getForm().getCodeBox(), kSmsCode);
        press(dialog, "confirmBtn");
        settle();

        EXPECT_EQ(steps, 1);
        EXPECT_EQ(runningScreen(), stayingOn) << "no new home page";
        EXPECT_EQ(NetHander::userId, row.phone);
        ASSERT_GT(toasts().size(), toastsBefore);
        EXPECT_EQ(toasts().back(), row.toast);
        // The service's own "登录成功" promises a login that lasts.
        EXPECT_EQ(std::count(toasts().begin() + std::ptrdiff_t(toastsBefore), toasts().end(), "登录成功"),
                  row.diskFull ? 0 : 1);
    }
}

class DialogClosing : public DialogTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DialogClosing, GivesTheOpenerItsInputBack)
{
    LoginScreen* dialog = open<LoginScreen>();
    stage::RefPtr<LoginScreen> held(dialog);
    EXPECT_FALSE(opener->isKeyboardEnabled());
    if (std::string(GetParam()) == "back")
        pressKey(KeyCode::Back);
    else
        press(dialog, GetParam());
    EXPECT_EQ(dialogOver(opener, LOGIN_SCREEN), nullptr);
    EXPECT_TRUE(opener->isKeyboardEnabled());
    EXPECT_TRUE(opener->isTouchEnabled());
    EXPECT_TRUE(opener->isUpdateScheduled());
    EXPECT_EQ(opener->getFocus()->getOpacity(), 255);
    // A second close (Back and a tap on the back sign together) is harmless.
    dialog->back();
    frames(1);
    EXPECT_TRUE(opener->isKeyboardEnabled());
}

INSTANTIATE_TEST_SUITE_P(Ways, DialogClosing, ::testing::Values("back", "cancelBtn"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "back" ? "BackKey" : "CancelButton";
                         });

TEST_F(DialogTest, ThePopUpIgnoresBack)
{
    HomePageLoginScreen* dialog = open<HomePageLoginScreen>(HOME_PAGE_SCREEN);
    pressKey(KeyCode::Back);
    frames(2);
    EXPECT_EQ(dialogOver(opener, HOME_PAGE_LOGIN_SCREEN), dialog);
    EXPECT_FALSE(opener->isKeyboardEnabled());
}

struct TouristCase {
    const char* name;
    bool firstLogin;
};

class PlayAsTourist : public DialogTest, public ::testing::WithParamInterface<TouristCase> {};

TEST_P(PlayAsTourist, ClosesThePopUpWithTheGreetingOnlyAfterANewTouristAccount)
{
    Globe::s_isTouristFirstLogin = GetParam().firstLogin;
    HintScreen::s_hintType = -1;
    HomePageLoginScreen* dialog = open<HomePageLoginScreen>(HOME_PAGE_SCREEN);
    stage::RefPtr<HomePageLoginScreen> held(dialog);
    press(dialog, "cancelBtn");
    EXPECT_EQ(dialogOver(opener, HOME_PAGE_LOGIN_SCREEN), nullptr);
    EXPECT_FALSE(Globe::s_isTouristFirstLogin);
    Screen* hint = dialogOver(opener, HINT_SCREEN);
    if (GetParam().firstLogin) {
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(HintScreen::s_hintType, 0);
        // The greeting has the input now, not the home page.
        EXPECT_FALSE(opener->isKeyboardEnabled());
        EXPECT_EQ(opener->getFocus()->getOpacity(), 0);
    } else {
        EXPECT_EQ(hint, nullptr);
        EXPECT_EQ(HintScreen::s_hintType, -1);
        EXPECT_TRUE(opener->isKeyboardEnabled());
        EXPECT_TRUE(opener->isUpdateScheduled());
        EXPECT_EQ(opener->getFocus()->getOpacity(), 255);
    }
    EXPECT_EQ(NetHander::userId, kDevice);
}

INSTANTIATE_TEST_SUITE_P(Starts, PlayAsTourist,
                         ::testing::Values(TouristCase{"NewTourist", true}, TouristCase{"KnownTourist", false}),
                         [](const ::testing::TestParamInfo<TouristCase>& info) { return info.param.name; });

TEST_F(DialogTest, FieldsAreFilledThroughTheKeyboardWhileTheCountdownGoesOn)
{
    LoginScreen* dialog = open<LoginScreen>();
    const PhoneLoginForm& form = dialog->getForm();
    fill(form.getPhoneBox(), kPhone);
    press(dialog, "getCode");
    settle();
    advance(0.5);

    // OK on the focused phone field opens the number pad over the dialog.
    pressKey(KeyCode::Down);
    ASSERT_EQ(dialog->getFocusButton()->getFlag(), "inputCodeNum");
    pressKey(KeyCode::Enter);
    frames(1);
    auto* keyboard = dynamic_cast<VirtualKeyboardScreen*>(dialogOver(dialog, VIRTUAL_KEYBOARD_SCREEN));
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->getCanTouchPoints().size(), 15u);
    EXPECT_EQ(keyboard->getEditBox(), form.getCodeBox());
    EXPECT_FALSE(dialog->isKeyboardEnabled());
    EXPECT_FALSE(dialog->isTouchEnabled());
    EXPECT_EQ(dialog->getFocus()->getOpacity(), 0);
    advance(0.3);

    typeDigits("1234567");
    EXPECT_EQ(keyboard->getText(), "123456");
    const int before = form.getCountdownSeconds();
    advance(2.0);
    EXPECT_EQ(form.getCountdownSeconds(), before - 2);
    EXPECT_EQ(form.getCountdownLabel()->getString(), std::to_string(before - 2) + "s后重新获取");
    pressKey(KeyCode::Enter);  // "done"
    advance(0.3);
    EXPECT_EQ(dialogOver(dialog, VIRTUAL_KEYBOARD_SCREEN), nullptr);
    EXPECT_EQ(form.getCodeBox()->getText(), "123456");
    EXPECT_TRUE(item(dialog, "confirmBtn")->getIsEnabled());
    EXPECT_TRUE(dialog->isKeyboardEnabled());
    EXPECT_EQ(dialog->getFocus()->getOpacity(), 255);
}

}  // namespace
