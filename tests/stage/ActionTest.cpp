// Actions on the virtual clock: exact end values at exact times, composites
// that hand time on without drift, tags, and actions that remove their target.
#include "SceneFixture.h"

#include "stage/Blink.h"
#include "stage/CallFunc.h"
#include "stage/Delay.h"
#include "stage/Ease.h"
#include "stage/Fade.h"
#include "stage/Move.h"
#include "stage/Place.h"
#include "stage/RemoveSelf.h"
#include "stage/Repeat.h"
#include "stage/RepeatForever.h"
#include "stage/Rotate.h"
#include "stage/Scale.h"
#include "stage/Sequence.h"
#include "stage/Spawn.h"
#include "stage/Tint.h"
#include "stage/Visibility.h"
#include "stage/Zoom.h"

#include <cmath>

using namespace stage;

using ActionTiming = SceneFixture;

// At 1/60 s a frame, 0.4 s is 24 frames. After 23 frames (0.383 s) the action must still be
// running and short of its end. The 24th must finish it, with no extra frame lost to float
// rounding of the added steps.
TEST_F(ActionTiming, EndsOnTheFrameItsDurationIsReachedWithTheExactEndValue)
{
    RefPtr<Node> node = addNode();
    node->runAction(Scale::to(0.4f, 1.7f));
    frames(23);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_LT(node->getScale(), 1.7f);
    frames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // The comparison is exact on purpose. A value computed as start plus difference times progress
    // could land one rounding step beside 1.7f, so the last step has to yield the end value
    // itself.
    EXPECT_EQ(node->getScaleX(), 1.7f);
    EXPECT_EQ(node->getScaleY(), 1.7f);
}

// Fifteen frames are 0.25 s of a 1 s action, so a quarter of each difference must be covered: x is
// 100 + 60 * 0.25 = 115 and y is 50 + 60 * 0.25 = 65. The move and the fade run side by side on
// one node without disturbing each other.
TEST_F(ActionTiming, InterpolatesLinearlyBetweenStartAndEnd)
{
    RefPtr<Node> node = addNode();
    node->setPosition(100, 50);
    node->setOpacity(0);
    node->runAction(Move::to(1, Vec2(160, 110)));
    node->runAction(Fade::in(1));
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 115, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 65, 1e-3);
    // A quarter of the way from 0 to 255 is 63.75. The tolerance of 1 accepts rounding in either
    // direction.
    EXPECT_NEAR(node->getOpacity(), 64, 1);
}

// Neither 0.3 nor 0.1 has an exact float form, so a sum of child lengths can come out slightly
// over 0.4. The sequence must still end on frame 24 (18 + 5 + 1) and not on frame 25.
TEST_F(ActionTiming, SequenceOfPointThreeAndPointOneEndsAtPointFour)
{
    RefPtr<Node> node = addNode();
    node->runAction(Sequence::create({Scale::to(0.3f, 2), Scale::to(0.1f, 3)}));
    frames(18);
    EXPECT_EQ(node->getScale(), 2);  // the first child's end, exactly at 0.3 s
    frames(5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getScale(), 3);
}

TEST_F(ActionTiming, SequenceHandsLeftoverFrameTimeToTheNextChild)
{
    RefPtr<Node> node = addNode();
    // 0.025 s ends in the middle of the second frame; the remaining half frame
    // belongs to the move that follows.
    node->runAction(Sequence::create({Delay::create(0.025f), Move::by(0.1f, Vec2(100, 0))}));
    // Two frames are 0.0333 s. Less the 0.025 s delay, 0.0083 s remain for the move, which puts x
    // at about 8.33. If the rest of the frame were dropped at the hand-over, x would still be 0.
    frames(2);
    EXPECT_NEAR(node->getPositionX(), 100 * (2 * kFrame - 0.025f) / 0.1f, 1e-3);
}

// The whole lasts 0.2 s for the spawn plus 3 * 0.2 s for the repeat, 0.8 s or 48 frames, and the
// frame counts below add up to exactly that. A spawn lasts as long as its longest child, so the
// move sets its length and not the shorter fade.
TEST_F(ActionTiming, NestedSpawnAndRepeatInsideASequence)
{
    RefPtr<Node> node = addNode();
    // One counter serves both callbacks: the repeated one adds 1 and the closing one adds 100. The
    // final 103 therefore shows three passes and one closing call, and the 1 after the first pass
    // shows that the closing call has not come early.
    int calls = 0;
    node->runAction(Sequence::create({
        Spawn::create({Move::by(0.2f, Vec2(20, 0)), Fade::to(0.1f, 100)}),
        Repeat::create(Sequence::create({Move::by(0.1f, Vec2(0, 10)), Move::by(0.1f, Vec2(0, -10)),
                                         CallFunc::create([&] { ++calls; })}),
                       3),
        CallFunc::create([&] { calls += 100; }),
    }));
    frames(6);  // 0.1 s: the fade is over, the move half way
    EXPECT_EQ(node->getOpacity(), 100);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    frames(6);  // 0.2 s: the spawn is over
    EXPECT_EQ(node->getPositionX(), 20);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-4);  // the repeat has just begun
    frames(6);  // 0.3 s: up
    EXPECT_NEAR(node->getPositionY(), 10, 1e-4);
    frames(6);  // 0.4 s: first run done
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-4);
    frames(24);  // 0.8 s: all done
    EXPECT_EQ(calls, 103);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-4);
}

// Passes end at 0.07, 0.14, 0.21, 0.28 and 0.35 s, each inside a frame. One frame then has to
// finish a pass, run its callback and begin the next pass, in that order, or the callback would
// record something other than 7.
TEST_F(ActionTiming, RepeatRunsEachPassToItsEndWhateverTheFrameLength)
{
    RefPtr<Node> node = addNode();
    std::vector<float> endsSeen;
    // 0.07 s passes never line up with 1/60 s frames.
    node->runAction(Repeat::create(Sequence::create({Move::to(0.07f, Vec2(7, 0)), CallFunc::create([&] {
                                                         endsSeen.push_back(node->getPositionX());
                                                         // Going back to the origin makes the next pass start
                                                         // from 0. Each recorded 7 must then come from that
                                                         // pass's own move and cannot be left over from the
                                                         // pass before.
                                                         node->setPosition(0, 0);
                                                     })}),
                                   5));
    frames(20);  // 0.333 s: four passes over
    EXPECT_EQ(endsSeen, std::vector<float>(4, 7.0f));
    frames(2);  // 0.367 s: the fifth ended at 0.35 s
    EXPECT_EQ(endsSeen, std::vector<float>(5, 7.0f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// A single step of 0.35 s covers the pass ends at 0.1, 0.2 and 0.3 s and leaves 0.05 s in the
// fourth. The next step takes the total to 1.35 s, past the tenth end at 1.0 s, and the count must
// stop at 10 instead of going on to 13.
TEST_F(ActionTiming, LargeFrameRunsSeveralPassesAtOnce)
{
    RefPtr<Node> node = addNode();
    int passes = 0;
    node->runAction(Repeat::create(Sequence::create({Delay::create(0.1f), CallFunc::create([&] { ++passes; })}), 10));
    director().mainLoopStep(0.35f);
    EXPECT_EQ(passes, 3);
    director().mainLoopStep(1.0f);
    EXPECT_EQ(passes, 10);
}

// 4294967295 is the largest 32-bit unsigned count, so the repeat must hold it without overflow. A
// pass lasts 1 s, so 36000 frames give 600 whole passes with the node back at the origin.
TEST_F(ActionTiming, RepeatOfTwoToTheThirtyTwoMinusOneKeepsItsPhase)
{
    RefPtr<Node> node = addNode();
    RefPtr<Repeat> repeat = Repeat::create(Sequence::create({Move::to(0.5f, Vec2(10, 0)), Move::to(0.5f, Vec2())}),
                                           4294967295u);
    node->runAction(repeat);
    frames(60 * 600);  // ten minutes
    EXPECT_FALSE(repeat->isDone());
    EXPECT_EQ(repeat->getCompletedRuns(), 600u);
    // The node moves 20 units a second here, so 1e-3 units allow about 0.00005 s of drift after
    // ten minutes. A float running total near 600 moves in steps of about 0.00006 s, already
    // coarser than that.
    EXPECT_NEAR(node->getPositionX(), 0, 1e-3);
    // Half a pass more brings the first move to its end at x = 10, which shows that the position
    // inside a pass is right as well as the number of passes.
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
}

TEST_F(ActionTiming, RepeatForeverUntilStopped)
{
    RefPtr<Node> node = addNode();
    RefPtr<RepeatForever> spin = RepeatForever::create(Rotate::by(0.5f, 90));
    spin->setTag(5);
    node->runAction(spin);
    // Sixty frames are 1 s, two runs of 0.5 s, and each run turns the node by a further 90 degrees
    // to give 180. After the stop, the second check must find the same angle, neither advanced nor
    // reset.
    frames(60);
    EXPECT_NEAR(node->getRotation(), 180, 1e-3);
    node->stopActionByTag(5);
    frames(30);
    EXPECT_NEAR(node->getRotation(), 180, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, EasedActionFollowsItsCurveAndStillEndsExactly)
{
    RefPtr<Node> node = addNode();
    node->runAction(Ease::sineOut(Move::to(1, Vec2(100, 0))));
    frames(30);
    // Half way through, a sine-out curve has covered sin(pi / 4), about 0.707 of the distance, so
    // x is near 70.7 where an uneased move would be at 50.
    EXPECT_NEAR(node->getPositionX(), 100 * std::sin(3.14159265 / 4), 1e-2);
    frames(30);
    EXPECT_EQ(node->getPositionX(), 100);
}

// The scale goes from 1 to 2, so a reading above 2.2 needs a progress above 1.2. The easing has to
// hand such values to the inner action uncapped, and the last step must still give exactly 2.
TEST_F(ActionTiming, ElasticOvershootReachesTheInnerActionAndSettles)
{
    RefPtr<Node> node = addNode();
    node->runAction(Ease::elasticOut(Scale::to(1, 2)));
    float highest = 0;
    // The peak lies somewhere inside the second, so the scale is sampled after every frame and the
    // highest reading kept.
    for (int i = 0; i < 60; ++i) {
        frames(1);
        highest = std::max(highest, node->getScale());
    }
    EXPECT_GT(highest, 2.2f);
    EXPECT_EQ(node->getScale(), 2);
}

// The callback starts the move in the middle of frame 1. Were the move stepped in that same frame,
// x would already be 1 at the first check. It gets its full ten frames afterwards and ends exactly
// at 10.
TEST_F(ActionTiming, ActionStartedDuringAFrameTakesItsFirstStepInTheNext)
{
    RefPtr<Node> node = addNode();
    RefPtr<Node> other = addNode();
    node->runAction(CallFunc::create([&] { other->runAction(Move::by(10 * kFrame, Vec2(10, 0))); }));
    frames(1);
    EXPECT_EQ(other->getPositionX(), 0);
    frames(10);
    EXPECT_EQ(other->getPositionX(), 10);
}

// Property actions.

TEST_F(ActionTiming, ByVariantsAreRelativeToTheStart)
{
    RefPtr<Node> node = addNode();
    node->setPosition(10, 10);
    node->setScale(2);
    node->setRotation(30);
    node->setColor(Color3B(100, 200, 250));
    // Four actions of equal length run together on different properties, so each result below
    // depends only on that property's start value and its own action.
    node->runAction(Move::by(0.1f, Vec2(5, -5)));
    node->runAction(Scale::by(0.1f, 1.5f, 0.5f));
    node->runAction(Rotate::by(0.1f, -90));
    node->runAction(Tint::by(0.1f, -150, 100, 10));
    frames(6);
    EXPECT_EQ(node->getPosition(), Vec2(15, 5));
    // The scale variant multiplies where the move adds: 2 * 1.5 = 3 across and 2 * 0.5 = 1 up.
    EXPECT_EQ(node->getScaleX(), 3);
    EXPECT_EQ(node->getScaleY(), 1);
    EXPECT_NEAR(node->getRotation(), -60, 1e-4);
    // The unclamped sums would be -50, 300 and 260. Each channel must stop at 0 or 255 and not
    // wrap around.
    EXPECT_EQ(node->getColor(), Color3B(0, 255, 255));  // clamped per channel
}

TEST_F(ActionTiming, RotateToTakesTheShorterWayRound)
{
    RefPtr<Node> node = addNode();
    node->setRotation(350);
    node->runAction(Rotate::to(0.2f, 10));
    frames(6);
    EXPECT_NEAR(node->getRotation(), 360, 1e-3);  // half way: +10, not -170
    frames(6);
    // The angle is allowed to run on past a full turn, 350 + 20 = 370, so it is reduced modulo 360
    // before it is compared with the requested 10.
    EXPECT_NEAR(std::fmod(node->getRotation(), 360.0f), 10, 1e-3);
}

TEST_F(ActionTiming, TintToReachesTheColour)
{
    RefPtr<Node> node = addNode();
    node->runAction(Tint::to(0.2f, 97, 167, 243));
    frames(6);
    // The node starts white, so half way each channel is the mean of 255 and its target: (255 +
    // 97) / 2 = 176, (255 + 167) / 2 = 211 and (255 + 243) / 2 = 249. The targets are odd, which
    // makes the means whole and keeps rounding out of the exact comparison.
    EXPECT_EQ(node->getColor(), Color3B(176, 211, 249));
    frames(6);
    EXPECT_EQ(node->getColor(), Color3B(97, 167, 243));
}

// Two blinks in 1 s take 0.5 s each, hidden in the first half and shown in the second. The samples
// lie 1/12 s from the nearest switch, so a frame of rounding cannot change what they see.
TEST_F(ActionTiming, BlinkTogglesAndRestoresVisibility)
{
    RefPtr<Node> node = addNode();
    node->runAction(Blink::create(1, 2));
    std::vector<bool> seen;
    for (int i = 0; i < 4; ++i) {
        frames(i == 0 ? 10 : 15);  // samples at 1/6, 5/12, 2/3, 11/12 s
        seen.push_back(node->isVisible());
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
    frames(5);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, InstantsRunOnceInTheirTurn)
{
    RefPtr<Node> node = addNode();
    node->runAction(Sequence::create(
        {Visibility::hide(), Delay::create(0.1f), Place::create(Vec2(3, 4)), Visibility::show()}));
    // The hide takes no time and falls in the first frame. The placing and the show wait behind
    // the 0.1 s delay and both take effect in the sixth frame.
    frames(1);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2());
    frames(5);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(3, 4));
}

// Tags and stopping.

TEST_F(ActionTiming, StopByTagStopsOneStopAllByTagStopsEvery)
{
    RefPtr<Node> node = addNode();
    // Three of the four actions share tag 1. Stopping by tag leaves 3 running, stopping all of
    // that tag leaves only the one tagged 2, and stopping everything leaves none.
    for (int tag : {1, 2, 1, 1}) {
        RefPtr<Delay> delay = Delay::create(1);
        delay->setTag(tag);
        node->runAction(delay);
    }
    // This one is an ASSERT because the action found under tag 2 is dereferenced further down.
    ASSERT_NE(node->getActionByTag(2), nullptr);
    EXPECT_EQ(node->getActionByTag(3), nullptr);
    node->stopActionByTag(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    node->stopAllActionsByTag(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node->getActionByTag(2)->getTag(), 2);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, StoppedActionLeavesTheNodeWhereItWas)
{
    RefPtr<Node> node = addNode();
    // The returned reference keeps the action alive after the node has let go of it, so its target
    // can still be asked for at the end.
    RefPtr<Action> move = node->runAction(Move::by(1, Vec2(60, 0)));
    frames(30);
    node->stopAction(move);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_EQ(move->getTarget(), nullptr);
}

TEST_F(ActionTiming, AZoomTellsWhereTheScaleSettlesUntilItEnds)
{
    // Through an overshoot and back: zooming until the last frame, settled there.
    RefPtr<Node> node = addNode();
    // The inner sequence lasts 0.15 + 0.05 = 0.2 s, which is 12 frames, checked here as 1 + 10 +
    // 1. The last two arguments are the x and y scale at which the inner action ends.
    node->runAction(Zoom::create(
        Ease::sineOut(Sequence::create({Scale::to(0.15f, 1.15f), Scale::to(0.05f, 1.1f)})), 1.1f, 1.1f));
    frames(1);
    EXPECT_TRUE(node->isZooming());
    frames(10);
    EXPECT_TRUE(node->isZooming());
    frames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getScale(), 1.1f);
    EXPECT_FALSE(node->isZooming());

    // Stopped short, or replaced by a zoom elsewhere: the node is drawn
    // where it stands, and an older zoom ending does not end a newer one.
    RefPtr<Action> grow = node->runAction(Zoom::create(Scale::to(0.5f, 2.0f), 2.0f, 2.0f));
    frames(3);
    node->stopAction(grow);
    EXPECT_FALSE(node->isZooming());
    node->runAction(Zoom::create(Scale::to(0.1f, 3.0f), 3.0f, 3.0f));
    node->runAction(Zoom::create(Scale::to(0.5f, 1.0f), 1.0f, 1.0f));
    // Seven frames are 0.117 s, past the end of the 0.1 s zoom but well inside the 0.5 s one. The
    // node must still count as zooming, so the end of the older zoom may not clear what the newer
    // one has set.
    frames(7);  // the first has ended
    EXPECT_TRUE(node->isZooming());
    frames(30);
    EXPECT_EQ(node->getScale(), 1.0f);
    EXPECT_FALSE(node->isZooming());
}

TEST_F(ActionTiming, ARunningActionIsNotStartedOnASecondNode)
{
    RefPtr<Node> first = addNode();
    RefPtr<Node> second = addNode();
    RefPtr<Move> move = Move::by(1, Vec2(10, 0));
    first->runAction(move);
    // The second start must be refused outright: the other node gets no action, and the move keeps
    // the target it already has.
    second->runAction(move);
    EXPECT_EQ(second->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(move->getTarget(), first.get());
}

TEST_F(ActionTiming, AFinishedActionCanRunAgain)
{
    RefPtr<Node> node = addNode();
    RefPtr<Move> move = Move::by(0.1f, Vec2(10, 0));
    node->runAction(move);
    frames(6);
    // A relative move takes its start anew on each run, so the second run goes from 10 to 20 and
    // does not repeat the way from 0 to 10.
    node->runAction(move);
    frames(6);
    EXPECT_EQ(node->getPositionX(), 20);
}

TEST_F(ActionTiming, InvalidArgumentsGiveNoAction)
{
    EXPECT_EQ(Zoom::create(nullptr, 1, 1), nullptr);
    EXPECT_EQ(Zoom::create(Scale::to(0.1f, 0), 0, 0), nullptr);
    EXPECT_EQ(Move::by(-1, Vec2()), nullptr);
    // NaN fails every ordered comparison, so a check written only as "less than zero" would let it
    // through. The length has to be tested in a way that catches it as well.
    EXPECT_EQ(Scale::to(std::nanf(""), 1), nullptr);
    EXPECT_EQ(Repeat::create(Delay::create(1), 0), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    // One null child makes the whole sequence null. The child is not skipped, since that would
    // quietly change the sequence's length and effect.
    EXPECT_EQ(Sequence::create({Delay::create(1), nullptr}), nullptr);
    EXPECT_EQ(Ease::sineOut(nullptr), nullptr);
    RefPtr<Node> node = addNode();
    EXPECT_EQ(node->runAction(nullptr), nullptr);
}

// Actions that remove their own target.

TEST_F(ActionTiming, RemoveSelfEndsTheSequenceAndFreesTheNode)
{
    Journal journal;
    auto node = makeRecording<Node>("toast", journal);
    scene->addChild(node);
    int after = 0;
    node->runAction(Sequence::create({Delay::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { ++after; })}));
    Node* raw = node.get();
    // With this reference gone, RemoveSelf drops the last one, so the node is destroyed while its
    // own sequence is being stepped. The sequence must then end without reaching its next child,
    // which is why the callback's counter stays at 0.
    node = nullptr;  // only the scene holds it now
    frames(6);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(journal.count("toast:destroyed"), 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    (void)raw;
}

TEST_F(ActionTiming, CallbackThatStopsAllActionsOfItsTargetIsSafe)
{
    RefPtr<Node> node = addNode();
    int calls = 0;
    // The callback stops the very sequence that is calling it, and also the second move, while
    // actions are being stepped. Neither move may take a step afterwards, so both coordinates stay
    // at 0.
    node->runAction(Sequence::create({CallFunc::create([&] {
                                          ++calls;
                                          node->stopAllActions();
                                      }),
                                      Move::by(0.1f, Vec2(10, 0))}));
    node->runAction(Move::by(0.1f, Vec2(0, 10)));
    frames(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPosition(), Vec2());
}

TEST_F(ActionTiming, PausedOrOffStageNodesDoNotAnimate)
{
    RefPtr<Node> node = addNode();
    node->runAction(Move::by(10 * kFrame, Vec2(10, 0)));
    node->pause();
    frames(5);
    EXPECT_EQ(node->getPositionX(), 0);
    node->resume();
    // Five of the ten frames of the move have run, so x is 5. Had the paused frames counted as
    // elapsed time, the move would have jumped to its end at 10.
    frames(5);
    EXPECT_NEAR(node->getPositionX(), 5, 1e-4);

    RefPtr<Node> loose = Node::create();  // never added to the scene
    // The action is accepted although the node is under no scene, but no time reaches it, so the
    // node stays at its start.
    loose->runAction(Move::by(1, Vec2(10, 0)));
    frames(5);
    EXPECT_EQ(loose->getPositionX(), 0);
}
