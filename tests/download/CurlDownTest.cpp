// The transfer on its own: size probe, pauses between failed attempts,
// progress, and the ways a job stops. Pauses run on the test's own clock
// (an injected pause function) unless a test is about the real wait.
#include "download/CurlDown.h"

#include "FaultServer.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Fills the picture from a fixed seed, so each run serves the same bytes. They hardly repeat, so a
// resumed part written at the wrong offset shows when the file is compared with the server's
// content.
std::string pictureBytes(size_t size)
{
    std::string bytes(size, '\0');
    uint32_t state = 0x2545F491u;
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat soon: the lowest
        // eight have a period of at most 256.
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// Records what the transfer reports, from its worker thread.
class RecordingDelegate : public CurlDownDelegate {
public:
    void onError(ErrorCode code) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        errors.push_back(code);
    }
    void onProgress(double percent, void*, std::string) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        percents.push_back(percent);
    }
    void onSuccess(std::string path) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        successes.push_back(path);
    }

    // Guards the lists while callbacks add to them. The tests read them without the lock, which
    // works only because they do so after downloadControler has returned or its future is ready.
    std::mutex mutex;
    std::vector<int> errors;
    std::vector<double> percents;
    std::vector<std::string> successes;
};

class CurlDownTest : public testing::Test {
protected:
    CurlDownTest() : server(pictureBytes(5000)) {}

    std::string read(const std::string& path) { return stage::FileUtils::getInstance().getStringFromFile(path); }

    // A transfer whose pauses are only recorded, so no test waits for them.
    std::unique_ptr<CurlDown> transfer(const std::string& path = "")
    {
        // The URL stays the same for any path; an empty path stands for the fixture's target.
        auto down = std::make_unique<CurlDown>(server.url("/gameIcon/pic.png"), path.empty() ? target : path);
        // The transfer gets a pointer to a fixture member, which outlives the transfers the tests
        // hold as locals.
        down->setDelegate(&delegate);
        down->setTimeout(5);
        // Returning true lets the job go on to its next attempt at once, so a test can compare the
        // whole series of pauses afterwards.
        down->setPauseFunction([this](std::chrono::milliseconds pause) {
            pauses.push_back(pause);
            return true;
        });
        return down;
    }

    static FaultServer::Answer status(int code, const std::string& body)
    {
        return {FaultServer::head(code, {"Content-Length: " + std::to_string(body.size())}), body};
    }

    ScratchDirectory scratch;
    FaultServer server;
    // Must stay below scratch: members are built in the order of declaration, and this initializer
    // already calls it.
    std::string target = scratch.file("pic.png");
    RecordingDelegate delegate;
    std::vector<std::chrono::milliseconds> pauses;
};

TEST_F(CurlDownTest, TheProbeReportsTheSizeOnlyFor200WithALength)
{
    EXPECT_EQ(transfer()->getDownloadFileLenth(), 5000);

    // The 404 answer carries a Content-Length of 4 for "gone", so the status has to be looked at
    // before the length is believed.
    server.setResponder([](const FaultServer::Request&) { return status(404, "gone"); });
    EXPECT_EQ(transfer()->getDownloadFileLenth(), -1);

    // A 200 without a length gives -1 as well, since the size stays unknown.
    server.setResponder([](const FaultServer::Request&) {
        return FaultServer::Answer{FaultServer::head(200, {}), ""};
    });
    EXPECT_EQ(transfer()->getDownloadFileLenth(), -1);

    CurlDown unreachable("http://127.0.0.1:1/pic.png", target);
    EXPECT_EQ(unreachable.getDownloadFileLenth(), -1);
    EXPECT_EQ(unreachable.getTotalLength(), -1);
}

TEST_F(CurlDownTest, AFilePastTheLimitIsNotKeptAndNotTriedAgain)
{
    using Answer = FaultServer::Answer;
    using Request = FaultServer::Request;
    // The probe's own answer: the HEAD of a file of `size` bytes.
    auto probeOf = [](int64_t size) {
        return Answer{FaultServer::head(200, {"Content-Length: " + std::to_string(size)}), ""};
    };
    // A row with a null responder gets the server's own answers, with a length of 5000. So a limit
    // of 4999 already fails at the probe with no GET, while 5000 is still allowed.
    const struct {
        const char* name;
        int64_t limit;
        FaultServer::Responder responder;
        bool fetched;
        size_t gets;
    } rows[] = {
        {"the probe announces more", 4999, nullptr, false, 0},
        {"the answer announces more",
         4000,
         [&](const Request& request) -> std::optional<Answer> {
             // The probe's 3000 is within the limit of 4000, so the GET goes out; only its own
             // length of 5000 shows that the file is too large.
             if (request.method == "HEAD")
                 return probeOf(3000);
             return status(200, server.content());
         },
         false, 1},
        {"a body without a length goes on past it",
         4000,
         [&](const Request& request) -> std::optional<Answer> {
             // Here no header gives the size away. The job has to count the bytes as they arrive
             // and give up once they pass 4000, because the open connection brings no end of the
             // body.
             if (request.method == "HEAD")
                 return probeOf(3000);
             // As from a server streaming without end: the connection stays open.
             return Answer{FaultServer::head(200, {}), server.content(), std::string::npos, true};
         },
         false, 1},
        {"exactly at the limit", 5000, nullptr, true, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ::unlink(target.c_str());
        server.setResponder(row.responder);
        // The server keeps its list of GETs over all rows, so each row compares the growth of the
        // list and not its length.
        const size_t getsBefore = server.getRanges().size();
        delegate.successes.clear();
        auto down = transfer();
        down->setMaxBytes(row.limit);
        down->downloadControler();
        EXPECT_EQ(server.getRanges().size() - getsBefore, row.gets);
        EXPECT_EQ(delegate.successes.size(), row.fetched ? 1u : 0u);
        EXPECT_EQ(::access(target.c_str(), F_OK) == 0, row.fetched);
        EXPECT_NE(::access(down->getPartialPath().c_str(), F_OK), 0) << "no partial file is left";
        // The pauses are not cleared between rows, so one retry in an earlier row would fail the
        // later ones too.
        EXPECT_TRUE(pauses.empty()) << "no second attempt";
    }
}

TEST_F(CurlDownTest, FailedAttemptsWaitGrowingPausesUpToALimit)
{
    server.setResponder([](const FaultServer::Request& request) -> std::optional<FaultServer::Answer> {
        // GETs are counted from 0, so the first seven fail and the eighth succeeds. The lower
        // bound lets the probe through, without whose size no GET would follow.
        if (request.getIndex >= 0 && request.getIndex < 7)
            return status(500, "busy");
        return std::nullopt;
    });
    auto down = transfer();
    down->downloadControler();
    // Each pause doubles the one before, from 500 ms up to 8000 ms, where it stays: seven
    // failures, seven pauses.
    EXPECT_EQ(pauses, (std::vector<std::chrono::milliseconds>{500ms, 1000ms, 2000ms, 4000ms, 8000ms, 8000ms, 8000ms}));
    EXPECT_EQ(delegate.successes, std::vector<std::string>{target});
    EXPECT_EQ(read(target), server.content());
}

TEST_F(CurlDownTest, AnAttemptThatAddedBytesStartsThePausesOver)
{
    server.setResponder([this](const FaultServer::Request& request) -> std::optional<FaultServer::Answer> {
        if (request.getIndex == 0 || request.getIndex == 1 || request.getIndex == 3)
            return status(500, "busy");
        // The third GET delivers 1000 bytes before it is cut. That counts as headway, so the pause
        // after it is 500 ms again and not 2000 ms; the failure of the fourth GET then doubles it
        // to 1000 ms.
        if (request.getIndex == 2) {
            FaultServer::Answer cut = server.correctAnswer(request);
            cut.cutAfter = 1000;
            return cut;
        }
        return std::nullopt;
    });
    auto down = transfer();
    down->downloadControler();
    EXPECT_EQ(pauses, (std::vector<std::chrono::milliseconds>{500ms, 1000ms, 500ms, 1000ms}));
    EXPECT_EQ(read(target), server.content());
}

TEST_F(CurlDownTest, StoppingEndsARealPauseAtOnce)
{
    server.setResponder([](const FaultServer::Request& request) -> std::optional<FaultServer::Answer> {
        if (request.method == "GET")
            return status(500, "busy");
        return std::nullopt;
    });
    // Built by hand because transfer() would install the recording pause function, and this test
    // needs the real wait.
    CurlDown down(server.url("/pic.png"), target);
    down.setDelegate(&delegate);
    down.setRetryPauses(600s, 600s);
    // downloadControler blocks until the job ends, so it runs on a thread of its own. The future
    // is declared after the transfer and thus destroyed first, and its destructor waits for that
    // thread.
    auto job = std::async(std::launch::async, [&] { down.downloadControler(); });
    ASSERT_TRUE(server.waitForRequests(2));  // the probe and the first attempt
    down.setStopDown();
    // Bound far below the ten-minute pause: the wait must end on the stop.
    ASSERT_EQ(job.wait_for(60s), std::future_status::ready);
    // A stop is reported neither as success nor as error, and it takes the partial file with it.
    EXPECT_TRUE(delegate.successes.empty());
    EXPECT_TRUE(delegate.errors.empty());
    EXPECT_EQ(server.getRanges().size(), 1u);
    EXPECT_FALSE(stage::FileUtils::getInstance().isFileExist(down.getPartialPath()));
}

TEST_F(CurlDownTest, ProgressRisesToTheWholeFileAcrossAResume)
{
    server.setResponder([this](const FaultServer::Request& request) -> std::optional<FaultServer::Answer> {
        if (request.getIndex != 0)
            return std::nullopt;
        FaultServer::Answer cut = server.correctAnswer(request);
        // The cut comes at 2500 of 5000 bytes, or 50 percent. The second attempt has to count on
        // from there; counting only its own bytes would make the progress fall back towards 0.
        cut.cutAfter = 2500;
        return cut;
    });
    auto down = transfer();
    down->downloadControler();
    ASSERT_FALSE(delegate.percents.empty());
    for (size_t i = 1; i < delegate.percents.size(); ++i)
        EXPECT_GE(delegate.percents[i], delegate.percents[i - 1]) << i;
    EXPECT_DOUBLE_EQ(delegate.percents.back(), 100.0);
    EXPECT_GE(delegate.percents.front(), 0.0);
}

TEST_F(CurlDownTest, AFileThatCannotBeOpenedStopsTheJobSilently)
{
    // The directories of this path do not exist, so the partial file cannot be opened. The job
    // finds this out before its first GET and stops itself without telling the delegate.
    auto down = transfer(scratch.file("no/such/dir/pic.png"));
    down->downloadControler();
    EXPECT_TRUE(down->isStopped());
    EXPECT_TRUE(delegate.successes.empty());
    EXPECT_TRUE(delegate.errors.empty());
    EXPECT_EQ(server.getRanges().size(), 0u);
    EXPECT_TRUE(pauses.empty());
}

TEST_F(CurlDownTest, AFullDiskStopsTheJobSilently)
{
    if (::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full here";
    // The partial file's name is linked to a device on which each write fails for lack of space.
    // The GET therefore goes out, and the failure comes when its body is written.
    ASSERT_EQ(::symlink("/dev/full", (target + ".part").c_str()), 0);
    auto down = transfer();
    down->downloadControler();
    EXPECT_TRUE(down->isStopped());
    EXPECT_TRUE(delegate.successes.empty());
    EXPECT_EQ(server.getRanges().size(), 1u);  // no retry against a full disk
    EXPECT_FALSE(stage::FileUtils::getInstance().isFileExist(target));
}

TEST_F(CurlDownTest, APausedTransferMakesNoAttempt)
{
    auto down = transfer();
    down->setPauseDown();
    // Replaces the function set by transfer(). A paused job keeps calling it instead of fetching,
    // so the third call has to stop the job or the loop would not end; the return value stays
    // true.
    down->setPauseFunction([&](std::chrono::milliseconds pause) {
        pauses.push_back(pause);
        if (pauses.size() == 3)
            down->setStopDown();
        return true;
    });
    down->downloadControler();
    EXPECT_EQ(pauses.size(), 3u);
    EXPECT_EQ(server.getRanges().size(), 0u);
}

}  // namespace
