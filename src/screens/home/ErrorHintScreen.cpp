#include "screens/home/ErrorHintScreen.h"

#include "app/Globe.h"
#include "app/Texts.h"
#include "ui/MySprite.h"
#include "ui/ScreenManager.h"
#include "utils/StringUtil.h"

#include "stage/Label.h"

namespace {

// Without its picture the button still has to be there: it is the only way on.
constexpr float kFallbackButtonWidth = 300;
constexpr float kFallbackButtonHeight = 90;

}  // namespace

ErrorHintScreen::ErrorHintScreen() : Screen(ERROR_HINT_SCREEN) {}

ErrorHintScreen::~ErrorHintScreen() { clear(); }

bool ErrorHintScreen::init()
{
    if (!Screen::init())
        return false;
    addLayerColor();

    if (stage::RefPtr<MySprite> background = MySprite::create("public/a045_popup_bg.jpg")) {
        background->setPosition(960, 540);
        addChildNoButton(background.get(), 0);
    }

    stage::RefPtr<stage::Label> message =
        stage::Label::createWithTTF(StringUtil::GBKToUTF(Texts::gbk(TextId::NetworkError)), Globe::FONTNAME, 36);
    if (message) {
        message->setBold(true);
        message->setAnchorPoint(stage::Vec2(0, 1));
        message->setPosition(555, 600);
        stage::Layer::addChild(message.get(), 100);
    }

    stage::RefPtr<MySprite> confirm = MySprite::create("public/a051_btn.png");
    if (!confirm) {
        confirm = MySprite::create();
        if (!confirm)
            return false;
        confirm->setContentSize(stage::Size(kFallbackButtonWidth, kFallbackButtonHeight));
    }
    confirm->setFlag("confirmBtn");
    confirm->setFocusType(2);
    confirm->setPosition(698, 330);
    addChild(confirm.get(), 2);
    confirm->setDefaultFocus(true, this);
    return true;
}

void ErrorHintScreen::update(float dt)
{
    Screen::update(dt);
    for (MyButton* button : canTouchPoints) {
        if (!button->isPress())
            continue;
        if (button->getFlag() == "confirmBtn")
            ScreenManager::reloadScreen();
        return;
    }
}

void ErrorHintScreen::back() {}

void ErrorHintScreen::clear() { Screen::clear(); }
