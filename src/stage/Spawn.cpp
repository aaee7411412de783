/*
 * Starts all its actions on one target and hands each the same elapsed seconds until its own
 * duration is reached. update turns a fraction into seconds for advanceTo, which does the work.
 * The finished flag keeps a child from being advanced or stopped again until startWithTarget
 * clears it.
 */
#include "stage/Spawn.h"

#include "stage/Log.h"

#include <algorithm>

namespace stage {

RefPtr<Spawn> Spawn::create(std::initializer_list<RefPtr<FiniteTimeAction>> actions)
{
    return create(std::vector<RefPtr<FiniteTimeAction>>(actions));
}

RefPtr<Spawn> Spawn::create(const std::vector<RefPtr<FiniteTimeAction>>& actions)
{
    RefPtr<Spawn> spawn = make<Spawn>();
    double longest = 0;
    for (const RefPtr<FiniteTimeAction>& action : actions) {
        if (!action) {
            log("Spawn: a missing action; no spawn made");
            return nullptr;
        }
        spawn->m_children.push_back({action, false});
        // Actions of 1, 3 and 2 seconds give 3; an empty list gives 0.
        longest = std::max(longest, action->getExactDuration());
    }
    spawn->m_duration = longest;
    return spawn;
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    for (Child& child : m_children) {
        child.finished = false;
        child.action->startWithTarget(target);
    }
}

// From 1 on the exact duration is passed, so rounding cannot leave the longest child short of its
// end.
void Spawn::update(float t) { advanceTo(t >= 1 ? m_duration : double(t) * m_duration); }

void Spawn::advanceTo(double seconds)
{
    for (Child& child : m_children) {
        if (child.finished)
            continue;
        double duration = child.action->getExactDuration();
        if (seconds >= duration - kTimeEpsilon) {
            child.action->advanceTo(duration);
            child.finished = true;
            // A child's step can take this spawn's target away; the remaining children must then
            // be left alone.
            if (!m_target)
                return;
            if (child.action->getTarget())
                child.action->stop();
        } else {
            child.action->advanceTo(seconds);
            if (!m_target)
                return;
        }
    }
}

void Spawn::stop()
{
    for (Child& child : m_children) {
        // Children that reached their end were already stopped in advanceTo.
        if (!child.finished && child.action->getTarget())
            child.action->stop();
        child.finished = true;
    }
    ActionInterval::stop();
}

}  // namespace stage
