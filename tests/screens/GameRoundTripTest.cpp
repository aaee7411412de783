// A game opened from each tab layer: the details screen is asked for with the
// game's id, and Back rebuilds the home page as it was left (tab, focus,
// list position, tab-row position, top bar).
#include "HomeFixture.h"

#include "screens/home/HomePageScreen.h"
#include "screens/launch/GameDetailsScreen.h"
#include "ui/MyLayer.h"
#include "ui/MyScrollView.h"
#include "ui/MySprite.h"
#include "ui/ScreenManager.h"

using namespace hometest;

class GameRoundTripTest : public HomeTest {
protected:
    void SetUp() override
    {
        // The base SetUp() clears the screen factories, so the details screen can only be
        // registered after it.
        HomeTest::SetUp();
        ScreenManager::setScreenFactory(GAME_DETAILS_SCREEN, [] { return new GameDetailsScreen(); });
    }
};

TEST_F(GameRoundTripTest, AGameOpensWithItsIdAndBackRestoresTheHomePage)
{
    struct Case {
        const char* name;
        size_t tab;
        const char* flag;
        size_t nth;
        // The game a recommended tile leads to; empty: the item's own game.
        const char* target;
    };
    // nth counts from 0 among the items with the same flag: 5 is the sixth "game" item of its
    // layer, and "recommendImage" 1 is the second one.
    const Case cases[] = {
        {"recommendation grid, second row", 1, "game", 5, ""},
        {"recommended video", 1, "recommendImage", 0, "1001"},
        {"topic tab's recommended video", 2, "recommendImage", 1, "1009"},
        {"game list, second row", 3, "game", 6, ""},
    };
    HomePageScreen* home = openHomePage();
    ASSERT_NE(home, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case after the first starts on the page that the previous Back built, so the
        // pointer is fetched again; the old one belongs to a screen that has been replaced.
        home = running<HomePageScreen>();
        ASSERT_NE(home, nullptr);
        focusTab(home, c.tab);
        MySprite* item = nullptr;
        size_t nth = c.nth;
        for (MySprite* candidate : home->getCurrentLayer()->getItems()) {
            // The count drops only on a matching flag, since && stops before nth-- otherwise. With
            // nth 1 the first match sees 1 and leaves 0, and the second sees 0 and is taken.
            if (candidate->getFlag() == c.flag && nth-- == 0) {
                item = candidate;
                break;
            }
        }
        ASSERT_NE(item, nullptr);
        const std::string gameId = *c.target ? c.target : item->getGameId();
        home->changeFocus(item);
        // These 48 frames let the list finish scrolling, so the positions noted next are those at
        // rest.
        advance(0.8);
        // Copies, not references: the item and its page are gone by the time they are compared.
        const stage::Rect rect = item->getPressedRect();
        const stage::Vec2 list = home->getCurrentLayer()->getScrollView()->getInnerPosition();
        const stage::Vec2 row = home->getTabNode()->getPosition();
        const int topState = HomePageScreen::s_topState;
        const float topY = home->getTopNode()->getPositionY();

        // Emptied for each case, so that the first details request found below belongs to this
        // game and not to an earlier one.
        m_urls.clear();
        pressKey(stage::KeyCode::Enter);
        ASSERT_TRUE(runUntil([this] { return running<GameDetailsScreen>() != nullptr; }, 2.0));
        EXPECT_EQ(GameDetailsScreen::s_gameId, gameId);
        ASSERT_FALSE(sentUrls("GetGameDetails.ashx").empty());
        EXPECT_EQ(queryValue(sentUrls("GetGameDetails.ashx")[0], "GameId"), gameId);
        EXPECT_EQ(ScreenManager::s_saveScreenMap[GAME_DETAILS_SCREEN], HOME_PAGE_SCREEN);

        advance(0.5);
        pressKey(stage::KeyCode::Back);
        ASSERT_TRUE(runUntil([this] { return running<HomePageScreen>() != nullptr; }, 2.0));
        HomePageScreen* again = running<HomePageScreen>();
        ASSERT_TRUE(runUntil([again] { return again->isUserDataLoaded(); }));
        // Position and focus are compared only once the layer has its items and the shown tab has
        // caught up with the current one.
        ASSERT_TRUE(waitForLayer(again));
        EXPECT_EQ(again->getShownIndex(), int(c.tab));
        EXPECT_EQ(HomePageScreen::s_topState, topState);
        EXPECT_EQ(again->getTopNode()->getPositionY(), topY);
        EXPECT_EQ(again->getTabNode()->getPosition(), row);
        EXPECT_EQ(again->getCurrentLayer()->getScrollView()->getInnerPosition(), list);
        ASSERT_NE(focused(), nullptr);
        EXPECT_EQ(focused()->getPressedRect(), rect);
        EXPECT_EQ(focused()->getFlag(), c.flag);
    }
}
