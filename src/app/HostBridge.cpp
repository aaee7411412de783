/*
 * Keeps the active bridge in one atomic pointer, so no lock is needed.
 */
#include "app/HostBridge.h"

#include <atomic>

namespace {
std::atomic<HostBridge*> s_activeBridge{nullptr};
}

HostBridge* HostBridge::getActive()
{
    return s_activeBridge.load(std::memory_order_acquire);
}

HostBridge* HostBridge::setActive(HostBridge* bridge)
{
    // One atomic swap, so no bridge installed in between goes unreported.
    return s_activeBridge.exchange(bridge, std::memory_order_acq_rel);
}

void HostBridge::clearActive(HostBridge* bridge)
{
    HostBridge* expected = bridge;
    s_activeBridge.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}
