// Moves the target from its position at the start to a point (to) or by an
// offset (by), in the parent's space.
#pragma once

#include "stage/ActionInterval.h"
#include "stage/Geometry.h"

namespace stage {

class Move : public ActionInterval {
public:
    static RefPtr<Move> to(float duration, const Vec2& position);
    static RefPtr<Move> by(float duration, const Vec2& offset);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    static RefPtr<Move> create(float duration, const Vec2& value, bool relative);

    bool m_relative = false;
    Vec2 m_value;
    Vec2 m_start;
    Vec2 m_end;
};

}  // namespace stage
