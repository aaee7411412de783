// Base of every action: something that changes a node over time. The action
// manager steps running actions once per frame; an action is bound to one
// target node at a time and never owns it.
#pragma once

#include "stage/Ref.h"

namespace stage {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Called when the action starts running on a target (also when a repeat
    // starts it again).
    virtual void startWithTarget(Node* target) { m_target = target; }
    // Called when the action is done or stopped early; the target is let go.
    virtual void stop() { m_target = nullptr; }
    // Advances by dt seconds of frame time.
    virtual void step(float dt) = 0;
    // Applies the state at normalised time t (0 at the start, 1 at the end;
    // easing may overshoot either way).
    virtual void update(float t) { (void)t; }
    virtual bool isDone() const { return true; }

    Node* getTarget() const { return m_target; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }

protected:
    Node* m_target = nullptr;

private:
    int m_tag = kInvalidTag;
};

// Frame times are sums of float steps; anything closer than this to a
// boundary counts as having reached it, so 24 steps of 1/60 s end a 0.4 s action.
constexpr double kTimeEpsilon = 1e-5;

}  // namespace stage
