/*
 * Exercises the scene tree's Node: ownership, z-order, transforms, cascading opacity and colour,
 * and the hooks, timers and actions that depend on being on stage. The first groups build
 * free-standing trees and need no scene. The NodeLifecycle tests attach nodes to the fixture's
 * scene and advance it with frames(). Recording nodes write their hooks and their destruction to a
 * Journal, which turns questions of order and lifetime into comparisons of text lines.
 */
#include "SceneFixture.h"

#include "stage/Delay.h"
#include "stage/Move.h"

#include <cmath>
#include <random>

using namespace stage;

namespace {

// Reads the children as getChildren() hands them out, without sorting here, so the z-order tests
// also require that list to be in draw order whenever it is read.
std::vector<int> tagsOf(const Node& parent)
{
    std::vector<int> tags;
    for (const Node* child : parent.getChildren())
        tags.push_back(child->getTag());
    return tags;
}

// The tolerance is absolute and applies to each axis by itself. The default suits the
// hand-computed cases; long chains of random transforms pass a wider one.
void expectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace

// Hierarchy and ownership.

TEST(NodeHierarchy, ParentRetainsChildOnceAndReleasesOnRemoval)
{
    RefPtr<Node> parent = Node::create();
    RefPtr<Node> child = Node::create();
    parent->addChild(child);
    EXPECT_EQ(child->getParent(), parent.get());
    // One count is the local RefPtr, the other the parent's. A third would keep the child alive
    // after both had let go.
    EXPECT_EQ(child->referenceCount(), 2u);
    parent->removeChild(child);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->referenceCount(), 1u);
}

TEST(NodeHierarchy, ChildHeldOnlyByParentDiesWithIt)
{
    Journal journal;
    {
        RefPtr<Node> parent = Node::create();
        // The temporary RefPtr is gone at the end of this statement, which leaves the parent as
        // the only owner.
        parent->addChild(makeRecording<Node>("child", journal));
        EXPECT_TRUE(journal.empty());
    }
    EXPECT_EQ(journal.lines(), std::vector<std::string>{"child:destroyed"});
}

TEST(NodeHierarchy, AHoldOutlivesTheLastOwnerButNeverFreesANodeNoOneOwns)
{
    Journal journal;
    RefPtr<Node> parent = Node::create();
    parent->addChild(makeRecording<Node>("child", journal));
    {
        // The child was added without a tag and is found under -1, so that is the tag of an
        // untagged node. The hold is then the only thing keeping the child alive through
        // removeAllChildren(), and its destruction is due at the closing brace.
        RefPtr<Node> hold = holdIfOwned(parent->getChildByTag(-1));
        parent->removeAllChildren();
        EXPECT_TRUE(journal.empty());
    }
    EXPECT_EQ(journal.lines(), std::vector<std::string>{"child:destroyed"});

    // Made without a RefPtr: a hold taken and let go must not delete it.
    auto* unowned = new Recording<Node>("unowned", journal);
    // The result is empty for a node without an owner. A hold that counted anyway would be the
    // node's first owner and, on release, its last; it would delete the node, and the delete below
    // would be a second one.
    EXPECT_FALSE(holdIfOwned<Node>(unowned));
    EXPECT_EQ(journal.count("unowned:destroyed"), 0);
    delete unowned;
}

TEST(NodeHierarchy, RefusesSecondParentSelfAndCycles)
{
    RefPtr<Node> a = Node::create();
    RefPtr<Node> b = Node::create();
    RefPtr<Node> c = Node::create();
    a->addChild(b);
    b->addChild(c);
    c->addChild(a);  // would make a cycle
    a->addChild(a);
    RefPtr<Node> other = Node::create();
    other->addChild(c);  // c already has a parent
    // Refusal is silent and leaves the tree as it was: a stays a root, c stays under b, and
    // neither c nor other gains a child.
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(c->getParent(), b.get());
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(c->getChildrenCount(), 0u);
}

TEST(NodeHierarchy, FindsChildrenByTagAndName)
{
    RefPtr<Node> parent = Node::create();
    RefPtr<Node> child = Node::create();
    child->setName("focus");
    parent->addChild(child, 3, 42);
    EXPECT_EQ(parent->getChildByTag(42), child.get());
    EXPECT_EQ(parent->getChildByName("focus"), child.get());
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    EXPECT_EQ(child->getLocalZOrder(), 3);
    parent->removeChildByTag(42);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// Z-order.

struct ZOrderCase {
    // Becomes the suffix of the test's name, so GoogleTest needs it to be unique and free of
    // spaces and punctuation.
    const char* name;
    std::vector<int> zOrders;    // child i gets tag i
    std::vector<int> drawOrder;  // tags, first drawn first
};

class NodeZOrder : public ::testing::TestWithParam<ZOrderCase> {};

TEST_P(NodeZOrder, SortsByZThenArrival)
{
    RefPtr<Node> parent = Node::create();
    for (size_t i = 0; i < GetParam().zOrders.size(); ++i)
        parent->addChild(Node::create(), GetParam().zOrders[i], int(i));
    EXPECT_EQ(tagsOf(*parent), GetParam().drawOrder);
}

// NegativeFirst, traced: children 1 and 3 have z -1 and come first in order of arrival, then 0 and
// 4 with z 0, then 2 with z 5. Equal z must never swap two children, so an unstable sort would not
// do.
INSTANTIATE_TEST_SUITE_P(Cases, NodeZOrder,
                         ::testing::Values(ZOrderCase{"AllEqualKeepArrival", {0, 0, 0, 0}, {0, 1, 2, 3}},
                                           ZOrderCase{"Descending", {3, 2, 1, 0}, {3, 2, 1, 0}},
                                           ZOrderCase{"NegativeFirst", {0, -1, 5, -1, 0}, {1, 3, 0, 4, 2}},
                                           ZOrderCase{"TiesByArrival", {200, 150, 200, 150}, {1, 3, 0, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NodeZOrderChange, ReorderedChildGoesAboveSiblingsOfItsNewZ)
{
    RefPtr<Node> parent = Node::create();
    for (int i = 0; i < 3; ++i)
        parent->addChild(Node::create(), i == 0 ? 1 : 0, i);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{1, 2, 0}));
    // All three children now have z 0. By first arrival child 0 would move to the front, but a
    // changed z counts as a new arrival, so it goes last.
    parent->getChildByTag(0)->setLocalZOrder(0);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{1, 2, 0}));
    // If setting the same z counted as an arrival too, the order would become 2, 0, 1.
    parent->getChildByTag(1)->setLocalZOrder(0);  // unchanged: stays where it is
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{1, 2, 0}));
    parent->getChildByTag(2)->setLocalZOrder(-1);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{2, 1, 0}));
}

// Transforms. The oracle is written out by hand: rotate clockwise by r
// degrees maps (x, y) to (x cos r + y sin r, -x sin r + y cos r).

TEST(NodeTransform, AnchorScaleAndRotationAboutTheAnchor)
{
    RefPtr<Node> node = Node::create();
    node->setContentSize(Size(100, 50));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(200, 100);
    // The position places the anchor, not the corner: the anchor lies (50, 25) into the content,
    // so the corner is at (200 - 50, 100 - 25).
    expectNear(node->convertToWorldSpace(Vec2(0, 0)), Vec2(150, 75));
    expectNear(node->convertToWorldSpace(Vec2(50, 25)), Vec2(200, 100));

    node->setScale(2, 3);
    // Scaling works outwards from the anchor: the corner's offset (-50, -25) becomes (-100, -75),
    // which gives (100, 25).
    expectNear(node->convertToWorldSpace(Vec2(0, 0)), Vec2(100, 25));

    node->setScale(1);
    node->setRotation(90);
    // The content's bottom-left corner (-50, -25) from the anchor turns to (-25, 50).
    expectNear(node->convertToWorldSpace(Vec2(0, 0)), Vec2(175, 150));
    // The box is the upright one around the turned content. A quarter turn swaps 100 x 50 to 50 x
    // 100 about the anchor, hence x 200 ± 25 and y 100 ± 50.
    Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 175, 1e-3);
    EXPECT_NEAR(box.getMaxX(), 225, 1e-3);
    EXPECT_NEAR(box.getMinY(), 50, 1e-3);
    EXPECT_NEAR(box.getMaxY(), 150, 1e-3);
}

TEST(NodeTransform, EveryAncestorCounts)
{
    RefPtr<Node> root = Node::create();
    root->setPosition(100, 100);
    root->setScale(2);
    root->setRotation(90);
    RefPtr<Node> middle = Node::create();
    middle->setPosition(10, 0);
    root->addChild(middle);
    RefPtr<Node> leaf = Node::create();
    leaf->setPosition(0, 5);
    middle->addChild(leaf);
    // leaf origin in root space (10, 5) -> scaled (20, 10) -> clockwise 90 (10, -20).
    expectNear(leaf->convertToWorldSpace(Vec2()), Vec2(110, 80));
    expectNear(leaf->convertToNodeSpace(Vec2(110, 80)), Vec2());
}

TEST(NodeTransform, NodeSpaceUndoesWorldSpaceForRandomTrees)
{
    // The fixed seed repeats the same trees on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-500, 500);
    // The range stays clear of zero, because a node scaled to zero has no inverse and the round
    // trip could not work.
    std::uniform_real_distribution<float> scale(0.25f, 3);
    std::uniform_real_distribution<float> angle(-360, 360);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int trial = 0; trial < 50; ++trial) {
        RefPtr<Node> root = Node::create();
        Node* parent = root.get();
        for (int depth = 0; depth < 4; ++depth) {
            RefPtr<Node> child = Node::create();
            child->setPosition(coordinate(random), coordinate(random));
            child->setScale(scale(random), scale(random));
            child->setRotation(angle(random));
            child->setContentSize(Size(unit(random) * 300, unit(random) * 300));
            child->setAnchorPoint(Vec2(unit(random), unit(random)));
            parent->addChild(child);
            // The local RefPtr ends with this pass of the loop. The raw pointer stays valid
            // because the tree under root owns the child.
            parent = child.get();
        }
        Vec2 point(coordinate(random), coordinate(random));
        // Four levels at the smallest scale shrink by 0.25^4 = 1/256, and the way back magnifies
        // rounding errors as much, hence the wider tolerance. Uneven scales under rotation also
        // shear, so an inverse that merely undid one angle and one scale would fail here.
        expectNear(parent->convertToNodeSpace(parent->convertToWorldSpace(point)), point, 0.05f);
    }
}

TEST(NodeTransform, HitTestThroughWorldToNodeSpace)
{
    RefPtr<Node> parent = Node::create();
    parent->setPosition(500, 500);
    parent->setScale(0.5f);
    RefPtr<Node> item = Node::create();
    item->setContentSize(Size(200, 100));
    item->setPosition(100, 100);
    parent->addChild(item);
    // World rectangle of the item: (550, 550) to (650, 600).
    auto hits = [&](Vec2 world) {
        // Taking the point into the item's space lets the test use the plain content rectangle,
        // whatever the ancestors do. World x 660 becomes (660 - 550) / 0.5 = 220, beyond the width
        // of 200.
        Vec2 local = item->convertToNodeSpace(world);
        return Rect(0, 0, 200, 100).containsPoint(local);
    };
    EXPECT_TRUE(hits(Vec2(600, 575)));
    // The lower-left corner itself counts as a hit.
    EXPECT_TRUE(hits(Vec2(550, 550)));
    EXPECT_FALSE(hits(Vec2(660, 575)));
    EXPECT_FALSE(hits(Vec2(600, 545)));
}

// Opacity and colour.

TEST(NodeCascade, OpacityAndColourMultiplyDownTheTreeWhereParentsCascade)
{
    RefPtr<Node> root = Node::create();
    root->setOpacity(128);
    root->setColor(Color3B(255, 128, 0));
    RefPtr<Node> child = Node::create();
    child->setOpacity(128);
    child->setColor(Color3B(128, 255, 255));
    root->addChild(child);
    RefPtr<Node> grandchild = Node::create();
    child->addChild(grandchild);

    // Nothing cascades by default: every node shows its own values.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 255, 255));
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);

    // The switch sits on the parent: root's governs what child shows, child's governs what
    // grandchild shows, so both are needed to reach the bottom. The tree already exists here, so
    // switching has to show in the displayed values below at once.
    root->setCascadeOpacityEnabled(true);
    root->setCascadeColorEnabled(true);
    child->setCascadeOpacityEnabled(true);
    child->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);  // 128 * 128 / 255, rounded
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    // Each channel multiplies by itself: 255 * 128 / 255 = 128, 128 * 255 / 255 = 128, and 0 stays
    // 0.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 128, 0));
    EXPECT_EQ(grandchild->getDisplayedColor(), Color3B(128, 128, 0));

    // A parent that stops cascading shields its subtree.
    child->setCascadeOpacityEnabled(false);
    // The child's own switch affects only what it passes on; its displayed value still comes from
    // root.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);

    root->setOpacity(0);
    EXPECT_EQ(child->getDisplayedOpacity(), 0);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);
    child->setCascadeOpacityEnabled(true);
    // Switching back on picks up root's opacity of 0, set while the subtree was shielded.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 0);
}

// Lifecycle.

using NodeLifecycle = SceneFixture;

TEST_F(NodeLifecycle, AddingToARunningParentEntersTheSubtree)
{
    Journal journal;
    auto parent = makeRecording<Node>("parent", journal);
    parent->addChild(makeRecording<Node>("child", journal));
    // The parent is not on stage yet, so adding a child to it runs no hook.
    EXPECT_TRUE(journal.empty());
    scene->addChild(parent);
    // Two passes, parent before child in both: the whole subtree has entered before any
    // enterFinished runs.
    EXPECT_EQ(journal.lines(), (std::vector<std::string>{"parent:enter", "child:enter", "parent:enterFinished",
                                                 "child:enterFinished"}));
    EXPECT_TRUE(parent->getChildren()[0]->isRunning());
}

TEST_F(NodeLifecycle, RemovalRunsExitHooksDepthFirst)
{
    Journal journal;
    auto parent = makeRecording<Node>("parent", journal);
    parent->addChild(makeRecording<Node>("child", journal));
    scene->addChild(parent);
    // Drops the enter hooks, so that only those of the removal are compared.
    journal.clear();
    parent->removeFromParent();
    // Again two passes with the parent first: exitStarted reaches the child before the parent's
    // exit runs.
    EXPECT_EQ(journal.lines(), (std::vector<std::string>{"parent:exitStarted", "child:exitStarted", "parent:exit",
                                                 "child:exit"}));
    EXPECT_FALSE(parent->isRunning());
    // The child is still attached to the removed parent, yet it has to stop running as well.
    EXPECT_FALSE(parent->getChildren()[0]->isRunning());
}

namespace {

// Adds a sibling from inside its own onEnter, as screens do when they build lazily.
class AddsSiblingOnEnter : public Node {
public:
    explicit AddsSiblingOnEnter(Node* sibling) : m_sibling(sibling) {}
    void onEnter() override
    {
        Node::onEnter();
        if (m_sibling && getParent()) {
            // This changes the parent's list of children while the parent may still be walking it
            // to enter them, which is the case the test below is about.
            getParent()->addChild(m_sibling);
            // Letting go after the first time keeps a later onEnter from adding the sibling again.
            m_sibling = nullptr;
        }
    }

private:
    RefPtr<Node> m_sibling;
};

}  // namespace

TEST_F(NodeLifecycle, SiblingAddedDuringEnterIsEnteredExactlyOnce)
{
    Journal journal;
    RefPtr<Node> holder = Node::create();
    auto late = makeRecording<Node>("late", journal);
    holder->addChild(make<AddsSiblingOnEnter>(late.get()));
    scene->addChild(holder);
    // The late node could be entered twice, by addChild() and by the holder's own walk over its
    // children, or missed by both.
    EXPECT_EQ(journal.count("late:enter"), 1);
    EXPECT_EQ(journal.count("late:enterFinished"), 1);
}

TEST_F(NodeLifecycle, CleanupOnRemovalStopsActionsAndTimersOfTheSubtree)
{
    RefPtr<Node> parent = addNode();
    RefPtr<Node> child = Node::create();
    parent->addChild(child);
    int ticks = 0;
    // An interval of 0 ticks once per frame; the key is what isScheduled() looks up later.
    child->schedule([&](float) { ++ticks; }, 0, "tick");
    child->runAction(Move::by(1, Vec2(100, 0)));
    parent->runAction(Delay::create(1));
    frames(1);
    EXPECT_EQ(ticks, 1);

    parent->removeFromParent(Cleanup::Yes);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(parent->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("tick"));

    // Back on stage the count stays at 1, which shows that the timer was removed and not merely
    // paused.
    scene->addChild(parent);
    frames(3);
    EXPECT_EQ(ticks, 1);
}

TEST_F(NodeLifecycle, RemovalWithoutCleanupParksActionsUntilReadded)
{
    RefPtr<Node> node = addNode();
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0, "tick");
    // Ten units in ten frames is one unit per frame, so position and ticks both count the frames
    // spent on stage: 2 before the removal, none during the 5 off stage, 8 after it.
    node->runAction(Move::by(10 * kFrame, Vec2(10, 0)));
    frames(2);
    node->removeFromParent(Cleanup::No);
    frames(5);  // off stage: nothing moves, nothing ticks
    EXPECT_EQ(ticks, 2);
    EXPECT_NEAR(node->getPositionX(), 2, 1e-4);

    scene->addChild(node);
    frames(8);
    EXPECT_EQ(ticks, 10);
    // Compared exactly, unlike the value midway: a finished move has to land on its target without
    // rounding left over.
    EXPECT_EQ(node->getPositionX(), 10);
}

TEST_F(NodeLifecycle, DestroyingANodeWithActionsAndTimersUnregistersThem)
{
    {
        RefPtr<Node> node = addNode();
        node->schedule([](float) {}, 0.1f, "t");
        node->scheduleUpdate();
        node->runAction(Move::by(1, Vec2(1, 1)));
        // Without cleanup the timer, the update and the action are still registered when the last
        // RefPtr goes at the closing brace, so the node's destruction has to unregister them.
        node->removeFromParent(Cleanup::No);
    }
    // Under the address sanitizer a dangling entry would be caught here.
    frames(10);
    // There is no value to compare; getting through the ten frames is the result.
    SUCCEED();
}
