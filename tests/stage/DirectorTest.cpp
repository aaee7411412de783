// The director's frame: its order, its clock, pause and end, the notification
// node, direct scene replacement, reset and the resolution settings.
#include "InputRecorders.h"

#include "stage/CallFunc.h"
#include "stage/Fade.h"
#include "stage/Image.h"
#include "stage/Move.h"

using namespace stage;

using DirectorFrame = SceneFixture;

namespace {

// Writes a line for every update call it gets, which starts only once scheduleUpdate() has been
// called on it.
class UpdateProbe : public Node {
public:
    // Takes the journal by value, yet its lines show up in the test's own object: copies of a
    // Journal share one list.
    explicit UpdateProbe(Journal journal) : m_journal(std::move(journal)) {}
    void update(float) override { m_journal.push_back("update"); }

private:
    Journal m_journal;
};

}  // namespace

TEST_F(DirectorFrame, RunsInputThenUpdatesThenTimersThenActionsThenTheSceneSwap)
{
    Journal journal;
    auto layer = makeLayer("layer", journal);
    scene->addChild(layer);
    auto probe = make<UpdateProbe>(journal);
    scene->addChild(probe);
    probe->scheduleUpdate();
    // A delay of 0 makes the timer due in the very next frame, so it falls into the one frame
    // examined here.
    probe->scheduleOnce([&](float) { journal.push_back("timer"); }, 0, "once");
    auto next = makeRecording<Scene>("next", journal);
    // The replacement is asked for in the middle of the frame, but the exit and enter lines come
    // after "action": the swap waits until the actions have run.
    probe->runAction(CallFunc::create([&] {
        journal.push_back("action");
        director().replaceScene(next);
    }));
    int observer = director().addFrameObserver([&](float) { journal.push_back("observer"); });
    director().dispatchKey(KeyCode::Up, true);
    // The key dispatched above is only queued. Had it been delivered at once, this clear would
    // have erased its line, which the frame below has to produce first.
    journal.clear();

    frames(1);
    EXPECT_EQ(journal.lines(), (std::vector<std::string>{"layer:key up", "update", "timer", "action", "layer:exitStarted",
                                                         "layer:exit", "next:enter", "next:enterFinished",
                                                         "observer"}));
    // The observer refers to the local journal, so it must not stay registered after the test
    // returns.
    director().removeFrameObserver(observer);
    EXPECT_EQ(director().getRunningScene(), next.get());
}

TEST_F(DirectorFrame, TotalTimeAndFramesFollowTheVirtualClock)
{
    // Sixty frames of 1/60 s make one second. Total time is in milliseconds, while the step, the
    // delta and the interval are in seconds.
    frames(60);
    EXPECT_NEAR(director().getTotalTime(), 1000, 0.01);
    EXPECT_EQ(director().getTotalFrames(), 60u);
    // An explicit step replaces the interval for that one frame: 1000 + 500 = 1500 ms. The later
    // frame at an interval of 0.1 s adds 100 and gives 1600.
    director().mainLoopStep(0.5f);
    EXPECT_NEAR(director().getTotalTime(), 1500, 0.01);
    EXPECT_FLOAT_EQ(director().getDeltaTime(), 0.5f);
    director().setAnimationInterval(0.1);
    frames(1);
    EXPECT_NEAR(director().getTotalTime(), 1600, 0.01);
    director().setAnimationInterval(0);  // refused
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 0.1);
}

TEST_F(DirectorFrame, PausedLoopRunsNoTimersActionsOrInput)
{
    Journal journal;
    scene->addChild(makeLayer("layer", journal));
    RefPtr<Node> node = addNode();
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0, "tick");
    node->runAction(Move::by(1, Vec2(60, 0)));
    journal.clear();

    director().pause();
    director().dispatchKey(KeyCode::Enter, true);
    frames(30);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(node->getPositionX(), 0);
    director().resume();
    frames(1);
    EXPECT_EQ(ticks, 1);
    // The move covers 60 units in one second, so one frame is worth 1. Catching up on the 30
    // paused frames would give 31.
    EXPECT_NEAR(node->getPositionX(), 1, 1e-4);
    EXPECT_TRUE(journal.empty());  // the key pressed in the background is gone
}

TEST_F(DirectorFrame, EndStopsTheLoopAndReleasesTheScene)
{
    Journal journal;
    auto last = makeRecording<Scene>("last", journal);
    director().replaceScene(last);
    frames(1);
    // Gives up the test's own reference; while it was held, the scene could not be destroyed and
    // "last:destroyed" would be missing.
    last = nullptr;
    journal.clear();
    director().end();
    EXPECT_TRUE(director().isEnding());
    frames(1);
    EXPECT_EQ(journal.lines(), (std::vector<std::string>{"last:exitStarted", "last:exit", "last:destroyed"}));
    EXPECT_EQ(director().getRunningScene(), nullptr);
}

TEST_F(DirectorFrame, DirectReplacementRunsTheHooksAndFreesTheOldScene)
{
    Journal journal;
    auto first = makeRecording<Scene>("first", journal);
    auto second = makeRecording<Scene>("second", journal);
    director().replaceScene(first);
    frames(1);
    // Leaves the director to keep the first scene alive, so that its destruction shows in the
    // journal, before the second scene enters.
    first = nullptr;
    director().replaceScene(second);
    EXPECT_EQ(journal.count("second:enter"), 0);  // not before the frame ends
    frames(1);
    EXPECT_EQ(journal.lines(), (std::vector<std::string>{"first:enter", "first:enterFinished", "first:exitStarted",
                                                         "first:exit", "first:destroyed", "second:enter",
                                                         "second:enterFinished"}));
}

TEST_F(DirectorFrame, RunWithSceneStartsAtOnce)
{
    // The fixture already has a scene running; after the reset there is none, and runWithScene()
    // can enter the new one without waiting for a frame.
    director().reset();
    Journal journal;
    auto first = makeRecording<Scene>("first", journal);
    director().runWithScene(first);
    EXPECT_EQ(journal.lines(), (std::vector<std::string>{"first:enter", "first:enterFinished"}));
    EXPECT_EQ(director().getRunningScene(), first.get());
}

TEST_F(DirectorFrame, NotificationNodeRunsAboveAndAcrossScenes)
{
    RefPtr<Node> notifications = Node::create();
    director().setNotificationNode(notifications);
    EXPECT_TRUE(notifications->isRunning());
    RefPtr<Node> toast = Node::create();
    notifications->addChild(toast);
    toast->runAction(Move::by(0.5f, Vec2(0, 100)));
    // Fifteen frames are 0.25 s, half of the move. It reaches 100 only if the action carries on
    // through the scene change and the next fifteen.
    frames(15);
    director().replaceScene(Scene::create());
    frames(15);
    EXPECT_EQ(director().getNotificationNode(), notifications.get());
    EXPECT_EQ(toast->getPositionY(), 100);

    // Drawn after the scene: its swatch covers the scene's.
    scene = director().getRunningScene();
    scene->addChild(Swatch::create(Size(1920, 1080), Color3B(255, 0, 0)));
    // The blue swatch covers the left half of the design width. The image is a tenth of the design
    // size, so the edge lies at x = 96: pixel 20 is blue, and 170 still shows the scene's red.
    notifications->addChild(Swatch::create(Size(960, 1080), Color3B(0, 0, 255)));
    Image image;
    ASSERT_TRUE(image.initWithColor(192, 108, Color4B(0, 0, 0, 255)));
    {
        RenderContext context(image, Size(1920, 1080));
        director().drawScene(context);
    }
    EXPECT_EQ(image.getPixel(20, 50), Color4B(0, 0, 255, 255));
    EXPECT_EQ(image.getPixel(170, 50), Color4B(255, 0, 0, 255));

    // Taking the node out stops it, and the test's own reference keeps it alive for the check that
    // follows.
    director().setNotificationNode(nullptr);
    EXPECT_FALSE(notifications->isRunning());
}

TEST_F(DirectorFrame, ResetDropsScenesTimersActionsAndObservers)
{
    RefPtr<Node> node = addNode();
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0, "tick");
    node->runAction(Move::by(1, Vec2(1, 0)));
    int observed = 0;
    director().addFrameObserver([&](float) { ++observed; });
    director().setNotificationNode(Node::create());
    // One frame before the reset brings both counters to 1. They must still be 1 after the frame
    // that follows the reset, which also shows that a frame can run with no scene.
    frames(1);
    director().reset();
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_EQ(director().getNotificationNode(), nullptr);
    // The node outlives its scene through the test's reference, so it can still be asked what is
    // left on it.
    EXPECT_FALSE(node->isScheduled("tick"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(director().getTotalTime(), 0);
    EXPECT_TRUE(director().isVirtualClock());
    frames(1);
    EXPECT_EQ(observed, 1);
    EXPECT_EQ(ticks, 1);
}

TEST_F(DirectorFrame, ARealClockFromTheProcessStartGivesTheFirstFrameTheTimeSinceThen)
{
    // A splash timer set before the first frame, as a start screen sets it:
    // due after less time than this process has already run.
    const double age = Clock::processAge();
    ASSERT_GT(age, 0.0) << "the system tells when the process started";
    bool fired = false;
    RefPtr<Node> splash = Node::create();
    scene->addChild(splash);
    // Half the age is certain to have passed by the first frame: at an age of 0.4 s the timer is
    // due after 0.2 s, and the first delta is at least 0.4 s.
    splash->scheduleOnce([&](float) { fired = true; }, float(age / 2), "splash");
    director().useRealClockFromProcessStart();
    EXPECT_FALSE(director().isVirtualClock());
    EXPECT_GE(director().getTotalTime(), age * 1000);
    director().mainLoopStep();
    // The factor allows for rounding in the conversion to float.
    EXPECT_GE(director().getDeltaTime(), float(age) * 0.999f) << "the set-up before the first frame is counted";
    EXPECT_TRUE(fired);
    // Frames after the first count only the time between frames.
    director().mainLoopStep();
    // The total includes the long first frame, so a second delta that started from the process
    // start again would not stay below it.
    EXPECT_LT(director().getDeltaTime(), director().getTotalTime() / 1000.0);
}

TEST_F(DirectorFrame, ExactFitShowsTheWholeDesignArea)
{
    director().createView("Nimbarra");
    EXPECT_TRUE(director().hasView());
    EXPECT_EQ(director().getViewName(), "Nimbarra");
    director().setDesignResolutionSize(1920, 1080, ResolutionPolicy::ExactFit);
    director().setFrameSize(1280, 720);
    EXPECT_EQ(director().getVisibleSize(), Size(1920, 1080));
    EXPECT_EQ(director().getVisibleOrigin(), Vec2());
    // Each frame pixel is 1920 / 1280 = 1.5 design units. The y axis is flipped: frame y runs down
    // from the top and design y up from the bottom, so the frame's (0, 0) becomes (0, 1080).
    EXPECT_EQ(director().convertFrameToDesign(Vec2(640, 360)), Vec2(960, 540));
    EXPECT_EQ(director().convertFrameToDesign(Vec2(0, 0)), Vec2(0, 1080));
    director().setFrameSize(1000, 1000);  // not the same aspect: each axis stretched on its own
    // The factors are now 1.92 across and 1.08 down: 500 * 1.92 = 960, and 1080 - 250 * 1.08 =
    // 810.
    Vec2 stretched = director().convertFrameToDesign(Vec2(500, 250));
    EXPECT_NEAR(stretched.x, 960, 1e-3);
    EXPECT_NEAR(stretched.y, 810, 1e-3);
    director().setFrameSize(0, 720);  // refused
    EXPECT_EQ(director().getFrameSize(), Size(1000, 1000));
}

TEST_F(DirectorFrame, ObserverMayRemoveItselfWhileBeingTold)
{
    int calls = 0;
    int id = 0;
    // Captures id by reference because its value is known only once addFrameObserver() has
    // returned; a copy would still hold 0 when the callback runs.
    id = director().addFrameObserver([&](float) {
        ++calls;
        director().removeFrameObserver(id);
    });
    frames(3);
    EXPECT_EQ(calls, 1);
}
