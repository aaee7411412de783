#include "ui/BaseScreen.h"

#include "app/VisibleRect.h"

#include "stage/Sprite.h"

const stage::Color4B BaseScreen::kTitleColour(38, 198, 253, 255);

BaseScreen::BaseScreen() = default;

BaseScreen::BaseScreen(SCREEN_ID id) : Screen(id) {}

bool BaseScreen::init()
{
    if (!Screen::init())
        return false;
    if (stage::RefPtr<stage::Sprite> background = stage::Sprite::create("public/a001_bg.jpg")) {
        background->setPosition(VisibleRect::center());
        addChild(background.get());
    }
    return true;
}

void BaseScreen::addTitleBar(const std::string& title)
{
    addTilteName(title, kTitleColour, 255);
    addBackSprite();
}
