// The toast on the virtual clock: it slides in for 0.3 s, stays 2.0 s, slides
// out for 0.6 s, above every scene.
#include "UiFixture.h"

#include "app/Globe.h"
#include "ui/HintDialogue.h"

#include "stage/Label.h"
#include "stage/NineSliceSprite.h"
#include "stage/Transition.h"

namespace {

using uitest::UiTest;

class HintToast : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        director().runWithScene(stage::Scene::create().get());
        frames(1);
    }

    // Toasts hang under the director's notification node and not in the scene. Without that node
    // the result is empty. The children's order is kept, so a toast shown later has the higher
    // index. The raw pointers are good only as long as the toasts themselves.
    static std::vector<HintDialogue*> toasts()
    {
        std::vector<HintDialogue*> found;
        if (stage::Node* node = director().getNotificationNode()) {
            for (stage::Node* child : node->getChildren()) {
                if (auto* toast = dynamic_cast<HintDialogue*>(child))
                    found.push_back(toast);
            }
        }
        return found;
    }

    // Looks only at direct children and returns the first label, or null if there is none.
    static stage::Label* labelOf(stage::NineSliceSprite* box)
    {
        for (stage::Node* child : box->getChildren()) {
            if (auto* label = dynamic_cast<stage::Label*>(child))
                return label;
        }
        return nullptr;
    }
};

TEST_F(HintToast, SlidesInStaysAndSlidesOut)
{
    Globe::showHintText("Saved");
    std::vector<HintDialogue*> shown = toasts();
    ASSERT_EQ(shown.size(), 1u);
    stage::NineSliceSprite* box = shown[0]->getBackground();
    ASSERT_NE(box, nullptr);
    // The box starts 120 units above its resting place at 980 and fully transparent, so both
    // position and opacity have to arrive.
    EXPECT_EQ(box->getPosition(), stage::Vec2(960, 1100));
    EXPECT_EQ(box->getOpacity(), 0);

    advance(0.3);
    EXPECT_EQ(box->getPosition(), stage::Vec2(960, 980));
    EXPECT_EQ(box->getOpacity(), 255);
    // The rest lasts from 0.3 s to 2.3 s and the way out from 2.3 s to 2.9 s. The checks at 2.2 s
    // and 2.95 s sit close to both ends.
    advance(1.9);  // 2.2 s: still resting
    EXPECT_EQ(box->getPosition(), stage::Vec2(960, 980));
    advance(0.4);  // 2.6 s: on its way out
    // Halfway through the movement only its direction is checked, not an exact place that would
    // depend on the easing.
    EXPECT_GT(box->getPositionY(), 980);
    EXPECT_LT(box->getOpacity(), 255);
    EXPECT_EQ(shown[0]->getBackground(), box);
    advance(0.35);  // 2.95 s: gone
    // Only the box is gone. The toast object can still be asked, and a null background is how it
    // shows that it has ended.
    EXPECT_EQ(shown[0]->getBackground(), nullptr);
}

TEST_F(HintToast, TextIsBlackBoldAndTheBoxFitsItWithMargins)
{
    Globe::showHintText("Saved");
    stage::NineSliceSprite* box = toasts()[0]->getBackground();
    stage::Label* label = labelOf(box);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getTextColor(), stage::Color4B(0, 0, 0, 255));
    EXPECT_TRUE(label->isBold());
    EXPECT_EQ(label->getFontSize(), 30);
    const stage::Size text = label->getContentSize();
    // The margins are 30 on the left and right and 15 above and below. They are taken from the
    // measured text, so the test does not depend on the font's exact widths.
    EXPECT_EQ(box->getPreferredSize(), stage::Size(text.width + 60, text.height + 30));
    EXPECT_EQ(label->getPosition(), stage::Vec2((text.width + 60) / 2, (text.height + 30) / 2));
}

TEST_F(HintToast, LongTextWrapsAtNineHundredUnitsAndTheBoxGrows)
{
    Globe::showHintText("Short");
    // The height of a single line with its margins serves as the measure for the wrapped box
    // below.
    const float oneLine = toasts()[0]->getBackground()->getPreferredSize().height;
    std::string longText;
    for (int i = 0; i < 12; ++i)
        longText += "网络异常请稍后再试";  // 108 characters of 30 units
    Globe::showHintText(longText);
    // The short toast is still showing, so the long one is at index 1. Its text of 108 x 30 = 3240
    // units needs at least four lines of 900, and the box may be 900 + 60 = 960 wide.
    stage::NineSliceSprite* box = toasts()[1]->getBackground();
    stage::Label* label = labelOf(box);
    ASSERT_NE(label, nullptr);
    EXPECT_GE(label->getStringNumLines(), 3);
    EXPECT_LE(label->getContentSize().width, 900);
    EXPECT_LE(box->getPreferredSize().width, 960);
    EXPECT_GT(box->getPreferredSize().height, 2 * oneLine);
}

TEST_F(HintToast, SurvivesAChangeOfScene)
{
    Globe::showHintText("Still here");
    HintDialogue* toast = toasts()[0];
    stage::RefPtr<stage::Scene> next = stage::Scene::create();
    director().replaceScene(stage::Transition::createCrossFade(0.3f, next.get()).get());
    // Half of the 0.3 s cross-fade, when both scenes are involved and the toast belongs to
    // neither.
    advance(0.15);
    EXPECT_TRUE(director().isInTransition());
    ASSERT_NE(toast->getBackground(), nullptr);
    advance(0.5);
    EXPECT_EQ(director().getRunningScene(), next.get());
    ASSERT_NE(toast->getBackground(), nullptr);
    // After 0.65 s in all the toast rests where it would have without the change, so its own clock
    // went on during the transition.
    EXPECT_EQ(toast->getBackground()->getPosition(), stage::Vec2(960, 980));
}

TEST_F(HintToast, TwoToastsLieOneOverTheOther)
{
    Globe::showHintText("First");
    Globe::showHintText("Second");
    // Long enough for both to have finished sliding in. The second neither waits for the first nor
    // moves aside.
    advance(0.5);
    std::vector<HintDialogue*> shown = toasts();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->getBackground()->getPosition(), shown[1]->getBackground()->getPosition());
}

TEST_F(HintToast, EndedToastsAreSweptAway)
{
    Globe::showHintText("First");
    // Beyond the 2.9 s a toast takes in all. The ended one must be gone by the time the second is
    // listed, or toasts would pile up under the node.
    advance(3.0);
    Globe::showHintText("Second");
    std::vector<HintDialogue*> shown = toasts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0]->getBackground(), nullptr);
}

}  // namespace
