// The list of picture download records shared with the download workers:
// marking finished by file path, the one-job-per-file check, and the exit's
// stop-and-empty.
#include "download/Download.h"
#include "download/DownloadResTemplate.h"
#include "ui/Screen.h"

#include "stage/FileUtils.h"
#include "stage/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Exercises the shared list of download records through its static functions, without fetching
// anything. Each test adds records whose jobs are created but not started, then marks, looks up or
// clears them. The list is static, so the fixture empties it before and after each test, and it
// points the writable path at a scratch directory meanwhile. Access that may meet a worker thread
// goes under listMutex().
class DownloadRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousWritable = stage::FileUtils::getInstance().getWritablePath();
        // The slash is added because addRecord() joins this path and the key directly.
        stage::FileUtils::getInstance().setWritablePath(m_writable.path() + "/");
        DownloadResTemplate::closeUnfinishedAndClear();
    }
    void TearDown() override
    {
        // The records go while the scratch directory still exists, since that member is destroyed
        // after TearDown.
        DownloadResTemplate::closeUnfinishedAndClear();
        stage::FileUtils::getInstance().setWritablePath(m_previousWritable);
    }

    // A record as the picture request makes it; the job is not started.
    DownloadResTemplate* addRecord(const std::string& key)
    {
        auto record = std::make_unique<DownloadResTemplate>();
        record->resKey = key;
        record->download = Download::create("http://127.0.0.1:9/" + key, key);
        record->filePath = stage::FileUtils::getInstance().getWritablePath() + key;
        // Taken before the move, which leaves record empty. The list owns the object, so the
        // pointer is good only until the list is cleared.
        DownloadResTemplate* raw = record.get();
        std::lock_guard<std::mutex> lock(DownloadResTemplate::listMutex());
        DownloadResTemplate::list().push_back(std::move(record));
        return raw;
    }

    ScratchDirectory m_writable;
    std::string m_previousWritable;
};

TEST_F(DownloadRecords, FinishingAFileMarksEveryRecordOfItsPathAndNoOther)
{
    DownloadResTemplate* a = addRecord("icons/a.png");
    DownloadResTemplate* b = addRecord("icons/b.png");
    EXPECT_EQ(DownloadResTemplate::markFinished(a->filePath), 1);
    EXPECT_TRUE(a->finished);
    EXPECT_FALSE(b->finished);
    EXPECT_EQ(DownloadResTemplate::markFinished("/nowhere/c.png"), 0);
}

// The job passed in is the caller's own and does not count against it: a's job gets false, a
// different job for the same key gets true, and a key without a record gives false.
TEST_F(DownloadRecords, OneJobPerFile)
{
    DownloadResTemplate* a = addRecord("icons/a.png");
    std::shared_ptr<Download> other = Download::create("http://127.0.0.1:9/a.png", "icons/a.png");
    EXPECT_FALSE(DownloadResTemplate::isFetchedByOtherJob("icons/a.png", a->download.get()));
    EXPECT_TRUE(DownloadResTemplate::isFetchedByOtherJob("icons/a.png", other.get()));
    EXPECT_FALSE(DownloadResTemplate::isFetchedByOtherJob("icons/b.png", other.get()));
    // The second job for the file does not start.
    other->start();
    EXPECT_EQ(other->getState(), Download::State::Created);
}

TEST_F(DownloadRecords, ScreenFindsTheFirstRecordOfAKey)
{
    DownloadResTemplate* a = addRecord("icons/a.png");
    addRecord("icons/a.png");
    EXPECT_EQ(Screen::getResDownTemplate("icons/a.png"), a);
    EXPECT_EQ(Screen::getResDownTemplate("icons/none.png"), nullptr);
    // Equal addresses prove that both names mean one list, not two copies.
    EXPECT_EQ(&Screen::vecDownLoadRes, &DownloadResTemplate::list());
}

TEST_F(DownloadRecords, ExitStopsTheUnfinishedJobsAndEmptiesTheList)
{
    DownloadResTemplate* done = addRecord("icons/done.png");
    done->finished = true;
    addRecord("icons/pending.png");
    // A weak pointer does not keep the job alive, so it expires only if clearing the list releases
    // the last owner.
    std::weak_ptr<Download> pending = DownloadResTemplate::list().back()->download;
    DownloadResTemplate::closeUnfinishedAndClear();
    EXPECT_TRUE(DownloadResTemplate::list().empty());
    EXPECT_TRUE(pending.expired()) << "the records let their jobs go";
}

TEST_F(DownloadRecords, WorkersMarkingWhileTheInterfaceLooksUpStayConsistent)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 50; ++i)
        paths.push_back(addRecord("icons/" + std::to_string(i) + ".png")->filePath);
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&paths, w] {
            // Worker w takes every fourth path from w on, so the four shares of 13, 13, 12 and 12
            // cover all 50 paths without overlap.
            for (size_t i = size_t(w); i < paths.size(); i += 4)
                DownloadResTemplate::markFinished(paths[i]);
        });
    }
    int looked = 0;
    // Runs while the workers are marking. Each of the 50 keys is looked up four times and has to
    // be found each time, finished or not.
    for (int round = 0; round < 200; ++round)
        looked += Screen::getResDownTemplate("icons/" + std::to_string(round % 50) + ".png") != nullptr;
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(looked, 200);
    std::lock_guard<std::mutex> lock(DownloadResTemplate::listMutex());
    for (const auto& record : DownloadResTemplate::list())
        EXPECT_TRUE(record->finished) << record->resKey;
}

}  // namespace
