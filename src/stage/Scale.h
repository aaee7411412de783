// Scales the target from its scale at the start to an absolute scale (to) or
// to a multiple of the starting one (by).
#pragma once

#include "stage/ActionInterval.h"

namespace stage {

class Scale : public ActionInterval {
public:
    static RefPtr<Scale> to(float duration, float scale) { return to(duration, scale, scale); }
    static RefPtr<Scale> to(float duration, float scaleX, float scaleY);
    static RefPtr<Scale> by(float duration, float factor) { return by(duration, factor, factor); }
    static RefPtr<Scale> by(float duration, float factorX, float factorY);

    void startWithTarget(Node* target) override;
    void update(float t) override;

    float getEndScaleX() const { return m_endX; }
    float getEndScaleY() const { return m_endY; }

private:
    static RefPtr<Scale> create(float duration, float x, float y, bool relative);

    bool m_relative = false;
    float m_x = 1, m_y = 1;
    float m_startX = 1, m_startY = 1, m_endX = 1, m_endY = 1;
};

}  // namespace stage
