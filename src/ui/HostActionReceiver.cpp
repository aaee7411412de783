#include "ui/HostActionReceiver.h"

std::atomic<bool> HostActionReceiver::s_isCancelWait{false};

void HostActionReceiver::myDoAction(const std::string& action, const std::string& /*data*/)
{
    if (action == "startGameCallBack")
        s_isCancelWait.store(true);
}
