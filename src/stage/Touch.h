// A single touch point in design (world) coordinates, origin bottom left.
#pragma once

#include "stage/Geometry.h"

namespace stage {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class Touch {
public:
    Touch() = default;
    Touch(Vec2 start, Vec2 previous, Vec2 location) : m_start(start), m_previous(previous), m_location(location) {}

    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previous; }
    Vec2 getStartLocation() const { return m_start; }
    Vec2 getDelta() const { return m_location - m_previous; }

private:
    Vec2 m_start;
    Vec2 m_previous;
    Vec2 m_location;
};

}  // namespace stage
