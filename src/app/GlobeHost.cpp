// Globe's host commands: every message to the host application is built here.
// The host parses these texts itself, so their form is a wire format: members
// in ascending byte order, no spaces, a trailing line feed, and structured
// arguments embedded as the escaped JSON text of an inner object written the
// same way. Json::FastWriter produces exactly that form (it also escapes
// non-ASCII text as \uXXXX, which the host's parser reads back unchanged).
#include "app/Globe.h"

#include "app/HostBridge.h"
#include "app/Texts.h"
#include "app/Trace.h"
#include "net/NetHander.h"

#include <json/json.h>

namespace {

std::string compact(const Json::Value& value)
{
    Json::FastWriter writer;
    return writer.write(value);
}

std::string send(const std::string& order, const std::string& info)
{
    return Globe::callJava(Globe::makeJsonString(order, info));
}

}  // namespace

std::string Globe::makeJsonString(const std::string& order, const std::string& info)
{
    Json::Value message(Json::objectValue);
    message["order"] = order;
    message["info"] = info;
    return compact(message);
}

std::string Globe::callJava(const std::string& message)
{
    Trace::hostCommand(message);
    HostBridge* bridge = HostBridge::getActive();
    if (!bridge)
        return "";
    return bridge->call(message);
}

long Globe::getCurrentTime()
{
    // Asked twice for every key: the message is the same every time, and
    // writing it through jsoncpp cost more than the rest of the call.
    static const std::string message = makeJsonString("getCurrentTime", "");
    std::string reply = callJava(message);
    // Hosts answer with epoch milliseconds, which overflow 32-bit arithmetic;
    // callers only compare two readings, so the low nine digits are enough.
    if (reply.size() > 9)
        reply = reply.substr(reply.size() - 9);
    return stringToLong(reply);
}

void Globe::sleep(long milliseconds)
{
    send("sleep", std::to_string(milliseconds));
}

void Globe::umengLogin(const std::string& userId)
{
    send("UmengLogin", userId);
}

void Globe::umengLogout()
{
    send("UmengLogout", "");
}

void Globe::umengEvent(const std::string& eventName, const std::string& eventInfos)
{
    Json::Value info(Json::objectValue);
    info["EventName"] = eventName;
    info["EventInfos"] = eventInfos;
    send("talkingGame", compact(info));
}

void Globe::startGame(const std::string& myGameId, const std::string& gameId, const std::string& gameArgs)
{
    // The analytics keys are fixed Chinese field names the host's reports
    // expect; like every fixed text they are kept in GBK and sent as UTF-8.
    Json::Value event(Json::objectValue);
    event[Texts::display(TextId::EventKeyRegionId)] = NetHander::regionId;
    event[Texts::display(TextId::EventKeyGameId)] = gameId;
    event[Texts::display(TextId::EventKeyAccount)] = NetHander::userId;
    umengEvent("startGame", compact(event));

    Json::Value info(Json::objectValue);
    info["gameArgs"] = gameArgs;
    info["gameId"] = gameId;
    info["key"] = NetHander::key;
    info["myGameId"] = myGameId;
    send("startGame", compact(info));
}

void Globe::recharge(const std::string& productId, const std::string& orderId, const std::string& iapId,
                     int currencyAmount, int virtualCurrencyAmount, const std::string& notifyUrl)
{
    Json::Value info(Json::objectValue);
    info["userId"] = NetHander::factUserId;
    info["productId"] = productId;
    info["orderId"] = orderId;
    info["iapId"] = iapId;
    info["currencyAmount"] = currencyAmount;
    info["virtualCurrencyAmount"] = virtualCurrencyAmount;
    info["payWay"] = "2";
    info["notifyUrl"] = notifyUrl;
    send("pay", compact(info));
}

void Globe::paySucceed(const std::string& orderId)
{
    send("orderStatistics", orderId);
}

void Globe::exitApplication()
{
    send("exit", "");
}

void Globe::setForceGS(const std::string& url)
{
    send("setForceGS", url);
}

std::string Globe::getSJCKConnectStr()
{
    return send("getSJCKConnectStr", "");
}

std::string Globe::makeQRCodeInfo(const std::string& content, int width, int height, int color,
                                  const std::string& savePath)
{
    Json::Value info(Json::objectValue);
    info["color"] = std::to_string(color);
    info["content"] = content;
    info["height"] = std::to_string(height);
    info["savePath"] = savePath;
    info["width"] = std::to_string(width);
    return compact(info);
}

std::string Globe::getQRCode(const std::string& info)
{
    return send("getQRCode", info);
}
