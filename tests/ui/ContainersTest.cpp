// Scroll list, tab layer and pager: content size, scrolling that follows the
// focus, a tab bar above a layer, the first focus of a layer, the pager's drag
// thresholds, and touches shared between a screen and its pager.
#include "UiFixture.h"

#include "screens/home/ErrorHintScreen.h"
#include "ui/MyLayer.h"
#include "ui/MyPageView.h"
#include "ui/VideoTile.h"

#include "stage/DrawNode.h"

namespace {

using uitest::ProbeScreen;
using uitest::UiTest;

// Checks how scroll lists, tab pages and a pager move and hand over the focus, by driving them on
// a probe screen and reading positions and flags back. Fixtures build the widgets in SetUp;
// helpers such as focus() and drag() cause one change, and frames() or advance() let it be
// processed and its animation run. Inner y equals the view height at the top of a list and grows
// as the list scrolls down, while items below the top have a negative y. MyLayer's switch flag is
// static and outlives a test, so the tests that read it clear it before and after.
class Containers : public UiTest {};

// Content size.
struct InnerSizeCase {
    const char* name;
    float viewHeight;
    float padding;
    std::vector<float> itemBottoms;  // item y minus half its pressed height
    // The larger of the view height and the lowest edge's depth plus padding: 1000 + 100 = 1100
    // beats 600, while 300 + 100 = 400 does not.
    float expectedHeight;
};

// GoogleTest finds this by argument lookup and prints a failing row by its name, not as raw bytes.
void PrintTo(const InnerSizeCase& row, std::ostream* out) { *out << row.name; }

class InnerSize : public UiTest, public ::testing::WithParamInterface<InnerSizeCase> {};

TEST_P(InnerSize, IsTheLowestItemPlusPaddingButAtLeastTheView)
{
    const InnerSizeCase& row = GetParam();
    stage::RefPtr<MyScrollView> list = MyScrollView::create();
    list->setContentSize(stage::Size(800, row.viewHeight));
    list->setBottomPadding(row.padding);
    for (float bottom : row.itemBottoms) {
        stage::RefPtr<MySprite> item = MySprite::create("item.png");
        // Half of the 100 high pressed rect lies below the position, so 50 is added to put the
        // lower edge at the wanted value: -1000 gives y -950.
        item->setPosition(100, bottom + 50);
        item->setPressedRect(stage::Rect(0, 0, 100, 100), nullptr);
        list->addItem(item.get());
    }
    list->updateInnerSize();
    EXPECT_EQ(list->getInnerSize(), stage::Size(800, row.expectedHeight));
}

// The empty row has no lowest item and falls back to the view height. In the last row the item at
// 50 lies above the top edge and adds nothing; -900 gives 900 + 100 = 1000.
const InnerSizeCase kInnerSizeCases[] = {
    {"LongListGetsPaddingBelowItsLowestItem", 600, 100, {-200, -1000, -500}, 1100},
    {"ShortListIsAsHighAsItsView", 600, 100, {-300}, 600},
    {"EmptyListIsAsHighAsItsView", 600, 100, {}, 600},
    {"ItemsAboveTheTopDoNotCount", 600, 100, {50, -900}, 1000},
};

// The row name becomes part of the test name, so it must be unique and must not contain spaces.
INSTANTIATE_TEST_SUITE_P(Rows, InnerSize, ::testing::ValuesIn(kInnerSizeCases),
                         [](const ::testing::TestParamInfo<InnerSizeCase>& info) { return std::string(info.param.name); });

// The top is inner y 600, the view height. 699 is 99 units down and still counts as the top; 700
// is exactly 100 down and does not.
TEST_F(Containers, ListIsAtItsTopUntilAHundredUnitsDown)
{
    stage::RefPtr<MyScrollView> list = MyScrollView::create();
    list->setContentSize(stage::Size(800, 600));
    EXPECT_EQ(list->getInnerPosition(), stage::Vec2(0, 600)) << "a new size returns to the top";
    EXPECT_TRUE(list->getIsMaxTopPos());
    list->setInnerPosition(stage::Vec2(0, 699));
    EXPECT_TRUE(list->getIsMaxTopPos());
    list->setInnerPosition(stage::Vec2(0, 700));
    EXPECT_FALSE(list->getIsMaxTopPos());
    list->resetInnerPosition();
    EXPECT_EQ(list->getInnerPosition(), stage::Vec2(0, 600));
}

// The y given to a horizontal list is dropped: (-300, 900) is stored as (-300, 0).
TEST_F(Containers, HorizontalListMovesOnlyAlongX)
{
    stage::RefPtr<MyScrollView> list = MyScrollView::create();
    list->setContentSize(stage::Size(800, 600));
    list->setViewDirection(MyScrollView::HORIZONTAL);
    list->setInnerPosition(stage::Vec2(-300, 900));
    EXPECT_EQ(list->getInnerPosition(), stage::Vec2(-300, 0));
}

// Adding items does not resize the list at once; the height stays 600 until a frame has run. The
// item at -1400 reaches down to -1450, and the list adds 100 of padding although none is set here.
TEST_F(Containers, FirstFrameSizesTheListAfterItsItemsArrived)
{
    ProbeScreen* screen = show(stage::make<ProbeScreen>());
    stage::RefPtr<MyScrollView> list = MyScrollView::create();
    list->setContentSize(stage::Size(800, 600));
    screen->addChild(list.get());
    for (float y : {-100.0f, -1400.0f}) {
        stage::RefPtr<MySprite> item = MySprite::create("item.png");
        item->setPosition(100, y);
        list->addItem(item.get());
        screen->addMySprite(item.get());
    }
    EXPECT_EQ(list->getInnerSize().height, 600);
    frames(1);
    EXPECT_EQ(list->getInnerSize().height, 1450 + 100);
}

// The list follows the focus: rows of (item y, inner y before) -> inner y after.
class ListFollowsFocus : public UiTest {
protected:
    // The view hangs from its top left corner at y 900, so it covers y 100 to 900 on the screen.
    // The items stand at -150, -400, -650, -900, -1150 and -1400. An item is centred when inner y
    // plus item y is 400, and the tests expect the result to be kept between 800 (top) and 1550
    // (end of the content).
    void SetUp() override
    {
        UiTest::SetUp();
        screen = show(stage::make<ProbeScreen>());
        stage::RefPtr<MyScrollView> view = MyScrollView::create();
        view->setContentSize(stage::Size(1920, 800));
        view->setAnchorPoint(stage::Vec2(0, 1));
        view->setPosition(0, 900);
        screen->addChild(view.get());
        list = view.get();
        for (int i = 0; i < 6; ++i) {
            stage::RefPtr<MySprite> item = MySprite::create("item.png");
            item->setPosition(400, -150 - 250.0f * i);  // the lowest ends at -1450: inner height 1550
            list->addItem(item.get());
            screen->addMySprite(item.get());
            items.push_back(item.get());
        }
        // Sizes the list before a test moves the focus, so that a scroll is limited by the real
        // content height.
        frames(1);
    }

    // The frame picks up the new focus and starts the scroll; the 0.6 s then carry it past its
    // end, so the caller reads a resting position.
    void focus(int index)
    {
        screen->changeFocus(items[size_t(index)]);
        frames(1);
        advance(0.6);  // the 0.5 s scroll
    }

    ProbeScreen* screen = nullptr;
    MyScrollView* list = nullptr;
    // Not owned here: the local references end in SetUp, so the items live only as long as
    // something else, such as the list, holds them.
    std::vector<MySprite*> items;
};

// 400 + 650 = 1050 puts the item on the middle line, and this lies inside the range from 800 to
// 1550.
TEST_F(ListFollowsFocus, ItemBelowTheMiddleComesToTheMiddle)
{
    focus(2);  // y -650: 250 below the middle
    EXPECT_FLOAT_EQ(list->getInnerPosition().y, 1050);
}

TEST_F(ListFollowsFocus, ItemNearTheEndStopsAtTheBottom)
{
    focus(2);
    focus(5);  // would need 1800; the content ends at 1550
    EXPECT_FLOAT_EQ(list->getInnerPosition().y, 1550);
}

// Centring the first item would need 400 + 150 = 550, which is before the start of the content, so
// the list stops at 800. focus(5) comes first to make the return a real scroll.
TEST_F(ListFollowsFocus, ItemNearTheTopReturnsToTheTop)
{
    focus(5);
    focus(0);
    EXPECT_FLOAT_EQ(list->getInnerPosition().y, 800);
}

TEST_F(ListFollowsFocus, ItemAtTheMiddleDoesNotMove)
{
    focus(1);  // y -400: exactly at the middle of 800
    EXPECT_FLOAT_EQ(list->getInnerPosition().y, 800);
}

// The clip is the list's area on the screen: its top is at 900 and it is 800 high, so it starts at
// y 100.
TEST_F(ListFollowsFocus, FocusFrameIsClippedToTheList)
{
    focus(1);
    const std::vector<stage::Rect>& clip = screen->getStencilNode()->getSolidRects();
    ASSERT_EQ(clip.size(), 1u);
    EXPECT_EQ(clip[0], stage::Rect(0, 100, 1920, 800));
    // An item outside any list lets the frame show anywhere.
    MySprite* loose = addItem(screen, stage::Vec2(1500, 1000));
    screen->changeFocus(loose);
    frames(1);
    EXPECT_EQ(screen->getStencilNode()->getSolidRects()[0], stage::Rect(0, 0, 1920, 1080));
}

// The item's position is relative to the inner node and must be converted before it can be
// compared with the frame's. The result, 100 + 1050 - 650 = 500, is the middle of the view on the
// screen.
TEST_F(ListFollowsFocus, FrameFollowsTheItemAsTheListMoves)
{
    screen->changeFocus(items[2]);
    frames(1);
    advance(0.6);
    const stage::Vec2 world = list->getInnerNode()->convertToWorldSpace(items[2]->getPosition());
    EXPECT_EQ(screen->getFocus()->getPosition(), world);
    EXPECT_EQ(world, stage::Vec2(400, 100 + 1050 - 650));
}

// A tab bar above a layer, tied together as the home page does.
class TabBarAboveLayer : public UiTest {
protected:
    // Tabs and grid columns share the x values 300, 600 and 900, so tabs[n] is straight above
    // grid[n]; the second row is grid[3] to grid[5]. The layer is the page of the middle tab,
    // which lets tests tell the nearest tab from the owning one.
    void SetUp() override
    {
        UiTest::SetUp();
        screen = show(stage::make<ProbeScreen>());
        for (int i = 0; i < 3; ++i) {
            stage::RefPtr<MySprite> tab = MySprite::create("item.png");
            tab->setPosition(300 + 300.0f * i, 950);
            tab->setLoadImageSize(stage::Size(150, 50));
            tab->setIsNotPressed(true);
            tab->setIsShowFocus(false);
            tab->setTabType(MyButton::TAB_VERTICAL_ONLY);
            tab->setSelectedScale(1.0f);
            tab->setZValue(-1);
            screen->addChild(tab.get(), 5);
            tabs.push_back(tab.get());
        }
        stage::RefPtr<MyLayer> made = stage::make<MyLayer>();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test goes on
        // with a null layer.
        ASSERT_TRUE(made->init(screen));
        screen->addChild(made.get(), 10);
        layer = made.get();
        // A grid of 2 rows of 3, under the tabs, on the second tab's page.
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 3; ++column) {
                stage::RefPtr<MySprite> item = MySprite::create("item.png");
                item->setPosition(300 + 300.0f * column, -300 - 250.0f * row);
                item->setLoadImageSize(stage::Size(200, 200));
                layer->getScrollView()->addItem(item.get());
                layer->addMySprite(item.get());
                grid.push_back(item.get());
            }
        }
        // Items, tabs, layer id and parent flag are all in place before the update below. The id
        // is an index into the tabs, so 1 means the middle one.
        layer->setTabSpriteVec(tabs);
        layer->setLayerId(1);
        layer->setIsSetParent(true);
        layer->update(kFrame);
        // Every test here starts on the middle tab, with a neighbour on either side. The frame
        // lets the focus take effect, including the press a tab gets with it.
        screen->changeFocus(tabs[1]);
        frames(1);
    }

    MyButton* focused() const { return screen->getFocusButton(); }

    ProbeScreen* screen = nullptr;
    MyLayer* layer = nullptr;
    std::vector<MySprite*> tabs;
    std::vector<MySprite*> grid;
};

// The two links differ: isMyParents() holds for all three tabs, while getMySelfParent() gives just
// the page's own tab. Sprite ids count from 0 in the order of adding, so grid[4] has id 4.
TEST_F(TabBarAboveLayer, ItemsTreatEveryTabAsParentAndTheirOwnAsSelfParent)
{
    for (MySprite* item : grid) {
        for (MySprite* tab : tabs)
            EXPECT_TRUE(item->isMyParents(tab));
        EXPECT_EQ(item->getMySelfParent(), tabs[1]);
    }
    EXPECT_EQ(grid[4]->getSpriteId(), 4);
}

TEST_F(TabBarAboveLayer, TabsMoveAmongTabsAndDownIntoThePage)
{
    pressKey(stage::KeyCode::Right);
    EXPECT_EQ(focused(), tabs[2]);
    pressKey(stage::KeyCode::Left);
    pressKey(stage::KeyCode::Left);
    EXPECT_EQ(focused(), tabs[0]);
    pressKey(stage::KeyCode::Down);
    EXPECT_EQ(focused(), grid[0]);
}

// No confirm key is sent; the press comes with the focus itself.
TEST_F(TabBarAboveLayer, TabIsPressedWhenItGetsTheFocus)
{
    EXPECT_TRUE(tabs[1]->isPress());
    pressKey(stage::KeyCode::Right);
    EXPECT_TRUE(tabs[2]->isPress());
}

// Going by position alone, Up would reach tabs[2], right above grid[2]. The item's self parent
// takes precedence.
TEST_F(TabBarAboveLayer, UpFromThePageGoesToItsOwnTab)
{
    screen->changeFocus(grid[2]);  // under the third tab
    frames(1);
    pressKey(stage::KeyCode::Up);
    EXPECT_EQ(focused(), tabs[1]);
}

// The path is grid 0, 1, 4, 5. The last Right finds nothing beyond the third column, so the focus
// stays and the miss is recorded once.
TEST_F(TabBarAboveLayer, PageItemsMoveAmongThemselves)
{
    screen->changeFocus(grid[0]);
    frames(1);
    pressKey(stage::KeyCode::Right);
    EXPECT_EQ(focused(), grid[1]);
    pressKey(stage::KeyCode::Down);
    EXPECT_EQ(focused(), grid[4]);
    pressKey(stage::KeyCode::Right);
    pressKey(stage::KeyCode::Right);
    EXPECT_EQ(focused(), grid[5]);
    EXPECT_EQ(screen->rightNoButtons.size(), 1u) << "the page's edge is the home page's to handle";
}

// With three tabs the valid ids are 0 to 2. For 7 the item still accepts the tabs as parents but
// gets none of its own, and the bad id is logged.
TEST_F(TabBarAboveLayer, LayerIdOutsideTheTabsLeavesTheSelfParentUnset)
{
    uitest::LogCapture log;
    stage::RefPtr<MyLayer> other = stage::make<MyLayer>();
    ASSERT_TRUE(other->init(screen));
    stage::RefPtr<MySprite> item = MySprite::create("item.png");
    other->getScrollView()->addItem(item.get());
    other->addMySprite(item.get());
    other->setTabSpriteVec(tabs);
    other->setLayerId(7);
    other->setParentAllSprite();
    EXPECT_EQ(item->getMySelfParent(), nullptr);
    EXPECT_TRUE(item->isMyParents(tabs[0]));
    EXPECT_TRUE(log.contains("layer id 7 has no tab"));
}

// Both corners come from the upper row: grid[0] at x 300 and grid[2] at x 900. FOCUS_NONE changes
// nothing, so the last focus stays.
TEST_F(TabBarAboveLayer, SlidingInFocusesTheTopLeftOrTopRightItem)
{
    layer->setDefaultFocusType(MyLayer::FOCUS_LEFT_TOP);
    layer->setDefaultFocus();
    EXPECT_EQ(focused(), grid[0]);
    layer->setDefaultFocusType(MyLayer::FOCUS_RIGHT_TOP);
    layer->setDefaultFocus();
    EXPECT_EQ(focused(), grid[2]);
    layer->setDefaultFocusType(MyLayer::FOCUS_NONE);
    layer->setDefaultFocus();
    EXPECT_EQ(focused(), grid[2]);
}

TEST_F(TabBarAboveLayer, EmptyLayerAsksForTheTabOnlyWhenNothingHasTheFocus)
{
    stage::RefPtr<MyLayer> empty = stage::make<MyLayer>();
    ASSERT_TRUE(empty->init(screen));
    empty->setTabSpriteVec(tabs);
    MyLayer::s_isSwitchToAssignPage = false;
    empty->setDefaultFocus();
    EXPECT_FALSE(MyLayer::s_isSwitchToAssignPage) << "a tab has the focus";
    // Deselecting the middle tab leaves the screen without a focus. Only then does the empty layer
    // raise the flag.
    tabs[1]->setSelect(false);
    empty->setDefaultFocus();
    EXPECT_TRUE(MyLayer::s_isSwitchToAssignPage);
    MyLayer::s_isSwitchToAssignPage = false;
}

// Three tabs and six grid items are registered at first; after clear() only the three tabs remain.
// The download queue is static, so an entry left in it would still name a removed item. The scroll
// position starts away from zero to make its reset visible.
TEST_F(TabBarAboveLayer, ClearingTheLayerDropsItsItemsFromTheScreen)
{
    screen->setScrollViewPos(stage::Vec2(0, 1200));
    Screen::vecDownLoadSprite.push_back(grid[3]);
    layer->clear();
    EXPECT_EQ(screen->getCanTouchPoints().size(), tabs.size());
    EXPECT_TRUE(Screen::vecDownLoadSprite.empty());
    EXPECT_TRUE(layer->getItems().empty());
    EXPECT_EQ(screen->getScrollViewPos(), stage::Vec2(0, 0));
    EXPECT_TRUE(layer->getNetHander()->isClosed());
}

// init() takes the position over even though the new layer has no items yet, so 1500 is not cut to
// the height of an empty list. recordScrollViewPos() works the other way, from the list to the
// screen.
TEST_F(TabBarAboveLayer, NewLayerTakesTheRememberedListPosition)
{
    screen->setScrollViewPos(stage::Vec2(0, 1500));
    stage::RefPtr<MyLayer> again = stage::make<MyLayer>();
    ASSERT_TRUE(again->init(screen));
    EXPECT_EQ(again->getScrollView()->getInnerPosition(), stage::Vec2(0, 1500));
    layer->recordScrollViewPos();
    EXPECT_EQ(screen->getScrollViewPos(), layer->getScrollView()->getInnerPosition());
}

// The layer passes the failure up: the dialog becomes a direct child of the screen at z order 200,
// above the layer's 10, and the screen's own keyboard input is switched off.
TEST_F(TabBarAboveLayer, EmptyAnswerToTheLayerOpensTheErrorDialog)
{
    layer->call("", "GetMenu.ashx");
    int dialogs = 0;
    for (stage::Node* child : screen->getChildren()) {
        if (dynamic_cast<ErrorHintScreen*>(child)) {
            ++dialogs;
            EXPECT_EQ(child->getLocalZOrder(), 200);
        }
    }
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(screen->isKeyboardEnabled());
}

// Records the calls a layer makes on a tile; shown keeps the visibility values in the order they
// came.
class RecordingTile : public VideoTile {
public:
    void updateVideoTile(float) override { ++updates; }
    void setVideoVisible(bool visible) override { shown.push_back(visible); }
    void hideVideoPlayer() override { ++hides; }
    int updates = 0;
    int hides = 0;
    std::vector<bool> shown;
};

// update() is called by hand and no frame runs, which keeps the count at exactly 1. A move with y
// -50 leaves the tile alone, one with y 50 hides it. The two visibility calls come from
// setVideoVisible(false) and from clear().
TEST_F(TabBarAboveLayer, VideoTilesAreUpdatedAndHiddenWhenTheListScrollsDown)
{
    RecordingTile tile;
    layer->addVideo(&tile);
    layer->update(kFrame);
    EXPECT_EQ(tile.updates, 1);
    layer->getScrollView()->moveInnerAciton(stage::Vec2(0, -50));
    EXPECT_EQ(tile.hides, 0);
    layer->getScrollView()->moveInnerAciton(stage::Vec2(0, 50));
    EXPECT_EQ(tile.hides, 1);
    layer->setVideoVisible(false);
    ASSERT_EQ(tile.shown.size(), 1u);
    layer->clear();
    EXPECT_EQ(tile.shown.size(), 2u);
}

// The pager.
class Pager : public UiTest {
protected:
    // There are three pages, 0 to 2, and the middle one is current, so a drag either way has a
    // page to turn to. The pager moves the holder node. The callback only records the page asked
    // for, so a test must call moveIn() itself to complete a page turn.
    void SetUp() override
    {
        UiTest::SetUp();
        screen = show(stage::make<ProbeScreen>());
        holder = stage::Layer::create();
        screen->addChild(holder.get(), 10);
        stage::RefPtr<MyPageView> view = MyPageView::create();
        screen->addChild(view.get());
        pager = view.get();
        pager->setFatherNode(holder.get());
        pager->setMaxIndex(3);
        pager->setCurIndex(1);
        pager->setPageViewRect(stage::Rect(0, 0, 1920, 940));
        pager->setCallBack([this](int index) { pages.push_back(index); });
    }

    // A drag along x: the direction is decided at the first step, then the
    // finger travels `distance` (positive: to the left).
    void drag(float distance, float decideDx = -15, float decideDy = 0, stage::Vec2 start = {1000, 500})
    {
        // The first step chooses the direction without moving the page, so its 15 units are not
        // part of the distance: drag(200) goes through x 1000, 985 and 785 and shifts the page by
        // 200.
        stage::Vec2 decided = start + stage::Vec2(decideDx, decideDy);
        stage::Vec2 end = decided - stage::Vec2(distance, 0);
        pager->onTouchBegan(stage::Touch(start, start, start));
        pager->onTouchMoved(stage::Touch(start, start, decided));
        pager->onTouchMoved(stage::Touch(start, decided, end));
        // Read before the finger lifts, because the release can start the spring back.
        lastX = holder->getPositionX();
        pager->onTouchEnded(stage::Touch(start, end, end));
    }

    ProbeScreen* screen = nullptr;
    stage::RefPtr<stage::Layer> holder;
    MyPageView* pager = nullptr;
    std::vector<int> pages;
    float lastX = 0;
};

TEST_F(Pager, ShortDragSpringsBack)
{
    drag(150);
    EXPECT_FLOAT_EQ(lastX, -150) << "the page follows the finger";
    EXPECT_TRUE(pages.empty());
    EXPECT_FALSE(pager->getIsReset());
    advance(0.4);
    EXPECT_FLOAT_EQ(holder->getPositionX(), 0);
    EXPECT_TRUE(pager->getIsReset());
}

TEST_F(Pager, LongDragTurnsToTheNeighbouringPage)
{
    drag(200);
    ASSERT_EQ(pages, std::vector<int>{2});
    EXPECT_EQ(pager->getCurIndex(), 2);
    drag(-200);  // ignored: the new page has not slid in yet
    EXPECT_EQ(pages.size(), 1u);
    // The argument selects the side: 3 starts a quarter of the width to the right, 1920 / 4 = 480,
    // and 2 starts as far to the left. Once the slide has ended, isReset is true and drags count
    // again.
    pager->moveIn(3);
    EXPECT_FLOAT_EQ(holder->getPositionX(), 480);
    advance(0.4);
    EXPECT_FLOAT_EQ(holder->getPositionX(), 0);
    EXPECT_TRUE(pager->getIsReset());
    drag(-200);
    EXPECT_EQ(pages, (std::vector<int>{2, 1}));
}

TEST_F(Pager, NoPageBeforeTheFirstOrAfterTheLast)
{
    pager->setCurIndex(0);
    drag(-200);
    EXPECT_TRUE(pages.empty());
    // Lets the spring back end. Otherwise the next drag could be ignored for that reason, and the
    // check on the last page would prove nothing.
    advance(0.4);
    pager->setCurIndex(2);
    drag(200);
    EXPECT_TRUE(pages.empty());
}

TEST_F(Pager, DragFollowsTheFingerAtMostAQuarterOfTheWidth)
{
    drag(900);
    EXPECT_FLOAT_EQ(lastX, -480);
}

// The first step is 5 along x and 12 along y, so the gesture counts as vertical, and the 400 units
// along x that follow do not change this.
TEST_F(Pager, MostlyVerticalStartNeverPages)
{
    drag(400, -5, 12);
    EXPECT_FLOAT_EQ(lastX, 0);
    EXPECT_TRUE(pages.empty());
    EXPECT_TRUE(pager->getIsReset());
    EXPECT_FALSE(MyPageView::s_isMoveHor);
}

// The touch starts at y 1000, above the page area's upper edge at 940, so a distance that would
// otherwise turn the page has no effect.
TEST_F(Pager, TouchOutsideThePageAreaIsIgnored)
{
    drag(300, -15, 0, stage::Vec2(1000, 1000));
    EXPECT_FLOAT_EQ(lastX, 0);
    EXPECT_TRUE(pages.empty());
}

// No slide starts for 0, so isReset has to stay true; if it turned false, no slide would end to
// set it back and later drags would be ignored.
TEST_F(Pager, SlidingInFromAnUnknownSideLeavesThePagerWorking)
{
    pager->moveIn(0);
    EXPECT_TRUE(pager->getIsReset());
    drag(200);
    EXPECT_EQ(pages.size(), 1u);
}

// The raised flag is the visible trace of the layer being asked for its default focus when the
// slide ends.
TEST_F(Pager, SlideInEndsWithTheLayersFirstFocus)
{
    stage::RefPtr<MyLayer> layer = stage::make<MyLayer>();
    ASSERT_TRUE(layer->init(screen));
    holder->addChild(layer.get());
    pager->setCurLayer(layer.get());
    MyLayer::s_isSwitchToAssignPage = false;
    pager->moveIn(2);
    EXPECT_FLOAT_EQ(holder->getPositionX(), -480);
    advance(0.4);
    EXPECT_TRUE(MyLayer::s_isSwitchToAssignPage) << "an empty layer with nothing focused asks for the tab";
    MyLayer::s_isSwitchToAssignPage = false;
}

// The touch starts on an item, so both receivers have work: the item notes the touch down and the
// pager moves by 785 - 985 = -200. The 0.2 s after the release give a tap time to show before its
// absence is checked.
TEST_F(Pager, ScreenSharesItsTouchesWithItsPager)
{
    pager->setCurScreen(screen);
    MySprite* item = addItem(screen, stage::Vec2(1000, 500), stage::Size(300, 300));
    director().dispatchTouch(stage::TouchPhase::Began, stage::Vec2(1000, 500));
    director().dispatchTouch(stage::TouchPhase::Moved, stage::Vec2(985, 500));
    director().dispatchTouch(stage::TouchPhase::Moved, stage::Vec2(785, 500));
    frames(1);
    EXPECT_EQ(item->getTouchDownState(), 1);
    EXPECT_FLOAT_EQ(holder->getPositionX(), -200);
    director().dispatchTouch(stage::TouchPhase::Ended, stage::Vec2(785, 500));
    frames(1);
    EXPECT_EQ(pages, std::vector<int>{2});
    advance(0.2);
    EXPECT_FALSE(item->isPress()) << "a drag is no tap";

    pager->setTouchEnabled(false);
    // The page turn above was not followed by moveIn(), so the flag is set by hand, and the holder
    // still stands at -200.
    pager->setIsReset(true);
    director().dispatchTouch(stage::TouchPhase::Began, stage::Vec2(1000, 500));
    director().dispatchTouch(stage::TouchPhase::Moved, stage::Vec2(700, 500));
    frames(1);
    EXPECT_FLOAT_EQ(holder->getPositionX(), -200) << "a disabled pager sees no touches";
}

}  // namespace
