// The start-up queries that fill the session values from the host. Kept apart
// from the transport so that code which only sends requests does not pull in
// the host channel.
#include "net/NetHander.h"

#include "app/Globe.h"

namespace {

std::string ask(const char* order)
{
    return Globe::callJava(Globe::makeJsonString(order, ""));
}

}  // namespace

void NetHander::getInfo()
{
    // The order is the host's contract; every reply is stored as it is, an
    // empty one included.
    appId = ask("appId");
    appKey = ask("appKey");
    regionIdList = ask("regionIdList");
    apkVersonCode = ask("getVersionCode");
    apkVersionName = ask("getVersionName");
    factUserId = ask("getUserId");
    userId = factUserId;
    bossId = ask("getBossId");
    serverUrl = ask("getServerUrl");
    thirdUserId = ask("getThirdUserId");
    hotVersion = ask("getHotVersion");
    deviceType = ask("getDeviceType");
    deviceMode = ask("getDeviceMode");
    systemVersion = ask("getSystemVersion");
    brisoltUrl = ask("getYunServer") + kCheckupPath;
    networkOperator = ask("getNetworkOperator");
    simOperator = ask("getSimOperator");
}
