/*
 * Animates a node's scale on both axes by interpolating between the scale read at the start and an
 * end value. The end is settled in startWithTarget, so a relative action depends on the node's
 * scale at that moment.
 */
#include "stage/Scale.h"

#include "stage/Node.h"

namespace stage {

RefPtr<Scale> Scale::to(float duration, float scaleX, float scaleY) { return create(duration, scaleX, scaleY, false); }

RefPtr<Scale> Scale::by(float duration, float factorX, float factorY) { return create(duration, factorX, factorY, true); }

RefPtr<Scale> Scale::create(float duration, float x, float y, bool relative)
{
    RefPtr<Scale> action = make<Scale>();
    if (!action->initWithDuration(duration))
        return nullptr;
    action->m_relative = relative;
    action->m_x = x;
    action->m_y = y;
    action->m_endX = x;
    action->m_endY = y;
    return action;
}

void Scale::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
    // A relative action multiplies: from 1.5 by a factor of 2 it ends at 3, and a start of 0 stays
    // 0.
    m_endX = m_relative ? m_startX * m_x : m_x;
    m_endY = m_relative ? m_startY * m_y : m_y;
}

void Scale::update(float t)
{
    if (!m_target)
        return;
    // The end is set exactly, not approached by interpolation.
    if (t == 1) {
        m_target->setScale(m_endX, m_endY);
        return;
    }
    m_target->setScale(m_startX + (m_endX - m_startX) * t, m_startY + (m_endY - m_startY) * t);
}

}  // namespace stage
