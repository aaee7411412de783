// The start, the home page, its tabs and its dialogs as a user meets them:
// nimbarra-sim runs headless in fast mode under a script, and its trace (and
// for the video tile its screenshots) shows what happened.
#include "ScenarioService.h"
#include "SimRun.h"

#include "stage/Image.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kHomePage = 1;

// The design rectangles (x, y, width, height; y up) the trace gives for the
// items the scenarios land on, worked out from the layouts: a tab layer's
// list starts at y 1080 and places its rows below -250.
const std::vector<int> kTabOne = {222, 885, 151, 51};
const std::vector<int> kRecommendedVideo = {160, 392, 712, 400};     // (516, 592), 712 x 400
const std::vector<int> kTopicFirstTile = {114, 392, 800, 400};        // (514, 592), 800 x 400
const std::vector<int> kTopicSecondTile = {1006, 392, 800, 400};      // (1406, 592)
const std::vector<int> kFirstPoster = {95, 381, 300, 450};            // (245, 606), 300 x 450
const std::vector<int> kSecondPoster = {453, 381, 300, 450};          // (245 + 358, 606)
const std::vector<int> kFifthPoster = {1527, 381, 300, 450};          // (245 + 4 x 358, 606)
const std::vector<int> kGameHistoryEntry = {96, 651, 660, 170};       // (426, 736), 660 x 170

std::string keys(const std::string& names) { return SimRun::keys(names); }

// Index of the n-th accepted key (from 0), or -1.
int acceptedKey(const SimRun& run, int n)
{
    for (size_t i = 0; i < run.trace().size(); ++i) {
        const Json::Value& event = run.trace()[i];
        if (event["ev"] == "key" && event["accepted"].asBool() && n-- == 0)
            return int(i);
    }
    return -1;
}

int keysAccepted(const SimRun& run)
{
    int count = 0;
    for (const Json::Value& event : run.events("key"))
        count += event["accepted"].asBool();
    return count;
}

// The first focus event at or after `from` on `screen`; null when none.
Json::Value focusFrom(const SimRun& run, int from, int screen = kHomePage)
{
    for (size_t i = size_t(std::max(from, 0)); i < run.trace().size(); ++i) {
        const Json::Value& event = run.trace()[i];
        if (event["ev"] == "focus" && event["screen"].asInt() == screen)
            return event;
    }
    return Json::Value();
}

// The last focus event on the home page before `to` (the end when -1): where
// the focus came to rest, after the item's slide or scroll.
Json::Value settledFocus(const SimRun& run, int to = -1)
{
    const size_t end = to < 0 ? run.trace().size() : size_t(to);
    Json::Value last;
    for (size_t i = 0; i < end; ++i) {
        const Json::Value& event = run.trace()[i];
        if (event["ev"] == "focus" && event["screen"].asInt() == kHomePage)
            last = event;
    }
    return last;
}

// The request with this tag whose URL carries name=value, at or after `from`.
int findRequest(const SimRun& run, const std::string& tag, const std::string& name, const std::string& value,
                int from = 0)
{
    for (size_t i = size_t(std::max(from, 0)); i < run.trace().size(); ++i) {
        const Json::Value& event = run.trace()[i];
        if (event["ev"] == "request" && event["tag"] == tag &&
            (name.empty() || SimRun::queryValue(event["url"].asString(), name) == value))
            return int(i);
    }
    return -1;
}

long long timeAt(const SimRun& run, int index) { return index < 0 ? -1 : run.trace()[size_t(index)]["t"].asInt64(); }

std::string hostInfo(const SimRun& run, const std::string& order)
{
    for (const Json::Value& event : run.events("host")) {
        if (event["order"] == order)
            return event["info"].asString();
    }
    return "<none>";
}

void expectEndsWithExit(const SimRun& run)
{
    ASSERT_FALSE(run.trace().empty()) << run.err();
    EXPECT_EQ(run.trace().back()["ev"], "exit");
}

// Pixels of the trailer's sweeping yellow marker (the playhead on its bottom
// line) inside the recommended video tile of a screenshot, sampled every
// second pixel: dozens while the view shows the trailer, none while it is
// hidden (the poster has no such yellow).
int trailerMarkerPixels(const std::string& path)
{
    stage::Image image;
    if (!image.initWithImageFile(path))
        return -1;
    int count = 0;
    for (int y = 290; y < 690; y += 2) {
        for (int x = 236; x < 796; x += 2) {
            const stage::Color4B c = image.getPixel(x, y);
            if (c.r >= 215 && std::abs(c.g - 214) <= 40 && c.b <= 60)
                ++count;
        }
    }
    return count;
}

}  // namespace

TEST(HomeScenario, AFreshDeviceLogsInAsTouristAndTheHomePageOpensAfterTheSplash)
{
    SimRun run;
    ASSERT_EQ(run.runScript("until screen 1 10\nuntil dialog 13 5\n"), 0) << run.err() << run.out();
    expectEndsWithExit(run);

    // Login and configuration leave together, before any answer.
    const int login = run.find("request", "tag", "AutoLogin.ashx");
    const int config = run.find("request", "tag", "GetConfig.ashx");
    ASSERT_GE(login, 0);
    ASSERT_GE(config, 0);
    EXPECT_EQ(timeAt(run, login), timeAt(run, config));
    const int firstAnswer = run.find("response", "tag", "AutoLogin.ashx");
    const int configAnswer = run.find("response", "tag", "GetConfig.ashx");
    ASSERT_GE(firstAnswer, 0);
    ASSERT_GE(configAnswer, 0);
    EXPECT_GT(firstAnswer, std::max(login, config));
    EXPECT_GT(configAnswer, std::max(login, config));
    EXPECT_LT(timeAt(run, std::max(firstAnswer, configAnswer)), 2000);

    // The device's own account: the service names it, the host hears it.
    EXPECT_NE(run.log().find("\"Description\":\"99999999111\""), std::string::npos);
    EXPECT_NE(run.log().find("isNewAccount\\\":true"), std::string::npos);
    EXPECT_EQ(hostInfo(run, "UmengLogin"), ScenarioService::kDevice);

    // The home page's requests follow the 2.0 s splash, and then the page.
    const int menuTab = run.find("request", "tag", "GetMenuTab.ashx");
    ASSERT_GT(menuTab, std::max(firstAnswer, configAnswer));
    EXPECT_GE(timeAt(run, menuTab), 2000);
    const std::string userDataUrl = run.trace()[size_t(findRequest(run, "GetUserData.ashx", "", ""))]["url"].asString();
    EXPECT_EQ(SimRun::queryValue(userDataUrl, "UserId"), ScenarioService::kDevice);
    const int home = run.find("screen", "id", kHomePage);
    ASSERT_GT(home, menuTab);
    EXPECT_GE(timeAt(run, home), 2000);
    EXPECT_EQ(run.trace()[size_t(home)]["name"], "HomePageScreen");

    // A tourist is offered the login once the recommendations are in.
    const int offer = run.find("dialog", "id", 13);
    ASSERT_GT(offer, run.find("response", "tag", "GetMenu.ashx"));
    EXPECT_EQ(run.events("dialog").size(), 1u);
}

TEST(HomeScenario, AStoredPhoneAccountLogsInWithItsToken)
{
    ScenarioService service;
    ASSERT_GT(service.start(), 0);
    SimRun run;
    ASSERT_TRUE(service.storeLoggedIn(run.path("data"), ScenarioService::kPhone));
    run.writeFile("host.json", service.hostConfig());

    ASSERT_EQ(run.runScript("until screen 1 10\nwait 1\n", {"--host-config", run.path("host.json")}), 0) << run.err();
    EXPECT_EQ(hostInfo(run, "UmengLogin"), ScenarioService::kPhone);
    const int userData = findRequest(run, "GetUserData.ashx", "UserId", ScenarioService::kPhone);
    EXPECT_GE(userData, 0);
    EXPECT_TRUE(run.events("toast").empty());
    // No login offer to a user who is logged in.
    EXPECT_EQ(run.find("dialog", "id", 13), -1);
    EXPECT_EQ(ScenarioService::storedPhone(run.path("data")), ScenarioService::kPhone);
}

TEST(HomeScenario, AStaleStoredAccountIsClearedToastedAndTheHomePageOpensAsTourist)
{
    ScenarioService service;
    ASSERT_GT(service.start(), 0);
    ASSERT_TRUE(service.makeTouristAccount());
    ASSERT_FALSE(service.makePhoneAccount(ScenarioService::kPhone).empty());
    SimRun run;
    ScenarioService::storeAccount(run.path("data"), ScenarioService::kPhone, "0123456789abcdef0123456789abcdef");
    run.writeFile("host.json", service.hostConfig());

    ASSERT_EQ(run.runScript("until screen 1 10\nwait 1\n", {"--host-config", run.path("host.json")}), 0) << run.err();
    const int toast = run.find("toast", "text", "登录已失效，请重新登录");
    ASSERT_GE(toast, 0);
    EXPECT_GE(run.find("request", "tag", "Logout.ashx"), 0);
    EXPECT_EQ(hostInfo(run, "UmengLogin"), "<none>");
    const int userData = findRequest(run, "GetUserData.ashx", "UserId", ScenarioService::kDevice);
    EXPECT_GT(userData, toast);
    EXPECT_GT(run.find("screen", "id", kHomePage), userData);
    EXPECT_EQ(ScenarioService::storedPhone(run.path("data")), "");
}

namespace {

// Waits until a line of the trace a run is still writing holds `needle`, or
// `limit` has passed.
void waitForTraceLine(const std::string& path, const std::string& needle, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        std::ifstream trace(path);
        for (std::string line; std::getline(trace, line);)
            if (line.find(needle) != std::string::npos)
                return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace

TEST(HomeScenario, WithTheServiceDownTheReloadReachesTheHomePageOnceItIsUp)
{
    // A port that was free a moment ago; the service starts there later.
    ScenarioService service;
    const int port = service.start();
    ASSERT_GT(port, 0);
    service.stop();

    SimRun run;
    run.setFast(false);
    run.writeFile("host.json", service.hostConfig());
    // Real time: the service is down until the dialog shows, up during the
    // 4 s wait after Back.
    const std::string script = "until dialog 11 30\n" + keys("back") + "wait 4\n" + "key ok\n" + "until screen 1 30\n";
    std::thread runner([&] { run.runScript(script, {"--host-config", run.path("host.json")}); });
    // The service comes up once the dialog shows, however long a loaded
    // machine takes to get there: earlier, the start would simply succeed.
    waitForTraceLine(run.path("trace.jsonl"), R"("ev":"dialog","id":11,)", std::chrono::seconds(60));
    const int restarted = service.start(port);
    runner.join();
    ASSERT_EQ(restarted, port);
    ASSERT_EQ(run.status(), 0) << run.err() << run.out();

    const int dialog = run.find("dialog", "id", 11);
    ASSERT_GE(dialog, 0);
    EXPECT_EQ(run.trace()[size_t(dialog)]["open"], true);
    // Back was taken and led nowhere: the dialog stayed until OK.
    const int back = run.find("key", "key", "back");
    ASSERT_GT(back, dialog);
    EXPECT_TRUE(run.trace()[size_t(back)]["accepted"].asBool());
    const int ok = run.find("key", "key", "ok");
    ASSERT_GT(ok, back);
    for (int i = dialog + 1; i < ok; ++i) {
        const Json::Value& event = run.trace()[size_t(i)];
        EXPECT_FALSE(event["ev"] == "dialog" && event["id"] == 11 && !event["open"].asBool()) << "closed by Back";
        EXPECT_NE(event["ev"], "screen");
    }
    // The reload repeats the start, which then reaches the home page.
    const int login = run.find("request", "tag", "AutoLogin.ashx", ok);
    ASSERT_GT(login, ok);
    EXPECT_GT(run.find("screen", "id", kHomePage, login), login);
}

TEST(HomeScenario, EveryTabLayerIsBuiltAndEnteredAtItsGrid)
{
    SimRun run;
    std::string script = SimRun::kDismissTouristOffer;
    // Into each layer and back to its tab: tabs 1 to 7 to the right.
    script += keys("down back");
    for (int tab = 2; tab <= 7; ++tab)
        script += keys("right") + "until idle 3\nwait 0.5\n" + keys("down back");
    // Back on tab 7 goes to tab 1; tab 0 lies left of it.
    script += keys("back") + "until idle 3\nwait 0.5\n" + keys("left") + "until idle 3\nwait 0.5\n" + keys("down");
    script += "wait 0.5\n";
    ASSERT_EQ(run.runScript(script), 0) << run.err() << run.out();

    EXPECT_GE(run.find("request", "tag", "GetSubjectList.ashx"), 0);
    for (int gameType = 1; gameType <= 5; ++gameType)
        EXPECT_GE(findRequest(run, "GetGameList.ashx", "GameType", std::to_string(gameType)), 0) << gameType;

    // Key 0 is the greeting's OK; tab 1 adds down and back, each further tab
    // right, down and back, so the downs are keys 1, 4, 7, ... 19 and the last.
    struct Landing {
        const char* name;
        int key;
        std::vector<int> rect;
        const char* flag;
    };
    const Landing landings[] = {
        {"recommendations: the video", 1, kRecommendedVideo, "recommendImage"},
        {"topics: the first tile", 4, kTopicFirstTile, "recommendImage"},
        // Down from a tab goes to what lies below it: tab 3 spans x 556 to
        // 707, over the second poster; tab 7 (1470 to 1703) over the fifth.
        {"game list 1: the poster below its tab", 7, kSecondPoster, "game"},
        {"game list 5: the poster below its tab", 19, kFifthPoster, "game"},
        {"personal centre: the history entry", keysAccepted(run) - 1, kGameHistoryEntry, "gameHistory"},
    };
    for (const Landing& landing : landings) {
        SCOPED_TRACE(landing.name);
        const int key = acceptedKey(run, landing.key);
        ASSERT_GE(key, 0);
        EXPECT_EQ(run.trace()[size_t(key)]["key"], "down");
        const Json::Value focus = focusFrom(run, key);
        EXPECT_EQ(SimRun::rectOf(focus), landing.rect);
        EXPECT_EQ(focus["flag"], landing.flag);
    }
    // Back from tab 7 focused tab 1.
    const int backToOne = acceptedKey(run, keysAccepted(run) - 3);
    EXPECT_EQ(SimRun::rectOf(focusFrom(run, backToOne)), kTabOne);
}

TEST(HomeScenario, TheEdgeGestureMovesBetweenTabsAndASinglePressOnlyShakes)
{
    SimRun run;
    std::string script = SimRun::kDismissTouristOffer;
    script += keys("right right") + "until idle 3\nwait 0.5\n";
    // Tab 3: the poster below the tab, the first one, then along the first
    // row to the fifth.
    script += keys("down left right right right right");
    // One press at the edge, a pause past the second, another: no switch.
    script += keys("right") + "wait 1.2\n" + keys("right") + "wait 1.2\n";
    // Two presses within the second: tab 4, entered at its top-left poster.
    script += keys("right right") + "until idle 3\nwait 1\n";
    // Left twice at its left edge: back to tab 3, entered at its top-right poster.
    script += keys("left left") + "until idle 3\nwait 1\n";
    ASSERT_EQ(run.runScript(script), 0) << run.err() << run.out();

    const int firstList = findRequest(run, "GetGameList.ashx", "GameType", "1");
    ASSERT_GE(firstList, 0);
    // Keys: the greeting's OK, right, right, down, left, four rights (8),
    // then the edge presses from key 9 on.
    const int edgeKeys = acceptedKey(run, 9);
    ASSERT_GE(edgeKeys, 0);
    EXPECT_EQ(SimRun::rectOf(focusFrom(run, acceptedKey(run, 8))), kFifthPoster);
    const int secondList = findRequest(run, "GetGameList.ashx", "GameType", "2");
    ASSERT_GT(secondList, edgeKeys);
    // The single presses (keys 9 and 10) and the first of the pair (11) changed nothing.
    EXPECT_GT(secondList, acceptedKey(run, 11));
    ASSERT_GT(acceptedKey(run, 13), secondList);
    EXPECT_EQ(SimRun::rectOf(settledFocus(run, acceptedKey(run, 13))), kFirstPoster);
    EXPECT_EQ(settledFocus(run, acceptedKey(run, 13))["flag"], "game");

    const int backList = findRequest(run, "GetGameList.ashx", "GameType", "1", secondList);
    ASSERT_GT(backList, acceptedKey(run, 13));
    EXPECT_EQ(SimRun::rectOf(settledFocus(run)), kFifthPoster);
}

TEST(HomeScenario, AGameOpensFromEachLayerAndBackRestoresTheHomePage)
{
    struct Case {
        const char* name;
        // Keys after the tourist offer: to the layer and onto the item.
        std::string path;
        const char* gameId;
    };
    const Case cases[] = {
        // Tab 1: the video, the first row, the second row (the list scrolls).
        {"recommendation grid", keys("down down down"), "1033"},
        {"topic tab's video", keys("right") + "until idle 3\nwait 0.5\n" + keys("down right"), "1009"},
        {"game list", keys("right right") + "until idle 3\nwait 0.5\n" + keys("down left"), "1001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimRun run;
        const std::string script = std::string(SimRun::kDismissTouristOffer) + c.path + "wait 1\n" + keys("ok") +
                                   "until screen 7 5\nwait 1\n" + keys("back") + "until screen 1 5\nwait 1\n";
        ASSERT_EQ(run.runScript(script), 0) << run.err() << run.out();

        const int ok = run.find("key", "key", "ok", acceptedKey(run, 1));
        ASSERT_GE(ok, 0);
        // Where the focus sat when OK was pressed: the last focus event before it.
        Json::Value before;
        for (int i = 0; i < ok; ++i) {
            if (run.trace()[size_t(i)]["ev"] == "focus" && run.trace()[size_t(i)]["screen"] == kHomePage)
                before = run.trace()[size_t(i)];
        }
        const int details = run.find("screen", "id", 7, ok);
        ASSERT_GT(details, ok);
        EXPECT_GE(findRequest(run, "GetGameDetails.ashx", "GameId", c.gameId, ok), 0);

        const int home = run.find("screen", "id", kHomePage, details);
        ASSERT_GT(home, details);
        // The rebuilt page asks again and lands on the same place.
        const int userData = run.find("request", "tag", "GetUserData.ashx", details);
        ASSERT_GT(userData, details);
        Json::Value restored = focusFrom(run, userData);
        EXPECT_EQ(SimRun::rectOf(restored), SimRun::rectOf(before));
        EXPECT_EQ(restored["flag"], before["flag"]);
    }
}

TEST(HomeScenario, BackGoesToTabOneThenAsksToExitAndOkEndsTheRun)
{
    SimRun run;
    const std::string script = std::string(SimRun::kDismissTouristOffer) + keys("right right") + "until idle 3\nwait 0.5\n" +
                               keys("back") + "until idle 3\nwait 0.5\n" + keys("back") + "until dialog 4 2\n" +
                               keys("ok") + "wait 2\n";
    ASSERT_EQ(run.runScript(script), 0) << run.err() << run.out();
    const int firstBack = run.find("key", "key", "back");
    ASSERT_GE(firstBack, 0);
    EXPECT_EQ(SimRun::rectOf(focusFrom(run, firstBack)), kTabOne);
    const int exitDialog = run.find("dialog", "id", 4);
    ASSERT_GT(exitDialog, firstBack);
    const Json::Value confirm = focusFrom(run, exitDialog, 4);
    EXPECT_EQ(confirm["flag"], "confirmBtn");
    const int hostExit = run.find("host", "order", "exit");
    ASSERT_GT(hostExit, exitDialog);
    EXPECT_EQ(run.trace()[size_t(hostExit)]["info"], "");
    // The run ends there, well before the script's last wait.
    expectEndsWithExit(run);
    EXPECT_LT(timeAt(run, int(run.trace().size()) - 1) - timeAt(run, hostExit), 100);
}

TEST(HomeScenario, ThePersonalCentreOffersATouristTheLogin)
{
    SimRun run;
    // Tab 0, then down the left column to the store row, along it to the
    // icon entry and down to the last cell of the second row.
    const std::string script = std::string(SimRun::kDismissTouristOffer) + keys("left") + "until idle 3\nwait 0.5\n" +
                               keys("down down down right right right right down") + "wait 1\n";
    ASSERT_EQ(run.runScript(script), 0) << run.err() << run.out();
    const Json::Value last = focusFrom(run, acceptedKey(run, keysAccepted(run) - 1));
    EXPECT_EQ(last["flag"], "logIn");
    EXPECT_EQ(run.find("focus", "flag", "logOut"), -1);
}

TEST(HomeScenario, APhoneUserLogsOutFromThePersonalCentreToAFreshHomePageAsTourist)
{
    ScenarioService service;
    ASSERT_GT(service.start(), 0);
    SimRun run;
    ASSERT_TRUE(service.storeLoggedIn(run.path("data"), ScenarioService::kPhone));
    run.writeFile("host.json", service.hostConfig());
    const std::string script = "until screen 1 10\nuntil idle 3\nwait 1\n" + keys("left") + "until idle 3\nwait 0.5\n" +
                               keys("down down down right right right right down") + "wait 1\n" + keys("ok") +
                               "until dialog 9 2\n" + keys("ok") + "wait 1\nuntil screen 1 5\nwait 1\n";
    ASSERT_EQ(run.runScript(script, {"--host-config", run.path("host.json")}), 0) << run.err() << run.out();

    const int logOut = run.find("focus", "flag", "logOut");
    ASSERT_GE(logOut, 0);
    const int dialog = run.find("dialog", "id", 9);
    ASSERT_GT(dialog, logOut);
    EXPECT_EQ(focusFrom(run, dialog, 9)["flag"], "confirmBtn");
    const int logoutRequest = run.find("request", "tag", "Logout.ashx", dialog);
    ASSERT_GT(logoutRequest, dialog);
    EXPECT_EQ(hostInfo(run, "UmengLogout"), "");
    const int fresh = run.find("screen", "id", kHomePage, logoutRequest);
    ASSERT_GT(fresh, logoutRequest);
    EXPECT_GE(findRequest(run, "GetUserData.ashx", "UserId", ScenarioService::kDevice, logoutRequest), 0);
    // A fresh page: tab 1 again, with its focus.
    EXPECT_EQ(SimRun::rectOf(focusFrom(run, fresh)), kTabOne);
    EXPECT_EQ(ScenarioService::storedPhone(run.path("data")), "");
}

TEST(HomeScenario, TheVideoTileShowsOnlyFullyInViewAndUncovered)
{
    SimRun run;
    const std::string script = std::string(SimRun::kDismissTouristOffer) + "wait 1\nscreenshot playing.png\n" +
                               keys("back") + "wait 0.5\nscreenshot covered.png\n" + keys("back") +
                               "wait 1\nscreenshot uncovered.png\n" + keys("down down down") +
                               "wait 1\nscreenshot scrolled.png\n" + keys("back") + "wait 1.5\nscreenshot top.png\n";
    ASSERT_EQ(run.runScript(script, {"--screenshot-dir", run.path("shots")}), 0) << run.err() << run.out();
    struct Shot {
        const char* name;
        bool shown;
    };
    const Shot shots[] = {
        {"playing.png", true},   {"covered.png", false}, {"uncovered.png", true},
        {"scrolled.png", false}, {"top.png", true},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        const int pixels = trailerMarkerPixels(run.path("shots/") + shot.name);
        ASSERT_GE(pixels, 0) << "no screenshot";
        if (shot.shown)
            EXPECT_GT(pixels, 30) << "the playhead on the trailer's bottom line";
        else
            EXPECT_EQ(pixels, 0);
    }
}

TEST(HomeScenario, InRealTimeTheHomePageFollowsTheSplash)
{
    SimRun run;
    run.setFast(false);
    ASSERT_EQ(run.runScript("until screen 1 10\n"), 0) << run.err();
    const long long first = timeAt(run, run.find("request", "tag", "AutoLogin.ashx"));
    const long long switched = timeAt(run, run.find("request", "tag", "GetMenuTab.ashx"));
    const long long shown = timeAt(run, run.find("screen", "id", kHomePage));
    // In real time the trace's clock starts with the process, so the set-up
    // before the start screen (loading, the service) is counted: the page is
    // asked for once 2.0 s have passed since the launch, and shows after its
    // 0.3 s cross-fade. How soon after is a speed figure, measured by the
    // start-up benchmark: a loaded machine may take longer.
    EXPECT_GT(first, 0) << "the start screen's first request comes after the set-up";
    EXPECT_GE(switched, 2000);
    EXPECT_GE(shown, 2300);
    std::printf("start-up: process start to the first request %lld ms, to the home page switch %lld ms, to its "
                "screen event %lld ms\n",
                first, switched, shown);
}
