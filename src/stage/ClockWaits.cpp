/*
 * Keeps one running total of waiting time: a counting ClockWait adds the span from its
 * construction to its destruction, and take returns the sum in milliseconds and sets it back to
 * zero, so no wait is reported twice.
 */
#include "stage/ClockWaits.h"

namespace stage {

namespace {

std::chrono::steady_clock::duration& waitedSoFar()
{
    static std::chrono::steady_clock::duration waited{0};
    return waited;
}

}  // namespace

void ClockWaits::add(std::chrono::steady_clock::duration waited) { waitedSoFar() += waited; }

double ClockWaits::take()
{
    const double ms = std::chrono::duration<double, std::milli>(waitedSoFar()).count();
    waitedSoFar() = std::chrono::steady_clock::duration{0};
    return ms;
}

ClockWait::ClockWait(bool counts) : m_counts(counts)
{
    if (m_counts)
        m_start = std::chrono::steady_clock::now();
}

ClockWait::~ClockWait()
{
    if (m_counts)
        ClockWaits::add(std::chrono::steady_clock::now() - m_start);
}

}  // namespace stage
