// Per-frame updates and keyed timers of nodes. A node's entries tick only
// while the node is running and not paused; a node drops its entries when it
// is cleaned up or destroyed. Everything runs on the user-interface thread.
//
// Timers keep their phase: a 0.5 s timer fires every 30 frames of 1/60 s,
// never slipping by a frame per run. A frame fires a timer at most once.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace stage {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = ~0u;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Node::update(dt) every frame.
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(const Node* target);
    bool isUpdateScheduled(const Node* target) const;

    // First run after `delay` (or after `interval` when delay is 0), then every
    // `interval` (0: every frame), `repeat` further runs. Scheduling a key that
    // exists replaces it. The callback gets the time since its previous run.
    void schedule(Node* target, Callback callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void unschedule(const Node* target, const std::string& key);
    bool isScheduled(const Node* target, const std::string& key) const;
    // Timers and the per-frame update of the target.
    void unscheduleAllForTarget(const Node* target);
    void unscheduleAll();

    // One frame: per-frame updates first, then timers, each in scheduling order.
    void update(float dt);

private:
    struct Timer {
        std::string key;
        Callback callback;
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        unsigned repeat = 0;
        unsigned runs = 0;
        bool waitingForDelay = false;
        bool removed = false;
    };
    struct Entry {
        Node* target = nullptr;
        bool update = false;
        std::vector<std::shared_ptr<Timer>> timers;
        bool dead = false;
    };
    Entry* find(const Node* target) const;
    Entry& findOrAdd(Node* target);
    void compact();
    // True when the timer has run its last time.
    bool tick(const std::shared_ptr<Timer>& timer, float dt);

    std::vector<std::shared_ptr<Entry>> m_entries;
    std::unordered_map<const Node*, std::shared_ptr<Entry>> m_byTarget;
    bool m_updating = false;
};

}  // namespace stage
