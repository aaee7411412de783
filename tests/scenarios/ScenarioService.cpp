/*
 * Runs a service inside the test process, on a temporary data directory that lives as long as the
 * object, and makes accounts on it through the core's own network client. `start()` has to succeed
 * first: it sets the port that `hostConfig()` writes out and the simulated host under which the
 * requests run. Each account call goes through `ask()`, which turns the client's callback into a
 * plain return value. The token from a phone login then goes into a simulator data directory
 * through stores lent to `SaveData`, whose state is static.
 */
#include "ScenarioService.h"

#include "app/SaveData.h"
#include "net/Callback.h"
#include "net/JsonRead.h"
#include "net/NetHander.h"

#include "stage/HttpClient.h"
#include "stage/Log.h"
#include "stage/Settings.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace {

// Given to the service as its demo code and sent back by `makePhoneAccount()`, so both sides must
// use this one constant.
constexpr const char* kSmsCode = "123456";

class Answer : public Callback {
public:
    void call(const std::string& data, const std::string& tag) override
    {
        answered = true;
        body = data;
        (void)tag;
    }
    bool answered = false;
    std::string body;
};

// Returns an empty string when the directory can't be made; the destructor checks for that before
// removing anything.
std::string makeTemporaryDirectory()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "nimbarra-scenario-service-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // `mkdtemp` overwrites the X's in place, so it needs a writable buffer with a terminator,
    // which the string's iterators don't supply.
    buffer.push_back('\0');
    return ::mkdtemp(buffer.data()) ? std::string(buffer.data()) : std::string();
}

// The core's stores on the files of a data directory.
struct Stores {
    explicit Stores(const std::string& dir)
        : settings(dir + "/settings.db"), credentials(dir + "/credentials.db", dir + "/credentials.key")
    {
        // `SaveData` gets pointers to this object's members, so the destructor has to take them
        // back. Two overlapping instances would clash: the first to end detaches the other's
        // stores too.
        SaveData::useStores(&settings, &credentials);
    }
    ~Stores() { SaveData::useStores(nullptr, nullptr); }
    stage::SettingsStore settings;
    stage::CredentialStore credentials;
};

}  // namespace

ScenarioService::ScenarioService() : m_dataDir(makeTemporaryDirectory()) { stage::setLogToStderr(false); }

ScenarioService::~ScenarioService()
{
    // Kept-alive connections of this process would hold the service's workers.
    stage::HttpClient::getInstance().shutdown();
    stage::HttpClient::getInstance().dispatchCompleted();
    stop();
    // The scope was built on the host's raw pointer, so it goes first.
    m_scope.reset();
    m_host.reset();
    // With an error code, `remove_all` reports a file system failure without throwing out of the
    // destructor.
    std::error_code ignored;
    if (!m_dataDir.empty())
        std::filesystem::remove_all(m_dataDir, ignored);
    stage::setLogToStderr(true);
}

int ScenarioService::start(int port)
{
    stage::HttpClient::getInstance().shutdown();
    stage::HttpClient::getInstance().dispatchCompleted();
    nimbarra::service::ServiceOptions options;
    options.port = port;
    options.dataDir = m_dataDir;
    options.pictureDir = NIMBARRA_SIM_PICTURE_DIR;
    options.demoSmsCode = kSmsCode;
    options.logSink = [](const std::string&) {};
    m_service = std::make_unique<nimbarra::service::Service>(options);
    m_port = m_service->start();
    if (m_port < 0)
        return -1;
    // Done on the first successful start only; a later `start()` keeps this host and scope.
    if (!m_host) {
        // The core's client, for making the accounts: the session values
        // come from a simulated host that names this service.
        SimulatedHost::Options hostOptions;
        hostOptions.serverUrl = m_service->baseUrl();
        m_host = std::make_unique<SimulatedHost>(hostOptions);
        m_scope = std::make_unique<HostBridge::Scope>(m_host.get());
        NetHander::getInfo();
    }
    return m_port;
}

void ScenarioService::stop()
{
    if (m_service)
        m_service->stop();
}

// Members of `extra` replace top-level ones whole: `{"connectString": ""}` lands beside `answers`,
// but an `answers` of its own would drop `getServerUrl`.
std::string ScenarioService::hostConfig(const std::string& extra) const
{
    Json::Value config;
    config["answers"]["getServerUrl"] = "http://127.0.0.1:" + std::to_string(m_port) + "/VO300_Api/Nimbarra/";
    Json::Value members;
    if (!extra.empty()) {
        EXPECT_TRUE(JsonRead::parse(extra, members) && members.isObject()) << extra;
        for (const std::string& name : members.getMemberNames())
            config[name] = members[name];
    }
    return Json::FastWriter().write(config);
}

// Nothing is written to `dataDir` unless both accounts succeed.
bool ScenarioService::storeLoggedIn(const std::string& dataDir, const std::string& phone)
{
    if (!makeTouristAccount())
        return false;
    const std::string token = makePhoneAccount(phone);
    if (token.empty())
        return false;
    storeAccount(dataDir, phone, token);
    return true;
}

std::string ScenarioService::ask(const char* tag, const std::function<void(NetHander&)>& send)
{
    // Declared before `hander`, so it outlives the object that was given its address.
    Answer answer;
    stage::RefPtr<NetHander> hander = NetHander::create();
    hander->setCallBack(&answer);
    send(*hander);
    stage::HttpClient& client = stage::HttpClient::getInstance();
    // Ends as soon as `Answer::call()` has run, or after 100 rounds.
    for (int attempt = 0; attempt < 100 && !answer.answered; ++attempt) {
        client.waitForAllCompleted(std::chrono::milliseconds(5000));
        client.dispatchCompleted();
    }
    hander->close();
    // Without an answer the test is marked failed but carries on, and the empty body makes the
    // callers report failure.
    EXPECT_TRUE(answer.answered) << tag;
    return answer.body;
}

bool ScenarioService::makeTouristAccount()
{
    const std::string body = ask("AutoLogin.ashx", [](NetHander& n) { n.autoLogin(kDevice, "", 0); });
    return body.find("\"Code\":0") != std::string::npos;
}

std::string ScenarioService::makePhoneAccount(const std::string& phone)
{
    ask("GetVerificationCode.ashx", [&](NetHander& n) { n.sendVerificationCode(phone, "", ""); });
    const std::string body = ask("Login.ashx", [&](NetHander& n) { n.login(phone, kSmsCode, "", ""); });
    Json::Value envelope;
    Json::Value data;
    // `Data` is a string that itself holds JSON, hence the second parse.
    if (!JsonRead::parse(body, envelope) || !JsonRead::parse(JsonRead::getString(envelope, "Data"), data))
        return "";
    return JsonRead::getString(data, "Password");
}

void ScenarioService::storeAccount(const std::string& dataDir, const std::string& phone, const std::string& token)
{
    // The stores' files lie directly in this directory, so it is made before they are opened.
    std::filesystem::create_directories(dataDir);
    Stores stores(dataDir);
    SaveData::saveAccount(phone, token);
}

std::string ScenarioService::storedPhone(const std::string& dataDir)
{
    Stores stores(dataDir);
    SaveData::loadData();
    return SaveData::s_phoneNumber;
}
