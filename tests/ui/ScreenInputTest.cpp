// Screen input on the real director: the key filter on the host's clock, key
// mapping, touch dispatch, overlays and the response hook.
#include "UiFixture.h"

#include "screens/home/ErrorHintScreen.h"

#include "stage/NineSliceSprite.h"

namespace {

using uitest::ProbeScreen;
using uitest::UiTest;

// Runs each test against one running ProbeScreen that holds three items. Keys and touches given to
// the director are delivered when a frame runs, so the tests that send input run frames before
// they check its effect.
class ScreenInput : public UiTest {
protected:
    // The items stand 300 apart and are 100 wide, so none overlaps its neighbour: left covers x
    // 250 to 350, middle 550 to 650. The base SetUp() must come first, since it resets the
    // director, makes item.png and installs the host clock.
    void SetUp() override
    {
        UiTest::SetUp();
        screen = show(stage::make<ProbeScreen>());
        // A row of three items; the middle one has the focus.
        left = addItem(screen, stage::Vec2(300, 500));
        middle = addItem(screen, stage::Vec2(600, 500));
        right = addItem(screen, stage::Vec2(900, 500));
        screen->changeFocus(middle);
        frames(1);
    }

    // Keys delivered in the frames that put them `gapMs` apart on the clock.
    void twoKeys(stage::KeyCode code, int gapMs)
    {
        // Thirty frames pass first, so a key from before the call cannot make the filter drop the
        // first one.
        advance(0.5);
        director().dispatchKey(code, true);
        frames(1);
        // Frames of 1/60 s: the second key arrives in the first frame at or past the gap.
        int gapFrames = (gapMs * 60 + 999) / 1000;
        // For 60 ms the formula gives 4599 / 1000 = 4 frames, for 150 ms 9999 / 1000 = 9. One
        // frame less is run here because the first of the two frames below delivers the second
        // key: 3 frames between put the keys 4 frames apart, about 67 ms.
        frames(gapFrames - 1);
        director().dispatchKey(code, true);
        frames(2);
    }

    // The four pointers own nothing: the running scene holds the screen, and the screen holds the
    // items as its children.
    ProbeScreen* screen = nullptr;
    MySprite* left = nullptr;
    MySprite* middle = nullptr;
    MySprite* right = nullptr;
};

// The focus ends on left in this test and in the next one, so it cannot tell a dropped key from
// one that found no target. The leftNoButton() record can: it stays empty when the second key
// never gets past the filter.
TEST_F(ScreenInput, KeysSixtyMillisecondsApartMoveTheFocusOnce)
{
    twoKeys(stage::KeyCode::Left, 60);
    EXPECT_EQ(screen->getFocusButton(), left);
    EXPECT_EQ(screen->leftNoButtons.size(), 0u) << "the second key was dropped, not refused by the search";
}

// Nine frames are 150 ms, more than the 100 ms the filter wants. The first Left goes from middle
// to left, and the second is accepted as well and ends in leftNoButton().
TEST_F(ScreenInput, KeysHundredFiftyMillisecondsApartMoveTheFocusTwice)
{
    twoKeys(stage::KeyCode::Left, 150);
    EXPECT_EQ(screen->getFocusButton(), left);
    EXPECT_EQ(screen->leftNoButtons.size(), 1u) << "the second key found nothing further left";
}

// Other moves nothing, yet the Right that follows within 50 ms is dropped, so a key counts for the
// filter whether or not it maps to an action. After 12 more frames Right is accepted.
TEST_F(ScreenInput, AnUnmappedKeyStillRestartsTheWindow)
{
    advance(0.5);
    director().dispatchKey(stage::KeyCode::Other, true);
    frames(3);  // 50 ms later
    director().dispatchKey(stage::KeyCode::Right, true);
    frames(1);
    EXPECT_EQ(screen->getFocusButton(), middle);
    advance(0.2);
    director().dispatchKey(stage::KeyCode::Right, true);
    frames(2);
    EXPECT_EQ(screen->getFocusButton(), right);
}

TEST_F(ScreenInput, DpadKeysMoveLikeArrowsAndDigitsReachTheScreen)
{
    pressKey(stage::KeyCode::DpadRight);
    EXPECT_EQ(screen->getFocusButton(), right);
    pressKey(stage::KeyCode::DpadLeft);
    EXPECT_EQ(screen->getFocusButton(), middle);
    pressKey(stage::KeyCode::Digit7);
    // ASSERT ends the test when nothing was recorded; reading numbers[0] of an empty vector would
    // be undefined.
    ASSERT_EQ(screen->numbers.size(), 1u);
    EXPECT_EQ(screen->numbers[0], stage::KeyCode::Digit7);
}

TEST_F(ScreenInput, EnterAndCentrePressTheFocusedItem)
{
    pressKey(stage::KeyCode::Enter);
    EXPECT_TRUE(middle->isPress());
    pressKey(stage::KeyCode::DpadCenter);
    EXPECT_TRUE(middle->isPress());
    EXPECT_FALSE(left->isPress());
}

// The focus goes to the last item first, so Right has no target and the hook receives the item
// that holds the focus.
TEST_F(ScreenInput, LeftAndRightWithNothingThereAskTheScreen)
{
    screen->changeFocus(right);
    pressKey(stage::KeyCode::Right);
    ASSERT_EQ(screen->rightNoButtons.size(), 1u);
    EXPECT_EQ(screen->rightNoButtons[0], right);
    pressKey(stage::KeyCode::Up);
    EXPECT_EQ(screen->getFocusButton(), right) << "Up and Down with nothing there do nothing";
}

TEST_F(ScreenInput, BackCallsBack)
{
    pressKey(stage::KeyCode::Back);
    EXPECT_EQ(screen->backCalls, 1);
}

// leftNoButton() is called with the focused item, and a screen without items has none, so Left
// does not get as far as the hook. Back needs no focus.
TEST_F(ScreenInput, WithoutItemsOnlyBackDoesAnything)
{
    ProbeScreen* empty = show(stage::make<ProbeScreen>());
    for (stage::KeyCode code : {stage::KeyCode::Left, stage::KeyCode::Up, stage::KeyCode::Enter})
        pressKey(code);
    EXPECT_TRUE(empty->leftNoButtons.empty());
    pressKey(stage::KeyCode::Back);
    EXPECT_EQ(empty->backCalls, 1);
}

TEST_F(ScreenInput, WithoutAHostClockEveryKeyIsDropped)
{
    // The fixture's scope ends before the null one begins. TearDown() calls reset() again, which
    // does nothing on an empty unique_ptr.
    m_hostScope.reset();
    HostBridge::Scope none(nullptr);
    pressKey(stage::KeyCode::Back);
    pressKey(stage::KeyCode::Back);
    EXPECT_EQ(screen->backCalls, 0);
}

TEST_F(ScreenInput, TapPressesTheItemUnderTheFinger)
{
    tap(stage::Vec2(890, 510));
    advance(0.1);
    EXPECT_TRUE(right->isPress());
    EXPECT_FALSE(middle->isPress());
}

// The new item covers x 570 to 670 and middle 550 to 650, so x = 600 lies in both. Both see the
// touch begin, but the screen keeps one touch node, here the item added last, and the release goes
// to that one.
TEST_F(ScreenInput, TapOnOverlappingItemsPressesBothAndTheLaterGetsTheRelease)
{
    MySprite* over = addItem(screen, stage::Vec2(620, 500));
    director().dispatchTouch(stage::TouchPhase::Began, stage::Vec2(600, 500));
    frames(1);
    EXPECT_EQ(middle->getTouchDownState(), 1);
    EXPECT_EQ(over->getTouchDownState(), 1);
    EXPECT_EQ(screen->getTouchNode(), over);
    director().dispatchTouch(stage::TouchPhase::Ended, stage::Vec2(600, 500));
    advance(0.1);
    EXPECT_TRUE(over->isPress());
    EXPECT_FALSE(middle->isPress()) << "the earlier item never got its release";
}

TEST_F(ScreenInput, TapOnAnItemScrolledOutOfItsListDoesNothing)
{
    stage::RefPtr<MyScrollView> list = MyScrollView::create();
    list->setContentSize(stage::Size(400, 300));
    list->setAnchorPoint(stage::Vec2(0, 1));
    list->setPosition(1000, 900);  // the view spans y 600 to 900
    screen->addChild(list.get());
    stage::RefPtr<MySprite> inside = MySprite::create("item.png");
    inside->setPosition(200, -100);
    list->addItem(inside.get());
    // The item is a child of the list, not of the screen, so the screen is told about it through
    // addMySprite().
    screen->addMySprite(inside.get());
    stage::RefPtr<MySprite> outside = MySprite::create("item.png");
    outside->setPosition(200, -500);  // 400 below the view's bottom
    list->addItem(outside.get());
    screen->addMySprite(outside.get());
    frames(1);

    // Item positions count from the list's top left corner at (1000, 900): (200, -100) lands at
    // (1200, 800), inside the view.
    tap(stage::Vec2(1200, 800));
    advance(0.1);
    EXPECT_TRUE(inside->isPress());
    // 900 - 500 = 400 is the item's own centre but lies under the view's lower edge at 600. The
    // touch-down state stays at -1, where an item that was hit has 1.
    tap(stage::Vec2(1200, 400));
    advance(0.1);
    EXPECT_FALSE(outside->isPress());
    EXPECT_EQ(outside->getTouchDownState(), -1);
}

// Where the touch ends decides, not where it began, which is on left. With the 120 x 60 picture
// the hint covers x 1680 to 1800 and y 60 to 120, so (1750, 90) is on it and (1000, 90) is not.
TEST_F(ScreenInput, TapEndingOnTheBackHintCallsBack)
{
    screen->addBackSprite();
    ASSERT_NE(screen->getBackSprite(), nullptr);
    // The hint's anchor is its bottom right corner at (1800, 60).
    director().dispatchTouch(stage::TouchPhase::Began, stage::Vec2(300, 500));
    frames(1);
    director().dispatchTouch(stage::TouchPhase::Ended, stage::Vec2(1750, 90));
    frames(1);
    EXPECT_EQ(screen->backCalls, 1);
    tap(stage::Vec2(1000, 90));
    EXPECT_EQ(screen->backCalls, 1);
}

TEST_F(ScreenInput, TapOnAFocusActivatedItemMovesTheFocusThere)
{
    right->setIsNotPressed(true);
    tap(stage::Vec2(900, 500));
    advance(0.1);
    EXPECT_EQ(screen->getFocusButton(), right);
    EXPECT_TRUE(right->isPress()) << "gaining the focus presses it";
    EXPECT_FALSE(right->getIsTouch()) << "the tap itself was turned into the focus move";
}

// The second empty answer comes while the first dialog is already a child of the screen, and must
// not stack another one on it.
TEST_F(ScreenInput, EmptyAnswerOpensOneErrorDialogAndFreezesTheScreen)
{
    screen->call("", "GetMenuTab.ashx");
    screen->call("", "GetUserData.ashx");
    int dialogs = 0;
    for (stage::Node* child : screen->getChildren()) {
        if (auto* dialog = dynamic_cast<ErrorHintScreen*>(child)) {
            ++dialogs;
            EXPECT_EQ(dialog->getLocalZOrder(), 300);
            EXPECT_EQ(dialog->getFather(), screen);
        }
    }
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(screen->isKeyboardEnabled());
    EXPECT_FALSE(screen->isTouchEnabled());
    EXPECT_FALSE(screen->isUpdateScheduled());
    EXPECT_EQ(screen->getFocus()->getOpacity(), 0);
    ASSERT_FALSE(screen->enabledCalls.empty());
    EXPECT_FALSE(screen->enabledCalls.back());
    pressKey(stage::KeyCode::Back);
    EXPECT_EQ(screen->backCalls, 0) << "the dialog ignores Back and the screen gets no keys";
}

TEST_F(ScreenInput, AnswerWithDataLeavesTheScreenAlone)
{
    size_t children = screen->getChildrenCount();
    screen->call("{\"Result\":0}", "GetMenu.ashx");
    EXPECT_EQ(screen->getChildrenCount(), children);
    EXPECT_TRUE(screen->isKeyboardEnabled());
}

// The dialog is not shown through show(), so the test calls init() itself. Its RefPtr keeps the
// dialog alive after removeScreen(), which lets the parent be read afterwards.
TEST_F(ScreenInput, DialogOverTheScreenTakesTheInputUntilItGivesItBack)
{
    stage::RefPtr<ProbeScreen> dialog = stage::make<ProbeScreen>(HINT_SCREEN);
    ASSERT_TRUE(dialog->init());
    MySprite* button = addItem(dialog.get(), stage::Vec2(960, 300));
    button->setDefaultFocus(true, dialog.get());
    screen->addScreen(dialog.get());
    frames(1);
    EXPECT_EQ(dialog->getLocalZOrder(), 200);
    EXPECT_EQ(screen->getFocus()->getOpacity(), 0);
    EXPECT_TRUE(dialog->isKeyboardEnabled());

    pressKey(stage::KeyCode::Back);
    EXPECT_EQ(dialog->backCalls, 1);
    EXPECT_EQ(screen->backCalls, 0);

    screen->removeScreen(dialog.get());
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(screen->getFocus()->getOpacity(), 255);
    EXPECT_TRUE(screen->isUpdateScheduled());
    pressKey(stage::KeyCode::Back);
    EXPECT_EQ(screen->backCalls, 1);
}

// The counterpart of the test above: with the touch flag set, addScreen() leaves the focus frame
// at opacity 255 instead of 0. The flag is global and SetUp() does not touch it, so the test puts
// it back itself.
TEST_F(ScreenInput, TouchBuildKeepsTheFocusFrameUnderADialog)
{
    Globe::isTouchVersion = true;
    stage::RefPtr<ProbeScreen> dialog = stage::make<ProbeScreen>(HINT_SCREEN);
    ASSERT_TRUE(dialog->init());
    screen->addScreen(dialog.get());
    Globe::isTouchVersion = false;
    EXPECT_EQ(screen->getFocus()->getOpacity(), 255);
}

// Uses no fixture, as the action works on a static flag alone. The flag is cleared before and
// after, because a static keeps its value from test to test.
TEST(ScreenHostAction, StartGameCallBackSetsTheFlagAndNothingElseDoes)
{
    Screen::s_isCancelWait = false;
    Screen::myDoAction("somethingElse", "");
    EXPECT_FALSE(Screen::s_isCancelWait);
    Screen::myDoAction("startGameCallBack", "");
    EXPECT_TRUE(Screen::s_isCancelWait);
    Screen::s_isCancelWait = false;
}

}  // namespace
