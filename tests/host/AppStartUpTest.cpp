// The start-up sequence against the simulated host: view and frame settings,
// the host queries before anything else, the stored account read under the
// channel the host named, the first scene, and background/foreground.
#include "app/AppDelegate.h"
#include "app/SaveData.h"
#include "host/SimulatedHost.h"
#include "net/NetHander.h"
#include "screens/home/StartScreen.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Node.h"
#include "stage/Scene.h"
#include "stage/Settings.h"
#include "ui/MyVideoPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Works on process-wide state: the application, the director, the file search paths, the active
// host bridge and the statics of SaveData, NetHander and MyVideoPlayer. The constructor saves or
// clears what a launch changes and the destructor puts it back, so every test starts its launch
// from the same state, whichever test ran before.
class AppStartUp : public ::testing::Test {
protected:
    AppStartUp()
        : dir(fs::temp_directory_path() / ("appstartup-" + std::to_string(::getpid()))),
          savedSearchPaths(stage::FileUtils::getInstance().getSearchPaths()),
          savedSession{NetHander::serverUrl, NetHander::bossId, NetHander::factUserId, NetHander::userId}
    {
        // A directory left over from an earlier process with the same id could hold a stored
        // account, which a launch would then read.
        fs::remove_all(dir);
        fs::create_directories(dir);
        settings = std::make_unique<stage::SettingsStore>((dir / "settings.db").string());
        credentials = std::make_unique<stage::CredentialStore>((dir / "credentials.db").string(),
                                                                (dir / "credentials.key").string());
        // SaveData gets plain pointers while the fixture keeps ownership, so the stores have to
        // stay alive until the destructor has passed null here.
        SaveData::useStores(settings.get(), credentials.get());
        // With the statics empty, a phone number seen after the launch can only have been read by
        // that launch.
        SaveData::s_phoneNumber.clear();
        SaveData::s_password.clear();

        stage::Director::getInstance().reset();
        stage::Director::getInstance().useVirtualClock(true);
        host = std::make_unique<SimulatedHost>(SimulatedHost::Options{"http://127.0.0.1:18501/VO300_Api/Nimbarra/", ""});
        std::string error;
        // The simulated host answers "vo300" by default. Another channel shows that the core took
        // the host's answer and not a default that happens to match.
        EXPECT_TRUE(host->loadConfigText(R"({"answers": {"getBossId": "vo301"}})", error)) << error;
        scope = std::make_unique<HostBridge::Scope>(host.get());
        MyVideoPlayer::s_isUpdateVideo = false;
    }
    ~AppStartUp() override
    {
        // The factories set by the tests capture local variables by reference, and the application
        // outlives the test. Null brings back the built-in start screen, which
        // TheFirstSceneHoldsTheStartScreen relies on.
        AppDelegate::createApplication().setStartScreenFactory(nullptr);
        // The scope goes before the host, so that the active bridge never points at a destroyed
        // object.
        scope.reset();
        host.reset();
        stage::Director::getInstance().reset();
        // SaveData lets go of the stores before they are destroyed further down.
        SaveData::useStores(nullptr, nullptr);
        SaveData::s_phoneNumber.clear();
        SaveData::s_password.clear();
        stage::FileUtils::getInstance().setSearchPaths(savedSearchPaths);
        // The indexes follow the order of the savedSession initialiser in the constructor; change
        // the two together.
        NetHander::serverUrl = savedSession[0];
        NetHander::bossId = savedSession[1];
        NetHander::factUserId = savedSession[2];
        NetHander::userId = savedSession[3];
        MyVideoPlayer::s_isUpdateVideo = false;
        // Both stores are closed before their files are removed with the directory.
        settings.reset();
        credentials.reset();
        fs::remove_all(dir);
    }

    fs::path dir;
    std::vector<std::string> savedSearchPaths;
    std::vector<std::string> savedSession;
    std::unique_ptr<stage::SettingsStore> settings;
    std::unique_ptr<stage::CredentialStore> credentials;
    std::unique_ptr<SimulatedHost> host;
    std::unique_ptr<HostBridge::Scope> scope;
};

TEST_F(AppStartUp, ConfiguresTheViewFrameLoopAndSearchPath)
{
    AppDelegate& app = AppDelegate::createApplication();
    const AppDelegate::ViewAttributes attributes = app.initViewAttributes();
    // Only the sum of the colour bits is fixed, so 8+8+8+8 passes and so would another split of 32
    // bits.
    EXPECT_EQ(attributes.red + attributes.green + attributes.blue + attributes.alpha, 32);
    EXPECT_EQ(attributes.depth, 24);
    EXPECT_EQ(attributes.stencil, 8);

    // One known path is set first, so that a launch that replaced the list would show up as a size
    // of 1 instead of 2.
    stage::FileUtils::getInstance().setSearchPaths({"first"});
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    stage::Director& director = stage::Director::getInstance();
    EXPECT_EQ(director.getViewName(), "Nimbarra");
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(director.getDesignResolutionSize().width, 1920);
    EXPECT_EQ(director.getDesignResolutionSize().height, 1080);
    // Appended after the paths that were there.
    const std::vector<std::string>& paths = stage::FileUtils::getInstance().getSearchPaths();
    ASSERT_EQ(paths.size(), 2u);
    // A test for the beginning of the text only, so a path stored as "first/" passes as well.
    EXPECT_EQ(paths[0].rfind("first", 0), 0u);
    EXPECT_NE(paths[1].find("screens"), std::string::npos);
}

TEST_F(AppStartUp, KeepsAViewThePlatformAlreadyMade)
{
    // The view exists before the launch here. A launch that made its own regardless would leave
    // the name "Nimbarra", as the test above expects when there is none.
    stage::Director::getInstance().createView("device view");
    ASSERT_TRUE(AppDelegate::createApplication().applicationDidFinishLaunching());
    EXPECT_EQ(stage::Director::getInstance().getViewName(), "device view");
}

TEST_F(AppStartUp, AsksTheHostBeforeAnythingElseAndReadsTheAccountUnderItsChannel)
{
    // The account is stored per channel; the channel comes from the host, so
    // the account can only be found when the queries ran first.
    settings->setStringForKey("phoneNumbervo301", "13800000000");
    // A decoy under the simulated host's default channel. The key is "phoneNumber" followed by the
    // channel, so a read that ran before the host's answer arrived, or ignored it, could come back
    // with this text or with nothing.
    settings->setStringForKey("phoneNumbervo300", "wrong channel");

    ASSERT_TRUE(AppDelegate::createApplication().applicationDidFinishLaunching());
    // A lower bound, because commands may follow the start-up queries. Indexes 0 and 15 are the
    // first and last of the sixteen queries whose full order SimulatedHostTest checks.
    ASSERT_GE(host->getCommands().size(), 16u);
    EXPECT_EQ(host->getCommands()[0].order, "appId");
    EXPECT_EQ(host->getCommands()[15].order, "getSimOperator");
    EXPECT_EQ(NetHander::serverUrl, "http://127.0.0.1:18501/VO300_Api/Nimbarra/");
    EXPECT_EQ(NetHander::bossId, "vo301");
    EXPECT_EQ(SaveData::s_phoneNumber, "13800000000");
}

TEST_F(AppStartUp, RunsTheStartScreenInAFreshScene)
{
    // The reference keeps the node alive for the comparison by address below, which proves that
    // the scene holds this very node and not a second one.
    stage::RefPtr<stage::Node> made;
    AppDelegate::createApplication().setStartScreenFactory([&] {
        made = stage::Node::create();
        return made;
    });
    ASSERT_TRUE(AppDelegate::createApplication().applicationDidFinishLaunching());
    stage::Director::getInstance().mainLoopStep();
    stage::Scene* scene = stage::Director::getInstance().getRunningScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getChildren()[0], made.get());
}

TEST_F(AppStartUp, TheFirstSceneHoldsTheStartScreen)
{
    // No factory is set here, so this launch takes the built-in one.
    ASSERT_TRUE(AppDelegate::createApplication().applicationDidFinishLaunching());
    stage::Director::getInstance().mainLoopStep();
    stage::Scene* scene = stage::Director::getInstance().getRunningScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<StartScreen*>(scene->getChildren()[0]), nullptr);
}

TEST_F(AppStartUp, AStartScreenThatFailsLeavesTheSceneEmpty)
{
    // The factory returns null. The launch still has to succeed and run a scene, only without a
    // child.
    AppDelegate::createApplication().setStartScreenFactory([] { return stage::RefPtr<stage::Node>(); });
    ASSERT_TRUE(AppDelegate::createApplication().applicationDidFinishLaunching());
    stage::Director::getInstance().mainLoopStep();
    stage::Scene* scene = stage::Director::getInstance().getRunningScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(AppStartUp, BackgroundStopsTheFrameLoopAndForegroundResumesVideo)
{
    AppDelegate& app = AppDelegate::createApplication();
    stage::RefPtr<stage::Node> ticker;
    int ticks = 0;
    app.setStartScreenFactory([&] {
        ticker = stage::Node::create();
        // An interval of 0 runs the callback on every frame, which makes the counter a measure of
        // whether the frame loop is alive.
        ticker->schedule([&](float) { ++ticks; }, 0, "tick");
        return ticker;
    });
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    stage::Director& director = stage::Director::getInstance();
    director.mainLoopStep();
    director.mainLoopStep();
    // The count is compared with itself later instead of with a fixed number, so the test does not
    // depend on which frame first runs the schedule. It has to be above 0, or the equality after
    // the pause would prove nothing.
    const int before = ticks;
    EXPECT_GT(before, 0);

    app.applicationDidEnterBackground();
    EXPECT_TRUE(director.isPaused());
    // The loop is still stepped while paused: it is the director that must hold the schedule back,
    // not the absence of steps.
    for (int i = 0; i < 10; ++i)
        director.mainLoopStep();
    EXPECT_EQ(ticks, before);
    // The fixture set this flag to false and going to the background leaves it so. Only the return
    // to the foreground raises it.
    EXPECT_FALSE(MyVideoPlayer::s_isUpdateVideo);

    app.applicationWillEnterForeground();
    EXPECT_FALSE(director.isPaused());
    EXPECT_TRUE(MyVideoPlayer::s_isUpdateVideo);
    director.mainLoopStep();
    EXPECT_GT(ticks, before);
}

}  // namespace
