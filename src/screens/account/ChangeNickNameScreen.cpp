/*
 * Sets up a one-field form under a title and panel and passes presses and answers to it. A press
 * taken in update reaches the form by its flag; the form works with the check and send functions
 * given in init. The answer comes back through call, and only one the form accepts shows the toast
 * and leaves the screen.
 */
#include "screens/account/ChangeNickNameScreen.h"

#include "app/Globe.h"
#include "app/Texts.h"
#include "net/NetHander.h"
#include "screens/account/NickNameRule.h"
#include "ui/MySprite.h"
#include "ui/ScreenManager.h"

ChangeNickNameScreen::ChangeNickNameScreen() : BaseScreen(CHANGE_NICK_NAME_SCREEN) {}

ChangeNickNameScreen::~ChangeNickNameScreen() { clear(); }

bool ChangeNickNameScreen::init()
{
    if (!BaseScreen::init())
        return false;
    addTitleBar(Texts::display(TextId::ChangeNickName));
    addPanel("ChangeNickNameScreen/a025_bg_2.jpg");
    TextFieldForm::Layout layout;
    layout.fieldFlag = "inputName";
    layout.confirmFlag = "confirmBtn";
    layout.confirmPicture = "public/a011_btn_2.png";
    layout.placeholder = TextId::NickNameMaxLength;
    // The field's limit is the constant NickNameRule compares against, so the two cannot drift
    // apart.
    layout.maxLength = NickNameRule::kMaxCharacters;
    layout.emptyToast = TextId::NickNameEmpty;
    layout.send = [](NetHander& net, const std::string& text) { net.saveNickName(text); };
    layout.check = [](const std::string& text) { return NickNameRule::refusal(text); };
    return form.build(layout, this);
}

void ChangeNickNameScreen::update(float dt)
{
    // A press may replace the scene and with it this screen.
    stage::RefPtr<ChangeNickNameScreen> self(this);
    Screen::update(dt);
    if (MyButton* pressed = takePressedItem())
        form.handlePress(pressed->getFlag());
}

void ChangeNickNameScreen::changNickName() { form.confirm(); }

void ChangeNickNameScreen::back() { ScreenManager::backToPreviousScreen(this); }

void ChangeNickNameScreen::call(const std::string& data, const std::string& tag)
{
    Screen::call(data, tag);
    // The form judges data and tag together; whatever it does not accept leaves this screen open.
    if (!form.isAccepted(data, tag))
        return;
    Globe::showHintText(Texts::display(TextId::NickNameChanged));
    ScreenManager::backToPreviousScreen(this);
}
