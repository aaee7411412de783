// The focus frame and the focus animations, on the virtual clock: the first
// focus of a screen appears at once, later ones grow in 0.2 s; the frame
// follows its item, takes the picture of the item's focus type and pulses.
#include "UiFixture.h"

#include "stage/NineSliceSprite.h"

namespace {

using uitest::ProbeScreen;
using uitest::UiTest;

// Follows the focus frame and the focused item through a focus change, on a screen with two 200 by
// 100 items side by side. changeFocus() or a key moves the focus, a frame then applies it to the
// frame sprite and the item, and advance() runs the animation to its end. Later tests cover a
// focus recorded for a screen before it is shown, which is given to a matching item as that item
// is added.
class FocusFrame : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        screen = show(stage::make<ProbeScreen>());
        first = addItem(screen, stage::Vec2(400, 500), stage::Size(200, 100));
        second = addItem(screen, stage::Vec2(900, 500), stage::Size(200, 100));
    }

    stage::NineSliceSprite* frame() const { return screen->getFocus(); }

    ProbeScreen* screen = nullptr;
    MySprite* first = nullptr;
    MySprite* second = nullptr;
};

TEST_F(FocusFrame, HiddenWithoutAFocusedItem)
{
    frames(1);
    EXPECT_FALSE(frame()->isVisible());
}

// With no earlier focus there is no animation: after one frame the size already holds the growth,
// 200 * 1.1 + 62 = 282 by 100 * 1.1 + 62 = 172.
TEST_F(FocusFrame, FirstFocusAppearsAtOnceAroundTheGrownItem)
{
    screen->changeFocus(first);
    frames(1);
    EXPECT_TRUE(frame()->isVisible());
    EXPECT_EQ(frame()->getPreferredSize(), stage::Size(200 * 1.1f + 62, 100 * 1.1f + 62));
    EXPECT_FLOAT_EQ(first->getScaleX(), 2.2f);  // 100-pixel picture shown 200 wide, times 1.1
    EXPECT_EQ(frame()->getPosition(), stage::Vec2(400, 500));
    ASSERT_EQ(screen->selected.size(), 1u);
    EXPECT_EQ(screen->selected[0], first);
    EXPECT_EQ(first->getChangeFlag(), 0) << "processed";
}

// Here the growth is in the scale, not the size: the frame gets 200 + 62 by 100 + 62 at once and
// its scale then rises to 1.1. The old item goes from 2.2 back to 2.0.
TEST_F(FocusFrame, LaterFocusGrowsInAFifthOfASecondAndTheOldItemShrinks)
{
    screen->changeFocus(first);
    frames(1);
    pressKey(stage::KeyCode::Right);
    EXPECT_EQ(screen->getFocusButton(), second);
    EXPECT_EQ(frame()->getPreferredSize(), stage::Size(262, 162));
    EXPECT_LT(frame()->getScaleX(), 1.1f);
    advance(0.4);
    EXPECT_NEAR(frame()->getScaleX(), 1.1f, 1e-4);
    EXPECT_NEAR(second->getScaleX(), 2.2f, 1e-4);
    EXPECT_NEAR(first->getScaleX(), 2.0f, 1e-4);
    EXPECT_EQ(frame()->getPosition(), stage::Vec2(900, 500));
    ASSERT_EQ(screen->unselected.size(), 1u);
    EXPECT_EQ(screen->unselected[0], first);
}

TEST_F(FocusFrame, FrameTakesThePictureOfTheFocusTypeAndKeepsItForUnknownTypes)
{
    second->setFocusType(2);
    screen->changeFocus(second);
    frames(1);
    EXPECT_EQ(frame()->getTag(), 2);
    stage::Texture* picture = frame()->getTexture();
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->getPath().find("public/foucs02.png"), std::string::npos);
    // No picture belongs to type 9. The tag still takes the new type, while the texture stays that
    // of type 2.
    first->setFocusType(9);
    screen->changeFocus(first);
    frames(1);
    EXPECT_EQ(frame()->getTag(), 9);
    EXPECT_EQ(frame()->getTexture(), picture);
    EXPECT_EQ(frame()->getCapInsets(), stage::Rect(73, 73, 276, 276));
}

// The offset grows with the item: (10, -20) times 1.1 is (11, -22).
TEST_F(FocusFrame, FocusOffsetMovesTheFrameScaledByTheSelectedScale)
{
    first->setFocusOffset(stage::Vec2(10, -20));
    screen->changeFocus(first);
    frames(1);
    EXPECT_EQ(frame()->getPosition(), stage::Vec2(400 + 11, 500 - 22));
}

TEST_F(FocusFrame, FrameIsHiddenForItemsThatShowNoFocus)
{
    second->setIsShowFocus(false);
    screen->changeFocus(first);
    frames(1);
    screen->changeFocus(second);
    frames(1);
    EXPECT_FALSE(frame()->isVisible());
    screen->changeFocus(first);
    frames(1);
    EXPECT_TRUE(frame()->isVisible());
}

// Colours are sampled over 60 frames, and it is enough that one is not white and that two
// neighbours differ, so the test does not depend on the exact course of the pulse.
TEST_F(FocusFrame, FramePulsesWhileItsItemHasTheFocus)
{
    screen->changeFocus(first);
    frames(1);
    std::vector<stage::Color3B> seen;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        seen.push_back(frame()->getColor());
    }
    bool tinted = false;
    bool changing = false;
    for (size_t i = 0; i < seen.size(); ++i) {
        tinted |= seen[i] != stage::Color3B::white();
        changing |= i > 0 && seen[i] != seen[i - 1];
    }
    EXPECT_TRUE(tinted);
    EXPECT_TRUE(changing);
}

TEST_F(FocusFrame, TouchBuildNeverShowsTheFrame)
{
    Globe::isTouchVersion = true;
    screen->changeFocus(first);
    frames(1);
    // Kept in a variable so that the global flag can be put back before the checks; left on, it
    // would carry over into later tests.
    const bool visible = frame()->isVisible();
    Globe::isTouchVersion = false;
    EXPECT_FALSE(visible);
    EXPECT_FLOAT_EQ(first->getScaleX(), 2.2f) << "the item still grows";
}

// The recorded place is set before the screen is made. While it is pending, a default focus is
// refused; the first match takes the focus and resets the record to zero. That is why c, just 5
// units off in each direction, gets nothing afterwards.
TEST_F(FocusFrame, RestoredFocusGoesToTheItemAtTheRecordedPlace)
{
    Screen::s_recordFocusRect[GAME_DETAILS_SCREEN] = stage::Rect(785, 445, 200, 100);
    ProbeScreen* restored = show(stage::make<ProbeScreen>(GAME_DETAILS_SCREEN));
    MySprite* a = addItem(restored, stage::Vec2(400, 500), stage::Size(200, 100));
    a->setDefaultFocus(true, restored);
    EXPECT_FALSE(a->isSelect()) << "a recorded focus is pending";
    // Centre (885, 495): 15 and 5 away from the recorded centre.
    MySprite* b = addItem(restored, stage::Vec2(900, 500), stage::Size(200, 100));
    EXPECT_TRUE(b->isSelect());
    EXPECT_EQ(restored->getPressedFocusBuf(), stage::Rect::zero());
    EXPECT_TRUE(restored->getIsHasDeafultFoucs());
    // Another with the same size sitting there too does not take it over.
    MySprite* c = addItem(restored, stage::Vec2(890, 500), stage::Size(200, 100));
    EXPECT_FALSE(c->isSelect());
    c->setDefaultFocus(true, restored);
    EXPECT_FALSE(c->isSelect());
}

// The recorded centre is (880, 500). An offset of 15 matched in the test above, but 20 does not,
// and the record stays pending.
TEST_F(FocusFrame, RecordedPlaceTwentyUnitsAwayIsNoMatch)
{
    Screen::s_recordFocusRect[GAME_DETAILS_SCREEN] = stage::Rect(780, 450, 200, 100);
    ProbeScreen* restored = show(stage::make<ProbeScreen>(GAME_DETAILS_SCREEN));
    MySprite* b = addItem(restored, stage::Vec2(900, 500), stage::Size(200, 100));  // centre 20 away in x
    EXPECT_FALSE(b->isSelect());
    EXPECT_NE(restored->getPressedFocusBuf(), stage::Rect::zero());
}

// The refusal shows in the return value, and the focus stays where it was.
TEST_F(FocusFrame, ChangeFocusRefusesADisabledItem)
{
    screen->changeFocus(first);
    second->setIsEnabled(false);
    EXPECT_FALSE(screen->changeFocus(second));
    EXPECT_EQ(screen->getFocusButton(), first);
}

}  // namespace
