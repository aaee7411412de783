// Builds full screens by id, replaces the running scene with them, and keeps
// the navigation history: which screen opened which, so that Back rebuilds
// the parent (screens are never kept alive in the background), and, through
// Screen's records, where each parent's focus and list were.
//
// Everything is static and used on the user-interface thread only.
#pragma once

#include "ui/ScreenId.h"

#include "stage/Ref.h"

#include <functional>
#include <map>

class Screen;

namespace stage {
class Scene;
}

class ScreenManager {
public:
    // A new scene holding a new screen of class `id`; null, with a log line,
    // for an id no screen class is built for (dialogs, unused ids).
    static stage::RefPtr<stage::Scene> getScene(SCREEN_ID id);

    // Opens `id` as a child of `current` (cross-fade of 0.3 s). False, with a
    // log line and nothing changed, when this build makes no screen `id`.
    static bool switchToChildScreen(Screen* current, SCREEN_ID id);
    // Goes to `id`, forgetting the focus and list position of `current`
    // (fade through black of 0.3 s). False as above.
    static bool switchToFatherScreen(Screen* current, SCREEN_ID id);
    // Goes to the screen that opened `current`; the home page when none did.
    static void backToPreviousScreen(Screen* current);
    // Rebuilds the current screen; its remembered state is kept.
    static void reloadScreen();
    // Whether this build makes a screen of class `id` (a registered class or
    // a built-in one). A switch to one it does not make changes nothing.
    static bool canBuild(SCREEN_ID id);

    // The screen class of an id: makes a new screen (constructed, its creation
    // step not run yet). Registered by the screens' owners at start-up and by
    // tests; it takes precedence over the built-in classes.
    using Factory = std::function<Screen*()>;
    static void setScreenFactory(SCREEN_ID id, Factory factory);
    static void clearScreenFactories();

    static int s_curScreenId;
    static std::map<int, int> s_saveScreenMap;

    static constexpr float kTransitionSeconds = 0.3f;

private:
    static Screen* createScreen(SCREEN_ID id);
    static void replaceWith(stage::RefPtr<stage::Scene> scene, bool crossFade);
};
