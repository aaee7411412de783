// The start screen: the automatic login and the configuration against the
// running service, the two-second splash, and the ways a start can go wrong.
#include "HomeFixture.h"

#include "FaultTable.h"

#include "app/Globe.h"
#include "app/SaveData.h"
#include "screens/home/HomePageScreen.h"
#include "screens/home/StartScreen.h"
#include "ui/ScreenManager.h"

#include "stage/DecodedPictures.h"
#include "stage/FileUtils.h"
#include "stage/TextureCache.h"

using namespace hometest;

class StartScreenTest : public HomeTest {
protected:
    // The configuration answer fails once with `fault`: the reload offered
    // for it leads to the home page.
    void expectReloadAfterOneFailedConfiguration(nimbarra::service::Fault fault)
    {
        fault.remaining = 1;
        service().setFault("GetConfig.ashx", fault);
        runStartScreen();
        StartScreen* start = running<StartScreen>();
        ASSERT_TRUE(runUntil([start] { return dialogOver(start, ERROR_HINT_SCREEN) != nullptr; }, 1.0));
        EXPECT_FALSE(start->getConfigAnswered());
        pressKey(stage::KeyCode::Enter);
        ASSERT_TRUE(runUntil([this] { return running<HomePageScreen>() != nullptr; }, 5.0));
    }
};

TEST_F(StartScreenTest, FreshDeviceLogsInAsTouristAndLoadsTheConfiguration)
{
    runStartScreen();
    StartScreen* start = running<StartScreen>();
    ASSERT_NE(start, nullptr);

    // Both requests leave together, before either is answered.
    std::vector<std::string> sent = m_trace.requestTags();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], "AutoLogin.ashx");
    EXPECT_EQ(sent[1], "GetConfig.ashx");
    EXPECT_TRUE(m_trace.events("response").empty());

    std::vector<std::string> logins = sentUrls("AutoLogin.ashx");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(queryValue(logins[0], "UserType"), "0");
    EXPECT_EQ(queryValue(logins[0], "UserId"), NetHander::factUserId);
    EXPECT_NE(logins[0].find("PassWord=&"), std::string::npos) << logins[0];

    ASSERT_TRUE(runUntil([start] { return start->getLoginAnswered() && start->getConfigAnswered(); }, 1.0));
    EXPECT_EQ(NetHander::userId, NetHander::factUserId);
    EXPECT_TRUE(Globe::s_isTouristFirstLogin);
    EXPECT_TRUE(hostSaw("UmengLogin"));

    const Globe::Config& config = Globe::s_config;
    EXPECT_EQ(config.gaveDiamond, 100);
    EXPECT_EQ(config.loginGaveDiamond, 300);
    EXPECT_TRUE(config.isVideoPlay);
    EXPECT_TRUE(config.isMenuVideoPlay);
    EXPECT_FALSE(config.loginBindPhone);
    EXPECT_EQ(config.tvControlUrl, service().origin() + "/tvcontrol/pair");
    EXPECT_FALSE(config.qqQunText.empty());
    EXPECT_FALSE(config.usersNoticeText.empty());
    EXPECT_FALSE(config.rCodePopImage.Url.empty());
    EXPECT_EQ(config.rCodePopImage.MD5.size(), 32u);
    EXPECT_FALSE(config.rCodePopImage.CodeUrl.empty());
    EXPECT_TRUE(config.rCodePopImage.QQQuanKey.empty());
    EXPECT_EQ(config.rCodeQQQunImage.QQQuanKey, "nimbarra-players");
    EXPECT_TRUE(config.rCodeQQQunImage.CodeUrl.empty());
    EXPECT_FALSE(config.rCodeTaoBaoImage.CodeUrl.empty());
}

TEST_F(StartScreenTest, HomePageOpensInTheFrameAfterTheSplashEndsWhenAnswersCameFirst)
{
    runStartScreen();
    StartScreen* start = running<StartScreen>();
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(runUntil([start] { return start->getLoginAnswered() && start->getConfigAnswered(); }, 1.0));
    const double answered = director().getTotalTime();
    EXPECT_LT(answered, 2000);

    ASSERT_TRUE(runUntil([] { return ScreenManager::s_curScreenId == HOME_PAGE_SCREEN; }, 3.0));
    // The switch is asked for in the first frame whose update sees the timer fired.
    const double switched = director().getTotalTime();
    EXPECT_GE(switched, 2000);
    EXPECT_LE(switched, 2000 + 2 * 1000.0 / 60 + 1);
    EXPECT_EQ(ScreenManager::s_saveScreenMap[HOME_PAGE_SCREEN], START_SCREEN);
}

TEST_F(StartScreenTest, TheSplashHasTheHomePagesPicturesReadySoItsBuildDecodesNone)
{
    stage::TextureCache::getInstance().removeAllTextures();
    runStartScreen();
    advance(1.9);
    // The splash's 2.0 s are real time on a box; the virtual clock runs
    // faster, so the decoders are given their time here.
    ASSERT_TRUE(stage::DecodedPictures::getInstance().waitUntilIdle(std::chrono::seconds(30)));
    const unsigned long long decodes = stage::TextureCache::getInstance().getDecodeCount();
    ASSERT_TRUE(runUntil([] { return ScreenManager::s_curScreenId == HOME_PAGE_SCREEN; }, 1.0));
    EXPECT_EQ(stage::TextureCache::getInstance().getDecodeCount(), decodes)
        << "the home page took every picture it built with from the splash's decoding";
    for (const std::string& name : HomePageScreen::firstPictures())
        EXPECT_FALSE(stage::FileUtils::getInstance().fullPathForFilename(name).empty()) << name << " is in the pack";
}

TEST_F(StartScreenTest, HomePageWaitsForALateAnswerAfterTheSplash)
{
    holdRequests("GetConfig.ashx");
    runStartScreen();
    StartScreen* start = running<StartScreen>();
    ASSERT_NE(start, nullptr);

    // The timer fires while the configuration is still missing: no switch.
    advance(2.5);
    EXPECT_TRUE(start->getDelayElapsed());
    EXPECT_TRUE(start->getLoginAnswered());
    EXPECT_FALSE(start->getConfigAnswered());
    EXPECT_EQ(ScreenManager::s_curScreenId, START_SCREEN);

    releaseHeldRequests();
    frames(2);
    EXPECT_TRUE(start->getConfigAnswered());
    EXPECT_EQ(ScreenManager::s_curScreenId, HOME_PAGE_SCREEN);
}

TEST_F(StartScreenTest, StoredPhoneAccountLogsInWithItsToken)
{
    makeTouristAccount();
    const std::string token = makePhoneAccount(kPhone);
    storeAccount(kPhone, token);
    m_urls.clear();

    HomePageScreen* home = openHomePage();
    ASSERT_NE(home, nullptr);
    std::vector<std::string> logins = sentUrls("AutoLogin.ashx");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(queryValue(logins[0], "UserType"), "1");
    EXPECT_EQ(queryValue(logins[0], "UserId"), kPhone);
    EXPECT_EQ(queryValue(logins[0], "PassWord"), token);
    EXPECT_EQ(NetHander::userId, kPhone);
    EXPECT_FALSE(Globe::isTourist());
    EXPECT_EQ(HomePageScreen::s_userData.userType, 1);
    EXPECT_EQ(SaveData::s_phoneNumber, kPhone);
    EXPECT_TRUE(m_trace.toasts().empty());
}

TEST_F(StartScreenTest, StaleAccountIsClearedToastedAndTheHomePageOpensAsTourist)
{
    makeTouristAccount();
    makePhoneAccount(kPhone);
    storeAccount(kPhone, "0123456789abcdef0123456789abcdef");

    HomePageScreen* home = openHomePage();
    ASSERT_NE(home, nullptr);
    std::vector<std::string> toasts = m_trace.toasts();
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.front(), "登录已失效，请重新登录");
    // The stale session is ended on the service and forgotten here.
    EXPECT_EQ(sentUrls("Logout.ashx").size(), 1u);
    EXPECT_TRUE(SaveData::s_phoneNumber.empty());
    EXPECT_TRUE(SaveData::s_password.empty());
    EXPECT_EQ(NetHander::userId, NetHander::factUserId);
    EXPECT_TRUE(Globe::isTourist());
    ASSERT_FALSE(sentUrls("GetUserData.ashx").empty());
    EXPECT_EQ(queryValue(sentUrls("GetUserData.ashx").back(), "UserId"), NetHander::factUserId);
    EXPECT_EQ(HomePageScreen::s_userData.userType, 0);
}

TEST_F(StartScreenTest, ServiceDownOpensTheNetworkErrorDialogAndItsReloadRepeatsTheStart)
{
    nimbarra::service::Fault cut;
    cut.cut = true;
    service().setFault("*", cut);
    runStartScreen();
    ASSERT_TRUE(runUntil([this] { return dialogOver(running<StartScreen>(), ERROR_HINT_SCREEN) != nullptr; }, 2.0));
    Screen* start = running<StartScreen>();
    // Two failed requests, one dialog.
    int dialogs = 0;
    for (stage::Node* child : start->getChildren()) {
        auto* screen = dynamic_cast<Screen*>(child);
        dialogs += screen && screen->getScreenId() == ERROR_HINT_SCREEN;
    }
    EXPECT_EQ(dialogs, 1);

    // Back leads nowhere: the splash stays, with its dialog, past its delay.
    pressKey(stage::KeyCode::Back);
    advance(2.5);
    EXPECT_EQ(running<StartScreen>(), start);
    EXPECT_NE(dialogOver(start, ERROR_HINT_SCREEN), nullptr);
    EXPECT_NE(ScreenManager::s_curScreenId, HOME_PAGE_SCREEN);

    service().clearFaults();
    m_trace.clear();
    pressKey(stage::KeyCode::Enter);
    ASSERT_TRUE(runUntil([] { return ScreenManager::s_curScreenId == HOME_PAGE_SCREEN; }, 5.0));
    // The reload built a new start screen, which asked again.
    std::vector<std::string> sent = m_trace.requestTags();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], "AutoLogin.ashx");
    EXPECT_EQ(sent[1], "GetConfig.ashx");
    EXPECT_TRUE(runUntil([this] { return running<HomePageScreen>() != nullptr; }, 1.0));
}

TEST_F(StartScreenTest, RefusedLoginIsToastedAndOffersTheReloadInsteadOfWaitingForever)
{
    // A device without an id is refused with "Result" not 0.
    const std::string device = NetHander::factUserId;
    NetHander::factUserId = "";
    runStartScreen();
    StartScreen* start = running<StartScreen>();
    ASSERT_TRUE(runUntil([start] { return dialogOver(start, ERROR_HINT_SCREEN) != nullptr; }, 1.0));
    EXPECT_FALSE(start->getLoginAnswered());
    EXPECT_TRUE(start->getConfigAnswered());
    ASSERT_FALSE(m_trace.toasts().empty());
    EXPECT_EQ(m_trace.toasts().front(), "参数错误");

    NetHander::factUserId = device;
    pressKey(stage::KeyCode::Enter);
    ASSERT_TRUE(runUntil([this] { return running<HomePageScreen>() != nullptr; }, 5.0));
}

TEST_F(StartScreenTest, GarbledAnswerOffersTheReload)
{
    nimbarra::service::Fault garbage;
    garbage.garbage = true;
    expectReloadAfterOneFailedConfiguration(garbage);
}

TEST_F(StartScreenTest, AnAnswerThatNeverEndsIsAFailedRequestThatOffersTheReload)
{
    // The client gives up at its size limit.
    nimbarra::service::Fault endless;
    endless.endless = true;
    expectReloadAfterOneFailedConfiguration(endless);
}

TEST_F(StartScreenTest, BackIsIgnoredDuringTheSplash)
{
    runStartScreen();
    StartScreen* start = running<StartScreen>();
    pressKey(stage::KeyCode::Back);
    frames(2);
    EXPECT_EQ(running<StartScreen>(), start);
    EXPECT_EQ(dialogOver(start, EXIT_SCREEN), nullptr);
}

// Answers handed to the screen directly: the service never sends these.
class StartScreenAnswerTest : public HomeTest {
protected:
    stage::RefPtr<StartScreen> makeScreen()
    {
        stage::RefPtr<StartScreen> screen = stage::make<StartScreen>();
        EXPECT_TRUE(screen->init());
        // Its own requests are not wanted here.
        screen->getNetHander()->close();
        return screen;
    }
};

TEST_F(StartScreenAnswerTest, LoginWhosePayloadIsNotJsonStillSetsTheUserAndReportsIt)
{
    stage::RefPtr<StartScreen> screen = makeScreen();
    Globe::s_isTouristFirstLogin = true;
    screen->call(R"({"Result":0,"Code":0,"Description":"u-42","Data":"not json"})", "AutoLogin.ashx");
    EXPECT_TRUE(screen->getLoginAnswered());
    EXPECT_EQ(NetHander::userId, "u-42");
    EXPECT_TRUE(Globe::s_isTouristFirstLogin);
    ASSERT_FALSE(host().getCommands().empty());
    EXPECT_EQ(host().getCommands().back().order, "UmengLogin");
    EXPECT_EQ(host().getCommands().back().info, "u-42");
}

TEST_F(StartScreenAnswerTest, ConfigurationKeepsLoadValuesForWhatIsMissingOrMistyped)
{
    struct Case {
        const char* name;
        const char* description;
        int gaveDiamond;
        std::string notice;
        std::string popUrl;
    };
    const Case cases[] = {
        {"empty object", "{}", 0, "", ""},
        {"not json", "oops", 0, "", ""},
        {"mistyped numbers", R"({"GaveDiamond":"100","UsersNotice":"flat"})", 0, "", ""},
        {"complete", R"({"GaveDiamond":7,"UsersNotice":{"Text":"hi"},"RCodePopImage":{"Url":"http://x/p.png"}})", 7,
         "hi", "http://x/p.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Globe::s_config = Globe::Config();
        stage::RefPtr<StartScreen> screen = makeScreen();
        Json::Value answer;
        answer["Result"] = 0;
        answer["Code"] = 0;
        answer["Description"] = c.description;
        screen->call(Json::FastWriter().write(answer), "GetConfig.ashx");
        EXPECT_TRUE(screen->getConfigAnswered());
        EXPECT_EQ(Globe::s_config.gaveDiamond, c.gaveDiamond);
        EXPECT_EQ(Globe::s_config.usersNoticeText, c.notice);
        EXPECT_EQ(Globe::s_config.rCodePopImage.Url, c.popUrl);
    }
}
