/*
 * Plays one URL as a state machine ticked by the director: public calls change the state and
 * position at once and queue an event, then update() advances the time and delivers the queue. A
 * simulated source only moves a clock and is painted from plain shapes, while a file or stream
 * takes its pictures from a VideoDecoder created on demand for the current position. A seek, a
 * stop, hiding or a new URL drops that decoder, and the next update that can show something starts
 * another. On a virtual clock a frame observer waits for the coming picture before update() asks
 * for it. Painting runs later, in a callback deferred above the scene.
 */
#include "stage/VideoView.h"

#include "stage/ClockWaits.h"
#include "stage/Director.h"
#include "stage/FontRegistry.h"
#include "stage/Label.h"
#include "stage/Log.h"
#include "stage/RenderContext.h"
#include "stage/Texture.h"
#include "stage/VideoDecoder.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace stage {

namespace {

constexpr float kVideoAspect = 16.0f / 9.0f;
constexpr Color4B kPanelColor(22, 24, 32, 255);
constexpr Color4B kTrackColor(70, 74, 88, 255);
constexpr Color4B kProgressColor(38, 198, 253, 255);
constexpr Color4B kNameColor(225, 228, 236, 255);
// Float time steps never add up exactly; a playback this close to its end
// has ended.
constexpr double kEndTolerance = 1e-6;
// On a virtual clock a frame waits this long for its picture, on top of the
// network time-out for a stream, before the clock goes on without it.
constexpr double kDecodeWaitSeconds = 5.0;

// Shared by all views: ensureDecoder() copies it into the settings of a new decoder, while
// decodeWaitBound() reads it afresh for each wait.
double s_networkTimeout = 10.0;

}  // namespace

RefPtr<VideoView> VideoView::create()
{
    RefPtr<VideoView> view = make<VideoView>();
    return view->init() ? view : nullptr;
}

VideoView::VideoView() = default;

VideoView::~VideoView()
{
    // An id of 0 means no observer is registered. The callback holds a bare this, so it must not
    // outlive the view.
    if (m_frameObserver)
        Director::getInstance().removeFrameObserver(m_frameObserver);
}

bool VideoView::init()
{
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The size is provisional: layoutName() sets it from the frame's height before the name is
    // drawn.
    m_nameLabel = Label::createWithTTF("", FontRegistry::getInstance().getFallbackFontFile(), 32);
    if (!m_nameLabel)
        return false;
    m_nameLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_nameLabel->setTextColor(kNameColor);
    return true;
}

void VideoView::setNetworkTimeout(double seconds)
{
    // Zero, negative, infinite and NaN values leave the old time-out in place. decodeWaitBound()
    // converts this number to whole milliseconds, which needs a finite value.
    if (std::isfinite(seconds) && seconds > 0)
        s_networkTimeout = seconds;
}

double VideoView::getNetworkTimeout() { return s_networkTimeout; }

bool VideoView::waitForDecodersToEnd(std::chrono::milliseconds bound) { return VideoDecoder::waitUntilAllStopped(bound); }

size_t VideoView::runningDecoderCount() { return VideoDecoder::runningCount(); }

void VideoView::setURL(const std::string& url)
{
    // Setting the same URL again does not restart or reset anything; a replay goes through play().
    if (url == m_url)
        return;
    releaseDecoder();
    if (m_frame) {
        m_frame = nullptr;
        frameChanged();
    }
    m_url = url;
    m_source = VideoUrl::parse(url);
    m_position = 0;
    m_state = State::Idle;
    m_error.clear();
    m_mediaLength = 0;
    m_videoWidth = 0;
    m_videoHeight = 0;
    if (m_nameLabel)
        m_nameLabel->setString(m_source.kind == VideoUrl::Kind::Simulated ? m_source.name : std::string());
    if (m_source.kind == VideoUrl::Kind::Simulated)
        frameChanged();
}

double VideoView::getDuration() const
{
    switch (m_source.kind) {
    case VideoUrl::Kind::Simulated: return m_source.simulatedLength;
    case VideoUrl::Kind::Network:
    case VideoUrl::Kind::File: return m_mediaLength;
    case VideoUrl::Kind::Invalid: break;
    }
    return 0.0;
}

void VideoView::play()
{
    // A refused play() only logs: state and position stay as they were and no event is queued.
    if (!isURLValid()) {
        log("VideoView: cannot play \"%s\": %s", videoUrlForLog(m_url).c_str(), m_source.problem.c_str());
        return;
    }
    // Already playing: nothing changes, but the answer still comes, so an
    // owner that lost track of the state (it hid the view and forgot it was
    // playing) learns it again.
    if (m_state != State::Playing && m_state != State::Paused) {
        m_position = 0;
        // A finished or failed playback's decoder is gone already; a new
        // one starts from the beginning.
        releaseDecoder();
        m_error.clear();
    }
    // From a pause, the position and any decoder were left alone above, so playback goes on from
    // the same place.
    m_state = State::Playing;
    post(VideoEventType::Playing);
}

void VideoView::pause()
{
    if (m_state != State::Playing)
        return;
    m_state = State::Paused;
    post(VideoEventType::Paused);
}

void VideoView::resume()
{
    if (m_state != State::Paused)
        return;
    m_state = State::Playing;
    post(VideoEventType::Playing);
}

void VideoView::stop()
{
    if (m_state != State::Playing && m_state != State::Paused)
        return;
    m_state = State::Stopped;
    m_position = 0;
    releaseDecoder();
    if (m_frame)
        m_frame = nullptr;
    frameChanged();
    post(VideoEventType::Stopped);
}

void VideoView::seekTo(double seconds)
{
    if (m_state != State::Playing && m_state != State::Paused)
        return;
    if (!std::isfinite(seconds))
        return;
    const double length = getDuration();
    // With a length of 60, a seek to 75 lands on 60 and one to -3 on 0. While the length is still
    // unknown (0), only the lower limit applies and 75 stays 75.
    const double target = length > 0 ? std::clamp(seconds, 0.0, length) : std::max(seconds, 0.0);
    // Seeking to the present position keeps the running decoder instead of starting it over.
    if (target == m_position)
        return;
    m_position = target;
    // The next update starts decoding at the new place; the current picture
    // stays until the new one is there.
    releaseDecoder();
    frameChanged();
}

void VideoView::setKeepAspectRatioEnabled(bool enabled)
{
    if (enabled == m_keepAspectRatio)
        return;
    m_keepAspectRatio = enabled;
    frameChanged();
}

void VideoView::setVisible(bool visible)
{
    if (visible == isVisible())
        return;
    Node::setVisible(visible);
    if (!visible) {
        // Nothing of a hidden view is kept: it starts decoding again where
        // its time has got to once it shows.
        releaseDecoder();
        m_frame = nullptr;
    }
    frameChanged();
}

void VideoView::onEnter()
{
    Node::onEnter();
    // A clean-up on removal drops the update; a view added again resumes.
    scheduleUpdate();
    // The id doubles as a guard, so entering again never registers a second observer.
    if (!m_frameObserver)
        m_frameObserver = Director::getInstance().addFrameObserver([this](float) { prepareNextFrame(); });
}

void VideoView::onExit()
{
    // State and position survive leaving the scene. Only the decoder and picture go, and after a
    // return ensureDecoder() starts from m_position.
    Node::onExit();
    if (m_frameObserver) {
        Director::getInstance().removeFrameObserver(m_frameObserver);
        m_frameObserver = 0;
    }
    releaseDecoder();
    m_frame = nullptr;
}

void VideoView::update(float dt)
{
    if (isDecoded())
        updateDecoded(dt);
    else if (m_source.kind == VideoUrl::Kind::Simulated)
        updateSimulated(dt);
    // Comes after the time step, so a completion or failure found in this update is announced in
    // the same update. It must also stay last: a listener may release the view, and no member may
    // be touched after that.
    deliverEvents();
}

void VideoView::updateSimulated(float dt)
{
    if (m_state != State::Playing || !std::isfinite(dt) || dt <= 0)
        return;
    const double length = m_source.simulatedLength;
    // The clamp stops an overshoot: with a length of 10, a step of 0.02 from 9.99 lands on 10 and
    // completes.
    m_position = std::min(m_position + double(dt), length);
    frameChanged();
    if (m_position >= length - kEndTolerance) {
        m_position = length;
        m_state = State::Completed;
        post(VideoEventType::Completed);
    }
}

void VideoView::updateDecoded(float dt)
{
    const bool playing = m_state == State::Playing;
    if (!playing && m_state != State::Paused)
        return;
    const double before = m_position;
    // A paused playback takes a step of 0 but still runs the code below, so after a seek during
    // the pause the new picture is fetched and shown.
    const double target = m_position + (playing && std::isfinite(dt) && dt > 0 ? double(dt) : 0.0);

    // A hidden view gets no decoder and falls into the branch below; so does one whose frame
    // rounds to an empty size.
    if (isVisible() && isRunning())
        ensureDecoder();
    if (!m_decoder) {
        // Nothing shows: the time goes on without a decoder.
        m_position = target;
        // The end is only noticed if an earlier decoder has reported the length; with 0 the time
        // simply runs on.
        if (playing && m_mediaLength > 0 && m_position >= m_mediaLength - kEndTolerance) {
            m_position = m_mediaLength;
            complete();
        }
        return;
    }

    const bool virtualClock = Director::getInstance().isVirtualClock();
    // Normally the end of the last frame has waited already (prepareNextFrame).
    const std::chrono::milliseconds bound =
        virtualClock && !m_late ? decodeWaitBound() : std::chrono::milliseconds(0);
    VideoDecoder::Take take;
    {
        ClockWait wait(bound.count() > 0);
        take = m_decoder->take(target, bound);
    }
    if (bound.count() > 0 && !take.settled) {
        noteLate();
    } else if (take.settled) {
        m_late = false;
    }
    if (take.duration > 0)
        m_mediaLength = take.duration;
    // A new video size moves the frame's rectangle only when the aspect ratio is kept; otherwise
    // the picture fills the view whatever its shape.
    if (take.videoWidth > 0 && take.videoHeight > 0 &&
        (take.videoWidth != m_videoWidth || take.videoHeight != m_videoHeight)) {
        m_videoWidth = take.videoWidth;
        m_videoHeight = take.videoHeight;
        if (m_keepAspectRatio)
            frameChanged();
    }
    if (take.frame) {
        m_frame = take.frame;
        frameChanged();
    }

    const bool over = take.status == VideoDecoder::Status::Ended || take.status == VideoDecoder::Status::Failed;
    m_position = target;
    // On the wall clock a playback waits for pictures still on their way
    // instead of running ahead of them.
    if (!virtualClock && !over)
        m_position = std::max(before, std::min(target, take.bufferedUntil));

    // The decoder may finish well ahead of the clock, so its end counts only once the position
    // reaches it; the length then becomes the end actually decoded. A failure likewise lets the
    // time run up to take.end first, but unlike completion it is also reported while paused.
    if (take.status == VideoDecoder::Status::Ended && playing && m_position >= take.end - kEndTolerance) {
        m_position = take.end;
        m_mediaLength = take.end;
        complete();
    } else if (take.status == VideoDecoder::Status::Failed && m_position >= take.end - kEndTolerance) {
        fail(take.error);
    }
}

std::chrono::milliseconds VideoView::decodeWaitBound() const
{
    // A local file waits at most 5000 ms; a stream with the initial time-out of 10 seconds waits
    // 15000 ms.
    const double seconds = kDecodeWaitSeconds + (m_source.kind == VideoUrl::Kind::Network ? s_networkTimeout : 0.0);
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

void VideoView::prepareNextFrame()
{
    Director& director = Director::getInstance();
    // After a late frame nothing is prepared here; updateDecoded() then asks without waiting until
    // the decoder has caught up.
    if (!director.isVirtualClock() || !isDecoded() || m_late || !isVisible() || !isRunning())
        return;
    const bool playing = m_state == State::Playing;
    if (!playing && m_state != State::Paused)
        return;
    ensureDecoder();
    if (!m_decoder)
        return;
    // The next frame's dt, as the director hands it over.
    const double next = m_position + (playing ? double(float(director.getAnimationInterval())) : 0.0);
    bool prepared;
    {
        ClockWait wait(true);
        prepared = m_decoder->prepare(next, decodeWaitBound());
    }
    if (!prepared)
        noteLate();
}

void VideoView::noteLate()
{
    log("VideoView: %s decodes too slowly for the clock; it goes on without waiting", videoUrlForLog(m_url).c_str());
    m_late = true;
}

void VideoView::ensureDecoder()
{
    if (m_decoder)
        return;
    int width = 0;
    int height = 0;
    desiredFrameSize(width, height);
    // With no area to fill no decoder is made; callers must check m_decoder afterwards.
    if (width <= 0 || height <= 0)
        return;
    VideoDecoder::Settings settings;
    settings.network = m_source.kind == VideoUrl::Kind::Network;
    settings.location = m_source.location;
    settings.width = width;
    settings.height = height;
    settings.start = m_position;
    settings.networkTimeout = s_networkTimeout;
    m_decoder = std::make_unique<VideoDecoder>(settings);
    // A new decoder gets the full wait again, whatever the previous one did.
    m_late = false;
}

void VideoView::releaseDecoder() { m_decoder.reset(); }

void VideoView::complete()
{
    // The last picture stays until something replaces it (a replay's first).
    m_state = State::Completed;
    releaseDecoder();
    post(VideoEventType::Completed);
}

void VideoView::fail(const std::string& reason)
{
    // The position is not reset, so getCurrentTime() still tells where playback broke off. The
    // next play() clears the error and starts from 0.
    log("VideoView: cannot play %s: %s", videoUrlForLog(m_url).c_str(), reason.c_str());
    m_state = State::Failed;
    m_error = reason;
    releaseDecoder();
    m_frame = nullptr;
    frameChanged();
    post(VideoEventType::Failed);
}

void VideoView::desiredFrameSize(int& width, int& height) const
{
    const Rect frame = getFrameRect();
    const AffineTransform toWorld = getNodeToWorldTransform();
    // The length of each transformed axis gives the scale without the rotation: scaled by 2 and
    // turned a quarter, a is 0 and b is 2 in size, so the result is still 2 and a 640 wide frame
    // asks for 1280.
    const double scaleX = std::hypot(double(toWorld.a), double(toWorld.b));
    const double scaleY = std::hypot(double(toWorld.c), double(toWorld.d));
    const double w = std::round(double(frame.size.width) * scaleX);
    const double h = std::round(double(frame.size.height) * scaleY);
    // Clamping before the cast keeps huge values within int, and a non-finite size becomes 0,
    // which ensureDecoder() takes as nothing to decode.
    width = std::isfinite(w) ? int(std::clamp(w, 0.0, double(VideoDecoder::kMaxFrameSide))) : 0;
    height = std::isfinite(h) ? int(std::clamp(h, 0.0, double(VideoDecoder::kMaxFrameSide))) : 0;
}

void VideoView::frameChanged()
{
    // The view's rectangle is painted again in the next frame drawn.
    markDirty();
}

Rect VideoView::getDrawnRect() const
{
    // The frame, its bars, the stand-in's bar and name all lie inside the view.
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height);
}

void VideoView::post(VideoEventType event) { m_pending.push_back(event); }

void VideoView::deliverEvents()
{
    if (m_pending.empty())
        return;
    // The listener may remove (and so release) this view, or cause new
    // events; those wait for the next frame.
    RefPtr<VideoView> keep = holdIfOwned(this);
    std::vector<VideoEventType> events;
    // Swapping first lets a listener call play() or stop() safely during the loop: the events they
    // post land in the emptied m_pending, not in the vector being walked.
    events.swap(m_pending);
    for (VideoEventType event : events) {
        if (m_listener) {
            // The copy keeps the function alive if the listener replaces itself while running.
            // m_listener is read again for each event, so a replacement receives the rest of the
            // batch.
            EventCallback listener = m_listener;
            listener(this, event);
        }
    }
}

Rect VideoView::getFrameRect() const
{
    const Size& size = getContentSize();
    if (!m_keepAspectRatio || size.width <= 0 || size.height <= 0)
        return Rect(0, 0, size.width, size.height);
    const float aspect =
        isDecoded() && m_videoWidth > 0 && m_videoHeight > 0 ? float(m_videoWidth) / float(m_videoHeight) : kVideoAspect;
    float width = size.width;
    // Fits by width first, then by height if that is too tall: a view of 800 x 400 at 16:9 would
    // need a height of 450, so the frame becomes about 711 x 400 with bars of about 44 left and
    // right.
    float height = width / aspect;
    if (height > size.height) {
        height = size.height;
        width = height * aspect;
    }
    return Rect((size.width - width) / 2, (size.height - height) / 2, width, height);
}

Rect VideoView::getProgressTrackRect() const
{
    Rect frame = getFrameRect();
    // A frame of 1000 x 500 gets a track 900 wide and 15 high, starting 50 from the left and 40
    // above the bottom. The minimum of 4 keeps the bar visible in small views.
    float margin = frame.size.width * 0.05f;
    float height = std::max(4.0f, std::round(frame.size.height * 0.03f));
    float bottom = frame.getMinY() + frame.size.height * 0.08f;
    return Rect(frame.getMinX() + margin, bottom, frame.size.width - 2 * margin, height);
}

void VideoView::layoutName()
{
    Rect frame = getFrameRect();
    // A frame 500 high gives a size of 60; below 100 the size stays at 12, and above about 533 at
    // 64.
    float size = std::clamp(frame.size.height * 0.12f, 12.0f, 64.0f);
    m_nameLabel->setFontSize(size);
    m_nameLabel->setPosition(Vec2(frame.getMidX(), frame.getMidY()));
}

void VideoView::visit(RenderContext& context, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                      Color3B parentColor)
{
    if (!isVisible())
        return;
    const AffineTransform nodeToWorld = parentToWorld.concat(getNodeToParentTransform());
    const uint8_t opacity = multiplyChannel(getOpacity(), parentOpacity);
    const Color3B color = multiplyColor(getColor(), parentColor);
    // self is captured only to hold the view until the deferred callback has run. Transform,
    // opacity and colour are fixed here, while the picture and position are read when draw() runs.
    RefPtr<VideoView> self = holdIfOwned(this);
    context.deferAboveScene([this, self, nodeToWorld, opacity, color](RenderContext& target) {
        draw(target, nodeToWorld, opacity, color);
    });
}

void VideoView::draw(RenderContext& context, const AffineTransform& nodeToWorld, uint8_t opacity, Color3B color)
{
    const Size& size = getContentSize();
    if (size.width <= 0 || size.height <= 0)
        return;
    if (m_source.kind == VideoUrl::Kind::Simulated) {
        drawSimulated(context, nodeToWorld, opacity, color);
        return;
    }
    // Before the first picture (and after a failure) the view is clear, so
    // the poster beneath it shows.
    if (!m_frame)
        return;
    const Rect frame = getFrameRect();
    // The black goes down first over the whole view, and the picture then covers all but the bars.
    if (m_keepAspectRatio)
        context.fillRect(nodeToWorld, Rect(0, 0, size.width, size.height),
                         shadeColor(Color4B(0, 0, 0, 255), opacity, color));
    TextureStyle style;
    style.opacity = opacity;
    style.tint = color;
    context.drawTexture(nodeToWorld, *m_frame, Rect(Vec2(0, 0), m_frame->getContentSize()), frame, style);
}

void VideoView::drawSimulated(RenderContext& context, const AffineTransform& nodeToWorld, uint8_t opacity,
                              Color3B color)
{
    const Size& size = getContentSize();
    Rect frame = getFrameRect();
    if (m_keepAspectRatio)
        context.fillRect(nodeToWorld, Rect(0, 0, size.width, size.height),
                         shadeColor(Color4B(0, 0, 0, 255), opacity, color));
    context.fillRect(nodeToWorld, frame, shadeColor(kPanelColor, opacity, color));

    Rect track = getProgressTrackRect();
    context.fillRect(nodeToWorld, track, shadeColor(kTrackColor, opacity, color));
    const double length = m_source.simulatedLength;
    // At 15 of 60 seconds the fraction is 0.25, which fills 225 of a 900 wide track. A length of 0
    // gives an empty bar instead of a division by zero.
    double fraction = length > 0 ? std::clamp(m_position / length, 0.0, 1.0) : 0.0;
    if (fraction > 0) {
        Rect filled(track.origin, Size(float(track.size.width * fraction), track.size.height));
        context.fillRect(nodeToWorld, filled, shadeColor(kProgressColor, opacity, color));
    }

    if (m_nameLabel && !m_source.name.empty()) {
        // Done at each draw, because the frame may have changed size since the last one. The clip
        // cuts a long name at the frame's edges and must be popped again before returning.
        layoutName();
        context.pushClip(nodeToWorld, frame);
        m_nameLabel->visit(context, nodeToWorld, opacity, color);
        context.popClip();
    }
}

}  // namespace stage
