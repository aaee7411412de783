// Runs a timed action a number of times in a row. Each run reaches its end
// state, and run n starts exactly at n times the inner duration, however the
// frames fall. A count of 4294967295 is fine (it runs for the life of the node).
#pragma once

#include "stage/ActionInterval.h"

namespace stage {

class Repeat : public ActionInterval {
public:
    // None when the action is null or the count is 0.
    static RefPtr<Repeat> create(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void update(float t) override;
    void advanceTo(double seconds) override;
    void stop() override;

    unsigned getTimes() const { return m_times; }
    unsigned getCompletedRuns() const { return m_completed; }
    FiniteTimeAction* getInnerAction() const { return m_inner.get(); }

private:
    // Brings the current run to its end state and starts the next one, if
    // any. False when that stopped this repeat.
    bool finishRun();

    RefPtr<FiniteTimeAction> m_inner;
    unsigned m_times = 1;
    unsigned m_completed = 0;
    // Time into the current run. Kept per run, not in total, so that a repeat
    // running for days loses no precision.
    double m_runElapsed = 0;
};

}  // namespace stage
