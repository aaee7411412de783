// The scene-graph node: position, anchor, size, scale, rotation, z-order, tag,
// visibility, cascading opacity and colour, children, actions and timers.
// A parent owns its children (each child is retained once by its parent); every
// other link between nodes is a plain pointer that never owns.
#pragma once

#include "stage/Geometry.h"
#include "stage/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace stage {

class Action;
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
    // Degrees, clockwise, as a screen designer reads them.
    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotation; }
    virtual void setVisible(bool visible);
    bool isVisible() const { return m_visible; }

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
    void setCascadeOpacityEnabled(bool enabled) { m_cascadeOpacity = enabled; }
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeColorEnabled(bool enabled) { m_cascadeColor = enabled; }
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

private:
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
    bool m_visible = true;
    bool m_running = false;
    bool m_transitionFinished = false;
    bool m_paused = false;
    uint8_t m_opacity = 255;
    Color3B m_color = Color3B::white();
    bool m_cascadeOpacity = false;
    bool m_cascadeColor = false;

    friend class Director;
};

}  // namespace stage
