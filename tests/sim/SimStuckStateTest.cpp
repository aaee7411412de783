// States a remote-only user could not leave: a screen without a focused
// item, a blank page after an answer that cannot be read, a wait that never
// ends. nimbarra-sim runs headless and fast; the trace shows the way out.
#include "SimRun.h"

#include "PicturePackPaths.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Index of the last event of `kind` whose `member` equals `value`; -1 when none.
int findLast(const SimRun& run, const std::string& kind, const std::string& member, const Json::Value& value)
{
    for (size_t i = run.trace().size(); i-- > 0;) {
        const Json::Value& event = run.trace()[i];
        if (event["ev"] == kind && event[member] == value)
            return int(i);
    }
    return -1;
}

// Whether a focus event on `screen` comes after index `from`.
bool focusAfter(const SimRun& run, int from, int screen)
{
    for (size_t i = size_t(from + 1); i < run.trace().size(); ++i) {
        const Json::Value& event = run.trace()[i];
        if (event["ev"] == "focus" && event["screen"].asInt() == screen)
            return true;
    }
    return false;
}

// A copy of the picture pack (links to its files) in which every picture
// whose path starts with one of `broken` is a truncated PNG.
std::string corruptPack(const SimRun& run, const std::vector<std::string>& broken)
{
    namespace fs = std::filesystem;
    const fs::path from = picturepack::resourceRoot();
    const fs::path to = run.path("pack");
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from / "screens")) {
        const fs::path relative = entry.path().lexically_relative(from);
        if (entry.is_directory()) {
            fs::create_directories(to / relative);
            continue;
        }
        bool corrupt = false;
        for (const std::string& prefix : broken)
            corrupt = corrupt || relative.generic_string().rfind("screens/" + prefix, 0) == 0;
        if (!corrupt) {
            fs::create_symlink(entry.path(), to / relative);
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::string head(64, '\0');
        in.read(&head[0], std::streamsize(head.size()));
        std::ofstream(to / relative, std::ios::binary) << head.substr(0, size_t(in.gcount()));
    }
    return to.string();
}

TEST(SimStuckState, TheHomePageComesBackFocusedAfterATileWasTappedWhileItsPageSlidIn)
{
    // A game low in tab 1's grid is opened and left: the home page records
    // that focus. Later an edge switch from the personal centre drops the
    // focused item with its page, and a tap on a tile of the page sliding in
    // leaves the home page before any item holds the focus. Back must not
    // bring back the first record, which no rebuilt item matches.
    SimRun run;
    const int status = run.runScript(std::string("until screen 1 8\n") + SimRun::kDismissTouristOffer +
                                     "until idle 5\n"
                                     "key down\nkey down\nkey down\nkey down\n"
                                     "wait 0.8\n" +
                                     SimRun::kIntoTheGameAndBack +
                                     "# to tab 1's label, to the personal centre, to its right edge\n"
                                     "key back\nwait 0.3\n"
                                     "key left\nwait 0.8\nuntil idle 5\n"
                                     "key down\nwait 0.3\n"
                                     "key right\nkey right\n"
                                     "# twice more within a second: tab 1 slides in; a tile is tapped at once\n"
                                     "key right\nkey right\n"
                                     "tap 516 592\n"
                                     "until screen 7 5\n"
                                     "until idle 5\n"
                                     "wait 0.5\n"
                                     "key back\n"
                                     "until screen 1 5\n"
                                     "until idle 5\n"
                                     "wait 1\n"
                                     "key down\n"
                                     "wait 0.5\n");
    ASSERT_EQ(status, 0) << run.err();
    const int back = findLast(run, "screen", "id", 1);
    ASSERT_GE(back, 0) << run.traceText();
    ASSERT_TRUE(focusAfter(run, back, 1)) << "the home page came back without a focused item";
    const int down = findLast(run, "key", "key", "down");
    ASSERT_GT(down, back);
    EXPECT_TRUE(focusAfter(run, down, 1)) << "the last key moved nothing";
}

TEST(SimStuckState, AnHtmlPageForTheTabsBringsTheNetworkErrorDialogWhoseReloadBringsTheTabs)
{
    // A captive portal answers the home page's tab request with its own page.
    SimRun run;
    const int status = run.runScript("fault GetMenuTab.ashx garbage\n"
                                     "until screen 1 8\n"
                                     "until dialog 11 5\n"
                                     "wait 0.3\n"
                                     "key back\n"
                                     "wait 0.3\n"
                                     "fault clear\n"
                                     "key ok\n"
                                     "wait 0.5\n"
                                     "until screen 1 5\n"
                                     "until idle 5\n"
                                     "wait 0.5\n");
    ASSERT_EQ(status, 0) << run.err() << run.traceText();
    const int opened = run.find("dialog", "id", 11);
    ASSERT_GE(opened, 0) << run.traceText();
    const int back = run.find("key", "key", "back", opened);
    ASSERT_GT(back, opened);
    const int ok = run.find("key", "key", "ok", back);
    ASSERT_GT(ok, back);
    const int closed = run.find("dialog", "open", false, opened);
    EXPECT_TRUE(closed == -1 || closed > ok) << "Back took the dialog away";
    const int reloaded = findLast(run, "screen", "id", 1);
    ASSERT_GT(reloaded, back);
    EXPECT_TRUE(focusAfter(run, reloaded, 1)) << "the reloaded home page has its tabs and a focus";
}

TEST(SimStuckState, TilesAndEntriesWhosePicturesAreCorruptCanStillBeFocusedAndPressed)
{
    SimRun run;
    const std::string pack = corruptPack(run, {"public/laoding.png", "MyCenterLayer/", "GameDetailsScreen/a007_btn",
                                               "HomePageScreen/a001_title"});
    const int status = run.runScript(std::string("until screen 1 8\n") + SimRun::kDismissTouristOffer +
                                         "until idle 5\n"
                                         "# tab 3, the first game list: its first game\n" +
                                         SimRun::kFirstGameOfTab3AndBack +
                                         "# the personal centre's first entry\n"
                                         "key back\nwait 0.3\n"
                                         "key left\nwait 0.5\nkey left\nwait 0.5\nkey left\nwait 0.8\n"
                                         "until idle 5\n"
                                         "key down\nwait 0.5\n"
                                         "key ok\n"
                                         "until screen 15 5\n",
                                     {"--resource-dir", pack});
    ASSERT_EQ(status, 0) << run.err() << run.traceText();
    EXPECT_GE(run.find("focus", "flag", "game"), 0);
    EXPECT_GE(run.find("focus", "flag", "gameHistory"), 0);
    EXPECT_GE(run.find("focus", "flag", "startGame"), 0) << "the details' buttons are there too";
}

}  // namespace
