// The on-screen keyboard and the phone-login pop-up as a user meets them in
// the simulator: a fresh device starts as a tourist, the home page offers the
// pop-up once, and the user types a number and a code on the remote.
//
// The home page's pop-up is laid out like this (focus moves by the weighted
// search): the phone field on top; below it the code field and, to its
// right, the get-code button; below them confirm (skipped by the focus while
// it is disabled); at the bottom the tourist button.
#include "ScenarioScripts.h"

#include "FaultTable.h"

#include "stage/Settings.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace scenario;

namespace {

// Keys of the number pad, from its "done" key: "9" lies left of it, "right"
// below "9", "left" left of "right"; "delete" and then "down" lie above "done".
const char* const kPadDoneToLeftKey = "key left\nkey down\nkey left\n";
const char* const kPadDoneToDownKey = "key up\nkey up\n";

bool hasMember(const Json::Value& event, const char* member, const std::string& text)
{
    return event[member].asString().find(text) != std::string::npos;
}

}  // namespace

TEST(LoginScenario, ATouristTypesANumberAndACodeOnTheRemoteAndLogsIn)
{
    LoginSimRun run;
    const std::string script = std::string() +
                               "until screen 1 30\n"
                               "until dialog 13 20\n"
                               "wait 0.5\n"
                               "screenshot popup.png\n"
                               "# get-code with nothing typed\n"
                               "key down\nkey right\nkey ok\nwait 0.5\n"
                               "# the phone field: ten digits are refused\n"
                               "key left\nkey up\nkey ok\n"
                               "until dialog 12 5\nwait 0.5\n"
                               "screenshot keyboard-pad.png\n"
                               "key 1\nkey 3\nkey 8\nkey 0\nkey 0\nkey 1\nkey 3\nkey 0\nkey 0\nkey 0\n"
                               "key ok\nwait 0.5\n"
                               "key down\nkey right\nkey ok\nwait 0.5\n"
                               "# again: the missing 8 goes in three places from the end, a twelfth digit does not\n"
                               "key left\nkey up\nkey ok\nuntil dialog 12 5\nwait 0.5\n" +
                               kPadDoneToLeftKey +
                               "key ok\nkey ok\nkey ok\nkey 8\nkey 9\n"
                               "key back\nwait 0.5\n"
                               "# the code is requested; the button counts down\n"
                               "key down\nkey right\nkey ok\nwait 1.1\n"
                               "screenshot countdown-59.png\n"
                               "key ok\nwait 0.5\n"
                               "# confirm is still disabled: down skips it; up from there is the phone field\n"
                               "key down\nwait 0.3\nkey up\n"
                               "# five digits of the code, closed with the pad's down key\n"
                               "key down\nkey ok\nuntil dialog 12 5\nwait 0.5\n"
                               "key 1\nkey 2\nkey 3\nkey 4\nkey 5\n" +
                               kPadDoneToDownKey +
                               "key ok\nwait 0.5\n"
                               "key down\nkey ok\nwait 0.5\n"
                               "# the sixth digit\n"
                               "key up\nkey ok\nuntil dialog 12 5\nwait 0.5\n"
                               "key 6\nkey ok\nwait 0.5\n"
                               "key down\nkey ok\n"
                               "until screen 1 10\n"
                               "wait 3\n"
                               "screenshot after-login.png\n";
    const int status = run.run(script);
    ASSERT_EQ(status, 0) << run.output();

    // The pop-up is offered over the first home page.
    const int offered = dialogEvent(run, 13, true);
    ASSERT_GE(offered, 0);

    // The keyboard: the 15-key pad with the focus on "done".
    const int keyboard = dialogEvent(run, 12, true, offered);
    ASSERT_GE(keyboard, 0);
    const int done = run.find("focus", "screen", 12, keyboard);
    ASSERT_GE(done, 0);
    EXPECT_EQ(run.trace()[size_t(done)]["flag"], "done");
    EXPECT_EQ(rect(run.trace()[size_t(done)]), (std::vector<int>{1111, 41, 124, 164}));

    // The toasts of the checks, in order, then the service's.
    const std::vector<std::string> toasts = run.toasts();
    const std::vector<std::string> expected = {"手机号码不能为空！", "手机号码不足11位！", "验证码已发送",
                                               "验证码不足6位！", "登录成功"};
    std::vector<std::string> seen;
    for (const std::string& text : toasts) {
        if (std::find(expected.begin(), expected.end(), text) != expected.end())
            seen.push_back(text);
    }
    EXPECT_EQ(seen, expected);

    // One code request although get-code was pressed twice within 60 s.
    EXPECT_EQ(run.requests("GetVerificationCode.ashx").size(), 1u);
    // Down from get-code passed over the disabled confirm to the tourist button.
    const int codeSent = run.find("request", "tag", "GetVerificationCode.ashx");
    std::vector<std::string> popUpFocus = focusFlags(run, 13, codeSent);
    ASSERT_GE(popUpFocus.size(), 2u);
    EXPECT_EQ(popUpFocus[0], "cancelBtn");
    EXPECT_NE(std::find(popUpFocus.begin(), popUpFocus.end(), "confirmBtn"), popUpFocus.end());

    // One login, and the home page rebuilt for the number typed.
    ASSERT_EQ(run.requests("Login.ashx").size(), 1u);
    const int login = run.find("request", "tag", "Login.ashx");
    const int home = run.find("screen", "id", 1, login);
    ASSERT_GT(home, login);
    bool phoneSession = false;
    for (const Json::Value& request : run.requests("GetUserData.ashx"))
        phoneSession = phoneSession || hasMember(request, "url", std::string("UserId=") + kPhone);
    EXPECT_TRUE(phoneSession) << "the account data is asked for the number typed";
    // A new phone account: the welcome hint, not the pop-up again.
    EXPECT_GE(dialogEvent(run, 14, true, home), 0);
    EXPECT_LT(dialogEvent(run, 13, true, home), 0);
    // The account is stored; its token only in the credential store, and
    // nowhere in the trace or the log.
    stage::SettingsStore settings(run.dataDir() + "/settings.db");
    stage::CredentialStore credentials(run.dataDir() + "/credentials.db", run.dataDir() + "/credentials.key");
    EXPECT_EQ(settings.getStringForKey("phoneNumbervo300"), kPhone);
    EXPECT_FALSE(settings.hasKey("passwordvo300"));
    const std::string token = credentials.get("passwordvo300");
    ASSERT_EQ(token.size(), 32u);
    EXPECT_EQ(run.log().find(token), std::string::npos);
    for (const Json::Value& event : run.trace())
        EXPECT_EQ(Json::FastWriter().write(event).find(token), std::string::npos);

    for (const char* shot : {"popup.png", "keyboard-pad.png", "countdown-59.png", "after-login.png"})
        EXPECT_TRUE(run.screenshotExists(shot)) << shot;
}

TEST(LoginScenario, TwoConfirmsBeforeTheAnswerSendOneLogin)
{
    LoginSimRun run;
    OwnService own(run.path("service"));
    // The answer takes longer than two key presses; real-time pacing, since
    // fast mode lets no frame pass while a request is out.
    nimbarra::service::Fault slow;
    slow.delayMs = 1500;
    slow.remaining = 1;
    own.service().setFault("Login.ashx", slow);
    run.fast = false;
    run.hostConfig = own.hostConfig();
    const std::string script = untilPopUp() + "key ok\nuntil dialog 12 5\nwait 0.5\n" + digits(kPhone) +
                               "key ok\nwait 0.5\nkey down\nkey right\nkey ok\nwait 0.5\n" +
                               "key left\nkey ok\nuntil dialog 12 5\nwait 0.5\n" + digits(kSmsCode) +
                               "key ok\nwait 0.5\nkey down\nkey ok\nkey ok\n" + closeWelcome();
    const int status = run.run(script);
    ASSERT_EQ(status, 0) << run.output();

    ASSERT_EQ(run.requests("Login.ashx").size(), 1u);
    const int login = run.find("request", "tag", "Login.ashx");
    const int answer = run.find("response", "tag", "Login.ashx", login);
    ASSERT_GT(answer, login);
    // The second OK was taken while the login was out.
    int acceptedOks = 0;
    for (int i = login; i < answer; ++i) {
        const Json::Value& event = run.trace()[size_t(i)];
        acceptedOks += event["ev"] == "key" && event["key"] == "ok" && event["accepted"] == true;
    }
    EXPECT_EQ(acceptedOks, 1);
    EXPECT_EQ(run.trace()[size_t(answer)]["ok"], true);
    EXPECT_GE(run.find("screen", "id", 1, answer), 0) << "the login went through";
}
