// The check box: its listener hears the user's toggles only, touches toggle
// it only when they start and end on an enabled, shown box, and the check
// mark is drawn exactly while it is selected.
#include "PictureTest.h"

#include "stage/CheckBox.h"
#include "stage/FileUtils.h"
#include "stage/TextureCache.h"

#include <string>
#include <vector>

using namespace stage;
using picturetest::PictureTest;

namespace {

const Color4B kBackground(0, 0, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kRed(255, 0, 0, 255);

class CheckBoxTest : public PictureTest {
protected:
    void SetUp() override
    {
        PictureTest::SetUp();
        // 40 x 40 blue box; 20 x 20 red mark.
        Image box;
        box.initWithColor(40, 40, kBlue);
        // The pictures are written to disk because the box loads them by name. A fatal failure in
        // SetUp makes the test body be skipped, so no test runs without them.
        ASSERT_TRUE(box.savePng(scratch.file("box.png")));
        Image mark;
        mark.initWithColor(20, 20, kRed);
        ASSERT_TRUE(mark.savePng(scratch.file("mark.png")));
        // The search path has to be in place before the box is created, because the names passed
        // to create are relative.
        FileUtils::getInstance().addSearchPath(scratch.path(), true);
        checkBox = CheckBox::create("box.png", "mark.png");
        ASSERT_TRUE(checkBox);
        // The handler compares the sender with the fixture's own pointer. A test that clears this
        // pointer and then toggles the box must first install another listener, as the one that
        // removes the box does.
        checkBox->setEventListener([this](CheckBox* sender, CheckBoxEventType event) {
            EXPECT_EQ(sender, checkBox.get());
            heard.push_back(event == CheckBoxEventType::Selected ? "selected" : "unselected");
        });
        // A parent away from the origin, so that hit tests go through a transform.
        parent = Node::create();
        parent->setPosition(Vec2(100, 50));
        parent->addChild(checkBox);
        checkBox->setPosition(Vec2(30, 30));  // centre; the box spans (110..150, 60..100) in the world
    }

    void TearDown() override
    {
        // Both references to the box, the parent's and the fixture's, are dropped before the
        // texture cache is emptied and the base class cleans up.
        parent = nullptr;
        checkBox = nullptr;
        TextureCache::getInstance().removeAllTextures();
        PictureTest::TearDown();
    }

    // The same point is passed for all three positions, so the result does not depend on which of
    // them the box reads.
    static Touch touchAt(float x, float y) { return Touch(Vec2(x, y), Vec2(x, y), Vec2(x, y)); }

    // Began at one point, ended at another.
    void tap(Vec2 from, Vec2 to)
    {
        // The end is delivered only if the box accepted the beginning. A touch that starts outside
        // is therefore settled by the return value of onTouchBegan alone.
        if (checkBox->onTouchBegan(touchAt(from.x, from.y)))
            checkBox->onTouchEnded(touchAt(to.x, to.y));
    }

    RefPtr<Node> parent;
    RefPtr<CheckBox> checkBox;
    std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;

}  // namespace

TEST_F(CheckBoxTest, TakesTheBackgroundsSizeAndStartsUnselected)
{
    EXPECT_EQ(checkBox->getContentSize(), Size(40, 40));
    EXPECT_FALSE(checkBox->isSelected());
    EXPECT_TRUE(checkBox->isEnabled());
    EXPECT_TRUE(checkBox->isTouchEnabled());
}

TEST_F(CheckBoxTest, MissingPicturesMakeNoBox)
{
    // The capture must exist before the two creations. In each of them a different one of the two
    // pictures is missing, and each must log a failure of its own.
    LogCapture log;
    EXPECT_FALSE(CheckBox::create("box.png", "missing-mark.png"));
    EXPECT_FALSE(CheckBox::create("missing-box.png", "mark.png"));
    EXPECT_GE(log.count("CheckBox: cannot load"), 2u);
}

// The second setSelected(false) changes nothing and must be as silent as the two real changes
// before it.
TEST_F(CheckBoxTest, SetSelectedChangesTheStateWithoutTellingTheListener)
{
    checkBox->setSelected(true);
    EXPECT_TRUE(checkBox->isSelected());
    checkBox->setSelected(false);
    checkBox->setSelected(false);
    EXPECT_FALSE(checkBox->isSelected());
    EXPECT_TRUE(heard.empty());
}

TEST_F(CheckBoxTest, AUserToggleFlipsTheBoxAndTellsTheListener)
{
    EXPECT_TRUE(checkBox->toggleByUser());
    EXPECT_TRUE(checkBox->isSelected());
    EXPECT_TRUE(checkBox->toggleByUser());
    EXPECT_FALSE(checkBox->isSelected());
    EXPECT_EQ(heard, (Heard{"selected", "unselected"}));

    // After the two toggles the box is unselected, and the program now selects it. The next toggle
    // must report "unselected"; a toggle state kept apart from the program's would report
    // "selected" here.
    checkBox->setSelected(true);
    checkBox->toggleByUser();
    EXPECT_EQ(heard.back(), "unselected") << "the toggle starts from the state the program set";
}

// Disabling has to close both ways in, the direct toggle, which reports false, and the touch
// handlers.
TEST_F(CheckBoxTest, ADisabledBoxIgnoresTheUser)
{
    checkBox->setEnabled(false);
    EXPECT_FALSE(checkBox->toggleByUser());
    tap(Vec2(130, 80), Vec2(130, 80));
    EXPECT_FALSE(checkBox->isSelected());
    EXPECT_TRUE(heard.empty());

    checkBox->setSelected(true);  // the program still may
    EXPECT_TRUE(checkBox->isSelected());
}

// Touches, in world coordinates; the box covers (110..150, 60..100).
namespace {

// One row of the table below: where the touch begins and ends in world coordinates, the two
// switches set beforehand, and whether the box should toggle.
struct TouchCase {
    const char* name;
    Vec2 began;
    Vec2 ended;
    bool touchEnabled;
    bool parentVisible;
    bool toggles;
};

}  // namespace

class CheckBoxTouch : public CheckBoxTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(CheckBoxTouch, TogglesOnlyForATouchThatStartsAndEndsOnAnEnabledShownBox)
{
    const TouchCase& c = GetParam();
    checkBox->setTouchEnabled(c.touchEnabled);
    // The parent is hidden and not the box itself, so the box has to look at its ancestors'
    // visibility and not just its own.
    parent->setVisible(c.parentVisible);
    tap(c.began, c.ended);
    EXPECT_EQ(checkBox->isSelected(), c.toggles);
    // The listener is counted as well as the state, so a toggle must be reported exactly once and
    // a refused touch not at all.
    EXPECT_EQ(heard.size(), c.toggles ? 1u : 0u);
}

// The edge case begins on the corner (110, 60) and ends on the opposite corner (150, 100), so the
// borders count as part of the box. The last argument turns each row's name into the test's name,
// so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Touches, CheckBoxTouch,
    ::testing::Values(TouchCase{"InsideToInside", {130, 80}, {145, 62}, true, true, true},
                      TouchCase{"OnTheEdge", {110, 60}, {150, 100}, true, true, true},
                      TouchCase{"InsideToOutside", {130, 80}, {160, 80}, true, true, false},
                      TouchCase{"OutsideToInside", {105, 80}, {130, 80}, true, true, false},
                      // Where the box would be without its parent's offset.
                      TouchCase{"IgnoringTheParent", {30, 30}, {30, 30}, true, true, false},
                      TouchCase{"TouchDisabled", {130, 80}, {130, 80}, false, true, false},
                      TouchCase{"HiddenParent", {130, 80}, {130, 80}, true, false, false}),
    [](const ::testing::TestParamInfo<TouchCase>& info) { return std::string(info.param.name); });

// Began and ended are called by hand here, since tap leaves no room for the cancel between them.
// The cancel has to forget the touch, so the late end on the box finds nothing to complete.
TEST_F(CheckBoxTest, ACancelledTouchTogglesNothing)
{
    ASSERT_TRUE(checkBox->onTouchBegan(touchAt(130, 80)));
    checkBox->onTouchCancelled(touchAt(130, 80));
    checkBox->onTouchEnded(touchAt(130, 80));
    EXPECT_FALSE(checkBox->isSelected());
}

TEST_F(CheckBoxTest, DisablingDuringATouchDropsIt)
{
    ASSERT_TRUE(checkBox->onTouchBegan(touchAt(130, 80)));
    checkBox->setEnabled(false);
    // The box is enabled again before the touch ends. A check of the enabled state at the end
    // alone would therefore let the toggle through; disabling itself must drop the touch.
    checkBox->setEnabled(true);
    checkBox->onTouchEnded(touchAt(130, 80));
    EXPECT_FALSE(checkBox->isSelected());
}

TEST_F(CheckBoxTest, AListenerMayRemoveTheBox)
{
    checkBox->setEventListener([](CheckBox* sender, CheckBoxEventType) { sender->removeFromParent(); });
    CheckBox* raw = checkBox.get();
    // The listener's removal now releases the last reference while toggleByUser is still running.
    // The box has to stay alive until that call is over, because it still returns true. The raw
    // pointer is not used after it.
    checkBox = nullptr;  // the parent holds the last reference
    EXPECT_TRUE(raw->toggleByUser());
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(CheckBoxTest, TheMarkIsDrawnWhileSelected)
{
    // Box centre (130, 80); the mark covers (120..140, 70..90).
    const Image& unselected = render(parent, 200, 150, kBackground);
    EXPECT_TRUE(pixelIs(unselected, 130, 80, kBlue));
    // This point lies within the box but outside the mark's area, so it must be blue both before
    // and after the selection.
    EXPECT_TRUE(pixelIs(unselected, 112, 62, kBlue));
    EXPECT_TRUE(pixelIs(unselected, 105, 80, kBackground));

    checkBox->setSelected(true);
    const Image& selected = render(parent, 200, 150, kBackground);
    EXPECT_TRUE(pixelIs(selected, 130, 80, kRed));
    // The points at 121 and 141 sit just inside and just outside the mark's edges at 120 and 140,
    // which pins its size and its centring and not only its presence.
    EXPECT_TRUE(pixelIs(selected, 121, 71, kRed));
    EXPECT_TRUE(pixelIs(selected, 112, 62, kBlue));
    EXPECT_TRUE(pixelIs(selected, 141, 80, kBlue));
}

TEST_F(CheckBoxTest, ADisabledBoxIsDrawnInGrey)
{
    checkBox->setSelected(true);
    checkBox->setEnabled(false);
    const Image& picture = render(parent, 200, 150, kBackground);
    // One point is taken on the mark and one on the bare box. Red and blue are far from grey, so
    // nearly equal channels at both show that each picture is drawn without its colour.
    for (Color4B c : {at(picture, 130, 80), at(picture, 112, 62)}) {
        EXPECT_NEAR(c.r, c.g, 2) << picturetest::describe(c);
        EXPECT_NEAR(c.g, c.b, 2) << picturetest::describe(c);
    }
    // A single flat grey over everything would pass the loop above, so the two greys must also
    // differ for the mark to stay readable.
    EXPECT_NE(at(picture, 130, 80), at(picture, 112, 62)) << "mark and box stay apart in grey";
}
