// A download job: fetches one URL into the writable directory + key on a
// worker thread of its own, detached at once, and on success marks finished
// every picture record (DownloadResTemplate) that waits for that file.
//
// Ownership is shared: the record that refers to the job holds it, and so
// does the worker while it runs, so close() stays safe while the worker ends.
// Thread safety: the transfer pointer, the state and the stop request are
// guarded by the job's mutex; progress is atomic; the rest is fixed at
// construction. The records are touched only under their list's mutex.
#pragma once

#include "download/CurlDown.h"
#include "download/CurlDownDelegate.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

class Download : public CurlDownDelegate, public std::enable_shared_from_this<Download> {
public:
    enum class State { Created, Running, Succeeded, Stopped, Failed };

    // Creates the target's directories and the target file, emptied; a stale
    // partial file of an earlier run is dropped.
    Download(std::string url, std::string key);
    ~Download() override;
    static std::shared_ptr<Download> create(std::string url, std::string key);

    // Starts the worker and returns at once. Does nothing when a record for
    // the key refers to another job, when this job was started before, or
    // when the job is not held by a shared_ptr. A key whose file name is
    // empty, "." or ".." (or that leads out of the writable directory) starts
    // nothing and says why in the log.
    void start();
    // The worker's body: creates the transfer and runs it to its end.
    void thread_download();
    // Asks the job to stop; also before its transfer exists. Any thread.
    void close();

    void onProgress(double percent, void* transfer, std::string url) override;
    void onSuccess(std::string path) override;
    void onError(CurlDown::ErrorCode code) override;

    int getProgress() const { return progress; }
    const std::string& getFilePath() const { return filePath; }
    const std::string& getUrl() const { return url; }
    const std::string& getKey() const { return key; }
    State getState() const;
    // True once the job has succeeded, stopped or failed; waits up to `bound`.
    bool waitUntilEnded(std::chrono::milliseconds bound) const;

    // Tuning, before start(): seconds per attempt, pauses between attempts.
    void setAttemptTimeout(int seconds) { attemptTimeout = seconds; }
    void setRetryPauses(std::chrono::milliseconds first, std::chrono::milliseconds longest);

    // Workers still running, over all jobs (headless runs wait on them).
    static size_t runningCount();
    // Waits until fewer than `count` workers run; false when `bound` passed first.
    static bool waitUntilRunningBelow(size_t count, std::chrono::milliseconds bound);

private:
    void setState(State next);

    std::unique_ptr<CurlDown> transfer;
    std::atomic<int> progress{0};
    std::string filePath;
    std::string url;
    std::string key;

    bool usableName = false;
    int attemptTimeout = 10;
    std::chrono::milliseconds firstPause{500};
    std::chrono::milliseconds longestPause{8000};

    mutable std::mutex mutex;
    mutable std::condition_variable stateChanged;
    State state = State::Created;
    bool stopRequested = false;
};
