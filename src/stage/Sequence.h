// Runs timed actions one after another. Each child starts exactly where the
// previous one ended (the time left over in a frame goes to the next child),
// and every child reaches its end state before the next starts.
#pragma once

#include "stage/ActionInterval.h"

#include <initializer_list>
#include <vector>

namespace stage {

class Sequence : public ActionInterval {
public:
    // None when any action is null.
    static RefPtr<Sequence> create(std::initializer_list<RefPtr<FiniteTimeAction>> actions);
    static RefPtr<Sequence> create(const std::vector<RefPtr<FiniteTimeAction>>& actions);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void advanceTo(double seconds) override;
    void stop() override;

    size_t getActionCount() const { return m_children.size(); }

private:
    struct Child {
        RefPtr<FiniteTimeAction> action;
        double start = 0;
        double duration = 0;
        bool started = false;
        bool finished = false;
    };
    std::vector<Child> m_children;
};

}  // namespace stage
