#include "stage/Rotate.h"

#include "stage/Node.h"

#include <cmath>

namespace stage {

RefPtr<Rotate> Rotate::to(float duration, float degrees) { return create(duration, degrees, false); }

RefPtr<Rotate> Rotate::by(float duration, float degrees) { return create(duration, degrees, true); }

RefPtr<Rotate> Rotate::create(float duration, float degrees, bool relative)
{
    RefPtr<Rotate> action = make<Rotate>();
    if (!action->initWithDuration(duration))
        return nullptr;
    action->m_relative = relative;
    action->m_value = degrees;
    return action;
}

void Rotate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
    if (m_relative) {
        m_delta = m_value;
        return;
    }
    // The shorter way: the difference folded into (-180, 180].
    float delta = std::fmod(m_value - m_start, 360.0f);
    if (delta > 180)
        delta -= 360;
    else if (delta <= -180)
        delta += 360;
    m_delta = delta;
}

void Rotate::update(float t)
{
    if (!m_target)
        return;
    if (t == 1 && !m_relative) {
        // Lands on the angle as given (not an equivalent one 360 degrees away)
        // when the start was already in the same turn.
        float end = m_start + m_delta;
        m_target->setRotation(std::fabs(end - m_value) < 1e-3f ? m_value : end);
        return;
    }
    m_target->setRotation(m_start + m_delta * t);
}

}  // namespace stage
