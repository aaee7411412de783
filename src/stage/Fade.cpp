/*
 * Moves a node's opacity in a straight line from whatever it is when the action starts to a fixed
 * end value.
 */
#include "stage/Fade.h"

#include "stage/Node.h"

#include <algorithm>
#include <cmath>

namespace stage {

RefPtr<Fade> Fade::to(float duration, uint8_t opacity)
{
    RefPtr<Fade> action = make<Fade>();
    if (!action->initWithDuration(duration))
        return nullptr;
    action->m_end = opacity;
    return action;
}

void Fade::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getOpacity();
}

void Fade::update(float t)
{
    if (!m_target)
        return;
    float value = m_start + (float(m_end) - float(m_start)) * t;
    // The clamp keeps an overshooting t from wrapping the byte: 200 to 255 at 1.1 gives 255.
    m_target->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)));
}

}  // namespace stage
