// An action that happens at once (call a function, show, hide, place, remove).
// Run on its own it is done after the first step.
#pragma once

#include "stage/FiniteTimeAction.h"

namespace stage {

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return m_done; }
    void advanceTo(double seconds) override;

private:
    bool m_done = false;
};

}  // namespace stage
