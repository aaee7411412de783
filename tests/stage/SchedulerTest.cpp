// Keyed timers and per-frame updates on the virtual clock.
#include "SceneFixture.h"

#include <cmath>

using namespace stage;

namespace {

// Records the frame numbers on which a callback ran.
struct FrameLog {
    // Total frame counts, not times. SetUp resets the director before each test, so the first step
    // a test takes is frame 1.
    std::vector<uint64_t> frames;
    std::vector<float> arguments;
    Node::TimerCallback callback()
    {
        // The callback holds the log's address, so the log must stay where it is and outlast the
        // last frame stepped.
        return [this](float dt) {
            frames.push_back(stage::Director::getInstance().getTotalFrames());
            arguments.push_back(dt);
        };
    }
};

class Updating : public Node {
public:
    void update(float dt) override
    {
        ++calls;
        lastDt = dt;
    }
    int calls = 0;
    float lastDt = 0;
};

}  // namespace

struct TimerCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    int framesToRun;
    // At 60 frames a second a moment t falls on frame 60 * t, so half a second is frame 30.
    std::vector<uint64_t> expectedFrames;
};

class SchedulerTimer : public SceneFixture, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(SchedulerTimer, FiresOnTheExpectedFrames)
{
    const TimerCase& c = GetParam();
    RefPtr<Node> node = addNode();
    FrameLog log;
    node->schedule(log.callback(), c.interval, c.repeat, c.delay, "timer");
    frames(c.framesToRun);
    EXPECT_EQ(log.frames, c.expectedFrames);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SchedulerTimer,
    ::testing::Values(TimerCase{"OneShotAfterHalfASecond", 0, 0, 0.5f, 90, {30}},
                      TimerCase{"OneShotWithoutDelayRunsNextFrame", 0, 0, 0, 5, {1}},
                      TimerCase{"EveryFrame", 0, Node::kRepeatForever, 0, 4, {1, 2, 3, 4}},
                      TimerCase{"RepeatCountMeansExtraRuns", 0.25f, 2, 0, 120, {15, 30, 45}},
                      TimerCase{"DelayThenInterval", 0.5f, 1, 1, 150, {60, 90}},
                      TimerCase{"OffGridIntervalKeepsPhase", 0.1f, 4, 0, 60, {6, 12, 18, 24, 30}}),
    [](const auto& info) { return std::string(info.param.name); });

using Scheduling = SceneFixture;

TEST_F(Scheduling, LongRunningTimerDoesNotDrift)
{
    RefPtr<Node> node = addNode();
    FrameLog log;
    node->schedule(log.callback(), 0.5f, "poll");
    frames(60 * 60);
    // 3600 frames are 60 seconds, or 120 half-second runs. Were the remainder dropped at each run,
    // small errors would add up until a run landed on the wrong frame.
    ASSERT_EQ(log.frames.size(), 120u);
    for (size_t i = 0; i < log.frames.size(); ++i)
        EXPECT_EQ(log.frames[i], 30 * (i + 1));
}

TEST_F(Scheduling, CallbackGetsTheTimeSinceItsPreviousRun)
{
    RefPtr<Node> node = addNode();
    FrameLog log;
    node->schedule(log.callback(), 0.5f, 1, 1, "t");
    frames(120);
    ASSERT_EQ(log.arguments.size(), 2u);
    // The first run reports the whole delay, the second just the interval.
    EXPECT_NEAR(log.arguments[0], 1.0f, 1e-3);
    EXPECT_NEAR(log.arguments[1], 0.5f, 1e-3);
}

TEST_F(Scheduling, StalledFrameFiresOnceAndKeepsThePhase)
{
    RefPtr<Node> node = addNode();
    FrameLog log;
    node->schedule(log.callback(), 0.5f, "poll");
    director().mainLoopStep(2.2f);  // four intervals in one frame
    EXPECT_EQ(log.frames.size(), 1u);
    // The missed due times are dropped, yet the next one stays on a multiple of 0.5 s. Counted
    // from the late run it would be 2.7 s, and the step to 2.5 s would not fire.
    director().mainLoopStep(0.25f);  // 2.45 s: not yet
    EXPECT_EQ(log.frames.size(), 1u);
    director().mainLoopStep(0.05f);  // 2.5 s
    EXPECT_EQ(log.frames.size(), 2u);
}

TEST_F(Scheduling, UnscheduleFromInsideItsOwnCallback)
{
    RefPtr<Node> node = addNode();
    int runs = 0;
    node->schedule(
        [&](float) {
            ++runs;
            node->unschedule("self");
        },
        0, "self");
    frames(5);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(node->isScheduled("self"));
}

TEST_F(Scheduling, RescheduleTheSameKeyAndScheduleAnotherFromInsideACallback)
{
    RefPtr<Node> node = addNode();
    std::vector<std::string> runs;
    node->scheduleOnce(
        [&](float) {
            runs.push_back("first");
            // Replacing the running timer's own key must not free the callback under us.
            node->scheduleOnce([&](float) { runs.push_back("again"); }, 0.1f, "first");
            node->scheduleOnce([&](float) { runs.push_back("second"); }, 0.05f, "second");
            runs.push_back("first-end");
        },
        0.1f, "first");
    // "first" runs on frame 6 and its new timers count from there: 0.05 s puts "second" on frame
    // 9, 0.1 s puts "again" on frame 12.
    frames(6);
    EXPECT_EQ(runs, (std::vector<std::string>{"first", "first-end"}));
    frames(3);
    EXPECT_EQ(runs.back(), "second");
    frames(3);
    EXPECT_EQ(runs.back(), "again");
    frames(12);
    EXPECT_EQ(runs.size(), 4u);
    EXPECT_FALSE(node->isScheduled("first"));
}

TEST_F(Scheduling, UnscheduleAnotherTimerThatIsDueInTheSameFrame)
{
    RefPtr<Node> node = addNode();
    int secondRuns = 0;
    // Both timers are due on frame 6, and the test relies on them running in the order they were
    // scheduled.
    node->scheduleOnce([&](float) { node->unschedule("second"); }, 0.1f, "first");
    node->scheduleOnce([&](float) { ++secondRuns; }, 0.1f, "second");
    frames(10);
    EXPECT_EQ(secondRuns, 0);
}

TEST_F(Scheduling, PausedTargetDoesNotTickAndResumesWithoutCatchingUp)
{
    RefPtr<Node> node = addNode();
    FrameLog log;
    node->schedule(log.callback(), 0.25f, "t");
    frames(10);
    node->pause();
    frames(60);
    EXPECT_TRUE(log.frames.empty());
    node->resume();
    // The director counts paused frames too, so the run lands on frame 10 + 60 + 5 = 75.
    frames(5);  // 10 + 5 ticking frames = 0.25 s
    EXPECT_EQ(log.frames, (std::vector<uint64_t>{75}));
}

TEST_F(Scheduling, PerFrameUpdateGetsTheFrameTime)
{
    RefPtr<Updating> node = make<Updating>();
    node->init();
    scene->addChild(node);
    node->scheduleUpdate();
    EXPECT_TRUE(node->isUpdateScheduled());
    frames(3);
    EXPECT_EQ(node->calls, 3);
    EXPECT_FLOAT_EQ(node->lastDt, kFrame);
    node->unscheduleUpdate();
    frames(3);
    EXPECT_EQ(node->calls, 3);
}

TEST_F(Scheduling, UpdatesRunBeforeTimersInTheSameFrame)
{
    std::vector<std::string> order;
    struct Node2 : Node {
        std::vector<std::string>* order = nullptr;
        void update(float) override { order->push_back("update"); }
    };
    RefPtr<Node2> node = make<Node2>();
    node->order = &order;
    scene->addChild(node);
    // The timer is scheduled first, so the expected order cannot come from the order of
    // registration.
    node->schedule([&](float) { order.push_back("timer"); }, 0, "t");
    node->scheduleUpdate();
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "timer"}));
}

TEST_F(Scheduling, NodeRemovedInItsOwnTimerCallbackIsFreedSafely)
{
    Journal journal;
    auto node = makeRecording<Node>("node", journal);
    scene->addChild(node);
    // Takes a raw pointer, because a RefPtr held in the node's own timer would keep the node
    // alive.
    node->schedule([raw = node.get()](float) { raw->removeFromParent(); }, 0, "remove");
    // Leaves the node to the scene's reference, which is then given up while the node's own
    // callback is still running.
    node = nullptr;
    frames(2);
    EXPECT_EQ(journal.count("node:destroyed"), 1);
}

TEST_F(Scheduling, UnscheduleAllCallbacksIncludesThePerFrameUpdate)
{
    RefPtr<Updating> node = make<Updating>();
    scene->addChild(node);
    node->scheduleUpdate();
    node->schedule([](float) {}, 1, "a");
    node->unscheduleAllCallbacks();
    EXPECT_FALSE(node->isUpdateScheduled());
    EXPECT_FALSE(node->isScheduled("a"));
    frames(2);
    EXPECT_EQ(node->calls, 0);
}
