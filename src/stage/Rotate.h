// Rotates the target (degrees, clockwise) to an angle along the shorter way
// round (to), or by an angle (by).
#pragma once

#include "stage/ActionInterval.h"

namespace stage {

class Rotate : public ActionInterval {
public:
    static RefPtr<Rotate> to(float duration, float degrees);
    static RefPtr<Rotate> by(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    static RefPtr<Rotate> create(float duration, float degrees, bool relative);

    bool m_relative = false;
    float m_value = 0;
    float m_start = 0;
    float m_delta = 0;
};

}  // namespace stage
