#include "stage/RemoveSelf.h"

namespace stage {

RefPtr<RemoveSelf> RemoveSelf::create(Cleanup cleanup)
{
    RefPtr<RemoveSelf> action = make<RemoveSelf>();
    action->m_cleanup = cleanup;
    return action;
}

void RemoveSelf::update(float)
{
    // With clean-up this stops the very action that runs us; the action
    // manager keeps the target alive until the step returns.
    if (m_target)
        m_target->removeFromParent(m_cleanup);
}

}  // namespace stage
