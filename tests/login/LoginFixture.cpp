/*
 * Runs screens on virtual time against a service in the same process and a fake host. SetUp clears
 * static state left by earlier tests, points files and stores at the test's own directories, then
 * starts the service and aims the network class at it; TearDown undoes this. Key presses, settle
 * and runUntil all advance through frames, which waits for network answers, steps the director,
 * moves the service's clock and gathers toasts. The two login helpers are the exception: they pump
 * the HTTP client directly, with no director step. The host's command list and the service's
 * request log each have their own mutex.
 */
#include "LoginFixture.h"

#include "PicturePackPaths.h"

#include "app/Globe.h"
#include "app/SaveData.h"
#include "net/Callback.h"
#include "net/NetHander.h"
#include "net/ParseTools.h"
#include "ui/HintDialogue.h"

#include "stage/FileUtils.h"
#include "stage/HttpClient.h"
#include "stage/Label.h"
#include "stage/Log.h"
#include "stage/NineSliceSprite.h"
#include "stage/Scene.h"
#include "stage/Settings.h"
#include "stage/TextureCache.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <utility>

namespace logintest {

namespace {

// Strings of every label below `node`.
void collectLabels(stage::Node* node, std::string& out)
{
    // Depth first: a label's text comes before that of labels below it, and pieces are joined with
    // no separator. The text of the starting node itself is not included.
    for (stage::Node* child : node->getChildren()) {
        if (auto* label = dynamic_cast<stage::Label*>(child))
            out += label->getString();
        collectLabels(child, out);
    }
}

bool succeeded(const std::string& answer)
{
    // A null envelope counts as failure, so an answer that yields no object is never dereferenced.
    stage::RefPtr<InterFaceObject> envelope = ParseTools::parseInterFaceObject(answer);
    return envelope && envelope->isSuccess();
}

}  // namespace

// RecordingHost

std::string RecordingHost::call(const std::string& message)
{
    Json::Value command;
    Json::Reader reader;
    if (!reader.parse(message, command) || !command.isObject())
        return "";
    std::string order = command["order"].asString();
    // Clock readings return before the lock and are not recorded, so a test's command list holds
    // only what the screens asked for. The answer is the director's total time in whole
    // milliseconds, as text.
    if (order == "getCurrentTime")
        return std::to_string(static_cast<long long>(stage::Director::getInstance().getTotalTime()));
    std::lock_guard<std::mutex> lock(m_lock);
    m_commands.push_back({order, command["info"].asString(), message});
    return "";
}

std::vector<RecordingHost::Command> RecordingHost::commandsNamed(const std::string& order) const
{
    // Copies are returned, so the caller's list stays valid once the lock is released and more
    // commands arrive.
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<Command> out;
    for (const Command& command : m_commands) {
        if (command.order == order)
            out.push_back(command);
    }
    return out;
}

std::vector<std::string> RecordingHost::orders() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<std::string> out;
    for (const Command& command : m_commands)
        out.push_back(command.order);
    return out;
}

void RecordingHost::forget()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_commands.clear();
}

// LoginTest

void LoginTest::SetUp()
{
    stage::setLogToStderr(false);
    stage::Director& d = director();
    d.reset();
    d.useVirtualClock();
    stage::FileUtils& files = stage::FileUtils::getInstance();
    m_previousSearchPaths = files.getSearchPaths();
    m_previousWritable = files.getWritablePath();
    // The earlier paths were saved above; emptying the list first leaves the picture pack's paths
    // as the only ones added here.
    files.setSearchPaths({});
    picturepack::addPicturePackSearchPaths();
    // This has to come before the stores are reset below, so that stores opened afterwards land in
    // this test's directory.
    files.setWritablePath(m_writable.path() + "/");
    stage::TextureCache::getInstance().removeAllTextures();
    m_hostScope = std::make_unique<HostBridge::Scope>(&m_host);

    Screen::s_keyIntervalTime = 0;
    Screen::s_isCancelWait = false;
    Screen::clearAllRecordData();
    Screen::clearDownLoadSprite(nullptr);
    ScreenManager::s_saveScreenMap.clear();
    Globe::s_isTouristFirstLogin = false;
    Globe::s_isPhoneNunFirstLogin = false;

    // The account is stored in stores of this test's own writable directory.
    stage::SettingsStore::resetInstance();
    stage::CredentialStore::resetInstance();
    SaveData::useStores(nullptr, nullptr);
    SaveData::s_phoneNumber.clear();
    SaveData::s_password.clear();

    nimbarra::service::ServiceOptions options;
    options.dataDir = m_serviceData.path();
    options.pictureDir = std::string(NIMBARRA_BINARY_DIR) + "/tests/login-pictures";
    options.demoSmsCode = kSmsCode;
    // The service reads an atomic copy of the time instead of asking the director. The copy only
    // moves at the end of each step in frames.
    options.clock = [this] { return m_clockSeconds.load(); };
    options.logSink = [this](const std::string& line) {
        std::lock_guard<std::mutex> lock(m_requestLock);
        m_requests.push_back(line);
    };
    m_service = std::make_unique<nimbarra::service::Service>(options);
    // The base URL below is read only after a successful start. A failure here skips the test
    // body, but TearDown still runs.
    ASSERT_GT(m_service->start(), 0) << m_service->lastError();

    NetHander::serverUrl = m_service->baseUrl();
    NetHander::factUserId = kDevice;
    NetHander::userId = kDevice;
    NetHander::thirdUserId = kDevice;
}

void LoginTest::TearDown()
{
    director().reset();
    // Answers still in flight are delivered (as failures) to nobody.
    stage::HttpClient::getInstance().shutdown();
    stage::HttpClient::getInstance().dispatchCompleted();
    if (m_service)
        m_service->stop();
    Screen::clearDownLoadSprite(nullptr);
    Screen::clearAllRecordData();
    Screen::s_isCancelWait = false;
    ScreenManager::s_saveScreenMap.clear();
    stage::TextureCache::getInstance().removeAllTextures();
    // Ends the scope opened in SetUp while the host it points to still exists.
    m_hostScope.reset();
    stage::FileUtils& files = stage::FileUtils::getInstance();
    files.setSearchPaths(m_previousSearchPaths);
    files.setWritablePath(m_previousWritable);
    stage::SettingsStore::resetInstance();
    stage::CredentialStore::resetInstance();
    NetHander::userId = "";
    stage::setLogToStderr(true);
}

void LoginTest::frames(int count)
{
    stage::HttpClient& http = stage::HttpClient::getInstance();
    for (int i = 0; i < count; ++i) {
        // Real waiting is limited to 5 s per frame, and virtual time stands still meanwhile. A
        // request served during this wait sees the service time set by the previous frame. After
        // 90 frames, 1.5 s, that clock has moved by one whole second.
        if (http.pendingCount() > 0)
            http.waitForCompleted(std::chrono::milliseconds(5000));
        director().mainLoopStep();
        m_clockSeconds = serviceNow();
        collectToasts();
    }
}

void LoginTest::settle(int maxFrames)
{
    // One more frame follows the loop even when nothing was in flight, so this runs at least one
    // and at most maxFrames + 1 frames.
    for (int i = 0; i < maxFrames && stage::HttpClient::getInstance().pendingCount() > 0; ++i)
        frames(1);
    frames(1);
}

bool LoginTest::runUntil(const std::function<bool()>& done, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i) {
        // Checked before each frame and once after the last, so a condition that already holds
        // costs no frame.
        if (done())
            return true;
        frames(1);
    }
    return done();
}

void LoginTest::pressKey(stage::KeyCode code)
{
    // 0.2 s is int(12.5) = 12 frames; with the one after the key, each press takes 13.
    advance(0.2);
    director().dispatchKey(code, true);
    director().dispatchKey(code, false);
    frames(1);
}

void LoginTest::pressKeys(const std::vector<stage::KeyCode>& codes)
{
    for (stage::KeyCode code : codes)
        pressKey(code);
}

void LoginTest::typeDigits(const std::string& digits)
{
    for (char c : digits)
        pressKey(stage::keyForDigit(c - '0'));
}

void LoginTest::runScreen(Screen* screen)
{
    stage::RefPtr<stage::Scene> scene = stage::Scene::create();
    scene->addChild(screen);
    director().runWithScene(scene.get());
    frames(1);
}

Screen* LoginTest::runningScreen() const
{
    stage::Scene* scene = director().getRunningScene();
    if (!scene)
        return nullptr;
    // The search goes on to the end, so the last Screen among the scene's children wins.
    Screen* found = nullptr;
    for (stage::Node* child : scene->getChildren()) {
        if (auto* screen = dynamic_cast<Screen*>(child))
            found = screen;
    }
    return found;
}

Screen* LoginTest::dialogOver(Screen* screen, int id)
{
    if (!screen)
        return nullptr;
    for (stage::Node* child : screen->getChildren()) {
        auto* dialog = dynamic_cast<Screen*>(child);
        if (dialog && dialog->getScreenId() == id)
            return dialog;
    }
    return nullptr;
}

void LoginTest::collectToasts()
{
    stage::Node* notification = director().getNotificationNode();
    if (!notification)
        return;
    std::vector<const void*> present;
    for (stage::Node* child : notification->getChildren()) {
        auto* toast = dynamic_cast<HintDialogue*>(child);
        // A toast without a background is not marked as seen, so it can still be recorded on a
        // later pass once it has one.
        if (!toast || !toast->getBackground())
            continue;
        present.push_back(toast);
        if (std::find(m_seenToasts.begin(), m_seenToasts.end(), toast) != m_seenToasts.end())
            continue;
        std::string text;
        collectLabels(toast, text);
        m_toasts.push_back(text);
    }
    // Replaced, not extended: a toast that stays up for ten frames is recorded once, while an
    // address that has gone from the list counts as new if a later toast is allocated there.
    m_seenToasts = present;
}

const std::vector<std::string>& LoginTest::toasts()
{
    collectToasts();
    return m_toasts;
}

void LoginTest::loginAsTourist()
{
    struct Receiver : Callback {
        void call(const std::string& answer, const std::string&) override { data = answer; }
        std::string data;
    } receiver;
    stage::RefPtr<NetHander> hander = NetHander::create();
    hander->setCallBack(&receiver);
    NetHander::userId = kDevice;
    hander->autoLogin(kDevice, "", 0);
    for (int i = 0; i < 300 && receiver.data.empty(); ++i) {
        stage::HttpClient::getInstance().waitForCompleted(std::chrono::milliseconds(5000));
        stage::HttpClient::getInstance().dispatchCompleted();
    }
    // The hander holds a plain pointer to the local receiver, so it is closed before the receiver
    // goes out of scope.
    hander->close();
    ASSERT_TRUE(succeeded(receiver.data)) << receiver.data;
}

void LoginTest::loginWithPhone(const std::string& phone)
{
    struct Receiver : Callback {
        void call(const std::string& answer, const std::string& tag) override { data[tag] = answer; }
        std::map<std::string, std::string> data;
    } receiver;
    stage::RefPtr<NetHander> hander = NetHander::create();
    hander->setCallBack(&receiver);
    auto wait = [&](const std::string& tag) {
        // Answers are filed by tag, which is the endpoint's name. The code request must be
        // answered before the login that uses the code is sent.
        for (int i = 0; i < 300 && receiver.data[tag].empty(); ++i) {
            stage::HttpClient::getInstance().waitForCompleted(std::chrono::milliseconds(5000));
            stage::HttpClient::getInstance().dispatchCompleted();
        }
    };
    hander->sendVerificationCode(phone, "", "");
    wait("GetVerificationCode.ashx");
    hander->login(phone, kSmsCode, "", "");
    wait("Login.ashx");
    hander->close();
    // On failure this returns from the helper only, not from the calling test, and leaves userId
    // unchanged.
    ASSERT_TRUE(succeeded(receiver.data["Login.ashx"])) << receiver.data["Login.ashx"];
    NetHander::userId = phone;
}

int LoginTest::requestCount(const std::string& endpoint) const
{
    std::lock_guard<std::mutex> lock(m_requestLock);
    int count = 0;
    // A prefix test whose true result adds one. The " user=" part makes the whole endpoint name
    // match: "Login" does not count "Login.ashx user=".
    for (const std::string& line : m_requests)
        count += line.rfind(endpoint + " user=", 0) == 0;
    return count;
}

}  // namespace logintest
