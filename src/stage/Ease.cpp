/*
 * Runs an inner timed action on bent time: update maps the wrapper's own progress through the
 * chosen curve and hands the result to the inner action. Both span the same time, because create
 * takes over the inner action's duration, and starting and stopping are passed on as well.
 */
#include "stage/Ease.h"

namespace stage {

RefPtr<Ease> Ease::create(Curve curve, FiniteTimeAction* action, float period)
{
    if (!action)
        return nullptr;
    RefPtr<Ease> ease = make<Ease>();
    if (!ease->initWithDuration(action->getDuration()))
        return nullptr;
    ease->m_curve = curve;
    ease->m_period = period;
    ease->m_inner = action;
    return ease;
}

float Ease::apply(Curve curve, float t, float period)
{
    switch (curve) {
    case Curve::SineIn:
        return easing::sineIn(t);
    case Curve::SineOut:
        return easing::sineOut(t);
    case Curve::SineInOut:
        return easing::sineInOut(t);
    case Curve::ExponentialIn:
        return easing::exponentialIn(t);
    case Curve::ExponentialOut:
        return easing::exponentialOut(t);
    case Curve::ExponentialInOut:
        return easing::exponentialInOut(t);
    case Curve::ElasticIn:
        return easing::elasticIn(t, period);
    case Curve::ElasticOut:
        return easing::elasticOut(t, period);
    case Curve::ElasticInOut:
        return easing::elasticInOut(t, period);
    case Curve::BackIn:
        return easing::backIn(t);
    case Curve::BackOut:
        return easing::backOut(t);
    case Curve::BackInOut:
        return easing::backInOut(t);
    }
    // Reached only by a value outside the enumeration, which then runs linearly.
    return t;
}

void Ease::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void Ease::update(float t)
{
    // The end is passed as exactly 1, so rounding in a curve cannot leave the inner action just
    // short of its final state.
    if (m_inner->getTarget())
        m_inner->update(t >= 1 ? 1.0f : apply(m_curve, t, m_period));
}

void Ease::stop()
{
    if (m_inner->getTarget())
        m_inner->stop();
    ActionInterval::stop();
}

}  // namespace stage
