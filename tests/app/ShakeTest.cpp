// Shake: the triangle wave at chosen times, and the node's way back home.
#include "app/Globe.h"
#include "app/Shake.h"

#include "stage/Director.h"
#include "stage/Ease.h"
#include "stage/Scene.h"

#include <gtest/gtest.h>

#include <cmath>

using stage::Vec2;

namespace {

// One case of the wave table. The suite takes each test's name from `name`, so it must be unique
// in the table and hold only letters, digits and underscores, as gtest requires.
struct WavePoint {
    const char* name;
    float t;
    Vec2 expected;  // for amplitude (10, 4)
};

}  // namespace

class ShakeWave : public ::testing::TestWithParam<WavePoint> {};

TEST_P(ShakeWave, OffsetAtNormalisedTime)
{
    // Worked case: t = 0.0625 gives p = 0.125, half of the first quarter that ends at -a, so
    // amplitude (10, 4) yields (-5, -2).
    Vec2 offset = Shake::offsetAt(GetParam().t, Vec2(10, 4));
    EXPECT_NEAR(offset.x, GetParam().expected.x, 1e-4);
    EXPECT_NEAR(offset.y, GetParam().expected.y, 1e-4);
}

// Each half of the run sweeps 0 -> -a -> +a -> 0; p = 2t within the half.
INSTANTIATE_TEST_SUITE_P(Cases, ShakeWave,
                         ::testing::Values(WavePoint{"Start", 0, Vec2(0, 0)},
                                           WavePoint{"HalfWayOut", 0.0625f, Vec2(-5, -2)},
                                           WavePoint{"FullyOut", 0.125f, Vec2(-10, -4)},
                                           WavePoint{"CrossingTheMiddle", 0.25f, Vec2(0, 0)},
                                           WavePoint{"FullyAcross", 0.375f, Vec2(10, 4)},
                                           WavePoint{"BackAtHalfTime", 0.5f, Vec2(0, 0)},
                                           WavePoint{"SecondSweepOut", 0.625f, Vec2(-10, -4)},
                                           WavePoint{"SecondSweepAcross", 0.875f, Vec2(10, 4)},
                                           WavePoint{"HomeAtTheEnd", 1, Vec2(0, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

class ShakeOnNode : public ::testing::Test {
protected:
    void SetUp() override
    {
        stage::Director& d = stage::Director::getInstance();
        // The Director is one shared instance, so whatever an earlier test left in it is dropped
        // before the clock and the scene are set.
        d.reset();
        d.useVirtualClock();
        scene = stage::Scene::create();
        d.runWithScene(scene);
        node = stage::Node::create();
        node->setPosition(300, 200);
        scene->addChild(node);
    }
    void TearDown() override { stage::Director::getInstance().reset(); }
    // By the times noted in the tests below, 3 frames cover 0.125 of 0.4 s. That is 1/60 s a
    // frame, and 24 frames for a whole shake.
    static void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            stage::Director::getInstance().mainLoopStep();
    }

    stage::RefPtr<stage::Scene> scene;
    stage::RefPtr<stage::Node> node;
};

TEST_F(ShakeOnNode, MovesAroundTheStartAndEndsThere)
{
    stage::RefPtr<Shake> shake = Shake::create(0.4f, Vec2(10, 0));
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(shake->getVec2(), Vec2(10, 0));
    node->runAction(shake);
    // The start position is taken when the action is started on the node, before any frame has
    // run.
    EXPECT_EQ(shake->getInitialPos(), Vec2(300, 200));
    frames(3);  // t = 0.125: fully out to the left
    EXPECT_NEAR(node->getPositionX(), 290, 1e-3);
    frames(6);  // t = 0.375: fully across
    EXPECT_NEAR(node->getPositionX(), 310, 1e-3);
    // 3 + 6 + 15 = 24 frames, the full 0.4 s. The end is compared exactly, so a rounding remainder
    // of the wave would fail here.
    frames(15);
    EXPECT_EQ(node->getPosition(), Vec2(300, 200));
}

TEST_F(ShakeOnNode, StoppedEarlyItPutsTheNodeBack)
{
    stage::RefPtr<Shake> shake = Shake::create(0.4f, Vec2(10, 0));
    node->runAction(shake);
    // Four frames give t = 1/6, about 6.7 units left of the start. Six would give t = 0.25, where
    // the wave crosses the start and a shaken node looks like a still one.
    frames(4);
    EXPECT_NE(node->getPosition(), Vec2(300, 200));
    node->stopAction(shake);
    // No frame runs after the stop, so the node must be put back within stopAction itself.
    EXPECT_EQ(node->getPosition(), Vec2(300, 200));
}

TEST_F(ShakeOnNode, GlobeShakeIsTaggedEasedAndLastsPointFourSeconds)
{
    stage::RefPtr<stage::Action> action = Globe::createShakeAction();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getTag(), 999);
    auto* eased = dynamic_cast<stage::Ease*>(action.get());
    ASSERT_NE(eased, nullptr);
    EXPECT_EQ(eased->getCurve(), stage::Ease::Curve::SineOut);
    EXPECT_FLOAT_EQ(eased->getDuration(), 0.4f);
    ASSERT_NE(dynamic_cast<Shake*>(eased->getInnerAction()), nullptr);

    node->runAction(action);
    float leftmost = 300;
    // Runs one frame short of the end and looks after each, because the easing moves the peak: by
    // the usual sine formula t = 2/24 becomes sin(7.5°), about 0.13.
    for (int i = 0; i < 23; ++i) {
        frames(1);
        leftmost = std::min(leftmost, node->getPositionX());
    }
    EXPECT_LT(leftmost, 291);
    EXPECT_NE(node->getActionByTag(999), nullptr);
    frames(1);
    EXPECT_EQ(node->getActionByTag(999), nullptr);
    EXPECT_EQ(node->getPosition(), Vec2(300, 200));
}

TEST(ShakeCreation, RefusesABadDuration)
{
    EXPECT_EQ(Shake::create(-1, Vec2(1, 1)), nullptr);
    // NaN compares false with every number, so a plain `duration < 0` check would let it through.
    EXPECT_EQ(Shake::create(std::nanf(""), Vec2(1, 1)), nullptr);
    EXPECT_NE(Shake::create(0, Vec2(1, 1)), nullptr);
}
