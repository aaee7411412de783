// One resumable transfer of one URL into one local file, with libcurl's easy
// interface. Runs on a download worker thread (downloadControler); only the
// stop and pause flags are touched from other threads.
//
// Bytes arrive in a temporary file beside the target (target + ".part") and
// the finished file is renamed onto the target, so the target name never
// holds half a file or an error page. Whether an answer may be appended is
// decided from its status and Content-Range, never assumed from the request.
#pragma once

#include "download/CurlDownDelegate.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

class CurlDown {
public:
    using ErrorCode = CurlDownDelegate::ErrorCode;
    // The largest file a transfer brings. The service's pictures are posters,
    // banners and backdrops of at most a few megabytes (a full-screen PNG);
    // a size past this is announced by a misbehaving or hostile server, or
    // a body that never ends, and keeping it would fill the disk through the
    // temporary file. Such a transfer fails, and is not tried again.
    static constexpr int64_t kMaxFileBytes = 32ll * 1024 * 1024;
    // Waits between failed attempts; returns false when the wait ended
    // because the transfer was stopped. Replaceable so tests keep time.
    using PauseFunction = std::function<bool(std::chrono::milliseconds)>;

    CurlDown(std::string url, std::string path);
    CurlDown(const CurlDown&) = delete;
    CurlDown& operator=(const CurlDown&) = delete;

    void setDelegate(CurlDownDelegate* delegate) { this->delegate = delegate; }
    // Safe from any thread; also ends a pause between attempts and the
    // running attempt at its next progress report.
    void setStopDown();
    void setPauseDown() { isPause = true; }
    bool isStopped() const { return isStop; }

    // Bytes already received: the size of the temporary file, 0 when none.
    int64_t getLocalFileLength() const;
    // The size probe: the remote size, or -1; also stored in totalLength.
    double getDownloadFileLenth();
    // One attempt; true when the whole file is at `filePath`.
    bool download();
    // The whole job: probe, attempts until done or stopped, one report.
    void downloadControler();

    // Seconds one attempt (and the probe) may take.
    void setTimeout(int32_t seconds) { timeout = seconds; }
    // The largest file this transfer brings (kMaxFileBytes unless set).
    void setMaxBytes(int64_t bytes) { maxBytes = bytes; }
    // The pause after a failed attempt starts at `first` and doubles up to
    // `longest`; an attempt that added bytes starts it over.
    void setRetryPauses(std::chrono::milliseconds first, std::chrono::milliseconds longest);
    void setPauseFunction(PauseFunction pause) { pauseFunction = std::move(pause); }

    const std::string& getFilePath() const { return filePath; }
    const std::string& getPartialPath() const { return partialPath; }
    const std::string& getUrl() const { return url; }
    double getTotalLength() const { return totalLength; }

    // Called by the running attempt with the bytes this answer is to bring
    // and has brought; reports the share of the whole file that is on disk.
    // False when the attempt must end because the transfer was stopped.
    bool reportProgress(int64_t expected, int64_t received);

private:
    bool pauseBeforeRetry(std::chrono::milliseconds length);
    void discardPartial();

    std::atomic<bool> isStop{false};
    std::string filePath;
    std::string partialPath;
    double totalLength = 0;
    std::string url;
    int32_t timeout = 10;
    int64_t maxBytes = kMaxFileBytes;
    std::atomic<bool> isPause{false};
    CurlDownDelegate* delegate = nullptr;

    std::chrono::milliseconds firstPause{500};
    std::chrono::milliseconds longestPause{8000};
    PauseFunction pauseFunction;
    // Lets setStopDown wake a pause at once.
    std::mutex pauseMutex;
    std::condition_variable pauseSignal;
};
