#include "screens/home/NoticeDialog.h"

#include "app/Globe.h"
#include "ui/MySprite.h"

#include "stage/Label.h"
#include "stage/Log.h"

namespace {

const stage::Vec2 kMessagePosition(555, 600);
constexpr float kMessageFontSize = 36;
constexpr int kButtonZOrder = 2;
constexpr int kButtonFocusType = 2;

// Without its picture a button still has to be there to close the dialog.
const stage::Size kFallbackButtonSize(260, 80);

}  // namespace

NoticeDialog::NoticeDialog(SCREEN_ID id) : Screen(id) {}

NoticeDialog::~NoticeDialog() { NoticeDialog::clear(); }

bool NoticeDialog::initDialog(const std::string& background, const stage::Vec2& position)
{
    if (!Screen::init())
        return false;
    addLayerColor();
    if (stage::RefPtr<MySprite> picture = MySprite::create(background)) {
        picture->setPosition(position);
        addChildNoButton(picture.get(), 0);
    }
    return true;
}

stage::Label* NoticeDialog::addMessage(const std::string& text, int z)
{
    stage::RefPtr<stage::Label> label = stage::Label::createWithTTF(text, Globe::FONTNAME, kMessageFontSize);
    if (!label)
        return nullptr;
    label->setBold(true);
    label->setAnchorPoint(stage::Vec2(0, 1));
    label->setPosition(kMessagePosition);
    stage::Layer::addChild(label.get(), z);
    return label.get();
}

MySprite* NoticeDialog::addButton(const std::string& flag, const std::string& picture, const stage::Vec2& position)
{
    stage::RefPtr<MySprite> button = MySprite::createOrBlank(picture, kFallbackButtonSize);
    if (!button)
        return nullptr;
    button->setFlag(flag);
    button->setFocusType(kButtonFocusType);
    button->setPosition(position);
    addChild(button.get(), kButtonZOrder);
    if (!hasButton) {
        hasButton = true;
        button->setDefaultFocus(true, this);
    }
    return button.get();
}

void NoticeDialog::update(float dt)
{
    Screen::update(dt);
    for (MyButton* button : canTouchPoints) {
        if (!button->isPress())
            continue;
        // The action may close the dialog, which can destroy it.
        onButton(button->getFlag());
        return;
    }
}

void NoticeDialog::back() { close(); }

void NoticeDialog::clear() { Screen::clear(); }

void NoticeDialog::close()
{
    Screen* owner = getFather();
    if (!owner) {
        stage::log("NoticeDialog %d: closed without a screen below it", getScreenId());
        return;
    }
    owner->removeScreen(this);
}
