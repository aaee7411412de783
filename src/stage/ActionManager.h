// Runs the actions of every node, once per frame, in the order the nodes first
// ran an action. A node's actions tick only while the node is running (in the
// running scene or the notification node) and not paused. The manager retains
// each action until it is done or stopped; it never owns a node, and a node
// removes its entries when it is destroyed.
#pragma once

#include "stage/Ref.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace stage {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target. An action already running (on any
    // target) is not started a second time.
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    // One frame. Actions started during the frame take their first step in the next.
    void update(float dt);

private:
    struct Entry {
        Node* target = nullptr;
        std::vector<RefPtr<Action>> actions;  // null slots are removed ones
        bool dead = false;
    };
    Entry* find(const Node* target) const;
    void removeAt(Entry& entry, size_t index);
    void compact();

    std::vector<std::shared_ptr<Entry>> m_entries;
    std::unordered_map<const Node*, std::shared_ptr<Entry>> m_byTarget;
    bool m_updating = false;
};

}  // namespace stage
