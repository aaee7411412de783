// The focus and attention animations, sampled frame by frame on the virtual clock.
#include "app/Globe.h"

#include "stage/Action.h"
#include "stage/Director.h"
#include "stage/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>

using stage::Color3B;

// Each test gets a fresh director, scene and node. The virtual clock makes a step 1/60 s whatever
// the machine's speed, so 24 frames cover a 0.4 s action exactly.
class GlobeActions : public ::testing::Test {
protected:
    void SetUp() override
    {
        stage::Director& d = stage::Director::getInstance();
        d.reset();
        d.useVirtualClock();
        scene = stage::Scene::create();
        d.runWithScene(scene);
        node = stage::Node::create();
        scene->addChild(node);
    }
    void TearDown() override { stage::Director::getInstance().reset(); }
    static void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            stage::Director::getInstance().mainLoopStep();
    }
    // Runs the action to its end, returning the smallest and largest x scale seen.
    std::pair<float, float> scaleRange(int frameCount)
    {
        // The scale before the first frame counts too, so a range can include the starting value.
        float low = node->getScaleX(), high = node->getScaleX();
        for (int i = 0; i < frameCount; ++i) {
            frames(1);
            low = std::min(low, node->getScaleX());
            high = std::max(high, node->getScaleX());
        }
        return {low, high};
    }

    stage::RefPtr<stage::Scene> scene;
    stage::RefPtr<stage::Node> node;
};

TEST_F(GlobeActions, GrowingOvershootsToOnePointThreeThenSettlesAtOnePointTwo)
{
    node->setScale(1.0f);
    // Arguments are the duration, the x and y scales to start from, then the x and y targets.
    // Growth here is (1.2 - 1) / 1 = 0.2 and the peak 1 + 1.5 * 0.2 = 1.3.
    node->runAction(Globe::createSelectedAction(0.4f, 1.0f, 1.0f, 1.2f, 1.2f));
    auto [low, high] = scaleRange(24);
    // Frames may fall on either side of the exact peak, hence the tolerance; the final scale is
    // compared exactly.
    EXPECT_NEAR(high, 1.3f, 0.005f);
    EXPECT_EQ(low, 1.0f);
    EXPECT_EQ(node->getScaleX(), 1.2f);
    EXPECT_EQ(node->getScaleY(), 1.2f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(GlobeActions, OvershootFollowsTheXScalesOnBothAxes)
{
    // g = (1.5 - 1) / 1 = 0.5, h = 1.75: y overshoots to 2 * 1.75 although it only goes to 2.2.
    node->setScale(1.0f, 2.0f);
    node->runAction(Globe::createSelectedAction(0.4f, 1.0f, 2.0f, 1.5f, 2.2f));
    // Tracked by hand because scaleRange() samples only x.
    float highestY = 0;
    for (int i = 0; i < 24; ++i) {
        frames(1);
        highestY = std::max(highestY, node->getScaleY());
    }
    EXPECT_NEAR(highestY, 3.5f, 0.02f);
    EXPECT_EQ(node->getScaleY(), 2.2f);
}

TEST_F(GlobeActions, ShrinkingBacksOutBelowTheTarget)
{
    node->setScale(1.2f);
    node->runAction(Globe::createSelectedAction(0.4f, 1.2f, 1.2f, 1.0f, 1.0f));
    auto [low, high] = scaleRange(24);
    // The scale has to dip under its target of 1.0 and come back; the largest value stays the
    // starting 1.2.
    EXPECT_LT(low, 0.99f);
    EXPECT_EQ(high, 1.2f);
    EXPECT_EQ(node->getScaleX(), 1.0f);
}

TEST_F(GlobeActions, EqualScalesGiveAPlainScale)
{
    // Starts at 0.5 although the action is told 1.0: the motion runs from the node's own scale, so
    // half way is (0.5 + 1.0) / 2 = 0.75.
    node->setScale(0.5f);
    node->runAction(Globe::createSelectedAction(0.4f, 1.0f, 1.0f, 1.0f, 1.0f));
    frames(12);
    EXPECT_NEAR(node->getScaleX(), 0.75f, 1e-4);  // linear: half way at half time
    frames(12);
    EXPECT_EQ(node->getScaleX(), 1.0f);
}

// Relative growth from zero would divide by zero, so this case must reach its target without any
// overshoot.
TEST_F(GlobeActions, GrowingFromZeroStaysFinite)
{
    node->setScale(0);
    node->runAction(Globe::createSelectedAction(0.4f, 0.0f, 0.0f, 1.0f, 1.0f));
    auto [low, high] = scaleRange(24);
    EXPECT_EQ(low, 0.0f);
    EXPECT_LE(high, 1.0f);
    // Also the check for NaN: std::min and std::max in scaleRange() pass over one, but it never
    // equals 1.0.
    EXPECT_EQ(node->getScaleX(), 1.0f);
}

TEST_F(GlobeActions, BreathingLightTintsWhiteThenPulsesBlueForever)
{
    node->setColor(Color3B(10, 10, 10));
    node->runAction(Globe::createBreathingLightAction());
    frames(6);  // 0.1 s
    EXPECT_EQ(node->getColor(), Color3B::white());
    frames(24);  // 0.5 s
    EXPECT_EQ(node->getColor(), Color3B(97, 167, 243));
    frames(12);  // 0.7 s: half way back
    // Midway between blue and white in each channel, for example (97 + 255) / 2 = 176.
    EXPECT_EQ(node->getColor(), Color3B(176, 211, 249));
    frames(12);  // 0.9 s
    EXPECT_EQ(node->getColor(), Color3B::white());

    // After an hour of pulses it is still in phase: 0.1 + 4500 * 0.8 s is white,
    // 0.4 s later blue.
    frames(60 * 3600 - 54 + 6);
    // 216006 frames have run by now: 6 for the first tint and 4500 pulses of 48.
    EXPECT_EQ(node->getColor(), Color3B::white());
    frames(24);
    EXPECT_EQ(node->getColor(), Color3B(97, 167, 243));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}
