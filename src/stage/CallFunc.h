// Calls a function, at once or as a step of a sequence. The function may
// remove the target or stop its actions; the running action survives that.
#pragma once

#include "stage/ActionInstant.h"

#include <functional>

namespace stage {

class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(std::function<void()> function);

    void update(float t) override;

private:
    std::function<void()> m_function;
};

}  // namespace stage
