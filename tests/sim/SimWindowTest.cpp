// The simulator's window on a virtual X display (xvfb): it opens, takes the
// desktop's keys as the remote's, and ends with its script.
#include "SimRun.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

bool onPath(const char* program)
{
    for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/bin/"}) {
        if (::access((std::string(dir) + program).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

}  // namespace

TEST(SimWindow, OpensOnADisplayTakesKeysAndEndsWithItsScript)
{
    if (!onPath("xvfb-run") || !onPath("xdotool"))
        GTEST_SKIP() << "needs xvfb-run and xdotool";
    SimRun run;
    run.setHeadless(false);
    // Real time, so the run is still going when the key comes.
    run.setFast(false);
    // xdotool waits for the window to show, then types Down into it.
    run.setWrapper({"xvfb-run", "-a", "-s", "-screen 0 1280x800x24", "sh", "-c",
                    "\"$@\" & pid=$!; "
                    "window=$(xdotool search --sync --onlyvisible --name Nimbarra | head -n 1); "
                    "xdotool key --window \"$window\" Down; "
                    "wait $pid",
                    "sh"});
    ASSERT_EQ(run.runScript("wait 4\n"), 0) << run.err();
    EXPECT_NE(run.log().find("showing the frames in a window"), std::string::npos) << run.log();
    EXPECT_EQ(run.err().find("running headless"), std::string::npos) << run.err();
    ASSERT_FALSE(run.trace().empty());
    EXPECT_EQ(run.trace().back()["ev"], "exit");
    // The ended script ended the run: the window did not wait to be closed.
    EXPECT_LT(run.trace().back()["t"].asInt64(), 60000);
    EXPECT_GE(run.find("key", "key", "down"), 0) << run.traceText();
}
