/*
 * Runs the real home screens against a service started for each test, with a simulated host,
 * scratch stores and a virtual clock. SetUp() notes the program's statics, brings up stores,
 * service, host and transport, and registers the screens last; TearDown() takes the screens down
 * first and puts the statics back near its end. Requests and downloads take real time, so frame()
 * waits for them before each step, and the other waits, key presses and page openers build on it.
 * The account helpers talk to the service without a screen. Trace events, log lines and sent URLs
 * are gathered under mutexes and read back as copies or yes-or-no answers.
 */
#include "HomeFixture.h"

#include "PicturePackPaths.h"

#include "app/Globe.h"
#include "app/SaveData.h"
#include "app/Trace.h"
#include "download/Download.h"
#include "download/DownloadResTemplate.h"
#include "net/JsonRead.h"
#include "screens/home/HintScreen.h"
#include "screens/home/HomePageScreen.h"
#include "screens/home/StartScreen.h"
#include "ui/MyLayer.h"
#include "ui/MyPageView.h"
#include "ui/MySprite.h"
#include "ui/MyVideoPlayer.h"
#include "ui/ScreenManager.h"

#include "stage/FileUtils.h"
#include "stage/HttpClient.h"
#include "stage/Label.h"
#include "stage/Log.h"
#include "stage/TextureCache.h"

#include <chrono>

namespace hometest {

std::string HomeTest::s_pictureDir;
int ProbeScreen::s_built = 0;

namespace {

// The longest single wait for requests or downloads, so that a stuck one cannot hold up a test for
// good.
constexpr std::chrono::milliseconds kNetworkBound(5000);

// SavedStatics copies these values in list order and writes them back by index, so the order must
// be the same at every call. A static that is not listed keeps what a test gave it.
std::vector<std::string*> sessionValues()
{
    return {&NetHander::serverUrl,      &NetHander::key,           &NetHander::brisoltUrl,
            &NetHander::appId,          &NetHander::appKey,        &NetHander::bossId,
            &NetHander::factUserId,     &NetHander::userId,        &NetHander::loginUserId,
            &NetHander::thirdUserId,    &NetHander::portVersion,   &NetHander::apkVersonCode,
            &NetHander::apkVersionName, &NetHander::hotVersion,    &NetHander::deviceType,
            &NetHander::deviceMode,     &NetHander::systemVersion, &NetHander::networkOperator,
            &NetHander::simOperator,    &NetHander::gameId,        &NetHander::regionId,
            &NetHander::regionIdList,   &SaveData::s_phoneNumber,  &SaveData::s_password};
}

// Answers of one request, for the account set-up of a test.
class Receiver : public Callback {
public:
    // Only the latest answer is kept; a second one would overwrite the first.
    void call(const std::string& data, const std::string& tag) override
    {
        answered = true;
        body = data;
        answerTag = tag;
    }
    bool answered = false;
    std::string body;
    std::string answerTag;
};

// Every home-screen static back to how a fresh process has it.
void resetHomeStatics()
{
    Globe::s_config = Globe::Config();
    Globe::s_isTouristFirstLogin = false;
    Globe::s_isPhoneNunFirstLogin = false;
    HomePageScreen::resetHomePageData();
    // A fresh process still has its first visit ahead. SetUp() lowers this flag afterwards, so
    // another reset during a test would make the login offer due again.
    HomePageScreen::s_isFirstInHomePage = true;
    HomePageScreen::s_userData = HomePageScreen::UserData();
    MyLayer::s_isSwitchToAssignPage = false;
    MyVideoPlayer::s_isUpdateVideo = false;
    HintScreen::s_hintType = HintScreen::HINT_TOURIST;
    Screen::s_keyIntervalTime = 0;
    Screen::clearAllRecordData();
    Screen::clearDownLoadSprite(nullptr);
    ScreenManager::s_saveScreenMap.clear();
    ScreenManager::s_curScreenId = START_SCREEN;
    // The factories are dropped too, so screens must be registered after this call.
    ScreenManager::clearScreenFactories();
}

}  // namespace

// TraceLog.

TraceLog::TraceLog()
{
    Trace::setSink([this](const Json::Value& event) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_events.push_back(event);
    });
}

// The sink holds this object's address and has to go before the members do. Clearing does not ask
// whose sink is set, so keep one TraceLog at a time.
TraceLog::~TraceLog() { Trace::setSink(nullptr); }

std::vector<Json::Value> TraceLog::events(const std::string& kind) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<Json::Value> out;
    for (const Json::Value& event : m_events) {
        if (event["ev"].asString() == kind)
            out.push_back(event);
    }
    return out;
}

std::vector<Json::Value> TraceLog::all() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_events;
}

std::vector<std::string> TraceLog::toasts() const
{
    std::vector<std::string> out;
    // events() takes the lock itself. Taking it here as well would deadlock, as a std::mutex
    // cannot be locked twice by one thread.
    for (const Json::Value& event : events("toast"))
        out.push_back(event["text"].asString());
    return out;
}

std::vector<std::string> TraceLog::requestTags() const
{
    std::vector<std::string> out;
    for (const Json::Value& event : events("request"))
        out.push_back(event["tag"].asString());
    return out;
}

void TraceLog::clear()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_events.clear();
}

// LogLines.

LogLines::LogLines()
{
    m_id = stage::addLogSink([this](const std::string& line) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_lines.push_back(line);
    });
}

LogLines::~LogLines() { stage::removeLogSink(m_id); }

// The text must lie within a single line; one that runs over two logged lines is not found.
bool LogLines::contains(const std::string& text) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (const std::string& line : m_lines) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

// ProbeScreen.

bool ProbeScreen::init()
{
    if (!Screen::init())
        return false;
    // Counted only after the base class has come up, so s_built is the number of probes that
    // really started since SetUp() set it to 0.
    ++s_built;
    return true;
}

void ProbeScreen::back() { ScreenManager::backToPreviousScreen(this); }

// SavedStatics and StoreFiles.

SavedStatics::SavedStatics()
{
    for (std::string* value : sessionValues())
        m_session.push_back(*value);
    m_searchPaths = stage::FileUtils::getInstance().getSearchPaths();
    m_writablePath = stage::FileUtils::getInstance().getWritablePath();
}

SavedStatics::~SavedStatics()
{
    std::vector<std::string*> values = sessionValues();
    for (size_t i = 0; i < values.size(); ++i)
        *values[i] = m_session[i];
    stage::FileUtils::getInstance().setSearchPaths(m_searchPaths);
    stage::FileUtils::getInstance().setWritablePath(m_writablePath);
    // These statics have no saved copy: they go to their fresh-process values, whatever they held
    // before.
    resetHomeStatics();
}

StoreFiles::StoreFiles(const std::string& directory)
    : settings(directory + "/settings.db"),
      credentials(directory + "/credentials.db", directory + "/credentials.key")
{
    SaveData::useStores(&settings, &credentials);
}

// SaveData was given the addresses of the two members. The body of a destructor runs before its
// members are destroyed, so the pointers are withdrawn in time.
StoreFiles::~StoreFiles() { SaveData::useStores(nullptr, nullptr); }

// HomeTest.

void HomeTest::SetUpTestSuite()
{
    // One directory for every run of the fixture's programs (each test runs in
    // a process of its own), so the service draws its pictures once; a
    // second service finds them drawn, and one drawn at the same time is
    // renamed into place whole.
    s_pictureDir = std::string(NIMBARRA_BINARY_DIR) + "/tests/home-pictures";
}

void HomeTest::TearDownTestSuite() {}

void HomeTest::SetUp()
{
    // This comes before everything that changes the session values or the file paths, or the
    // changed ones would be restored at the end.
    m_saved = std::make_unique<SavedStatics>();
    // The log is read through LogLines where a test needs it.
    stage::setLogToStderr(false);
    director().reset();
    // Time moves with the frames and not with the wall clock, so a test's waits are the same on a
    // slow machine.
    director().useVirtualClock();

    m_writable = std::make_unique<ScratchDirectory>();
    stage::FileUtils& files = stage::FileUtils::getInstance();
    // Emptied first, so that pictures are found through the pack's paths and not through
    // leftovers.
    files.setSearchPaths({});
    picturepack::addPicturePackSearchPaths();
    files.setWritablePath(m_writable->path() + "/");
    stage::TextureCache::getInstance().removeAllTextures();
    m_stores = std::make_unique<StoreFiles>(m_writable->path());

    m_serviceData = std::make_unique<ScratchDirectory>();
    nimbarra::service::ServiceOptions options;
    options.dataDir = m_serviceData->path();
    options.pictureDir = s_pictureDir;
    options.demoSmsCode = kSmsCode;
    options.testControl = true;
    options.logSink = [](const std::string&) {};
    m_service = std::make_unique<nimbarra::service::Service>(options);
    ASSERT_GT(m_service->start(), 0) << m_service->lastError();

    SimulatedHost::Options hostOptions;
    // The host passes on the service's address, so the service has to be started before it.
    // Session and account data are loaded only when both are in place.
    hostOptions.serverUrl = m_service->baseUrl();
    hostOptions.dataDir = m_writable->path();
    m_host = std::make_unique<SimulatedHost>(hostOptions);
    m_hostScope = std::make_unique<HostBridge::Scope>(m_host.get());

    // Every request goes out over real HTTP; only its full URL is noted on
    // the way, since the trace leaves the account requests' queries out.
    NetHander::setTransportForTesting([this](stage::HttpRequest* request) {
        {
            // The URL is noted before the check for held endpoints, so sentUrls() also lists a
            // request that has not left yet.
            std::lock_guard<std::mutex> lock(m_urlLock);
            m_urls.push_back(request->getUrl());
        }
        for (const std::string& endpoint : m_heldEndpoints) {
            if (request->getTag() == endpoint) {
                // The entry in m_held keeps the request alive until it is released or the test
                // ends.
                m_held.emplace_back(request);
                return;
            }
        }
        stage::HttpClient::getInstance().send(request);
    });

    resetHomeStatics();
    NetHander::getInfo();
    SaveData::loadData();
    // The tourist's login offer on the first visit would cover every home page;
    // the tests of the offer ask for it.
    HomePageScreen::s_isFirstInHomePage = false;
    // Only these two are registered here; a test that leads to another screen adds its factory
    // after this SetUp().
    ScreenManager::setScreenFactory(START_SCREEN, [] { return new StartScreen(); });
    ScreenManager::setScreenFactory(HOME_PAGE_SCREEN, [] { return new HomePageScreen(); });
    ProbeScreen::s_built = 0;
}

void HomeTest::TearDown()
{
    // The screens go first: their destructors close their NetHanders, so the
    // answers still on their way find no one.
    dropScreens();
    // The hook captures this fixture, so it is removed while the fixture is still whole. Requests
    // still held are then dropped without being sent.
    NetHander::setTransportForTesting(nullptr);
    m_held.clear();
    stage::HttpClient& client = stage::HttpClient::getInstance();
    client.waitForAllCompleted(kNetworkBound);
    client.dispatchCompleted();
    // Kept-alive connections would hold the service's workers until they time out.
    client.shutdown();
    client.dispatchCompleted();
    if (m_service)
        m_service->stop();
    // The scope was given the host's bare pointer and must end before the host does.
    m_hostScope.reset();
    m_host.reset();
    stage::TextureCache::getInstance().removeAllTextures();
    m_stores.reset();
    // The statics are put back only after screens, host and stores are gone, so none of them can
    // change the restored values.
    m_saved.reset();
    stage::setLogToStderr(true);
}

void HomeTest::dropScreens()
{
    director().reset();
    stage::HttpClient& client = stage::HttpClient::getInstance();
    client.waitForAllCompleted(kNetworkBound);
    client.dispatchCompleted();
    // Fewer than one running means none: the list is cleared only after the wait for the
    // downloads, which share it.
    Download::waitUntilRunningBelow(1, kNetworkBound);
    DownloadResTemplate::closeUnfinishedAndClear();
    Screen::clearDownLoadSprite(nullptr);
}

// Makes one step of the main loop with the network drained first, so a test does not depend on how
// fast the service answers. What a step sends is waited for at the start of the next frame. Held
// requests never reach the client and do not count as pending, so frames go on while they are
// held.
void HomeTest::frame()
{
    stage::HttpClient& client = stage::HttpClient::getInstance();
    if (client.pendingCount() > 0)
        client.waitForAllCompleted(kNetworkBound);
    Download::waitUntilRunningBelow(1, kNetworkBound);
    director().mainLoopStep();
}

void HomeTest::frames(int count)
{
    for (int i = 0; i < count; ++i)
        frame();
}

// Sixty frames to the second, rounded to the nearest: 0.2 gives 12.5, cut to 12 frames, and
// anything under 1/120 second gives none.
void HomeTest::advance(double seconds) { frames(int(seconds * 60 + 0.5)); }

// The condition is tested before each frame and once more after the last: one that already holds
// costs no frame, and 3.0 seconds allow 180. It can run many times, so it should have no side
// effects.
bool HomeTest::runUntil(const std::function<bool()>& done, double seconds)
{
    const int limit = int(seconds * 60 + 0.5);
    for (int i = 0; i < limit; ++i) {
        if (done())
            return true;
        frame();
    }
    return done();
}

// Twelve frames pass before the key goes down and up, and one more lets it take effect. A press is
// therefore 13 frames, and press(code, 3) takes 39; count them in when a test measures time.
void HomeTest::pressKey(stage::KeyCode code)
{
    advance(0.2);
    director().dispatchKey(code, true);
    director().dispatchKey(code, false);
    frame();
}

void HomeTest::press(stage::KeyCode code, int times)
{
    for (int i = 0; i < times; ++i)
        pressKey(code);
}

void HomeTest::runStartScreen()
{
    stage::RefPtr<stage::Scene> scene = stage::Scene::create();
    stage::RefPtr<StartScreen> screen = stage::make<StartScreen>();
    // A failed ASSERT leaves only this function. openHomePage() would go on, find no home page and
    // return null.
    ASSERT_TRUE(screen->init());
    scene->addChild(screen.get());
    director().runWithScene(scene.get());
}

// Reaches the home page by way of the start screen, as a real run does, and waits for the user
// data, the end of the transition and a filled layer. Returns null when the page never came, so
// callers check the result first.
HomePageScreen* HomeTest::openHomePage()
{
    runStartScreen();
    EXPECT_TRUE(runUntil([this] {
        HomePageScreen* home = running<HomePageScreen>();
        return home && home->isUserDataLoaded() && !director().isInTransition();
    }));
    HomePageScreen* home = running<HomePageScreen>();
    if (home) {
        EXPECT_TRUE(waitForLayer(home));
    }
    return home;
}

HomePageScreen* HomeTest::openHomePageAs(const std::string& phone)
{
    makeTouristAccount();
    // The login's token has to be in the store before openHomePage() starts the screens.
    storeAccount(phone, makePhoneAccount(phone));
    return openHomePage();
}

void HomeTest::settle() { frames(12); }

void HomeTest::pressItem(Screen* screen, MyButton* item)
{
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(screen->changeFocus(item));
    // A list takes half a second to bring the item into view.
    advance(0.6);
    pressKey(stage::KeyCode::Enter);
}

Screen* HomeTest::runningScreen() const
{
    stage::Scene* scene = director().getRunningScene();
    // Null during a transition, when two scenes may be on show. Waiting for a screen thus also
    // waits for the transition to end, and focused() gives null meanwhile.
    if (!scene || director().isInTransition())
        return nullptr;
    for (stage::Node* child : scene->getChildren()) {
        if (auto* screen = dynamic_cast<Screen*>(child))
            return screen;
    }
    return nullptr;
}

// Looks at direct children only and returns the first with this id, so a dialog opened over
// another dialog is found by passing that one as the screen.
Screen* HomeTest::dialogOver(Screen* screen, int id)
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

namespace {

// Walks the tree depth first, a parent before its children. The starting node itself is not
// collected, even when it is a label.
void collectLabels(const stage::Node* node, std::vector<stage::Label*>& out)
{
    for (stage::Node* child : node->getChildren()) {
        if (auto* label = dynamic_cast<stage::Label*>(child))
            out.push_back(label);
        collectLabels(child, out);
    }
}

}  // namespace

std::vector<std::string> HomeTest::textsOf(const stage::Node* node)
{
    std::vector<stage::Label*> labels;
    if (node)
        collectLabels(node, labels);
    std::vector<std::string> texts;
    for (const stage::Label* label : labels)
        texts.push_back(label->getString());
    return texts;
}

stage::Label* HomeTest::labelWith(const stage::Node* node, const std::string& text)
{
    std::vector<stage::Label*> labels;
    if (node)
        collectLabels(node, labels);
    for (stage::Label* label : labels) {
        if (label->getString() == text)
            return label;
    }
    return nullptr;
}

// Data is itself a string, so a JSON payload travels as text inside JSON and is parsed twice by
// the reader, as makePhoneAccount() does. A payload {"A":1} comes out as "Data":"{\"A\":1}".
std::string envelope(int result, int code, const std::string& description, const std::string& data)
{
    Json::Value value(Json::objectValue);
    value["Result"] = result;
    value["Code"] = code;
    value["Description"] = description;
    value["Data"] = data;
    return Json::FastWriter().write(value);
}

MySprite* HomeTest::focused() const
{
    Screen* screen = runningScreen();
    MyButton* button = screen ? screen->getFocusButton() : nullptr;
    return button ? button->asMySprite() : nullptr;
}

bool HomeTest::waitForLayer(HomePageScreen* home)
{
    return runUntil([home] {
        MyLayer* layer = home->getCurrentLayer();
        // Having items is not enough: the page view must be at rest and the tab shown must be the
        // current one, or the layer of the tab being left could pass.
        return layer && !layer->getSortedItems().empty() && home->getPageView()->getIsReset() &&
               home->getShownIndex() == HomePageScreen::s_curIndex;
    });
}

void HomeTest::focusTab(HomePageScreen* home, size_t index)
{
    ASSERT_LT(index, home->getTabItems().size());
    home->changeFocus(home->getTabItems()[index]);
    // The shown index follows the focus some frames later. Without this wait waitForLayer() could
    // be satisfied by the old tab.
    ASSERT_TRUE(runUntil([home, index] { return home->getShownIndex() == int(index); }));
    ASSERT_TRUE(waitForLayer(home));
}

// Sends one request without any screen or frame and returns the body of its answer. The tag must
// be the one the answer carries. It goes through the same transport hook, so a request to a held
// endpoint would stay unanswered here.
std::string HomeTest::ask(const std::function<void(NetHander&)>& send, const std::string& tag)
{
    Receiver receiver;
    stage::RefPtr<NetHander> hander = NetHander::create();
    hander->setCallBack(&receiver);
    send(*hander);
    stage::HttpClient& client = stage::HttpClient::getInstance();
    for (int attempt = 0; attempt < 100 && !receiver.answered; ++attempt) {
        client.waitForAllCompleted(kNetworkBound);
        client.dispatchCompleted();
    }
    // The receiver lives on this stack, so the NetHander is closed before the function returns and
    // leaves no callback to a dead object.
    hander->close();
    EXPECT_TRUE(receiver.answered) << tag;
    EXPECT_EQ(receiver.answerTag, tag);
    return receiver.body;
}

void HomeTest::makeTouristAccount()
{
    // Looks for the success code in the raw text, so it depends on the answer being written
    // without spaces.
    std::string body = ask([](NetHander& n) { n.autoLogin(NetHander::factUserId, "", 0); }, "AutoLogin.ashx");
    ASSERT_NE(body.find("\"Code\":0"), std::string::npos) << body;
}

std::string HomeTest::makePhoneAccount(const std::string& phone)
{
    // The code is asked for before the login uses it. kSmsCode fits because SetUp() gave the
    // service the same fixed code.
    ask([phone](NetHander& n) { n.sendVerificationCode(phone, "", ""); }, "GetVerificationCode.ashx");
    std::string body = ask([phone](NetHander& n) { n.login(phone, kSmsCode, "", ""); }, "Login.ashx");
    Json::Value envelope;
    Json::Value data;
    EXPECT_TRUE(JsonRead::parse(body, envelope)) << body;
    // The first parse opens the envelope, the second the text in its Data, where the login token
    // is stored under "Password".
    EXPECT_TRUE(JsonRead::parse(JsonRead::getString(envelope, "Data"), data)) << body;
    const std::string token = JsonRead::getString(data, "Password");
    EXPECT_FALSE(token.empty()) << body;
    return token;
}

void HomeTest::storeAccount(const std::string& phone, const std::string& token)
{
    SaveData::saveAccount(phone, token);
}

std::vector<std::string> HomeTest::sentUrls(const std::string& endpoint) const
{
    std::lock_guard<std::mutex> lock(m_urlLock);
    std::vector<std::string> out;
    for (const std::string& url : m_urls) {
        const std::string path = url.substr(0, url.find('?'));
        // Compares the end of the path, with the query cut off: "GetGameDetails.ashx" matches a
        // URL ending in "/GetGameDetails.ashx?GameId=1001".
        if (path.size() >= endpoint.size() && path.compare(path.size() - endpoint.size(), endpoint.size(), endpoint) == 0)
            out.push_back(url);
    }
    return out;
}

// Returns the first parameter of that name as it stands in the URL, without percent-decoding. From
// "x?Type=1&GameId=1001" the name "GameId" gives "1001". A missing parameter and an empty one both
// give "".
std::string HomeTest::queryValue(const std::string& url, const std::string& name)
{
    size_t question = url.find('?');
    if (question == std::string::npos)
        return "";
    std::string query = url.substr(question + 1);
    size_t start = 0;
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        const std::string parameter = query.substr(start, end - start);
        const size_t equals = parameter.find('=');
        // Without an equals sign substr() takes the whole parameter as the name, and the value is
        // then empty.
        if (parameter.substr(0, equals) == name)
            return equals == std::string::npos ? "" : parameter.substr(equals + 1);
        start = end + 1;
    }
    return "";
}

// Applies to requests made from now on whose tag equals the endpoint exactly; those already sent
// are not called back.
void HomeTest::holdRequests(const std::string& endpoint) { m_heldEndpoints.push_back(endpoint); }

void HomeTest::releaseHeldRequests()
{
    // Cleared first, so that new requests to these endpoints go straight out. The held ones are
    // sent through the client directly, past the hook, in the order they were made, and so are not
    // noted in m_urls a second time.
    m_heldEndpoints.clear();
    std::vector<stage::RefPtr<stage::HttpRequest>> held;
    held.swap(m_held);
    for (const stage::RefPtr<stage::HttpRequest>& request : held)
        stage::HttpClient::getInstance().send(request.get());
}

bool HomeTest::hostSaw(const std::string& order) const
{
    for (const SimulatedHost::Command& command : m_host->getCommands()) {
        if (command.order == order)
            return true;
    }
    return false;
}

}  // namespace hometest
