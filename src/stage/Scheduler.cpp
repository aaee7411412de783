/*
 * Drives the per-frame updates and keyed timers of nodes. m_entries fixes the order of running,
 * while m_byTarget finds a node's live entry. Callbacks may schedule or unschedule in mid-frame,
 * so removal only sets flags while m_updating is true, and compact() erases the marked items once
 * the outermost update() has finished its loops.
 */
#include "stage/Scheduler.h"

#include "stage/Action.h"
#include "stage/Node.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

// NaN, infinite and negative times become 0, which as an interval means a run every frame and as a
// delay means none.
double sanitise(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0; }

}  // namespace

Scheduler::Entry* Scheduler::find(const Node* target) const
{
    auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? nullptr : it->second.get();
}

Scheduler::Entry& Scheduler::findOrAdd(Node* target)
{
    auto it = m_byTarget.find(target);
    if (it != m_byTarget.end())
        return *it->second;
    auto entry = std::make_shared<Entry>();
    entry->target = target;
    m_entries.push_back(entry);
    m_byTarget.emplace(target, entry);
    return *entry;
}

void Scheduler::scheduleUpdate(Node* target)
{
    if (target)
        findOrAdd(target).update = true;
}

void Scheduler::unscheduleUpdate(const Node* target)
{
    Entry* entry = find(target);
    if (!entry)
        return;
    entry->update = false;
    if (!m_updating)
        compact();
}

bool Scheduler::isUpdateScheduled(const Node* target) const
{
    Entry* entry = find(target);
    return entry && entry->update;
}

void Scheduler::schedule(Node* target, Callback callback, float interval, unsigned repeat, float delay,
                         const std::string& key)
{
    if (!target || !callback)
        return;
    Entry& entry = findOrAdd(target);
    auto timer = std::make_shared<Timer>();
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = sanitise(interval);
    timer->delay = sanitise(delay);
    timer->repeat = repeat;
    timer->waitingForDelay = timer->delay > 0;
    for (auto& existing : entry.timers) {
        if (!existing->removed && existing->key == key) {
            // The old timer may be running its callback right now; it stays
            // alive in the caller's frame and is merely marked.
            existing->removed = true;
            // The new timer takes the old one's place, so the order of running stays and the
            // vector does not grow.
            existing = timer;
            return;
        }
    }
    entry.timers.push_back(timer);
}

void Scheduler::unschedule(const Node* target, const std::string& key)
{
    Entry* entry = find(target);
    if (!entry)
        return;
    for (auto& timer : entry->timers) {
        if (!timer->removed && timer->key == key)
            timer->removed = true;
    }
    if (!m_updating)
        compact();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const
{
    Entry* entry = find(target);
    if (!entry)
        return false;
    return std::any_of(entry->timers.begin(), entry->timers.end(),
                       [&](const std::shared_ptr<Timer>& t) { return !t->removed && t->key == key; });
}

void Scheduler::unscheduleAllForTarget(const Node* target)
{
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end())
        return;
    Entry& entry = *it->second;
    entry.dead = true;
    entry.update = false;
    for (auto& timer : entry.timers)
        timer->removed = true;
    // The lookup goes at once, so scheduling the same node again before compact() runs makes a
    // fresh entry instead of reviving the dead one.
    m_byTarget.erase(it);
    if (!m_updating)
        compact();
}

void Scheduler::unscheduleAll()
{
    for (auto& entry : m_entries) {
        entry->dead = true;
        entry->update = false;
        for (auto& timer : entry->timers)
            timer->removed = true;
    }
    m_byTarget.clear();
    if (!m_updating)
        compact();
}

bool Scheduler::tick(const std::shared_ptr<Timer>& timer, float dt)
{
    timer->elapsed += dt > 0 ? dt : 0;
    double due = timer->waitingForDelay ? timer->delay : timer->interval;
    // The tolerance keeps rounding in the summed frame times from pushing a run into the next
    // frame.
    if (timer->elapsed < due - kTimeEpsilon)
        return false;
    // The callback gets the whole elapsed time, while only the due part is taken off. With an
    // interval of 0.5 and 1.3 elapsed it gets 1.3; 0.8 is left, folded to 0.3, so the next run is
    // 0.2 away.
    float sinceLast = static_cast<float>(timer->elapsed);
    if (due > 0) {
        timer->elapsed -= due;
        // After a long stall, fire once and keep the phase rather than
        // catching up run after run.
        if (timer->interval > 0 && timer->elapsed >= timer->interval)
            timer->elapsed = std::fmod(timer->elapsed, timer->interval);
        if (timer->elapsed < 0)
            timer->elapsed = 0;
    } else {
        timer->elapsed = 0;
    }
    timer->waitingForDelay = false;
    timer->callback(sinceLast);
    // The callback may have unscheduled or replaced this timer, which is then already marked.
    if (timer->removed)
        return false;
    ++timer->runs;
    // The first run is not counted as a repeat: with repeat 2 the timer is done after the third
    // run, when 3 > 2.
    return timer->repeat != kRepeatForever && timer->runs > timer->repeat;
}

void Scheduler::update(float dt)
{
    bool outer = !m_updating;
    m_updating = true;
    // Entries added by callbacks lie beyond this count and wait for a later update(). The loops
    // index and copy the shared pointer because such an addition can reallocate the vector.
    const size_t entryCount = m_entries.size();
    for (size_t e = 0; e < entryCount; ++e) {
        std::shared_ptr<Entry> entry = m_entries[e];
        if (entry->dead || !entry->update || !entry->target->isRunning() || entry->target->isPaused())
            continue;
        RefPtr<Node> keep = holdIfOwned(entry->target);
        entry->target->update(dt);
    }
    for (size_t e = 0; e < entryCount; ++e) {
        std::shared_ptr<Entry> entry = m_entries[e];
        if (entry->dead || entry->timers.empty() || !entry->target->isRunning() || entry->target->isPaused())
            continue;
        // The target is read again after each tick, so this reference has to last through the
        // inner loop.
        RefPtr<Node> keep = holdIfOwned(entry->target);
        const size_t timerCount = entry->timers.size();
        for (size_t i = 0; i < timerCount && !entry->dead; ++i) {
            std::shared_ptr<Timer> timer = entry->timers[i];
            if (timer->removed)
                continue;
            if (tick(timer, dt))
                timer->removed = true;
            if (entry->target->isPaused() || !entry->target->isRunning())
                break;
        }
    }
    if (outer) {
        m_updating = false;
        compact();
    }
}

void Scheduler::compact()
{
    for (auto& entry : m_entries) {
        auto& timers = entry->timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [](const std::shared_ptr<Timer>& t) { return t->removed; }),
                     timers.end());
        // An entry already dead is skipped here, since its node may have a newer entry in the map
        // that erasing by target would lose.
        if (!entry->dead && timers.empty() && !entry->update) {
            m_byTarget.erase(entry->target);
            entry->dead = true;
        }
    }
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const std::shared_ptr<Entry>& e) { return e->dead; }),
                    m_entries.end());
}

}  // namespace stage
