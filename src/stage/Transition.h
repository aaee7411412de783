// A scene that replaces the running scene over a duration: a cross-fade, or a
// fade through a colour (the old scene fades into the colour, the new one out
// of it). Hand it to Director::replaceScene.
//
// Hooks: the leaving scene gets onExitTransitionDidStart when the transition
// starts; at its end the leaving scene gets onExit (and is released) and then
// the entering scene gets onEnterTransitionDidFinish. The entering scene's
// onEnter runs at the start, so both scenes tick while it runs.
#pragma once

#include "stage/DamageTracker.h"
#include "stage/RenderContext.h"
#include "stage/Scene.h"

namespace stage {

class Transition : public Scene {
public:
    enum class Style { CrossFade, FadeThroughColor };

    static RefPtr<Transition> createCrossFade(float duration, Scene* scene);
    static RefPtr<Transition> createFade(float duration, Scene* scene, Color3B color = Color3B::black());

    Style getStyle() const { return m_style; }
    float getDuration() const { return m_duration; }
    Color3B getFadeColor() const { return m_color; }
    Scene* getInScene() const { return m_inScene.get(); }
    Scene* getOutScene() const { return m_outScene.get(); }
    // 0 at the start, 1 at the end.
    float getProgress() const;
    // Where the damage walk reports what the outgoing scene changed since
    // its layer was drawn.
    DamageRegion& outSceneDamage() { return m_outDamage; }
    // The leaving scene's layer, as last drawn, shows a picture whose pixels
    // were still awaited.
    bool outShowedAwaitedPictures() const { return m_outShowedAwaited; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(RenderContext& context, const AffineTransform& parentToWorld, uint8_t parentOpacity,
               Color3B parentColor) override;

private:
    bool initTransition(Style style, float duration, Scene* scene, Color3B color);
    // Called by the director as the transition becomes the running scene.
    void setOutScene(Scene* scene) { m_outScene = scene; }
    void finish();
    // The layer shows the scene as it is where it was not damaged since.
    bool outLayerStands(const AffineTransform& parentToWorld, uint8_t parentOpacity, Color3B parentColor) const;
    void drawOutScene(RenderContext& context, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                      Color3B parentColor, uint8_t opacity);

    Style m_style = Style::CrossFade;
    float m_duration = 0;
    double m_elapsed = 0;
    Color3B m_color = Color3B::black();
    RefPtr<Scene> m_inScene;
    RefPtr<Scene> m_outScene;
    bool m_finished = false;
    // The outgoing scene as last drawn, composited again while it does not
    // change, and what it was drawn with.
    KeptLayer m_outLayer;
    bool m_outKept = false;  // drawn whole, and with nothing drawn outside it
    DamageRegion m_outDamage;  // since the layer was drawn
    unsigned long long m_outWholeScreenChanges = 0;
    bool m_outShowedAwaited = false;
    unsigned long long m_outPictureArrivals = 0;
    AffineTransform m_outParentToWorld;
    uint8_t m_outOpacity = 255;
    Color3B m_outColor;

    friend class Director;
};

}  // namespace stage
