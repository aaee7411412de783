/*
 * Pins down what stage::log hands to its sinks and to standard error: printf formatting, one line
 * per message, no length limit, and calls made from many threads or from inside a sink. Sinks and
 * the standard error switch outlast a test, so a test has to undo what it registers or switches;
 * LogCapture does that when it leaves scope. Expected lines are compared whole, so a prefix added
 * to the messages would fail nearly all of these tests.
 */
#include "stage/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Collects what reaches one sink while the test runs.
class LogCapture {
public:
    LogCapture()
    {
        stage::setLogToStderr(false);
        m_id = stage::addLogSink([this](const std::string& line) { m_lines.push_back(line); });
    }
    // The sink captured this, so it has to be gone before m_lines is destroyed. Standard error is
    // switched on outright rather than put back to an earlier state, so a capture nested in
    // another would turn it on too early.
    ~LogCapture()
    {
        stage::removeLogSink(m_id);
        stage::setLogToStderr(true);
    }
    // Read only after the logging threads have been joined.
    const std::vector<std::string>& lines() const { return m_lines; }

private:
    int m_id = 0;
    std::vector<std::string> m_lines;
};

TEST(Log, FormatsPrintfStyleIntoOneLine)
{
    LogCapture capture;
    stage::log("httpUrl:%s", "http://x/GetConfig.ashx?a=1");
    stage::log("callbackSend:%x", 0xbeefu);
    stage::log("%d%%", 50);
    EXPECT_EQ(capture.lines(),
              (std::vector<std::string>{"httpUrl:http://x/GetConfig.ashx?a=1", "callbackSend:beef", "50%"}));
}

TEST(Log, KeepsLinesLongerThanAnyFixedBuffer)
{
    LogCapture capture;
    std::string body(100000, 'x');
    // The lone y marks a position: chunks joined in the wrong order would otherwise still compare
    // equal.
    body[54321] = 'y';
    stage::log("body:%s:end", body.c_str());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], "body:" + body + ":end");
}

TEST(Log, LineBreaksInsideAMessageCannotStartAnotherLine)
{
    LogCapture capture;
    stage::log("trailing newline\n");
    stage::log("from outside: %s", "a\nforged line\r\n");
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"trailing newline", "from outside: a\\nforged line"}));
}

TEST(Log, RemovedSinkReceivesNothingMore)
{
    stage::setLogToStderr(false);
    std::vector<std::string> first, second;
    int a = stage::addLogSink([&](const std::string& line) { first.push_back(line); });
    int b = stage::addLogSink([&](const std::string& line) { second.push_back(line); });
    EXPECT_NE(a, b);
    stage::log("both");
    stage::removeLogSink(a);
    stage::log("second only");
    stage::removeLogSink(b);
    stage::log("nobody");
    stage::setLogToStderr(true);
    EXPECT_EQ(first, (std::vector<std::string>{"both"}));
    EXPECT_EQ(second, (std::vector<std::string>{"both", "second only"}));
}

TEST(Log, WritesToStandardErrorUnlessDisabled)
{
    testing::internal::CaptureStderr();
    stage::log("visible %d", 1);
    stage::setLogToStderr(false);
    stage::log("hidden %d", 2);
    stage::setLogToStderr(true);
    std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(output, "visible 1\n");
}

TEST(Log, ASinkThatLogsDoesNotDeadlock)
{
    LogCapture capture;
    int id = stage::addLogSink([](const std::string& line) {
        // Without this test, a log that did feed inner lines back to sinks would recurse without
        // end instead of failing the comparison.
        if (line == "outer")
            stage::log("inner");
    });
    stage::log("outer");
    stage::removeLogSink(id);
    // The inner line went to standard error only, not back into the sinks.
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"outer"}));
}

TEST(Log, LinesFromManyThreadsArriveWholeAndOnce)
{
    LogCapture capture;
    constexpr int kThreads = 8;
    constexpr int kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                stage::log("worker %d line %d %s", t, i, std::string(64, static_cast<char>('a' + t)).c_str());
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // All 8 * 200 = 1600 lines differ, and the set iterates in sorted order, so sorting the
    // captured lines allows a direct comparison. A torn, lost or doubled line breaks it, while the
    // order between threads stays free.
    std::set<std::string> expected;
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kLines; ++i)
            expected.insert("worker " + std::to_string(t) + " line " + std::to_string(i) + " " +
                            std::string(64, static_cast<char>('a' + t)));
    }
    std::vector<std::string> sorted = capture.lines();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, std::vector<std::string>(expected.begin(), expected.end()));
}

}  // namespace
