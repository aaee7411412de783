#include "stage/Blink.h"

#include "stage/Node.h"

#include <cmath>

namespace stage {

RefPtr<Blink> Blink::create(float duration, unsigned times)
{
    RefPtr<Blink> action = make<Blink>();
    if (times == 0 || !action->initWithDuration(duration))
        return nullptr;
    action->m_times = times;
    return action;
}

void Blink::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_originalVisible = target->isVisible();
}

void Blink::update(float t)
{
    if (!m_target)
        return;
    if (t >= 1) {
        m_target->setVisible(m_originalVisible);
        return;
    }
    double slice = 1.0 / m_times;
    double within = std::fmod(double(t), slice);
    m_target->setVisible(within >= slice / 2);
}

void Blink::stop()
{
    if (m_target)
        m_target->setVisible(m_originalVisible);
    ActionInterval::stop();
}

}  // namespace stage
