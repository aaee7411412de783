// The scene-graph node: position, anchor, size, scale, rotation, z-order, tag,
// visibility, cascading opacity and colour, children, actions and timers.
// A parent owns its children (each child is retained once by its parent); every
// other link between nodes is a plain pointer that never owns.
//
// Damage: a node that changes what it shows (moves, turns, changes size,
// picture, text, opacity, colour, visibility or place among its siblings)
// marks itself; before a frame is drawn the damage tracker walks the marked
// parts of the tree and repaints the rectangles they left and the ones they
// now cover, and nothing else. Every setter here returns early when the value
// is unchanged, so a node set to the same place each frame costs nothing.
#pragma once

#include "stage/Geometry.h"
#include "stage/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace stage {

class Action;
class DamageTracker;
class Layer;
class RenderContext;

enum class Cleanup { No, Yes };

class Node : public Ref {
public:
    static RefPtr<Node> create();
    Node();
    ~Node() override;

    // Creation step of every node class; subclasses call their base's first.
    virtual bool init();

    // Hierarchy. Children are kept sorted by z-order, then by order of arrival.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    // Cleanup::Yes stops the child's actions and timers (and its descendants').
    virtual void removeChild(Node* child, Cleanup cleanup = Cleanup::Yes);
    virtual void removeAllChildren(Cleanup cleanup = Cleanup::Yes);
    void removeFromParent(Cleanup cleanup = Cleanup::Yes);
    void removeChildByTag(int tag, Cleanup cleanup = Cleanup::Yes);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Sorted by z-order, then arrival.
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    // True while a change in the subtree waits for the damage walk.
    bool hasUncollectedChange() const { return m_dirty != 0; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZOrder; }

    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }

    // Geometry, in the parent's space.
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    // Normalised point of the content that sits at the position; (0, 0) bottom left.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Where a running zoom will leave the scale (see Zoom). Until the scale
    // gets there, the node's pictures are drawn from the copies made for the
    // settled size, stretched pixel by pixel: a filtered copy made afresh at
    // every step of a zoom costs more than the rest of the frame.
    void setSettledScale(float scaleX, float scaleY);
    // Only a zoom that still settles at this scale lets it go.
    void clearSettledScale(float scaleX, float scaleY);
    // A zoom is under way and the scale is not yet where it settles.
    bool isZooming() const
    {
        return m_settledScaleX > 0 && (m_scaleX != m_settledScaleX || m_scaleY != m_settledScaleY);
    }
    // The node's world transform once its zoom has settled.
    AffineTransform getSettledNodeToWorldTransform() const;
    // Degrees, clockwise, as a screen designer reads them.
    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotation; }
    virtual void setVisible(bool visible);
    bool isVisible() const { return m_visible; }

    // What this node draws changed while its place did not (a new video frame,
    // shapes drawn anew): its rectangle is repainted in the next frame drawn.
    // stage's own nodes call it from their setters; a node class that changes
    // its drawing some other way calls it itself.
    void markDirty();
    // The node and everything below it are repainted, old and new places
    // alike (a move, a change of visibility or of cascading values).
    void markSubtreeDirty();

    // This node as a layer, or null: input goes to layers, found by walking
    // the whole scene at every key, and a cast per node costs more.
    virtual Layer* asLayer() { return nullptr; }

    // Transforms. Node space has its origin at the bottom left of the content.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // Opacity and colour. A node whose cascading is on passes its displayed value
    // on to its children, which are drawn with their own value multiplied by it.
    // Off by default, so a coloured panel does not tint the text laid on it;
    // a container that fades as a whole turns it on.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return m_opacity; }
    uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return m_color; }
    Color3B getDisplayedColor() const;
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return m_cascadeColor; }

    // Actions. Running an action retains it until it is done or stopped.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Timers. The per-frame update calls update(dt); keyed timers call their
    // callback. Unscheduling a key from inside its own callback is safe.
    void scheduleUpdate();
    void unscheduleUpdate();
    bool isUpdateScheduled() const;
    virtual void update(float dt);
    using TimerCallback = std::function<void(float)>;
    // repeat: number of extra runs after the first; kRepeatForever for no end.
    static constexpr unsigned kRepeatForever = ~0u;
    void schedule(TimerCallback callback, float interval, const std::string& key);
    void schedule(TimerCallback callback, float interval, unsigned repeat, float delay, const std::string& key);
    void scheduleOnce(TimerCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Pause and resume this node's actions and timers (a scene under a transition).
    // Independently of this, actions and timers tick only while the node is
    // running: in the running scene (or the notification node) after onEnter.
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }

    // Lifecycle, driven by the director as scenes enter and leave.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops every action and timer of this node and its descendants.
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // Drawing. visit() draws the subtree: children with negative z first, then
    // the node itself, then the rest. Subclasses that draw override draw().
    virtual void visit(RenderContext& context, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                       Color3B parentColor);
    virtual void draw(RenderContext& context, const AffineTransform& nodeToWorld, uint8_t opacity, Color3B color);

protected:
    void sortChildrenIfNeeded() const;
    virtual void onContentSizeChanged() {}

    // The rectangle, in node space, that draw() may paint; empty (the
    // default) for a node that draws nothing itself. It must cover every
    // pixel draw() can touch, or a change would leave traces behind.
    virtual Rect getDrawnRect() const { return Rect(); }
    // A rectangle inside the drawn one that draw() never touches (a frame's
    // hollow centre); a change then repaints only the band around it.
    virtual Rect getDrawnHole() const { return Rect(); }
    // Narrows `clip` (world space) to what the children can show; a node that
    // clips its children overrides it. `nodeToWorld` is this node's transform.
    virtual void clipChildrenDamage(const AffineTransform& nodeToWorld, Rect& clip) const
    {
        (void)nodeToWorld;
        (void)clip;
    }

    // Sets a value this node draws with; a change marks the node.
    template <typename Value>
    void changeDrawing(Value& field, const Value& value)
    {
        if (value == field)
            return;
        field = value;
        markDirty();
    }

    // A node drawn by this one inside its draw() or visit() without being a
    // child (a clipping node's stencil, a widget's background or label):
    // changes to the part mark this node through onPartChanged. The link
    // never owns; it is cut when either node goes.
    void adoptPart(Node* part);
    void releasePart(Node* part);
    // Default: this node's drawing changed.
    virtual void onPartChanged() { markDirty(); }

private:
    friend class DamageTracker;
    enum DirtyBits : uint8_t {
        kDirtySelf = 1,     // own drawing changed
        kDirtySubtree = 2,  // place, visibility or cascading values changed
        kDirtyChild = 4,    // something below is marked
    };
    void markDirtyBits(uint8_t bits);
    // Damage walk (NodeDamage.cpp): records where the marked nodes now draw
    // and reports what they left and cover.
    void collectDamage(const AffineTransform& parentToWorld, const Rect& clip, bool inherited, DamageTracker& tracker);
    // Reports every rectangle of the subtree that is on screen and forgets them.
    void leaveScreen(DamageTracker& tracker);
    // The subtree's screen rectangles are not to be trusted for skipping.
    void forgetScreenRects();
    // Something about the transform changed: the cached transforms go.
    void transformChanged();
    // Position, then rotation and scale about the anchor point.
    AffineTransform localTransformAt(float scaleX, float scaleY) const;
    // Sets a value the transform is made of; a change marks the subtree.
    template <typename Value>
    void changeTransform(Value& field, const Value& value);

    Node* m_parent = nullptr;
    mutable std::vector<Node*> m_children;  // each retained once
    mutable bool m_childrenDirty = false;
    unsigned m_arrivalCounter = 0;
    unsigned m_arrival = 0;
    int m_localZOrder = 0;
    int m_tag = -1;
    std::string m_name;
    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1;
    float m_scaleY = 1;
    float m_rotation = 0;
    float m_settledScaleX = 0;  // 0: no zoom under way
    float m_settledScaleY = 0;
    bool m_visible = true;
    bool m_running = false;
    bool m_transitionFinished = false;
    bool m_paused = false;
    uint8_t m_opacity = 255;
    Color3B m_color = Color3B::white();
    bool m_cascadeOpacity = false;
    bool m_cascadeColor = false;

    // A new node has not been placed on screen yet.
    uint8_t m_dirty = kDirtySubtree;
    // Where this node's own drawing was (world space) when damage was last
    // collected, and the union of that and its subtree's; empty when nothing
    // is drawn there. A repaint of part of the screen skips subtrees whose
    // rectangle lies outside it, once the walk has seen them.
    Rect m_screenRect;
    Rect m_screenHole;
    Rect m_subtreeScreenRect;
    bool m_screenRectKnown = false;
    Node* m_partOwner = nullptr;
    std::vector<Node*>* m_parts = nullptr;

    // Cached transforms. The world transform is valid while no transform in
    // the whole tree has changed since it was computed (s_transformEpoch), so
    // the queries of one frame share their ancestors' work.
    mutable AffineTransform m_localTransform;
    mutable bool m_localTransformValid = false;
    mutable AffineTransform m_worldTransform;
    mutable unsigned m_worldEpoch = 0;
    static unsigned s_transformEpoch;

    friend class Director;
};

}  // namespace stage
