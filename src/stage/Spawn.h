// Runs timed actions together; it lasts as long as the longest of them. Each
// one reaches its end state at its own end.
#pragma once

#include "stage/ActionInterval.h"

#include <initializer_list>
#include <vector>

namespace stage {

class Spawn : public ActionInterval {
public:
    // None when any action is null.
    static RefPtr<Spawn> create(std::initializer_list<RefPtr<FiniteTimeAction>> actions);
    static RefPtr<Spawn> create(const std::vector<RefPtr<FiniteTimeAction>>& actions);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void advanceTo(double seconds) override;
    void stop() override;

private:
    struct Child {
        RefPtr<FiniteTimeAction> action;
        bool finished = false;
    };
    std::vector<Child> m_children;
};

}  // namespace stage
