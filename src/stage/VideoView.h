// The platform video view as the desktop stands it up. There is no decoder:
// the view lives through a playback of the media's length on the director's
// clock (never the wall clock), draws a poster-like frame with the video's
// name and a progress bar, and reports what happened to its listener.
//
// The length comes from a "length=" query parameter of the URL (seconds, as
// in "sim-video://intro?length=12.5"); a URL without a usable one plays for
// kDefaultLength. A URL without a scheme is refused with a log line.
//
// State changes take effect at once (isPlaying() answers immediately); the
// events that announce them are queued and delivered, in order, during the
// view's next per-frame update, so a listener never runs inside the play(),
// pause() or stop() call that caused it. Updates tick only while the view is
// in the running scene; a hidden view keeps playing and only stops drawing.
// The anchor is the centre. User-interface thread only.
#pragma once

#include "stage/Node.h"

#include <functional>
#include <string>
#include <vector>

namespace stage {

class Label;

enum class VideoEventType { Playing, Paused, Stopped, Completed };

class VideoView : public Node {
public:
    enum class State { Idle, Playing, Paused, Stopped, Completed };
    using EventCallback = std::function<void(VideoView* sender, VideoEventType event)>;

    static constexpr double kDefaultLength = 10.0;

    static RefPtr<VideoView> create();
    VideoView();
    ~VideoView() override;
    bool init() override;

    // A different URL ends the current playback without an event; the view
    // is idle until the next play().
    void setURL(const std::string& url);
    const std::string& getURL() const { return m_url; }
    bool isURLValid() const { return m_urlValid; }
    // What the poster shows: the last path segment of the URL, decoded.
    const std::string& getVideoName() const { return m_name; }
    // Seconds; 0 without a playable URL.
    double getDuration() const { return m_urlValid ? m_duration : 0.0; }
    double getCurrentTime() const { return m_position; }

    // From the start, or from the pause point of a paused playback. A playing
    // view goes on as it is and reports playing again.
    void play();
    // Only a playing view pauses, only a paused one resumes.
    void pause();
    void resume();
    // Back to the start; only a playing or paused view stops.
    void stop();
    // Moves a playing or paused playback; clamped to the media.
    void seekTo(double seconds);
    bool isPlaying() const { return m_state == State::Playing; }
    State getState() const { return m_state; }

    // Off: the frame fills the whole view. On: a 16:9 frame centred in it,
    // with black bars around.
    void setKeepAspectRatioEnabled(bool enabled);
    bool isKeepAspectRatioEnabled() const { return m_keepAspectRatio; }

    // One listener; setting another replaces it. Events still queued go to
    // the listener in place when they are delivered.
    void setEventListener(EventCallback callback) { m_listener = std::move(callback); }

    void onEnter() override;
    void update(float dt) override;
    void draw(RenderContext& context, const AffineTransform& nodeToWorld, uint8_t opacity, Color3B color) override;

    // The rectangle (node space) the frame is drawn in, and the progress
    // bar's track inside it; tests read pixels there.
    Rect getFrameRect() const;
    Rect getProgressTrackRect() const;

protected:
    Rect getDrawnRect() const override;

private:
    void post(VideoEventType event);
    void deliverEvents();
    void layoutName();

    std::string m_url;
    bool m_urlValid = false;
    std::string m_name;
    double m_duration = kDefaultLength;
    double m_position = 0;
    State m_state = State::Idle;
    bool m_keepAspectRatio = false;
    EventCallback m_listener;
    std::vector<VideoEventType> m_pending;
    RefPtr<Label> m_nameLabel;  // drawn by this view, not a child
};

}  // namespace stage
