/*
 * Compares each running screen's focus with what was last stored for it, and traces the
 * differences. The frame observer holds a pointer to this object, so the destructor has to remove
 * it.
 */
#include "FocusWatcher.h"

#include "SceneQuery.h"

#include "app/Trace.h"
#include "ui/MyButton.h"
#include "ui/Screen.h"

#include "stage/Director.h"

#include <cmath>
#include <set>

FocusWatcher::FocusWatcher()
{
    m_observer = stage::Director::getInstance().addFrameObserver([this](float) { look(); });
}

FocusWatcher::~FocusWatcher() { stage::Director::getInstance().removeFrameObserver(m_observer); }

void FocusWatcher::look()
{
    // Nothing is looked at while scenes change hands: the incoming screen's
    // focus is reported once it runs.
    if (stage::Director::getInstance().isInTransition())
        return;
    std::set<const Screen*> present;
    for (Screen* screen : SceneQuery::screensInRunningScene()) {
        present.insert(screen);
        MyButton* focused = screen->getFocusButton();
        Seen now;
        if (focused) {
            const stage::Rect& rect = focused->getPressedRect();
            now.button = focused;
            now.flag = focused->getFlag();
            now.rect = {std::lround(rect.origin.x), std::lround(rect.origin.y), std::lround(rect.size.width),
                        std::lround(rect.size.height)};
        }
        auto last = m_seen.find(screen);
        // A screen seen for the first time counts as changed only if it has a focused button.
        // Losing the focus is stored but not traced, so the same button focused again later is
        // reported again.
        const bool changed = last == m_seen.end() ? focused != nullptr : !(last->second == now);
        m_seen[screen] = now;
        if (changed && focused)
            Trace::focus(screen->getScreenId(), now.flag, focused->getPressedRect());
    }
    // Screens that left are forgotten, so a new one at the same address does not inherit an old
    // entry.
    for (auto it = m_seen.begin(); it != m_seen.end();) {
        if (present.count(it->first))
            ++it;
        else
            it = m_seen.erase(it);
    }
}
