// Runs a timed action that scales its target (a scale, an eased sequence of
// scales with an overshoot) and tells the target where the scale will settle,
// so that the zoom's frames are drawn from the copies made for that size
// (Node::setSettledScale) instead of a filtered copy at every step.
#pragma once

#include "stage/ActionInterval.h"

namespace stage {

class Zoom : public ActionInterval {
public:
    // None when `action` is null or a settled scale is not above 0.
    static RefPtr<Zoom> create(FiniteTimeAction* action, float settledScaleX, float settledScaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

    FiniteTimeAction* getInnerAction() const { return m_inner.get(); }

private:
    RefPtr<FiniteTimeAction> m_inner;
    float m_settledX = 1, m_settledY = 1;
};

}  // namespace stage
