// An action with a known duration: the building block of sequences, spawns,
// repeats and easing. Composites drive their children with advanceTo() in
// double-precision seconds, so long repeats do not drift.
#pragma once

#include "stage/Action.h"

namespace stage {

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return static_cast<float>(m_duration); }
    double getExactDuration() const { return m_duration; }
    // Applies the state at `seconds` since the start (0..duration). A composite
    // calls this on its children; the default maps it to update(t).
    virtual void advanceTo(double seconds) = 0;

protected:
    double m_duration = 0;
};

}  // namespace stage
