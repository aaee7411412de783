// Puts the target at a position at once.
#pragma once

#include "stage/ActionInstant.h"
#include "stage/Geometry.h"

namespace stage {

class Place : public ActionInstant {
public:
    static RefPtr<Place> create(const Vec2& position);

    void update(float t) override;

private:
    Vec2 m_position;
};

}  // namespace stage
