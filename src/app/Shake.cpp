/*
 * Sets each position from the saved start plus an offset, never from the previous frame, so
 * rounding errors do not add up.
 */
#include "app/Shake.h"

#include "stage/Node.h"

stage::RefPtr<Shake> Shake::create(float duration, const stage::Vec2& amplitude)
{
    stage::RefPtr<Shake> shake = stage::make<Shake>();
    if (!shake->initWithDuration(duration))
        return nullptr;
    shake->vec2 = amplitude;
    return shake;
}

stage::Vec2 Shake::offsetAt(float t, const stage::Vec2& a)
{
    // Two sweeps per run: out to -amplitude, across to +amplitude, back to 0.
    float p = t <= 0.5f ? 2 * t : 2 * (t - 0.5f);
    // With a.x = 10, p = 0.125 gives -5, 0.25 gives -10, 0.5 gives 0 and 0.75 gives 10.
    if (p <= 0.25f)
        return {-4 * a.x * p, -4 * a.y * p};
    if (p <= 0.75f)
        return {4 * a.x * (p - 0.25f) - a.x, 4 * a.y * (p - 0.25f) - a.y};
    return {a.x - 4 * a.x * (p - 0.75f), a.y - 4 * a.y * (p - 0.75f)};
}

void Shake::startWithTarget(stage::Node* target)
{
    ActionInterval::startWithTarget(target);
    initialPos = target->getPosition();
}

void Shake::update(float t)
{
    if (m_target)
        m_target->setPosition(initialPos + offsetAt(t, vec2));
}

void Shake::stop()
{
    // A run stopped midway would otherwise leave the node displaced.
    if (m_target)
        m_target->setPosition(initialPos);
    ActionInterval::stop();
}
