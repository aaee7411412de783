// Runs a timed action again and again until stopped. Each run reaches its end
// state and the next starts exactly where it ended.
#pragma once

#include "stage/Action.h"

namespace stage {

class FiniteTimeAction;

class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;

    FiniteTimeAction* getInnerAction() const;

private:
    RefPtr<FiniteTimeAction> m_inner;
    double m_runElapsed = 0;
};

}  // namespace stage
