// The layout check on small scenes, each built to show one fault (and its
// sound twin): real screens, items and labels on the platform layer, drawn by
// the real renderer, read back the way nimbarra-sim reads a screenshot.
#include "ui/UiFixture.h"

#include "layout/LayoutAllowances.h"
#include "layout/LayoutCheck.h"
#include "layout/LayoutPixels.h"
#include "layout/LayoutReport.h"
#include "layout/LayoutScene.h"

#include "stage/ClippingLayout.h"
#include "stage/DrawNode.h"
#include "stage/EditBox.h"
#include "stage/FontRegistry.h"
#include "stage/Label.h"
#include "stage/LayerColor.h"
#include "stage/Renderer.h"
#include "stage/Sprite.h"

#include <algorithm>

namespace {

using layout::Finding;
using uitest::ProbeScreen;

// Each test adds its nodes to a fresh screen, runs check() and looks at one kind of finding.
class LayoutCheckTest : public uitest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The pictures are single flat colours, so the contrast a test expects can be worked out
        // from the colour values alone.
        makePicture("navy.png", 100, 100, stage::Color4B(20, 24, 40, 255));
        makePicture("grey40.png", 100, 100, stage::Color4B(40, 40, 40, 255));
        makePicture("grey80.png", 100, 100, stage::Color4B(80, 80, 80, 255));
        makePicture("white.png", 100, 100, stage::Color4B(255, 255, 255, 255));
        makePicture("wide.png", 300, 100, stage::Color4B(40, 60, 120, 255));
        screen = show(stage::make<ProbeScreen>());
    }

    // A registered item showing `file` at `size`.
    static MySprite* addPictureItem(Screen* owner, const std::string& file, stage::Vec2 centre, stage::Size size,
                                    const std::string& flag, int z = 1)
    {
        // The local reference ends with the function and the parent keeps the item alive, so the
        // returned pointer is good only while the item stays in the scene. The other helpers work
        // the same way.
        stage::RefPtr<MySprite> item = MySprite::create(file);
        item->setPosition(centre);
        item->setLoadImageSize(size);
        item->setFlag(flag);
        owner->addChild(item.get(), z);
        return item.get();
    }

    // A registered item without a picture, as the home page's tabs are.
    static MySprite* addEmptyItem(Screen* owner, stage::Vec2 centre, stage::Size size, int z)
    {
        stage::RefPtr<MySprite> item = MySprite::create();
        // With no picture to take a size from, the item has to be given one.
        item->setContentSize(size);
        item->setPosition(centre);
        owner->addChild(item.get(), z);
        return item.get();
    }

    // A picture that is no item, `size` large, centred at `centre`.
    stage::Sprite* addPicture(stage::Node* parent, const std::string& file, stage::Vec2 centre, stage::Size size,
                              int z = 0)
    {
        stage::RefPtr<stage::Sprite> picture = stage::Sprite::create(file);
        picture->setPosition(centre);
        // The size is reached by scaling: a 100 by 100 picture shown at 600 by 200 gets the
        // factors 6 and 2.
        picture->setScale(size.width / picture->getContentSize().width,
                          size.height / picture->getContentSize().height);
        parent->addChild(picture.get(), z);
        return picture.get();
    }

    static stage::Label* addLabel(stage::Node* parent, const std::string& text, float size, stage::Vec2 centre,
                                  stage::Color4B colour = stage::Color4B(255, 255, 255, 255),
                                  stage::Size box = stage::Size(), int z = 1, bool bold = false)
    {
        // An empty box size leaves the text free, with no bounds it could overflow; tests of
        // overflow pass a box.
        stage::RefPtr<stage::Label> label =
            stage::Label::createWithTTF(text, stage::FontRegistry::getInstance().getFallbackFontFile(), size, box,
                                        stage::TextHAlignment::Center, stage::TextVAlignment::Center);
        label->setAnchorPoint(stage::Vec2(0.5f, 0.5f));
        label->setPosition(centre);
        label->setTextColor(colour);
        label->setBold(bold);
        parent->addChild(label.get(), z);
        return label.get();
    }

    // The half second after the change gives the item and its frame time to come to rest, so that
    // the check does not judge them on their way.
    void focus(MySprite* item)
    {
        screen->changeFocus(item);
        advance(0.5);
    }

    // The running frame drawn, then checked, as nimbarra-sim does with a screenshot.
    std::vector<Finding> check()
    {
        // The frame is run before drawing so that the nodes just added are laid out. The node tree
        // and the picture must show the same moment, because the check sets one against the other.
        frames(1);
        const stage::Image& picture = renderer.renderFrame();
        return layout::LayoutCheck::check(layout::LayoutScene::ofDirector(), picture);
    }

    // A scene built for one fault may raise findings of other kinds as well; filtering keeps a
    // test from depending on them.
    static std::vector<Finding> ofKind(const std::vector<Finding>& findings, const std::string& kind)
    {
        std::vector<Finding> out;
        std::copy_if(findings.begin(), findings.end(), std::back_inserter(out),
                     [&](const Finding& finding) { return finding.kind == kind; });
        return out;
    }

    // Puts the findings one to a line for the message of a failed expectation.
    static std::string listed(const std::vector<Finding>& findings)
    {
        std::string text;
        for (const Finding& finding : findings)
            text += layout::describe(finding) + "\n";
        return text;
    }

    // Set anew by SetUp for each test, and the default owner of what a test adds.
    ProbeScreen* screen = nullptr;
    stage::Renderer renderer;
};

// Published figures of the WCAG 2 contrast formula.
TEST(LayoutContrast, RatiosMatchThePublishedFigures)
{
    const float white = layout::relativeLuminance(255, 255, 255);
    // Black on white is the largest ratio there is: (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_NEAR(layout::contrastRatio(layout::relativeLuminance(0, 0, 0), white), 21.0f, 0.01f);
    // These two neighbouring greys lie on either side of the 4.5:1 asked of body text, so a small
    // error in the formula would move one of them across.
    EXPECT_NEAR(layout::contrastRatio(layout::relativeLuminance(0x76, 0x76, 0x76), white), 4.54f, 0.01f);
    EXPECT_NEAR(layout::contrastRatio(layout::relativeLuminance(0x77, 0x77, 0x77), white), 4.48f, 0.01f);
    // A colour against itself gives 1, the smallest ratio.
    EXPECT_NEAR(layout::contrastRatio(white, white), 1.0f, 1e-6f);
    // Large text is 18 points, or 14 points bold: 24 and 18.66 units.
    EXPECT_EQ(layout::requiredContrast(23.9f, false), 4.5f);
    // A point is 4/3 of a unit, so 18 points are 24 units and 14 points are 18.67. Each limit is
    // tried just below and at or just above it.
    EXPECT_EQ(layout::requiredContrast(24.0f, false), 3.0f);
    EXPECT_EQ(layout::requiredContrast(18.7f, true), 3.0f);
    EXPECT_EQ(layout::requiredContrast(18.6f, true), 4.5f);
}

TEST_F(LayoutCheckTest, ContrastOfTextAgainstWhatIsDrawnBehindIt)
{
    // Size and weight decide the limit as much as the colours do: the same grey pair passes at 40
    // bold, where 3:1 is enough, and fails at 22, where 4.5:1 is needed. Grey 110 on grey 80
    // reaches only about 1.6:1, too little even for large text.
    struct Case {
        const char* name;
        stage::Color4B text;
        const char* panel;
        float size;
        bool bold;
        bool finding;
    };
    // Grey 120 on grey 40 is 3.35:1: enough for large text, not for body text.
    const Case cases[] = {
        {"white on navy", {255, 255, 255, 255}, "navy.png", 30, false, false},
        {"mid grey on dark grey, large and bold", {120, 120, 120, 255}, "grey40.png", 40, true, false},
        {"mid grey on dark grey, body size", {120, 120, 120, 255}, "grey40.png", 22, false, true},
        {"grey on a close grey, large", {110, 110, 110, 255}, "grey80.png", 40, true, true},
        {"navy text on its navy panel", {20, 24, 40, 255}, "navy.png", 30, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage::Sprite* panel = addPicture(screen, c.panel, stage::Vec2(960, 540), stage::Size(600, 200));
        stage::Label* label = addLabel(screen, "暂无游戏记录", c.size, stage::Vec2(960, 540), c.text);
        label->setBold(c.bold);
        const std::vector<Finding> found = ofKind(check(), "contrast");
        EXPECT_EQ(found.size(), c.finding ? 1u : 0u) << listed(found);
        // Panel and label are taken away after each case, or the next one would be drawn over the
        // remains of the last.
        panel->removeFromParent();
        label->removeFromParent();
    }
}

TEST_F(LayoutCheckTest, TypedTextHiddenUnderTheFocusedFieldsPictureIsCaught)
{
    // The login fault: the edit box's text at z 10, the input item raised
    // over it when it takes the focus, with an opaque picture.
    stage::RefPtr<stage::EditBox> box = stage::EditBox::create(stage::Size(420, 60), "navy.png");
    box->setPosition(960, 540);
    box->setText("13800138000");
    screen->addChild(box.get(), 10);
    MySprite* field = addPictureItem(screen, "navy.png", stage::Vec2(960, 540), stage::Size(420, 60), "inputPhoneNum");
    // Without growth on focus the picture covers exactly the area of the box, so the change of
    // drawing order is the one thing that hides the text.
    field->setSelectedScale(1.0f);
    // The item rests at z 1 and the box at z 10, so the number is still drawn on top here.
    EXPECT_TRUE(ofKind(check(), "contrast").empty()) << "shown while the field rests below the box";
    focus(field);
    const std::vector<Finding> found = ofKind(check(), "contrast");
    ASSERT_EQ(found.size(), 1u) << listed(check());
    EXPECT_EQ(found[0].node, "\"13800138000\"");
    EXPECT_EQ(found[0].screenId, int(HOME_PAGE_SCREEN));
    // With the text covered, its area shows nothing but navy, and a colour against itself is
    // 1.0:1. The ratio must come from the drawn pixels; the label's own white would contrast well
    // with navy.
    EXPECT_NE(found[0].detail.find("1.0:1"), std::string::npos) << found[0].detail;
}

TEST_F(LayoutCheckTest, TextUnderADialogsDimmingIsNotJudgedForContrast)
{
    addPicture(screen, "grey80.png", stage::Vec2(960, 540), stage::Size(600, 200));
    addLabel(screen, "背景文字", 30, stage::Vec2(960, 540), stage::Color4B(255, 255, 255, 255));
    stage::RefPtr<ProbeScreen> dialog = stage::make<ProbeScreen>(EXIT_SCREEN);
    ASSERT_TRUE(dialog->init());
    // The dimming layer lies over the first screen and would lower the contrast of its text,
    // although a user is not meant to read that text while the dialog is open.
    dialog->addLayerColor();
    screen->addScreen(dialog.get());
    EXPECT_TRUE(ofKind(check(), "contrast").empty()) << listed(check());
}

TEST_F(LayoutCheckTest, TextOfAListIsNotJudgedWhereItScrollsUnderAHeaderButIsWhereItsOwnPictureHidesIt)
{
    // A list's text under a header outside the list: scrolled away, not meant
    // to be read. The same text under a picture inside its own list is hidden.
    auto listWithText = [&](float x) {
        // The label sits at (250, 300) inside the list, which puts it at (x + 250, 600) on the
        // screen.
        stage::RefPtr<stage::ClippingLayout> list = stage::ClippingLayout::create();
        list->setClippingEnabled(true);
        list->setContentSize(stage::Size(500, 400));
        list->setPosition(x, 300);
        screen->addChild(list.get(), 1);
        addLabel(list.get(), "列表中的文字", 30, stage::Vec2(250, 300));
        return list.get();
    };
    listWithText(200);
    // For the list at x 200 the text lies at (450, 600), the centre of this header. The header
    // belongs to the screen, not to the list.
    addPicture(screen, "navy.png", stage::Vec2(450, 600), stage::Size(600, 120), 5);
    stage::Node* second = listWithText(1100);
    // The same cover at the same place, but as a child of the list: it scrolls along with the
    // text, so no scrolling would ever uncover it.
    addPicture(second, "navy.png", stage::Vec2(250, 300), stage::Size(480, 100), 5);
    const std::vector<Finding> found = ofKind(check(), "contrast");
    ASSERT_EQ(found.size(), 1u) << listed(found);
    // Both lists hold the same text, so the position has to tell which of them was found; the
    // second one starts at 1100.
    EXPECT_GT(found[0].rect.getMinX(), 1100);
}

TEST_F(LayoutCheckTest, TextOutsideItsBoxIsAnOverflow)
{
    // Thirteen full-width characters at size 30 need about 390 units in one line or several lines
    // one below another, and the box is 120 by 30. The two characters of the next label need about
    // 60 and fit.
    addLabel(screen, "一二三四五六七八九十一二三", 30, stage::Vec2(600, 540), stage::Color4B(255, 255, 255, 255),
             stage::Size(120, 30));
    addLabel(screen, "刚好", 30, stage::Vec2(1300, 540), stage::Color4B(255, 255, 255, 255), stage::Size(120, 30));
    // Longer than either box above, but a label without a box has nothing to overflow.
    addLabel(screen, "没有框的长长的一行文字", 30, stage::Vec2(960, 300));
    const std::vector<Finding> found = ofKind(check(), "overflow");
    ASSERT_EQ(found.size(), 1u) << listed(found);
    EXPECT_EQ(found[0].node, "\"一二三四五六七八九十一二三\"");
}

TEST_F(LayoutCheckTest, TextCutByAClipThatShowsItsWholeItemIsClipped)
{
    struct Case {
        const char* name;
        float itemX;  // in the clipping panel, which is 300 wide
        bool finding;
    };
    // The item is as wide as the panel, 300 units. Centred at 150 it fills the panel from 0 to
    // 300, so the cut falls on the label alone; centred at 300 it reaches from 150 to 450 and is
    // cut along with its label.
    const Case cases[] = {
        {"the item inside the panel, its label wider than both", 150, true},
        // A list scrolled half past an item cuts the item too: scrolling, not a fault.
        {"the item half out of the panel", 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage::RefPtr<stage::ClippingLayout> panel = stage::ClippingLayout::create();
        panel->setClippingEnabled(true);
        panel->setContentSize(stage::Size(300, 100));
        panel->setPosition(800, 500);
        screen->addChild(panel.get(), 1);
        stage::RefPtr<MySprite> item = MySprite::create("wide.png");
        item->setPosition(c.itemX, 50);
        panel->addChild(item.get());
        // The item is a child of the panel, not of the screen, so it has to be registered by hand.
        screen->addMySprite(item.get());
        addLabel(item.get(), "一行放不下的很长很长的名字", 30, stage::Vec2(150, 50));
        const std::vector<Finding> found = ofKind(check(), "clipped");
        EXPECT_EQ(found.size(), c.finding ? 1u : 0u) << listed(found);
        // Registered by hand, it is also taken off by hand before its panel goes, so that the
        // screen does not carry it into the next case.
        screen->removeMySprite(item.get());
        panel->removeFromParent();
    }
}

TEST_F(LayoutCheckTest, TextUnderTwentyUnitsIsSmall)
{
    // Twenty units are the limit and still allowed; eighteen fall below it.
    addLabel(screen, "十八", 18, stage::Vec2(400, 540));
    addLabel(screen, "二十", 20, stage::Vec2(800, 540));
    // Ten units drawn at twice the size are twenty on screen.
    stage::Label* scaled = addLabel(screen, "放大", 10, stage::Vec2(1200, 540));
    scaled->setScale(2);
    const std::vector<Finding> found = ofKind(check(), "small-text");
    ASSERT_EQ(found.size(), 1u) << listed(found);
    EXPECT_EQ(found[0].node, "\"十八\"");
}

TEST_F(LayoutCheckTest, TextsOverEachOtherOverlapUnlessABackdropLiesBetween)
{
    // The two labels are about 120 units wide and their centres only 20 by 10 apart, so they
    // overlap with nothing drawn between them.
    addLabel(screen, "上面的字", 30, stage::Vec2(500, 540), stage::Color4B(255, 255, 255, 255), stage::Size(), 1);
    addLabel(screen, "下面的字", 30, stage::Vec2(520, 550), stage::Color4B(255, 255, 255, 255), stage::Size(), 2);
    // A toast's box between the two.
    addLabel(screen, "底下的字", 30, stage::Vec2(1300, 540), stage::Color4B(255, 255, 255, 255), stage::Size(), 1);
    // The box at z 2 is drawn after the label at z 1 and before the one at z 3, so the lower text
    // is covered before the upper one is written over it.
    addPicture(screen, "white.png", stage::Vec2(1300, 540), stage::Size(300, 80), 2);
    addLabel(screen, "提示文字", 30, stage::Vec2(1310, 545), stage::Color4B(0, 0, 0, 255), stage::Size(), 3);
    const std::vector<Finding> found = ofKind(check(), "label-overlap");
    ASSERT_EQ(found.size(), 1u) << listed(found);
    // The finding names the lower label as its node and the one drawn over it as the other.
    EXPECT_EQ(found[0].node, "\"上面的字\"");
    EXPECT_EQ(found[0].other, "\"下面的字\"");
}

TEST_F(LayoutCheckTest, TextOverAnotherItemsPictureNeedsABackdrop)
{
    // Tab labels over the list scrolled under them: the tab is an item of its
    // own, the poster another.
    addPictureItem(screen, "grey80.png", stage::Vec2(500, 900), stage::Size(300, 200), "game");
    // The poster reaches from y 800 to 1000 and the tab is centred at 950, so the tab's label
    // stands on a picture that belongs to another item.
    MySprite* tab = addEmptyItem(screen, stage::Vec2(500, 950), stage::Size(151, 51), 5);
    addLabel(tab, "精选", 41, stage::Vec2(75, 25));
    // The same over a header that covers the list.
    addPictureItem(screen, "grey80.png", stage::Vec2(1300, 900), stage::Size(300, 200), "game");
    // At z 4 the header comes between the poster at z 1 and the tab at z 5, and it covers the
    // whole area behind the label.
    addPicture(screen, "navy.png", stage::Vec2(1300, 950), stage::Size(400, 100), 4);
    MySprite* covered = addEmptyItem(screen, stage::Vec2(1300, 950), stage::Size(151, 51), 5);
    addLabel(covered, "专题", 41, stage::Vec2(75, 25));
    const std::vector<Finding> found = ofKind(check(), "label-over-item");
    ASSERT_EQ(found.size(), 1u) << listed(found);
    EXPECT_EQ(found[0].node, "\"精选\"");
    // An item is named by the flag it was given, here "game".
    EXPECT_EQ(found[0].other, "item game");
}

TEST_F(LayoutCheckTest, FocusFrameLeavingTheScreen)
{
    // The item's left side is at 60 - 50 = 10 and the test frame adds 31 units around it, so the
    // frame starts left of the screen's edge at 0.
    MySprite* edge = addItem(screen, stage::Vec2(60, 540), stage::Size(100, 100), "edge");
    MySprite* middle = addItem(screen, stage::Vec2(960, 540), stage::Size(100, 100), "middle");
    focus(middle);
    // The edge item is already in the scene but has no focus; the finding depends on where the
    // frame is, not on where the items are.
    EXPECT_TRUE(ofKind(check(), "frame-off-screen").empty());
    focus(edge);
    const std::vector<Finding> found = ofKind(check(), "frame-off-screen");
    ASSERT_EQ(found.size(), 1u) << listed(found);
    EXPECT_EQ(found[0].node, "frame on item edge");
}

TEST_F(LayoutCheckTest, FocusFrameCutByItsClip)
{
    MySprite* item = addItem(screen, stage::Vec2(960, 540), stage::Size(200, 100), "cut");
    focus(item);
    // The whole frame is shown at first, which proves that the finding below comes from the
    // changed stencil.
    EXPECT_TRUE(ofKind(check(), "frame-cut").empty());
    // The frame is shown only over a list that ends at the item's middle.
    screen->getStencilNode()->clear();
    // The shape ends at y 540, the centre of the item, so the upper half of the frame is cut away.
    // The old shape is cleared first, since it would go on showing that half.
    screen->getStencilNode()->drawSolidRect(stage::Vec2(0, 0), stage::Vec2(1920, 540), stage::Color4F::white());
    const std::vector<Finding> found = ofKind(check(), "frame-cut");
    ASSERT_EQ(found.size(), 1u) << listed(found);
    EXPECT_EQ(found[0].node, "frame on item cut");
}

TEST_F(LayoutCheckTest, FocusFrameLeavingItsDialogsPanel)
{
    stage::RefPtr<ProbeScreen> dialog = stage::make<ProbeScreen>(EXIT_SCREEN);
    ASSERT_TRUE(dialog->init());
    dialog->addLayerColor();
    // The panel covers y 340 to 740. The item "inside" lies well within it, while "low" reaches
    // down to 370 - 40 = 330, so its frame leaves the panel at the bottom.
    addPicture(dialog.get(), "navy.png", stage::Vec2(960, 540), stage::Size(800, 400));
    MySprite* inside = addItem(dialog.get(), stage::Vec2(960, 540), stage::Size(200, 80), "inside");
    MySprite* low = addItem(dialog.get(), stage::Vec2(960, 370), stage::Size(200, 80), "low");
    screen->addScreen(dialog.get());
    // The focus() helper moves the focus of the fixture's first screen, so the dialog's focus is
    // set on the dialog itself.
    dialog->changeFocus(inside);
    advance(0.5);
    EXPECT_TRUE(ofKind(check(), "frame-off-panel").empty()) << listed(check());
    dialog->changeFocus(low);
    advance(0.5);
    const std::vector<Finding> found = ofKind(check(), "frame-off-panel");
    ASSERT_EQ(found.size(), 1u) << listed(found);
    EXPECT_EQ(found[0].node, "frame on item low");
    EXPECT_EQ(found[0].screenId, int(EXIT_SCREEN));
}

TEST_F(LayoutCheckTest, FocusFrameOverANeighbouringItem)
{
    // The test frame is drawn to its very edge: 31 units around the grown item.
    MySprite* first = addItem(screen, stage::Vec2(700, 540), stage::Size(100, 100), "first");
    // "first" ends at x 750 and this item starts at 770. The gap of 20 is smaller than the 31
    // units of the frame, even before the item grows.
    addItem(screen, stage::Vec2(820, 540), stage::Size(100, 100), "close");
    // This item ends at y 350, and the frame around "first" reaches down only to about 459, so it
    // must not be reported.
    addItem(screen, stage::Vec2(700, 300), stage::Size(100, 100), "far");
    focus(first);
    const std::vector<Finding> found = ofKind(check(), "frame-over-item");
    ASSERT_EQ(found.size(), 1u) << listed(found);
    EXPECT_EQ(found[0].node, "frame on item first");
    EXPECT_EQ(found[0].other, "item close");
}

TEST_F(LayoutCheckTest, TheFindingsDescribeScreenKindNodeAndPlace)
{
    addLabel(screen, "小字", 16, stage::Vec2(400, 540));
    const std::vector<Finding> found = ofKind(check(), "small-text");
    ASSERT_EQ(found.size(), 1u);
    const std::string line = layout::describe(found[0]);
    // Only the start of the line is compared, up to the place, because the exact coordinates
    // depend on how the font measures the text.
    EXPECT_EQ(line.rfind("screen 1: small-text: \"小字\" at ", 0), 0u) << line;
    EXPECT_NE(line.find("16 px, below 20 px"), std::string::npos) << line;
}

TEST_F(LayoutCheckTest, TheReportLeavesOutAllowedFindingsAndNamesUnusedAllowances)
{
    addLabel(screen, "小字", 16, stage::Vec2(400, 540));
    addLabel(screen, "也小", 16, stage::Vec2(1400, 540));
    layout::Allowances allowances;
    std::string error;
    // Text labels are named in quotes, so the pattern includes them: "小*" matches the first label
    // and not "也小", which merely contains the character. The second rule is there to stay unused.
    ASSERT_TRUE(allowances.parse("# why\n1\tsmall-text\t\"小*\"\tthe name tag of the test\n"
                                 "*\tcontrast\tnothing\tnever used\n",
                                 "allowances.tsv", error))
        << error;
    std::vector<std::string> lines;
    // The report hands its lines to this function, so the test can look at them in order.
    layout::LayoutReport report([&](const std::string& line) { lines.push_back(line); });
    report.setAllowances(std::move(allowances));
    frames(1);
    report.checkScene("shot.png", layout::LayoutScene::ofDirector(), renderer.renderFrame());
    report.finish();
    // An allowed finding is counted apart and not among the findings.
    EXPECT_EQ(report.findings(), 1);
    EXPECT_EQ(report.allowed(), 1);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("layout: shot.png: screen 1: small-text: \"也小\"", 0), 0u) << lines[0];
    // The line number counts the comment at the top of the text, so that it leads to the right
    // place in an editor.
    EXPECT_EQ(lines[1], "layout: allowances.tsv line 3 (contrast nothing) allowed nothing in this run");
    EXPECT_EQ(lines[2], "layout check: 1 findings in 1 screenshots, 1 allowed");
}

TEST(LayoutAllowances, MalformedLinesAreRefusedNamingTheirLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"1\tcontrast\tnode\n", "line 1: wants four tab-separated fields"},
        {"# fine\n\nx\tcontrast\tnode\twhy\n", "line 3: the screen \"x\" is not a screen id"},
        {"1\tcolour\tnode\twhy\n", "no finding is of the kind \"colour\""},
        {"1\tcontrast\t\twhy\n", "the node is empty"},
        {"1\tcontrast\tnode\t \n", "the reason is empty"},
        {"-2\tcontrast\tnode\twhy\n", "\"-2\" is not a screen id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        layout::Allowances allowances;
        std::string error;
        EXPECT_FALSE(allowances.parse(c.text, "a.tsv", error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // A refused text leaves no rules behind.
        EXPECT_EQ(allowances.size(), 0u);
    }
}

TEST(LayoutAllowances, MatchByScreenKindAndNodePattern)
{
    layout::Allowances allowances;
    std::string error;
    // A star in the screen column stands for any screen, and -1 is accepted as an id where the
    // test above refuses -2. For findings about two nodes the pattern covers both names, joined by
    // " / ".
    ASSERT_TRUE(allowances.parse("7\toverflow\t\"暗影*\"\tlong names\n"
                                 "*\tframe-over-item\tframe on item game / item \"*\"\tthe tab row\n"
                                 "-1\tcontrast\t*\tthe toast\n",
                                 "a.tsv", error))
        << error;
    // Builds a finding from just the fields that matching looks at.
    auto finding = [](const char* kind, int screen, const char* node, const char* other = "") {
        Finding f;
        f.kind = kind;
        f.screenId = screen;
        f.node = node;
        f.other = other;
        return f;
    };
    EXPECT_NE(allowances.match(finding("overflow", 7, "\"暗影刺客\"")), nullptr);
    EXPECT_EQ(allowances.match(finding("overflow", 8, "\"暗影刺客\"")), nullptr) << "another screen";
    EXPECT_EQ(allowances.match(finding("clipped", 7, "\"暗影刺客\"")), nullptr) << "another kind";
    EXPECT_NE(allowances.match(finding("frame-over-item", 1, "frame on item game", "item \"精选\"")), nullptr);
    // Here the other item's name has no quotes, so the pattern for items named after their text
    // does not match.
    EXPECT_EQ(allowances.match(finding("frame-over-item", 1, "frame on item game", "item game")), nullptr);
    EXPECT_NE(allowances.match(finding("contrast", -1, "\"登录成功\"")), nullptr);
    // Each of the three rules has matched once above, and a match is what marks a rule as used.
    EXPECT_TRUE(allowances.unused().empty());
}

}  // namespace
