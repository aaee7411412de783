#include "stage/VideoView.h"

#include "stage/FontRegistry.h"
#include "stage/Label.h"
#include "stage/Log.h"
#include "stage/RenderContext.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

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

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string percentDecode(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            int high = hexValue(text[i + 1]);
            int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += char(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// "scheme://rest" with a scheme of a letter followed by letters, digits,
// '+', '-' or '.', something after the separator, and no blanks or control
// characters anywhere.
bool splitUrl(const std::string& url, std::string& rest)
{
    for (unsigned char c : url) {
        if (c <= ' ' || c == 0x7f)
            return false;
    }
    size_t separator = url.find("://");
    if (separator == std::string::npos || separator == 0 || separator + 3 >= url.size())
        return false;
    if (!std::isalpha(static_cast<unsigned char>(url[0])))
        return false;
    for (size_t i = 1; i < separator; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    rest = url.substr(separator + 3);
    return true;
}

// The "length" query parameter when it is a finite positive number of
// seconds written out completely; otherwise the default.
double lengthOf(const std::string& rest, const std::string& urlForLog)
{
    size_t question = rest.find('?');
    if (question == std::string::npos)
        return VideoView::kDefaultLength;
    std::string query = rest.substr(question + 1);
    query = query.substr(0, query.find('#'));
    size_t start = 0;
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        std::string parameter = query.substr(start, end - start);
        size_t equals = parameter.find('=');
        if (equals != std::string::npos && parameter.compare(0, equals, "length") == 0) {
            std::string value = percentDecode(parameter.substr(equals + 1));
            char* parsedEnd = nullptr;
            double seconds = value.empty() ? 0.0 : std::strtod(value.c_str(), &parsedEnd);
            if (!value.empty() && parsedEnd && *parsedEnd == '\0' && std::isfinite(seconds) && seconds > 0)
                return seconds;
            log("VideoView: unusable length \"%s\" in %s; playing %.1f s", value.c_str(), urlForLog.c_str(),
                VideoView::kDefaultLength);
            return VideoView::kDefaultLength;
        }
        start = end + 1;
    }
    return VideoView::kDefaultLength;
}

std::string nameOf(const std::string& rest)
{
    std::string path = rest.substr(0, rest.find_first_of("?#"));
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    size_t slash = path.rfind('/');
    std::string name = percentDecode(slash == std::string::npos ? path : path.substr(slash + 1));
    return name.empty() ? "video" : name;
}

// The URL as it may appear in a log: a query can carry tokens.
std::string withoutQuery(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

}  // namespace

RefPtr<VideoView> VideoView::create()
{
    RefPtr<VideoView> view = make<VideoView>();
    return view->init() ? view : nullptr;
}

VideoView::VideoView() = default;

VideoView::~VideoView() = default;

bool VideoView::init()
{
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_nameLabel = Label::createWithTTF("", FontRegistry::getInstance().getFallbackFontFile(), 32);
    if (!m_nameLabel)
        return false;
    m_nameLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_nameLabel->setTextColor(kNameColor);
    return true;
}

void VideoView::setURL(const std::string& url)
{
    if (url == m_url)
        return;
    m_url = url;
    std::string rest;
    m_urlValid = splitUrl(url, rest);
    m_duration = m_urlValid ? lengthOf(rest, withoutQuery(url)) : kDefaultLength;
    m_name = m_urlValid ? nameOf(rest) : std::string();
    m_position = 0;
    m_state = State::Idle;
    if (m_nameLabel)
        m_nameLabel->setString(m_name);
    markDirty();
}

void VideoView::setKeepAspectRatioEnabled(bool enabled) { changeDrawing(m_keepAspectRatio, enabled); }

Rect VideoView::getDrawnRect() const
{
    // The frame, its bar and the name all lie inside the view.
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height);
}

void VideoView::play()
{
    if (!m_urlValid) {
        log("VideoView: cannot play \"%s\": not a URL", withoutQuery(m_url).c_str());
        return;
    }
    // Already playing: nothing changes, but the answer still comes, so an
    // owner that lost track of the state (it hid the view and forgot it was
    // playing) learns it again.
    if (m_state != State::Playing && m_state != State::Paused)
        m_position = 0;
    m_state = State::Playing;
    markDirty();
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
    markDirty();
    post(VideoEventType::Stopped);
}

void VideoView::seekTo(double seconds)
{
    if (m_state != State::Playing && m_state != State::Paused)
        return;
    if (!std::isfinite(seconds))
        return;
    m_position = std::clamp(seconds, 0.0, m_duration);
    markDirty();
}

void VideoView::onEnter()
{
    Node::onEnter();
    // A clean-up on removal drops the update; a view added again resumes.
    scheduleUpdate();
}

void VideoView::update(float dt)
{
    if (m_state == State::Playing && std::isfinite(dt) && dt > 0) {
        // Each new frame shows the bar further on.
        m_position = std::min(m_position + double(dt), m_duration);
        markDirty();
        if (m_position >= m_duration - kEndTolerance) {
            m_position = m_duration;
            m_state = State::Completed;
            post(VideoEventType::Completed);
        }
    }
    deliverEvents();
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
    events.swap(m_pending);
    for (VideoEventType event : events) {
        if (m_listener) {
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
    float width = size.width;
    float height = width / kVideoAspect;
    if (height > size.height) {
        height = size.height;
        width = height * kVideoAspect;
    }
    return Rect((size.width - width) / 2, (size.height - height) / 2, width, height);
}

Rect VideoView::getProgressTrackRect() const
{
    Rect frame = getFrameRect();
    float margin = frame.size.width * 0.05f;
    float height = std::max(4.0f, std::round(frame.size.height * 0.03f));
    float bottom = frame.getMinY() + frame.size.height * 0.08f;
    return Rect(frame.getMinX() + margin, bottom, frame.size.width - 2 * margin, height);
}

void VideoView::layoutName()
{
    Rect frame = getFrameRect();
    float size = std::clamp(frame.size.height * 0.12f, 12.0f, 64.0f);
    m_nameLabel->setFontSize(size);
    m_nameLabel->setPosition(Vec2(frame.getMidX(), frame.getMidY()));
}

void VideoView::draw(RenderContext& context, const AffineTransform& nodeToWorld, uint8_t opacity, Color3B color)
{
    const Size& size = getContentSize();
    if (size.width <= 0 || size.height <= 0)
        return;
    Rect frame = getFrameRect();
    if (m_keepAspectRatio)
        context.fillRect(nodeToWorld, Rect(0, 0, size.width, size.height),
                         shadeColor(Color4B(0, 0, 0, 255), opacity, color));
    context.fillRect(nodeToWorld, frame, shadeColor(kPanelColor, opacity, color));

    Rect track = getProgressTrackRect();
    context.fillRect(nodeToWorld, track, shadeColor(kTrackColor, opacity, color));
    double fraction = m_duration > 0 ? std::clamp(m_position / m_duration, 0.0, 1.0) : 0.0;
    if (fraction > 0) {
        Rect filled(track.origin, Size(float(track.size.width * fraction), track.size.height));
        context.fillRect(nodeToWorld, filled, shadeColor(kProgressColor, opacity, color));
    }

    if (m_nameLabel && !m_name.empty()) {
        layoutName();
        context.pushClip(nodeToWorld, frame);
        m_nameLabel->visit(context, nodeToWorld, opacity, color);
        context.popClip();
    }
}

}  // namespace stage
