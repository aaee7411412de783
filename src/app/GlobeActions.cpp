// Globe's focus and attention animations.
#include "app/Globe.h"
#include "app/Shake.h"

#include "stage/Ease.h"
#include "stage/Repeat.h"
#include "stage/Scale.h"
#include "stage/Sequence.h"
#include "stage/Tint.h"
#include "stage/Zoom.h"

#include <cmath>

using stage::RefPtr;

namespace {

constexpr int kShakeTag = 999;
constexpr unsigned kForLifeOfNode = 4294967295u;  // 2^32 - 1
const stage::Color3B kBreathingBlue(97, 167, 243);
// Colour steps of each half of a breath (every 50 ms): the frame is drawn
// anew only when its colour changes, from one of a few pictures made once.
constexpr unsigned kBreathingSteps = 8;
// The first turn to white, in steps of the same length.
constexpr unsigned kWhiteningSteps = 2;

// The scale of createSelectedAction: growing overshoots and comes back,
// shrinking backs out.
RefPtr<stage::FiniteTimeAction> scaleWithOvershoot(float duration, float fromX, float fromY, float toX, float toY)
{
    float quarter = duration * 0.25f;
    if (fromX < toX) {
        float growth = (toX - fromX) / fromX;
        float overshoot = 1 + growth + growth * 0.5f;
        // Growing from a zero scale has no relative overshoot to speak of;
        // the division would send the item to an infinite scale.
        if (!std::isfinite(overshoot) || fromX == 0)
            return stage::Ease::sineOut(stage::Scale::to(duration, toX, toY));
        return stage::Ease::sineOut(stage::Sequence::create({
            stage::Scale::to(3 * quarter, fromX * overshoot, fromY * overshoot),
            stage::Scale::to(quarter, toX, toY),
        }));
    }
    if (fromX > toX)
        return stage::Ease::backOut(stage::Scale::to(duration, toX, toY));
    return stage::Scale::to(duration, toX, toY);
}

}  // namespace

RefPtr<stage::Action> Globe::createSelectedAction(float duration, float fromX, float fromY, float toX, float toY)
{
    RefPtr<stage::FiniteTimeAction> scale = scaleWithOvershoot(duration, fromX, fromY, toX, toY);
    // A zoom to nothing has no size to draw from.
    if (!(toX > 0) || !(toY > 0))
        return scale;
    return stage::Zoom::create(scale, toX, toY);
}

RefPtr<stage::Action> Globe::createBreathingLightAction()
{
    RefPtr<stage::Sequence> breath = stage::Sequence::create({
        stage::Tint::to(0.4f, kBreathingBlue, kBreathingSteps),
        stage::Tint::to(0.4f, stage::Color3B::white(), kBreathingSteps),
    });
    return stage::Sequence::create({
        stage::Tint::to(0.1f, stage::Color3B::white(), kWhiteningSteps),
        stage::Repeat::create(breath, kForLifeOfNode),
    });
}

RefPtr<stage::Action> Globe::createShakeAction()
{
    RefPtr<stage::Ease> action = stage::Ease::sineOut(Shake::create(0.4f, stage::Vec2(10, 0)));
    if (action)
        action->setTag(kShakeTag);
    return action;
}
