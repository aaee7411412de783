#include "net/NetHander.h"

#include "app/BuildSettings.h"
#include "app/Globe.h"
#include "app/Trace.h"
#include "net/Callback.h"
#include "stage/BuildPictures.h"
#include "stage/HttpClient.h"
#include "stage/Log.h"
#include "utils/Md5.h"

#include <cstdint>
#include <cstring>
#include <typeinfo>

const char* const NetHander::kCheckupPath = "/api.php/Checkup/gamestart/";

std::string NetHander::serverUrl = BuildSettings::kServiceUrl;
std::string NetHander::key = BuildSettings::kSignKey;
std::string NetHander::brisoltUrl = std::string("https://") + BuildSettings::kCheckupHost + NetHander::kCheckupPath;
std::string NetHander::appId = BuildSettings::kAppId;
std::string NetHander::appKey = BuildSettings::kAppKey;
std::string NetHander::bossId = "vo300";
std::string NetHander::factUserId = "99999999111";
std::string NetHander::userId = "";
std::string NetHander::loginUserId = "";
std::string NetHander::thirdUserId = "99999999111";
std::string NetHander::portVersion = "3.0";
std::string NetHander::apkVersonCode = "1";
std::string NetHander::apkVersionName = "1.0";
std::string NetHander::hotVersion = "1";
std::string NetHander::deviceType = "1";
std::string NetHander::deviceMode = "OPPO :OPPO R11";
std::string NetHander::systemVersion = "5.1.1";
std::string NetHander::networkOperator = "";
std::string NetHander::simOperator = "";
std::string NetHander::gameId = "1";
std::string NetHander::regionId = "-1";
std::string NetHander::regionIdList = BuildSettings::kRegionList;

namespace {

// Connect and read time-outs of every service request, in seconds.
constexpr int kTimeoutSeconds = 20;

NetHander::TransportForTesting& transportForTesting()
{
    static NetHander::TransportForTesting transport;
    return transport;
}

}  // namespace

stage::RefPtr<NetHander> NetHander::create()
{
    auto hander = stage::make<NetHander>();
    if (!hander->init())
        return nullptr;
    return hander;
}

NetHander::NetHander() = default;

bool NetHander::init()
{
    return Node::init();
}

void NetHander::setCallBack(Callback* receiver)
{
    callBack = receiver;
}

void NetHander::close()
{
    closed = true;
}

std::string NetHander::put(const std::string& url, const std::string& name, const std::string& value)
{
    return addParameter(url, name, value, value);
}

std::string NetHander::putEncode(const std::string& url, const std::string& name, const std::string& value)
{
    return addParameter(url, name, value, Globe::UrlEncode(value));
}

std::string NetHander::addParameter(const std::string& url, const std::string& name, const std::string& value,
                                    const std::string& valueInUrl)
{
    const bool first = url.find('?') == std::string::npos;
    if (first)
        signSource = value;
    else
        signSource += value;
    return url + (first ? "?" : "&") + name + "=" + valueInUrl;
}

std::string NetHander::startUrl(const char* endpoint)
{
    requestTag = endpoint;
    return serverUrl + requestTag;
}

void NetHander::signAndSend(std::string url, UrlLog urlLog)
{
    signSource += key;
    signSource = Md5::hex(signSource);
    url += "&sign=" + signSource;
    const std::string withoutQuery = url.substr(0, url.find('?'));
    switch (urlLog) {
    case UrlLog::Full:
        stage::log("httpUrl:%s", url.c_str());
        Trace::request(requestTag, url);
        break;
    case UrlLog::WithoutQuery:
        stage::log("httpUrl:%s", withoutQuery.c_str());
        Trace::request(requestTag, withoutQuery);
        break;
    case UrlLog::None:
        // Not logged, but a trace of what was sent still names it.
        Trace::request(requestTag, withoutQuery);
        break;
    }
    doSend(url);
}

void NetHander::doSend(const std::string& url)
{
    send(url, false, "");
}

void NetHander::postDoSend(const std::string& url, const std::string& /*ignored*/, const std::string& body)
{
    send(url, true, body);
}

void NetHander::send(const std::string& url, bool post, const std::string& body)
{
    auto request = stage::HttpRequest::create();
    request->setRequestType(post ? stage::HttpRequest::Type::Post : stage::HttpRequest::Type::Get);
    request->setUrl(url + "&sj=0");
    if (post)
        request->setRequestData(body.c_str(), std::strlen(body.c_str()));
    // The request retains this node, so a late answer still finds it alive;
    // closed then keeps it from reaching a receiver that is gone.
    request->setResponseCallback(this, [this](stage::HttpResponse* response) { callbackSend(this, response); });
    request->setTag(requestTag);

    stage::HttpClient& client = stage::HttpClient::getInstance();
    client.setTimeoutForConnect(kTimeoutSeconds);
    client.setTimeoutForRead(kTimeoutSeconds);
    if (transportForTesting())
        transportForTesting()(request.get());
    else
        client.send(request.get());
    responseData.clear();
}

void NetHander::callbackSend(stage::Ref* /*sender*/, stage::HttpResponse* response)
{
    // Only the low 32 bits of the address fit the format; they tell instances apart.
    stage::log("callbackSend:%x", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this) & 0xffffffffu));
    if (!response || closed)
        return;
    if (response->getResponseCode() != 200)
        stage::log("response code: %d", static_cast<int>(response->getResponseCode()));

    // Copies: the receiver may send again (which empties responseData) or
    // close this node while it handles the answer.
    const std::string tag = response->getHttpRequest() ? response->getHttpRequest()->getTag() : requestTag;
    Trace::response(tag, response->isSucceed() && !response->getResponseData().empty());
    if (response->isSucceed()) {
        const std::string body = response->getResponseData();
        responseData = body;
        if (callBack) {
            // The same request answered for the same kind of receiver shows
            // the same pictures: the ones its last answer asked for are
            // decoded on other threads while this one is handled.
            const std::string url = response->getHttpRequest() ? response->getHttpRequest()->getUrl() : std::string();
            Callback* receiver = callBack;
            stage::BuildPictures::build(std::string("answer ") + typeid(*receiver).name() + " " + url,
                                        [&] { receiver->call(body, tag); });
        }
    } else {
        stage::log("response failed");
        stage::log("error buffer: %s", response->getErrorBuffer().c_str());
        if (callBack)
            callBack->call(std::string(), tag);
    }
}

void NetHander::setTransportForTesting(TransportForTesting transport)
{
    transportForTesting() = std::move(transport);
}
