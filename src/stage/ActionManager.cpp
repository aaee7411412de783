#include "stage/ActionManager.h"

#include "stage/Action.h"
#include "stage/Log.h"
#include "stage/Node.h"

#include <algorithm>

namespace stage {

ActionManager::Entry* ActionManager::find(const Node* target) const
{
    auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? nullptr : it->second.get();
}

void ActionManager::addAction(Action* action, Node* target)
{
    if (!action || !target)
        return;
    if (action->getTarget()) {
        log("ActionManager: action %p is already running; not started again", static_cast<void*>(action));
        return;
    }
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) {
        auto entry = std::make_shared<Entry>();
        entry->target = target;
        m_entries.push_back(entry);
        it = m_byTarget.emplace(target, entry).first;
    }
    it->second->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAt(Entry& entry, size_t index)
{
    RefPtr<Action> action = entry.actions[index];
    entry.actions[index] = nullptr;
    if (action && action->getTarget())
        action->stop();
    if (!m_updating)
        compact();
}

void ActionManager::removeAction(Action* action)
{
    if (!action || !action->getTarget())
        return;
    Entry* entry = find(action->getTarget());
    if (!entry)
        return;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i].get() == action) {
            removeAt(*entry, i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target)
{
    Entry* entry = find(target);
    if (!entry)
        return;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) {
            removeAt(*entry, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target)
{
    Entry* entry = find(target);
    if (!entry)
        return;
    bool updating = m_updating;
    m_updating = true;  // one compaction at the end
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag)
            removeAt(*entry, i);
    }
    m_updating = updating;
    if (!m_updating)
        compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target)
{
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end())
        return;
    std::shared_ptr<Entry> entry = it->second;
    m_byTarget.erase(it);
    entry->dead = true;
    // Stopping may run code that touches the manager again; work on a copy.
    std::vector<RefPtr<Action>> actions;
    actions.swap(entry->actions);
    for (RefPtr<Action>& action : actions) {
        if (action && action->getTarget())
            action->stop();
    }
    if (!m_updating)
        compact();
}

void ActionManager::removeAllActions()
{
    std::vector<const Node*> targets;
    for (const auto& entry : m_entries) {
        if (!entry->dead)
            targets.push_back(entry->target);
    }
    for (const Node* target : targets)
        removeAllActionsFromTarget(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    Entry* entry = find(target);
    if (!entry)
        return nullptr;
    for (const RefPtr<Action>& action : entry->actions) {
        if (action && action->getTag() == tag)
            return action.get();
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    Entry* entry = find(target);
    if (!entry)
        return 0;
    return static_cast<size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                             [](const RefPtr<Action>& a) { return a.get() != nullptr; }));
}

void ActionManager::update(float dt)
{
    bool outer = !m_updating;
    m_updating = true;
    const size_t entryCount = m_entries.size();
    for (size_t e = 0; e < entryCount; ++e) {
        std::shared_ptr<Entry> entry = m_entries[e];
        if (entry->dead || !entry->target->isRunning() || entry->target->isPaused())
            continue;
        // An action that removes its node from the parent must not destroy it
        // under the running step.
        RefPtr<Node> keep = holdIfOwned(entry->target);
        const size_t actionCount = entry->actions.size();
        for (size_t i = 0; i < actionCount && !entry->dead; ++i) {
            RefPtr<Action> action = entry->actions[i];
            if (!action)
                continue;
            action->step(dt);
            // The step may have stopped or removed the action, or the target.
            if (entry->dead || i >= entry->actions.size() || entry->actions[i] != action)
                continue;
            if (action->isDone())
                removeAt(*entry, i);
        }
    }
    if (outer) {
        m_updating = false;
        compact();
    }
}

void ActionManager::compact()
{
    for (auto& entry : m_entries) {
        auto& actions = entry->actions;
        actions.erase(std::remove_if(actions.begin(), actions.end(), [](const RefPtr<Action>& a) { return !a; }),
                      actions.end());
        if (actions.empty() && !entry->dead) {
            m_byTarget.erase(entry->target);
            entry->dead = true;
        }
    }
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const std::shared_ptr<Entry>& e) { return e->dead; }),
                    m_entries.end());
}

}  // namespace stage
