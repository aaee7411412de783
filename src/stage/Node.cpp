// Node: hierarchy, geometry, colour and the node's doors to the director's
// scheduler and action manager. Node::visit and Node::draw live in NodeVisit.cpp.
#include "stage/Node.h"

#include "stage/Action.h"
#include "stage/ActionManager.h"
#include "stage/DamageTracker.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

// The children as they are now, each retained, so that lifecycle calls can
// add or remove siblings without invalidating the walk.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children)
{
    return std::vector<RefPtr<Node>>(children.begin(), children.end());
}

}  // namespace

RefPtr<Node> Node::create()
{
    RefPtr<Node> node = make<Node>();
    return node->init() ? node : nullptr;
}

// Raised by every change to a transform or parent link. A cached world transform holds only while
// its m_worldEpoch equals this number.
unsigned Node::s_transformEpoch = 1;

Node::Node() = default;

Node::~Node()
{
    // The director outlives every node (it is never destroyed), so these are safe
    // even during static destruction.
    Director& director = Director::getInstance();
    // Actions and timers are registered under this node's address, so they must go before the
    // address becomes invalid.
    director.getActionManager().removeAllActionsFromTarget(this);
    director.getScheduler().unscheduleAllForTarget(this);
    // Gives back the reference addChild took. A child retained elsewhere lives on without a
    // parent. No exit hooks run here.
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
    // Parts are not owned, so the links are cleared on both sides: whichever of owner and part
    // dies first, the other keeps no dangling pointer.
    if (m_partOwner)
        m_partOwner->releasePart(this);
    if (m_parts) {
        for (Node* part : *m_parts)
            part->m_partOwner = nullptr;
        delete m_parts;
    }
}

bool Node::init() { return true; }

// Hierarchy.

void Node::addChild(Node* child) { addChild(child, child ? child->m_localZOrder : 0); }

// Keeps the child's present tag. The null test is needed because m_tag is read before the full
// overload can reject a null child.
void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->m_tag : -1); }

void Node::addChild(Node* child, int localZOrder, int tag)
{
    if (!child || child == this) {
        log("Node::addChild: invalid child");
        return;
    }
    if (child->m_parent) {
        log("Node::addChild: child already has a parent; not added");
        return;
    }
    // The child has no parent at this point, so it can only be found as the root of this tree.
    // Linking it would close a loop, and every walk up through m_parent would run forever.
    for (const Node* n = this; n; n = n->m_parent) {
        if (n == child) {
            log("Node::addChild: a node cannot become its own descendant");
            return;
        }
    }
    if (child->m_partOwner) {
        log("Node::addChild: a node drawn as part of another cannot become a child; not added");
        return;
    }
    // m_children holds plain pointers; this reference is the list's share of ownership, given back
    // by removeChild or the destructor.
    child->retain();
    child->m_parent = this;
    child->m_localZOrder = localZOrder;
    child->m_tag = tag;
    child->m_arrival = ++m_arrivalCounter;
    m_children.push_back(child);
    m_childrenDirty = true;
    child->transformChanged();
    // Marks climb through m_parent, so this must come after the link is set.
    child->markSubtreeDirty();
    // A child added to a running parent catches up at once. It gets the second call only if the
    // parent has had its own, and only if its onEnter has not removed it again.
    if (m_running) {
        child->onEnter();
        if (m_transitionFinished && child->m_parent == this)
            child->onEnterTransitionDidFinish();
    }
}

// The exit hooks and cleanup run while the child is still linked, so they can reach the parent.
// Only then is the child taken out of the list.
void Node::removeChild(Node* child, Cleanup cleanup)
{
    if (!child || child->m_parent != this)
        return;
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end())
        return;
    // A hook may remove the child itself and drop the list's reference; this one keeps it alive
    // until the function returns.
    RefPtr<Node> keep(child);
    if (child->m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the child's actions and timers stay registered.
    if (cleanup == Cleanup::Yes)
        child->cleanup();
    // The exit hooks may have changed the list; look the child up again.
    it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end() || child->m_parent != this)
        return;
    child->leaveScreen(DamageTracker::getInstance());
    m_children.erase(it);
    child->m_parent = nullptr;
    // The child's world transform no longer includes this parent, so the cached ones in its
    // subtree must be worked out again.
    child->transformChanged();
    child->release();
}

void Node::removeAllChildren(Cleanup cleanup)
{
    // removeChild erases from m_children, so the loop walks a retained copy. A sibling already
    // removed by a hook fails removeChild's parent test and is passed over.
    for (const RefPtr<Node>& child : snapshot(m_children))
        removeChild(child.get(), cleanup);
}

void Node::removeFromParent(Cleanup cleanup)
{
    // May destroy this node: nothing may touch it afterwards.
    if (m_parent)
        m_parent->removeChild(this, cleanup);
}

void Node::removeChildByTag(int tag, Cleanup cleanup)
{
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

Node* Node::getChildByTag(int tag) const
{
    // Sorting first makes the answer definite when several children share a tag: the lowest z
    // order wins, then the earliest arrival. Only direct children are searched.
    sortChildrenIfNeeded();
    for (Node* child : m_children) {
        if (child->m_tag == tag)
            return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    sortChildrenIfNeeded();
    for (Node* child : m_children) {
        if (child->m_name == name)
            return child;
    }
    return nullptr;
}

// The reference is to the live list. Adding or removing children while walking it invalidates the
// walk, so the lifecycle methods copy it first.
const std::vector<Node*>& Node::getChildren() const
{
    sortChildrenIfNeeded();
    return m_children;
}

// Adding and reordering only set m_childrenDirty; the sort waits for the next reader, so a run of
// additions costs one sort.
void Node::sortChildrenIfNeeded() const
{
    if (!m_childrenDirty)
        return;
    std::sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_localZOrder != b->m_localZOrder)
            return a->m_localZOrder < b->m_localZOrder;
        // std::sort does not keep the order of equal elements, so arrival numbers decide. Children
        // with (z, arrival) of (0, 1), (-1, 2) and (0, 3) end up as arrivals 2, 1, 3.
        return a->m_arrival < b->m_arrival;
    });
    m_childrenDirty = false;
}

void Node::setLocalZOrder(int z)
{
    if (z == m_localZOrder)
        return;
    m_localZOrder = z;
    if (m_parent) {
        // A reordered child goes above the siblings that already have that z.
        m_arrival = ++m_parent->m_arrivalCounter;
        m_parent->m_childrenDirty = true;
    }
    markSubtreeDirty();
}

// Damage marks.

void Node::markDirty() { markDirtyBits(kDirtySelf); }

void Node::markSubtreeDirty() { markDirtyBits(kDirtySubtree); }

// Sets the given bits on this node and kDirtyChild on its ancestors, which leaves a trail from the
// root down to the change.
void Node::markDirtyBits(uint8_t bits)
{
    m_dirty |= bits;
    Node* node = this;
    while (Node* parent = node->m_parent) {
        // When this ancestor was marked, the climb went on to those above it, so there is nothing
        // left to mark.
        if (parent->m_dirty & kDirtyChild)
            return;
        parent->m_dirty |= kDirtyChild;
        node = parent;
    }
    // The top of a part: the damage walk never reaches it, so its owner,
    // which draws it, is told every time.
    if (node->m_partOwner)
        node->m_partOwner->onPartChanged();
}

// A part has an owner but no parent, and the owner does not retain it: whoever created the part
// must keep it alive. Its destructor takes it off the list through releasePart.
void Node::adoptPart(Node* part)
{
    if (!part || part == this || part->m_partOwner == this)
        return;
    if (part->m_parent || part->m_partOwner) {
        log("Node::adoptPart: the node already belongs somewhere; not adopted");
        return;
    }
    // Made on first use, so a node without parts carries only a null pointer.
    if (!m_parts)
        m_parts = new std::vector<Node*>();
    m_parts->push_back(part);
    part->m_partOwner = this;
    // Drawn through this node, never walked for damage: never skipped.
    part->forgetScreenRects();
    markDirty();
}

void Node::releasePart(Node* part)
{
    if (!part || part->m_partOwner != this || !m_parts)
        return;
    m_parts->erase(std::remove(m_parts->begin(), m_parts->end(), part), m_parts->end());
    part->m_partOwner = nullptr;
    markDirty();
}

void Node::transformChanged()
{
    m_localTransformValid = false;
    // One shared counter outdates the descendants' world transforms without visiting them. The
    // price is that unrelated nodes work theirs out again too.
    ++s_transformEpoch;
}

// Geometry.

template <typename Value>
void Node::changeTransform(Value& field, const Value& value)
{
    // Setting the value a field already has costs nothing: no repaint and no new epoch.
    if (value == field)
        return;
    field = value;
    transformChanged();
    markSubtreeDirty();
}

void Node::setPosition(const Vec2& position) { changeTransform(m_position, position); }

void Node::setAnchorPoint(const Vec2& anchor) { changeTransform(m_anchorPoint, anchor); }

void Node::setContentSize(const Size& size)
{
    if (size == m_contentSize)
        return;
    m_contentSize = size;
    // The anchor is a fraction of the size, so a new size shifts the local transform as well.
    transformChanged();
    markSubtreeDirty();
    // Called last, so an override sees the new size with the old transforms already dropped.
    onContentSizeChanged();
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY)
{
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) { changeTransform(m_scaleX, scaleX); }

void Node::setScaleY(float scaleY) { changeTransform(m_scaleY, scaleY); }

void Node::setRotation(float degrees) { changeTransform(m_rotation, degrees); }

void Node::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    markSubtreeDirty();
}

// The step added last acts first on a point: anchor offset, scale, rotation, then position. With
// size 100 x 50, anchor (0.5, 0.5), scale 2 and position (200, 100), the corner (0, 0) goes to
// (-50, -25), then (-100, -50), then (100, 50).
AffineTransform Node::localTransformAt(float scaleX, float scaleY) const
{
    AffineTransform t = AffineTransform::identity().translated(m_position.x, m_position.y);
    // The sign is turned round: positive degrees on a node are a negative angle for rotated.
    if (m_rotation != 0)
        t = t.rotated(-m_rotation * kDegreesToRadians);
    if (scaleX != 1 || scaleY != 1)
        t = t.scaled(scaleX, scaleY);
    float ax = m_anchorPoint.x * m_contentSize.width;
    float ay = m_anchorPoint.y * m_contentSize.height;
    if (ax != 0 || ay != 0)
        t = t.translated(-ax, -ay);
    return t;
}

AffineTransform Node::getNodeToParentTransform() const
{
    if (m_localTransformValid)
        return m_localTransform;
    m_localTransform = localTransformAt(m_scaleX, m_scaleY);
    m_localTransformValid = true;
    return m_localTransform;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

AffineTransform Node::getNodeToWorldTransform() const
{
    if (m_worldEpoch == s_transformEpoch)
        return m_worldTransform;
    // From the root down, as drawing composes them, so that a node's world
    // place and the place it is drawn at agree to the last bit.
    AffineTransform t = getNodeToParentTransform();
    // The recursion fills each ancestor's cache on the way, so a sibling asked in the same epoch
    // goes no further than the parent.
    if (m_parent)
        t = m_parent->getNodeToWorldTransform().concat(t);
    m_worldTransform = t;
    m_worldEpoch = s_transformEpoch;
    return t;
}

// Swaps in the settled scale for this node alone; the ancestors count as they stand now. The
// result is not cached.
AffineTransform Node::getSettledNodeToWorldTransform() const
{
    AffineTransform t = localTransformAt(m_settledScaleX, m_settledScaleY);
    return m_parent ? m_parent->getNodeToWorldTransform().concat(t) : t;
}

void Node::setSettledScale(float scaleX, float scaleY)
{
    // Written as !(x > 0) so that NaN is refused along with zero and negative scales. Zero is kept
    // to mean that no settled scale is set.
    if (!(scaleX > 0) || !(scaleY > 0) || (scaleX == m_settledScaleX && scaleY == m_settledScaleY))
        return;
    bool wasZooming = isZooming();
    m_settledScaleX = scaleX;
    m_settledScaleY = scaleY;
    if (wasZooming || isZooming())
        markDirty();  // drawn from other copies now
}

void Node::clearSettledScale(float scaleX, float scaleY)
{
    // Clears only the pair the caller names, so one whose scale has since been replaced cannot
    // wipe out the newer one.
    if (scaleX != m_settledScaleX || scaleY != m_settledScaleY)
        return;
    bool wasZooming = isZooming();
    m_settledScaleX = m_settledScaleY = 0;
    if (wasZooming)
        markDirty();  // stopped short of its scale: drawn exactly where it stands
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

// The node's own content rectangle in its parent's space; children that reach outside it are not
// counted.
Rect Node::getBoundingBox() const
{
    return getNodeToParentTransform().apply(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

// Opacity and colour.

void Node::setOpacity(uint8_t opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    // With cascading on, the descendants' displayed opacity changes too, so they need repainting
    // as well.
    if (m_cascadeOpacity)
        markSubtreeDirty();
    else
        markDirty();
}

void Node::setCascadeOpacityEnabled(bool enabled)
{
    if (enabled == m_cascadeOpacity)
        return;
    m_cascadeOpacity = enabled;
    // Turning the cascade on or off changes what the descendants show, though no opacity value has
    // changed.
    markSubtreeDirty();
}

void Node::setCascadeColorEnabled(bool enabled)
{
    if (enabled == m_cascadeColor)
        return;
    m_cascadeColor = enabled;
    markSubtreeDirty();
}

uint8_t Node::getDisplayedOpacity() const
{
    // The climb ends at the first parent that does not cascade: neither its opacity nor that of
    // anything above it counts.
    if (!m_parent || !m_parent->m_cascadeOpacity)
        return m_opacity;
    return multiplyChannel(m_opacity, m_parent->getDisplayedOpacity());
}

void Node::setColor(const Color3B& color)
{
    if (color == m_color)
        return;
    m_color = color;
    if (m_cascadeColor)
        markSubtreeDirty();
    else
        markDirty();
}

Color3B Node::getDisplayedColor() const
{
    if (!m_parent || !m_parent->m_cascadeColor)
        return m_color;
    return multiplyColor(m_color, m_parent->getDisplayedColor());
}

// Actions.

Action* Node::runAction(Action* action)
{
    if (!action)
        return nullptr;
    Director::getInstance().getActionManager().addAction(action, this);
    return action;
}

void Node::stopAction(Action* action)
{
    // An action that runs on another node is left alone.
    if (action && action->getTarget() == this)
        Director::getInstance().getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) { Director::getInstance().getActionManager().removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag)
{
    Director::getInstance().getActionManager().removeAllActionsByTag(tag, this);
}

void Node::stopAllActions() { Director::getInstance().getActionManager().removeAllActionsFromTarget(this); }

Action* Node::getActionByTag(int tag) const
{
    return Director::getInstance().getActionManager().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const
{
    return Director::getInstance().getActionManager().getNumberOfRunningActionsInTarget(this);
}

// Timers.

void Node::scheduleUpdate() { Director::getInstance().getScheduler().scheduleUpdate(this); }

void Node::unscheduleUpdate() { Director::getInstance().getScheduler().unscheduleUpdate(this); }

bool Node::isUpdateScheduled() const { return Director::getInstance().getScheduler().isUpdateScheduled(this); }

void Node::update(float) {}

void Node::schedule(TimerCallback callback, float interval, const std::string& key)
{
    schedule(std::move(callback), interval, kRepeatForever, 0, key);
}

// repeat counts the runs after the first, which is why scheduleOnce passes 0.
void Node::schedule(TimerCallback callback, float interval, unsigned repeat, float delay, const std::string& key)
{
    Director::getInstance().getScheduler().schedule(this, std::move(callback), interval, repeat, delay, key);
}

void Node::scheduleOnce(TimerCallback callback, float delay, const std::string& key)
{
    // A one-shot with no delay runs in the next frame.
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { Director::getInstance().getScheduler().unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const
{
    return Director::getInstance().getScheduler().isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() { Director::getInstance().getScheduler().unscheduleAllForTarget(this); }

// Sets the flag on this node only; the children keep their own.
void Node::pause() { m_paused = true; }

void Node::resume() { m_paused = false; }

// Lifecycle.

void Node::onEnter()
{
    m_transitionFinished = false;
    // Set before the children enter, so a child that a hook adds during the walk is entered by
    // addChild.
    m_running = true;
    for (const RefPtr<Node>& child : snapshot(getChildren())) {
        // An earlier sibling's hook may have removed this child, or removed and added it again, in
        // which case addChild has already entered it.
        if (child->m_parent == this && !child->m_running)
            child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish()
{
    // Set before the walk, so a child added by a hook meanwhile gets this call from addChild.
    m_transitionFinished = true;
    for (const RefPtr<Node>& child : snapshot(getChildren())) {
        if (child->m_parent == this && child->m_running)
            child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart()
{
    for (const RefPtr<Node>& child : snapshot(getChildren())) {
        if (child->m_parent == this && child->m_running)
            child->onExitTransitionDidStart();
    }
}

void Node::onExit()
{
    // Cleared before the children exit, so a child that a hook adds now is not entered into a node
    // that is leaving.
    m_running = false;
    m_transitionFinished = false;
    for (const RefPtr<Node>& child : snapshot(getChildren())) {
        if (child->m_parent == this && child->m_running)
            child->onExit();
    }
}

// Drops the actions and timers of the whole subtree, whether or not its nodes are running.
void Node::cleanup()
{
    stopAllActions();
    unscheduleAllCallbacks();
    for (const RefPtr<Node>& child : snapshot(getChildren()))
        child->cleanup();
}

}  // namespace stage
