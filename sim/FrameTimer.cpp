/*
 * Measures a span as the difference of two readings of one clock, chosen at construction.
 */
#include "FrameTimer.h"

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

double clockMs(clockid_t id)
{
    timespec now{};
    clock_gettime(id, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

}  // namespace

FrameTimer::FrameTimer(Clock clock) : m_clock(clock)
{
    // The link is resolved when it is opened, so the timer has to be constructed on the thread it
    // measures.
    if (m_clock == Clock::RealTime)
        m_schedstat = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
}

FrameTimer::~FrameTimer()
{
    if (m_schedstat >= 0)
        ::close(m_schedstat);
}

void FrameTimer::start() { m_start = nowMs(); }

double FrameTimer::elapsedMs() const { return nowMs() - m_start; }

double FrameTimer::nowMs() const
{
    if (m_clock == Clock::Fast)
        return clockMs(CLOCK_THREAD_CPUTIME_ID);
    return clockMs(CLOCK_MONOTONIC) - waitedMs();
}

double FrameTimer::waitedMs() const
{
    if (m_schedstat < 0)
        return 0;
    // "time on a processor, time waiting to run, time slices", in nanoseconds.
    char text[128];
    // Reading at offset 0 each time gives fresh figures without reopening the file.
    const ssize_t length = ::pread(m_schedstat, text, sizeof text - 1, 0);
    if (length <= 0)
        return 0;
    text[length] = '\0';
    char* end = nullptr;
    // Parsed only to find where the second number starts: "5000000 2000000 12" gives 2.0 ms.
    std::strtoull(text, &end, 10);
    if (!end || end == text)
        return 0;
    return double(std::strtoull(end, nullptr, 10)) / 1e6;
}
