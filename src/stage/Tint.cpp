/*
 * Fades a node's colour: the factories store an end colour or signed deltas, startWithTarget fixes
 * both ends from the target's current colour, and update blends between them.
 */
#include "stage/Tint.h"

#include "stage/Node.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

// Clamped before the cast, so 270 gives 255 and -3 gives 0 instead of wrapping round.
uint8_t channel(float value) { return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

// The float difference keeps its sign, so falling channels work: 200 to 100 at 0.25 gives 175.
uint8_t lerp(uint8_t from, uint8_t to, float t) { return channel(from + (float(to) - float(from)) * t); }

}  // namespace

RefPtr<Tint> Tint::to(float duration, const Color3B& color)
{
    RefPtr<Tint> action = make<Tint>();
    if (!action->initWithDuration(duration))
        return nullptr;
    action->m_end = color;
    return action;
}

RefPtr<Tint> Tint::to(float duration, const Color3B& color, unsigned steps)
{
    RefPtr<Tint> action = to(duration, color);
    if (action)
        action->m_steps = steps;
    return action;
}

RefPtr<Tint> Tint::by(float duration, int deltaR, int deltaG, int deltaB)
{
    RefPtr<Tint> action = make<Tint>();
    if (!action->initWithDuration(duration))
        return nullptr;
    action->m_relative = true;
    action->m_delta[0] = deltaR;
    action->m_delta[1] = deltaG;
    action->m_delta[2] = deltaB;
    return action;
}

void Tint::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Read at each start, so a relative tint run again adds its deltas to the colour it finds
    // then.
    m_start = target->getColor();
    if (m_relative)
        m_end = Color3B(channel(float(m_start.r + m_delta[0])), channel(float(m_start.g + m_delta[1])),
                        channel(float(m_start.b + m_delta[2])));
}

void Tint::update(float t)
{
    if (!m_target)
        return;
    // The nearest step, so that the middle of the run is its middle colour.
    if (m_steps > 0)
        t = std::round(t * float(m_steps)) / float(m_steps);
    // With 4 steps, 0.3 has become 0.25 here, while 1 stays 1 and gives the exact end colour.
    m_target->setColor(Color3B(lerp(m_start.r, m_end.r, t), lerp(m_start.g, m_end.g, t), lerp(m_start.b, m_end.b, t)));
}

}  // namespace stage
