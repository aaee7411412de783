#include "stage/ActionInterval.h"

#include <cmath>

namespace stage {

bool ActionInterval::initWithDuration(float duration)
{
    if (!std::isfinite(duration) || duration < 0)
        return false;
    m_duration = duration;
    return true;
}

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0;
}

void ActionInterval::step(float dt)
{
    if (dt > 0)
        m_elapsed += dt;
    advanceTo(m_elapsed >= m_duration - kTimeEpsilon ? m_duration : m_elapsed);
}

bool ActionInterval::isDone() const { return m_elapsed >= m_duration - kTimeEpsilon; }

void ActionInterval::advanceTo(double seconds)
{
    if (m_duration <= kTimeEpsilon || seconds >= m_duration - kTimeEpsilon) {
        update(1.0f);
        return;
    }
    update(seconds <= 0 ? 0.0f : static_cast<float>(seconds / m_duration));
}

}  // namespace stage
