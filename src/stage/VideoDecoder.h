// One playback's demuxing and decoding, on a worker thread of its own. The
// worker opens the media (a stream over HTTP, read as it plays, or a local
// file), decodes its video, converts every frame it keeps once to the
// renderer's opaque pixel format at the size asked for, and queues it. The
// user-interface thread takes frames out for a media time; the queue and the
// worker's state are the only things the two share, behind one lock.
//
// The worker reads a few frames ahead and then waits to be asked for more.
// A frame that a later frame supersedes before it is due is dropped without
// being converted, so a late consumer costs decoding only.
//
// Destroying a decoder frees the queued frames at once, asks the worker to
// stop (interrupting a network wait) and returns without waiting. The
// threads are kept for later playbacks and end with the process; nothing
// outside the implementation sees them or the decoding libraries.
#pragma once

#include "stage/Ref.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace stage {

class Texture;

class VideoDecoder {
public:
    enum class Status { Opening, Decoding, Ended, Failed };

    // Neither a video nor the frames made of it are larger than this a side.
    static constexpr int kMaxFrameSide = 4096;

    struct Settings {
        // A URL over HTTP or HTTPS (network), or a path (local file).
        bool network = false;
        std::string location;
        // The picture size of the frames, in pixels.
        int width = 0;
        int height = 0;
        // Media time (seconds) of the first frame wanted: earlier ones are
        // decoded but not kept.
        double start = 0;
        // A connection that stays silent this long fails.
        double networkTimeout = 10;
    };

    // What the view learns when it asks for the frame of a media time.
    struct Take {
        Status status = Status::Opening;
        // The frame to show now, when a new one became due since the last
        // take (null otherwise). Frames due earlier are dropped.
        RefPtr<Texture> frame;
        // True when no frame due at the asked time can still arrive: the
        // answer is final. False while the worker has not got that far.
        bool settled = false;
        // Media time up to which queued or shown frames reach (their last end).
        double bufferedUntil = 0;
        // Ended or Failed: the end of the last frame the worker delivered;
        // the playback is over once the asked time reaches it.
        double end = 0;
        // Failed: why, in a few words (no URL in it).
        std::string error;
        // The media's length once known from the container, else 0.
        double duration = 0;
        // The picture size of the video itself, once known, else 0.
        int videoWidth = 0;
        int videoHeight = 0;
    };

    explicit VideoDecoder(const Settings& settings);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    const Settings& getSettings() const { return m_settings; }

    // The frame due at media time `time`: the latest one whose time is not
    // after it. With a wait bound, blocks until the answer is settled, the
    // worker has ended, or the bound has passed (a headless run that must
    // show the frame of its virtual time).
    Take take(double time, std::chrono::milliseconds waitBound = std::chrono::milliseconds(0));
    // Waits until the frame due at `time` is known (as take() with a bound
    // would), without taking it, dropping only frames that are over by then.
    // True when it is known; false when the bound passed first.
    bool prepare(double time, std::chrono::milliseconds waitBound);

    // Playbacks whose decoding has not ended yet (stopped or not).
    static size_t runningCount();
    // Waits until every playback's decoding has ended, or the bound passes;
    // true when none is left.
    static bool waitUntilAllStopped(std::chrono::milliseconds bound);

    struct Shared;

private:
    Settings m_settings;
    std::shared_ptr<Shared> m_shared;
};

}  // namespace stage
