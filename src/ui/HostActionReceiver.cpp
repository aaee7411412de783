/*
 * Traces an inbound host action and raises the atomic flag if it is "startGameCallBack".
 */
#include "ui/HostActionReceiver.h"

#include "app/Trace.h"

std::atomic<bool> HostActionReceiver::s_isCancelWait{false};

void HostActionReceiver::myDoAction(const std::string& action, const std::string& data)
{
    Trace::action(action, data);
    if (action == "startGameCallBack")
        s_isCancelWait.store(true);
}
