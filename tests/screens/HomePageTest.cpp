// The home page against the running service: the tab row, the switch between
// tab layers by the edge gesture, Back, the top bar, and the state a rebuilt
// home page comes back with after a child screen.
#include "HomeFixture.h"

#include "app/Globe.h"
#include "app/SaveData.h"
#include "screens/content/SubjectDetailsScreen.h"
#include "screens/home/ChoicenessLayer.h"
#include "screens/home/ExitScreen.h"
#include "screens/home/GameLayer.h"
#include "screens/home/HomePageScreen.h"
#include "screens/home/MyCenterLayer.h"
#include "screens/home/SubjectLayer.h"
#include "ui/MyPageView.h"
#include "ui/MyScrollView.h"
#include "ui/MySprite.h"
#include "ui/MyVideoPlayer.h"
#include "ui/ScreenManager.h"

#include "stage/Label.h"
#include "stage/NineSliceSprite.h"
#include "stage/VideoView.h"

#include <cmath>

using namespace hometest;

namespace {

// The tag Globe::createShakeAction gives its action.
constexpr int kShakeTag = 999;

// Counts matches, not positions: nth-- runs only when the flag matches, so for the flags game,
// subject, game, game and nth 2 the fourth item is returned. Returns null when there are fewer
// matches than asked for, so callers either check the result or compare it with focused().
MySprite* itemWithFlag(MyLayer* layer, const std::string& flag, size_t nth = 0)
{
    // Callers hand over getCurrentLayer() directly, which is null until the page has built a
    // layer.
    if (!layer)
        return nullptr;
    for (MySprite* item : layer->getItems()) {
        if (item->getFlag() == flag && nth-- == 0)
            return item;
    }
    return nullptr;
}

// Keeps the order of getItems(), which the grid checks rely on when they work out a position from
// an index. Unlike itemWithFlag() it needs a layer that is not null.
std::vector<MySprite*> itemsWithFlag(MyLayer* layer, const std::string& flag)
{
    std::vector<MySprite*> out;
    for (MySprite* item : layer->getItems()) {
        if (item->getFlag() == flag)
            out.push_back(item);
    }
    return out;
}

}  // namespace

// Puts probe screens in place of five child screens, so a test can see which one an item opens
// without building it. SubjectDetailsScreen is left real, and one test below goes through it.
class HomePageTest : public HomeTest {
protected:
    void SetUp() override
    {
        HomeTest::SetUp();
        // Registered again for each test, so a factory that a test replaces, as the one for
        // STORE_SCREEN below, does not reach the next test. The lambda captures id by value and so
        // keeps its own id after the loop has moved on.
        for (SCREEN_ID id : {STORE_SCREEN, SEARCH_SCREEN, VIRTUAL_GAME_PAD_SCREEN, MY_INFORMATION_SCREEN,
                             HISTORY_SCREEN})
            ScreenManager::setScreenFactory(id, [id] { return new ProbeScreen(id); });
    }

    // Back on the probe screen, and the rebuilt home page with its layer.
    HomePageScreen* backToHome()
    {
        // Expects that the caller has already pressed Enter on an item leading to one of the
        // probes. The checks are EXPECT rather than ASSERT because a fatal googletest assertion
        // can only be used in a function returning void.
        EXPECT_TRUE(runUntil([this] { return running<ProbeScreen>() != nullptr; }, 2.0));
        pressKey(stage::KeyCode::Back);
        EXPECT_TRUE(runUntil([this] { return running<HomePageScreen>() != nullptr; }, 2.0));
        // Looked up afresh, since the way back builds a new page; pointers the caller holds to the
        // old page or its items must not be used after this.
        HomePageScreen* home = running<HomePageScreen>();
        if (home) {
            // Account data comes first: the page makes its layer only after that answer was
            // accepted, so waiting for the layer alone would not tell which of the two is missing.
            EXPECT_TRUE(runUntil([home] { return home->isUserDataLoaded(); }));
            EXPECT_TRUE(waitForLayer(home));
        }
        return home;
    }
};

TEST_F(HomePageTest, TabsComeFromTheServiceInOneRow)
{
    HomePageScreen* home = openHomePage();
    ASSERT_NE(home, nullptr);
    const std::vector<HomePageScreen::TabData>& tabs = home->getTabData();
    // Fatal, because the loop below indexes the three tables of eight entries by the tab's
    // position.
    ASSERT_EQ(tabs.size(), 8u);
    const char* names[] = {"我的", "精选", "专题", "动作", "角色扮演", "赛车竞速", "休闲益智", "体育竞技"};
    const int types[] = {1, 2, 3, 4, 4, 4, 4, 4};
    const int gameTypes[] = {0, 0, 0, 1, 2, 3, 4, 5};

    // Widths by name length: two characters 151, four 233; gaps of 16 from x 55.
    float x = 55;
    for (size_t i = 0; i < tabs.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(tabs[i].Name, names[i]);
        EXPECT_EQ(tabs[i].Type, types[i]);
        EXPECT_EQ(tabs[i].GameType, gameTypes[i]);
        // size() counts UTF-8 bytes, three for each of these characters: 6 bytes are two
        // characters and 12 are four.
        const float width = std::string(names[i]).size() == 6 ? 151 : 233;
        MySprite* tab = home->getTabItems()[i];
        EXPECT_EQ(tab->getContentSize().width, width);
        EXPECT_FLOAT_EQ(tab->getPositionX(), x + width / 2);
        EXPECT_FLOAT_EQ(tab->getPositionY(), 911);
        EXPECT_EQ(tab->getZValue(), -1);
        EXPECT_TRUE(tab->getIsNotPressed());
        EXPECT_FALSE(tab->getIsShowFocus());
        EXPECT_EQ(tab->getTabType(), MyButton::TAB_VERTICAL_ONLY);
        ASSERT_NE(tab->getButtonLabel(), nullptr);
        EXPECT_EQ(tab->getButtonLabel()->getString(), names[i]);
        // Moves x to the left edge of the next tab; the last tab adds no gap. The left edges come
        // out as 55, 222, 389, 556, 723, 972, 1221 and 1470, and the row ends at 1703. With these
        // whole widths trunc changes nothing.
        x = std::trunc(x + width) + (i + 1 < tabs.size() ? 16 : 0);
    }
    // The row node carries its full width in its tag, right margin included: 1703 + 55 = 1758
    // here.
    EXPECT_EQ(home->getTabNode()->getTag(), int(x + 55));
    // This is the number of tabs, one more than the last valid index, 7.
    EXPECT_EQ(home->getPageView()->getMaxIndex(), 8);

    // Tab 1 is shown first and holds the focus; it is marked only while unfocused.
    EXPECT_EQ(HomePageScreen::s_curIndex, 1);
    EXPECT_EQ(focused(), home->getTabItems()[1]);
    EXPECT_NE(dynamic_cast<ChoicenessLayer*>(home->getCurrentLayer()), nullptr);
    EXPECT_EQ(home->getTabItems()[1]->getButtonLabel()->getTextColor(), stage::Color4B(255, 255, 255, 255));
    // Down takes the focus off the tab without changing the tab shown, so the same label must go
    // from white to the colour of the current tab and its mark must appear.
    pressKey(stage::KeyCode::Down);
    frames(2);
    EXPECT_EQ(home->getTabItems()[1]->getButtonLabel()->getTextColor(), stage::Color4B(199, 68, 255, 255));
    EXPECT_TRUE(home->getTabItems()[1]->getCurrentImg()->isVisible());
    EXPECT_FALSE(home->getTabItems()[2]->getCurrentImg()->isVisible());
}

TEST_F(HomePageTest, TopBarShowsTheAccountAndTheNewestMessage)
{
    HomePageScreen* home = openHomePage();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->getDiamondLabel()->getString(), "100");
    // The page keeps the account answer in a static as well as in its labels, so both are compared
    // with the same account.
    EXPECT_EQ(HomePageScreen::s_userData.userId, NetHander::factUserId);
    EXPECT_EQ(HomePageScreen::s_userData.diamond, 100);
    EXPECT_FALSE(HomePageScreen::s_userData.iconUrl.empty());
    // An MD5 sum written as hexadecimal text has 32 characters.
    EXPECT_EQ(HomePageScreen::s_userData.iconMd5.size(), 32u);
    // Unread messages run through the message line, newest first.
    EXPECT_EQ(home->getMessageLabel()->getString(), "新增“全民运动会”专题，十款体育游戏等你来战。");
    // A running action on the label is the sign that the line is moving and not merely set.
    EXPECT_GT(home->getMessageLabel()->getNumberOfRunningActions(), 0u);

    const std::vector<MySprite*>& bar = home->getTopBarItems();
    ASSERT_EQ(bar.size(), 5u);
    const char* flags[] = {"message", "icon", "diamond", "shop", "search"};
    const bool showsFrame[] = {false, true, true, false, false};
    for (size_t i = 0; i < bar.size(); ++i) {
        SCOPED_TRACE(flags[i]);
        EXPECT_EQ(bar[i]->getFlag(), flags[i]);
        EXPECT_EQ(bar[i]->getIsShowFocus(), showsFrame[i]);
        EXPECT_EQ(bar[i]->getZValue(), 2);
        // Down from the top bar leads through the current tab.
        EXPECT_EQ(bar[i]->getMySelfParent(), home->getTabItems()[1]);
    }
    // The head picture arrives and keeps its 55 x 55 box.
    ASSERT_TRUE(runUntil([home] { return home->getHeadItem()->getIsImageReady(); }, 3.0));
    // Checked only once the picture is ready, because loading a texture is the step that could
    // replace the size of the box.
    EXPECT_EQ(home->getHeadItem()->getFactRect().size, stage::Size(55, 55));
}

TEST_F(HomePageTest, EveryTabLayerIsBuiltWithItsGrid)
{
    HomePageScreen* home = openHomePage();
    ASSERT_NE(home, nullptr);
    // The y from which all four kinds of grid are measured. Offsets count downwards, so an entry
    // with offset 94 sits at -250 - 94 = -344.
    const float top = -250;
    for (size_t index = 0; index < home->getTabItems().size(); ++index) {
        SCOPED_TRACE(index);
        // Goes through the tabs on one and the same page, so each pass also covers the change from
        // the layer before it.
        focusTab(home, index);
        MyLayer* layer = home->getCurrentLayer();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getLayerId(), int(index));
        // Every item treats every tab as a parent and leaves through its own.
        for (MySprite* item : layer->getItems()) {
            EXPECT_EQ(item->getMyParents().size(), home->getTabItems().size());
            EXPECT_EQ(item->getMySelfParent(), home->getTabItems()[index]);
            EXPECT_EQ(item->getFather(), layer->getScrollView());
        }
        // The type from the service chooses the class of the layer and with it the grid to expect;
        // the index only tells which tab it is.
        const int type = home->getTabData()[index].Type;
        if (type == 1) {
            ASSERT_NE(dynamic_cast<MyCenterLayer*>(layer), nullptr);
            struct Entry {
                const char* flag;
                float x, offset;
            };
            const Entry entries[] = {
                {"gameHistory", 426, 94}, {"favorite", 426, 288},  {"myInformation", 1314, 191},
                {"store", 250, 589},      {"message", 602, 589},   {"taoBao", 959, 589},
                {"myDiamond", 1315, 589}, {"changeIcon", 1670, 589}, {"changeName", 250, 949},
                {"feedBack", 602, 949},   {"explain", 959, 949},   {"conversion", 1315, 949},
                {"logIn", 1670, 949},     {"phoneControl", 250, 1309},
            };
            // The equal count together with the lookup of every flag below, each listed once,
            // shows that the layer has these entries and no others.
            ASSERT_EQ(layer->getItems().size(), sizeof(entries) / sizeof(entries[0]));
            for (const Entry& entry : entries) {
                MySprite* item = itemWithFlag(layer, entry.flag);
                ASSERT_NE(item, nullptr) << entry.flag;
                EXPECT_EQ(item->getPosition(), stage::Vec2(entry.x, top - entry.offset)) << entry.flag;
            }
        } else if (type == 2) {
            ASSERT_NE(dynamic_cast<ChoicenessLayer*>(layer), nullptr);
            std::vector<MySprite*> tiles = itemsWithFlag(layer, "recommendImage");
            ASSERT_EQ(tiles.size(), 2u);
            EXPECT_EQ(tiles[0]->getPosition(), stage::Vec2(516, top - 238));
            EXPECT_EQ(tiles[1]->getPosition(), stage::Vec2(1228, top - 238));
            std::vector<MySprite*> games = itemsWithFlag(layer, "game");
            ASSERT_EQ(games.size(), 12u);
            // Four columns 445 apart, rows 283 apart. The division is done on whole numbers before
            // the conversion to float: game 5 is in column 1 of row 1, at x 292 + 445 = 737 and y
            // -250 - 642 - 283 = -1175.
            for (size_t i = 0; i < games.size(); ++i)
                EXPECT_EQ(games[i]->getPosition(),
                          stage::Vec2(292 + 445 * float(i % 4), top - 642 - 283 * float(i / 4)));
            // A new tourist has played nothing yet: no history entries, no button.
            EXPECT_TRUE(itemsWithFlag(layer, "history").empty());
            // The null here means no such item, as the layer itself was checked above.
            EXPECT_EQ(itemWithFlag(layer, "moreHistory"), nullptr);
        } else if (type == 3) {
            ASSERT_NE(dynamic_cast<SubjectLayer*>(layer), nullptr);
            std::vector<MySprite*> tiles = itemsWithFlag(layer, "recommendImage");
            ASSERT_EQ(tiles.size(), 2u);
            EXPECT_EQ(tiles[0]->getPosition(), stage::Vec2(514, top - 238));
            EXPECT_EQ(tiles[1]->getPosition(), stage::Vec2(1406, top - 238));
            std::vector<MySprite*> topics = itemsWithFlag(layer, "subject");
            ASSERT_FALSE(topics.empty());
            // Three columns: topic 4 is in column 1 of row 1, at x 366 + 594 = 960 and y -250 -
            // 640 - 286 = -1176.
            for (size_t i = 0; i < topics.size(); ++i) {
                EXPECT_EQ(topics[i]->getPosition(),
                          stage::Vec2(366 + 594 * float(i % 3), top - 640 - 286 * float(i / 3)));
                EXPECT_GT(topics[i]->getSubjectId(), 0);
            }
        } else {
            auto* games = dynamic_cast<GameLayer*>(layer);
            ASSERT_NE(games, nullptr);
            // Several tabs share this class, so the game type is what shows that the layer belongs
            // to this tab and not to a neighbour.
            EXPECT_EQ(games->getGameType(), home->getTabData()[index].GameType);
            std::vector<MySprite*> posters = itemsWithFlag(layer, "game");
            ASSERT_FALSE(posters.empty());
            // Five columns, which the edge tests below build on: poster 4 ends the first row and
            // poster 7 is in column 2 of row 1, at x 245 + 716 = 961 and y -250 - 224 - 540 =
            // -1014.
            for (size_t i = 0; i < posters.size(); ++i) {
                EXPECT_EQ(posters[i]->getPosition(),
                          stage::Vec2(245 + 358 * float(i % 5), top - 224 - 540 * float(i / 5)));
                EXPECT_FALSE(posters[i]->getGameId().empty());
            }
        }
    }
}

// The edge gesture between two game-list tabs, whose grids make the entry
// corner unambiguous.
class EdgeSwitchTest : public HomePageTest {
protected:
    // Game-list tab 3 with the focus on its `column`th poster of the first row.
    HomePageScreen* onGameTab(size_t tab, size_t column)
    {
        HomePageScreen* home = openHomePage();
        if (!home)
            return nullptr;
        focusTab(home, tab);
        // The column counts from 0, so in a full row 0 is the left edge and 4 the right edge.
        MySprite* item = itemWithFlag(home->getCurrentLayer(), "game", column);
        EXPECT_NE(item, nullptr);
        // Sets the focus directly, so that no key press before the test's own can count as the
        // first half of the gesture.
        home->changeFocus(item);
        frames(2);
        return home;
    }
};

// Follows the gesture in its two halves: the first press at the edge shakes the item and leaves
// the tab, the second one changes it.
TEST_F(EdgeSwitchTest, RightTwiceWithinASecondMovesToTheNextTabAndFocusesItsTopLeftItem)
{
    HomePageScreen* home = onGameTab(3, 4);
    ASSERT_NE(home, nullptr);
    // Kept before the presses, because the shake has to be looked for on the item that had the
    // focus then.
    MySprite* edge = focused();
    pressKey(stage::KeyCode::Right);
    EXPECT_EQ(HomePageScreen::s_curIndex, 3);
    EXPECT_NE(edge->getActionByTag(kShakeTag), nullptr);
    pressKey(stage::KeyCode::Right);
    // The index changes with the press itself, while the new layer still has to load; hence the
    // wait before the layer is looked at.
    EXPECT_EQ(HomePageScreen::s_curIndex, 4);
    ASSERT_TRUE(waitForLayer(home));
    auto* games = dynamic_cast<GameLayer*>(home->getCurrentLayer());
    ASSERT_NE(games, nullptr);
    EXPECT_EQ(games->getGameType(), 2);
    // The focus may reach the new layer some frames after its content. Entering by Right means
    // arriving from the left side, so the first poster is expected.
    ASSERT_TRUE(runUntil([this, games] { return focused() == itemWithFlag(games, "game", 0); }, 1.0));
}

// The mirror case: leaving tab 4 by its left edge enters tab 3 from the right side, at the end of
// its first row.
TEST_F(EdgeSwitchTest, LeftTwiceMovesToThePreviousTabAndFocusesItsTopRightItem)
{
    HomePageScreen* home = onGameTab(4, 0);
    ASSERT_NE(home, nullptr);
    press(stage::KeyCode::Left, 2);
    EXPECT_EQ(HomePageScreen::s_curIndex, 3);
    ASSERT_TRUE(waitForLayer(home));
    MyLayer* layer = home->getCurrentLayer();
    // Index 4 is the top right item only because the first row holds five posters; tab 3 must have
    // at least that many.
    ASSERT_TRUE(runUntil([this, layer] { return focused() == itemWithFlag(layer, "game", 4); }, 1.0));
}

TEST_F(EdgeSwitchTest, PressesMoreThanASecondApartOnlyShake)
{
    HomePageScreen* home = onGameTab(3, 4);
    ASSERT_NE(home, nullptr);
    MySprite* edge = focused();
    pressKey(stage::KeyCode::Right);
    // Virtual time, longer than the second in which two presses belong together, so the next press
    // counts as a first one again.
    advance(1.2);
    pressKey(stage::KeyCode::Right);
    EXPECT_EQ(HomePageScreen::s_curIndex, 3);
    EXPECT_EQ(focused(), edge);
    EXPECT_NE(edge->getActionByTag(kShakeTag), nullptr);
}

TEST_F(EdgeSwitchTest, TheLastTabHasNoNextTab)
{
    HomePageScreen* home = onGameTab(7, 0);
    ASSERT_NE(home, nullptr);
    // The last poster of the first row, or the last one there is.
    MyLayer* layer = home->getCurrentLayer();
    std::vector<MySprite*> posters = itemsWithFlag(layer, "game");
    // With 9 posters this picks index 4, the end of the first row; with 3 it picks min(4, 2) = 2,
    // which has nothing to its right either.
    home->changeFocus(posters[std::min<size_t>(4, posters.size() - 1)]);
    frames(2);
    // One press more than a change of tab takes, so the gesture is completed here and still has
    // nowhere to go.
    press(stage::KeyCode::Right, 3);
    EXPECT_EQ(HomePageScreen::s_curIndex, 7);
    // Comparing the pointer also shows that the layer was not thrown away and built again.
    EXPECT_EQ(home->getCurrentLayer(), layer);
}

TEST_F(HomePageTest, BackOnAnotherTabGoesToTabOneAndOnTabOneAsksToExit)
{
    HomePageScreen* home = openHomePage();
    ASSERT_NE(home, nullptr);
    focusTab(home, 3);
    // The focus is on the tab itself here. With the focus on an item Back would first return to
    // the tab, as a later test shows.
    pressKey(stage::KeyCode::Back);
    ASSERT_TRUE(runUntil([home] { return home->getShownIndex() == 1; }, 1.0));
    EXPECT_EQ(focused(), home->getTabItems()[1]);

    // Same key, now with tab 1 shown and focused, which is the state in which the page asks about
    // leaving.
    pressKey(stage::KeyCode::Back);
    Screen* dialog = dialogOver(home, EXIT_SCREEN);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), 300);
    EXPECT_EQ(dialog->getFather(), home);
    frames(1);
    MyButton* confirm = dialog->getFocusButton();
    ASSERT_NE(confirm, nullptr);
    // The dialog opens with the focus on the confirm button, so a single Enter is enough to leave.
    EXPECT_EQ(confirm->getFlag(), "confirmBtn");
    // The home page takes no keys while the dialog is up.
    EXPECT_FALSE(home->isKeyboardEnabled());

    pressKey(stage::KeyCode::Enter);
    // Leaving has two sides: the host is told of it and the director stops its own loop.
    EXPECT_TRUE(host().isExitRequested());
    EXPECT_TRUE(director().isEnding());
}

TEST_F(HomePageTest, CancelOnTheExitDialogGivesTheHomePageItsKeysBack)
{
    HomePageScreen* home = openHomePage();
    ASSERT_NE(home, nullptr);
    pressKey(stage::KeyCode::Back);
    ASSERT_NE(dialogOver(home, EXIT_SCREEN), nullptr);
    // Moves from the confirm button, focused at first, to cancel; without this press Enter would
    // end the application.
    pressKey(stage::KeyCode::Right);
    pressKey(stage::KeyCode::Enter);
    EXPECT_EQ(dialogOver(home, EXIT_SCREEN), nullptr);
    EXPECT_FALSE(host().isExitRequested());
    EXPECT_TRUE(home->isKeyboardEnabled());
    // The focus frame has to be fully opaque again, or the page would take keys without showing
    // where the focus is.
    EXPECT_EQ(home->getFocus()->getOpacity(), 255);
    // Back closes it as well.
    pressKey(stage::KeyCode::Back);
    ASSERT_NE(dialogOver(home, EXIT_SCREEN), nullptr);
    pressKey(stage::KeyCode::Back);
    EXPECT_EQ(dialogOver(home, EXIT_SCREEN), nullptr);
}

TEST_F(HomePageTest, BackOnAnItemReturnsTheListToItsTopAndFocusesTheTab)
{
    HomePageScreen* home = openHomePage();
    ASSERT_NE(home, nullptr);
    MyLayer* layer = home->getCurrentLayer();
    std::vector<MySprite*> games = itemsWithFlag(layer, "game");
    // The twelfth game lies in the third row, at y -250 - 642 - 566 = -1458, so the list has to
    // scroll to show it.
    home->changeFocus(games.back());
    advance(0.7);
    EXPECT_FALSE(layer->getIsMaxTopPos());
    // State 1 goes with a list that has left its top and a top bar moved out of its place; state 0
    // is the bar at y 0.
    EXPECT_EQ(HomePageScreen::s_topState, 1);
    pressKey(stage::KeyCode::Back);
    // The list is at its top straight after the key, while the top bar needs the time given below
    // to come back.
    EXPECT_TRUE(layer->getIsMaxTopPos());
    EXPECT_EQ(focused(), home->getTabItems()[1]);
    advance(0.3);
    EXPECT_EQ(HomePageScreen::s_topState, 0);
    EXPECT_EQ(home->getTopNode()->getPositionY(), 0);
}

TEST_F(HomePageTest, ComingBackFromAChildRestoresTabFocusListAndTopBar)
{
    HomePageScreen* home = openHomePage();
    ASSERT_NE(home, nullptr);
    focusTab(home, 0);
    // This entry stands alone in the lowest row, so focusing it scrolls the list and leaves a
    // position worth restoring.
    MySprite* pad = itemWithFlag(home->getCurrentLayer(), "phoneControl");
    ASSERT_NE(pad, nullptr);
    home->changeFocus(pad);
    advance(0.8);
    ASSERT_EQ(HomePageScreen::s_topState, 1);
    // Both values are copied before Enter, after the scrolling had time to end: the page they come
    // from does not outlive the visit to the child.
    const stage::Vec2 listPosition = home->getCurrentLayer()->getScrollView()->getInnerPosition();
    const stage::Rect padRect = pad->getPressedRect();
    // The rebuilt page may come at the old one's address: count its arrivals.
    const size_t arrivals = m_trace.events("screen").size();
    pressKey(stage::KeyCode::Enter);

    HomePageScreen* again = backToHome();
    ASSERT_NE(again, nullptr);
    const std::vector<Json::Value> screens = m_trace.events("screen");
    ASSERT_EQ(screens.size(), arrivals + 2) << "the child, then a new home page";
    EXPECT_EQ(screens.back()["name"], "HomePageScreen");
    EXPECT_EQ(HomePageScreen::s_curIndex, 0);
    EXPECT_EQ(again->getShownIndex(), 0);
    EXPECT_NE(dynamic_cast<MyCenterLayer*>(again->getCurrentLayer()), nullptr);
    // The place of the top bar in state 1. The rebuilt page has to start there and not only set
    // the state.
    EXPECT_EQ(again->getTopNode()->getPositionY(), 120);
    // Must match exactly, so the list may not be still on its way from the top when the layer is
    // ready.
    EXPECT_EQ(again->getCurrentLayer()->getScrollView()->getInnerPosition(), listPosition);
    ASSERT_NE(focused(), nullptr);
    // The item is a new object, so it is recognised by its flag and by where it lies on the
    // screen, not by its pointer.
    EXPECT_EQ(focused()->getFlag(), "phoneControl");
    EXPECT_EQ(focused()->getPressedRect(), padRect);
}

TEST_F(HomePageTest, ComingBackKeepsTheTabRowWhereItWasScrolled)
{
    HomePageScreen* home = openHomePage();
    ASSERT_NE(home, nullptr);
    // The service's eight tabs fit the width; a longer row would have been scrolled.
    home->getTabNode()->setPosition(-120, 0);
    // A top bar item is used because focusing a tab can move the row by itself and so hide whether
    // the position was kept.
    home->changeFocus(home->getTopBarItems()[4]);
    frames(1);
    pressKey(stage::KeyCode::Enter);

    HomePageScreen* again = backToHome();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getTabNode()->getPosition(), stage::Vec2(-120, 0));
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused()->getFlag(), "search");
}

TEST_F(HomePageTest, ARowWiderThanTheScreenScrollsTheFocusedTabTowardsTheMiddle)
{
    stage::RefPtr<stage::Scene> scene = stage::Scene::create();
    stage::RefPtr<HomePageScreen> screen = stage::make<HomePageScreen>();
    ASSERT_TRUE(screen->init());
    // Closed before any frame runs, so that answers from the service cannot replace the ones
    // played below.
    screen->getNetHander()->close();
    scene->addChild(screen.get());
    director().runWithScene(scene.get());

    // Twelve four-character tabs: 55 + 12 x 233 + 11 x 16 + 55 = 3082 wide.
    Json::Value tabs(Json::arrayValue);
    for (int i = 0; i < 12; ++i) {
        Json::Value tab;
        tab["Name"] = "四个字的";
        tab["Type"] = 4;
        tab["GameType"] = i;
        tabs.append(tab);
    }
    // "Data" is JSON text inside the JSON answer, so it is written to a string first and the whole
    // answer is then written again.
    Json::Value data;
    data["IsNeedRead"] = false;
    data["TabList"] = tabs;
    Json::Value answer;
    answer["Result"] = 0;
    answer["Code"] = 0;
    answer["Data"] = Json::FastWriter().write(data);
    // Plays the answer as if it had come from the network; the second argument is the tag by which
    // the page tells its requests apart.
    screen->call(Json::FastWriter().write(answer), "GetMenuTab.ashx");
    Json::Value user;
    user["Diamond"] = 1;
    // Uses the same envelope again with other data; "Result" and "Code" stay 0, an accepted
    // answer.
    answer["Data"] = Json::FastWriter().write(user);
    screen->call(Json::FastWriter().write(answer), "GetUserData.ashx");
    ASSERT_EQ(screen->getTabNode()->getTag(), 3082);
    EXPECT_EQ(screen->getMessageLabel()->getString(), "暂无最新消息");

    struct Step {
        size_t tab;
        float rowX;
    };
    // Tab 6 sits at 55 + 6 x 249 + 116.5 = 1665.5: 705.5 right of the middle.
    // The last tab would pass the row's end: the row stops at 1920 - 3082.
    // Back at the first tab the row returns to 0.
    const Step steps[] = {{6, -705.5f}, {11, -1162}, {0, 0}};
    // The steps build on each other, each starting where the last one left the row. Tab 11 has its
    // centre at 2910.5, which would ask for -1950.5 and is held at -1162; tab 0 at 171.5 would ask
    // for +788.5 and is held at 0.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.tab);
        screen->changeFocus(screen->getTabItems()[step.tab]);
        // The row glides to its place, so it is given time before its position is read.
        advance(0.5);
        EXPECT_NEAR(screen->getTabNode()->getPositionX(), step.rowX, 0.5);
    }
}

TEST_F(HomePageTest, TopBarSendsATouristToTheLoginAndEveryoneToTheStore)
{
    HomePageScreen* home = openHomePage();
    ASSERT_NE(home, nullptr);
    // The message, icon and diamond items, the three that need an account with a phone.
    for (size_t index : {0u, 1u, 2u}) {
        SCOPED_TRACE(home->getTopBarItems()[index]->getFlag());
        home->changeFocus(home->getTopBarItems()[index]);
        frames(1);
        pressKey(stage::KeyCode::Enter);
        frames(1);
        // The login is a dialog on the same page and not a change of screen.
        EXPECT_EQ(running<HomePageScreen>(), home);
        Screen* login = dialogOver(home, HOME_PAGE_LOGIN_SCREEN);
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(login->getLocalZOrder(), 300);
        // Taken away by hand so that the next item is pressed on a page with no dialog over it.
        home->removeScreen(login);
    }
    EXPECT_EQ(ProbeScreen::s_built, 0);

    home->changeFocus(home->getTopBarItems()[3]);
    frames(1);
    pressKey(stage::KeyCode::Enter);
    ASSERT_TRUE(runUntil([this] { return running<ProbeScreen>() != nullptr; }, 2.0));
    EXPECT_EQ(running<ProbeScreen>()->getScreenId(), STORE_SCREEN);
    // The key is the screen opened and the value the one it was opened from.
    EXPECT_EQ(ScreenManager::s_saveScreenMap[STORE_SCREEN], HOME_PAGE_SCREEN);
}

TEST_F(HomePageTest, TopBarOpensTheAccountScreensForAPhoneUser)
{
    makeTouristAccount();
    // The account has to be stored before the page is opened, so that the start-up already runs as
    // the phone user.
    storeAccount(kPhone, makePhoneAccount(kPhone));
    HomePageScreen* home = openHomePage();
    ASSERT_NE(home, nullptr);
    // Fatal, since for a tourist the same press would bring up the login dialog and the wait for a
    // probe would fail for the wrong reason.
    ASSERT_FALSE(Globe::isTourist());
    home->changeFocus(home->getTopBarItems()[1]);
    frames(1);
    pressKey(stage::KeyCode::Enter);
    ASSERT_TRUE(runUntil([this] { return running<ProbeScreen>() != nullptr; }, 2.0));
    EXPECT_EQ(running<ProbeScreen>()->getScreenId(), MY_INFORMATION_SCREEN);
}

TEST_F(HomePageTest, ARecommendedTopicOpensItsDetailsAndBackComesToTheTile)
{
    HomePageScreen* home = openHomePage();
    ASSERT_NE(home, nullptr);
    // The second recommended tile leads to topic 1.
    MySprite* tile = itemWithFlag(home->getCurrentLayer(), "recommendImage", 1);
    ASSERT_NE(tile, nullptr);
    // Page id 2 stands for a topic's details; the page data is then the topic's id as text.
    ASSERT_EQ(tile->getPageId(), 2);
    // A copy, because the tile goes away with the page and the value is needed again after the
    // return.
    const std::string topic = tile->getPageData();
    home->changeFocus(tile);
    frames(2);
    pressKey(stage::KeyCode::Enter);
    ASSERT_TRUE(runUntil([this] { return running<SubjectDetailsScreen>() != nullptr; }));
    EXPECT_EQ(SubjectDetailsScreen::s_subjectId, Globe::stringToInt(topic));
    pressKey(stage::KeyCode::Back);
    // The rebuilt page can be running before anything on it has the focus, so both are waited for.
    ASSERT_TRUE(runUntil([this] { return running<HomePageScreen>() != nullptr && focused() != nullptr; }));
    EXPECT_EQ(focused()->getFlag(), "recommendImage");
    // Both recommended tiles have the same flag; the page data tells that it is the one that was
    // left.
    EXPECT_EQ(focused()->getPageData(), topic);
}

TEST_F(HomePageTest, AnEntryWhoseScreenIsNotInThisBuildChangesNothing)
{
    // As in a build without the store: no screen is made for its id.
    ScreenManager::setScreenFactory(STORE_SCREEN, [] { return nullptr; });
    LogLines log;
    HomePageScreen* home = openHomePage();
    ASSERT_NE(home, nullptr);
    auto* layer = dynamic_cast<ChoicenessLayer*>(home->getCurrentLayer());
    ASSERT_NE(layer, nullptr);
    MyVideoPlayer* tile = layer->getVideoTiles().at(0);
    // The video has to be showing before the press, or finding it visible afterwards would prove
    // nothing.
    ASSERT_TRUE(runUntil([tile] { return tile->getVideoView() && tile->getVideoView()->isVisible(); }, 3.0));

    home->changeFocus(home->getTopBarItems()[3]);
    frames(1);
    pressKey(stage::KeyCode::Enter);
    frames(3);
    EXPECT_EQ(running<HomePageScreen>(), home);
    EXPECT_TRUE(log.contains("20"));
    // The page goes on as before: its video still shows, nothing was
    // remembered for a screen that did not open, and a reload of the page
    // would still rebuild the page.
    EXPECT_TRUE(tile->getVideoView()->isVisible());
    EXPECT_TRUE(tile->getIsVideoVisible());
    EXPECT_EQ(Screen::s_recordFocusRect.count(HOME_PAGE_SCREEN), 0u);
    EXPECT_EQ(ScreenManager::s_curScreenId, HOME_PAGE_SCREEN);
    EXPECT_EQ(ScreenManager::s_saveScreenMap.count(STORE_SCREEN), 0u);
}

TEST_F(HomePageTest, RefusedAccountDataLeavesThePageInert)
{
    // Set before init(), so that the page's own requests already carry an account the service does
    // not know.
    NetHander::userId = "nobody";
    stage::RefPtr<stage::Scene> scene = stage::Scene::create();
    stage::RefPtr<HomePageScreen> screen = stage::make<HomePageScreen>();
    ASSERT_TRUE(screen->init());
    scene->addChild(screen.get());
    // Run directly and not through openHomePage(), whose start screen comes before the page.
    director().runWithScene(scene.get());
    frames(10);
    ASSERT_FALSE(m_trace.toasts().empty());
    EXPECT_EQ(m_trace.toasts().front(), "账号不存在，请重新登录");
    EXPECT_FALSE(screen->isUserDataLoaded());
    // The tabs come in an answer of their own and are built all the same; only the layer, which
    // depends on the account data, is missing.
    EXPECT_EQ(screen->getTabItems().size(), 8u);
    EXPECT_EQ(screen->getCurrentLayer(), nullptr);
}

TEST_F(HomePageTest, MembershipBadgeFollowsTheGrade)
{
    stage::RefPtr<HomePageScreen> screen = stage::make<HomePageScreen>();
    ASSERT_TRUE(screen->init());
    // No answer from the service may come between the cases, as each one looks at the badge left
    // by the answer just played.
    screen->getNetHander()->close();
    struct Case {
        int vipType;
        const char* picture;
    };
    // The order matters: grade 9 comes after 3 and must still show the picture of 3. The doubled
    // ending in the row for grade 2 is the name the page really loads.
    const Case cases[] = {
        {0, "HomePageScreen/a001_img_VIP_normal.png"},
        {1, "HomePageScreen/a001_img_VIP_3.png"},
        {2, "HomePageScreen/a001_img_VIP_2.png.png"},
        {3, "HomePageScreen/a001_img_VIP.png"},
        // Another grade keeps the badge it had.
        {9, "HomePageScreen/a001_img_VIP.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vipType);
        Json::Value data;
        data["VipType"] = c.vipType;
        data["Diamond"] = 5;
        Json::Value answer;
        answer["Result"] = 0;
        answer["Code"] = 0;
        answer["Data"] = Json::FastWriter().write(data);
        screen->call(Json::FastWriter().write(answer), "GetUserData.ashx");
        ASSERT_NE(screen->getVipItem()->getTexture(), nullptr);
        const std::string path = screen->getVipItem()->getTexture()->getPath();
        // Compares only the end of the path, as the directory in front of it depends on where the
        // picture pack lies.
        EXPECT_EQ(path.substr(path.size() - std::string(c.picture).size()), c.picture);
        // Holds for grade 9 too: an unknown grade does not make the page refuse the account data.
        EXPECT_TRUE(screen->isUserDataLoaded());
    }
}
