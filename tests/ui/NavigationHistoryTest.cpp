// Screens replacing one another through ScreenManager, on the director's
// virtual clock: children record where their parent's focus and list were,
// Back rebuilds the parent and restores them.
#include "UiFixture.h"

#include "screens/home/ErrorHintScreen.h"
#include "screens/home/HomePageScreen.h"
#include "screens/home/StartScreen.h"
#include "screens/launch/GameDetailsScreen.h"

#include "stage/HttpClient.h"

namespace {

using uitest::UiTest;

// A screen of `count` items in one column of a scrolling list, the first one
// the default focus. Item i sits at list y = -150 - 250 i.
class ListScreen : public Screen {
public:
    // The pre-increment gives each instance its own serial, which stays the same for the life of
    // the object. Tests compare serials rather than pointers to prove that a screen was rebuilt.
    ListScreen(SCREEN_ID id, int count, float itemSize = 100)
        : Screen(id), count(count), itemSize(itemSize), serial(++s_serials)
    {
    }

    // Items go both into the list, which scrolls them, and to addMySprite, which makes them known
    // to the screen. The local RefPtrs end with init, so the raw pointers kept in list and items
    // own nothing and are good only while this screen lives.
    bool init() override
    {
        if (!Screen::init())
            return false;
        stage::RefPtr<MyScrollView> view = MyScrollView::create();
        view->setContentSize(stage::Size(1920, 800));
        view->setAnchorPoint(stage::Vec2(0, 1));
        view->setPosition(0, 900);
        addChild(view.get());
        list = view.get();
        // A zero scrollViewPos stands for no recorded position. The list then keeps the place it
        // has after creation, whose inner y the tests below expect to be 800.
        if (scrollViewPos != stage::Vec2(0, 0))
            list->setInnerPosition(scrollViewPos);
        for (int i = 0; i < count; ++i) {
            stage::RefPtr<MySprite> item = MySprite::create("item.png");
            // The view is 800 high, so item 2 at -650 still fits while item 3 at -900 lies below
            // the edge. Moving the focus down three times therefore has to scroll the list, which
            // the position checks rely on.
            item->setPosition(400, -150 - 250.0f * i);
            item->setLoadImageSize(stage::Size(itemSize, itemSize));
            item->setFlag("item" + std::to_string(i));
            list->addItem(item.get());
            addMySprite(item.get());
            items.push_back(item.get());
        }
        // A count of 0 is a legal case: the screen then asks for no default focus and ends up
        // without a focus button.
        if (!items.empty())
            items[0]->setDefaultFocus(true, this);
        return true;
    }

    // The running scroll is stopped before the position is read. Otherwise the list could move on
    // after the reading, and the recorded place would not be where it was left.
    void updateScrollViewPos() override
    {
        list->stopInnerAllAction();
        scrollViewPos = list->getInnerPosition();
    }

    int focusedIndex() const
    {
        // Returns the first selected item, or -1 when none has the focus, as happens while a
        // recorded focus is still waiting for its match.
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i]->isSelect())
                return int(i);
        }
        return -1;
    }

    int count;
    float itemSize;
    // Tells screens apart: a rebuilt screen may be given the address of the
    // one it replaces.
    int serial;
    static int s_serials;
    MyScrollView* list = nullptr;
    std::vector<MySprite*> items;
};

int ListScreen::s_serials = 0;

class NavigationHistory : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        for (SCREEN_ID id : {HOME_PAGE_SCREEN, GAME_DETAILS_SCREEN, HISTORY_SCREEN, STRATEGY_DETAILS_SCREEN})
            ScreenManager::setScreenFactory(id, [id] { return new ListScreen(id, 6); });
    }

    static ListScreen* running()
    {
        stage::Scene* scene = director().getRunningScene();
        // The empty check must come before front(), which is undefined on an empty container. The
        // cast also gives null when the running scene holds some other kind of screen.
        if (!scene || scene->getChildren().empty())
            return nullptr;
        return dynamic_cast<ListScreen*>(scene->getChildren().front());
    }

    // Starts the run on `id` and lets its first frames pass.
    ListScreen* start(SCREEN_ID id)
    {
        director().runWithScene(ScreenManager::getScene(id).get());
        frames(2);
        return running();
    }

    // Lets a 0.3 s scene change finish and the new screen settle.
    static ListScreen* settle()
    {
        // Twice the length of the scene change, which leaves another 0.3 s for the new screen to
        // restore its focus and list.
        advance(0.6);
        return running();
    }

    static void down(int times)
    {
        for (int i = 0; i < times; ++i)
            pressKey(stage::KeyCode::Down);
        advance(1.0);  // the list's scroll
    }
};

TEST_F(NavigationHistory, BackRestoresTheParentsFocusAndListPosition)
{
    ListScreen* home = start(HOME_PAGE_SCREEN);
    ASSERT_NE(home, nullptr);
    // The serial and, below, the list position are copied while home is alive. After the switch
    // the old pointer must not be used to read them.
    const int homeSerial = home->serial;
    EXPECT_EQ(home->focusedIndex(), 0);
    down(3);
    ASSERT_EQ(home->focusedIndex(), 3);
    const stage::Vec2 listPosition = home->list->getInnerPosition();
    EXPECT_GT(listPosition.y, 800) << "the list followed the focus down";

    ScreenManager::switchToChildScreen(home, GAME_DETAILS_SCREEN);
    ListScreen* details = settle();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->getScreenId(), GAME_DETAILS_SCREEN);
    EXPECT_EQ(details->focusedIndex(), 0);
    // The map leads from the child's id to its parent's id; this entry is what Back looks up.
    EXPECT_EQ(ScreenManager::s_saveScreenMap.at(GAME_DETAILS_SCREEN), HOME_PAGE_SCREEN);

    ScreenManager::backToPreviousScreen(details);
    ListScreen* rebuilt = settle();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt->serial, homeSerial);
    EXPECT_EQ(rebuilt->getScreenId(), HOME_PAGE_SCREEN);
    EXPECT_EQ(rebuilt->focusedIndex(), 3);
    EXPECT_EQ(rebuilt->list->getInnerPosition(), listPosition);
    EXPECT_EQ(rebuilt->getPressedFocusBuf(), stage::Rect::zero()) << "the record was used up";
}

TEST_F(NavigationHistory, ChildLeftBackwardsStartsAtItsDefaultFocusNextTime)
{
    ListScreen* home = start(HOME_PAGE_SCREEN);
    ScreenManager::switchToChildScreen(home, GAME_DETAILS_SCREEN);
    ListScreen* details = settle();
    down(2);
    // Leaving for a child records where details stood, here item 2, so that Back from the guide
    // can restore it.
    ScreenManager::switchToChildScreen(details, STRATEGY_DETAILS_SCREEN);
    ListScreen* guide = settle();
    ScreenManager::backToPreviousScreen(guide);
    details = settle();
    EXPECT_EQ(details->focusedIndex(), 2) << "restored on the way back from its own child";

    // Leaving details by Back has the opposite effect of opening a child from it: nothing may be
    // kept for its next visit. Its index was 2 here, yet the next opening has to start at item 0
    // with the list at rest.
    ScreenManager::backToPreviousScreen(details);
    home = settle();
    ScreenManager::switchToChildScreen(home, GAME_DETAILS_SCREEN);
    details = settle();
    EXPECT_EQ(details->focusedIndex(), 0);
    EXPECT_EQ(details->list->getInnerPosition().y, 800);
}

TEST_F(NavigationHistory, BackLeadsToTheLatestParent)
{
    ListScreen* home = start(HOME_PAGE_SCREEN);
    ScreenManager::switchToChildScreen(home, HISTORY_SCREEN);
    ListScreen* history = settle();
    ScreenManager::switchToChildScreen(history, GAME_DETAILS_SCREEN);
    ListScreen* details = settle();
    // Details was opened from the history screen, so its link names that one, although the run
    // began on the home page.
    ScreenManager::backToPreviousScreen(details);
    EXPECT_EQ(settle()->getScreenId(), HISTORY_SCREEN);
}

TEST_F(NavigationHistory, ScreenLeftWithoutFocusForgetsARecordItHasApplied)
{
    // The record tells of a place the user has left since (the focused item
    // went away with its list); the scroll position is recorded anew with
    // this leaving, so restoring the old focus would match nothing.
    ListScreen* home = start(HOME_PAGE_SCREEN);
    down(1);
    ScreenManager::switchToChildScreen(home, GAME_DETAILS_SCREEN);
    ListScreen* details = settle();
    ScreenManager::backToPreviousScreen(details);
    home = settle();
    ASSERT_EQ(home->focusedIndex(), 1);
    // An applied record stays in the map. Without this check the count of 0 at the end could be
    // met by a record that was never there.
    ASSERT_EQ(Screen::s_recordFocusRect.count(HOME_PAGE_SCREEN), 1u);
    // Takes the focus away without giving it to another item, so the following saveFocus finds
    // nothing to record and drops the old entry.
    home->getFocusButton()->setSelect(false);
    home->saveFocus();
    EXPECT_EQ(Screen::s_recordFocusRect.count(HOME_PAGE_SCREEN), 0u);
}

TEST_F(NavigationHistory, ScreenLeftBeforeItsRecordFoundItsItemKeepsTheRecord)
{
    ListScreen* home = start(HOME_PAGE_SCREEN);
    down(1);
    ScreenManager::switchToChildScreen(home, GAME_DETAILS_SCREEN);
    ListScreen* details = settle();
    // Copied by value, so that the comparison at the end is with the record as it was before the
    // home page came back.
    const stage::Rect recorded = Screen::s_recordFocusRect.at(HOME_PAGE_SCREEN);
    // The home page comes back without its items yet (its list has not come).
    ScreenManager::setScreenFactory(HOME_PAGE_SCREEN, [] { return new ListScreen(HOME_PAGE_SCREEN, 0); });
    ScreenManager::backToPreviousScreen(details);
    home = settle();
    ASSERT_EQ(home->getFocusButton(), nullptr);
    // Again there is no focus to save, but this time the record has not been applied. It must
    // survive, since the items it belongs to may still arrive.
    home->saveFocus();
    EXPECT_EQ(Screen::s_recordFocusRect.at(HOME_PAGE_SCREEN), recorded);
}

TEST_F(NavigationHistory, ScreenThatDoesNotSaveItsFocusRecordsNone)
{
    ListScreen* home = start(HOME_PAGE_SCREEN);
    // The screen does have a focused item at this point, so only this flag keeps saveFocus from
    // writing a record.
    home->setNeedSaveDefaultFocas(false);
    home->saveFocus();
    EXPECT_EQ(Screen::s_recordFocusRect.count(HOME_PAGE_SCREEN), 0u);
}

TEST_F(NavigationHistory, AfterClearingAllRecordsNoScreenRestoresAnything)
{
    ListScreen* home = start(HOME_PAGE_SCREEN);
    down(3);
    ScreenManager::switchToChildScreen(home, GAME_DETAILS_SCREEN);
    ListScreen* details = settle();
    Screen::clearAllRecordData();  // as the login and log-out dialogs do
    ScreenManager::backToPreviousScreen(details);
    home = settle();
    // Item 3 and a scrolled list were recorded on leaving. With the records cleared, both values
    // are those of a fresh screen: index 0 and y 800.
    EXPECT_EQ(home->focusedIndex(), 0);
    EXPECT_EQ(home->list->getInnerPosition().y, 800);
}

TEST_F(NavigationHistory, ReloadKeepsTheRecordedFocus)
{
    ListScreen* home = start(HOME_PAGE_SCREEN);
    down(2);
    ScreenManager::switchToChildScreen(home, GAME_DETAILS_SCREEN);
    ScreenManager::backToPreviousScreen(settle());
    home = settle();
    ASSERT_EQ(home->focusedIndex(), 2);
    const int homeSerial = home->serial;
    // Reloading replaces the instance, hence the new serial, but the focus recorded for this id is
    // still applied to the new one.
    ScreenManager::reloadScreen();
    ListScreen* reloaded = settle();
    EXPECT_NE(reloaded->serial, homeSerial);
    EXPECT_EQ(reloaded->focusedIndex(), 2);
}

TEST_F(NavigationHistory, ErrorDialogReloadsTheScreenUnderIt)
{
    ListScreen* home = start(HOME_PAGE_SCREEN);
    const int homeSerial = home->serial;
    // This brings up the error dialog over the home page. Two frames pass before the key press so
    // that the dialog is there to receive it.
    home->call("", "GetMenuTab.ashx");
    frames(2);
    pressKey(stage::KeyCode::Enter);  // the dialog's only button has the focus
    ListScreen* reloaded = settle();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_NE(reloaded->serial, homeSerial);
    EXPECT_EQ(reloaded->getScreenId(), HOME_PAGE_SCREEN);
    // Key presses went to the dialog before, so the rebuilt screen has to be listening for them
    // itself.
    EXPECT_TRUE(reloaded->isKeyboardEnabled());
}

TEST_F(NavigationHistory, RecordOfAnotherSizeIsNeverMatchedAndTheScreenSettlesOnItsDefaultFocus)
{
    ListScreen* home = start(HOME_PAGE_SCREEN);
    down(1);
    ScreenManager::switchToChildScreen(home, GAME_DETAILS_SCREEN);
    ListScreen* details = settle();
    // The home page comes back with items one unit larger.
    ScreenManager::setScreenFactory(HOME_PAGE_SCREEN, [] { return new ListScreen(HOME_PAGE_SCREEN, 6, 101); });
    ScreenManager::backToPreviousScreen(details);
    // settle() is not used here: the clock stops just after the scene change, while the grace
    // period is still running. The record holds a size of 100 and the items now measure 101, so
    // none matches and the focus stays at -1.
    advance(ScreenManager::kTransitionSeconds + 0.05);
    home = running();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->focusedIndex(), -1) << "the default focus waits while the record may still match";
    EXPECT_TRUE(home->hasPressedFocusBuf());
    // Nothing more is on its way: a remote must not be left without a focus.
    advance(Screen::kFocusGraceSeconds + 0.1);
    EXPECT_EQ(home->focusedIndex(), 0);
    EXPECT_FALSE(home->hasPressedFocusBuf());
}

TEST_F(NavigationHistory, BackWithoutARecordedParentGoesHome)
{
    uitest::LogCapture log;
    // Started directly rather than through switchToChildScreen, so no parent is recorded for this
    // id and Back has to fall back on the home page.
    ListScreen* history = start(HISTORY_SCREEN);
    ScreenManager::backToPreviousScreen(history);
    ListScreen* home = settle();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->getScreenId(), HOME_PAGE_SCREEN);
    EXPECT_TRUE(log.contains("was not opened as a child"));
}

TEST_F(NavigationHistory, IdsWithoutAScreenBuildNothingAndTheRunningScreenStays)
{
    uitest::LogCapture log;
    // An id without a screen gives a null scene and a log line. This differs from a screen whose
    // init fails, which still yields a scene, only an empty one.
    for (SCREEN_ID id : {EXIT_SCREEN, LOGIN_SCREEN, ERROR_HINT_SCREEN, UNUSED_SCREEN_10, UNUSED_SCREEN_18})
        EXPECT_EQ(ScreenManager::getScene(id), nullptr) << id;
    EXPECT_TRUE(log.contains("no screen is built for id 11"));
    ListScreen* home = start(HOME_PAGE_SCREEN);
    ScreenManager::switchToChildScreen(home, UNUSED_SCREEN_17);
    // Comparing pointers is enough here, as the running screen was not replaced and its address
    // cannot have been reused.
    EXPECT_EQ(settle(), home);
}

TEST_F(NavigationHistory, ScreenWhoseCreationFailsLeavesAnEmptyScene)
{
    struct Failing : Screen {
        Failing() : Screen(SEARCH_SCREEN) {}
        bool init() override { return false; }
    };
    ScreenManager::setScreenFactory(SEARCH_SCREEN, [] { return new Failing(); });
    stage::RefPtr<stage::Scene> scene = ScreenManager::getScene(SEARCH_SCREEN);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The current id is set even though the screen could not be created.
    EXPECT_EQ(ScreenManager::s_curScreenId, SEARCH_SCREEN);
}

TEST_F(NavigationHistory, SwitchingScreensDropsItemsWaitingForPictures)
{
    ListScreen* home = start(HOME_PAGE_SCREEN);
    // Listed by hand, without a download. The list is static and holds plain pointers, so an entry
    // left behind by the switch would outlive the item it points to.
    Screen::vecDownLoadSprite.push_back(home->items[0]);
    ScreenManager::switchToChildScreen(home, GAME_DETAILS_SCREEN);
    EXPECT_TRUE(Screen::vecDownLoadSprite.empty());
}

}  // namespace

namespace {

TEST_F(NavigationHistory, TheScreensOfThisBuildAreBuiltWithoutRegistration)
{
    // Removes the factories that SetUp registered, so that getScene falls back on the screens it
    // builds by itself.
    ScreenManager::clearScreenFactories();
    // The empty transport swallows the requests these real screens make, so the test needs no
    // server.
    NetHander::setTransportForTesting([](stage::HttpRequest*) {});
    struct Row {
        SCREEN_ID id;
        bool (*isExpected)(Screen*);
    } rows[] = {
        {START_SCREEN, [](Screen* s) { return dynamic_cast<StartScreen*>(s) != nullptr; }},
        {HOME_PAGE_SCREEN, [](Screen* s) { return dynamic_cast<HomePageScreen*>(s) != nullptr; }},
        {GAME_DETAILS_SCREEN, [](Screen* s) { return dynamic_cast<GameDetailsScreen*>(s) != nullptr; }},
    };
    for (const Row& row : rows) {
        stage::RefPtr<stage::Scene> scene = ScreenManager::getScene(row.id);
        ASSERT_NE(scene, nullptr) << row.id;
        // Asserted rather than expected, because front() below must not be called on an empty
        // list.
        ASSERT_EQ(scene->getChildrenCount(), 1u) << row.id;
        auto* screen = dynamic_cast<Screen*>(scene->getChildren().front());
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(row.isExpected(screen)) << row.id;
        EXPECT_EQ(screen->getScreenId(), row.id);
    }
    // The transport is a static setting and would otherwise stay in place for the tests that
    // follow.
    NetHander::setTransportForTesting(nullptr);
}

}  // namespace
