/*
 * Plays its children on one timeline: create() gives each a start offset, and advanceTo() walks
 * them from the first, finishing those whose end has passed and moving the current one to its own
 * local time. The started and finished flags carry progress between calls, and startWithTarget()
 * resets them.
 */
#include "stage/Sequence.h"

#include "stage/Log.h"

namespace stage {

RefPtr<Sequence> Sequence::create(std::initializer_list<RefPtr<FiniteTimeAction>> actions)
{
    return create(std::vector<RefPtr<FiniteTimeAction>>(actions));
}

RefPtr<Sequence> Sequence::create(const std::vector<RefPtr<FiniteTimeAction>>& actions)
{
    RefPtr<Sequence> sequence = make<Sequence>();
    double total = 0;
    for (const RefPtr<FiniteTimeAction>& action : actions) {
        if (!action) {
            log("Sequence: a missing action; no sequence made");
            return nullptr;
        }
        Child child;
        child.action = action;
        // Durations of 0.5, 0 and 1 give starts of 0, 0.5 and 0.5 and a total of 1.5.
        child.start = total;
        child.duration = action->getExactDuration();
        total += child.duration;
        sequence->m_children.push_back(child);
    }
    sequence->m_duration = total;
    return sequence;
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    for (Child& child : m_children) {
        child.started = false;
        child.finished = false;
    }
}

void Sequence::update(float t) { advanceTo(t >= 1 ? m_duration : double(t) * m_duration); }

void Sequence::advanceTo(double seconds)
{
    for (Child& child : m_children) {
        if (seconds < child.start - kTimeEpsilon)
            return;
        if (child.finished)
            continue;
        if (!child.started) {
            child.started = true;
            child.action->startWithTarget(m_target);
        }
        double end = child.start + child.duration;
        // For children of 0.5, 0 and 1 seconds, advanceTo(0.7) ends the first two and brings the
        // third to 0.2.
        if (seconds >= end - kTimeEpsilon) {
            child.action->advanceTo(child.duration);
            child.finished = true;
            // A child (a call, a removal) may have stopped this sequence.
            if (!m_target)
                return;
            if (child.action->getTarget())
                child.action->stop();
            continue;
        }
        child.action->advanceTo(seconds - child.start);
        return;
    }
}

void Sequence::stop()
{
    for (Child& child : m_children) {
        if (child.started && !child.finished && child.action->getTarget())
            child.action->stop();
        // Children not yet started are marked too, so a later advanceTo() starts none of them
        // until the sequence is started anew.
        child.finished = true;
    }
    ActionInterval::stop();
}

}  // namespace stage
