// Scene transitions: the order and timing of the scenes' hooks, what is drawn
// along the way, and input held off while scenes change hands.
#include "InputRecorders.h"

#include "stage/Image.h"
#include "stage/Move.h"
#include "stage/Transition.h"

using namespace stage;

namespace {

// A scene filled with one colour, recording its hooks.
RefPtr<Recording<Scene>> colouredScene(const std::string& name, const Journal& journal, Color3B colour)
{
    auto scene = makeRecording<Scene>(name, journal);
    // The swatch covers the whole design area, so a pixel anywhere in the frame shows this scene's
    // colour alone.
    scene->addChild(Swatch::create(Size(1920, 1080), colour));
    return scene;
}

Color4B pixelOfFrame()
{
    Image image;
    // 48 x 27 is 1920 x 1080 divided by 40, so the proportions match and the frame is cheap to
    // draw. It starts out black.
    image.initWithColor(48, 27, Color4B(0, 0, 0, 255));
    {
        // The inner block ends the context before the pixel is read.
        RenderContext context(image, Size(1920, 1080));
        Director::getInstance().drawScene(context);
    }
    return image.getPixel(24, 13);
}

// The default tolerance allows for rounding in blends and frame times. Callers pass 0 where a
// scene must show with no blend left over. Alpha is not compared.
void expectColourNear(Color4B actual, Color4B expected, int tolerance = 3)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

}  // namespace

class SceneTransition : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        oldScene = colouredScene("old", journal, Color3B(255, 0, 0));
        newScene = colouredScene("new", journal, Color3B(0, 0, 255));
        director().replaceScene(oldScene);
        // A replacement takes effect within a frame, so one is needed to make the old scene the
        // running one.
        frames(1);
        // Drops the lines from the old scene's own entry, so that tests see only what their
        // transition causes.
        journal.clear();
    }

    // Declared before the scenes and so destroyed after them, since scenes still write to it as
    // they go.
    Journal journal;
    RefPtr<Scene> oldScene;
    RefPtr<Scene> newScene;
};

TEST_F(SceneTransition, HooksRunAtTheStartAndTheEnd)
{
    director().replaceScene(Transition::createCrossFade(0.3f, newScene));
    // With the test's reference gone, the old scene dies as soon as the transition lets go of it,
    // which is what puts "old:destroyed" in the journal.
    oldScene = nullptr;
    frames(1);  // the transition takes over at the end of this frame
    EXPECT_EQ(journal.lines(), (std::vector<std::string>{"new:enter", "old:exitStarted"}));
    EXPECT_TRUE(director().isInTransition());

    frames(17);  // 0.283 s of the 0.3
    EXPECT_EQ(journal.lines().size(), 2u);
    EXPECT_TRUE(director().isInTransition());

    // At 60 frames a second, 0.3 s is 18 frames, and this is the eighteenth after the takeover.
    // The old scene leaves before the new one is told that it has fully entered.
    frames(1);  // 0.3 s
    EXPECT_EQ(journal.lines(), (std::vector<std::string>{"new:enter", "old:exitStarted", "old:exit",
                                                         "new:enterFinished", "old:destroyed"}));
    EXPECT_EQ(director().getRunningScene(), newScene.get());
    EXPECT_FALSE(director().isInTransition());
}

TEST_F(SceneTransition, CrossFadeBlendsTheOldSceneAwayOverTheNew)
{
    director().replaceScene(Transition::createCrossFade(0.3f, newScene));
    frames(1);
    expectColourNear(pixelOfFrame(), Color4B(255, 0, 0, 255));
    // Nine of 18 frames leave the old scene at half strength: about 128 of its red over 127 of the
    // new scene's blue.
    frames(9);  // half way
    expectColourNear(pixelOfFrame(), Color4B(128, 0, 127, 255));
    frames(9);
    // Exact, because only the new scene may be drawn once the transition has ended.
    expectColourNear(pixelOfFrame(), Color4B(0, 0, 255, 255), 0);
}

TEST_F(SceneTransition, FadeGoesThroughTheColour)
{
    // 0.4 s is 24 frames, so each step of six below is a quarter. The first half covers the old
    // scene with the colour and the second half uncovers the new one.
    director().replaceScene(Transition::createFade(0.4f, newScene, Color3B(0, 0, 0)));
    frames(1);
    frames(6);  // a quarter: the old scene half covered
    expectColourNear(pixelOfFrame(), Color4B(128, 0, 0, 255));
    frames(6);  // the middle: only the colour
    expectColourNear(pixelOfFrame(), Color4B(0, 0, 0, 255));
    frames(6);  // three quarters: the new scene half uncovered
    expectColourNear(pixelOfFrame(), Color4B(0, 0, 128, 255));
    frames(6);
    expectColourNear(pixelOfFrame(), Color4B(0, 0, 255, 255), 0);
    EXPECT_EQ(director().getRunningScene(), newScene.get());
}

TEST_F(SceneTransition, InputIsDroppedWhileItRuns)
{
    auto layer = makeLayer("layer", journal);
    newScene->addChild(layer);
    director().replaceScene(Transition::createCrossFade(0.2f, newScene));
    // One frame for the takeover and one of the twelve that the transition lasts, so the input
    // below arrives in the middle of it.
    frames(2);
    journal.clear();
    director().dispatchKey(KeyCode::Enter, true);
    director().dispatchTouch(TouchPhase::Began, Vec2(5, 5));
    frames(12);  // the transition ends in this stretch
    EXPECT_FALSE(director().isInTransition());
    // Still zero after the transition has ended, so the key was discarded and not kept for later
    // delivery.
    EXPECT_EQ(journal.count("layer:key enter"), 0);
    // The same key now arrives, which shows that the layer was able to receive it and only the
    // transition held it off.
    director().dispatchKey(KeyCode::Enter, true);
    frames(1);
    EXPECT_EQ(journal.count("layer:key enter"), 1);
}

TEST_F(SceneTransition, BothScenesKeepAnimatingDuringIt)
{
    RefPtr<Node> leaving = Node::create();
    oldScene->addChild(leaving);
    RefPtr<Node> entering = Node::create();
    newScene->addChild(entering);
    director().replaceScene(Transition::createCrossFade(0.5f, newScene));
    // After this frame the transition is running, with 30 frames to go. The six frames of the
    // moves lie well inside it.
    frames(1);
    leaving->runAction(Move::by(0.1f, Vec2(10, 0)));
    entering->runAction(Move::by(0.1f, Vec2(10, 0)));
    frames(6);
    EXPECT_EQ(leaving->getPositionX(), 10);
    EXPECT_EQ(entering->getPositionX(), 10);
}

TEST_F(SceneTransition, AReplacementDuringATransitionCompletesItFirst)
{
    auto third = colouredScene("third", journal, Color3B(0, 255, 0));
    director().replaceScene(Transition::createCrossFade(0.3f, newScene));
    // The takeover and four of 18 frames, so the first transition is far from done when it is
    // replaced.
    frames(5);
    director().replaceScene(Transition::createFade(0.3f, third));
    oldScene = nullptr;
    newScene = nullptr;
    // This single frame must finish the first transition, with the old scene gone and the new one
    // fully entered, and then start the second, in which the new scene is the one leaving.
    frames(1);
    for (const char* hook : {"old:exitStarted", "old:exit", "old:destroyed", "new:enter", "new:enterFinished",
                             "new:exitStarted", "third:enter"})
        EXPECT_EQ(journal.count(hook), 1) << hook;
    // The full 0.3 s of the second transition.
    frames(18);
    EXPECT_EQ(journal.count("new:exit"), 1);
    EXPECT_EQ(journal.count("new:destroyed"), 1);
    EXPECT_EQ(journal.count("third:enterFinished"), 1);
    EXPECT_EQ(director().getRunningScene(), third.get());
}

TEST_F(SceneTransition, DirectReplacementDuringATransitionAlsoLeavesEveryHookOnce)
{
    auto third = colouredScene("third", journal, Color3B(0, 255, 0));
    director().replaceScene(Transition::createCrossFade(0.3f, newScene));
    frames(5);
    director().replaceScene(third);
    // With no second transition to wait for, the new scene leaves and the third one enters
    // completely in the same frame.
    frames(1);
    EXPECT_EQ(director().getRunningScene(), third.get());
    for (const char* hook : {"old:exit", "new:enter", "new:enterFinished", "new:exitStarted", "new:exit",
                             "third:enter", "third:enterFinished"})
        EXPECT_EQ(journal.count(hook), 1) << hook;
}

TEST_F(SceneTransition, EndingTheLoopMidwayStillLetsBothScenesExit)
{
    director().replaceScene(Transition::createCrossFade(0.3f, newScene));
    frames(5);
    oldScene = nullptr;
    newScene = nullptr;
    // The new scene had not fully entered yet. It still gets its enterFinished as well as both
    // exit hooks, so code that pairs the hooks stays balanced. Only the counts are checked here,
    // not the order.
    director().end();
    frames(1);
    for (const char* hook : {"old:exit", "old:destroyed", "new:enterFinished", "new:exitStarted", "new:exit",
                             "new:destroyed"})
        EXPECT_EQ(journal.count(hook), 1) << hook;
}

TEST_F(SceneTransition, FirstSceneMayArriveThroughATransition)
{
    director().reset();
    // Cleared after the reset, so hooks that the reset sets off in the old scene do not count.
    journal.clear();
    auto first = makeRecording<Scene>("first", journal);
    director().runWithScene(Transition::createFade(0.2f, first));
    // 0.2 s is exactly 12 frames. Unlike replaceScene(), starting this way costs no extra frame
    // for the takeover.
    frames(12);
    EXPECT_EQ(director().getRunningScene(), first.get());
    EXPECT_EQ(journal.lines(), (std::vector<std::string>{"first:enter", "first:enterFinished"}));
}

TEST(TransitionCreation, NeedsASceneThatIsNotATransition)
{
    EXPECT_EQ(Transition::createCrossFade(0.3f, nullptr), nullptr);
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Transition> inner = Transition::createCrossFade(0.3f, scene);
    // A transition is a scene by type, so it has to be refused explicitly when it is offered as
    // the scene to bring in.
    EXPECT_EQ(Transition::createFade(0.3f, inner), nullptr);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getInScene(), scene.get());
}
