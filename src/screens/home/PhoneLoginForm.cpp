#include "screens/home/PhoneLoginForm.h"

#include "app/Globe.h"
#include "app/SaveData.h"
#include "app/Texts.h"
#include "net/JsonRead.h"
#include "net/NetHander.h"
#include "net/ParseTools.h"
#include "screens/home/HomePageScreen.h"
#include "ui/MySprite.h"
#include "ui/Screen.h"
#include "ui/ScreenManager.h"
#include "ui/ServiceAnswer.h"
#include "ui/VirtualKeyboardScreen.h"

#include "stage/Label.h"
#include "stage/Log.h"

namespace {

const char* const kInputPicture = "VirtualKeyboardScreen/a005_input_box_t0.png";
constexpr int kButtonZOrder = 2;
constexpr int kGetCodeZOrder = 5;
constexpr int kFieldZOrder = 10;
constexpr int kCountdownLabelZOrder = 20;
constexpr int kInputFocusType = 1;

// Without its picture a button still has to be there: the dialog is the only
// way to log in. The size is that of the pack's buttons.
stage::RefPtr<MySprite> createItem(const std::string& picture)
{
    return MySprite::createOrBlank(picture, stage::Size(240, 80));
}

void toast(const std::string& text)
{
    if (!text.empty())
        Globe::showHintText(text);
}

}  // namespace

bool PhoneLoginForm::build(Screen* owner, stage::EditBoxDelegate* delegate, const Layout& layout)
{
    dialog = owner;
    countdownSeconds = kCountdownSeconds;
    countdownActive = false;
    loginGate = false;
    countdownSuffix = Texts::display(TextId::ResendCountdownSuffix);

    stage::RefPtr<MySprite> confirm = createItem(layout.confirmPicture);
    stage::RefPtr<MySprite> cancel = createItem(layout.cancelPicture);
    stage::RefPtr<MySprite> getCode = createItem(layout.getCodePicture);
    stage::RefPtr<MySprite> inputPhone = createItem(kInputPicture);
    stage::RefPtr<MySprite> inputCode = createItem(kInputPicture);
    if (!confirm || !cancel || !getCode || !inputPhone || !inputCode)
        return false;

    confirm->setFlag("confirmBtn");
    confirm->setPosition(layout.confirmPosition);
    confirm->setFocusType(layout.confirmFocusType);
    confirm->addForbiddenImg(layout.confirmDisabledPicture);
    dialog->addChild(confirm.get(), kButtonZOrder);
    // Nothing to confirm until both fields are filled.
    confirm->changeEnabeld(false);
    confirmButton = confirm.get();

    cancel->setFlag("cancelBtn");
    cancel->setPosition(layout.cancelPosition);
    cancel->setFocusType(layout.cancelFocusType);
    dialog->addChild(cancel.get(), kButtonZOrder);

    getCode->setFlag("getCode");
    getCode->setPosition(layout.getCodePosition);
    getCode->setFocusType(layout.getCodeFocusType);
    getCode->addForbiddenImg(layout.getCodeDisabledPicture);
    dialog->addChild(getCode.get(), kGetCodeZOrder);
    getCodeButton = getCode.get();

    inputPhone->setFlag("inputPhoneNum");
    inputPhone->setPosition(layout.phonePosition);
    inputPhone->setLoadImageSize(layout.phoneSize);
    inputPhone->setFocusType(kInputFocusType);
    inputPhone->setSelectedScale(1.0f);
    dialog->addChild(inputPhone.get(), kButtonZOrder);
    inputPhone->setDefaultFocus(true, dialog);

    inputCode->setFlag("inputCodeNum");
    inputCode->setPosition(layout.codePosition);
    inputCode->setLoadImageSize(layout.codeSize);
    inputCode->setFocusType(kInputFocusType);
    inputCode->setSelectedScale(1.0f);
    dialog->addChild(inputCode.get(), kButtonZOrder);

    struct Field {
        stage::EditBox** box;
        stage::Size size;
        stage::Vec2 position;
        const char* background;
        int maxLength;
        stage::EditBox::InputMode mode;
        int tag;
    };
    const Field fields[] = {
        {&phoneBox, layout.phoneSize, layout.phonePosition, layout.phoneBackground, kPhoneLength,
         stage::EditBox::InputMode::PhoneNumber, -1},
        {&codeBox, layout.codeSize, layout.codePosition, layout.codeBackground, kCodeLength,
         stage::EditBox::InputMode::Numeric, kCodeFieldTag},
    };
    for (const Field& field : fields) {
        stage::RefPtr<stage::EditBox> box = stage::EditBox::create(field.size, field.background);
        // A missing background leaves the field usable, only plain.
        if (!box)
            box = stage::EditBox::create(field.size, "");
        if (!box)
            return false;
        box->setPosition(field.position);
        box->setPlaceholderFontName(Globe::FONTNAME);
        box->setReturnType(stage::EditBox::ReturnType::Done);
        box->setMaxLength(field.maxLength);
        box->setInputMode(field.mode);
        box->setTag(field.tag);
        box->setDelegate(delegate);
        dialog->addChild(box.get(), kFieldZOrder);
        *field.box = box.get();
    }

    stage::RefPtr<stage::Label> label =
        stage::Label::createWithTTF(countdownText(kCountdownSeconds), Globe::FONTNAME, float(layout.countdownFontSize),
                                    stage::Size(), stage::TextHAlignment::Center, stage::TextVAlignment::Center);
    if (!label)
        return false;
    stage::Size button = getCodeButton->getContentSize();
    label->setAnchorPoint(stage::Vec2(0.5f, 0.5f));
    label->setPosition(button.width / 2, button.height / 2);
    label->setVisible(false);
    getCodeButton->addChild(label.get(), kCountdownLabelZOrder);
    countdownLabel = label.get();
    return true;
}

std::string PhoneLoginForm::countdownText(int seconds) const { return std::to_string(seconds) + countdownSuffix; }

void PhoneLoginForm::sendCode()
{
    if (loggedIn)
        return;
    phoneText = phoneBox->getText();
    if (phoneText.empty()) {
        toast(Texts::display(TextId::PhoneNumberEmpty));
        return;
    }
    if (Globe::getUtf32StringLength(phoneText) < kPhoneLength) {
        toast(Texts::display(TextId::PhoneNumberTooShort));
        return;
    }
    countdownActive = true;
    countdownLabel->setVisible(true);
    getCodeButton->changeEnabeld(false);
    dialog->schedule([this](float) { --countdownSeconds; }, 1.0f, kCountdownKey);
    dialog->getNetHander()->sendVerificationCode(phoneText, "", "");
}

void PhoneLoginForm::updateCountdown()
{
    if (!countdownActive)
        return;
    if (countdownSeconds < 1) {
        countdownActive = false;
        countdownSeconds = kCountdownSeconds;
        countdownLabel->setString(countdownText(kCountdownSeconds));
        countdownLabel->setVisible(false);
        getCodeButton->changeEnabeld(true);
        dialog->unschedule(kCountdownKey);
        return;
    }
    countdownLabel->setString(countdownText(countdownSeconds));
}

void PhoneLoginForm::login()
{
    // The scene is already on its way to the new home page.
    if (loggedIn)
        return;
    phoneText = phoneBox->getText();
    codeText = codeBox->getText();
    if (Globe::getUtf32StringLength(phoneText) < kPhoneLength) {
        toast(Texts::display(TextId::PhoneNumberTooShort));
        return;
    }
    if (Globe::getUtf32StringLength(codeText) < kCodeLength) {
        toast(Texts::display(TextId::VerificationCodeTooShort));
        return;
    }
    if (loginGate)
        return;
    loginGate = true;
    dialog->getNetHander()->login(phoneText, codeText, "", "");
}

void PhoneLoginForm::editingDidEnd(stage::EditBox* box)
{
    if (phoneBox->getText().empty() || codeBox->getText().empty()) {
        confirmButton->changeEnabeld(false);
        return;
    }
    if (box && box->getTag() == kCodeFieldTag)
        confirmButton->changeEnabeld(true);
}

void PhoneLoginForm::openKeyboard(stage::EditBox* box)
{
    if (!VirtualKeyboardScreen::openOver(dialog, box))
        return;
    // The dialog takes no input under the keyboard, but its countdown goes on.
    dialog->scheduleUpdate();
}

bool PhoneLoginForm::handlePress(const std::string& flag)
{
    if (flag == "getCode")
        sendCode();
    else if (flag == "confirmBtn")
        login();
    else if (flag == "inputPhoneNum")
        openKeyboard(phoneBox);
    else if (flag == "inputCodeNum")
        openKeyboard(codeBox);
    else
        return false;
    return true;
}

bool PhoneLoginForm::handleResponse(const std::string& data, const std::string& tag)
{
    const bool isLogin = tag == "Login.ashx";
    // Every answer to a login opens the gate, also one that cannot be read:
    // otherwise the user could never try again.
    if (isLogin)
        loginGate = false;
    stage::RefPtr<InterFaceObject> envelope = ParseTools::parseInterFaceObject(data);
    if (!envelope) {
        // An empty answer has its network-error dialog; one that cannot be
        // read must not leave the user waiting for a login or a code.
        if (!data.empty() && (isLogin || tag == "GetVerificationCode.ashx"))
            ServiceAnswer::showUnreadable();
        return false;
    }
    if (envelope->result != 0) {
        toast(envelope->description);
        return false;
    }
    if (isLogin && envelope->code == 0) {
        Json::Value payload;
        std::string userId;
        if (JsonRead::parse(envelope->data, payload))
            userId = JsonRead::getString(payload, "UserId");
        if (!userId.empty()) {
            Globe::s_isPhoneNunFirstLogin = JsonRead::getBool(payload, "isNewAccount");
            NetHander::userId = userId;
            Globe::umengLogin(NetHander::userId);
            // The token goes to the credential store only (SaveData keeps it there).
            const bool stored = SaveData::saveAccount(NetHander::userId, JsonRead::getString(payload, "Password"));
            loggedIn = true;
            HomePageScreen::resetHomePageData();
            // The service's own words ("登录成功") promise a login that lasts;
            // when the account could not be stored (a full disk) the session
            // goes on, but the user learns that the next start will not know it.
            const std::string said = stored ? envelope->description : Texts::display(TextId::AccountNotStored);
            if (afterLogin) {
                toast(said);
                // The step may close the dialog and with it this form.
                std::function<void()> step = afterLogin;
                step();
                return true;
            }
            ScreenManager::switchToChildScreen(dialog, HOME_PAGE_SCREEN);
            toast(said);
            return true;
        }
        // Without the account there is nothing to log in with; the old
        // session stays as it was.
        stage::log("PhoneLoginForm: a login answer without a user id");
    }
    if (isLogin || tag == "GetVerificationCode.ashx")
        toast(envelope->description);
    return false;
}
