// Scenarios through the simulator as a user runs it: a separate process,
// headless, in fast mode, judged by its exit status, its output and its trace.
#include "SimRun.h"

#include "stage/Image.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The start-up queries a host is asked, in the order a device's host sees them.
const char* const kStartUpQueries[] = {
    "appId",          "appKey",           "regionIdList", "getVersionCode",     "getVersionName", "getUserId",
    "getBossId",      "getServerUrl",     "getThirdUserId", "getHotVersion",    "getDeviceType",  "getDeviceMode",
    "getSystemVersion", "getYunServer",   "getNetworkOperator", "getSimOperator",
};

// A failed ASSERT leaves only this function, not the test that called it. Times are in
// milliseconds and may repeat but not fall.
void expectWellFormed(const SimRun& run)
{
    ASSERT_FALSE(run.trace().empty()) << run.err();
    // Starting at 0 also rules out a negative time on the first line.
    long long last = 0;
    for (size_t i = 0; i < run.trace().size(); ++i) {
        const Json::Value& event = run.trace()[i];
        ASSERT_TRUE(event["t"].isIntegral()) << "line " << i + 1;
        ASSERT_TRUE(event["ev"].isString()) << "line " << i + 1;
        EXPECT_GE(event["t"].asInt64(), last) << "time went back at line " << i + 1;
        last = event["t"].asInt64();
    }
    EXPECT_EQ(run.trace().back()["ev"], "exit") << "the exit event ends the trace";
    // Together with the check above: exactly one exit event, and nothing is traced after it.
    EXPECT_EQ(run.events("exit").size(), 1u);
}

// Keeps the order of the trace, which the start-up test compares position by position.
std::vector<std::string> hostOrders(const SimRun& run)
{
    std::vector<std::string> orders;
    for (const Json::Value& event : run.events("host"))
        orders.push_back(event["order"].asString());
    return orders;
}

// The time of the last event, which is the exit once expectWellFormed holds. An empty trace gives
// -1, which fails a lower bound such as 500 but would pass an upper one.
long long exitTime(const SimRun& run) { return run.trace().empty() ? -1 : run.trace().back()["t"].asInt64(); }

}  // namespace

TEST(SimStartUp, AsksTheHostItsSixteenQueriesInOrderAndEndsWithExit)
{
    SimRun run;
    ASSERT_EQ(run.runScript("wait 0.5\n"), 0) << run.err();
    expectWellFormed(run);
    const std::vector<std::string> orders = hostOrders(run);
    // Has to be an ASSERT, since the loop indexes orders up to this size. Host calls after the
    // sixteenth are allowed.
    ASSERT_GE(orders.size(), std::size(kStartUpQueries));
    for (size_t i = 0; i < std::size(kStartUpQueries); ++i)
        EXPECT_EQ(orders[i], kStartUpQueries[i]) << "query " << i;
    // The script's 0.5 s wait must show in the trace's own clock as at least 500 ms.
    EXPECT_GE(exitTime(run), 500);
}

TEST(SimStartUp, StartScreenLogsInAndFetchesTheConfiguration)
{
    SimRun run;
    ASSERT_EQ(run.runScript("wait 1\n"), 0) << run.err();
    expectWellFormed(run);
    // find() gives -1 when nothing matches; the ASSERT after it ends the test before that could be
    // used as an index.
    const int start = run.find("screen", "id", 0);
    ASSERT_GE(start, 0) << run.traceText();
    EXPECT_EQ(run.trace()[start]["name"], "StartScreen");
    // Both go out together while the screen is built, before it runs.
    for (const char* tag : {"AutoLogin.ashx", "GetConfig.ashx"}) {
        const int request = run.find("request", "tag", tag);
        ASSERT_GE(request, 0) << tag;
        // Searching from the request's index makes sure that the response found comes after it.
        const int response = run.find("response", "tag", tag, request);
        ASSERT_GE(response, 0) << tag;
        EXPECT_TRUE(run.trace()[response]["ok"].asBool()) << tag;
    }
}

TEST(SimStartUp, HomePageFollowsAfterAtLeastTwoSeconds)
{
    SimRun run;
    // The script asks for no minimum wait, only for the home page within 10 s, so the two seconds
    // checked below come from the program itself.
    const int status = run.runScript("until screen 1 10\n");
    ASSERT_EQ(status, 0) << run.err();
    expectWellFormed(run);
    const int start = run.find("screen", "id", 0);
    const int home = run.find("screen", "id", 1);
    ASSERT_GE(start, 0);
    // Indexes follow the order of the trace, so this also says that the start screen came first.
    ASSERT_GT(home, start);
    EXPECT_EQ(run.trace()[home]["name"], "HomePageScreen");
    EXPECT_GE(run.trace()[home]["t"].asInt64(), 2000);
}

TEST(SimStartUp, HomePageLoadsItsTabsAndTheAccount)
{
    SimRun run;
    // Waiting for idle after the screen appears gives the tab and account answers time to arrive
    // before the script ends the run.
    const int status = run.runScript("until screen 1 10\nuntil idle 10\n");
    ASSERT_EQ(status, 0) << run.err();
    const int home = run.find("screen", "id", 1);
    ASSERT_GE(home, 0);
    for (const char* tag : {"GetMenuTab.ashx", "GetUserData.ashx"}) {
        const int response = run.find("response", "tag", tag);
        ASSERT_GE(response, 0) << tag;
        EXPECT_TRUE(run.trace()[response]["ok"].asBool()) << tag;
    }
    // The current tab takes the focus once the tabs have come.
    EXPECT_GE(run.find("focus", "screen", 1, home), 0) << run.traceText();
}

TEST(SimScript, UntilThatTimesOutExitsOneAndNamesItsLine)
{
    SimRun run;
    // The comment and the blank line count too, which makes the until line number 4.
    const int status = run.runScript("wait 0.1\n# nothing opens dialog 14 here\n\nuntil dialog 14 0.5\nwait 5\n");
    // Status 1 is a script that ran and failed; one refused beforehand gives 2, as the bad scripts
    // below do. The trace is still complete, down to its exit event.
    EXPECT_EQ(status, 1);
    EXPECT_NE(run.err().find("line 4"), std::string::npos) << run.err();
    EXPECT_NE(run.err().find("until dialog 14 0.5"), std::string::npos) << run.err();
    expectWellFormed(run);
    // The run ended at the time-out, not after the last line.
    EXPECT_GE(exitTime(run), 600);
    // 0.1 s of waiting and the 0.5 s limit make 600 ms; had "wait 5" run as well, the exit would
    // be at 5600 or later.
    EXPECT_LT(exitTime(run), 5000);
}

TEST(SimScript, UntilIdleHoldsOnceNothingIsInFlight)
{
    SimRun run;
    EXPECT_EQ(run.runScript("until idle 5\n"), 0) << run.err();
    expectWellFormed(run);
    // The end must come before the 5 s limit, so the line was met by idleness and not by time
    // running out.
    EXPECT_LT(exitTime(run), 5000);
}

TEST(SimScript, KeysRunAsKeyLinesSpacedPastTheRepeatFilter)
{
    SimRun run;
    // Calls run() directly because the keys come from the command line and no script file is
    // needed.
    ASSERT_EQ(run.run({"--keys", "down down ok"}), 0) << run.err();
    expectWellFormed(run);
    // Each key line lets 0.15 s pass.
    EXPECT_GE(exitTime(run), 450);
    std::vector<std::string> keys;
    for (const Json::Value& event : run.events("key")) {
        keys.push_back(event["key"].asString());
        // A key that the repeat filter dropped would be traced as not accepted.
        EXPECT_TRUE(event["accepted"].asBool()) << event["key"];
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"down", "down", "ok"}));
}

TEST(SimScript, ActionLineEntersThroughTheHostActionEntry)
{
    SimRun run;
    ASSERT_EQ(run.runScript("action startGameCallBack back from the game\naction somethingElse\n"), 0) << run.err();
    const std::vector<Json::Value> actions = run.events("action");
    // Ends the test before actions[0] or actions[1] could be read out of range.
    ASSERT_EQ(actions.size(), 2u) << run.traceText();
    EXPECT_EQ(actions[0]["action"], "startGameCallBack");
    // Everything after the action's name is its data, spaces included; without any, the data is an
    // empty text.
    EXPECT_EQ(actions[0]["data"], "back from the game");
    EXPECT_EQ(actions[1]["action"], "somethingElse");
    EXPECT_EQ(actions[1]["data"], "");
}

// One refused script: the name becomes part of the test's name, and the other two are the input
// and the piece of the error to look for.
struct BadScript {
    const char* name;
    const char* script;
    const char* line;  // what the error names
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages;
// without it the struct would appear as raw bytes.
void PrintTo(const BadScript& bad, std::ostream* out) { *out << bad.name; }

class SimBadScript : public testing::TestWithParam<BadScript> {};

TEST_P(SimBadScript, IsRefusedBeforeTheRunStarts)
{
    SimRun run;
    // Status 2 means that the input was refused; a run that started and failed gives 1.
    EXPECT_EQ(run.runScript(GetParam().script), 2);
    EXPECT_NE(run.err().find(GetParam().line), std::string::npos) << run.err();
    // Nothing was started: not even the trace was opened.
    EXPECT_FALSE(run.traceExists());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SimBadScript,
    testing::Values(BadScript{"UnknownCommand", "wait 1\njump 3\n", "line 2"},
                    BadScript{"WaitWithoutSeconds", "wait\n", "line 1"},
                    BadScript{"NegativeWait", "# fine\nwait -1\n", "line 2"},
                    BadScript{"UnknownKey", "key up\nkey sideways\n", "line 2"},
                    BadScript{"TapWithoutY", "tap 960\n", "line 1"},
                    BadScript{"ScreenshotLeavingItsDirectory", "screenshot ../escape.png\n", "line 1"},
                    BadScript{"ScreenshotInASubdirectory", "screenshot a/b.png\n", "line 1"},
                    BadScript{"ScreenshotNotPng", "screenshot shot.jpg\n", "line 1"},
                    BadScript{"UntilWithoutCondition", "until\n", "line 1"},
                    BadScript{"UntilUnknownCondition", "until tomorrow 3\n", "line 1"},
                    BadScript{"UntilScreenWithoutId", "until screen\n", "line 1"},
                    BadScript{"UntilWithExtraWords", "until idle 3 please\n", "line 1"},
                    BadScript{"ActionWithoutName", "action\n", "line 1"},
                    // A run must end: no wait or until past an hour.
                    BadScript{"WaitThatNeverEnds", "wait 1e308\n", "line 1"},
                    BadScript{"WaitPastAnHour", "wait 3600.5\n", "line 1"},
                    BadScript{"UntilPastAnHour", "until idle 3601\n", "line 1"},
                    BadScript{"TapFarOutside", "tap 1e300 540\n", "line 1"}),
    [](const testing::TestParamInfo<BadScript>& info) { return std::string(info.param.name); });

TEST(SimScript, BadKeysAreRefusedNamingTheirPlace)
{
    SimRun run;
    EXPECT_EQ(run.run({"--keys", "down sideways"}), 2);
    EXPECT_NE(run.err().find("--keys line 2"), std::string::npos) << run.err();
}

TEST(SimLayoutCheck, ABrokenAllowanceFileOrAStrictRunWithoutTheCheckIsRefused)
{
    SimRun run;
    run.writeFile("allowances.tsv", "# fine\n1\tcontrast\t\"text\"\n");
    EXPECT_EQ(run.runScript("wait 0.1\n", {"--check-layout", "--layout-allowances", run.path("allowances.tsv")}), 2);
    EXPECT_NE(run.err().find("allowances.tsv line 2"), std::string::npos) << run.err();
    EXPECT_FALSE(run.traceExists());
    // A second run on the same object replaces status and error output, so the messages checked
    // here belong to this run alone.
    EXPECT_EQ(run.runScript("wait 0.1\n", {"--strict"}), 2);
    EXPECT_NE(run.err().find("--strict needs --check-layout"), std::string::npos) << run.err();
}

TEST(SimOutputs, ScreenshotsAndTheirContactSheet)
{
    SimRun run;
    // The test only names this directory; the simulator has to create it.
    const std::string shots = run.path("shots");
    ASSERT_EQ(run.runScript("wait 0.2\nscreenshot first.png\nwait 0.3\nscreenshot second.png\n",
                            {"--screenshot-dir", shots}),
              0)
        << run.err();
    for (const char* name : {"first.png", "second.png"}) {
        stage::Image picture;
        // Loading the file as an image shows that it is a readable picture, not just that a file
        // of that name exists.
        ASSERT_TRUE(picture.initWithImageFile(shots + "/" + name)) << name;
        EXPECT_EQ(picture.getWidth(), 1920);
        EXPECT_EQ(picture.getHeight(), 1080);
    }
    stage::Image sheet;
    ASSERT_TRUE(sheet.initWithImageFile(shots + "/contact-sheet.png"));
    // Two tiles side by side, each smaller than a screenshot.
    EXPECT_GT(sheet.getWidth(), 2 * 1920 / 4);
    // The width must lie between 960 (2 * 1920 / 4) and 1920. Being wider than high rules out
    // stacking: two 16:9 tiles on top of each other would be 1.125 times as high as wide.
    EXPECT_LT(sheet.getWidth(), 1920);
    EXPECT_LT(sheet.getHeight(), sheet.getWidth());
}

// One run of the built-in tour serves the tests of what it writes and of how
// its screens look: every screenshot under the strict layout check.
TEST(SimOutputs, TourWritesItsOutputsAndEveryScreenshotPassesTheStrictLayoutCheck)
{
    SimRun run;
    // Because --out is given, run() reads trace and log from this directory, not from the run's
    // own.
    const std::string out = run.path("out");
    // Exit status 4 is a layout finding no allowance accepts; the output names it.
    ASSERT_EQ(run.run({"--tour", "--out", out, "--check-layout", "--strict"}), 0) << run.out() << run.err();
    EXPECT_NE(run.out().find("layout check: 0 findings in "), std::string::npos) << run.out();
    // This does not match the summary line checked above: there "layout" is followed by " check",
    // not by a colon.
    EXPECT_EQ(run.out().find("layout: "), std::string::npos) << "a finding, or an allowance nothing needs:\n"
                                                              << run.out();
    EXPECT_NE(run.out().find("[1] the start screen"), std::string::npos) << run.out();
    for (const char* name : {"01-start.png", "contact-sheet.png", "trace.jsonl", "sim.log"})
        EXPECT_TRUE(SimRun::fileExists(out + "/" + name)) << name;
    expectWellFormed(run);
    // The home page and every dialog the tour visits, by the name after the number.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(out))
        names.push_back(entry.path().filename().string());
    // Only the end of the name is compared, so steps can be added to the tour or moved without
    // changing this list.
    for (const std::string suffix : {"-home.png", "-log-out.png", "-network-error.png", "-exit-dialog.png"}) {
        const bool taken = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
            // The size test comes first because the subtraction would wrap around for a name
            // shorter than the suffix. For "05-home.png" (11 characters) and "-home.png" (9) the
            // comparison starts at 2.
            return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
        });
        EXPECT_TRUE(taken) << suffix << "\n" << run.out();
    }
    for (const auto& [id, name] : {std::pair<int, const char*>{9, "LogOutScreen"}, {11, "ErrorHintScreen"}}) {
        const int dialog = run.find("dialog", "id", id);
        // An ASSERT, because the index is used on the next line and the error dialog's again
        // further down.
        ASSERT_GE(dialog, 0) << name;
        EXPECT_EQ(run.trace()[dialog]["name"], name);
    }
    // The tour closed the log-out question: the phone user is still logged in.
    EXPECT_EQ(run.find("request", "tag", "Logout.ashx"), -1);
    // The network error ends by the reload, which brings the home page again.
    const int error = run.find("dialog", "id", 11);
    // The home page also appears before the error, so the search starts at the dialog and finds
    // only a later arrival.
    EXPECT_GE(run.find("screen", "id", 1, error), 0);
    // Each step says so on its own line.
    EXPECT_NE(run.out().find("] the home page\n"), std::string::npos) << run.out();
}

TEST(SimOutputs, ScreenshotLinesWithoutADirectoryAreSkipped)
{
    SimRun run;
    // Skipping is no failure: the run ends with 0 and only says so on its error output.
    EXPECT_EQ(run.runScript("screenshot lost.png\n"), 0) << run.err();
    EXPECT_NE(run.err().find("screenshot lines are skipped"), std::string::npos) << run.err();
}

// The frame statistics of a run, one object a line.
std::vector<Json::Value> frameStats(const std::string& path)
{
    // Stays empty when the file cannot be opened; the caller's check of the frame count catches
    // that.
    std::vector<Json::Value> frames;
    std::ifstream in(path);
    Json::CharReaderBuilder builder;
    for (std::string line; std::getline(in, line);) {
        Json::Value frame;
        std::string errors;
        std::istringstream text(line);
        EXPECT_TRUE(Json::parseFromStream(builder, text, &frame, &errors)) << line;
        // A line that does not parse is added as well, so positions still match line numbers.
        frames.push_back(frame);
    }
    return frames;
}

TEST(SimFastMode, TraceIsTheSameEveryRunWhetherEveryFrameIsDrawnOrNot)
{
    // Start-up, the home page's arrival and its pictures (where this build
    // has them), keys, an inbound action: everything with a timing of its own.
    const std::string script = "wait 3\nuntil idle 10\nkey down\nkey right\nwait 1\nuntil idle 10\n"
                               "key back\naction startGameCallBack\nwait 0.5\n";
    SimRun first;
    ASSERT_EQ(first.runScript(script, {"--frame-stats", first.path("frames.jsonl")}), 0) << first.err();
    // A second object has its own fresh directory, so nothing the first run stored can influence
    // this one.
    SimRun second;
    ASSERT_EQ(second.runScript(script, {"--draw-every-frame", "--frame-stats", second.path("frames.jsonl")}), 0)
        << second.err();
    // Two empty traces would be equal too, so the comparison below needs a trace with something in
    // it.
    EXPECT_GT(first.trace().size(), 16u);
    // Compares the raw text, so times, order and spelling must agree byte for byte.
    EXPECT_EQ(first.traceText(), second.traceText());

    // Both runs ran the same frames; only the second drew them.
    const std::vector<Json::Value> undrawn = frameStats(first.path("frames.jsonl"));
    const std::vector<Json::Value> drawn = frameStats(second.path("frames.jsonl"));
    // 3 s at 60 frames a second are 180 frames, and the script goes on after that.
    ASSERT_GT(drawn.size(), 180u) << "at least the 3 s the script waits";
    // The loop reads both lists with one index, so a difference in length has to stop the test
    // here.
    ASSERT_EQ(undrawn.size(), drawn.size());
    bool sawHomePage = false;
    for (size_t i = 0; i < drawn.size(); ++i) {
        const Json::Value& frame = drawn[i];
        ASSERT_EQ(frame["frame"].asUInt64(), i + 1) << "frames are numbered from 1 without gaps";
        EXPECT_EQ(frame["t"], undrawn[i]["t"]) << "frame " << i + 1;
        EXPECT_EQ(frame["screen"], undrawn[i]["screen"]) << "frame " << i + 1;
        // Frame n belongs at n * 1000 / 60 ms: frame 1 at 16.67, frame 180 at 3000. The tolerance
        // of 0.01 ms allows for rounding in the file but not for an error that adds up.
        EXPECT_NEAR(frame["t"].asDouble(), double(i + 1) * 1000.0 / 60.0, 0.01) << "frame " << i + 1;
        EXPECT_GE(frame["update_ms"].asDouble(), 0.0);
        EXPECT_GT(frame["resident_kb"].asInt64(), 1024) << "a running simulator holds more than a megabyte";
        EXPECT_TRUE(frame["drawn"].asBool()) << "frame " << i + 1;
        EXPECT_FALSE(undrawn[i]["drawn"].asBool()) << "frame " << i + 1;
        // Exactly 0, since no time may be booked for drawing a frame that was not drawn.
        EXPECT_EQ(undrawn[i]["draw_ms"].asDouble(), 0.0);
        // Stays true once set; without it the comparison could pass on a run that never left the
        // start screen.
        sawHomePage = sawHomePage || frame["screen"].asInt() == 1;
    }
    EXPECT_EQ(drawn.front()["screen"].asInt(), 0) << "the start screen comes first";
    EXPECT_TRUE(sawHomePage);
}

TEST(SimFastMode, ThePlayingTrailerShowsTheSameFramesEveryRun)
{
    // Past the tourist's login offer to the recommendations, whose first
    // tile plays its trailer; two moments of it.
    const std::string script = "until dialog 13 10\ntap 877 346\nuntil dialog 14 3\nwait 0.2\nkey ok\n"
                               "wait 1\nscreenshot early.png\nwait 0.5\nscreenshot later.png\n";
    // The pixels of the trailer's tile.
    auto tiles = [&script](SimRun& run) {
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and
        // this lambda returns one.
        EXPECT_EQ(run.runScript(script, {"--screenshot-dir", run.path("shots")}), 0) << run.err();
        std::vector<std::vector<uint8_t>> pixels;
        for (const char* name : {"early.png", "later.png"}) {
            stage::Image shot;
            EXPECT_TRUE(shot.initWithImageFile(run.path("shots/") + name)) << name;
            // Added even if the picture did not load, so that index 0 and 1 exist in both results.
            pixels.emplace_back();
            // An image that failed to load is empty and is not read. Otherwise this collects 560
            // by 400 pixels with three bytes each, 672000 bytes a moment.
            for (int y = 290; y < 690 && !shot.isEmpty(); ++y)
                for (int x = 236; x < 796; ++x) {
                    const stage::Color4B c = shot.getPixel(x, y);
                    pixels.back().insert(pixels.back().end(), {c.r, c.g, c.b});
                }
        }
        return pixels;
    };
    SimRun first;
    SimRun second;
    const auto a = tiles(first);
    const auto b = tiles(second);
    EXPECT_TRUE(a[0] == b[0]) << "the first moment differs";
    EXPECT_TRUE(a[1] == b[1]) << "the second moment differs";
    // Guards the two checks above: a still picture, or shots that did not load, would be equal in
    // both runs as well.
    EXPECT_FALSE(a[0] == a[1]) << "the trailer moves between the two";
}

TEST(SimPacing, RealTimeRunKeepsTheRunsClock)
{
    SimRun run;
    // Has to come before the run, since run() builds the command line from this setting.
    run.setFast(false);
    ASSERT_EQ(run.runScript("wait 0.3\n"), 0) << run.err();
    expectWellFormed(run);
    // Only a lower bound: in real time the run may take longer on a busy machine.
    EXPECT_GE(exitTime(run), 300);
}

// Inputs that cannot be a script or a configuration: refused at once with
// exit 2 and the reason, before anything starts.
struct BadInput {
    const char* name;
    std::vector<std::string> arguments;  // "DIR" stands for the run's directory
    const char* file;                    // written as host.json when not null
    const char* reason;
};

// Keeps messages short: the case's name stands for its arguments and its file.
void PrintTo(const BadInput& bad, std::ostream* out) { *out << bad.name; }

class SimBadInput : public testing::TestWithParam<BadInput> {};

TEST_P(SimBadInput, IsRefusedWithItsReason)
{
    SimRun run;
    // Most cases need no file; where there is one, it must be written before the run starts.
    if (GetParam().file)
        run.writeFile("host.json", GetParam().file);
    std::vector<std::string> arguments;
    // The directory exists only once the SimRun does, so the table holds placeholders, and "DIR"
    // and "host.json" are turned into real paths here. Other words pass unchanged.
    for (const std::string& word : GetParam().arguments)
        arguments.push_back(word == "DIR" ? run.dir() : word == "host.json" ? run.path("host.json") : word);
    EXPECT_EQ(run.run(arguments), 2) << run.err();
    EXPECT_NE(run.err().find(GetParam().reason), std::string::npos) << run.err();
    // As with the bad scripts, the refusal must come before the trace is opened.
    EXPECT_FALSE(run.traceExists());
}

// /dev/zero has no end, so a reader has to stop at a size limit. The first clock base is 2^64 - 1,
// past the signed range; the second, 2^63 - 1, still fits but is refused too, so the limit lies
// lower. 1e300 is a valid number and fails only against the 86400 s of a day.
INSTANTIATE_TEST_SUITE_P(
    Inputs, SimBadInput,
    testing::Values(BadInput{"ScriptThatIsADirectory", {"--script", "DIR"}, nullptr, "is a directory"},
                    BadInput{"ScriptThatNeverEnds", {"--script", "/dev/zero"}, nullptr, "is larger than"},
                    BadInput{"HostConfigThatIsADirectory", {"--host-config", "DIR"}, nullptr, "is a directory"},
                    BadInput{"HostConfigThatNeverEnds", {"--host-config", "/dev/zero"}, nullptr, "is larger than"},
                    BadInput{"ClockBasePastSignedRange",
                             {"--host-config", "host.json"},
                             "{\"clockBaseMs\": 18446744073709551615}",
                             "\"clockBaseMs\" must be a whole number of milliseconds from 0 to"},
                    BadInput{"ClockBaseAtTheSignedLimit",
                             {"--host-config", "host.json"},
                             "{\"clockBaseMs\": 9223372036854775807}",
                             "\"clockBaseMs\" must be"},
                    BadInput{"CallbackDelayPastADay",
                             {"--host-config", "host.json"},
                             "{\"startGameCallbackDelay\": 1e300}",
                             "\"startGameCallbackDelay\" must be a number of seconds up to 86400"}),
    [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

TEST(SimOutputs, OutputsOnAFullDeviceFailTheRunNamingEach)
{
    // On Linux /dev/full opens normally, but writes to it fail as on a full disk. The helper puts
    // its own --trace and --log before these arguments, and the later ones win, so only status and
    // output are of use here.
    SimRun run;
    // 3: an output was not written whole.
    EXPECT_EQ(run.runScript("wait 0.1\n", {"--trace", "/dev/full", "--log", "/dev/full", "--frame-stats", "/dev/full"}),
              3);
    // Three separate messages are expected, so the first failed output must not hide the other
    // two.
    EXPECT_NE(run.err().find("the trace /dev/full was not written whole"), std::string::npos) << run.err();
    EXPECT_NE(run.err().find("the log /dev/full was not written whole"), std::string::npos) << run.err();
    EXPECT_NE(run.err().find("the frame statistics /dev/full were not written whole"), std::string::npos)
        << run.err();
    EXPECT_EQ(run.out().find("wrote trace"), std::string::npos) << "a lost trace is not reported as written";
}

TEST(SimHostConfig, ABrokenConfigurationIsRefusedNamingTheFile)
{
    SimRun run;
    // Valid JSON with a known member, but a text where a number belongs.
    run.writeFile("host.json", "{\"startGameCallbackDelay\": \"soon\"}");
    EXPECT_EQ(run.runScript("wait 0.1\n", {"--host-config", run.path("host.json")}), 2);
    EXPECT_NE(run.err().find("host.json"), std::string::npos) << run.err();
    // The message has to name the member as well as the file.
    EXPECT_NE(run.err().find("startGameCallbackDelay"), std::string::npos) << run.err();
}

TEST(SimHostConfig, AnotherServiceThatIsNotThereBringsTheNetworkErrorDialog)
{
    SimRun run;
    // Port 9 (discard) is closed on loopback: every request fails at once.
    run.writeFile("host.json", "{\"answers\": {\"getServerUrl\": \"http://127.0.0.1:9/VO300_Api/Nimbarra/\"}}");
    // Meeting the until line is what makes the status 0, so the dialog must open within 5 s.
    const int status = run.runScript("until dialog 11 5\n", {"--host-config", run.path("host.json")});
    ASSERT_EQ(status, 0) << run.err();
    const int request = run.find("request", "tag", "AutoLogin.ashx");
    ASSERT_GE(request, 0);
    // rfind with position 0 only tries the start of the text, which makes this a test for the
    // prefix: the request went to the configured server.
    EXPECT_EQ(run.trace()[request]["url"].asString().rfind("http://127.0.0.1:9/", 0), 0u);
    const int response = run.find("response", "tag", "AutoLogin.ashx");
    ASSERT_GE(response, 0);
    // The failure is traced as a response with ok false, so a lost request still has its answer in
    // the trace.
    EXPECT_FALSE(run.trace()[response]["ok"].asBool());
    const int dialog = run.find("dialog", "id", 11);
    ASSERT_GE(dialog, 0);
    EXPECT_EQ(run.trace()[dialog]["name"], "ErrorHintScreen");
    // The event carries whether the dialog is open; the first one for id 11 must be its opening.
    EXPECT_TRUE(run.trace()[dialog]["open"].asBool());
}
