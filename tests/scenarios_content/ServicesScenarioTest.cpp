// The search, the messages, the feedback page, the user notice and the
// phone-gamepad pairing through nimbarra-sim, judged by its trace, its log and
// the files it leaves in its data directory.
#include "ScenarioService.h"
#include "SimRun.h"
#include "TraceReader.h"

#include "host/QrReader.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kHomePage = 1;
constexpr int kGameDetails = 7;
constexpr int kMessages = 21;
constexpr int kFeedback = 24;
constexpr int kNotice = 25;
constexpr int kPairing = 6;
constexpr int kSearch = 29;
constexpr const char* kDemoPhone = "13700137000";
constexpr const char* kQuietPhone = "13700137002";

// The search item at the right end of the home page's top bar.
const char* const kOpenSearch =
    "until idle 5\n"
    "tap 1783 998\n"
    "until screen 29 5\n"
    "wait 0.5\n";

std::string keys(const std::string& names) { return SimRun::keys(names); }

bool logged(const SimRun& run, const std::string& text) { return run.log().find(text) != std::string::npos; }

// The "info" of the host command `order`, parsed when it is JSON; null when none was sent.
Json::Value hostInfo(const SimRun& run, const std::string& order)
{
    for (const Json::Value& event : run.events("host"))
        if (event["order"] == order) {
            Json::Value info;
            return Json::Reader().parse(event["info"].asString(), info) && info.isObject() ? info : event["info"];
        }
    return Json::Value();
}

// A run against a service started here, as the phone user `phone`.
class PhoneUserRun {
public:
    explicit PhoneUserRun(const std::string& phone, const std::string& extraHostConfig = "")
    {
        port = service.start();
        EXPECT_GT(port, 0);
        EXPECT_TRUE(service.storeLoggedIn(run.path("data"), phone));
        run.writeFile("host.json", service.hostConfig(extraHostConfig));
    }
    int runScript(const std::string& script)
    {
        return run.runScript("until screen 1 10\nuntil idle 5\nwait 0.5\n" + script,
                             {"--host-config", run.path("host.json")});
    }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port); }

    ScenarioService service;
    SimRun run;
    int port = -1;
};

// From tab 1's label: tab 0, the personal centre, and its entries. The
// nickname entry is the fourth down the first column; the feedback and the
// notice lie right of it, the pairing below it.
const char* const kToPersonalCentre = "key left\nwait 0.8\nuntil idle 5\n";
std::string openedThenBack(int screen, const std::string& whileOpen = "")
{
    return "until screen " + std::to_string(screen) + " 5\nuntil idle 5\nwait 0.5\n" + whileOpen +
           "key back\nuntil screen 1 5\nuntil idle 5\nwait 0.5\n";
}

}  // namespace

TEST(ServicesScenario, SearchTypesOnTheGridAndTheRemoteOpensAResultAndKeepsItAfterTheGame)
{
    SimRun run;
    const std::string script = std::string(SimRun::kDismissTouristOffer) + kOpenSearch +
                               // X: fourth row, last column.
                               keys("down down down right right right right right ok") + "wait 0.3\n" +
                               // A remote digit: a keyword with no game.
                               keys("1") + "wait 0.3\n" +
                               // Down from X past 4 and 0 to delete, then left to clear input.
                               keys("down down down ok") + "wait 0.3\n" + keys("left ok") + "wait 0.3\n" +
                               keys("1 0 0 1") + "wait 0.3\n" +
                               // Up from clear input to B, along to F, and right of it the one result.
                               keys("up up up up up up right right right right right ok") +
                               "until screen 7 5\n"
                               "until idle 5\n"
                               "key back\n"
                               "until screen 29 5\n"
                               "until idle 5\n"
                               "wait 0.3\n"
                               "key back\n"
                               "until screen 1 5\n";
    ASSERT_EQ(run.runScript(script), 0) << run.err() << run.log();

    // "A" has the focus when the screen opens.
    const std::vector<Json::Value> focus = TraceReader(run).focusOn(kSearch);
    ASSERT_FALSE(focus.empty());
    EXPECT_EQ(focus[0]["flag"], "A");
    EXPECT_EQ(SimRun::rectOf(focus[0]), (std::vector<int>{96, 713, 72, 72}));

    EXPECT_EQ(TraceReader(run).requestValues("GetSearchList.ashx", "SearchInfo"),
              (std::vector<std::string>{"X", "X1", "X", "1", "10", "100", "1001"}))
        << "clearing the input sends nothing";
    EXPECT_TRUE(logged(run, "SearchScreen: 8 results for \"X\"")) << "at most eight of the many X games";
    EXPECT_TRUE(logged(run, "SearchScreen: 0 results for \"X1\""));
    EXPECT_TRUE(logged(run, "the prompt shows"));
    EXPECT_TRUE(logged(run, "SearchScreen: 1 results for \"1001\""));

    // The result opened its game; back from it, the search was as it was.
    EXPECT_EQ(TraceReader(run).requestValues("GetGameDetails.ashx", "GameId"), std::vector<std::string>{"1001"});
    const int details = run.find("screen", "id", kGameDetails);
    const int back = run.find("screen", "id", kSearch, details);
    ASSERT_GT(back, details);
    EXPECT_EQ(run.find("request", "tag", "GetSearchList.ashx", back), -1) << "the results were kept";
    const int home = run.find("screen", "id", kHomePage, back);
    EXPECT_GT(home, back);
    EXPECT_GT(TraceReader(run).count("focus", "flag", "game", back, home), 0) << "the focus came back to the result";

    // A restart with the same data directory finds the game on top of the history.
    const std::string again = kOpenSearch +
                              // Right of the keys' last column: no results, so the history.
                              keys("right right right right right right") + "wait 0.3\nkey ok\nuntil screen 7 5\nuntil idle 5\n"
                              "key back\nuntil screen 29 5\nuntil idle 5\nwait 0.3\n"
                              // Clearing it leaves nothing to open there.
                              "tap 332 189\nwait 0.3\ntap 1600 773\nwait 1\n";
    // The tourist account is there already: no greeting after the offer.
    ASSERT_EQ(run.runScript("until dialog 13 10\ntap 877 346\nwait 0.5\n" + again), 0) << run.err() << run.log();
    EXPECT_EQ(TraceReader(run).requestValues("GetGameDetails.ashx", "GameId"), std::vector<std::string>{"1001"})
        << "once, before the clearing";
}

// Real-time pacing: in fast mode no key comes while a request is out.
TEST(ServicesScenario, TypingFasterThanTheServiceAnswersEndsWithTheResultsOfTheLastKeyword)
{
    SimRun run;
    run.setFast(false);
    const std::string script = std::string(SimRun::kDismissTouristOffer) + kOpenSearch +
                               // The keys as fast as the remote sends them.
                               "fault GetSearchList.ashx delay 1500\nkey 1\nkey 0\nkey 0\nkey 1\n"
                               "wait 4\n";
    ASSERT_EQ(run.runScript(script), 0) << run.err() << run.log();
    EXPECT_EQ(TraceReader(run).requestValues("GetSearchList.ashx", "SearchInfo"), (std::vector<std::string>{"1", "1001"}))
        << "one search out at a time, the newest keyword next";
    EXPECT_TRUE(logged(run, "SearchScreen: 1 results for \"1001\""));
    EXPECT_FALSE(logged(run, "results for \"1\"")) << "the answer for the old keyword is never shown";
}

TEST(ServicesScenario, MessagesFeedbackNoticeAndPairingOfAPhoneUser)
{
    PhoneUserRun user(kDemoPhone);
    const std::string script =
        // Up from tab 1's label: the message line.
        "key up\nwait 0.3\nkey ok\n" +
        openedThenBack(kMessages, "texts\n" + keys("down down down down down down") + "wait 0.6\n") + "key down\nwait 0.3\n" + kToPersonalCentre + keys("down down down down right ok") +
        openedThenBack(kFeedback, "until idle 5\n") + keys("right ok") +
        openedThenBack(kNotice, keys("down down down down down down down down down down") + "wait 0.6\n") +
        keys("left left down ok") + openedThenBack(kPairing);
    ASSERT_EQ(user.runScript(script), 0) << user.run.err() << user.run.log();

    // Messages: the first card has the focus, its top edge 43 below the
    // list's top at 880; six cards further down, where the list would end
    // far below the screen had it not scrolled, the focused card is in view.
    EXPECT_EQ(TraceReader(user.run).requestValues("GetUserMessage.ashx", "Type"), std::vector<std::string>{"2"});
    const std::vector<Json::Value> cards = TraceReader(user.run).focusOn(kMessages);
    ASSERT_FALSE(cards.empty());
    EXPECT_EQ(cards.front()["flag"], "message");
    EXPECT_EQ(SimRun::rectOf(cards.front()), (std::vector<int>{250, 669, 1420, 168}));
    const std::vector<int> last = SimRun::rectOf(cards.back());
    EXPECT_EQ(cards.back()["flag"], "message");
    EXPECT_GE(last[1], 0) << "scrolled into view";
    EXPECT_LE(last[1] + last[3], 880);
    EXPECT_TRUE(logged(user.run, "MessageScreen: 9 messages on 9 cards")) << user.run.log();
    // Each card shows its text and its time; the newest is about the membership.
    const std::vector<std::string> shown = TraceReader(user.run).texts(user.run.find("screen", "id", kMessages));
    const std::regex time("20[0-9]{2}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}");
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                            [&time](const std::string& text) { return std::regex_match(text, time); }),
              9);
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                            [](const std::string& text) { return text.find("黄金会员") != std::string::npos; }));

    // Feedback: its picture came into the cache.
    EXPECT_EQ(TraceReader(user.run).requestValues("GetMiscellaneous.ashx", "Type"), std::vector<std::string>{"2"});
    const std::string cache = user.run.path("data/gameLayer");
    ASSERT_TRUE(std::filesystem::is_directory(cache));
    EXPECT_FALSE(std::filesystem::is_empty(cache));

    // Notice: one entry a line, the list scrolling as the focus goes down:
    // the eleventh entry is in view.
    const std::vector<Json::Value> lines = TraceReader(user.run).focusOn(kNotice);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["flag"], "notice");
    EXPECT_GE(SimRun::rectOf(lines.back())[1], 0);
    EXPECT_GT(SimRun::rectOf(lines.back())[1], SimRun::rectOf(lines.front())[1] - 10 * 70) << "without scrolling it would lie lower";

    // Pairing: the code holds the phone-control address and the host's
    // connection string, and Back went to the home page.
    const Json::Value request = hostInfo(user.run, "getQRCode");
    ASSERT_TRUE(request.isObject()) << request;
    const std::string connection = "device=99999999111&session=1";
    EXPECT_EQ(request["content"].asString(), user.origin() + "/tvcontrol/pair?" + connection);
    EXPECT_EQ(request["width"], "450");
    EXPECT_EQ(request["color"], "-1");
    EXPECT_EQ(request["savePath"], "<data>/gameIcon/qrPop.png") << "the run's data directory has a stand-in";
    const std::string decoded = qrreader::decode(user.run.path("data/gameIcon/qrPop.png"));
    ASSERT_NE(decoded, qrreader::kNoReader) << "zbarimg comes with the setup's zbar-tools";
    EXPECT_EQ(decoded, request["content"].asString());
    const int pairing = user.run.find("screen", "id", kPairing);
    ASSERT_GE(pairing, 0);
    EXPECT_GT(user.run.find("screen", "id", kHomePage, pairing), pairing);
}

TEST(ServicesScenario, AnAccountWithoutMessagesAndAHostWithoutAConnectionString)
{
    PhoneUserRun user(kQuietPhone, R"({"connectString": ""})");
    const std::string script = "key up\nwait 0.3\nkey ok\n" + openedThenBack(kMessages, keys("down") + "wait 0.3\n") +
                               "key down\nwait 0.3\n" + kToPersonalCentre + keys("down down down down down ok") +
                               openedThenBack(kPairing);
    ASSERT_EQ(user.runScript(script), 0) << user.run.err() << user.run.log();
    EXPECT_TRUE(logged(user.run, "MessageScreen: 0 messages on 0 cards"));
    EXPECT_TRUE(TraceReader(user.run).focusOn(kMessages).empty()) << "nothing to focus but the empty-list picture";
    EXPECT_EQ(user.run.find("dialog", "id", 11), -1);

    EXPECT_FALSE(hostInfo(user.run, "getSJCKConnectStr").isNull());
    EXPECT_TRUE(hostInfo(user.run, "getQRCode").isNull()) << "no code that could not pair";
    EXPECT_TRUE(logged(user.run, "no phone-control address or connection string"));
}
