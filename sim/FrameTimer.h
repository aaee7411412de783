// How long a frame's update and drawing took, as the stuck check judges it,
// on the calling (user-interface) thread.
//
// Real-time pacing: the wall time less the time the thread waited for a
// processor while it could have run (the kernel's per-thread scheduler
// statistics), so a busy machine (parallel test runs, other builds) does not
// make a frame look slow, while a frame that blocks on a lock or a file does.
//
// Fast mode: the thread's processor time. A frame there also waits for the
// work the virtual clock must not outrun (a trailer's next picture from the
// service, in the frame that shows it); that waiting is the simulator's way
// of keeping time, not the frame's work, and on a device the frame would not
// wait at all.
#pragma once

class FrameTimer {
public:
    enum class Clock { RealTime, Fast };
    explicit FrameTimer(Clock clock);
    ~FrameTimer();
    FrameTimer(const FrameTimer&) = delete;
    FrameTimer& operator=(const FrameTimer&) = delete;

    void start();
    // Milliseconds since start().
    double elapsedMs() const;

private:
    double nowMs() const;
    // Milliseconds the thread waited to run; 0 where that cannot be read.
    double waitedMs() const;

    Clock m_clock;
    int m_schedstat = -1;
    double m_start = 0;
};
