/*
 * Slides the target in a straight line between two points, both fixed in startWithTarget from
 * where the node stands at that moment.
 */
#include "stage/Move.h"

#include "stage/Node.h"

namespace stage {

RefPtr<Move> Move::to(float duration, const Vec2& position) { return create(duration, position, false); }

RefPtr<Move> Move::by(float duration, const Vec2& offset) { return create(duration, offset, true); }

RefPtr<Move> Move::create(float duration, const Vec2& value, bool relative)
{
    RefPtr<Move> action = make<Move>();
    if (!action->initWithDuration(duration))
        return nullptr;
    action->m_relative = relative;
    action->m_value = value;
    return action;
}

void Move::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
    m_end = m_relative ? m_start + m_value : m_value;
}

void Move::update(float t)
{
    if (!m_target)
        return;
    // The end is set directly, as m_start + (m_end - m_start) may miss it by a rounding error.
    if (t == 1) {
        m_target->setPosition(m_end);
        return;
    }
    m_target->setPosition(m_start + (m_end - m_start) * t);
}

}  // namespace stage
