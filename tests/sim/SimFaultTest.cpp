// Fault lines: a script breaks the embedded service's answers and the core
// must show the network-error dialog and recover by its reload; against
// another service the lines cannot act, so such a script is refused.
#include "SimRun.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Each test plays a script through a SimRun and then judges the run by its exit status, its error
// text, its log and its trace of events. The trace exists once the script has run, so every search
// in it comes after the run. findWith returns the index of an event, and the tests pass that index
// on as the start of the next search, which is how they show that one event followed another.
// Refused scripts must exit with 2 and leave no trace, while accepted ones must exit with 0 before
// their events are looked at.
const char* const kOtherService = "{\"answers\": {\"getServerUrl\": \"http://127.0.0.1:9/VO300_Api/Nimbarra/\"}}";

// Index of the first event of `kind` at or after `from` whose members all match.
int findWith(const SimRun& run, const std::string& kind, const Json::Value& members, int from = 0)
{
    // A negative start is raised to 0, so the -1 of an earlier failed search would scan the whole
    // trace. Callers assert that an index was found before they build on it.
    for (size_t i = size_t(std::max(from, 0)); i < run.trace().size(); ++i) {
        const Json::Value& event = run.trace()[i];
        // Reading a name the event does not have gives a JSON null and, through the const
        // reference, adds nothing to the event. An expected non-null member that is missing
        // therefore counts as a mismatch.
        if (event["ev"] != kind)
            continue;
        bool all = true;
        // With an empty `members` the loop does not run and the kind alone decides.
        for (const std::string& name : members.getMemberNames())
            all = all && event[name] == members[name];
        if (all)
            return int(i);
    }
    // -1 lies below every valid index, so callers test for presence with `>= 0` and for absence
    // with `== -1`.
    return -1;
}

// The pairs convert to Json::Value one by one, which lets a call mix strings, numbers and
// booleans, as in {{"id", 11}, {"open", true}}. If a name is given twice the later value replaces
// the earlier one.
Json::Value members(std::initializer_list<std::pair<const char*, Json::Value>> list)
{
    Json::Value object(Json::objectValue);
    for (const auto& [name, value] : list)
        object[name] = value;
    return object;
}

// `name` becomes the suffix of the test's name, so it must be unique in the list and hold nothing
// but letters, digits and underscores. `script` is a single line without its line break, because
// the test adds that itself.
struct BadFaultLine {
    const char* name;
    const char* script;
};

// GoogleTest finds this by the type's namespace and prints the name for a failed case. It has to
// stay beside BadFaultLine to be found.
void PrintTo(const BadFaultLine& bad, std::ostream* out) { *out << bad.name; }

class SimBadFaultLine : public testing::TestWithParam<BadFaultLine> {};

}  // namespace

TEST_P(SimBadFaultLine, IsRefusedBeforeTheRunStarts)
{
    SimRun run;
    EXPECT_EQ(run.runScript(std::string("wait 0.1\n") + GetParam().script + "\n"), 2);
    EXPECT_NE(run.err().find("line 2"), std::string::npos) << run.err();
    EXPECT_NE(run.err().find(GetParam().script), std::string::npos) << run.err();
    EXPECT_FALSE(run.traceExists());
}

// The numeric cases sit close to the limits: 99 and 600 are refused as statuses and 60001 as a
// delay, while the next test has 503 and a delay of 0 accepted. The lambda turns each case's name
// into the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Lines, SimBadFaultLine,
    testing::Values(BadFaultLine{"NothingAfterFault", "fault"},
                    BadFaultLine{"TargetWithoutWhat", "fault GetMenu.ashx"},
                    BadFaultLine{"UnknownWhat", "fault GetMenu.ashx explode"},
                    BadFaultLine{"StatusWithoutCode", "fault GetMenu.ashx status"},
                    BadFaultLine{"StatusBelowTheRange", "fault GetMenu.ashx status 99"},
                    BadFaultLine{"StatusAboveTheRange", "fault GetMenu.ashx status 600"},
                    BadFaultLine{"StatusNotANumber", "fault GetMenu.ashx status 5xx"},
                    BadFaultLine{"StatusNotWhole", "fault GetMenu.ashx status 500.5"},
                    BadFaultLine{"NegativeDelay", "fault GetMenu.ashx delay -5"},
                    BadFaultLine{"DelayBeyondAMinute", "fault GetMenu.ashx delay 60001"},
                    BadFaultLine{"ExtraWordAfterCut", "fault GetMenu.ashx cut now"},
                    BadFaultLine{"ExtraWordAfterEndless", "fault GetMenu.ashx endless 5"},
                    BadFaultLine{"ExtraWordAfterClear", "fault clear everything"},
                    BadFaultLine{"TargetWithAPath", "fault ../GetMenu.ashx cut"},
                    BadFaultLine{"TargetWithAQuote", "fault Get\"Menu cut"}),
    [](const testing::TestParamInfo<BadFaultLine>& info) { return std::string(info.param.name); });

TEST(SimFault, EveryFormIsTakenOnTheEmbeddedService)
{
    SimRun run;
    // This covers acceptance and not effect: faults are set on a request, on a picture and on `*`,
    // then cleared for one target and for all. A delay of 0 is the lowest value taken, since -5 is
    // refused above.
    const int status = run.runScript("fault GetMenu.ashx cut\n"
                                     "fault GetMenu.ashx garbage\n"
                                     "fault GetMenu.ashx endless\n"
                                     "fault GetMenu.ashx status 503\n"
                                     "fault GetMenu.ashx delay 0\n"
                                     "fault a001_bg.jpg cut\n"
                                     "fault * delay 0\n"
                                     "fault GetMenu.ashx clear\n"
                                     "fault clear\n"
                                     "wait 0.1\n");
    ASSERT_EQ(status, 0) << run.err();
    // The log repeats the fault in the script's own words, so a reader can match it to its line.
    EXPECT_NE(run.log().find("nimbarra-sim: fault GetMenu.ashx status 503"), std::string::npos) << run.log();
    EXPECT_NE(run.log().find("every fault cleared"), std::string::npos) << run.log();
}

TEST(SimFault, AgainstAnotherServiceAFaultLineIsRefusedNamingItsLine)
{
    SimRun run;
    run.writeFile("host.json", kOtherService);
    EXPECT_EQ(run.runScript("wait 0.1\n# the home page's menu\nfault GetMenu.ashx cut\nfault clear\n",
                            {"--host-config", run.path("host.json")}),
              2);
    // The message has to give the line's number, its text, the reason and the configuration file
    // that chose the other service.
    EXPECT_NE(run.err().find("line 3"), std::string::npos) << run.err();
    EXPECT_NE(run.err().find("fault GetMenu.ashx cut"), std::string::npos) << run.err();
    EXPECT_NE(run.err().find("another"), std::string::npos) << run.err();
    EXPECT_NE(run.err().find("host.json"), std::string::npos) << run.err();
    // Refused before anything started.
    EXPECT_FALSE(run.traceExists());
}

TEST(SimFault, AgainstAnotherServiceTheTourLeavesItsFaultsOut)
{
    SimRun run;
    run.writeFile("host.json", kOtherService);
    // Nothing answers there, so the tour ends early; it must not be refused.
    const int status = run.run({"--tour", "--host-config", run.path("host.json")});
    EXPECT_EQ(status, 0) << run.err();
    EXPECT_EQ(run.err().find("needs the embedded service"), std::string::npos) << run.err();
    // Exit status 0 alone would not show that the tour began; its first step in the output does.
    EXPECT_NE(run.out().find("[1] the start screen"), std::string::npos) << run.out();
}

TEST(SimFault, LeadingFaultLinesReachTheStartScreensFirstRequests)
{
    SimRun run;
    // The start screen sends both requests while it is built, before a
    // script's first line could run.
    const int status = run.runScript("fault AutoLogin.ashx cut\n"
                                     "fault GetConfig.ashx garbage\n"
                                     "until dialog 11 5\n");
    ASSERT_EQ(status, 0) << run.err();
    // A failed answer shows that the fault was in force before the start screen sent this request,
    // although the fault is written as a script line.
    EXPECT_GE(findWith(run, "response", members({{"tag", "AutoLogin.ashx"}, {"ok", false}})), 0) << run.traceText();
    // This looks for the tag alone, so the test does not depend on whether a garbled answer is
    // traced as ok.
    const int config = findWith(run, "response", members({{"tag", "GetConfig.ashx"}}));
    ASSERT_GE(config, 0);
    // AutoLogin's request stands before GetConfig's answer in the trace, so it did not wait for
    // that answer.
    EXPECT_LT(findWith(run, "request", members({{"tag", "AutoLogin.ashx"}})), config);
    EXPECT_NE(run.log().find("nimbarra-sim: fault AutoLogin.ashx cut"), std::string::npos);
}

TEST(SimFault, ACutAnswerBringsTheNetworkErrorDialogAndItsReloadRecovers)
{
    SimRun run;
    // The order matters: the dialog must be open before Back is tried, and the faults must be
    // cleared before `key ok`, or the reload would meet the cut menu again. The `until dialog 11
    // 0` after Back checks that the dialog is still there.
    const int status = run.runScript("fault GetMenu.ashx cut\n"
                                     "until dialog 11 8\n"
                                     "wait 0.5\n"
                                     "# Back leaves the dialog where it is\n"
                                     "key back\n"
                                     "wait 0.5\n"
                                     "until dialog 11 0\n"
                                     "fault clear\n"
                                     "key ok\n"
                                     "wait 1\n"
                                     "until screen 1 5\n"
                                     "until idle 5\n");
    ASSERT_EQ(status, 0) << run.err();

    const int failed = findWith(run, "response", members({{"tag", "GetMenu.ashx"}, {"ok", false}}));
    ASSERT_GE(failed, 0) << run.traceText();
    // Starting at the failed answer proves that the dialog came after the failure and not before
    // it.
    const int dialog = findWith(run, "dialog", members({{"id", 11}, {"open", true}}), failed);
    ASSERT_GE(dialog, 0) << run.traceText();
    EXPECT_EQ(run.trace()[dialog]["name"], "ErrorHintScreen");
    // One dialog, however many requests failed.
    EXPECT_EQ(findWith(run, "dialog", members({{"id", 11}, {"open", true}}), dialog + 1), -1);
    // The search runs to the end of the trace and so past the reload as well: no close event for
    // this dialog is expected after `key ok` either.
    EXPECT_EQ(findWith(run, "dialog", members({{"id", 11}, {"open", false}}), dialog), -1)
        << "Back closed the network-error dialog";

    // The reload: a new home page, whose requests now succeed, takes the focus.
    const int ok = findWith(run, "key", members({{"key", "ok"}}), dialog);
    ASSERT_GE(ok, 0);
    // Screen 1 was already entered before the dialog, so the search starts at the key press to
    // find the entry made by the reload.
    const int home = findWith(run, "screen", members({{"id", 1}}), ok);
    ASSERT_GE(home, 0) << run.traceText();
    // For each tag the request is looked up after the key press and the answer after that request.
    // This skips the answers traced before the reload's own request, among them the cut menu.
    for (const char* tag : {"GetMenuTab.ashx", "GetUserData.ashx", "GetMenu.ashx"}) {
        const int request = findWith(run, "request", members({{"tag", tag}}), ok);
        ASSERT_GE(request, 0) << tag;
        const int answer = findWith(run, "response", members({{"tag", tag}}), request);
        ASSERT_GE(answer, 0) << tag;
        EXPECT_TRUE(run.trace()[answer]["ok"].asBool()) << tag;
    }
    EXPECT_GE(findWith(run, "focus", members({{"screen", 1}}), home), 0) << run.traceText();
}

TEST(SimFault, AFaultHoldsUntilClearedAndClearingOneTargetLeavesTheOthers)
{
    SimRun run;
    // The home page's menu and account are both cut. With only the menu
    // cleared the reload brings the menu and meets the account's fault
    // again; once every fault is cleared the next reload brings both.
    const int status = run.runScript("fault GetMenu.ashx cut\n"
                                     "fault GetUserData.ashx cut\n"
                                     "until dialog 11 8\n"
                                     "wait 0.5\n"
                                     "fault GetMenu.ashx clear\n"
                                     "key ok\n"
                                     "wait 1\n"
                                     "until dialog 11 5\n"
                                     "wait 0.5\n"
                                     "fault clear\n"
                                     "key ok\n"
                                     "wait 1\n"
                                     "until idle 5\n");
    ASSERT_EQ(status, 0) << run.err();
    std::vector<int> oks;
    // Each search starts one past the last hit; starting at the hit itself would find the same key
    // press for ever.
    for (int i = findWith(run, "key", members({{"key", "ok"}})); i >= 0;
         i = findWith(run, "key", members({{"key", "ok"}}), i + 1))
        oks.push_back(i);
    // This must be an ASSERT, because oks[0] and oks[1] are read below and split the trace into
    // the time before, between and after the two reloads.
    ASSERT_EQ(oks.size(), 2u) << run.traceText();
    // Gives the `ok` of the first answer for a tag at or after `from`. Without such an answer it
    // gives the string "none", which equals neither true nor false, so a missing answer fails both
    // kinds of check.
    auto answer = [&](const char* tag, int from) {
        const int found = findWith(run, "response", members({{"tag", tag}}), from);
        return found >= 0 ? run.trace()[found]["ok"] : Json::Value("none");
    };
    EXPECT_EQ(answer("GetUserData.ashx", 0), false);
    // First reload: the menu is cleared, the account still cut.
    EXPECT_EQ(answer("GetMenu.ashx", oks[0]), true);
    EXPECT_EQ(answer("GetUserData.ashx", oks[0]), false);
    const int again = findWith(run, "dialog", members({{"id", 11}, {"open", true}}), oks[0]);
    EXPECT_GE(again, 0) << run.traceText();
    // The dialog must have reopened before the second key press, which places it in the first
    // reload.
    EXPECT_LT(again, oks[1]);
    // Second reload: nothing is cut any more.
    EXPECT_EQ(answer("GetMenu.ashx", oks[1]), true);
    EXPECT_EQ(answer("GetUserData.ashx", oks[1]), true);
    EXPECT_EQ(findWith(run, "dialog", members({{"id", 11}, {"open", true}}), oks[1]), -1) << run.traceText();
}

TEST(SimFault, AReloadAfterMovingToAnotherTabComesBackWithTheFocusWhereItWas)
{
    // The home page keeps the record of the game whose details were opened
    // from tab 3. The user then moves to tab 2, whose request fails: the
    // reload must bring the page back with a focused item, not restore a
    // game that the rebuilt tab does not show and leave the remote dead.
    SimRun run;
    // The opening dialogs are dismissed first so that later keys reach the home page. `fault *
    // cut` comes after the trip to tab 3, which therefore loads normally, and before `key left`,
    // whose request is the one to fail.
    const int status = run.runScript("until screen 1 8\n"
                                     "until dialog 13 5\n"
                                     "wait 0.5\n"
                                     "# the offer's cancel button, then the greeting\n"
                                     "tap 877 346\n"
                                     "until dialog 14 3\n"
                                     "key ok\n"
                                     "wait 0.5\n"
                                     "until idle 5\n" +
                                     std::string(SimRun::kFirstGameOfTab3AndBack) +
                                     "key up\nwait 0.5\n"
                                     "fault * cut\n"
                                     "key left\n"
                                     "until dialog 11 8\n"
                                     "wait 0.5\n"
                                     "fault clear\n"
                                     "key ok\n"
                                     "wait 1\n"
                                     "until screen 1 5\n"
                                     "until idle 5\n"
                                     "wait 0.5\n");
    ASSERT_EQ(status, 0) << run.err() << run.traceText();

    const int dialog = findWith(run, "dialog", members({{"id", 11}, {"open", true}}));
    ASSERT_GE(dialog, 0) << run.traceText();
    const int ok = findWith(run, "key", members({{"key", "ok"}}), dialog);
    ASSERT_GE(ok, 0);
    const int home = findWith(run, "screen", members({{"id", 1}}), ok);
    ASSERT_GE(home, 0) << run.traceText();
    // A focus event on screen 1 after its rebuild is the proof of recovery; the screen event alone
    // would also appear on a page where no item has the focus.
    EXPECT_GE(findWith(run, "focus", members({{"screen", 1}}), home), 0) << run.traceText();
}
