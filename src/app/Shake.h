// Shake: the attention wobble of an item whose sideways key cannot move the
// focus. A timed action that moves its target along a triangle wave around
// the position it had at the start, twice per run, and puts it back at the end.
#pragma once

#include "stage/ActionInterval.h"
#include "stage/Geometry.h"

class Shake : public stage::ActionInterval {
public:
    // None when the duration is negative or not a number.
    static stage::RefPtr<Shake> create(float duration, const stage::Vec2& amplitude);

    const stage::Vec2& getVec2() const { return vec2; }
    void setVec2(const stage::Vec2& value) { vec2 = value; }
    const stage::Vec2& getInitialPos() const { return initialPos; }
    void setInitialPos(const stage::Vec2& value) { initialPos = value; }

    // The offset from the start position at normalised time t.
    static stage::Vec2 offsetAt(float t, const stage::Vec2& amplitude);

    void startWithTarget(stage::Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    stage::Vec2 vec2;        // amplitude
    stage::Vec2 initialPos;  // the target's position when the run started
};
