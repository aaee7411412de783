// An action that runs over a duration. Subclasses override update(t) with t
// from 0 to 1 (and startWithTarget/stop when they keep state), as the core's
// Shake does. The end state update(1) is always applied exactly once at the end.
#pragma once

#include "stage/FiniteTimeAction.h"

namespace stage {

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void advanceTo(double seconds) override;

    double getElapsed() const { return m_elapsed; }

protected:
    // False for a negative or non-finite duration.
    bool initWithDuration(float duration);

private:
    double m_elapsed = 0;
};

}  // namespace stage
