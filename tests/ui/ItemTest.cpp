// Focusable items: the press protocol (OK, focus, tap), selection flags, the
// geometry of the layout box, decorations and labels.
#include "UiFixture.h"

#include "stage/Label.h"

namespace {

using uitest::ProbeScreen;
using uitest::TestSprite;
using uitest::UiTest;

class ItemTest : public UiTest {};

TEST_F(ItemTest, PressIsConsumedByTheFirstQuery)
{
    stage::RefPtr<MySprite> item = MySprite::create("item.png");
    // The press stays pending until isPress() reads it, and reading clears it. Code that asks
    // twice therefore sees it only once.
    item->setPressed();
    EXPECT_TRUE(item->isPress());
    EXPECT_FALSE(item->isPress());
}

TEST_F(ItemTest, DisabledItemNeverReportsAPressAndDropsAPendingOne)
{
    stage::RefPtr<MySprite> item = MySprite::create("item.png");
    item->setPressed();
    item->setIsEnabled(false);
    EXPECT_FALSE(item->isPress());
    // Enabling the item again shows that the press was really dropped and not just hidden while
    // the item was disabled.
    item->setIsEnabled(true);
    EXPECT_FALSE(item->isPress());
}

TEST_F(ItemTest, SelectionFlags)
{
    stage::RefPtr<MySprite> item = MySprite::create("item.png");
    // The change flag is 0 for no change, 1 for a focus gained and 2 for one lost. It keeps its
    // value until resetChange().
    item->setSelect(false);
    EXPECT_EQ(item->getChangeFlag(), 0) << "unselecting an unselected item changes nothing";
    item->setSelect(true);
    EXPECT_TRUE(item->isSelect());
    EXPECT_EQ(item->getChangeFlag(), 1);
    // Without this reset the flag would still be 1 from the first selection, and the next check
    // could not tell whether selecting again had set it.
    item->resetChange();
    item->setSelect(true);
    EXPECT_EQ(item->getChangeFlag(), 0) << "selecting a selected item changes nothing";
    item->setSelect(false);
    EXPECT_FALSE(item->isSelect());
    EXPECT_EQ(item->getChangeFlag(), 2);
    // A second unselect before the focus update ran keeps the pending loss, so
    // the item still shrinks back and returns to its z-order.
    item->setSelect(false);
    EXPECT_EQ(item->getChangeFlag(), 2);
}

TEST_F(ItemTest, DisabledItemCannotBeSelected)
{
    stage::RefPtr<MySprite> item = MySprite::create("item.png");
    item->setIsEnabled(false);
    // The request is refused as a whole: neither the selection nor the change flag may move, or
    // the focus update would act on a disabled item.
    item->setSelect(true);
    EXPECT_FALSE(item->isSelect());
    EXPECT_EQ(item->getChangeFlag(), 0);
}

// A tap counts when touch-down and touch-up are less than 10 units apart in
// both axes, once the 0.05 s release animation has run.
struct TapCase {
    const char* name;
    // Offsets from touch-down to touch-up, which may be negative.
    float dx;
    float dy;
    bool counts;
};

void PrintTo(const TapCase& row, std::ostream* out) { *out << row.name; }

class ItemTap : public UiTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(ItemTap, CountsOnlyWithinTenUnits)
{
    const TapCase& row = GetParam();
    stage::RefPtr<ProbeScreen> screen = stage::make<ProbeScreen>();
    show(screen);
    MySprite* item = addItem(screen.get(), stage::Vec2(500, 500));
    item->pressedAcion(stage::Vec2(500, 500));
    item->releasedAcion(stage::Vec2(500 + row.dx, 500 + row.dy));
    // The release only starts the animation. The tap is complete once that has run, and the 0.1 s
    // below covers its 0.05 s.
    EXPECT_FALSE(item->hasCompletedTap()) << "not before the release animation";
    advance(0.1);
    // This query consumes the press. getIsTouch() is checked separately and still tells afterwards
    // that the press came from a tap.
    EXPECT_EQ(item->isPress(), row.counts);
    if (row.counts) {
        EXPECT_TRUE(item->getIsTouch());
    }
}

// 9 and 10 lie on either side of the limit, which is strict. Each axis is tried alone, since one
// of them being too far is enough to spoil the tap.
const TapCase kTapCases[] = {
    {"InPlace", 0, 0, true},        {"NineUnitsAcross", 9, 0, true},  {"NineUnitsUp", 0, -9, true},
    {"TenUnitsAcross", 10, 0, false}, {"TenUnitsDown", 0, 10, false}, {"FarAway", 200, 300, false},
};

INSTANTIATE_TEST_SUITE_P(Rows, ItemTap, ::testing::ValuesIn(kTapCases),
                         [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

TEST_F(ItemTest, TouchRaisesTheItemAndTheReleasePutsItBack)
{
    stage::RefPtr<ProbeScreen> screen = stage::make<ProbeScreen>();
    show(screen);
    MySprite* item = addItem(screen.get(), stage::Vec2(500, 500));
    EXPECT_EQ(item->getLocalZOrder(), 1);
    item->pressedAcion(stage::Vec2(500, 500));
    // The z-order jumps at once on touch and on release, while the scale runs as an animation and
    // is checked only after some time has passed.
    EXPECT_EQ(item->getLocalZOrder(), 200);
    advance(0.1);
    EXPECT_NEAR(item->getScaleX(), 1.1f, 1e-4);
    item->releasedAcion(stage::Vec2(500, 500));
    EXPECT_EQ(item->getLocalZOrder(), 1);
    advance(0.1);
    EXPECT_NEAR(item->getScaleX(), 1.0f, 1e-4);
}

TEST_F(ItemTest, LoadSizeScalesThePictureAndTheFocusGrowsIt)
{
    stage::RefPtr<ProbeScreen> screen = stage::make<ProbeScreen>();
    show(screen);
    stage::RefPtr<MySprite> item = MySprite::create("poster.png");  // 150 x 100 pixels
    item->setPosition(600, 500);
    // The scale is the wanted size over the picture's: 300 / 150 and 200 / 100. The box is centred
    // on the position, so it starts at (600 - 150, 500 - 100).
    item->setLoadImageSize(stage::Size(300, 200));
    EXPECT_FLOAT_EQ(item->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(item->getScaleY(), 2.0f);
    EXPECT_EQ(item->getFactRect(), stage::Rect(450, 400, 300, 200));
    screen->addChild(item.get(), 1);
    screen->changeFocus(item.get());
    frames(1);
    // The zoom multiplies the loading scale, 2 x 1.1 = 2.2, and does not replace it. The layout
    // box must not follow, or the focus search would measure a focused item as larger.
    EXPECT_FLOAT_EQ(item->getScaleX(), 2.2f) << "the first focus of a screen appears at once";
    EXPECT_EQ(item->getFactRect(), stage::Rect(450, 400, 300, 200)) << "the zoom leaves the layout box alone";
}

TEST_F(ItemTest, FactRectIsTheUnscaledContentAroundTheCentre)
{
    stage::RefPtr<MySprite> item = MySprite::create("poster.png");
    item->setPosition(300, 300);
    item->setScale(3);
    // 150 x 100 around (300, 300) starts at (300 - 75, 300 - 50). The scale of 3 plays no part in
    // it.
    EXPECT_EQ(item->getFactRect(), stage::Rect(225, 250, 150, 100));
    item->setScale(1);
    EXPECT_EQ(item->getFactRect(), stage::Rect(225, 250, 150, 100)) << "computed once";
}

TEST_F(ItemTest, InitialFactRectAndScale)
{
    stage::RefPtr<MySprite> item = MySprite::create("poster.png");
    // Gives scales of 300 / 150 = 2 and 50 / 100 = 0.5, which are only remembered. setInitScale()
    // below does change the node's scale at once.
    item->setInitFactRect(stage::Rect(0, 0, 300, 50));
    EXPECT_FLOAT_EQ(item->getInitScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(item->getInitScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(item->getScaleX(), 1.0f) << "not applied";
    item->setInitScale(1.5f);
    EXPECT_FLOAT_EQ(item->getScaleY(), 1.5f);
    item->setPosition(100, 100);
    // Works out the box again from the new position and the initial scale: 150 x 1.5 = 225 wide
    // and 100 x 1.5 = 150 high, centred on (100, 100).
    item->changeCxzRect();
    EXPECT_EQ(item->getFactRect(), stage::Rect(100 - 112.5f, 100 - 75, 225, 150));
}

TEST_F(ItemTest, SelectedPictureReplacesTheFocusFrame)
{
    stage::RefPtr<ProbeScreen> screen = stage::make<ProbeScreen>();
    show(screen);
    MySprite* item = addItem(screen.get(), stage::Vec2(500, 500));
    // Adding the picture also turns the frame off for this item. The picture itself stays hidden
    // until the item has the focus.
    item->addSelectedImg("selected.png");
    ASSERT_NE(item->getSelectedImg(), nullptr);
    EXPECT_FALSE(item->getIsShowFocus());
    EXPECT_FALSE(item->getSelectedImg()->isVisible());
    screen->changeFocus(item);
    frames(1);
    EXPECT_TRUE(item->getSelectedImg()->isVisible());
    EXPECT_FALSE(screen->getFocus()->isVisible());
    EXPECT_EQ(item->getLocalZOrder(), 200);
    MySprite* other = addItem(screen.get(), stage::Vec2(800, 500));
    // Losing the focus must undo both effects, hiding the picture and bringing the z-order from
    // 200 back to 1. This happens in the frame that follows.
    screen->changeFocus(other);
    frames(1);
    EXPECT_FALSE(item->getSelectedImg()->isVisible());
    EXPECT_EQ(item->getLocalZOrder(), 1);
}

TEST_F(ItemTest, DisablingWithoutForbiddenPictureGreysTheItem)
{
    stage::RefPtr<MySprite> item = MySprite::create("item.png");
    // Unlike setIsEnabled() in the tests above, this call is expected to change the look along
    // with the state.
    item->changeEnabeld(false);
    EXPECT_TRUE(item->isGreyMode());
    EXPECT_FALSE(item->getIsEnabled());
    item->changeEnabeld(true);
    EXPECT_FALSE(item->isGreyMode());
}

TEST_F(ItemTest, DisablingWithForbiddenPictureShowsIt)
{
    stage::RefPtr<MySprite> item = MySprite::create("item.png");
    // A forbidden picture takes the place of the greying: the item shows one or the other, never
    // both.
    item->addForbiddenImg("selected.png");
    ASSERT_NE(item->getForbiddenImg(), nullptr);
    EXPECT_FALSE(item->getForbiddenImg()->isVisible());
    item->changeEnabeld(false);
    EXPECT_TRUE(item->getForbiddenImg()->isVisible());
    EXPECT_FALSE(item->isGreyMode());
    item->changeEnabeld(true);
    EXPECT_FALSE(item->getForbiddenImg()->isVisible());
}

TEST_F(ItemTest, DownPictureWidensTheBoxAndMovesTheFrame)
{
    stage::RefPtr<MySprite> item = MySprite::create("item.png");  // 100 x 100
    item->setPosition(500, 500);
    stage::RefPtr<MySprite> below = MySprite::create("poster.png");  // 150 x 100
    item->addDownImage(below.get());
    // In the item's own coordinates, where its centre is (50, 50): from there up 5 and down by 50.
    EXPECT_EQ(below->getPosition(), stage::Vec2(50, 50 + 5 - 50));
    // The box now covers both pictures, 100 + 100 high, from 350 to 550. It keeps the item's width
    // of 100 although the lower picture is 150 wide. Its centre lies 50 below the item's position,
    // which is the offset the focus frame needs.
    EXPECT_EQ(item->getFactRect(), stage::Rect(450, 500 - 150, 100, 200));
    EXPECT_EQ(item->getFocusOffset(), stage::Vec2(0, -50));
}

TEST_F(ItemTest, DownPictureWaitsWhileThePictureIsOnItsWay)
{
    stage::RefPtr<TestSprite> item = TestSprite::make("item.png");
    // Must come before addDownImage(). While the item waits, its final size is not known, so the
    // lower picture stays hidden and no box is stored.
    item->setWaitingImage(true);
    stage::RefPtr<MySprite> below = MySprite::create("poster.png");
    item->addDownImage(below.get());
    EXPECT_FALSE(below->isVisible());
    EXPECT_EQ(item->getStoredFactRect(), stage::Rect::zero());
}

TEST_F(ItemTest, LabelKeepsItsHeightWhateverTheItemScale)
{
    stage::RefPtr<MySprite> item = MySprite::create("poster.png");
    item->setLoadImageSize(stage::Size(300, 400));  // scale (2, 4)
    item->addButtonLabel("A label", "fonts/SourceHanSansCN-Regular.ttf", 30);
    stage::Label* label = item->getButtonLabel();
    ASSERT_NE(label, nullptr);
    // The item is stretched by 400 / 100 = 4 in height, and the label takes 1 / 4 to cancel that.
    EXPECT_FLOAT_EQ(label->getScaleY(), 0.25f);
    EXPECT_EQ(label->getLocalZOrder(), 100);
    EXPECT_TRUE(label->isBold());
    item->setLabelString("Another");
    EXPECT_EQ(label->getString(), "Another");
    // A second call replaces the first label and does not add another. The extra argument comes
    // with left alignment.
    item->addButtonLabel("Replaced", "fonts/SourceHanSansCN-Regular.ttf", 30, 10);
    EXPECT_EQ(item->getButtonLabel()->getString(), "Replaced");
    EXPECT_EQ(item->getButtonLabel()->getHorizontalAlignment(), stage::TextHAlignment::Left);
    item->removeButtonLabel();
    EXPECT_EQ(item->getButtonLabel(), nullptr);
}

TEST_F(ItemTest, ItemNameIsTheItemsOwn)
{
    stage::RefPtr<MySprite> item = MySprite::create("item.png");
    item->setName("free name");
    EXPECT_EQ(item->getName(), "free name");
    // The qualified call goes straight to the base class, so it reads the node's own name and not
    // the one the item keeps for itself.
    EXPECT_EQ(item->stage::Node::getName(), "");
}

}  // namespace
