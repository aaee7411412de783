// Pictures decoded away from the user-interface thread and handed to the
// texture cache, which takes them instead of decoding the file itself: a
// download worker decodes the file it fetched before it reports it
// finished, and a screen can have the pictures it will show decoded in the
// background while it waits (a splash).
//
// A decoded picture is handed over only for the file as it was decoded: a
// file replaced since is decoded again. Pictures nobody takes (a screen was
// left before its downloads ended) are kept up to kMaxBytes, oldest first
// out, and no longer than until the screen after the one they were decoded
// for is left (dropStale, told of every scene replacement).
//
// Background decoding runs on a few workers at once, so a screen's pictures
// are decoded side by side. A picture asked for while it still waits for a
// worker is taken off the queue and decoded by the one who asks (waiting
// for a worker that has not begun would only add to the wait); one a worker
// is decoding is waited for.
//
// Thread safety: everything here is behind one lock, which is never held
// while a file is decoded; decoding runs on the calling thread or on the
// background workers. The pixels change hands under the lock and belong to
// the taker from then on.
#pragma once

#include "stage/FileIdentity.h"
#include "stage/Image.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace stage {

class DecodedPictures {
public:
    static DecodedPictures& getInstance();

    // Any thread. Decodes the picture file at `path` (a full path) and keeps
    // its pixels for the cache; false when it is no picture that can be read.
    bool decode(const std::string& path);
    // Any thread. Queues the files (full paths) for the background workers,
    // which take them in order, and returns at once. Files queued or being
    // decoded already are not queued twice.
    void decodeInBackground(std::vector<std::string> paths);
    // How many workers decode at once (default: a few, fewer on a machine
    // with fewer cores). 0 leaves queued files to whoever asks for them.
    void setWorkerCount(unsigned workers);
    unsigned getWorkerCount() const;

    // User-interface thread (the texture cache). The pixels decoded from
    // the file at `path` as `identity` describes it, waiting up to `bound`
    // for a decode of it in progress. False, with `out` untouched, when there
    // are none for this file as it is now; a file still queued is taken off
    // the queue then, for the caller to decode.
    bool take(const std::string& path, const FileIdentity& identity, Image& out,
              std::chrono::milliseconds bound = std::chrono::milliseconds(2000));

    // User-interface thread. Like take(), but it never waits and leaves a
    // queued file to the workers: a file queued or being decoded is Pending;
    // Absent when nothing is held, queued or decoding for the file as it is
    // now (it was dropped, or never asked for).
    enum class Progress { Taken, Pending, Absent };
    Progress takeIfDone(const std::string& path, const FileIdentity& identity, Image& out);
    // Waits until none of `paths` is queued or being decoded, up to `bound`;
    // false when one still is.
    bool waitUntilDecoded(const std::vector<std::string>& paths, std::chrono::milliseconds bound);

    // Drops what nobody took and what is queued; decodes in progress go on.
    void clear();
    // Any thread but a decoder's. Waits until no decode is in progress or
    // queued for a worker, up to `bound`; false when one still is. For a test
    // or tool that ends a run and must not leave a worker busy behind it.
    bool waitUntilIdle(std::chrono::milliseconds bound);
    // A scene was replaced: drops what was decoded two screens ago and is
    // still not taken.
    void dropStale();
    size_t getHeldBytes() const;
    size_t getHeldCount() const;
    // Whether a worker or another thread is decoding the file now (tests).
    bool isDecoding(const std::string& path) const;

    static constexpr size_t kMaxBytes = size_t(24) << 20;

    DecodedPictures(const DecodedPictures&) = delete;
    DecodedPictures& operator=(const DecodedPictures&) = delete;

private:
    DecodedPictures();
    // Decodes a path already listed as being decoded, and unlists it.
    bool decodeMarked(const std::string& path);
    // A background worker: decodes queued files until none is left.
    void work();
    void keep(const std::string& path, const FileIdentity& identity, Image&& image);
    // The lock is held.
    bool isUnderWay(const std::string& path) const;
    bool takeHeld(const std::string& path, const FileIdentity& identity, Image& out);

    struct Held {
        std::string path;
        FileIdentity identity;
        Image image;
        size_t bytes = 0;
        unsigned generation = 0;
    };
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Held> m_held;            // oldest first
    std::deque<std::string> m_queued;     // paths waiting for a worker
    std::vector<std::string> m_decoding;  // paths being decoded now
    unsigned m_workerCount;
    unsigned m_workersRunning = 0;
    size_t m_bytes = 0;
    unsigned m_generation = 0;  // scene replacements seen
};

}  // namespace stage
