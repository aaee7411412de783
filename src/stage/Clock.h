// The run's clock: real (monotonic wall time) or virtual (advanced only by
// whoever drives the frames: a test or a headless run). Nothing else in stage
// reads the wall clock.
#pragma once

#include <chrono>

namespace stage {

class Clock {
public:
    enum class Mode { Real, Virtual };

    Clock();

    // Switching restarts the clock at 0.
    void setMode(Mode mode);
    // A real clock whose 0 is the start of the process, so that what a user
    // waited for before the first frame (loading, setting up) is counted.
    void startRealAtProcessStart();
    Mode getMode() const { return m_mode; }
    bool isVirtual() const { return m_mode == Mode::Virtual; }

    // Seconds since the clock was started or reset.
    double now() const;
    // Moves a virtual clock forward; ignored by a real clock.
    void advance(double seconds);
    void reset();

    // Seconds the process has run so far; 0 when the system does not tell.
    static double processAge();

private:
    Mode m_mode = Mode::Real;
    std::chrono::steady_clock::time_point m_start;
    double m_virtualNow = 0;
};

}  // namespace stage
