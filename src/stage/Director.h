// The director: the running scene, the frame loop and its clock, scene
// replacement (directly or through a transition), the notification node drawn
// above every scene, and the delivery of key and touch input.
//
// One frame (mainLoopStep) does, in order: deliver finished HTTP transfers,
// deliver the key and touch events queued since the last frame, run the
// scheduler (per-frame updates, then timers) and the actions with the frame's
// dt, then carry out a pending scene replacement, then tell frame observers.
//
// Everything here runs on the user-interface thread; the director is not locked.
#pragma once

#include "stage/ActionManager.h"
#include "stage/Clock.h"
#include "stage/Geometry.h"
#include "stage/KeyCode.h"
#include "stage/Ref.h"
#include "stage/Scheduler.h"
#include "stage/Touch.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace stage {

class Layer;
class Node;
class RenderContext;
class Scene;
class Transition;

enum class ResolutionPolicy { ExactFit };

class Director {
public:
    // Lives for the whole process and is never destroyed, so nodes released
    // during static destruction can still unregister.
    static Director& getInstance();

    Scheduler& getScheduler() { return m_scheduler; }
    ActionManager& getActionManager() { return m_actionManager; }
    Clock& getClock() { return m_clock; }

    // Time. A virtual clock advances exactly by each frame's dt; a real one by
    // the wall time between frames.
    void useVirtualClock(bool enabled = true);
    // A real clock that started with the process: the first frame's dt is
    // the time since then, so timers set before it (a splash's) count the
    // start-up the user already waited through.
    void useRealClockFromProcessStart();
    bool isVirtualClock() const { return m_clock.isVirtual(); }
    // One frame. On a virtual clock it lasts the animation interval.
    void mainLoopStep();
    // One frame of dt seconds (virtual clock); a real clock ignores dt.
    void mainLoopStep(float dt);
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return m_animationInterval; }
    // dt of the frame in progress (or the last one).
    float getDeltaTime() const { return m_deltaTime; }
    uint64_t getTotalFrames() const { return m_totalFrames; }
    // Milliseconds on the run's clock since it started (or since reset()).
    double getTotalTime() const { return m_clock.now() * 1000.0; }

    // A paused loop runs no timers or actions, delivers no input and no HTTP
    // completions; the time spent paused is not given to the first frame after.
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    // Asks the main loop to stop; the next frame releases the scenes.
    void end();
    bool isEnding() const { return m_ending; }

    // View and resolution. There is no graphics context behind the view: only its name.
    bool hasView() const { return !m_viewName.empty(); }
    void createView(const std::string& name);
    const std::string& getViewName() const { return m_viewName; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy = ResolutionPolicy::ExactFit);
    Size getDesignResolutionSize() const { return m_designSize; }
    Size getWinSize() const { return m_designSize; }
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return m_frameSize; }
    // With the exact-fit policy the whole design area is visible.
    Size getVisibleSize() const { return m_designSize; }
    Vec2 getVisibleOrigin() const { return {}; }
    // A point of the frame (pixels, origin top left, y down) in design coordinates.
    Vec2 convertFrameToDesign(Vec2 framePoint) const;

    // Scenes.
    Scene* getRunningScene() const;
    // The first scene; the same as replaceScene when one runs already.
    void runWithScene(Scene* scene);
    // Takes effect at the end of the current frame (or of the next one when
    // called between frames). Pass a Transition to cross-fade or fade.
    void replaceScene(Scene* scene);
    bool isInTransition() const;

    // Drawn above every scene and kept across replacements; it runs (enters)
    // while installed, so its actions and timers tick every frame.
    Node* getNotificationNode() const { return m_notificationNode.get(); }
    void setNotificationNode(Node* node);

    // Draws the running scene (or transition), then the notification node.
    void drawScene(RenderContext& context);

    // Input, queued until the next frame. Keys go to every keyboard-enabled
    // running layer of the running scene, topmost first; a touch goes to the
    // topmost touch-enabled layer whose onTouchBegan accepts it. Nothing is
    // delivered while a transition runs.
    void dispatchKey(KeyCode code, bool pressed);
    void dispatchTouch(TouchPhase phase, Vec2 designPoint);
    size_t pendingInputCount() const { return m_inputQueue.size(); }

    // Called at the end of every frame with its dt. Returns an id for removal.
    using FrameObserver = std::function<void(float dt)>;
    int addFrameObserver(FrameObserver observer);
    void removeFrameObserver(int id);

    // Back to a fresh state for the next test: scenes, notification node,
    // timers, actions, input and observers dropped, settings to their
    // defaults, the clock at 0 (its mode is kept).
    void reset();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

private:
    Director();
    ~Director() = default;

    void runFrame(float dt);
    void deliverInput();
    void deliverKey(KeyCode code, bool pressed);
    void deliverTouch(TouchPhase phase, Vec2 point);
    void setNextScene();
    // Ends a running transition at once: the old scene leaves, the new one is
    // left running as if the transition had run its course.
    void completeTransition();
    void purge();

    struct InputEvent {
        bool isKey = true;
        KeyCode key = KeyCode::Other;
        bool pressed = false;
        TouchPhase phase = TouchPhase::Began;
        Vec2 point;
    };

    Scheduler m_scheduler;
    ActionManager m_actionManager;
    Clock m_clock;
    double m_animationInterval = 1.0 / 60.0;
    double m_lastFrameTime = 0;
    bool m_restartFrameTime = true;
    float m_deltaTime = 0;
    uint64_t m_totalFrames = 0;
    bool m_paused = false;
    bool m_ending = false;
    std::string m_viewName;
    Size m_designSize{1920, 1080};
    Size m_frameSize{1920, 1080};

    RefPtr<Scene> m_runningScene;
    RefPtr<Scene> m_nextScene;
    RefPtr<Node> m_notificationNode;

    std::vector<InputEvent> m_inputQueue;
    Touch m_touch;
    RefPtr<Layer> m_touchTarget;
    bool m_touchActive = false;

    struct Observer {
        int id;
        FrameObserver callback;
    };
    std::vector<Observer> m_observers;
    int m_nextObserverId = 1;
};

}  // namespace stage
