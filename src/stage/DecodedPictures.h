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
    // Any thread. Decodes the files (full paths) on a worker thread, in
    // order, and returns at once.
    void decodeInBackground(std::vector<std::string> paths);

    // User-interface thread (the texture cache). The pixels decoded from
    // the file at `path` as `identity` describes it, waiting up to `bound`
    // for a decode of it in progress. False, with `out` untouched, when there
    // are none for this file as it is now.
    bool take(const std::string& path, const FileIdentity& identity, Image& out,
              std::chrono::milliseconds bound = std::chrono::milliseconds(2000));

    // Drops what nobody took; decodes in progress go on.
    void clear();
    // Any thread but a decoder's. Waits until no decode is in progress, up
    // to `bound`; false when one still is. For a test or tool that ends a run
    // and must not leave a worker busy behind it.
    bool waitUntilIdle(std::chrono::milliseconds bound);
    // A scene was replaced: drops what was decoded two screens ago and is
    // still not taken.
    void dropStale();
    size_t getHeldBytes() const;
    size_t getHeldCount() const;

    static constexpr size_t kMaxBytes = size_t(24) << 20;

    DecodedPictures(const DecodedPictures&) = delete;
    DecodedPictures& operator=(const DecodedPictures&) = delete;

private:
    DecodedPictures() = default;
    // Decodes a path already listed as being decoded, and unlists it.
    bool decodeMarked(const std::string& path);
    void keep(const std::string& path, const FileIdentity& identity, Image&& image);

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
    std::vector<std::string> m_decoding;  // paths being decoded now
    size_t m_bytes = 0;
    unsigned m_generation = 0;  // scene replacements seen
};

}  // namespace stage
