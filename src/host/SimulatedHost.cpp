#include "host/SimulatedHost.h"

#include "host/TwoColourPng.h"

#include "app/BuildSettings.h"
#include "app/Globe.h"
#include "app/Trace.h"
#include "net/JsonRead.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/HttpClient.h"
#include "stage/Image.h"
#include "stage/Log.h"
#include "ui/HostActionReceiver.h"

#include <json/json.h>
#include <qrencode.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>

namespace {

const char* const kAnalyticsOrders[] = {"UmengLogin", "UmengLogout", "talkingGame", "orderStatistics"};

std::string compact(const Json::Value& value)
{
    Json::FastWriter writer;
    return writer.write(value);
}

bool parseObject(const std::string& text, Json::Value& value)
{
    return JsonRead::parse(text, value) && value.isObject();
}

// The scheme, host and port of a URL, without a trailing "/".
std::string originOf(const std::string& url)
{
    size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return "";
    size_t pathStart = url.find('/', scheme + 3);
    return pathStart == std::string::npos ? url : url.substr(0, pathStart);
}

bool isHttpUrl(const std::string& url)
{
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// The decimal text of a QR request field, or `fallback` when it is none.
int decimalMember(const Json::Value& object, const char* name, int fallback)
{
    const std::string text = JsonRead::getString(object, name);
    if (text.empty())
        return fallback;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value < INT32_MIN || value > INT32_MAX)
        return fallback;
    return static_cast<int>(value);
}

}  // namespace

struct SimulatedHost::State {
    Options options;
    Settings settings;
    std::map<std::string, std::string> answers;
    std::vector<Command> commands;
    std::vector<Launch> launches;
    std::string forcedGpuServer;
    bool exitRequested = false;
    // Connection strings handed out so far.
    int pairingSessions = 0;
    CommandListener commandListener;
    ActionListener actionListener;
    AnalyticsListener analyticsListener;

    struct Work {
        double dueMs;
        std::function<void()> run;
    };
    std::vector<Work> pending;
    int frameObserver = 0;

    double nowMs() const { return stage::Director::getInstance().getTotalTime(); }

    void runDueWork()
    {
        const double now = nowMs();
        std::vector<Work> due;
        for (auto it = pending.begin(); it != pending.end();) {
            if (it->dueMs <= now) {
                due.push_back(std::move(*it));
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
        for (Work& work : due)
            work.run();
    }

    void after(double seconds, std::function<void()> run)
    {
        pending.push_back({nowMs() + seconds * 1000.0, std::move(run)});
    }

    void sendAction(const std::string& action, const std::string& data)
    {
        if (actionListener)
            actionListener(action, data);
        HostActionReceiver::myDoAction(action, data);
    }

    void recordAnalytics(const std::string& order, const std::string& info)
    {
        if (analyticsListener)
            analyticsListener(order, info);
        if (options.dataDir.empty())
            return;
        stage::FileUtils::getInstance().createDirectory(options.dataDir);
        Json::Value line(Json::objectValue);
        line["order"] = order;
        line["info"] = info;
        line["timeMs"] = static_cast<Json::Int64>(std::llround(nowMs()));
        std::ofstream out(options.dataDir + "/host-analytics.jsonl", std::ios::app | std::ios::binary);
        out << compact(line);
        if (!out)
            stage::log("simhost: analytics log not written");
    }
};

SimulatedHost::SimulatedHost(Options options) : m_state(std::make_shared<State>())
{
    m_state->options = std::move(options);
    const std::string origin = originOf(m_state->options.serverUrl);
    Json::Value region(Json::objectValue);
    region["id"] = 755;
    region["name"] = "\xE6\xB7\xB1\xE5\x9C\xB3" "1\xE5\x8C\xBA";  // the region's display name
    region["gsm_addr"] = "127.0.0.1";
    region["gsm_addr_backup"] = "127.0.0.1";
    region["gsm_port"] = 9049;
    Json::Value regions(Json::arrayValue);
    regions.append(region);

    auto& answers = m_state->answers;
    answers["appId"] = BuildSettings::kAppId;
    answers["appKey"] = BuildSettings::kAppKey;
    answers["regionIdList"] = compact(regions);
    answers["getVersionCode"] = "1";
    answers["getVersionName"] = "1.0";
    answers["getUserId"] = "99999999111";
    answers["getBossId"] = "vo300";
    answers["getServerUrl"] = m_state->options.serverUrl;
    answers["getThirdUserId"] = "99999999111";
    answers["getHotVersion"] = "1";
    answers["getDeviceType"] = "1";
    answers["getDeviceMode"] = "Nimbarra :Simulator";
    answers["getSystemVersion"] = "9";
    answers["getYunServer"] = origin;
    answers["getNetworkOperator"] = "";
    answers["getSimOperator"] = "";

    std::weak_ptr<State> weak = m_state;
    m_state->frameObserver = stage::Director::getInstance().addFrameObserver([weak](float) {
        if (auto state = weak.lock())
            state->runDueWork();
    });
}

SimulatedHost::~SimulatedHost()
{
    stage::Director::getInstance().removeFrameObserver(m_state->frameObserver);
    HostBridge::clearActive(this);
}

bool SimulatedHost::loadConfig(const std::string& path, std::string& error)
{
    std::string text;
    std::string why;
    if (!stage::FileUtils::getInstance().readFileUpTo(path, kMaxConfigBytes, text, why)) {
        error = "cannot read the host configuration " + path + ": " + why;
        return false;
    }
    if (!loadConfigText(text, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// Reads a configuration over `settings` and `answers`; false with `error` at
// the first value that is missing its type or range (the two are then half
// changed, so callers pass copies).
bool SimulatedHost::readConfig(const std::string& text, Settings& settings,
                               std::map<std::string, std::string>& answers, std::string& error)
{
    Json::Value config;
    if (!parseObject(text, config)) {
        error = "the host configuration is not a JSON object";
        return false;
    }
    for (const std::string& name : config.getMemberNames()) {
        const Json::Value& value = config[name];
        if (name == "answers") {
            if (!value.isObject()) {
                error = "\"answers\" must be an object of texts";
                return false;
            }
            for (const std::string& order : value.getMemberNames()) {
                if (!value[order].isString()) {
                    error = "answer \"" + order + "\" must be a text";
                    return false;
                }
                answers[order] = value[order].asString();
            }
        } else if (name == "startGameCallbackDelay" || name == "payNotifyDelay") {
            if (!value.isNumeric() || !std::isfinite(value.asDouble()) || value.asDouble() > kMaxDelaySeconds) {
                error = "\"" + name + "\" must be a number of seconds up to " + std::to_string(int(kMaxDelaySeconds));
                return false;
            }
            (name == "startGameCallbackDelay" ? settings.startGameCallbackDelay : settings.payNotifyDelay) =
                value.asDouble();
        } else if (name == "payNotify" || name == "makeQrCode") {
            if (!value.isBool()) {
                error = "\"" + name + "\" must be true or false";
                return false;
            }
            (name == "payNotify" ? settings.payNotify : settings.makeQrCode) = value.asBool();
        } else if (name == "payOutcome") {
            const std::string outcome = value.isString() ? value.asString() : "";
            if (outcome == "paid") {
                settings.payOutcome = PayOutcome::Paid;
            } else if (outcome == "failed") {
                settings.payOutcome = PayOutcome::Failed;
            } else if (outcome == "never") {
                settings.payOutcome = PayOutcome::Never;
            } else {
                error = "\"payOutcome\" must be \"paid\", \"failed\" or \"never\"";
                return false;
            }
        } else if (name == "connectString" || name == "qrCodeReply") {
            if (!value.isString()) {
                error = "\"" + name + "\" must be a text";
                return false;
            }
            (name == "connectString" ? settings.connectString : settings.qrCodeReply) = value.asString();
        } else if (name == "clockBaseMs") {
            // isInt64 first: asLargestInt throws for a whole number past 2^63.
            if (!value.isIntegral() || !value.isInt64() || value.asInt64() < 0 ||
                value.asInt64() > kMaxClockBaseMs) {
                error = "\"clockBaseMs\" must be a whole number of milliseconds from 0 to " +
                        std::to_string(kMaxClockBaseMs) + " (the end of the year 9999)";
                return false;
            }
            settings.clockBaseMs = value.asLargestInt();
        } else {
            error = "unknown setting \"" + name + "\"";
            return false;
        }
    }
    if (settings.payNotifyDelay < 0) {
        error = "\"payNotifyDelay\" must not be negative";
        return false;
    }
    return true;
}

bool SimulatedHost::loadConfigText(const std::string& text, std::string& error)
{
    // Everything is checked before anything is applied, so a bad file leaves
    // the host as it was.
    Settings settings = m_state->settings;
    std::map<std::string, std::string> answers = m_state->answers;
    if (!readConfig(text, settings, answers, error))
        return false;
    m_state->settings = settings;
    m_state->answers = std::move(answers);
    return true;
}

bool SimulatedHost::checkConfigText(const std::string& text, std::string& error)
{
    Settings settings;
    std::map<std::string, std::string> answers;
    return readConfig(text, settings, answers, error);
}

std::string SimulatedHost::call(const std::string& message)
{
    State& state = *m_state;
    Json::Value command;
    if (!parseObject(message, command) || !command["order"].isString() || !command["info"].isString()) {
        stage::log("simhost: malformed command ignored");
        return "";
    }
    const std::string order = command["order"].asString();
    const std::string info = command["info"].asString();

    Json::Value details;
    const bool structured = parseObject(info, details);
    const Command seen{order, Trace::hostInfoWithoutSecrets(order, info)};
    state.commands.push_back(seen);
    if (state.commandListener)
        state.commandListener(seen);

    if (order == "getCurrentTime")
        return std::to_string(clockMs());
    if (order == "sleep")
        return "";  // the desktop has no platform view to wait for
    for (const char* analytics : kAnalyticsOrders) {
        if (order == analytics) {
            state.recordAnalytics(order, info);
            return "";
        }
    }
    if (order == "startGame") {
        Launch launch{JsonRead::getString(details, "myGameId"), JsonRead::getString(details, "gameId"), state.nowMs()};
        state.launches.push_back(launch);
        stage::log("simhost: startGame myGameId=%s gameId=%s server=%s", launch.myGameId.c_str(), launch.gameId.c_str(),
                   state.forcedGpuServer.empty() ? "(the service's choice)" : state.forcedGpuServer.c_str());
        if (state.settings.startGameCallbackDelay >= 0) {
            std::weak_ptr<State> weak = m_state;
            state.after(state.settings.startGameCallbackDelay, [weak] {
                if (auto alive = weak.lock())
                    alive->sendAction("startGameCallBack", "");
            });
        }
        return "";
    }
    if (order == "pay") {
        const std::string orderId = JsonRead::getString(details, "orderId");
        const std::string notifyUrl = JsonRead::getString(details, "notifyUrl");
        stage::log("simhost: pay order %s", orderId.c_str());
        if (!state.settings.payNotify || state.settings.payOutcome == PayOutcome::Never) {
            stage::log("simhost: pay order %s is left unfinished", orderId.c_str());
            return "";
        }
        if (!isHttpUrl(notifyUrl)) {
            stage::log("simhost: pay order %s has no usable notify address", orderId.c_str());
            return "";
        }
        std::string url = notifyUrl;
        url += notifyUrl.find('?') == std::string::npos ? "?" : "&";
        url += "orderId=" + Globe::UrlEncode(orderId);
        // The provider's word for a declined payment.
        if (state.settings.payOutcome == PayOutcome::Failed)
            url += "&PayResult=1";
        state.after(state.settings.payNotifyDelay, [url, orderId] {
            // Through the stage client, so a headless run waits for the
            // notification like for any other transfer in flight.
            auto request = stage::HttpRequest::create();
            request->setRequestType(stage::HttpRequest::Type::Get);
            request->setUrl(url);
            request->setTag("hostPayNotify");
            request->setResponseCallback(nullptr, [orderId](stage::HttpResponse* response) {
                stage::log("simhost: payment of order %s notified, status %ld", orderId.c_str(),
                           response->isSucceed() ? response->getResponseCode() : -1L);
            });
            stage::HttpClient::getInstance().send(request.get());
        });
        return "";
    }
    if (order == "exit") {
        state.exitRequested = true;
        return "";
    }
    if (order == "setForceGS") {
        state.forcedGpuServer = info;
        // A real host would stream the next games from this server.
        if (info.empty())
            stage::log("simhost: the streaming server is chosen by the service again");
        else
            stage::log("simhost: the next games stream from %s", info.c_str());
        return "";
    }
    if (order == "getSJCKConnectStr") {
        if (state.settings.connectString)
            return *state.settings.connectString;
        // A session of its own for every pairing, as a host hands out.
        return "device=" + state.answers["getUserId"] + "&session=" + std::to_string(++state.pairingSessions);
    }
    if (order == "getQRCode") {
        const std::string savePath = JsonRead::getString(details, "savePath");
        const std::string configured = state.settings.qrCodeReply.value_or("");
        if (!state.settings.makeQrCode || !structured || savePath.empty())
            return configured;
        const std::string content = JsonRead::getString(details, "content");
        const int width = decimalMember(details, "width", 0);
        const int height = decimalMember(details, "height", 0);
        const int color = decimalMember(details, "color", -1);
        if (!writeQrPicture(content, width, height, color, savePath)) {
            stage::log("simhost: no QR picture made for %s", savePath.c_str());
            return configured;
        }
        return state.settings.qrCodeReply.value_or(savePath);
    }
    auto answer = state.answers.find(order);
    if (answer != state.answers.end())
        return answer->second;
    stage::log("simhost: unknown command %s", order.c_str());
    return "";
}

long long SimulatedHost::clockMs() const
{
    // The director's time only grows, but a run can be long: past a million
    // years it stops, so the sum never leaves 64-bit range.
    constexpr double kLongestRunMs = 1e6 * 365.25 * 86400e3;
    const double now = m_state->nowMs();
    const double elapsed = now > 0 ? std::min(now, kLongestRunMs) : 0;
    return m_state->settings.clockBaseMs + std::llround(elapsed);
}

void SimulatedHost::setCommandListener(CommandListener listener)
{
    m_state->commandListener = std::move(listener);
}

void SimulatedHost::setActionListener(ActionListener listener)
{
    m_state->actionListener = std::move(listener);
}

void SimulatedHost::setAnalyticsListener(AnalyticsListener listener)
{
    m_state->analyticsListener = std::move(listener);
}

void SimulatedHost::sendAction(const std::string& action, const std::string& data)
{
    m_state->sendAction(action, data);
}

std::string SimulatedHost::answerFor(const std::string& order) const
{
    auto answer = m_state->answers.find(order);
    return answer == m_state->answers.end() ? std::string() : answer->second;
}

const SimulatedHost::Settings& SimulatedHost::getSettings() const
{
    return m_state->settings;
}

const std::vector<SimulatedHost::Command>& SimulatedHost::getCommands() const
{
    return m_state->commands;
}

const std::vector<SimulatedHost::Launch>& SimulatedHost::getLaunches() const
{
    return m_state->launches;
}

const std::string& SimulatedHost::getForcedGpuServer() const
{
    return m_state->forcedGpuServer;
}

bool SimulatedHost::isExitRequested() const
{
    return m_state->exitRequested;
}

std::string SimulatedHost::getAnalyticsLogPath() const
{
    return m_state->options.dataDir.empty() ? std::string() : m_state->options.dataDir + "/host-analytics.jsonl";
}

size_t SimulatedHost::pendingWorkCount() const
{
    return m_state->pending.size();
}

bool SimulatedHost::writeQrPicture(const std::string& content, int width, int height, int argb,
                                   const std::string& path)
{
    if (width <= 0 || height <= 0 || width > stage::Image::kMaxDimension || height > stage::Image::kMaxDimension)
        return false;
    QRcode* code = QRcode_encodeString(content.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code)
        return false;
    const int modules = code->width;
    const int quietZone = 4;
    const int scale = std::min(width, height) / (modules + 2 * quietZone);
    if (scale < 1) {
        QRcode_free(code);
        return false;
    }
    const int left = (width - modules * scale) / 2;
    const int top = (height - modules * scale) / 2;
    std::vector<bool> dark(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int mx = x >= left ? (x - left) / scale : -1;
            const int my = y >= top ? (y - top) / scale : -1;
            // The low bit of each module byte is set for a dark module.
            dark[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                mx >= 0 && my >= 0 && mx < modules && my < modules && (code->data[my * modules + mx] & 1);
        }
    }
    QRcode_free(code);

    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0)
        stage::FileUtils::getInstance().createDirectory(path.substr(0, slash));
    return host::writeTwoColourPng(path, width, height, dark, static_cast<uint32_t>(argb));
}
