/*
 * Builds the common parts of a full screen: init centres the background, while the title bar and
 * panel appear only when addTitleBar and addPanel are called.
 */
#include "ui/BaseScreen.h"

#include "app/VisibleRect.h"

#include "stage/Sprite.h"

const stage::Color4B BaseScreen::kTitleColour(38, 198, 253, 255);
const stage::Vec2 BaseScreen::kPanelCentre(960, 442);

BaseScreen::BaseScreen() = default;

BaseScreen::BaseScreen(SCREEN_ID id) : Screen(id) {}

bool BaseScreen::init()
{
    if (!Screen::init())
        return false;
    // A missing picture leaves the screen without a background and init still succeeds; only a
    // failing Screen::init returns false.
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

void BaseScreen::addPanel(const std::string& file)
{
    if (stage::RefPtr<stage::Sprite> panel = stage::Sprite::create(file)) {
        panel->setPosition(kPanelCentre);
        addChild(panel.get());
    }
}
