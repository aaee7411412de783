#include "StuckWatcher.h"

#include "SceneQuery.h"

#include "app/Globe.h"
#include "app/Texts.h"
#include "ui/MyButton.h"
#include "ui/Screen.h"

#include "stage/Director.h"
#include "stage/HttpClient.h"
#include "stage/Label.h"
#include "stage/Scene.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

namespace {

// Waits are looked at a few times a second: a spinner turns by a visible
// step in that time, and the limits are tens of seconds.
constexpr double kWaitScanSeconds = 0.25;
// The rest of the scene is looked at ten times a second: the limits are
// seconds, and walking the scene every frame would cost a fast run more than
// the frames themselves.
constexpr double kLookSeconds = 0.1;

void mix(size_t& seed, size_t value) { seed ^= value + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2); }

bool hasDialog(const Screen* screen)
{
    for (stage::Node* child : screen->getChildren()) {
        if (dynamic_cast<Screen*>(child) && child->isRunning())
            return true;
    }
    return false;
}

std::string decimal(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

}  // namespace

StuckWatcher::StuckWatcher() : StuckWatcher(Limits()) {}

StuckWatcher::StuckWatcher(Limits limits)
    : m_limits(limits), m_loadingText(Texts::display(TextId::GuideLoading)),
      m_paymentText(Texts::display(TextId::PaymentPending))
{
}

bool StuckWatcher::stuck(const std::string& kind, int screen, const std::string& what, double now)
{
    m_found = true;
    m_finding.kind = kind;
    m_finding.screen = screen;
    m_finding.what = what;
    m_finding.at = now;
    return true;
}

void StuckWatcher::noteKey(stage::KeyCode key)
{
    noteInput(key == stage::KeyCode::Back, key == stage::KeyCode::Enter || key == stage::KeyCode::DpadCenter);
}

void StuckWatcher::noteTap() { noteInput(false, false); }

void StuckWatcher::noteInput(bool isBack, bool isOk)
{
    if (m_found)
        return;
    const double now = stage::Director::getInstance().getTotalTime() / 1000.0;
    if (!m_windowOpen) {
        m_windowOpen = true;
        m_windowStart = now;
        m_windowKeys = 0;
        m_windowBack = false;
        m_windowOk = false;
        m_baseline = signature();
    }
    ++m_windowKeys;
    m_windowBack = m_windowBack || isBack;
    m_windowOk = m_windowOk || isOk;
}

size_t StuckWatcher::signature() const
{
    // What a person would see change after a key: the screens and dialogs,
    // the focused item and where it is, the texts shown, the toasts.
    size_t seed = 0;
    stage::Director& director = stage::Director::getInstance();
    mix(seed, std::hash<const void*>()(director.getRunningScene()));
    for (Screen* screen : SceneQuery::screensInRunningScene()) {
        mix(seed, std::hash<const void*>()(screen));
        mix(seed, size_t(screen->getScreenId()));
        mix(seed, size_t(screen->isKeyboardEnabled()));
        if (MyButton* focused = screen->getFocusButton()) {
            const stage::Rect& rect = focused->getPressedRect();
            mix(seed, std::hash<const void*>()(focused));
            for (float value : {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height})
                mix(seed, size_t(std::lround(value)));
        }
    }
    if (stage::Node* notes = director.getNotificationNode()) {
        for (stage::Node* note : notes->getChildren())
            mix(seed, std::hash<const void*>()(note));
    }
    for (const std::string& text : SceneQuery::shownTexts())
        mix(seed, std::hash<std::string>()(text));
    return seed;
}

bool StuckWatcher::check(double now, double frameMs)
{
    if (m_found)
        return true;
    if (frameMs > m_limits.frameMs)
        return stuck("slow-frame", SceneQuery::shownScreenId(),
                     "a frame took " + decimal(frameMs) + " ms to update and draw", now);
    if (stage::Director::getInstance().isInTransition()) {
        m_focusless.clear();
        m_windowOpen = false;
        m_lastLook = -1;
        return false;
    }
    // A request is the core acting on a key, and the focus fall-back waits for it.
    const bool requestInFlight = stage::HttpClient::getInstance().pendingCount() > 0;
    if (requestInFlight)
        m_windowOpen = false;
    if (m_lastLook >= 0 && now - m_lastLook < kLookSeconds)
        return false;
    const double dt = m_lastLook < 0 ? 0 : now - m_lastLook;
    m_lastLook = now;
    if (checkFocus(now, dt, requestInFlight))
        return true;
    bool waiting = false;
    if (checkWaits(now, waiting))
        return true;
    if (!m_windowOpen)
        return false;
    // A wait has a limit of its own.
    if (requestInFlight || waiting || signature() != m_baseline) {
        m_windowOpen = false;
        return false;
    }
    if (now - m_windowStart >= m_limits.ignoredSeconds && m_windowKeys >= m_limits.ignoredKeys && m_windowBack &&
        m_windowOk)
        return stuck("keys-ignored", SceneQuery::shownScreenId(),
                     std::to_string(m_windowKeys) + " inputs over " + decimal(now - m_windowStart) +
                         " s, OK and Back among them, changed nothing on screen and sent no request",
                     now);
    return false;
}

bool StuckWatcher::checkFocus(double now, double dt, bool requestInFlight)
{
    // A touch build shows no focus.
    if (Globe::isTouchVersion)
        return false;
    std::set<const Screen*> present;
    for (Screen* screen : SceneQuery::screensInRunningScene()) {
        if (!screen->isRunning() || !screen->isKeyboardEnabled() || screen->getFocusButton())
            continue;
        bool focusable = false;
        for (MyButton* button : screen->getCanTouchPoints())
            focusable = focusable || screen->canTakeFocus(button);
        if (!focusable)
            continue;
        present.insert(screen);
        double& seconds = m_focusless[screen];
        if (!requestInFlight)
            seconds += dt;
        if (seconds >= m_limits.focusGraceSeconds)
            return stuck("no-focus", screen->getScreenId(),
                         "screen " + std::to_string(screen->getScreenId()) +
                             " takes keys and has items to focus, but none has been focused for " +
                             decimal(seconds) + " s",
                         now);
    }
    for (auto it = m_focusless.begin(); it != m_focusless.end();)
        it = present.count(it->first) ? std::next(it) : m_focusless.erase(it);
    return false;
}

bool StuckWatcher::checkWaits(double now, bool& waiting)
{
    if (now >= m_nextWaitScan) {
        m_nextWaitScan = now + kWaitScanSeconds;
        for (auto& entry : m_waits)
            entry.second.seen = false;
        m_waitShown = false;
        if (stage::Scene* scene = stage::Director::getInstance().getRunningScene())
            scanWaits(scene, nullptr, false, now);
        // Only what was there the whole time counts: a node that went away
        // (and another one made at its address) starts again.
        for (auto it = m_waits.begin(); it != m_waits.end();)
            it = it->second.seen ? std::next(it) : m_waits.erase(it);
    }
    waiting = m_waitShown;
    for (const auto& entry : m_waits) {
        const Tracked& wait = entry.second;
        if (wait.kind.empty())
            continue;
        const double limit = wait.kind == "spinner"           ? m_limits.spinnerSeconds
                             : wait.kind == "payment pending" ? m_limits.paymentPendingSeconds
                                                              : m_limits.loadingSeconds;
        if (now - wait.since >= limit)
            return stuck("wait", wait.screen,
                         "a " + wait.kind + " has been shown for " + decimal(now - wait.since) +
                             " s, past its limit of " + decimal(limit) + " s",
                         now);
    }
    return false;
}

void StuckWatcher::scanWaits(stage::Node* node, Screen* owner, bool covered, double now)
{
    if (!node->isVisible())
        return;
    if (auto* screen = dynamic_cast<Screen*>(node)) {
        owner = screen;
        // A wait under a dialog is the dialog's business (an error dialog
        // with its reload lies over the page that was loading).
        covered = hasDialog(screen);
    }
    if (owner && !covered) {
        std::string kind;
        if (auto* label = dynamic_cast<stage::Label*>(node)) {
            if (label->getString() == m_loadingText)
                kind = "loading text";
            else if (label->getString() == m_paymentText)
                kind = "payment pending";
        }
        auto known = m_waits.find(node);
        // A node that turns between two looks is a spinner.
        if (kind.empty() && known != m_waits.end() && known->second.rotation != node->getRotation())
            kind = "spinner";
        if (known == m_waits.end()) {
            Tracked fresh;
            fresh.rotation = node->getRotation();
            fresh.since = now;
            known = m_waits.emplace(node, fresh).first;
        }
        Tracked& tracked = known->second;
        tracked.seen = true;
        tracked.rotation = node->getRotation();
        if (kind.empty() || kind != tracked.kind) {
            // Not waiting, or waiting anew from now on.
            tracked.since = now;
            tracked.kind = kind;
        }
        tracked.screen = owner->getScreenId();
        m_waitShown = m_waitShown || !kind.empty();
    }
    for (stage::Node* child : node->getChildren())
        scanWaits(child, owner, covered, now);
}
