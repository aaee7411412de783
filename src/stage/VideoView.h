// The platform video view: plays a video from a URL and reports what happened
// to its listener. Like a system's video surface laid over the engine's, it is
// drawn above everything the scene draws and cannot be clipped or covered, so
// its owner decides when it may show (and hides it otherwise).
//
// URLs: "http://" and "https://" stream the media as it plays (nothing is
// downloaded first); "file:///path" or an absolute path play a local file;
// "sim-video://NAME?length=S" plays a stand-in without decoding: a dark frame
// with the name and a progress bar, lasting S seconds (kDefaultLength when
// the URL gives no usable length). Anything else is refused with a log line.
//
// Real media is decoded on a worker thread (VideoDecoder) and each frame is
// converted once, at the view's size. Playback time is the director's clock:
// on a virtual clock (tests, fast headless runs) the view waits for the frame
// of each moment, so every run shows the same frames; on a real clock it
// shows what has arrived and holds its time while the first frames are on
// their way. A media that cannot be played (no answer, damaged or cut short,
// a codec without a decoder) is logged, the view draws nothing (the picture
// beneath shows) and reports Failed.
//
// The decoder and its frames exist only while they can be seen: a stop, a
// new URL, hiding the view, leaving the running scene or the end of the
// media let them go. A hidden view keeps playing on the clock, and once
// shown again starts decoding where its time has got to.
//
// State changes take effect at once (isPlaying() answers immediately); the
// events that announce them are queued and delivered, in order, during the
// view's next per-frame update, so a listener never runs inside the play(),
// pause() or stop() call that caused it. Updates tick only while the view is
// in the running scene. The anchor is the centre. User-interface thread only.
#pragma once

#include "stage/Node.h"
#include "stage/VideoUrl.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace stage {

class Label;
class Texture;
class VideoDecoder;

enum class VideoEventType { Playing, Paused, Stopped, Completed, Failed };

class VideoView : public Node {
public:
    enum class State { Idle, Playing, Paused, Stopped, Completed, Failed };
    using EventCallback = std::function<void(VideoView* sender, VideoEventType event)>;

    static constexpr double kDefaultLength = VideoUrl::kDefaultSimulatedLength;

    static RefPtr<VideoView> create();
    VideoView();
    ~VideoView() override;
    bool init() override;

    // A different URL ends the current playback without an event; the view
    // is idle until the next play().
    void setURL(const std::string& url);
    const std::string& getURL() const { return m_url; }
    bool isURLValid() const { return m_source.kind != VideoUrl::Kind::Invalid; }
    // The last path segment of the URL, decoded.
    const std::string& getVideoName() const { return m_source.name; }
    // Seconds: a stand-in's length; a real media's once it has been opened
    // (0 before, and without a playable URL).
    double getDuration() const;
    double getCurrentTime() const { return m_position; }

    // From the start, or from the pause point of a paused playback. A playing
    // view goes on as it is and reports playing again.
    void play();
    // Only a playing view pauses, only a paused one resumes.
    void pause();
    void resume();
    // Back to the start; only a playing or paused view stops.
    void stop();
    // Moves a playing or paused playback; clamped to the media once its
    // length is known.
    void seekTo(double seconds);
    bool isPlaying() const { return m_state == State::Playing; }
    State getState() const { return m_state; }
    // Why the last playback failed ("" otherwise).
    const std::string& getError() const { return m_error; }

    // Off: the frame fills the whole view. On: the video's own shape (16:9
    // for a stand-in) centred in it, with black bars around.
    void setKeepAspectRatioEnabled(bool enabled);
    bool isKeepAspectRatioEnabled() const { return m_keepAspectRatio; }

    // One listener; setting another replaces it. Events still queued go to
    // the listener in place when they are delivered.
    void setEventListener(EventCallback callback) { m_listener = std::move(callback); }

    // How long a stream may stay silent before its playback fails; for views
    // that start decoding afterwards.
    static void setNetworkTimeout(double seconds);
    static double getNetworkTimeout();

    // Waits until the decoding of views that let their decoders go has
    // ended (a program's end, tests); true when none is left.
    static bool waitForDecodersToEnd(std::chrono::milliseconds bound);
    static size_t runningDecoderCount();

    // True while a decoder works for this view; tests check it is let go.
    bool hasDecoder() const { return m_decoder != nullptr; }
    // True while a decoded frame is ready to draw.
    bool hasFrame() const { return m_frame != nullptr; }

    void setVisible(bool visible) override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(RenderContext& context, const AffineTransform& parentToWorld, uint8_t parentOpacity,
               Color3B parentColor) override;
    void draw(RenderContext& context, const AffineTransform& nodeToWorld, uint8_t opacity, Color3B color) override;

    // The rectangle (node space) the frame is drawn in, and the progress
    // bar's track inside it; tests read pixels there.
    Rect getFrameRect() const;
    Rect getProgressTrackRect() const;

protected:
    Rect getDrawnRect() const override;

private:
    bool isDecoded() const { return m_source.kind == VideoUrl::Kind::Network || m_source.kind == VideoUrl::Kind::File; }
    void post(VideoEventType event);
    void deliverEvents();
    void layoutName();
    void updateSimulated(float dt);
    void updateDecoded(float dt);
    // On a virtual clock, at the end of each frame: the picture the next
    // frame will show is waited for now, while nothing else of the frame
    // runs, so that the wait cannot change the order in which other work
    // (a download finishing) is seen.
    void prepareNextFrame();
    std::chrono::milliseconds decodeWaitBound() const;
    void noteLate();
    // Creates the decoder for the current time when there is none, or one of
    // the right size when the view's size has changed.
    void ensureDecoder();
    void releaseDecoder();
    void complete();
    void fail(const std::string& reason);
    // The size, in design units, that frames are converted to.
    void desiredFrameSize(int& width, int& height) const;
    // The view shows something else from now on: the renderer must paint
    // its rectangle again.
    void frameChanged();
    void drawSimulated(RenderContext& context, const AffineTransform& nodeToWorld, uint8_t opacity, Color3B color);

    std::string m_url;
    VideoUrl m_source;
    double m_position = 0;
    State m_state = State::Idle;
    std::string m_error;
    bool m_keepAspectRatio = false;
    EventCallback m_listener;
    std::vector<VideoEventType> m_pending;
    RefPtr<Label> m_nameLabel;  // drawn by this view, not a child

    std::unique_ptr<VideoDecoder> m_decoder;
    RefPtr<Texture> m_frame;
    // Known once a decoder has opened the media (0 before).
    double m_mediaLength = 0;
    int m_videoWidth = 0;
    int m_videoHeight = 0;
    // The decoder did not keep up with a virtual clock within the wait bound;
    // the clock goes on without waiting until it has caught up.
    bool m_late = false;
    int m_frameObserver = 0;
};

}  // namespace stage
