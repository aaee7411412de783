// Time the user-interface thread spent waiting for work a virtual clock must
// not outrun: a video's next picture, which on the wall clock would simply
// show a frame later. A simulator leaves it out of a frame's time, as it
// leaves out its waits for the service: a device on the wall clock does not
// wait there.
//
// User-interface thread only.
#pragma once

#include <chrono>

namespace stage {

class ClockWaits {
public:
    static void add(std::chrono::steady_clock::duration waited);
    // Milliseconds added since the last call.
    static double take();
};

// Adds its lifetime to ClockWaits when `counts` holds.
class ClockWait {
public:
    explicit ClockWait(bool counts);
    ~ClockWait();
    ClockWait(const ClockWait&) = delete;
    ClockWait& operator=(const ClockWait&) = delete;

private:
    bool m_counts;
    std::chrono::steady_clock::time_point m_start;
};

}  // namespace stage
