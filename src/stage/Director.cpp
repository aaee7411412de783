/*
 * Drives the stage one frame at a time: mainLoopStep works out the time step, and runFrame spends
 * it on downloads, input, timers, actions, a pending scene change, observers and textures, in that
 * order. While a scene runs, a replacement is only noted in m_nextScene and carried out by
 * setNextScene after the updates, so a handler does not lose its scene in the middle of a call.
 * Input is queued in the same way and delivered at the start of the next frame. Local references
 * keep scenes, nodes and layers alive while their hooks run, even if a hook lets go of them.
 */
#include "stage/Director.h"

#include "stage/DamageTracker.h"
#include "stage/HttpClient.h"
#include "stage/Layer.h"
#include "stage/Log.h"
#include "stage/Node.h"
#include "stage/RenderContext.h"
#include "stage/Scene.h"
#include "stage/TextureCache.h"
#include "stage/Transition.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

// Collects the running layers under `node` in draw order: children with a
// negative z, the node, then the others.
template <typename Wanted>
void collectLayers(Node* node, const Wanted& wanted, std::vector<RefPtr<Layer>>& out)
{
    // Relies on the children being sorted by z, as the first loop stops at the first one that is
    // not negative. With z of -2, -1, 0 and 3, two children come before the node and two after it.
    const std::vector<Node*>& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collectLayers(children[i], wanted, out);
    if (Layer* layer = node->asLayer(); layer && layer->isRunning() && wanted(*layer))
        out.emplace_back(layer);
    for (; i < children.size(); ++i)
        collectLayers(children[i], wanted, out);
}

// Topmost first.
template <typename Wanted>
std::vector<RefPtr<Layer>> layersOf(Scene* scene, const Wanted& wanted)
{
    std::vector<RefPtr<Layer>> layers;
    if (scene)
        collectLayers(scene, wanted, layers);
    // What is drawn last lies on top and is asked first for input.
    std::reverse(layers.begin(), layers.end());
    return layers;
}

}  // namespace

Director& Director::getInstance()
{
    // Deliberately never destroyed: see the header.
    static Director* instance = new Director();
    return *instance;
}

Director::Director() = default;

// Time.

void Director::useVirtualClock(bool enabled)
{
    m_clock.setMode(enabled ? Clock::Mode::Virtual : Clock::Mode::Real);
    // The next real-time step then counts as 0 seconds instead of the gap between two unrelated
    // clock readings.
    m_restartFrameTime = true;
}

void Director::useRealClockFromProcessStart()
{
    m_clock.startRealAtProcessStart();
    m_lastFrameTime = 0;
    // No restart here: the first frame is to cover the time already spent since the process
    // started, so a first step at 0.4 s gets a dt of 0.4.
    m_restartFrameTime = false;
}

void Director::setAnimationInterval(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0) {
        log("Director::setAnimationInterval: ignoring %f", seconds);
        return;
    }
    m_animationInterval = seconds;
}

void Director::mainLoopStep() { mainLoopStep(static_cast<float>(m_animationInterval)); }

void Director::mainLoopStep(float dt)
{
    // end() only sets the flag, so teardown happens here and not inside the handler that called
    // it. The flag stays set until reset(), and no frame runs meanwhile.
    if (m_ending) {
        purge();
        return;
    }
    float frameDt;
    if (m_clock.isVirtual()) {
        // A NaN, infinite or negative step becomes 0, so virtual time never runs backwards.
        frameDt = std::isfinite(dt) && dt > 0 ? dt : 0.0f;
        m_clock.advance(frameDt);
    } else {
        double now = m_clock.now();
        // `dt` is ignored on the real clock; the step is the time since the last call, at least 0.
        frameDt = m_restartFrameTime ? 0.0f : static_cast<float>(std::max(0.0, now - m_lastFrameTime));
        m_lastFrameTime = now;
        m_restartFrameTime = false;
    }
    // Checked after the clock was read, so time goes on while paused but no frame sees it.
    if (m_paused)
        return;
    runFrame(frameDt);
}

void Director::runFrame(float dt)
{
    m_deltaTime = dt;
    ++m_totalFrames;
    HttpClient::getInstance().dispatchCompleted();
    deliverInput();
    m_scheduler.update(dt);
    m_actionManager.update(dt);
    // Requests made by downloads, input, timers or actions take effect in this same frame; one
    // made by an observer below waits for the next.
    if (m_nextScene)
        setNextScene();
    // Observers may remove themselves (or others) while being told.
    std::vector<Observer> observers = m_observers;
    for (const Observer& observer : observers) {
        // The copy may name observers that an earlier callback removed, so the live list decides.
        // Observers added during the loop are first called in the next frame.
        bool stillThere = std::any_of(m_observers.begin(), m_observers.end(),
                                      [&](const Observer& o) { return o.id == observer.id; });
        if (stillThere)
            observer.callback(dt);
    }
    // Pictures decoded on workers for this frame's sprites, as far as done.
    TextureCache::getInstance().frameEnded();
}

void Director::pause()
{
    if (m_paused)
        return;
    m_paused = true;
    // Keys pressed while the application is in the background are not for it.
    m_inputQueue.clear();
}

void Director::resume()
{
    if (!m_paused)
        return;
    m_paused = false;
    // Keeps the length of the pause out of the next real-time step.
    m_restartFrameTime = true;
}

void Director::end() { m_ending = true; }

void Director::completeTransition()
{
    auto* running = dynamic_cast<Transition*>(m_runningScene.get());
    if (!running)
        return;
    // Keeps the transition alive until its hooks have run and its new scene has been read from it,
    // as the last assignment drops the director's reference.
    RefPtr<Transition> cut(running);
    // Set before the exit hooks, so that they find the transition already finished.
    cut->m_finished = true;
    cut->onExitTransitionDidStart();
    cut->onExit();
    cut->cleanup();
    m_runningScene = cut->getInScene();
}

void Director::purge()
{
    // Leaves the transition's new scene as the running one, to be torn down below like an ordinary
    // scene.
    completeTransition();
    if (m_runningScene) {
        RefPtr<Scene> scene = m_runningScene;
        // Cleared before the hooks, which therefore see no running scene.
        m_runningScene = nullptr;
        scene->onExitTransitionDidStart();
        scene->onExit();
        scene->cleanup();
    }
    m_nextScene = nullptr;
    if (m_notificationNode) {
        RefPtr<Node> node = m_notificationNode;
        m_notificationNode = nullptr;
        if (node->isRunning()) {
            node->onExitTransitionDidStart();
            node->onExit();
        }
        node->cleanup();
    }
    m_touchTarget = nullptr;
    m_touchActive = false;
    m_inputQueue.clear();
    DamageTracker::getInstance().addFullScreen();
}

// View and resolution.

void Director::createView(const std::string& name) { m_viewName = name.empty() ? "stage" : name; }

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy)
{
    // Written as a negation so that NaN is refused too. Sizes above zero also keep the divisions
    // in convertFrameToDesign defined.
    if (!(width > 0) || !(height > 0)) {
        log("Director::setDesignResolutionSize: ignoring %fx%f", width, height);
        return;
    }
    m_designSize = Size(width, height);
    DamageTracker::getInstance().addFullScreen();
}

void Director::setFrameSize(float width, float height)
{
    if (!(width > 0) || !(height > 0)) {
        log("Director::setFrameSize: ignoring %fx%f", width, height);
        return;
    }
    m_frameSize = Size(width, height);
}

Vec2 Director::convertFrameToDesign(Vec2 p) const
{
    // Exact fit: each axis is stretched on its own.
    float sx = m_designSize.width / m_frameSize.width;
    float sy = m_designSize.height / m_frameSize.height;
    // Frame y grows downwards and design y upwards, hence the flip. With a 1280 x 720 frame and a
    // 1920 x 1080 design, (640, 180) becomes (960, 810).
    return {p.x * sx, (m_frameSize.height - p.y) * sy};
}

// Scenes.

Scene* Director::getRunningScene() const { return m_runningScene.get(); }

void Director::runWithScene(Scene* scene)
{
    if (!scene) {
        log("Director::runWithScene: no scene");
        return;
    }
    // Only the first scene enters at once; with one already running this is an ordinary, deferred
    // replacement.
    if (m_runningScene) {
        replaceScene(scene);
        return;
    }
    m_nextScene = scene;
    setNextScene();
}

void Director::replaceScene(Scene* scene)
{
    if (!scene) {
        log("Director::replaceScene: no scene");
        return;
    }
    // The last request before the change wins; a scene named earlier in the same frame is never
    // entered.
    m_nextScene = scene;
}

bool Director::isInTransition() const { return dynamic_cast<Transition*>(m_runningScene.get()) != nullptr; }

void Director::setNextScene()
{
    RefPtr<Scene> next = m_nextScene;
    // Emptied before any hook runs, so that a scene requested by a hook below is kept for the next
    // frame.
    m_nextScene = nullptr;
    if (!next || next == m_runningScene)
        return;

    // A transition cut short by another replacement is completed at once, so
    // that every scene still gets each of its hooks exactly once.
    if (auto* running = dynamic_cast<Transition*>(m_runningScene.get()); running && next != running->getInScene()) {
        // Not reached when the transition asks for its own new scene, which is its normal end.
        completeTransition();
        if (next == m_runningScene)
            return;
    }

    auto* nextTransition = dynamic_cast<Transition*>(next.get());
    // Read after the cut above, so it marks a transition handing over to its own new scene. The
    // enter hooks are then not repeated below.
    bool runningIsTransition = dynamic_cast<Transition*>(m_runningScene.get()) != nullptr;
    RefPtr<Scene> old = m_runningScene;
    if (nextTransition && nextTransition->getInScene() == old) {
        log("Director::replaceScene: a transition to the running scene is ignored");
        return;
    }
    if (nextTransition) {
        // The old scene gets no exit hooks here, because the transition still shows it.
        nextTransition->setOutScene(old.get());
    } else if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    m_runningScene = next;
    // Another scene: every pixel changes, and the new one is walked whole so
    // that the rectangles it shows are known from now on.
    DamageTracker::getInstance().addFullScreen();
    next->markSubtreeDirty();
    // The old scene goes before the new one enters, so two screens never live
    // side by side longer than needed; a transition holds it until its end.
    // The pictures only it showed go with it, down to the cache's budget.
    old = nullptr;
    TextureCache::getInstance().releaseLater();
    // A touch that began on the old scene ends with it.
    m_touchTarget = nullptr;
    m_touchActive = false;
    if (!runningIsTransition) {
        // Entering comes last, when the director's own state is settled. Under a transition, the
        // second hook is not due yet.
        next->onEnter();
        if (!nextTransition)
            next->onEnterTransitionDidFinish();
    }
}

void Director::setNotificationNode(Node* node)
{
    // Setting the same node again must not make it exit and enter.
    if (node == m_notificationNode.get())
        return;
    RefPtr<Node> old = m_notificationNode;
    m_notificationNode = node;
    DamageTracker::getInstance().addFullScreen();
    if (node)
        node->markSubtreeDirty();
    // The new node is already in place, so hooks of the old one that ask the director find its
    // successor.
    if (old && old->isRunning()) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    if (node && !node->isRunning()) {
        node->onEnter();
        node->onEnterTransitionDidFinish();
    }
}

void Director::drawScene(RenderContext& context)
{
    // Later drawing covers earlier: the scene, then the notification node, then what the context
    // deferred.
    if (m_runningScene)
        m_runningScene->visit(context, AffineTransform::identity(), 255, Color3B::white());
    if (m_notificationNode)
        m_notificationNode->visit(context, AffineTransform::identity(), 255, Color3B::white());
    context.drawDeferredAboveScene();
}

// Input.

void Director::dispatchKey(KeyCode code, bool pressed)
{
    if (m_paused)
        return;
    InputEvent event;
    event.isKey = true;
    event.key = code;
    event.pressed = pressed;
    m_inputQueue.push_back(event);
}

void Director::dispatchTouch(TouchPhase phase, Vec2 designPoint)
{
    if (m_paused)
        return;
    InputEvent event;
    event.isKey = false;
    event.phase = phase;
    event.point = designPoint;
    m_inputQueue.push_back(event);
}

void Director::deliverInput()
{
    std::vector<InputEvent> events;
    // Input dispatched by a handler lands in the emptied queue and waits for the next frame.
    events.swap(m_inputQueue);
    // Scene changes are tested for each event: once a key handler calls replaceScene, the rest of
    // this batch is dropped.
    for (const InputEvent& event : events) {
        // Input that arrives while scenes change hands is dropped, not kept
        // for the new scene.
        if (isInTransition() || m_nextScene)
            continue;
        if (event.isKey)
            deliverKey(event.key, event.pressed);
        else
            deliverTouch(event.phase, event.point);
    }
}

void Director::deliverKey(KeyCode code, bool pressed)
{
    auto layers = layersOf(m_runningScene.get(), [](const Layer& l) { return l.isKeyboardEnabled(); });
    // Each enabled layer hears the key, topmost first; unlike a touch, none can claim it.
    for (const RefPtr<Layer>& layer : layers) {
        // An earlier handler may have removed or disabled this one.
        if (!layer->isRunning() || !layer->isKeyboardEnabled())
            continue;
        if (pressed)
            layer->onKeyPressed(code);
        else
            layer->onKeyReleased(code);
    }
}

void Director::deliverTouch(TouchPhase phase, Vec2 point)
{
    if (phase == TouchPhase::Began) {
        // A second Began without an end cancels the first touch, using its last known position,
        // before m_touch is overwritten.
        if (m_touchActive && m_touchTarget && m_touchTarget->isRunning()) {
            RefPtr<Layer> previous = m_touchTarget;
            previous->onTouchCancelled(m_touch);
        }
        m_touchTarget = nullptr;
        // Active even if no layer claims the touch; its later phases then find no target and end
        // quietly.
        m_touchActive = true;
        m_touch = Touch(point, point, point);
        auto layers = layersOf(m_runningScene.get(), [](const Layer& l) { return l.isTouchEnabled(); });
        for (const RefPtr<Layer>& layer : layers) {
            if (!layer->isRunning() || !layer->isTouchEnabled())
                continue;
            // The first layer to accept gets all later phases of this touch, and those beneath are
            // not asked.
            if (layer->onTouchBegan(m_touch)) {
                m_touchTarget = layer;
                break;
            }
        }
        return;
    }
    if (!m_touchActive)
        return;
    // Start stays, the last point becomes the previous one. Began at (10, 10), then moves to (14,
    // 10) and (20, 10) give (10, 10), (14, 10), (20, 10).
    m_touch = Touch(m_touch.getStartLocation(), m_touch.getLocation(), point);
    RefPtr<Layer> target = m_touchTarget;
    if (phase != TouchPhase::Moved) {
        // Released before the handler runs, so that it finds no touch in progress; `target` keeps
        // the layer alive for the call.
        m_touchActive = false;
        m_touchTarget = nullptr;
    }
    if (!target || !target->isRunning())
        return;
    switch (phase) {
    case TouchPhase::Moved:
        target->onTouchMoved(m_touch);
        break;
    case TouchPhase::Ended:
        target->onTouchEnded(m_touch);
        break;
    case TouchPhase::Cancelled:
        target->onTouchCancelled(m_touch);
        break;
    case TouchPhase::Began:
        break;
    }
}

// Observers.

int Director::addFrameObserver(FrameObserver observer)
{
    // Numbers are not reused, not even after reset(), so an old id cannot remove a newer observer.
    int id = m_nextObserverId++;
    m_observers.push_back({id, std::move(observer)});
    return id;
}

void Director::removeFrameObserver(int id)
{
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                     [id](const Observer& o) { return o.id == id; }),
                      m_observers.end());
}

void Director::reset()
{
    // First, so that the exit hooks still find the scheduler and actions as they were; whatever
    // they leave behind is cleared next.
    purge();
    m_scheduler.unscheduleAll();
    m_actionManager.removeAllActions();
    m_observers.clear();
    m_clock.reset();
    m_restartFrameTime = true;
    m_animationInterval = 1.0 / 60.0;
    m_deltaTime = 0;
    m_totalFrames = 0;
    m_paused = false;
    m_ending = false;
    m_viewName.clear();
    m_designSize = Size(1920, 1080);
    m_frameSize = Size(1920, 1080);
}

}  // namespace stage
