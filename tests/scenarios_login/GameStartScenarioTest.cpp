// The game-details screen and the start of a game as a user meets them in
// the simulator: as a tourist (favourite, start refused with the login
// dialog, the 3 s lock), as a phone user without diamonds, and a real start
// through the token to the host and back.
//
// The details screen's buttons lie in one row: startGame, buyDiamond,
// buyGamePad, collect, then the three guides.
#include "ScenarioScripts.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace scenario;

namespace {

std::string gameIdOf(const Json::Value& request)
{
    const std::string url = request["url"].asString();
    const size_t at = url.find("GameId=");
    if (at == std::string::npos)
        return "";
    const size_t end = url.find('&', at);
    return url.substr(at + 7, end == std::string::npos ? std::string::npos : end - at - 7);
}

std::vector<std::string> detailsOpened(const LoginSimRun& run)
{
    std::vector<std::string> ids;
    for (const Json::Value& request : run.requests("GetGameDetails.ashx"))
        ids.push_back(gameIdOf(request));
    return ids;
}

int countToasts(const LoginSimRun& run, const std::string& text, int from = 0, int to = -1)
{
    return countBetween(run, "toast", "text", text, from, to < 0 ? int(run.trace().size()) : to);
}

}  // namespace

TEST(GameStartScenario, ATouristKeepsAFavouriteButMustLogInToStart)
{
    LoginSimRun run;
    const std::string script =
        untilPopUp() +
        "# Back does not close the pop-up\n"
        "key back\nwait 0.5\n"
        "# the tourist button: plays on, with the greeting of a new tourist account\n"
        "key down\nkey right\nkey down\nkey ok\n"
        "until dialog 14 5\nwait 0.5\nscreenshot tourist-greeting.png\nkey ok\nwait 1\n" +
        openGame1002() +
        "screenshot details-1002.png\n"
        "# the favourite, twice: on and off again\n"
        "key right\nkey right\nkey right\nkey ok\nwait 0.5\nkey ok\nwait 0.5\n"
        "# the first guide opens and Back returns\n"
        "key right\nkey ok\n"
        "until screen 28 5\nwait 0.5\nkey back\nuntil screen 7 5\nwait 0.5\n"
        "# start: refused for a tourist, with the login dialog\n"
        "key left\nkey left\nkey left\nkey left\nkey ok\nuntil dialog 8 5\nwait 0.5\nscreenshot login-full.png\n"
        "key back\nwait 0.3\n"
        "# within 3 s of the first press: nothing\n"
        "key ok\nwait 3\n"
        "key ok\nuntil dialog 8 5\nwait 0.5\nkey back\nwait 0.5\n"
        "# back home, then the game with the longest name\n"
        "key back\nuntil screen 1 10\nwait 2\nkey down\nkey right\nkey ok\nuntil screen 7 10\nwait 1.5\n"
        "screenshot details-1008.png\n"
        "key back\nuntil screen 1 10\nwait 2\n";
    const int status = run.run(script);
    ASSERT_EQ(status, 0) << run.output();

    // The pop-up: offered once in the run, Back ignored, closed by the tourist button.
    EXPECT_EQ(run.count("dialog", "id", 13), 2) << "opened and closed once";
    const int offered = dialogEvent(run, 13, true);
    const int closed = dialogEvent(run, 13, false);
    ASSERT_GT(closed, offered);
    const int backKey = run.find("key", "key", "back", offered);
    ASSERT_GT(backKey, offered);
    EXPECT_LT(backKey, closed) << "Back came before the pop-up was closed, and did not close it";
    EXPECT_GE(dialogEvent(run, 14, true, closed), 0) << "the tourist greeting";

    // 1002 twice: the details are built again on the way back from its guide.
    EXPECT_EQ(detailsOpened(run), (std::vector<std::string>{"1002", "1002", "1008"}));

    // One favourite request per press, each toggling.
    EXPECT_EQ(run.requests("SetGameFavoriteStatus.ashx").size(), 2u);
    EXPECT_EQ(countToasts(run, "收藏成功"), 1);
    EXPECT_EQ(countToasts(run, "已取消收藏"), 1);

    // The start: twice refused with the login dialog, never a token.
    EXPECT_EQ(countToasts(run, "请登录账号！"), 2);
    EXPECT_EQ(run.count("dialog", "id", 8), 4) << "opened and closed twice";
    EXPECT_TRUE(run.requests("GetGameToken.ashx").empty());
    // The press within 3 s of the first did nothing: the second dialog came
    // more than 3 s after the first.
    const int firstLogin = dialogEvent(run, 8, true);
    const int secondLogin = dialogEvent(run, 8, true, firstLogin + 1);
    ASSERT_GT(secondLogin, firstLogin);
    EXPECT_GE(timeOf(run, secondLogin) - timeOf(run, firstLogin), 3000);

    // The details screen stayed until Back, but for the guide it came back from.
    EXPECT_EQ(run.count("screen", "id", 7), 3);
    EXPECT_EQ(run.count("screen", "id", 28), 1);

    for (const char* shot : {"tourist-greeting.png", "details-1002.png", "login-full.png", "details-1008.png"})
        EXPECT_TRUE(run.screenshotExists(shot)) << shot;
}

TEST(GameStartScenario, APhoneUserStartsAGameAndTheHostReportsBack)
{
    LoginSimRun run;
    const std::string script = untilPopUp() + logInOnPopUp() + closeWelcome() + openGame1002() +
                               "key ok\nwait 0.5\nscreenshot waiting.png\n"
                               "# keys are off while the game runs\n"
                               "key right\nwait 4\n"
                               "# ready again after the host's call back\n"
                               "key right\nwait 0.5\n";
    const int status = run.run(script);
    ASSERT_EQ(status, 0) << run.output();

    ASSERT_EQ(run.requests("GetGameToken.ashx").size(), 1u);
    const int token = run.find("request", "tag", "GetGameToken.ashx");
    // Before the token: the analytics of the press, exactly as the host channel writes it.
    int pressed = -1;
    for (int i = 0; i < token; ++i) {
        const Json::Value& event = run.trace()[size_t(i)];
        if (event["ev"] == "host" && event["order"] == "talkingGame")
            pressed = i;
    }
    ASSERT_GE(pressed, 0);
    EXPECT_EQ(run.trace()[size_t(pressed)]["info"].asString(),
              "{\"EventInfos\":\"{\\\"\\\\u6e38\\\\u620fID\\\":\\\"cg-1002\\\",\\\"\\\\u8d26\\\\u53f7\\\":\\\"" +
                  std::string(kPhone) + "\\\"}\\n\",\"EventName\":\"startGameButtonDown\"}\n");

    // After the token: the analytics of the start, then the start itself.
    const int analytics = run.find("host", "order", "talkingGame", token);
    const int start = run.find("host", "order", "startGame", token);
    ASSERT_GT(analytics, token);
    ASSERT_GT(start, analytics);
    Json::Value event;
    Json::Reader().parse(run.trace()[size_t(analytics)]["info"].asString(), event);
    EXPECT_EQ(event["EventName"], "startGame");
    const std::string info = run.trace()[size_t(start)]["info"].asString();
    Json::Value startInfo;
    ASSERT_TRUE(Json::Reader().parse(info, startInfo));
    // The signing key and the game token stay out of the trace.
    EXPECT_EQ(info, "{\"gameArgs\":\"<redacted>\",\"gameId\":\"cg-1002\",\"key\":\"<redacted>\",\"myGameId\":\"1002\"}\n");

    // The host reports back; until then no key moved the focus.
    const int back = run.find("action", "action", "startGameCallBack", start);
    ASSERT_GT(back, start);
    EXPECT_EQ(focusFlags(run, 7, start, back), std::vector<std::string>{});
    EXPECT_GE(timeOf(run, back) - timeOf(run, start), 2900);
    const int refresh = run.find("request", "tag", "GetUserData.ashx", back);
    ASSERT_GT(refresh, back);
    EXPECT_EQ(focusFlags(run, 7, back), std::vector<std::string>{"buyDiamond"});
    EXPECT_TRUE(run.screenshotExists("waiting.png"));
}

TEST(GameStartScenario, ANewPhoneAccountWithoutDiamondsCannotStartAndTheCodeWaitsSixtySeconds)
{
    LoginSimRun run;
    // The service's catalogue, with no diamonds for a new phone account.
    std::ifstream in(std::string(NIMBARRA_SOURCE_DIR) + "/service/catalogue.json");
    std::stringstream text;
    text << in.rdbuf();
    Json::Value catalogue;
    ASSERT_TRUE(Json::Reader().parse(text.str(), catalogue));
    catalogue["Config"]["LoginGaveDiamond"] = 0;
    run.writeFile("catalogue.json", Json::StyledWriter().write(catalogue));
    OwnService own(run.path("service"), run.path("catalogue.json"));
    run.hostConfig = own.hostConfig();

    const std::string script = untilPopUp() + "key ok\nuntil dialog 12 5\nwait 0.5\n" + digits(kPhone) +
                               "key ok\nwait 0.5\nkey down\nkey right\nkey ok\nwait 1.5\n"
                               "# half-way: the button is still counting\n"
                               "wait 28.5\nscreenshot countdown-30.png\nkey ok\n"
                               "# after sixty seconds it works again\n"
                               "wait 31\nkey ok\nwait 0.5\n"
                               "key left\nkey ok\nuntil dialog 12 5\nwait 0.5\n" +
                               digits(kSmsCode) + "key ok\nwait 0.5\nkey down\nkey ok\n" + closeWelcome() +
                               openGame1002() + "key ok\nwait 1\n";
    const int status = run.run(script);
    ASSERT_EQ(status, 0) << run.output();

    const std::vector<Json::Value> codes = run.requests("GetVerificationCode.ashx");
    ASSERT_EQ(codes.size(), 2u) << "one at the start, none half-way, one after the countdown";
    const long long apart = codes[1]["t"].asInt64() - codes[0]["t"].asInt64();
    EXPECT_GE(apart, 60000);
    EXPECT_LT(apart, 62000);
    EXPECT_TRUE(run.screenshotExists("countdown-30.png"));

    ASSERT_EQ(run.requests("Login.ashx").size(), 1u);
    EXPECT_EQ(detailsOpened(run), std::vector<std::string>{"1002"});
    EXPECT_EQ(countToasts(run, "钻石不足！请去充值"), 1);
    EXPECT_TRUE(run.requests("GetGameToken.ashx").empty());
    EXPECT_EQ(run.find("host", "order", "startGame"), -1);
}
