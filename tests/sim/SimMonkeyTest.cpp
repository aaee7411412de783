// The monkey: its inputs come from the seed alone, the reduction keeps what a
// failure needs, and a stuck state planted on purpose is found, reduced and
// printed as a script that replays to the same finding.
#include "MonkeyInputs.h"
#include "MonkeyReduce.h"
#include "SimRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks the monkey in two layers: its input generator and its reducer on their own, then the
// whole program through SimRun. A seed yields a list of inputs, which becomes script text; the
// reducer works on indexes into such a list and asks a tester which candidates still fail. Here
// the testers are small rules with a known answer, so the exact result can be demanded without
// running the application. The program tests read the printed output, and printedScript cuts out
// the script that a second SimRun replays.
std::string describe(const std::vector<MonkeyInput>& inputs)
{
    return MonkeyInputs::script(inputs);
}

TEST(MonkeyInputs, TheSameSeedGivesTheSameInputsAndAnotherSeedOthers)
{
    const std::vector<MonkeyInput> first = MonkeyInputs::generate(7, 500);
    ASSERT_EQ(first.size(), 500u);
    EXPECT_EQ(describe(first), describe(MonkeyInputs::generate(7, 500)));
    EXPECT_NE(describe(first), describe(MonkeyInputs::generate(8, 500)));
    // A longer run of the same seed starts with the same inputs.
    const std::vector<MonkeyInput> longer = MonkeyInputs::generate(7, 800);
    // The first 500 of 800 inputs must match the run of 500, so the requested count must not
    // influence what is drawn.
    EXPECT_EQ(describe(first), describe(std::vector<MonkeyInput>(longer.begin(), longer.begin() + 500)));
}

TEST(MonkeyInputs, PlaysEveryKindOfInputWithinTheDesignSpace)
{
    std::set<std::string> keys;
    int taps = 0;
    // The seed is fixed, so whether each key turns up among the 4000 inputs is the same on every
    // run and not a matter of luck.
    for (const MonkeyInput& input : MonkeyInputs::generate(3, 4000)) {
        EXPECT_GE(input.pause, 0.0);
        EXPECT_LT(input.pause, 8.0);
        if (input.kind == MonkeyInput::Kind::Tap) {
            ++taps;
            // The upper bounds are exclusive: the last valid point is 1919, 1079.
            EXPECT_TRUE(input.x >= 0 && input.x < 1920 && input.y >= 0 && input.y < 1080) << input.x << " " << input.y;
        } else {
            keys.insert(input.key);
        }
    }
    EXPECT_GT(taps, 0);
    for (const char* key : {"up", "down", "left", "right", "ok", "back"})
        EXPECT_TRUE(keys.count(key)) << key;
    // The six named keys have at least two letters, so a name of one character stands for a digit.
    EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [](const std::string& key) { return key.size() == 1; }))
        << "no digit";
}

TEST(MonkeyInputs, TheScriptNamesTheLineOfEachInput)
{
    std::vector<MonkeyInput> inputs(3);
    inputs[0].key = "up";
    inputs[0].pause = 0.25;
    inputs[1].key = "ok";
    inputs[2].kind = MonkeyInput::Kind::Tap;
    inputs[2].x = 10;
    inputs[2].y = 20;
    inputs[2].pause = 1;
    std::vector<int> lines;
    EXPECT_EQ(MonkeyInputs::script(inputs, &lines), "wait 0.250\nkey up\nkey ok\nwait 1.000\ntap 10 20\n");
    EXPECT_EQ(lines, (std::vector<int>{2, 3, 5}));
}

// A failure that needs the inputs of `needed`, in any order of the rest.
struct ReduceCase {
    const char* name;
    size_t count;
    // These are 0-based indexes, each below `count`. An index at or above it could never be kept,
    // and no candidate would fail.
    std::set<size_t> needed;
};

TEST(MonkeyReduce, KeepsExactlyTheInputsTheFailureNeeds)
{
    // The cases place the needed inputs where cutting the list into blocks could lose them: far
    // apart, at both ends, in a run, or everywhere so that nothing may be removed.
    const ReduceCase cases[] = {
        {"one input", 40, {17}},
        {"two far apart", 64, {3, 60}},
        {"the first and the last", 9, {0, 8}},
        {"a run of five", 30, {10, 11, 12, 13, 14}},
        {"all of them", 4, {0, 1, 2, 3}},
    };
    for (const ReduceCase& c : cases) {
        // The batch size may change how many candidates are tried together but not which inputs
        // are kept.
        for (size_t batch : {size_t(1), size_t(4)}) {
            size_t tried = 0;
            // The tester gets several candidates in one call and must return one verdict for each,
            // in the same order.
            const MonkeyReduce::Tester test = [&](const std::vector<MonkeyReduce::Candidate>& candidates) {
                std::vector<bool> failed;
                for (const MonkeyReduce::Candidate& candidate : candidates) {
                    ++tried;
                    const std::set<size_t> kept(candidate.begin(), candidate.end());
                    // The failure appears when every needed index is still in the candidate.
                    // std::includes needs both ranges sorted, which the sets provide.
                    failed.push_back(std::includes(kept.begin(), kept.end(), c.needed.begin(), c.needed.end()));
                }
                return failed;
            };
            size_t runs = 0;
            const MonkeyReduce::Candidate found = MonkeyReduce::reduce(c.count, test, 10000, batch, &runs);
            EXPECT_EQ(std::set<size_t>(found.begin(), found.end()), c.needed) << c.name << ", batch " << batch;
            // Comparing sets hides the order, so it is checked here: the kept inputs must be
            // played in their original sequence.
            EXPECT_TRUE(std::is_sorted(found.begin(), found.end())) << c.name;
            // `runs` counts candidates and not calls, so one call with four candidates adds four.
            EXPECT_EQ(runs, tried) << c.name;
        }
    }
}

TEST(MonkeyReduce, StopsAtItsBudgetWithAFailingCandidate)
{
    size_t tried = 0;
    const MonkeyReduce::Tester test = [&](const std::vector<MonkeyReduce::Candidate>& candidates) {
        tried += candidates.size();
        std::vector<bool> failed;
        for (const MonkeyReduce::Candidate& candidate : candidates)
            failed.push_back(std::find(candidate.begin(), candidate.end(), size_t(99)) != candidate.end());
        return failed;
    };
    // The budget of 5 is no multiple of the batch of 3: two full batches would try 6, so the
    // second has to be cut short.
    const MonkeyReduce::Candidate found = MonkeyReduce::reduce(200, test, 5, 3);
    EXPECT_LE(tried, 5u);
    // The result need not be minimal when the budget runs out, but it must still hold input 99.
    EXPECT_NE(std::find(found.begin(), found.end(), size_t(99)), found.end()) << "what is returned still fails";
}

TEST(MonkeyReduce, FindsTheShortestFailingPrefixOfACrashWhoseLineIsNotKnown)
{
    // A crash on input `last` (0-based) fails every prefix that holds it.
    for (size_t last : {size_t(0), size_t(1), size_t(57), size_t(998), size_t(999)}) {
        for (size_t batch : {size_t(1), size_t(3)}) {
            const MonkeyReduce::Tester test = [&](const std::vector<MonkeyReduce::Candidate>& candidates) {
                std::vector<bool> failed;
                for (const MonkeyReduce::Candidate& prefix : candidates) {
                    EXPECT_TRUE(std::is_sorted(prefix.begin(), prefix.end()));
                    // Together with the sort check this ties a candidate to the start of the list:
                    // with three inputs it begins at 0 and ends at 2. An empty prefix is allowed,
                    // and back() is not read for it.
                    EXPECT_TRUE(prefix.empty() || (prefix.front() == 0 && prefix.back() == prefix.size() - 1));
                    // The index is 0-based, so a crash on input 57 needs a prefix of at least 58
                    // inputs.
                    failed.push_back(prefix.size() > last);
                }
                return failed;
            };
            size_t runs = 0;
            EXPECT_EQ(MonkeyReduce::shortestFailingPrefix(1000, test, 100, batch, &runs), last + 1)
                << "crash at " << last << ", batch " << batch;
            // Halving 1000 takes 10 steps, as 2 to the power of 10 is 1024. The limit allows twice
            // that, for both batch sizes.
            EXPECT_LE(runs, 2 * 10u) << "a binary search, not a walk";
        }
    }
    // Out of budget: the shortest prefix seen to fail.
    const MonkeyReduce::Tester late = [](const std::vector<MonkeyReduce::Candidate>& candidates) {
        std::vector<bool> failed;
        for (const MonkeyReduce::Candidate& prefix : candidates)
            failed.push_back(prefix.size() > 700);
        return failed;
    };
    // Two trials cannot narrow 1000 down to the exact answer, 701, so any failing length from 701
    // to 1000 will do.
    const size_t found = MonkeyReduce::shortestFailingPrefix(1000, late, 2, 1);
    EXPECT_GT(found, 700u);
    EXPECT_LE(found, 1000u);
}

// The script the monkey printed between its markers.
std::string printedScript(const std::string& out)
{
    const std::string begin = "# --- the script ---\n";
    const size_t from = out.find(begin);
    const size_t to = out.find("# --- end of the script ---");
    // A missing marker, or an end before the beginning, gives an empty string. Without the order
    // check the length below would wrap round to a huge number.
    if (from == std::string::npos || to == std::string::npos || to < from)
        return "";
    return out.substr(from + begin.size(), to - from - begin.size());
}

int countLines(const std::string& text, const std::string& prefix)
{
    int count = 0;
    std::istringstream lines(text);
    // rfind with position 0 looks for the prefix at the start of the line and nowhere else, and
    // each match adds 1.
    for (std::string line; std::getline(lines, line);)
        count += line.rfind(prefix, 0) == 0;
    return count;
}

TEST(Monkey, FindsAPlantedFocuslessScreenAndPrintsAReducedScriptThatReplaysToIt)
{
    // Planted: the pictures answer with a server error, so the store's first
    // product never gets the picture its default focus waits for, and the
    // screens' own fall-back to a focus is switched off. Seed 2 reaches the
    // store in its second run (after the application was quit once).
    SimRun monkey;
    monkey.writeFile("opening.txt", "fault * status 500\n");
    const int status = monkey.run({"--monkey", "300", "--seed", "2", "--no-focus-fallback", "--script",
                                   monkey.path("opening.txt")});
    ASSERT_EQ(status, 5) << monkey.out() << monkey.err();
    // A match refers into the text it was made from, so the monkey must not be run again while
    // `found`, `kept` or `replayCommand` are in use.
    const std::smatch found = [&] {
        std::smatch match;
        std::regex_search(monkey.out(), match, std::regex("monkey: stuck \\(no-focus\\) on screen ([0-9]+)"));
        return match;
    }();
    ASSERT_FALSE(found.empty()) << monkey.out();
    const std::string screen = found[1].str();
    std::smatch kept;
    ASSERT_TRUE(std::regex_search(monkey.out(), kept, std::regex("monkey: ([0-9]+) of ([0-9]+) inputs kept")))
        << monkey.out();
    EXPECT_LT(std::stoi(kept[1].str()), std::stoi(kept[2].str())) << "the reduction took nothing away";
    EXPECT_NE(monkey.out().find("replays to the same failure"), std::string::npos) << monkey.out();
    std::smatch replayCommand;
    ASSERT_TRUE(std::regex_search(monkey.out(), replayCommand, std::regex("monkey: replay with (.*) --script FILE")))
        << monkey.out();
    // The leading space makes sure the switch starts a word of its own in the command.
    EXPECT_NE(replayCommand[1].str().find(" --stuck-check"), std::string::npos) << replayCommand[1].str();
    EXPECT_NE(replayCommand[1].str().find(" --no-focus-fallback"), std::string::npos)
        << "the replay command names the switches the finding needs";

    const std::string script = printedScript(monkey.out());
    ASSERT_FALSE(script.empty()) << monkey.out();
    EXPECT_EQ(countLines(script, "fault * status 500"), 1) << "the opening is part of the script";
    // Each kept input is one key or tap line. Waits and the opening fault are not inputs, so they
    // stay out of the sum.
    EXPECT_EQ(countLines(script, "key ") + countLines(script, "tap "), std::stoi(kept[1].str())) << script;

    SimRun replay;
    replay.writeFile("found.txt", script);
    EXPECT_EQ(replay.run({"--stuck-check", "--no-focus-fallback", "--script", replay.path("found.txt")}), 5)
        << replay.err();
    // The exit status shows that the replay got stuck, and the screen number shows that it got
    // stuck in the same place.
    EXPECT_NE(replay.err().find("stuck (no-focus) on screen " + screen), std::string::npos) << replay.err();
    // With the fall-back the same inputs leave the screen focused.
    EXPECT_EQ(replay.run({"--stuck-check", "--script", replay.path("found.txt")}), 0) << replay.err();
}

TEST(Monkey, ARunThatCrashesEndsTheMonkeyWithItsInputsAndSaysWhetherTheyCrashAgain)
{
    // The first run is killed from outside, as a crash would end it; its
    // inputs do not crash again, and the monkey must say so rather than
    // pass the script off as a reproduction.
    SimRun monkey;
    // The last "sh" becomes $0, so the real command arrives whole in "$@". It runs in the
    // background so that its process number is known; after 3 seconds its children get SIGSEGV,
    // while the monkey itself lives on to report. The closing wait passes the monkey's exit status
    // on to the test. The child list comes from Linux's /proc.
    monkey.setWrapper({"sh", "-c",
                       "\"$@\" & monkey=$!\n"
                       "sleep 3\n"
                       "for child in $(cat /proc/$monkey/task/*/children); do kill -SEGV $child; done\n"
                       "wait $monkey",
                       "sh"});
    // The run must still be going after 3 seconds for the kill to find a child, so shortening it
    // could leave nothing to crash. The reduction is held to 2 runs.
    const int status = monkey.run({"--monkey", "400", "--seed", "9", "--reduce-runs", "2"});
    ASSERT_EQ(status, 6) << monkey.out() << monkey.err();
    EXPECT_NE(monkey.out().find("monkey: crashed ("), std::string::npos) << monkey.out();
    EXPECT_NE(monkey.out().find("did NOT fail again when replayed"), std::string::npos) << monkey.out();
    EXPECT_GT(countLines(printedScript(monkey.out()), "key "), 0) << monkey.out();
}

TEST(Monkey, TheSameSeedPlaysTheSameRun)
{
    SimRun first;
    ASSERT_EQ(first.run({"--monkey", "120", "--seed", "5"}), 0) << first.out() << first.err();
    SimRun second;
    ASSERT_EQ(second.run({"--monkey", "120", "--seed", "5"}), 0) << second.out() << second.err();
    // At least one run line is required, since otherwise two outputs without any would count as
    // equal.
    EXPECT_GE(countLines(first.out(), "monkey: run "), 1) << first.out();
    EXPECT_EQ(countLines(first.out(), "monkey: run "), countLines(second.out(), "monkey: run "));
    // This guards the comparison below in the same way, as two empty traces would match.
    ASSERT_FALSE(first.trace().empty());
    EXPECT_EQ(first.traceText(), second.traceText()) << "the last run's trace differs";
}

TEST(Monkey, RefusesWhatItCannotPlay)
{
    // Each list needs at least two entries, because the failure message prints the first two. The
    // cases cover bad counts, a seed without the monkey, a seed with a trailing letter, and the
    // monkey combined with another source of input.
    const std::vector<std::vector<std::string>> refused = {
        {"--monkey", "0"},
        {"--monkey", "many"},
        {"--monkey", "-5"},
        {"--seed", "3"},
        {"--monkey", "10", "--tour"},
        {"--monkey", "10", "--keys", "ok"},
        {"--monkey", "10", "--seed", "1x"},
    };
    for (const std::vector<std::string>& arguments : refused) {
        SimRun run;
        EXPECT_EQ(run.run(arguments), 2) << arguments[0] << " " << arguments[1] << ": " << run.err();
    }
}

}  // namespace
