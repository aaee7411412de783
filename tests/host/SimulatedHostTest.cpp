// SimulatedHost answering the core as the desktop's host application: the
// start-up queries from its configuration, time and delayed work on the
// director's virtual clock, QR pictures that a reader decodes, analytics in
// a JSON-lines log, and payment notifications over loopback HTTP.
#include "host/SimulatedHost.h"
#include "host/QrReader.h"
#include "stage/ListeningServer.h"

#include "app/BuildSettings.h"
#include "app/Globe.h"
#include "net/NetHander.h"
#include "stage/Director.h"
#include "stage/HttpClient.h"
#include "stage/Image.h"
#include "ui/HostActionReceiver.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/json.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Handed to the host in its options. The core gets it back unchanged as serverUrl, while
// brisoltUrl shares only its scheme, address and port and has a path of its own.
const char* const kServerUrl = "http://127.0.0.1:18500/VO300_Api/Nimbarra/";

// Every session value that NetHander::getInfo writes, saved and put back.
struct SessionSnapshot {
    // Pointers to the statics let one loop save and another restore them. The sixteen start-up
    // queries fill sixteen of these; userId is a copy of factUserId, and key is set by the tests
    // themselves. The number 18 stands in both arrays and both loops: an entry missing from the
    // list would be a null pointer that the loops dereference.
    std::string* fields[18] = {
        &NetHander::appId,         &NetHander::appKey,        &NetHander::regionIdList, &NetHander::apkVersonCode,
        &NetHander::apkVersionName, &NetHander::factUserId,   &NetHander::userId,       &NetHander::bossId,
        &NetHander::serverUrl,     &NetHander::thirdUserId,   &NetHander::hotVersion,   &NetHander::deviceType,
        &NetHander::deviceMode,    &NetHander::systemVersion, &NetHander::brisoltUrl,   &NetHander::networkOperator,
        &NetHander::simOperator,   &NetHander::key,
    };
    std::string saved[18];
    SessionSnapshot()
    {
        for (int i = 0; i < 18; ++i)
            saved[i] = *fields[i];
    }
    ~SessionSnapshot()
    {
        for (int i = 0; i < 18; ++i)
            *fields[i] = saved[i];
    }
};

// Gives every test a new host with default settings, installed as the active bridge, on a director
// that was reset and runs on the virtual clock. Delays of seconds then pass in a few steps of the
// main loop, and a test decides exactly how many frames go by between two checks.
class SimulatedHostTest : public ::testing::Test {
protected:
    SimulatedHostTest()
    {
        stage::Director::getInstance().reset();
        stage::Director::getInstance().useVirtualClock(true);
        // The process id and the test's name keep runs and tests apart. The directory is only
        // cleared here, not created: a test that writes into it makes it first, and the host
        // creates the folders that its pictures and log need.
        dataDir = fs::temp_directory_path() / ("simhost-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dataDir);
        host = std::make_unique<SimulatedHost>(SimulatedHost::Options{kServerUrl, dataDir.string()});
        scope = std::make_unique<HostBridge::Scope>(host.get());
        HostActionReceiver::s_isCancelWait = false;
    }
    ~SimulatedHostTest() override
    {
        // Takes the bridge out while the host still exists.
        scope.reset();
        host.reset();
        HostActionReceiver::s_isCancelWait = false;
        stage::Director::getInstance().reset();
        fs::remove_all(dataDir);
    }

    // Runs frames of 1/60 s until `seconds` of virtual time have passed.
    static void runFor(double seconds)
    {
        // Adding 0.5 rounds to the nearest frame, where a plain cast would cut a product such as
        // 173.999 down to 173. So 2.9 s are 174 frames and 0.2 s are 12.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i)
            stage::Director::getInstance().mainLoopStep();
    }

    // A failed ASSERT leaves only this helper, not the test that called it; the test is marked as
    // failed but goes on.
    void configure(const std::string& text)
    {
        std::string error;
        ASSERT_TRUE(host->loadConfigText(text, error)) << error;
    }

    // The first member, so it is built before the constructor's body runs and destroyed after the
    // destructor's body has finished. The session values are put back last, when the host is
    // already gone.
    SessionSnapshot session;
    fs::path dataDir;
    std::unique_ptr<SimulatedHost> host;
    std::unique_ptr<HostBridge::Scope> scope;
};

TEST_F(SimulatedHostTest, DefaultAnswersPointTheCoreAtTheEmbeddedService)
{
    NetHander::getInfo();
    EXPECT_EQ(NetHander::serverUrl, kServerUrl);
    EXPECT_EQ(NetHander::brisoltUrl, "http://127.0.0.1:18500/api.php/Checkup/gamestart/");
    EXPECT_EQ(NetHander::appId, BuildSettings::kAppId);
    EXPECT_EQ(NetHander::appKey, BuildSettings::kAppKey);
    // The host is asked for one user id, and both fields take it.
    EXPECT_EQ(NetHander::userId, NetHander::factUserId);
    EXPECT_FALSE(NetHander::factUserId.empty());
    EXPECT_EQ(NetHander::bossId, "vo300");

    Json::Value regions;
    // The region list is itself JSON text inside a plain answer, so it is parsed here to see that
    // it has the members a region needs.
    ASSERT_TRUE(Json::Reader().parse(NetHander::regionIdList, regions));
    ASSERT_TRUE(regions.isArray());
    ASSERT_EQ(regions.size(), 1u);
    for (const char* member : {"id", "name", "gsm_addr", "gsm_addr_backup", "gsm_port"})
        EXPECT_TRUE(regions[0].isMember(member)) << member;
}

TEST_F(SimulatedHostTest, ConfiguredAnswersReachTheSessionValues)
{
    // The cloud server is configured as scheme, address and port alone. The core appends
    // /api.php/Checkup/gamestart/ to it, as the check of brisoltUrl shows.
    configure(R"({"answers": {"getUserId": "555", "getDeviceType": "2", "getServerUrl": "http://127.0.0.1:9/x/",
                              "getYunServer": "http://127.0.0.1:10", "getSimOperator": "46000"}})");
    NetHander::getInfo();
    EXPECT_EQ(NetHander::factUserId, "555");
    EXPECT_EQ(NetHander::userId, "555");
    EXPECT_EQ(NetHander::deviceType, "2");
    EXPECT_EQ(NetHander::serverUrl, "http://127.0.0.1:9/x/");
    EXPECT_EQ(NetHander::brisoltUrl, "http://127.0.0.1:10/api.php/Checkup/gamestart/");
    EXPECT_EQ(NetHander::simOperator, "46000");
    // Unconfigured queries keep their defaults.
    EXPECT_EQ(NetHander::bossId, "vo300");
}

TEST_F(SimulatedHostTest, EveryStartUpQueryIsSeenInOrderWithEmptyInfo)
{
    NetHander::getInfo();
    // The order is part of what is checked. AppStartUpTest relies on it too, when it looks for
    // appId at index 0 and getSimOperator at index 15.
    const std::vector<std::string> expected = {
        "appId",          "appKey",       "regionIdList",   "getVersionCode", "getVersionName",   "getUserId",
        "getBossId",      "getServerUrl", "getThirdUserId", "getHotVersion",  "getDeviceType",    "getDeviceMode",
        "getSystemVersion", "getYunServer", "getNetworkOperator", "getSimOperator"};
    // The sizes are compared first, because the loop indexes both lists by the expected one.
    ASSERT_EQ(host->getCommands().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(host->getCommands()[i].order, expected[i]);
        EXPECT_EQ(host->getCommands()[i].info, "");
    }
}

TEST_F(SimulatedHostTest, ConfigurationFileIsRead)
{
    fs::create_directories(dataDir);
    const fs::path file = dataDir / "host.json";
    // The stream is a temporary that closes at the end of this statement, so the whole text is in
    // the file before the host reads it.
    std::ofstream(file) << R"({"connectString": "pair=7", "startGameCallbackDelay": 1.5})";
    std::string error;
    ASSERT_TRUE(host->loadConfig(file.string(), error)) << error;
    EXPECT_EQ(Globe::getSJCKConnectStr(), "pair=7");
    EXPECT_DOUBLE_EQ(host->getSettings().startGameCallbackDelay, 1.5);

    EXPECT_FALSE(host->loadConfig((dataDir / "missing.json").string(), error));
    // The reason names the file, so that a mistyped path can be recognised from the message.
    EXPECT_NE(error.find("missing.json"), std::string::npos);
}

struct BadConfig {
    const char* name;
    const char* text;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BadConfig& c, std::ostream* os)
{
    *os << c.name;
}

class SimulatedHostBadConfig : public SimulatedHostTest, public ::testing::WithParamInterface<BadConfig> {};

// The three values checked are the defaults. Several texts begin with a valid getUserId of "1" and
// fail later on, so an answer of "1" would mean that members were applied before the whole text
// had been checked.
TEST_P(SimulatedHostBadConfig, IsRefusedWithAReasonAndChangesNothing)
{
    std::string error;
    EXPECT_FALSE(host->loadConfigText(GetParam().text, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(host->answerFor("getUserId"), "99999999111");
    EXPECT_DOUBLE_EQ(host->getSettings().startGameCallbackDelay, 3.0);
    EXPECT_TRUE(host->getSettings().payNotify);
}

// The limits are tested just past their edge: 86401 is one second more than a day, and
// 253402300800000 is one millisecond more than the latest clock base, which a later test loads
// successfully. A setting with an unknown name is refused rather than ignored, so a typing error
// does not pass unnoticed.
INSTANTIATE_TEST_SUITE_P(
    Files, SimulatedHostBadConfig,
    ::testing::Values(BadConfig{"NotJson", "{answers"}, BadConfig{"NotAnObject", "[1, 2]"},
                      BadConfig{"AnswersNotAnObject", R"({"answers": "getUserId"})"},
                      // The valid first member must not be applied either.
                      BadConfig{"AnswerNotText", R"({"answers": {"getUserId": "1", "getDeviceType": 2}})"},
                      BadConfig{"DelayAsText", R"({"answers": {"getUserId": "1"}, "startGameCallbackDelay": "3"})"},
                      BadConfig{"FlagAsNumber", R"({"payNotify": 1})"},
                      BadConfig{"QrReplyNotText", R"({"qrCodeReply": 5})"},
                      BadConfig{"NegativePayDelay", R"({"payNotifyDelay": -1})"},
                      BadConfig{"UnknownPayOutcome", R"({"payOutcome": "refunded"})"},
                      BadConfig{"PayOutcomeAsFlag", R"({"payOutcome": true})"},
                      BadConfig{"NegativeClockBase", R"({"clockBaseMs": -5})"},
                      // Past 2^63: no signed 64-bit number holds it.
                      BadConfig{"ClockBasePastSignedRange", R"({"clockBaseMs": 18446744073709551615})"},
                      // Fits, but the clock's sum with the run's time would not.
                      BadConfig{"ClockBaseAtTheSignedLimit", R"({"clockBaseMs": 9223372036854775807})"},
                      BadConfig{"ClockBasePastTheYear9999", R"({"clockBaseMs": 253402300800000})"},
                      BadConfig{"ClockBaseNotWhole", R"({"clockBaseMs": 1.5})"},
                      BadConfig{"CallbackDelayPastADay", R"({"startGameCallbackDelay": 86401})"},
                      BadConfig{"PayDelayHuge", R"({"payNotifyDelay": 1e300})"},
                      BadConfig{"UnknownSetting", R"({"startGameDelay": 3})"}),
    [](const ::testing::TestParamInfo<BadConfig>& info) { return std::string(info.param.name); });

TEST_F(SimulatedHostTest, ClockFollowsTheDirectorsVirtualTime)
{
    const std::string first = host->call(Globe::makeJsonString("getCurrentTime", ""));
    EXPECT_EQ(first, "1700000000000");  // the epoch-like base at time 0
    const long before = Globe::getCurrentTime();
    runFor(1.0);
    const long after = Globe::getCurrentTime();
    // Globe keeps the last nine digits, so the readings are 0 and about 1000. The tolerance of 1
    // covers the rounding of sixty steps of 1/60 s to whole milliseconds.
    EXPECT_NEAR(after - before, 1000, 1);
}

TEST_F(SimulatedHostTest, TheLatestClockBaseIsTakenAndReadBack)
{
    std::string error;
    // The last millisecond of the year 9999. The bound applies to the configured base only: after
    // one second the clock stands at 253402300800999, beyond it, and goes on counting.
    ASSERT_TRUE(host->loadConfigText(R"({"clockBaseMs": 253402300799999})", error)) << error;
    EXPECT_EQ(host->call(Globe::makeJsonString("getCurrentTime", "")), "253402300799999");
    runFor(1.0);
    // The conversion to double loses nothing, since whole numbers are exact up to 2^53, far above
    // this value.
    EXPECT_NEAR(double(host->clockMs()), 253402300800999.0, 1.0);
}

TEST_F(SimulatedHostTest, AConfigurationFileIsReadUpToItsBound)
{
    std::string error;
    // This device never reports an end, so the call returns only because the host stops reading at
    // its limit. A directory is refused with a reason of its own.
    EXPECT_FALSE(host->loadConfig("/dev/zero", error));
    EXPECT_NE(error.find("is larger than"), std::string::npos) << error;
    EXPECT_FALSE(host->loadConfig("/", error));
    EXPECT_NE(error.find("is a directory"), std::string::npos) << error;
}

TEST_F(SimulatedHostTest, SleepReturnsWithoutMovingTheClock)
{
    const long before = Globe::getCurrentTime();
    Globe::sleep(200);
    // No frame runs between the two readings, so they have to be equal without any tolerance.
    EXPECT_EQ(Globe::getCurrentTime(), before);
}

TEST_F(SimulatedHostTest, StartGameCallsBackAfterTheDelayOnTheVirtualClock)
{
    NetHander::key = "secret-signing-key";
    Globe::startGame("7", "cg-7", "token");
    // The launch is recorded during the call itself; only the callback waits for the clock.
    ASSERT_EQ(host->getLaunches().size(), 1u);
    EXPECT_EQ(host->getLaunches()[0].myGameId, "7");
    EXPECT_EQ(host->getLaunches()[0].gameId, "cg-7");

    // The default delay is 3 s. After 174 frames the flag must still be down, and after 186
    // frames, 3.1 s, it must be up. The tenth of a second on either side keeps the test
    // independent of the exact frame on which the work runs.
    runFor(2.9);
    EXPECT_FALSE(HostActionReceiver::s_isCancelWait.load());
    runFor(0.2);
    EXPECT_TRUE(HostActionReceiver::s_isCancelWait.load());
    EXPECT_EQ(host->pendingWorkCount(), 0u);
}

TEST_F(SimulatedHostTest, StartGameNeverHandsTheSigningKeyToListeners)
{
    std::vector<SimulatedHost::Command> heard;
    host->setCommandListener([&](const SimulatedHost::Command& command) { heard.push_back(command); });
    NetHander::key = "secret-signing-key";
    Globe::startGame("7", "cg-7", "token");
    // Starting a game sends the analytics event before the launch, so the listener hears two
    // commands, and both are searched for the key.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].order, "talkingGame");
    EXPECT_EQ(heard[1].order, "startGame");
    for (const auto& command : heard)
        EXPECT_EQ(command.info.find("secret-signing-key"), std::string::npos) << command.info;
    Json::Value info;
    ASSERT_TRUE(Json::Reader().parse(heard[1].info, info));
    // Only the key's value is replaced. The other members stay readable for whoever listens.
    EXPECT_EQ(info["key"].asString(), "<redacted>");
    EXPECT_EQ(info["gameId"].asString(), "cg-7");
}

TEST_F(SimulatedHostTest, StartGameWhoseInfoCannotBeReadIsKeptHiddenWhole)
{
    // The info is not JSON here, so there is no "key" member to pick out and replace. The host
    // hides the whole text instead of passing on something that may contain the key.
    host->call(Globe::makeJsonString("startGame", "key=secret-signing-key gameId=cg-7"));
    ASSERT_EQ(host->getCommands().size(), 1u);
    EXPECT_EQ(host->getCommands()[0].order, "startGame");
    EXPECT_EQ(host->getCommands()[0].info, "<redacted>");
}

TEST_F(SimulatedHostTest, ConfiguredCallbackDelayAndNoCallback)
{
    std::vector<std::string> actions;
    host->setActionListener([&](const std::string& action, const std::string&) { actions.push_back(action); });
    configure(R"({"startGameCallbackDelay": 0.5})");
    Globe::startGame("1", "g", "t");
    runFor(0.6);
    // Reading with exchange also lowers the flag, so the second half of the test starts without
    // the callback of the first.
    EXPECT_TRUE(HostActionReceiver::s_isCancelWait.exchange(false));
    EXPECT_EQ(actions, std::vector<std::string>{"startGameCallBack"});

    // A negative delay means that no callback ever comes, and nothing is queued for it. This
    // differs from payNotifyDelay, where -1 is refused as a bad configuration.
    configure(R"({"startGameCallbackDelay": -1})");
    Globe::startGame("1", "g", "t");
    runFor(10.0);
    EXPECT_FALSE(HostActionReceiver::s_isCancelWait.load());
    EXPECT_EQ(host->pendingWorkCount(), 0u);
}

TEST_F(SimulatedHostTest, DelayedWorkOfADestroyedHostNeverRuns)
{
    Globe::startGame("1", "g", "t");
    // The callback is still 3 s away when the host is destroyed. The following 4 s run past that
    // moment, so work that had stayed with the director would raise the flag here or touch the
    // destroyed host.
    scope.reset();
    host.reset();
    runFor(4.0);
    EXPECT_FALSE(HostActionReceiver::s_isCancelWait.load());
}

TEST_F(SimulatedHostTest, AnalyticsGoToTheListenerAndTheJsonLinesLog)
{
    std::vector<std::string> orders;
    host->setAnalyticsListener([&](const std::string& order, const std::string&) { orders.push_back(order); });
    Globe::umengLogin("42");
    // Moves the clock by 30 frames, so that the second entry gets a time of its own, 500 ms, which
    // is checked below.
    runFor(0.5);
    Globe::umengEvent("startGameButtonDown", "{\"gameId\":\"7\"}\n");
    Globe::paySucceed("ORD-1");
    Globe::umengLogout();
    EXPECT_EQ(orders, (std::vector<std::string>{"UmengLogin", "talkingGame", "orderStatistics", "UmengLogout"}));

    std::ifstream log(host->getAnalyticsLogPath());
    ASSERT_TRUE(log.good()) << host->getAnalyticsLogPath();
    std::vector<Json::Value> lines;
    // Each line has to parse by itself. The line feed at the end of an event's info must therefore
    // be escaped in the log, or it would break the entry in two and the count of four would fail.
    for (std::string line; std::getline(log, line);) {
        Json::Value value;
        ASSERT_TRUE(Json::Reader().parse(line, value)) << line;
        lines.push_back(value);
    }
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["order"].asString(), "UmengLogin");
    EXPECT_EQ(lines[0]["info"].asString(), "42");
    // Times in the log count from the start of the run, not from the clock base, so the first
    // entry is at 0 and not at 1700000000000.
    EXPECT_EQ(lines[0]["timeMs"].asInt64(), 0);
    EXPECT_NEAR(static_cast<double>(lines[1]["timeMs"].asInt64()), 500, 1);
    Json::Value event;
    ASSERT_TRUE(Json::Reader().parse(lines[1]["info"].asString(), event));
    EXPECT_EQ(event["EventName"].asString(), "startGameButtonDown");
    EXPECT_EQ(lines[2]["info"].asString(), "ORD-1");
}

TEST_F(SimulatedHostTest, ExitAndGpuChoiceAreKept)
{
    EXPECT_FALSE(host->isExitRequested());
    Globe::setForceGS("127.0.0.1:7000");
    EXPECT_EQ(host->getForcedGpuServer(), "127.0.0.1:7000");
    Globe::setForceGS("");
    EXPECT_EQ(host->getForcedGpuServer(), "");
    Globe::exitApplication();
    // The host only records the wish to exit; the process goes on, and the owner of the host has
    // to ask for it.
    EXPECT_TRUE(host->isExitRequested());
}

TEST_F(SimulatedHostTest, EveryPairingGetsASessionOfItsOwnUnlessOneIsConfigured)
{
    const std::string first = Globe::getSJCKConnectStr();
    const std::string second = Globe::getSJCKConnectStr();
    // The device in the text is the host's default user id. Only the session after it changes from
    // one call to the next.
    EXPECT_EQ(first.rfind("device=99999999111&session=", 0), 0u) << first;
    EXPECT_NE(first, second);

    configure(R"({"connectString": ""})");
    EXPECT_EQ(Globe::getSJCKConnectStr(), "") << "a host that has none to give";
    configure(R"({"connectString": "pair=7"})");
    // A configured text is returned as it is on every call, without a session being added.
    EXPECT_EQ(Globe::getSJCKConnectStr(), "pair=7");
    EXPECT_EQ(Globe::getSJCKConnectStr(), "pair=7");
}

TEST_F(SimulatedHostTest, TheQrReplyCanNameAnotherFile)
{
    const fs::path picture = dataDir / "gameIcon" / "qrPop.png";
    // This changes only the text of the reply. The picture is still written to the path in the
    // request, and the next configuration shows the opposite case: no picture is made, yet the
    // reply is given.
    configure(R"({"qrCodeReply": "/etc/hostname"})");
    EXPECT_EQ(Globe::getQRCode(Globe::makeQRCodeInfo("x", 450, 450, -1, picture.string())), "/etc/hostname");
    EXPECT_TRUE(fs::exists(picture)) << "the picture is still made where it was asked for";
    configure(R"({"makeQrCode": false, "qrCodeReply": "qrPop.png"})");
    EXPECT_EQ(Globe::getQRCode(Globe::makeQRCodeInfo("x", 450, 450, -1, picture.string())), "qrPop.png");
}

TEST_F(SimulatedHostTest, MalformedAndUnknownCommandsAnswerEmpty)
{
    // The messages fail in different ways: no JSON at all, an order that is not a string, a
    // missing info, and an order the host does not know. The call at the end shows that none of
    // them keeps the host from answering the next good message.
    EXPECT_EQ(host->call("not json"), "");
    EXPECT_EQ(host->call("{\"order\":5,\"info\":\"\"}\n"), "");
    EXPECT_EQ(host->call("{\"order\":\"getUserId\"}\n"), "");
    EXPECT_EQ(host->call(Globe::makeJsonString("noSuchCommand", "")), "");
    // A host answer exists only for well-formed messages.
    EXPECT_EQ(host->call(Globe::makeJsonString("getUserId", "")), "99999999111");
}

TEST_F(SimulatedHostTest, StructuredCommandsWhoseInfoIsJsonButNoObjectAnswerEmpty)
{
    // All four are valid JSON, so parsing succeeds and only a check for an object can turn them
    // away before members are read from them.
    for (const char* info : {"7", "[1, 2]", "\"text\"", "null"}) {
        EXPECT_EQ(Globe::getQRCode(info), "") << info;
        EXPECT_EQ(host->call(Globe::makeJsonString("pay", info)), "") << info;
        EXPECT_EQ(host->call(Globe::makeJsonString("startGame", info)), "") << info;
    }
    // Four starts leave four callbacks waiting. The four payments add nothing, since without an
    // object there is no address to notify.
    EXPECT_EQ(host->pendingWorkCount(), 4u) << "each start still calls back, as a host would";
    ASSERT_EQ(host->getLaunches().size(), 4u);
    EXPECT_EQ(host->getLaunches()[0].gameId, "");
}

TEST_F(SimulatedHostTest, QrPictureIsWrittenToTheSavePathAndDecodes)
{
    // Nothing in the test creates the gameIcon folder, so the host has to make it before it can
    // save the picture.
    const fs::path picture = dataDir / "gameIcon" / "qrPop.png";
    const std::string content = "http://127.0.0.1:18500/TVControl/index.html?device=99999999111&session=simulated";
    const std::string reply = Globe::getQRCode(Globe::makeQRCodeInfo(content, 450, 450, -1, picture.string()));
    ASSERT_EQ(reply, picture.string());

    stage::Image image;
    ASSERT_TRUE(image.initWithImageFile(picture.string()));
    EXPECT_EQ(image.getWidth(), 450);
    EXPECT_EQ(image.getHeight(), 450);
    // -1 is opaque white: the corner lies in the quiet zone.
    const stage::Color4B corner = image.getPixel(0, 0);
    EXPECT_EQ(corner.r, 255);
    EXPECT_EQ(corner.a, 255);

    const std::string decoded = qrreader::decode(picture.string());
    // The skip comes after the checks of size and colour, so those still count on a machine
    // without the decoder.
    if (decoded == qrreader::kNoReader)
        GTEST_SKIP() << "zbarimg is not installed; the picture was not decoded";
    EXPECT_EQ(decoded, content);
}

TEST_F(SimulatedHostTest, QrPictureKeepsItsBackgroundColourAndAlpha)
{
    // A translucent red background (0xAARRGGBB) and black modules, in a
    // picture whose width is no multiple of eight.
    const fs::path picture = dataDir / "qrRed.png";
    // 0x80FF0000 is larger than the largest int, so it arrives as the negative number -2130771968
    // with the same bits: alpha 0x80, which is 128, red 255, green and blue 0.
    const std::string reply = Globe::getQRCode(Globe::makeQRCodeInfo("colour", 333, 301, int(0x80FF0000), picture.string()));
    ASSERT_EQ(reply, picture.string());
    stage::Image image;
    ASSERT_TRUE(image.initWithImageFile(picture.string()));
    ASSERT_EQ(image.getWidth(), 333);
    ASSERT_EQ(image.getHeight(), 301);
    // The corners include the last column and the last row, where an error in the length of a row
    // or in the padding of an odd width would show first.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{332, 300}, std::pair{332, 0}}) {
        const stage::Color4B quiet = image.getPixel(x, y);
        EXPECT_EQ(quiet.a, 128) << x << "," << y;
        EXPECT_NEAR(quiet.r, 255, 2) << x << "," << y;
        EXPECT_EQ(quiet.g, 0) << x << "," << y;
    }
    // The middle of a finder pattern's centre is dark in every code.
    int dark = 0;
    for (int y = 0; y < 301; ++y)
        for (int x = 0; x < 333; ++x) {
            const stage::Color4B pixel = image.getPixel(x, y);
            if (pixel.a == 255 && pixel.r == 0 && pixel.g == 0 && pixel.b == 0)
                ++dark;
        }
    // The picture has 100233 pixels, so more than 20046 have to be fully opaque black. That rules
    // out modules drawn with the background's alpha as well as a picture that holds only
    // background.
    EXPECT_GT(dark, 333 * 301 / 5);
}

TEST_F(SimulatedHostTest, NoQrPictureWhenItCannotBeMade)
{
    const fs::path picture = dataDir / "qr.png";
    // Too small for the code and its quiet zone.
    EXPECT_EQ(Globe::getQRCode(Globe::makeQRCodeInfo("some content", 10, 10, -1, picture.string())), "");
    EXPECT_FALSE(fs::exists(picture));
    // With no path to save to there is nothing to hand back, although the content and the size are
    // fine.
    EXPECT_EQ(Globe::getQRCode(Globe::makeQRCodeInfo("x", 450, 450, -1, "")), "");
    EXPECT_EQ(Globe::getQRCode("not an object"), "");

    configure(R"({"makeQrCode": false})");
    // The same kind of request succeeds in the tests above, so the empty reply comes from the
    // setting alone.
    EXPECT_EQ(Globe::getQRCode(Globe::makeQRCodeInfo("x", 450, 450, -1, picture.string())), "");
    EXPECT_FALSE(fs::exists(picture));
}

// A loopback stand-in for the service's notify address.
class NotifyServer {
public:
    // Binds the port before the thread starts, so port() is valid as soon as the object exists.
    // The thread starts in the body, when the mutex and the list that its handler uses are already
    // built.
    NotifyServer()
    {
        m_server.Get("/notify", [this](const httplib::Request& request, httplib::Response& response) {
            // The handler runs on the server's side while the test reads from its own thread, so
            // both take the lock.
            std::lock_guard<std::mutex> lock(m_mutex);
            // The target is the path together with the query as it was sent, still encoded, which
            // lets the tests compare the exact text.
            m_targets.push_back(request.target);
            response.set_content("ok", "text/plain");
        });
        // One request per connection: a kept-alive connection would hold the
        // server's stop for its whole keep-alive time.
        m_server.set_keep_alive_max_count(1);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = testserver::listenAfterBind(m_server);
        // Requests wait in the socket's backlog until the loop runs, so no
        // readiness wait is needed after the bind.
    }
    ~NotifyServer()
    {
        // The stop has to come before the join, which otherwise would wait for a loop that never
        // ends; and the join has to happen before the members go, because a thread destroyed while
        // joinable ends the process.
        m_server.stop();
        m_thread.join();
    }
    int port() const { return m_port; }
    // Returns a copy made under the lock, so the caller can compare it while the server is still
    // running.
    std::vector<std::string> targets()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_targets;
    }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<std::string> m_targets;
};

// Frames until the HTTP client has delivered everything (a real transfer,
// so this waits in real time, up to a bound).
void runUntilTransfersDone()
{
    auto& director = stage::Director::getInstance();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Ends at the deadline even when a transfer never completes; the caller's comparison of the
    // received targets then fails instead of the run hanging. The short sleep leaves real time for
    // the transfer, while each step moves the virtual clock on by a frame.
    while (stage::HttpClient::getInstance().pendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        director.mainLoopStep();
    }
}

TEST_F(SimulatedHostTest, PayCompletesTheOrderThroughTheNotifyAddress)
{
    NotifyServer server;
    // This address already has a query, so the order id must be joined with "&". The space in "ORD
    // 9" is sent as "+".
    const std::string notifyUrl = "http://127.0.0.1:" + std::to_string(server.port()) + "/notify?shop=1";
    Globe::recharge("P1", "ORD 9", "Diamonds", 6, 60, notifyUrl);
    EXPECT_EQ(host->pendingWorkCount(), 1u);
    // The notification is due between 0.4 s and 0.6 s. After 24 frames the work is still waiting
    // and no request exists; 12 frames later it has been handed to the HTTP client.
    runFor(0.4);
    EXPECT_EQ(stage::HttpClient::getInstance().pendingCount(), 0u);  // not yet sent
    runFor(0.2);
    runUntilTransfersDone();
    EXPECT_EQ(server.targets(), std::vector<std::string>{"/notify?shop=1&orderId=ORD+9"});
}

TEST_F(SimulatedHostTest, AFailedPaymentIsNotifiedAsDeclined)
{
    NotifyServer server;
    configure(R"({"payOutcome": "failed"})");
    // Without a query in the address the order id is joined with "?" instead. The declined payment
    // adds PayResult=1, which the completed one above does not send.
    Globe::recharge("P1", "ORD7", "Diamonds", 6, 60, "http://127.0.0.1:" + std::to_string(server.port()) + "/notify");
    runFor(0.6);
    runUntilTransfersDone();
    EXPECT_EQ(server.targets(), std::vector<std::string>{"/notify?orderId=ORD7&PayResult=1"});
}

TEST_F(SimulatedHostTest, APaymentThatNeverEndsIsNotNotified)
{
    configure(R"({"payOutcome": "never"})");
    Globe::recharge("P1", "ORD8", "Diamonds", 6, 60, "http://127.0.0.1:1/notify");
    // Nothing is even queued for this outcome, so running the frames cannot send anything late.
    EXPECT_EQ(host->pendingWorkCount(), 0u);
    runFor(2.0);
    EXPECT_EQ(stage::HttpClient::getInstance().pendingCount(), 0u);
    // The command itself still reached the host.
    ASSERT_FALSE(host->getCommands().empty());
    EXPECT_EQ(host->getCommands().back().order, "pay");
}

TEST_F(SimulatedHostTest, PayWithoutAUsableNotifyAddressSendsNothing)
{
    Globe::recharge("P1", "ORD", "Diamonds", 6, 60, "");
    // An address that is not HTTP is treated like a missing one: no work is queued, so the file is
    // never asked for.
    Globe::recharge("P1", "ORD", "Diamonds", 6, 60, "file:///etc/passwd");
    EXPECT_EQ(host->pendingWorkCount(), 0u);

    configure(R"({"payNotify": false})");
    // The address would be usable this time, so it is the setting alone that prevents the
    // notification.
    Globe::recharge("P1", "ORD", "Diamonds", 6, 60, "http://127.0.0.1:1/notify");
    EXPECT_EQ(host->pendingWorkCount(), 0u);
}

}  // namespace
