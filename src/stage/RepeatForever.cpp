#include "stage/RepeatForever.h"

#include "stage/FiniteTimeAction.h"
#include "stage/Log.h"

#include <algorithm>

namespace stage {

RefPtr<RepeatForever> RepeatForever::create(FiniteTimeAction* action)
{
    if (!action) {
        log("RepeatForever: needs an action");
        return nullptr;
    }
    RefPtr<RepeatForever> repeat = make<RepeatForever>();
    repeat->m_inner = action;
    return repeat;
}

FiniteTimeAction* RepeatForever::getInnerAction() const { return m_inner.get(); }

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_runElapsed = 0;
    m_inner->startWithTarget(target);
}

void RepeatForever::step(float dt)
{
    double inner = m_inner->getExactDuration();
    if (dt > 0)
        m_runElapsed += dt;
    // An instant runs once per frame; a timed action as many runs as fit.
    bool instant = inner <= kTimeEpsilon;
    while (instant || m_runElapsed >= inner - kTimeEpsilon) {
        m_inner->advanceTo(inner);
        if (!m_target)
            return;
        if (m_inner->getTarget())
            m_inner->stop();
        m_inner->startWithTarget(m_target);
        // A run that ended a hair early lends that time back to the next one.
        m_runElapsed -= inner;
        if (instant)
            return;
    }
    m_inner->advanceTo(std::max(0.0, m_runElapsed));
}

void RepeatForever::stop()
{
    if (m_inner->getTarget())
        m_inner->stop();
    Action::stop();
}

}  // namespace stage
