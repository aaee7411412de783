#include "stage/Clock.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace stage {

Clock::Clock() : m_start(std::chrono::steady_clock::now()) {}

void Clock::setMode(Mode mode)
{
    m_mode = mode;
    reset();
}

double Clock::now() const
{
    if (m_mode == Mode::Virtual)
        return m_virtualNow;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

double Clock::processAge()
{
#if defined(__linux__)
    // The process's start in clock ticks since boot is field 22 of its stat
    // line; the name before it (field 2, in parentheses) may hold spaces.
    std::FILE* file = std::fopen("/proc/self/stat", "r");
    if (!file)
        return 0;
    char line[1024];
    const size_t length = std::fread(line, 1, sizeof line - 1, file);
    std::fclose(file);
    line[length] = '\0';
    const char* field = std::strrchr(line, ')');
    if (!field)
        return 0;
    // The space before field 3 follows the name; 19 spaces on is the one
    // before field 22.
    ++field;
    for (int skip = 0; skip < 19 && field; ++skip)
        field = std::strchr(field + 1, ' ');
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    timespec now{};
    if (!field || ticksPerSecond <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return 0;
    const double started = double(std::strtoull(field + 1, nullptr, 10)) / double(ticksPerSecond);
    const double age = double(now.tv_sec) + double(now.tv_nsec) / 1e9 - started;
    return std::isfinite(age) && age > 0 ? age : 0;
#else
    return 0;
#endif
}

void Clock::startRealAtProcessStart()
{
    m_mode = Mode::Real;
    m_virtualNow = 0;
    m_start = std::chrono::steady_clock::now() -
              std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(processAge()));
}

void Clock::advance(double seconds)
{
    if (m_mode == Mode::Virtual && std::isfinite(seconds) && seconds > 0)
        m_virtualNow += seconds;
}

void Clock::reset()
{
    m_start = std::chrono::steady_clock::now();
    m_virtualNow = 0;
}

}  // namespace stage
