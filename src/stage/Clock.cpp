#include "stage/Clock.h"

#include <cmath>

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
