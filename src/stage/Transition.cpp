#include "stage/Transition.h"

#include "stage/Action.h"
#include "stage/DamageTracker.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/RenderContext.h"

#include <algorithm>
#include <cmath>

namespace stage {

RefPtr<Transition> Transition::createCrossFade(float duration, Scene* scene)
{
    RefPtr<Transition> t = make<Transition>();
    return t->initTransition(Style::CrossFade, duration, scene, Color3B::black()) ? t : nullptr;
}

RefPtr<Transition> Transition::createFade(float duration, Scene* scene, Color3B color)
{
    RefPtr<Transition> t = make<Transition>();
    return t->initTransition(Style::FadeThroughColor, duration, scene, color) ? t : nullptr;
}

bool Transition::initTransition(Style style, float duration, Scene* scene, Color3B color)
{
    if (!scene || dynamic_cast<Transition*>(scene)) {
        log("Transition: needs a scene to bring in");
        return false;
    }
    if (!Scene::init())
        return false;
    m_style = style;
    m_duration = std::isfinite(duration) && duration > 0 ? duration : 0;
    m_color = color;
    m_inScene = scene;
    return true;
}

float Transition::getProgress() const
{
    if (m_finished || m_duration <= 0)
        return 1;
    return static_cast<float>(std::min(1.0, m_elapsed / m_duration));
}

void Transition::onEnter()
{
    Scene::onEnter();
    m_elapsed = 0;
    m_finished = false;
    m_inScene->onEnter();
    if (m_outScene)
        m_outScene->onExitTransitionDidStart();
    scheduleUpdate();
}

void Transition::update(float dt)
{
    if (m_finished)
        return;
    m_elapsed += dt;
    if (m_elapsed >= m_duration - kTimeEpsilon)
        finish();
}

void Transition::finish()
{
    m_finished = true;
    unscheduleUpdate();
    // The director swaps the scenes at the end of this frame; a replacement
    // asked for meanwhile wins and completes this transition on the way.
    Director& director = Director::getInstance();
    if (director.getRunningScene() == this)
        director.replaceScene(m_inScene.get());
}

void Transition::onExit()
{
    Scene::onExit();
    m_finished = true;
    m_outLayer.drop();
    m_outKept = false;
    m_outDamage.clear();
    if (m_outScene && m_outScene->isRunning())
        m_outScene->onExit();
    if (m_inScene->isRunning())
        m_inScene->onEnterTransitionDidFinish();
}

void Transition::cleanup()
{
    Scene::cleanup();
    if (m_outScene) {
        m_outScene->cleanup();
        m_outScene = nullptr;
    }
}

bool Transition::outLayerStands(const AffineTransform& parentToWorld, uint8_t parentOpacity,
                                Color3B parentColor) const
{
    const AffineTransform& t = m_outParentToWorld;
    const DamageTracker& damage = DamageTracker::getInstance();
    return m_outKept && m_outLayer.isDrawn() && !m_outScene->hasUncollectedChange() &&
           m_outWholeScreenChanges == damage.getWholeScreenChanges() &&
           (!m_outShowedAwaited || m_outPictureArrivals == damage.getPictureArrivals()) &&
           t.a == parentToWorld.a && t.b == parentToWorld.b && t.c == parentToWorld.c && t.d == parentToWorld.d &&
           t.tx == parentToWorld.tx && t.ty == parentToWorld.ty && m_outOpacity == parentOpacity &&
           m_outColor == parentColor;
}

void Transition::drawOutScene(RenderContext& context, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                              Color3B parentColor, uint8_t opacity)
{
    // The scene leaving is mostly still: drawn once, its layer is composited
    // again at each frame's opacity, and what changes in it (a breathing
    // focus frame) is drawn again into the layer alone.
    const bool stands = outLayerStands(parentToWorld, parentOpacity, parentColor);
    if (context.isMeasuring() && stands)
        return;
    if (stands && !m_outDamage.isEmpty()) {
        const size_t awaited = context.getAwaitedDrawn();
        const bool patched = context.patchKept(m_outLayer, m_outDamage, [&](RenderContext& part) {
            m_outScene->visit(part, parentToWorld, parentOpacity, parentColor);
        });
        if (patched) {
            m_outDamage.clear();
            m_outShowedAwaited = m_outShowedAwaited || context.getAwaitedDrawn() != awaited;
            m_outKept = !m_outScene->hasUncollectedChange();
        }
    }
    if (stands && m_outDamage.isEmpty() && context.paintKept(m_outLayer, opacity))
        return;
    m_outDamage.clear();
    if (!context.pushKeptGroup(m_outLayer)) {
        context.pushGroup();
        m_outScene->visit(context, parentToWorld, parentOpacity, parentColor);
        context.popGroup(opacity);
        return;
    }
    const size_t deferred = context.getDeferredCount();
    const size_t awaited = context.getAwaitedDrawn();
    m_outScene->visit(context, parentToWorld, parentOpacity, parentColor);
    context.popGroup(opacity);
    // Pictures arriving (mostly the new scene's) change the layer only if
    // it shows one of them.
    m_outShowedAwaited = context.getAwaitedDrawn() != awaited;
    m_outPictureArrivals = DamageTracker::getInstance().getPictureArrivals();
    // What it puts above the scene (a video) is drawn at the frame's end,
    // not into the layer: such a scene is drawn every frame.
    m_outKept = context.getDeferredCount() == deferred && !m_outScene->hasUncollectedChange();
    m_outWholeScreenChanges = DamageTracker::getInstance().getWholeScreenChanges();
    m_outParentToWorld = parentToWorld;
    m_outOpacity = parentOpacity;
    m_outColor = parentColor;
}

void Transition::visit(RenderContext& context, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                       Color3B parentColor)
{
    float p = getProgress();
    Size size = getContentSize();
    if (m_style == Style::CrossFade) {
        // The new scene underneath, the old one on top fading away.
        m_inScene->visit(context, parentToWorld, parentOpacity, parentColor);
        if (m_outScene && p < 1)
            drawOutScene(context, parentToWorld, parentOpacity, parentColor,
                         static_cast<uint8_t>(std::lround(255 * (1 - p))));
        return;
    }
    // Through a colour: the old scene darkens to it, then the new one appears.
    float cover;
    if (p < 0.5f) {
        if (m_outScene)
            m_outScene->visit(context, parentToWorld, parentOpacity, parentColor);
        cover = p * 2;
    } else {
        m_inScene->visit(context, parentToWorld, parentOpacity, parentColor);
        cover = (1 - p) * 2;
    }
    auto alpha = static_cast<uint8_t>(std::lround(255 * std::clamp(cover, 0.0f, 1.0f)));
    if (alpha > 0)
        context.fillRect(parentToWorld, Rect(0, 0, size.width, size.height),
                         Color4B(m_color.r, m_color.g, m_color.b, alpha));
}

}  // namespace stage
