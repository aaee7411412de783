#include "stage/CallFunc.h"

namespace stage {

RefPtr<CallFunc> CallFunc::create(std::function<void()> function)
{
    RefPtr<CallFunc> action = make<CallFunc>();
    action->m_function = std::move(function);
    return action;
}

void CallFunc::update(float)
{
    if (!m_function)
        return;
    // Keep this action (and so the function object) alive while the function
    // runs: it may stop the sequence that holds the last reference.
    RefPtr<CallFunc> keep = holdIfOwned(this);
    m_function();
}

}  // namespace stage
