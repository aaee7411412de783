// Tells when a remote-only user would be stuck, from what the running scene
// shows after each frame:
//   no-focus      a screen that takes keys has items to focus but none is
//                 focused, for longer than the core's own fall-back takes;
//   keys-ignored  every key for several seconds, OK and Back among them,
//                 changed nothing: no focus move, no screen or dialog, no
//                 toast, no text, no request (a dialog with one button may
//                 well ignore the arrows and Back: its OK is the way on);
//   wait          a wait shown past the longest the screen may take (a
//                 spinner, "loading", a payment pending);
//   slow-frame    one frame's update and drawing took over a second
//                 (FrameTimer tells how that is measured).
// Transitions are not judged: input is dropped while scenes change hands.
// A keys-ignored window is not judged while a wait is shown either; the wait
// has its own limit.
//
// User-interface thread only, between frames.
#pragma once

#include "stage/KeyCode.h"

#include <cstddef>
#include <map>
#include <string>

class Screen;
namespace stage {
class Node;
}

class StuckWatcher {
public:
    struct Limits {
        // The core falls back to a focus half a second after a screen settles
        // with nothing in flight; four times that is no grace any more.
        double focusGraceSeconds = 2.0;
        // Several seconds of keys, and enough of them that the random hand
        // has tried more than one way out.
        double ignoredSeconds = 8.0;
        int ignoredKeys = 6;
        // A game start waits two minutes for the host before it gives up.
        double spinnerSeconds = 130.0;
        // The order watch polls a payment for a minute.
        double paymentPendingSeconds = 70.0;
        // A guide column's request: a 20 s connect and a 20 s read time-out.
        double loadingSeconds = 45.0;
        double frameMs = 1000.0;
    };

    struct Finding {
        std::string kind;  // no-focus, keys-ignored, wait, slow-frame
        int screen = -1;   // the screen it was seen on
        std::string what;  // for a person
        double at = 0;     // director seconds
    };

    StuckWatcher();
    explicit StuckWatcher(Limits limits);

    // A key or a tap is about to be given (before the frame that delivers it).
    void noteKey(stage::KeyCode key);
    void noteTap();
    // Looks at the frame that just ended, which took `frameMs` of real time
    // to update and draw; true once a finding is made (it stays).
    bool check(double nowSeconds, double frameMs);
    const Finding& finding() const { return m_finding; }

private:
    struct Tracked {
        std::string kind;
        double since = 0;
        float rotation = 0;
        bool seen = false;
        int screen = -1;
    };

    void noteInput(bool isBack, bool isOk);
    bool stuck(const std::string& kind, int screen, const std::string& what, double now);
    bool checkFocus(double now, double dt, bool requestInFlight);
    // True when a wait is shown; a finding when one is past its limit.
    bool checkWaits(double now, bool& waiting);
    void scanWaits(stage::Node* node, Screen* owner, bool covered, double now);
    size_t signature() const;

    Limits m_limits;
    Finding m_finding;
    bool m_found = false;
    // When the scene was last looked at; -1: not since the last transition.
    double m_lastLook = -1;

    std::map<const Screen*, double> m_focusless;

    // The keys given since the scene last changed.
    bool m_windowOpen = false;
    double m_windowStart = 0;
    int m_windowKeys = 0;
    bool m_windowBack = false;
    bool m_windowOk = false;
    size_t m_baseline = 0;

    std::map<const stage::Node*, Tracked> m_waits;
    double m_nextWaitScan = 0;
    bool m_waitShown = false;
    std::string m_loadingText;
    std::string m_paymentText;
};
