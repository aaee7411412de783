#include "ScreenFuzzer.h"

#include "net/JsonRead.h"
#include "net/NetHander.h"
#include "screens/home/ChoicenessLayer.h"
#include "screens/home/GameLayer.h"
#include "screens/home/SubjectLayer.h"
#include "screens/launch/GSChoiceScreen.h"
#include "screens/launch/GameDetailsScreen.h"
#include "ui/MyLayer.h"
#include "ui/ScreenManager.h"

#include "stage/DecodedPictures.h"
#include "stage/HttpClient.h"
#include "stage/Renderer.h"
#include "stage/Scene.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

namespace screenfuzz {

namespace {

// Half a second of frames after the answer: its toasts, dialogs, the
// requests it starts and the pictures it names come back in that time.
constexpr int kFramesAfterAnswer = 30;

// The endpoints whose real answers the targets start from, and how to ask
// for each (the demonstration account is logged in; ids from the catalogue).
struct RealRequest {
    const char* tag;
    std::function<void(NetHander&)> send;
};

std::vector<RealRequest> realRequests(const std::string& phone, const std::string& smsCode)
{
    return {
        {"AutoLogin.ashx", [](NetHander& n) { n.autoLogin(NetHander::factUserId, "", 0); }},
        {"GetConfig.ashx", [](NetHander& n) { n.getConfig(); }},
        {"GetMenuTab.ashx", [](NetHander& n) { n.getMenuTab(); }},
        {"GetUserData.ashx", [](NetHander& n) { n.getGameUserData(); }},
        {"GetMenu.ashx", [](NetHander& n) { n.getMenu(); }},
        {"GetGameList.ashx", [](NetHander& n) { n.getGameList(1); }},
        {"GetSubjectList.ashx", [](NetHander& n) { n.getSubjectList(); }},
        {"GetGameDetails.ashx", [](NetHander& n) { n.getGameDetails("1001"); }},
        {"GetGameToken.ashx", [](NetHander& n) { n.getGameToken(); }},
        {"SetGameFavoriteStatus.ashx", [](NetHander& n) { n.setGameFavoriteStatus("1003"); }},
        {"GetGPUList.ashx", [](NetHander& n) { n.getGPUList(); }},
        {"GetShopList.ashx", [](NetHander& n) { n.getShopList(); }},
        {"GetRechargeMoney.ashx", [](NetHander& n) { n.getOrderNum("D60"); }},
        {"GetOrderStage.ashx", [](NetHander& n) { n.getOrderStage("0"); }},
        {"ReceiveCodeAward.ashx", [](NetHander& n) { n.getReceiveCodeAward("NIMBARRA2024"); }},
        {"GetTaoBaoData.ashx", [](NetHander& n) { n.getTaoBaoData(); }},
        {"GetMiscellaneous.ashx", [](NetHander& n) { n.getMiscellaneous(2); }},
        {"GetUserDiamondData.ashx", [](NetHander& n) { n.getUserDiamondData(); }},
        {"GetUserVipData.ashx", [](NetHander& n) { n.getUserVipData(); }},
        {"SaveNickName.ashx", [](NetHander& n) { n.saveNickName("云端旅人"); }},
        {"GetPrefIcon.ashx", [](NetHander& n) { n.getPrefIcon(); }},
        {"SaveUserIcon.ashx", [](NetHander& n) { n.saveUserIcon(1); }},
        {"GetMyGameHistory.ashx", [](NetHander& n) { n.getMyGameHistory(); }},
        {"GetGameFavoriteList.ashx", [](NetHander& n) { n.getGameFavoriteList(); }},
        {"GetSubjectDetails.ashx", [](NetHander& n) { n.getSubjectDetails(2); }},
        {"GameStrategyList.ashx", [](NetHander& n) { n.getGameStrategyList("1001", 1); }},
        {"GetDataDetails.ashx", [](NetHander& n) { n.getDataDetails(1, 110); }},
        {"GetSearchList.ashx", [](NetHander& n) { n.getSearchList("X"); }},
        {"GetUserMessage.ashx", [](NetHander& n) { n.getUserMessage(2); }},
        {"GetVerificationCode.ashx", [phone](NetHander& n) { n.sendVerificationCode(phone, "", ""); }},
        {"Login.ashx", [phone, smsCode](NetHander& n) { n.login(phone, smsCode, "", ""); }},
    };
}

}  // namespace

ScreenFuzzer::ScreenFuzzer() = default;
ScreenFuzzer::~ScreenFuzzer() = default;

void ScreenFuzzer::keepTransfersOnThisMachine()
{
    // libcurl (requests, picture downloads) and the video decoder's HTTP
    // both honour these: a host an answer names that is not the loopback
    // host goes to a port where nothing listens, and is never looked up.
    const char* const kClosedPort = "http://127.0.0.1:9";
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        setenv(name, kClosedPort, 1);
    for (const char* name : {"no_proxy", "NO_PROXY"})
        setenv(name, "127.0.0.1,localhost", 1);
}

void ScreenFuzzer::SetUp()
{
    keepTransfersOnThisMachine();
    hometest::HomeTest::SetUp();
    // Answers come over loopback HTTP as they would from the network; no
    // test holds requests back here.
    NetHander::setTransportForTesting([this](stage::HttpRequest* request) {
        if (request->getTag() != m_unsentTag)
            stage::HttpClient::getInstance().send(request);
    });
    openHomePageAs(kDemoPhone);
    askRealAnswers();
    m_config = Globe::s_config;
    m_userData = HomePageScreen::s_userData;
    m_baseline = std::make_unique<hometest::SavedStatics>();
    m_renderer = std::make_unique<stage::Renderer>(480, 270);
    endInput();
    findTabs();
}

void ScreenFuzzer::TearDown()
{
    endInput();
    m_renderer.reset();
    m_baseline.reset();
    hometest::HomeTest::TearDown();
}

void ScreenFuzzer::askRealAnswers()
{
    for (const RealRequest& request : realRequests(kPhone, kSmsCode)) {
        std::string body = ask(request.send, request.tag);
        if (std::string(request.tag) == "SetGameFavoriteStatus.ashx")
            ask(request.send, request.tag);  // back as the account had it
        m_realAnswers[request.tag] = body;
    }
    // A real order for its stage.
    Json::Value envelope;
    Json::Value data;
    if (JsonRead::parse(m_realAnswers["GetRechargeMoney.ashx"], envelope) &&
        JsonRead::parse(JsonRead::getString(envelope, "Data"), data)) {
        const std::string order = JsonRead::getString(data, "OrderCode");
        if (!order.empty())
            m_realAnswers["GetOrderStage.ashx"] =
                ask([order](NetHander& n) { n.getOrderStage(order); }, "GetOrderStage.ashx");
    }
}

const std::string& ScreenFuzzer::realAnswer(const std::string& tag) const
{
    static const std::string kNone = hometest::accepted("{}");
    auto found = m_realAnswers.find(tag);
    return found == m_realAnswers.end() ? kNone : found->second;
}

void ScreenFuzzer::findTabs()
{
    beginInput();
    HomePageScreen* first = showHome();
    const size_t tabCount = first ? first->getTabItems().size() : 0;
    endInput();
    for (size_t index = 0; index < tabCount; ++index) {
        beginInput();
        HomePageScreen::s_curIndex = int(index);
        HomePageScreen* home = showHome();
        if (home && waitForLayer(home)) {
            if (MyLayer* layer = home->getCurrentLayer()) {
                const std::string kind = typeid(*layer).name();
                if (!m_tabs.count(kind))
                    m_tabs[kind] = int(index);
            }
        }
        endInput();
    }
}

void ScreenFuzzer::beginInput()
{
    // Back to the state the login left, whatever the last answer wrote.
    m_baseline.reset();
    m_baseline = std::make_unique<hometest::SavedStatics>();
    Globe::s_config = m_config;
    HomePageScreen::s_userData = m_userData;
    HomePageScreen::s_isFirstInHomePage = false;
    GameDetailsScreen::s_cloudGameId.clear();
    GSChoiceScreen::s_pinnedServer.clear();
    m_trace.clear();
}

void ScreenFuzzer::endInput()
{
    m_unsentTag.clear();
    dropScreens();
    // The start screen decodes the home page's pictures on a worker: one
    // still busy would run into the next input (and into the fuzzer's leak
    // check, which would take its half-decoded picture for a leak).
    stage::DecodedPictures::getInstance().waitUntilIdle(std::chrono::milliseconds(10000));
    m_trace.clear();
}

void ScreenFuzzer::settleNetwork()
{
    stage::HttpClient& client = stage::HttpClient::getInstance();
    for (int i = 0; i < 120 && client.pendingCount() > 0; ++i)
        frame();
    settle();
}

Screen* ScreenFuzzer::showScreen(SCREEN_ID id)
{
    stage::RefPtr<stage::Scene> scene = ScreenManager::getScene(id);
    if (!scene)
        return nullptr;
    director().runWithScene(scene.get());
    settleNetwork();
    return runningScreen();
}

HomePageScreen* ScreenFuzzer::showHome()
{
    auto* home = dynamic_cast<HomePageScreen*>(showScreen(HOME_PAGE_SCREEN));
    // Not long when the account data is the input's to give.
    if (home)
        runUntil([home] { return home->isUserDataLoaded(); }, m_unsentTag.empty() ? 2 : 0.2);
    return home;
}

MyLayer* ScreenFuzzer::showTab(int index)
{
    HomePageScreen::s_curIndex = index;
    HomePageScreen* home = showHome();
    if (!home)
        return nullptr;
    if (m_unsentTag.empty() && !waitForLayer(home))
        return nullptr;
    // A layer whose list is the input's to give has nothing to wait for.
    runUntil([home, index] { return home->getCurrentLayer() && home->getShownIndex() == index; }, 1);
    MyLayer* layer = home->getCurrentLayer();
    return layer && home->getShownIndex() == index ? layer : nullptr;
}

const std::vector<size_t>& ScreenFuzzer::chosenTargets()
{
    static const std::vector<size_t> rows = [] {
        const char* group = std::getenv("NIMBARRA_SCREEN_FUZZ_GROUP");
        std::vector<size_t> out;
        for (size_t row = 0; row < targets().size(); ++row) {
            if (!group || !*group || targets()[row].group == std::string(group))
                out.push_back(row);
        }
        return out;
    }();
    return rows;
}

bool ScreenFuzzer::runOne(const uint8_t* data, size_t size)
{
    const std::vector<size_t>& rows = chosenTargets();
    if (rows.empty())
        return false;
    ByteSource source(data, size);
    const Target& target = targets()[rows[source.pick(uint32_t(rows.size()))]];
    const uint8_t endpoint = source.byte();
    const std::string& tag = target.tags[endpoint % target.tags.size()];
    const int variant = int(endpoint / target.tags.size());
    const bool insteadOfTheService = source.pick(2) == 1;
    const std::string body = mutateAnswer(realAnswer(tag), source);

    if (std::getenv("NIMBARRA_SCREEN_FUZZ_SHOW"))
        std::fprintf(stderr, "screen fuzz input: %s, %s, variant %d, %s, %zu bytes: %.300s\n", target.name, tag.c_str(),
                     variant, insteadOfTheService ? "instead of the service's" : "after the service's", body.size(),
                     body.c_str());
    beginInput();
    if (insteadOfTheService)
        m_unsentTag = tag;
    Deliver deliver = target.open(*this, variant);
    if (deliver) {
        m_unsentTag = tag;
        if (target.press)
            target.press(*this, tag);
        deliver(body, tag);
        // What the answer asks for next goes out as usual.
        m_unsentTag.clear();
        frames(kFramesAfterAnswer);
        settleNetwork();
        if (target.then) {
            target.then(*this);
            settleNetwork();
        }
    }
    // A frame still completes and draws after the answer.
    frame();
    m_renderer->renderFrame();
    endInput();
    return bool(deliver);
}

}  // namespace screenfuzz
