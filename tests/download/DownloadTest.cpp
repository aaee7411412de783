// Download jobs end to end against a loopback server whose faults each test
// switches: what is on disk afterwards, which ranges were asked for, and
// whether the waiting records were marked finished.
#include "download/Download.h"

#include "FaultServer.h"
#include "download/DownloadResTemplate.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/ScratchDirectory.h"
#include "utils/Md5.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>

namespace {

using namespace std::chrono_literals;
using Answer = FaultServer::Answer;
using Request = FaultServer::Request;

// Size of the served file. The rows rely on it being more than twice kCut, so that bytes are still
// missing after two cuts.
constexpr size_t kSize = 5000;
constexpr size_t kCut = 1200;
// Serves both as the path in the URL and as the file's path below the writable directory.
const std::string kKey = "gameIcon/pic.png";

// The same bytes on each run, with little repetition, so that a gap, an overlap or a wrong offset
// after a resume changes the content and its MD5.
std::string pictureBytes(size_t size)
{
    std::string bytes(size, '\0');
    uint32_t state = 0x9E3779B9u;
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// The end is the last byte itself, not the one after it: the rest of the file from 1200 on is
// "bytes 1200-4999/5000".
std::string rangeHeader(size_t start, size_t end, const std::string& total)
{
    return "Content-Range: bytes " + std::to_string(start) + "-" + std::to_string(end) + "/" + total;
}

Answer withLength(int status, std::vector<std::string> headers, std::string body)
{
    // The size has to be read before the body is moved into the answer below.
    headers.push_back("Content-Length: " + std::to_string(body.size()));
    return {FaultServer::head(status, headers), std::move(body)};
}

// The correct answer, cut after `bytes` body bytes.
Answer cutAfter(const FaultServer& server, const Request& request, size_t bytes)
{
    // The headers still announce the full length of the answer, so the client can tell that bytes
    // are missing. The count starts at the answer's own first byte, not at the start of the file.
    Answer answer = server.correctAnswer(request);
    answer.cutAfter = bytes;
    return answer;
}

// Points the process-wide writable path at a scratch directory and collects the log lines, so each
// test sees only its own files and messages. The tests build a job, add a waiting record for it,
// start it and wait for its end.
class DownloadTest : public testing::Test {
protected:
    void SetUp() override
    {
        stage::FileUtils::getInstance().setWritablePath(scratch.path());
        stage::setLogToStderr(false);
        m_sink = stage::addLogSink([this](const std::string& line) {
            // Workers log from their own threads, so the list needs the lock here and in logged().
            std::lock_guard<std::mutex> lock(m_logMutex);
            m_log.push_back(line);
        });
    }
    void TearDown() override
    {
        // Every worker must be gone before the server and the directory go.
        EXPECT_TRUE(Download::waitUntilRunningBelow(1, 60s));
        {
            // The record list is shared by the whole process, so what a test leaves in it would
            // meet the jobs of the next one.
            std::lock_guard<std::mutex> lock(DownloadResTemplate::listMutex());
            DownloadResTemplate::list().clear();
        }
        // The sink holds a pointer to this fixture and has to go before the fixture does.
        stage::removeLogSink(m_sink);
        stage::setLogToStderr(true);
        stage::FileUtils::getInstance().setWritablePath("");
    }

    std::shared_ptr<Download> job(const std::string& key = kKey, int attemptTimeout = 5)
    {
        auto download = Download::create(server.url("/" + key), key);
        download->setAttemptTimeout(attemptTimeout);
        // Pauses of 1 to 4 ms keep the retries real but short enough for a test to sit through
        // several.
        download->setRetryPauses(1ms, 4ms);
        return download;
    }

    // A waiting record, as the picture requests create it.
    DownloadResTemplate* addRecord(const std::string& key, std::shared_ptr<Download> download)
    {
        auto record = std::make_unique<DownloadResTemplate>();
        record->resKey = key;
        record->download = std::move(download);
        record->filePath = stage::FileUtils::getInstance().getWritablePath() + key;
        // The pointer is taken before the record moves into the list. The list then owns the
        // record, and the pointer stays good until TearDown clears the list.
        DownloadResTemplate* raw = record.get();
        std::lock_guard<std::mutex> lock(DownloadResTemplate::listMutex());
        DownloadResTemplate::list().push_back(std::move(record));
        return raw;
    }

    bool finished(const DownloadResTemplate* record)
    {
        // The worker marks the record from another thread, so the flag is read under the list's
        // lock.
        std::lock_guard<std::mutex> lock(DownloadResTemplate::listMutex());
        return record->finished;
    }

    bool exists(const std::string& key) { return stage::FileUtils::getInstance().isFileExist(scratch.file(key)); }
    std::string read(const std::string& key)
    {
        return stage::FileUtils::getInstance().getStringFromFile(scratch.file(key));
    }
    bool logged(const std::string& part)
    {
        std::lock_guard<std::mutex> lock(m_logMutex);
        for (const std::string& line : m_log) {
            if (line.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

    ScratchDirectory scratch;
    FaultServer server{pictureBytes(kSize)};

private:
    int m_sink = 0;
    std::mutex m_logMutex;
    std::vector<std::string> m_log;
};

struct FaultCase {
    const char* name;
    // A plain function pointer, which the rows fill with lambdas that capture nothing; that is why
    // the server is passed in. An empty result means the server gives its correct answer.
    std::optional<Answer> (*answer)(const FaultServer&, const Request&);
    // An empty string stands for a GET that asked for the whole file, and an empty list for no GET
    // at all.
    std::vector<std::string> ranges;  // the Range header of each GET, in order
    bool finishes;
    const char* staleFile;  // in the cache under the file's name before the job
    // In seconds. Only the row with the stalled answer lowers it, to avoid a long wait.
    int attemptTimeout;
};

// GoogleTest finds this by overload lookup and prints the row's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const FaultCase& row, std::ostream* out) { *out << row.name; }

class DownloadFault : public DownloadTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(DownloadFault, LeavesTheWholeFileOrNothingUnderTheCacheName)
{
    const FaultCase& row = GetParam();
    // The old text is put under the final name and under the partial name, so a job that resumed
    // from what it found would give itself away by a Range header in its first GET.
    if (row.staleFile) {
        ASSERT_TRUE(stage::FileUtils::getInstance().createDirectory(scratch.file("gameIcon")));
        ASSERT_TRUE(stage::FileUtils::getInstance().writeStringToFile(row.staleFile, scratch.file(kKey)));
        ASSERT_TRUE(stage::FileUtils::getInstance().writeStringToFile(row.staleFile, scratch.file(kKey + ".part")));
    }
    server.setResponder([this, answer = row.answer](const Request& request) { return answer(server, request); });
    // Creating the job already empties the target, so it comes after the stale files are written.
    // The record follows before the start, so that it is there to be marked when the file is
    // complete.
    auto download = job(kKey, row.attemptTimeout);
    DownloadResTemplate* record = addRecord(kKey, download);
    download->start();
    ASSERT_TRUE(download->waitUntilEnded(120s));

    EXPECT_EQ(server.getRanges(), row.ranges);
    EXPECT_EQ(finished(record), row.finishes);
    // The partial file has to be gone after success and failure alike.
    EXPECT_FALSE(exists(kKey + ".part"));
    if (row.finishes) {
        EXPECT_EQ(download->getState(), Download::State::Succeeded);
        // Compared inside EXPECT_TRUE so that a mismatch prints the size and not thousands of
        // binary bytes.
        EXPECT_TRUE(read(kKey) == server.content()) << read(kKey).size() << " bytes in the cache";
        EXPECT_EQ(Md5::fileHex(scratch.file(kKey)), Md5::hex(server.content()));
        EXPECT_EQ(download->getProgress(), 100);
    } else {
        EXPECT_EQ(download->getState(), Download::State::Failed);
        // Checks the content and not the existence, because creating the job may leave an empty
        // file under the name.
        EXPECT_EQ(read(kKey), "");
    }
}

const std::string kAll = std::to_string(kSize);
// "bytes=1200-", the request for the rest after one cut.
const std::string kResume = "bytes=" + std::to_string(kCut) + "-";

// The probe gets a correct answer except in the last two rows, which test it. Row names become
// part of the test names, so they have to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Rows, DownloadFault,
    testing::Values(
        FaultCase{"CutThenResumedBy206",
                  [](const FaultServer& s, const Request& r) -> std::optional<Answer> {
                      if (r.getIndex == 0)
                          return cutAfter(s, r, kCut);
                      return std::nullopt;
                  },
                  {"", kResume}, true, nullptr, 5},
        FaultCase{"CutTwiceThenResumed",
                  [](const FaultServer& s, const Request& r) -> std::optional<Answer> {
                      // The second answer starts at 1200 and is cut after another 1200 bytes, so
                      // the third GET has to ask from 2400.
                      if (r.getIndex == 0 || r.getIndex == 1)
                          return cutAfter(s, r, kCut);
                      return std::nullopt;
                  },
                  {"", kResume, "bytes=" + std::to_string(2 * kCut) + "-"}, true, nullptr, 5},
        FaultCase{"PartialAnswerAtAnotherStartRestartsTheFile",
                  [](const FaultServer& s, const Request& r) -> std::optional<Answer> {
                      if (r.getIndex == 0)
                          return cutAfter(s, r, kCut);
                      // The job asked from 1200 but gets bytes from 1300 on. Appending them would
                      // leave out 100 bytes, so it drops what it has and asks for the whole file.
                      if (r.getIndex == 1)
                          return withLength(206, {rangeHeader(kCut + 100, kSize - 1, kAll)},
                                            s.content().substr(kCut + 100));
                      return std::nullopt;
                  },
                  {"", kResume, ""}, true, nullptr, 5},
        FaultCase{"PartialAnswerFromByteZeroReplacesTheFile",
                  [](const FaultServer& s, const Request& r) -> std::optional<Answer> {
                      if (r.getIndex == 0)
                          return cutAfter(s, r, kCut);
                      // Also not the start that was asked for, but the body is the complete file.
                      // It can take the place of the first 1200 bytes, and no third GET is needed.
                      if (r.getIndex == 1)
                          return withLength(206, {rangeHeader(0, kSize - 1, kAll)}, s.content());
                      return std::nullopt;
                  },
                  {"", kResume}, true, nullptr, 5},
        FaultCase{"ShortPartialAnswerIsContinued",
                  [](const FaultServer& s, const Request& r) -> std::optional<Answer> {
                      if (r.getIndex == 0)
                          return cutAfter(s, r, kCut);
                      // The answer is sound but holds only bytes 1200 to 1299. Its own length is
                      // met, so only the size of the whole file shows that more is missing, and
                      // the next GET asks from 1300.
                      if (r.getIndex == 1)
                          return withLength(206, {rangeHeader(kCut, kCut + 99, kAll)}, s.content().substr(kCut, 100));
                      return std::nullopt;
                  },
                  {"", kResume, "bytes=" + std::to_string(kCut + 100) + "-"}, true, nullptr, 5},
        FaultCase{"PartialAnswerWithoutContentRangeRestartsTheFile",
                  [](const FaultServer& s, const Request& r) -> std::optional<Answer> {
                      if (r.getIndex == 0)
                          return cutAfter(s, r, kCut);
                      // Without Content-Range nothing says where the body belongs, although it
                      // does hold the right bytes, so the job starts over.
                      if (r.getIndex == 1)
                          return withLength(206, {}, s.content().substr(kCut));
                      return std::nullopt;
                  },
                  {"", kResume, ""}, true, nullptr, 5},
        FaultCase{"WholeFileAnswerToARangeReplacesTheFile",
                  [](const FaultServer& s, const Request& r) -> std::optional<Answer> {
                      if (r.getIndex == 0)
                          return cutAfter(s, r, kCut);
                      // The server ignored the range and sent everything. Appended to the 1200
                      // bytes already there, it would make a file of 6200.
                      if (r.getIndex == 1)
                          return withLength(200, {}, s.content());
                      return std::nullopt;
                  },
                  {"", kResume}, true, nullptr, 5},
        FaultCase{"WholeFileAnswerWithAContentRangeStillReplacesTheFile",
                  [](const FaultServer& s, const Request& r) -> std::optional<Answer> {
                      if (r.getIndex == 0)
                          return cutAfter(s, r, kCut);
                      // The status decides, not the header: a 200 brings the whole file even
                      // though its Content-Range speaks of 1200 to 4999.
                      if (r.getIndex == 1)
                          return withLength(200, {rangeHeader(kCut, kSize - 1, kAll)}, s.content());
                      return std::nullopt;
                  },
                  {"", kResume}, true, nullptr, 5},
        FaultCase{"RangePastTheEndWithTheSizeIsCompleteWhenAllBytesAreThere",
                  [](const FaultServer& s, const Request& r) -> std::optional<Answer> {
                      // The length promises 5010 bytes and 5000 come, so the attempt counts as
                      // failed with nothing missing. The next GET asks from byte 5000, and the 416
                      // giving the size confirms that the file is complete.
                      if (r.getIndex == 0) {
                          // Every byte arrives, but the connection ends early by its length.
                          Answer answer{FaultServer::head(200, {"Content-Length: " + std::to_string(kSize + 10)}),
                                        s.content()};
                          return answer;
                      }
                      return std::nullopt;  // 416 with "bytes */5000"
                  },
                  {"", "bytes=" + kAll + "-"}, true, nullptr, 5},
        FaultCase{"RangePastTheEndWithoutTheSizeIsCompleteWhenAllBytesAreThere",
                  [](const FaultServer& s, const Request& r) -> std::optional<Answer> {
                      if (r.getIndex == 0)
                          return Answer{FaultServer::head(200, {"Content-Length: " + std::to_string(kSize + 10)}),
                                        s.content()};
                      // This 416 names no size, so the job has to go by the 5000 bytes it learned
                      // from the probe.
                      if (r.getIndex == 1)
                          return withLength(416, {}, "");
                      return std::nullopt;
                  },
                  {"", "bytes=" + kAll + "-"}, true, nullptr, 5},
        FaultCase{"RangeRefusedWithTheSizeWhileBytesAreMissingRestarts",
                  [](const FaultServer& s, const Request& r) -> std::optional<Answer> {
                      if (r.getIndex == 0)
                          return cutAfter(s, r, kCut);
                      // The size of 5000 in the refusal shows that 1200 bytes cannot be the whole
                      // file, so a 416 alone must not be taken for completion.
                      if (r.getIndex == 1)
                          return withLength(416, {"Content-Range: bytes */" + kAll}, "");
                      return std::nullopt;
                  },
                  {"", kResume, ""}, true, nullptr, 5},
        FaultCase{"RangeRefusedWithoutTheSizeWhileBytesAreMissingRestarts",
                  [](const FaultServer& s, const Request& r) -> std::optional<Answer> {
                      if (r.getIndex == 0)
                          return cutAfter(s, r, kCut);
                      // As above, but the missing bytes have to be noticed without any size in the
                      // refusal.
                      if (r.getIndex == 1)
                          return withLength(416, {}, "");
                      return std::nullopt;
                  },
                  {"", kResume, ""}, true, nullptr, 5},
        FaultCase{"CutWithoutContentLengthIsNotTakenForTheWholeFile",
                  [](const FaultServer& s, const Request& r) -> std::optional<Answer> {
                      // With no length in the headers, a connection closed after 1200 bytes looks
                      // like the normal end of the body. Only the size from the probe tells that
                      // the file is cut.
                      if (r.getIndex == 0)
                          return Answer{FaultServer::head(200, {}), s.content(), kCut};
                      return std::nullopt;
                  },
                  {"", kResume}, true, nullptr, 5},
        FaultCase{"StallLongerThanTheAttemptTimeOutResumes",
                  [](const FaultServer& s, const Request& r) -> std::optional<Answer> {
                      if (r.getIndex != 0)
                          return std::nullopt;
                      Answer answer = cutAfter(s, r, kCut);
                      // After 1200 bytes the connection stays open and silent, so the one-second
                      // limit of this row has to end the attempt. The bytes received until then
                      // are kept and resumed.
                      answer.stall = true;
                      return answer;
                  },
                  {"", kResume}, true, nullptr, 1},
        FaultCase{"ErrorPageIsNeverWrittenIntoTheFile",
                  [](const FaultServer&, const Request& r) -> std::optional<Answer> {
                      // The page has 17 bytes. Had they gone into the partial file, the next GET
                      // would ask for "bytes=17-"; the three empty ranges show that neither error
                      // page was stored. The 404 is retried like the 500.
                      if (r.getIndex == 0)
                          return withLength(500, {"Content-Type: text/html"}, "<html>busy</html>");
                      if (r.getIndex == 1)
                          return withLength(404, {"Content-Type: text/html"}, "<html>not here</html>");
                      return std::nullopt;
                  },
                  {"", "", ""}, true, nullptr, 5},
        FaultCase{"StaleCacheFileWithAnotherMd5IsReplaced", [](const FaultServer&, const Request&) {
                      // The stale text is 29 bytes long, so resuming from it would ask for
                      // "bytes=29-". The single GET without a range shows it was discarded.
                      return std::optional<Answer>();
                  },
                  {""}, true, "an older picture, not resumed", 5},
        FaultCase{"NotFoundAtTheProbeFetchesNothing",
                  [](const FaultServer&, const Request& r) -> std::optional<Answer> {
                      // A failure at the probe is final: the job ends as Failed and does not go
                      // into the retries that a failing GET gets.
                      if (r.method == "HEAD")
                          return withLength(404, {}, "not found");
                      return std::nullopt;
                  },
                  {}, false, nullptr, 5},
        FaultCase{"NoContentLengthAtTheProbeFetchesNothing",
                  [](const FaultServer&, const Request& r) -> std::optional<Answer> {
                      // Without a size from the probe the job could not tell a cut file from a
                      // whole one later, and it ends here too.
                      if (r.method == "HEAD")
                          return Answer{FaultServer::head(200, {}), ""};
                      return std::nullopt;
                  },
                  {}, false, nullptr, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadTest, SuccessMarksOnlyTheRecordsOfThatFile)
{
    auto download = job();
    DownloadResTemplate* mine = addRecord(kKey, download);
    // A record with no job of its own and another key, which has to stay unfinished.
    DownloadResTemplate* other = addRecord("gameIcon/other.png", nullptr);
    download->start();
    ASSERT_TRUE(download->waitUntilEnded(60s));
    EXPECT_TRUE(finished(mine));
    EXPECT_FALSE(finished(other));
}

TEST_F(DownloadTest, ANewJobEmptiesTheTargetAndCreatesItsDirectories)
{
    ASSERT_TRUE(stage::FileUtils::getInstance().createDirectory(scratch.file("gameIcon")));
    ASSERT_TRUE(stage::FileUtils::getInstance().writeStringToFile("old", scratch.file(kKey)));
    auto download = job();
    EXPECT_EQ(download->getFilePath(), scratch.file(kKey));
    // The job is not started in this test: creating it is enough to empty an existing file, and to
    // make the missing directories and an empty file for the nested key.
    EXPECT_TRUE(exists(kKey));
    EXPECT_EQ(read(kKey), "");
    auto nested = job("deep/er/pic.png");
    EXPECT_TRUE(exists("deep/er/pic.png"));
}

TEST_F(DownloadTest, AJobForAFileAnotherJobFetchesDoesNothing)
{
    auto first = job();
    // The first job is only waiting, not running. Its record in the list is enough to keep the
    // second one from starting.
    addRecord(kKey, first);
    auto second = job();
    second->start();
    // The refused job stays in Created, which is neither a failure nor an end, and not even a
    // probe goes out.
    EXPECT_EQ(second->getState(), Download::State::Created);
    EXPECT_EQ(Download::runningCount(), 0u);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(DownloadTest, AnEndedJobIsNeverStartedAgain)
{
    auto download = job();
    addRecord(kKey, download);
    download->start();
    ASSERT_TRUE(download->waitUntilEnded(60s));
    // The end of the job and the end of its worker are waited for separately, so that the zero
    // checked below cannot be spoiled by the first run.
    ASSERT_TRUE(Download::waitUntilRunningBelow(1, 60s));
    // Taken once the first run is over, so that any further request must come from the second
    // start.
    size_t seen = server.requests().size();
    download->start();
    EXPECT_EQ(Download::runningCount(), 0u);
    EXPECT_EQ(server.requests().size(), seen);
}

TEST_F(DownloadTest, CloseDuringAStalledAttemptEndsTheJobWithoutSuccess)
{
    server.setResponder([this](const Request& r) -> std::optional<Answer> {
        if (r.method != "GET")
            return std::nullopt;
        Answer answer = cutAfter(server, r, kCut);
        answer.stall = true;
        return answer;
    });
    // An attempt may last ten minutes: only the stop can end it in time.
    auto download = job(kKey, 600);
    DownloadResTemplate* record = addRecord(kKey, download);
    download->start();
    // The probe and the GET have arrived, so close() meets an attempt under way.
    ASSERT_TRUE(server.waitForRequests(2));
    download->close();
    ASSERT_TRUE(download->waitUntilEnded(60s));
    EXPECT_EQ(download->getState(), Download::State::Stopped);
    EXPECT_FALSE(finished(record));
    // The 1200 bytes that did arrive went to the partial file, and the cache name shows none of
    // them.
    EXPECT_EQ(read(kKey), "");
    EXPECT_FALSE(exists(kKey + ".part"));
}

TEST_F(DownloadTest, CloseBeforeTheTransferExistsStillStopsTheJob)
{
    auto download = job();
    DownloadResTemplate* record = addRecord(kKey, download);
    // Closing comes first, when there is no transfer to pass the stop on to. The job has to
    // remember it, so that the later start ends as Stopped without a GET.
    download->close();
    download->start();
    ASSERT_TRUE(download->waitUntilEnded(60s));
    EXPECT_EQ(download->getState(), Download::State::Stopped);
    EXPECT_FALSE(finished(record));
    EXPECT_TRUE(server.getRanges().empty());
}

TEST_F(DownloadTest, APersistentErrorNeverFinishesAndCloseEndsIt)
{
    server.setResponder([](const Request& r) -> std::optional<Answer> {
        // Only GETs fail. The probe has to succeed, because a 404 there would end the job as
        // Failed at once.
        if (r.method == "GET")
            return withLength(404, {}, "<html>not here</html>");
        return std::nullopt;
    });
    auto download = job();
    DownloadResTemplate* record = addRecord(kKey, download);
    download->start();
    ASSERT_TRUE(server.waitForRequests(4));  // the probe and three attempts
    // After three failed attempts the job is still trying: it has no last attempt, and close() is
    // what ends it.
    EXPECT_EQ(download->getState(), Download::State::Running);
    download->close();
    ASSERT_TRUE(download->waitUntilEnded(60s));
    EXPECT_EQ(download->getState(), Download::State::Stopped);
    EXPECT_FALSE(finished(record));
    EXPECT_EQ(read(kKey), "");
}

struct UnusableKeyCase {
    const char* name;
    const char* key;
};

void PrintTo(const UnusableKeyCase& row, std::ostream* out) { *out << row.name; }

class UnusableKey : public DownloadTest, public testing::WithParamInterface<UnusableKeyCase> {};

// The state is read right after start() without waiting, since the key is refused before any
// worker or request exists.
TEST_P(UnusableKey, StartsNoDownloadAndSaysWhy)
{
    auto download = job(GetParam().key);
    DownloadResTemplate* record = addRecord(GetParam().key, download);
    download->start();
    EXPECT_EQ(download->getState(), Download::State::Failed);
    EXPECT_TRUE(logged("not started"));
    EXPECT_FALSE(finished(record));
    EXPECT_EQ(Download::runningCount(), 0u);
    EXPECT_TRUE(server.requests().empty());
}

// A key is unusable when it ends without a file name, when its last part is "." or "..", when it
// is empty, or when it climbs above the writable directory.
INSTANTIATE_TEST_SUITE_P(Keys, UnusableKey,
                         testing::Values(UnusableKeyCase{"UrlEndingInSlash", "gameIcon/"},
                                         UnusableKeyCase{"Dot", "gameIcon/."},
                                         UnusableKeyCase{"DotDot", "gameIcon/.."},
                                         UnusableKeyCase{"Empty", ""},
                                         UnusableKeyCase{"LeadsOutOfTheCache", "../outside.png"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadTest, AKeyLeadingOutOfTheCacheCreatesNothingOutside)
{
    ScratchDirectory inner;
    // The writable path lies one level down, so "../escaped.png" would land in the inner
    // directory, where the test can look for it. Creating the job and starting it must both leave
    // that place untouched.
    stage::FileUtils::getInstance().setWritablePath(inner.path() + "/data");
    auto download = job("../escaped.png");
    download->start();
    EXPECT_FALSE(stage::FileUtils::getInstance().isFileExist(inner.file("escaped.png")));
}

}  // namespace
