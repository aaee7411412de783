#include "stage/Repeat.h"

#include "stage/Log.h"

#include <algorithm>
#include <cmath>

namespace stage {

RefPtr<Repeat> Repeat::create(FiniteTimeAction* action, unsigned times)
{
    if (!action || times == 0) {
        log("Repeat: needs an action and a count of at least 1");
        return nullptr;
    }
    RefPtr<Repeat> repeat = make<Repeat>();
    repeat->m_inner = action;
    repeat->m_times = times;
    repeat->m_duration = action->getExactDuration() * times;
    return repeat;
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    m_runElapsed = 0;
    m_inner->startWithTarget(target);
}

void Repeat::step(float dt)
{
    double inner = m_inner->getExactDuration();
    if (dt > 0)
        m_runElapsed += dt;
    if (inner <= kTimeEpsilon) {
        // An instant repeated: one run per frame, so a large count cannot stall a frame.
        if (m_completed < m_times)
            finishRun();
        return;
    }
    while (m_completed < m_times && m_runElapsed >= inner - kTimeEpsilon) {
        if (!finishRun())
            return;
        // A run that ended a hair early lends that time back to the next one.
        m_runElapsed -= inner;
    }
    if (m_completed < m_times)
        m_inner->advanceTo(std::max(0.0, m_runElapsed));
}

bool Repeat::finishRun()
{
    m_inner->advanceTo(m_inner->getExactDuration());
    // The run's end (a call, a removal) may have stopped this repeat.
    if (!m_target)
        return false;
    if (m_inner->getTarget())
        m_inner->stop();
    if (++m_completed < m_times)
        m_inner->startWithTarget(m_target);
    return true;
}

bool Repeat::isDone() const { return m_completed >= m_times; }

void Repeat::update(float t) { advanceTo(t >= 1 ? m_duration : double(t) * m_duration); }

void Repeat::advanceTo(double seconds)
{
    // Driven from outside (a sequence or an easing) by the time since the start.
    double inner = m_inner->getExactDuration();
    double runs = inner <= kTimeEpsilon ? (seconds >= -kTimeEpsilon ? double(m_times) : 0.0)
                                        : std::floor((seconds + kTimeEpsilon) / inner);
    unsigned due = runs >= double(m_times) ? m_times : static_cast<unsigned>(std::max(0.0, runs));
    while (m_completed < due) {
        if (!finishRun())
            return;
    }
    if (m_completed < m_times) {
        m_runElapsed = std::max(0.0, seconds - double(m_completed) * inner);
        m_inner->advanceTo(m_runElapsed);
    }
}

void Repeat::stop()
{
    if (m_inner->getTarget())
        m_inner->stop();
    ActionInterval::stop();
}

}  // namespace stage
