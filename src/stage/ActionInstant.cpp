#include "stage/ActionInstant.h"

namespace stage {

void ActionInstant::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float) { advanceTo(0); }

void ActionInstant::advanceTo(double)
{
    // Repeated advances within one run (a sequence re-visiting its position)
    // must not perform the instant twice.
    if (m_done)
        return;
    m_done = true;
    update(1.0f);
}

}  // namespace stage
