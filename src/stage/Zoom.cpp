/*
 * Wraps another timed action, passing start, progress and stop on to it, and keeps a settled scale
 * set on the target from start to stop.
 */
#include "stage/Zoom.h"

#include "stage/Node.h"

namespace stage {

RefPtr<Zoom> Zoom::create(FiniteTimeAction* action, float settledScaleX, float settledScaleY)
{
    // Written as !(x > 0) so that NaN is refused along with zero and negative scales.
    if (!action || !(settledScaleX > 0) || !(settledScaleY > 0))
        return nullptr;
    RefPtr<Zoom> zoom = make<Zoom>();
    // Both actions last equally long, so update() can pass t on unchanged.
    if (!zoom->initWithDuration(action->getDuration()))
        return nullptr;
    zoom->m_inner = action;
    zoom->m_settledX = settledScaleX;
    zoom->m_settledY = settledScaleY;
    return zoom;
}

void Zoom::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
    target->setSettledScale(m_settledX, m_settledY);
}

void Zoom::update(float t)
{
    if (m_inner->getTarget())
        m_inner->update(t);
}

void Zoom::stop()
{
    if (m_inner->getTarget())
        m_inner->stop();
    if (Node* target = getTarget())
        target->clearSettledScale(m_settledX, m_settledY);
    ActionInterval::stop();
}

}  // namespace stage
