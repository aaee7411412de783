// The screens as a user goes through them, each frame drawn both by a
// renderer that repaints only what changed and by one that repaints
// everything, at the design size and at the window's half size: the start
// screen and its cross-fade, the home page as its pictures arrive and fade
// in, the phone-login offer, focus moves with their zoom and the breathing
// frame, a tab switch, a game's details and the way back, and the exit
// dialog. Every pixel must agree in every frame.
#include "HomeFixture.h"

#include "stage/RepaintCheck.h"

#include "screens/home/HomePageLoginScreen.h"
#include "screens/home/HomePageScreen.h"
#include "ui/MyLayer.h"
#include "ui/MySprite.h"
#include "ui/ScreenId.h"

#include "stage/KeyCode.h"

#include <string>

using namespace hometest;

TEST_F(HomeTest, ScreensLookAsInAFullRedrawInEveryFrame)
{
    RepaintCheck design(1920, 1080);
    RepaintCheck window(960, 540);
    std::string step = "the start screen";
    const int observer = director().addFrameObserver([&](float) {
        EXPECT_TRUE(design.sameAsFullRedraw(step));
        EXPECT_TRUE(window.sameAsFullRedraw(step));
    });

    HomePageScreen::s_isFirstInHomePage = true;
    HomePageScreen* home = openHomePage();
    ASSERT_NE(home, nullptr);
    step = "the phone-login offer";
    ASSERT_TRUE(runUntil([home] { return dialogOver(home, HOME_PAGE_LOGIN_SCREEN) != nullptr; }, 3.0));
    advance(0.3);
    step = "the tourist greeting";
    static_cast<HomePageLoginScreen*>(dialogOver(home, HOME_PAGE_LOGIN_SCREEN))->touristLogin();
    advance(0.3);
    pressKey(stage::KeyCode::Enter);
    step = "the home page at rest";
    advance(0.6);

    step = "focus moves into the recommendations";
    pressKey(stage::KeyCode::Down);
    advance(0.4);
    pressKey(stage::KeyCode::Right);
    advance(0.3);
    step = "focus moves in the games";
    MySprite* game = nullptr;
    for (MySprite* item : home->getCurrentLayer()->getItems())
        if (!game && item->getFlag() == "game")
            game = item;
    ASSERT_NE(game, nullptr);
    home->changeFocus(game);
    advance(0.5);
    pressKey(stage::KeyCode::Right);
    advance(0.3);
    pressKey(stage::KeyCode::Down);
    advance(0.6);
    pressKey(stage::KeyCode::Left);
    advance(0.4);

    step = "a game's details";
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused()->getFlag(), "game");
    pressKey(stage::KeyCode::Enter);
    advance(1.0);
    ASSERT_NE(runningScreen(), nullptr);
    EXPECT_EQ(runningScreen()->getScreenId(), GAME_DETAILS_SCREEN);
    step = "back to the home page";
    pressKey(stage::KeyCode::Back);
    advance(1.0);
    home = running<HomePageScreen>();
    ASSERT_NE(home, nullptr);

    step = "another tab";
    focusTab(home, 3);
    advance(0.8);
    EXPECT_EQ(HomePageScreen::s_curIndex, 3);
    pressKey(stage::KeyCode::Down);
    advance(0.4);
    step = "back to tab 1";
    pressKey(stage::KeyCode::Back);
    advance(0.6);

    step = "the exit dialog";
    pressKey(stage::KeyCode::Back);
    advance(0.4);
    pressKey(stage::KeyCode::Back);
    advance(0.5);
    EXPECT_NE(dialogOver(home, EXIT_SCREEN), nullptr);

    director().removeFrameObserver(observer);
    // The comparison means something only if most frames were repainted in parts.
    EXPECT_LT(design.meanPaintedShare(), 0.5);
}
