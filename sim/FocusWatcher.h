// Traces focus moves: at the end of every frame it looks at the focused item
// of each screen in the running scene and reports the ones that changed, with
// the item's action name and pressed rectangle. Watching from outside keeps
// the focus code free of tracing and reports each move once, in its final
// place, however many steps the focus logic took within the frame.
#pragma once

#include <array>
#include <map>
#include <string>

class Screen;
class MyButton;

class FocusWatcher {
public:
    FocusWatcher();
    ~FocusWatcher();
    FocusWatcher(const FocusWatcher&) = delete;
    FocusWatcher& operator=(const FocusWatcher&) = delete;

    // Called by the director's frame observer; public for the first frame.
    void look();

private:
    struct Seen {
        const MyButton* button = nullptr;
        std::string flag;
        // Whole units, as traced: a move below one unit is no move.
        std::array<long, 4> rect{};
        bool operator==(const Seen& other) const
        {
            return button == other.button && flag == other.flag && rect == other.rect;
        }
    };

    std::map<const Screen*, Seen> m_seen;
    int m_observer = 0;
};
