#include "ui/BaseScreen.h"

#include "app/VisibleRect.h"

#include "stage/Sprite.h"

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
