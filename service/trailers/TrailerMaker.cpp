/*
 * Draws a clip frame by frame and encodes it as H.264 in an MP4. TrailerMaker::write checks the
 * description, then pairs a FrameDrawer with an Encoder: the drawer prepares pictures and title
 * once and draws any frame from its index, and the encoder converts, compresses and writes each
 * one. The encoder needs open first, then add with rising indexes, then finish. With a paintStill
 * callback the clip is a camera move over a painted picture, without one it is shapes moving over
 * a gradient; both show a marker placed by markerRect.
 */
#include "TrailerMaker.h"

#include "stage/Label.h"
#include "stage/RenderContext.h"
#include "stage/Texture.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace nimbarra::service {

namespace {

// An absolute path, so the font has to be installed on the machine that makes the clips. A clip
// whose label comes back null is drawn without its title.
const char* const kTitleFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

// The drawn pictures are opaque, in the renderer's native 32-bit layout.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr AVPixelFormat kDrawnFormat = AV_PIX_FMT_0RGB;
#else
// In memory the bytes run blue, green, red, unused, which is a 32-bit 0RGB word on a little-endian
// machine. The converter in Encoder::open reads the pictures by this constant; a wrong order would
// swap red and blue.
constexpr AVPixelFormat kDrawnFormat = AV_PIX_FMT_BGR0;
#endif

// Turns hue, saturation and value into RGB. The hue picks one of six sectors of 60 degrees, c is
// the strongest channel, x the middle one, and m lifts all three to the wanted value. Hue 90 at
// full saturation and value falls in sector 1 with c = 1 and x = 0.5, giving (128, 255, 0). The
// hue must not be negative, since fmod keeps the sign.
stage::Color4B fromHue(double hue, double saturation, double value)
{
    hue = std::fmod(hue, 360.0);
    const double c = value * saturation;
    const double x = c * (1 - std::fabs(std::fmod(hue / 60.0, 2.0) - 1));
    const double m = value - c;
    double r = 0, g = 0, b = 0;
    switch (int(hue / 60.0) % 6) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
    }
    auto channel = [m](double v) { return uint8_t(std::lround(std::clamp(v + m, 0.0, 1.0) * 255)); };
    return stage::Color4B(channel(r), channel(g), channel(b), 255);
}

// The product wraps at 32 bits and its bits 8 to 23 become an angle from 0 up to 360, so
// neighbouring seeds get clearly different hues: 0, 1 and 2 give about 0, 78 and 156 degrees.
double hueOf(uint32_t seed) { return double((seed * 2654435761U) >> 8 & 0xffff) / 65536.0 * 360.0; }

// Slow at both ends, as a camera move starts and stops.
double smoothStep(double t)
{
    // The clamp keeps the result within 0 to 1. A quarter of the way in, t = 0.25 gives 0.0625 *
    // 2.5, or about 0.16.
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// A mote of light drifting up through a still: where it starts, how fast it
// rises, how it sways, how big and bright it is (fractions of the clip).
struct Mote {
    // x and sway are shares of the width, y and radius of the height. rise is a share of the
    // height per second, phase is in radians, and alpha is an opacity on the scale of 255.
    double x, y, rise, sway, phase, radius, alpha;
};

// The same seed gives the same motes, in the same order.
std::vector<Mote> motesFor(uint32_t seed)
{
    // A small generator of our own, so a description always gives one clip.
    uint32_t state = seed * 747796405U + 2891336453U;
    auto next = [&state] {
        state = state * 1664525U + 1013904223U;
        // The top 24 bits scaled to 0 up to, but not including, 1. The low bits of such a
        // generator repeat after short cycles, so they are dropped.
        return double(state >> 8) / double(1U << 24);
    };
    std::vector<Mote> motes(18);
    // Braces evaluate their entries from left to right, so the seven draws fall to the fields in a
    // fixed order. Swapping entries, or adding a draw, changes the motes of every clip.
    for (Mote& mote : motes)
        mote = {next(), next(), 0.05 + 0.09 * next(), 0.006 + 0.012 * next(), 6.3 * next(), 0.004 + 0.008 * next(),
                70 + 100 * next()};
    return motes;
}

// Draws a polygon of 32 corners in place of a true circle.
void fillDisc(stage::RenderContext& context, stage::Vec2 centre, float radius, stage::Color4B colour)
{
    std::vector<stage::Vec2> disc;
    for (int k = 0; k < 32; ++k) {
        const double a = 2 * M_PI * k / 32;
        disc.emplace_back(centre.x + radius * float(std::cos(a)), centre.y + radius * float(std::sin(a)));
    }
    context.fillPolygon(stage::AffineTransform(), disc.data(), disc.size(), colour);
}

// Draws the frames of one clip: the still background once, the moving parts
// and the name on top of it for every frame.
class FrameDrawer {
public:
    // Does the work that is the same for every frame: the gradient, the title and, given a
    // paintStill callback, the enlarged still and its motes. Whether m_still was made decides the
    // layout here and in draw.
    explicit FrameDrawer(const TrailerDescription& description) : m_description(description)
    {
        const int w = description.width;
        const int h = description.height;
        const double hue = hueOf(description.seed);
        stage::Image background;
        background.initWithColor(w, h, stage::Color4B(0, 0, 0, 255));
        {
            // Scoped so that the context is gone before the image it draws into is moved into a
            // texture.
            stage::RenderContext context(background);
            const stage::AffineTransform identity;
            // A vertical gradient in bands, dark at the bottom where the marker runs.
            const int bands = 48;
            for (int i = 0; i < bands; ++i) {
                // Runs from 0 in the bottom band to 1 in the top one, as y grows upwards here. The
                // brightness climbs from 0.18 to 0.60 and the hue turns by 40 degrees.
                const double t = double(i) / (bands - 1);
                const stage::Color4B colour = fromHue(hue + 40 * t, 0.65, 0.18 + 0.42 * t);
                const float y0 = float(h) * float(i) / bands;
                // Each band is one unit taller than its share, so rounding leaves no gap; the next
                // band covers the excess.
                context.fillRect(identity, stage::Rect(0, y0, float(w), float(h) / bands + 1), colour);
            }
        }
        m_background = stage::Texture::create(std::move(background));
        if (description.paintStill) {
            stage::Image still;
            // Larger than the clip by kStillScale, so that at the closest zoom a pixel of the
            // still still fills about one pixel of the frame and the picture stays sharp.
            const int stillWidth = int(std::ceil(float(w) * TrailerDescription::kStillScale));
            const int stillHeight = int(std::ceil(float(h) * TrailerDescription::kStillScale));
            still.initWithColor(stillWidth, stillHeight, stage::Color4B(0, 0, 0, 255));
            {
                stage::RenderContext context(still);
                description.paintStill(context, float(stillWidth), float(stillHeight));
            }
            m_still = stage::Texture::create(std::move(still));
            m_motes = motesFor(description.seed);
        }
        if (m_still) {
            // On the band at the bottom, where a trailer names its game.
            m_title = stage::Label::createWithTTF(description.title, kTitleFont, std::max(12.0f, float(h) * 0.1f),
                                                  stage::Size(float(w) * 0.8f, 0), stage::TextHAlignment::Left);
            if (m_title) {
                m_title->enableBold();
                m_title->setAnchorPoint(stage::Vec2(0, 0));
                m_title->setPosition(float(w) * 0.05f, float(h) * 0.07f);
            }
        } else {
            m_title = stage::Label::createWithTTF(description.title, kTitleFont, std::max(12.0f, float(h) * 0.11f),
                                                  stage::Size(float(w) * 0.86f, 0), stage::TextHAlignment::Center);
            if (m_title) {
                m_title->setAnchorPoint(stage::Vec2(0.5f, 0.5f));
                m_title->setPosition(float(w) / 2, float(h) * 0.55f);
            }
        }
        if (m_title)
            m_title->setTextColor(stage::Color4B(255, 255, 255, 255));
    }

    // Everything that moves follows from the index, and nothing is kept between calls, so frames
    // can be drawn singly or in any order.
    stage::Image draw(int index) const
    {
        const int w = m_description.width;
        const int h = m_description.height;
        const double t = double(index) / std::max(1, m_description.framesPerSecond);
        stage::Image picture;
        picture.initWithColor(w, h, stage::Color4B(0, 0, 0, 255));
        if (m_still) {
            drawOnStill(picture, index, t);
            return picture;
        }
        stage::RenderContext context(picture);
        const stage::AffineTransform identity;
        if (m_background)
            context.drawTexture(identity, *m_background, stage::Rect(0, 0, float(w), float(h)),
                                stage::Rect(0, 0, float(w), float(h)), stage::TextureStyle());

        // Three discs circling the middle at their own speeds.
        const double hue = hueOf(m_description.seed);
        for (int i = 0; i < 3; ++i) {
            // 2 * M_PI / 2 is pi, so the discs turn at 0.9, 1.35 and 1.8 times pi radians a
            // second. The 2.1 radians between them set their starts about a third of a turn apart.
            const double angle = t * (0.9 + 0.45 * i) * 2 * M_PI / 2 + i * 2.1;
            const float cx = float(w / 2 + std::cos(angle) * w * 0.3);
            const float cy = float(h * 0.55 + std::sin(angle) * h * 0.22);
            const float radius = float(h) * (0.10f + 0.04f * float(i));
            std::vector<stage::Vec2> disc;
            for (int k = 0; k < 32; ++k) {
                const double a = 2 * M_PI * k / 32;
                disc.emplace_back(cx + radius * float(std::cos(a)), cy + radius * float(std::sin(a)));
            }
            stage::Color4B colour = fromHue(hue + 120 + 60 * i, 0.55, 0.95);
            colour.a = 110;
            context.fillPolygon(identity, disc.data(), disc.size(), colour);
        }
        // A square turning in the upper left corner.
        {
            // Half a turn a second. A square looks the same after a quarter turn, so the picture
            // repeats every half second.
            const double angle = t * M_PI;
            const float cx = float(w) * 0.12f;
            const float cy = float(h) * 0.82f;
            const float half = float(h) * 0.07f;
            stage::Vec2 corners[4];
            for (int k = 0; k < 4; ++k) {
                const double a = angle + M_PI / 2 * k;
                // 1.41 is about the square root of 2, the step from half a side to the distance of
                // a corner, so the square's sides are 2 * half long.
                corners[k] = stage::Vec2(cx + half * 1.41f * float(std::cos(a)), cy + half * 1.41f * float(std::sin(a)));
            }
            context.fillPolygon(identity, corners, 4, stage::Color4B(255, 255, 255, 200));
        }
        if (m_title)
            m_title->visit(context, identity, 255, stage::Color3B::white());

        // The marker, last, so nothing covers it.
        const stage::Rect marker = TrailerMaker::markerRect(m_description, index);
        // markerRect measures y from the top edge and fillRect from the bottom, hence the flip. In
        // a clip 360 high the marker spans 302 to 345 from the top and is filled from y = 15.
        context.fillRect(identity, stage::Rect(marker.origin.x, float(h) - marker.getMaxY(), marker.size.width,
                                               marker.size.height),
                         TrailerMaker::kMarkerColor);
        return picture;
    }

private:
    // Layers go on from back to front: the still, the motes, the dark band, the title, and last
    // the line with the playhead, which nothing may cover.
    void drawOnStill(stage::Image& picture, int index, double t) const
    {
        const float w = float(m_description.width);
        const float h = float(m_description.height);
        stage::RenderContext context(picture);
        const stage::AffineTransform identity;
        // Closer and closer: from the whole still to a part of the clip's
        // size, drifting from left of the middle to right of it.
        const double progress = double(index) / double(std::max(1, m_description.frameCount() - 1));
        const double move = smoothStep(progress);
        const float stillWidth = float(m_still->getPixelsWide());
        const float stillHeight = float(m_still->getPixelsHigh());
        // Goes from 1, where the whole still is shown, to kStillScale, where the part shown has
        // the clip's own size.
        const float zoom = 1.0f + (TrailerDescription::kStillScale - 1.0f) * float(move);
        const float sourceWidth = stillWidth / zoom;
        const float sourceHeight = stillHeight / zoom;
        const float centreX = stillWidth * float(0.46 + 0.08 * move);
        const float centreY = stillHeight * float(0.53 - 0.06 * move);
        // Keeps the part shown inside the still. On the first frame of a still 1000 wide the
        // centre is at 460 and the left edge would be 460 - 500 = -40, so it is held at 0; the
        // drift shows only as the zoom leaves room. The bounds stay in order as long as
        // kStillScale is at least 1.
        const float left = std::clamp(centreX - sourceWidth / 2, 0.0f, stillWidth - sourceWidth);
        const float top = std::clamp(centreY - sourceHeight / 2, 0.0f, stillHeight - sourceHeight);
        context.drawTexture(identity, *m_still, stage::Rect(left, top, sourceWidth, sourceHeight),
                            stage::Rect(0, 0, w, h), stage::TextureStyle());

        for (const Mote& mote : m_motes) {
            // Runs from -0.05 to 1.05 and then starts again, so a mote jumps from above the top
            // edge to below the bottom one while it is out of sight.
            const double y = std::fmod(mote.y + mote.rise * t, 1.1) - 0.05;
            const double x = mote.x + mote.sway * std::sin(t * 1.7 + mote.phase);
            // The floor of 1.5 keeps the motes visible in small clips.
            fillDisc(context, stage::Vec2(float(x) * w, float(y) * h), std::max(1.5f, float(mote.radius) * h),
                     stage::Color4B(255, 244, 214, uint8_t(mote.alpha)));
        }

        // The band darkens towards the bottom edge so the name reads on any scene.
        const int bands = 24;
        const float bandHeight = h * 0.34f;
        for (int i = 0; i < bands; ++i) {
            const float share = float(i) / float(bands);
            // The opacity falls with the square of the height: 170 at the bottom edge, 43 halfway
            // up the band and near 0 at its top, so the band has no visible upper edge.
            context.fillRect(identity, stage::Rect(0, bandHeight * share, w, bandHeight / float(bands) + 1),
                             stage::Color4B(0, 0, 0, uint8_t(std::lround(170 * (1 - share) * (1 - share)))));
        }
        if (m_title)
            m_title->visit(context, identity, 255, stage::Color3B::white());
        const float line = std::max(2.0f, std::round(h * 0.012f));
        const stage::Rect head = TrailerMaker::markerRect(m_description, index);
        // A faint line over the full width, then a brighter one up to the middle of the playhead,
        // then the playhead over both. Another order would bury the played part.
        context.fillRect(identity, stage::Rect(0, 0, w, line), stage::Color4B(255, 255, 255, 60));
        context.fillRect(identity, stage::Rect(0, 0, head.getMidX(), line), stage::Color4B(255, 255, 255, 210));
        context.fillRect(identity, stage::Rect(head.origin.x, h - head.getMaxY(), head.size.width, head.size.height),
                         TrailerMaker::kMarkerColor);
    }

    // A reference, not a copy: the description has to outlive the drawer.
    const TrailerDescription& m_description;
    stage::RefPtr<stage::Texture> m_background;
    // Null when the description has no paintStill.
    stage::RefPtr<stage::Texture> m_still;
    std::vector<Mote> m_motes;
    stage::RefPtr<stage::Label> m_title;
};

// av_strerror writes a generic text even for a code it does not know, so its result needs no
// check.
std::string describe(int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(error, text, sizeof text);
    return text;
}

// The encoding of one clip; frees everything it made.
class Encoder {
public:
    // Has to work from whatever point open gave up at, so members may still be null. The file is
    // closed before the format context, because the context holds the pointer to it.
    ~Encoder()
    {
        if (m_sws)
            sws_freeContext(m_sws);
        av_frame_free(&m_frame);
        av_packet_free(&m_packet);
        avcodec_free_context(&m_codec);
        if (m_format) {
            if (m_format->pb)
                avio_closep(&m_format->pb);
            avformat_free_context(m_format);
        }
    }

    // Prepares everything up to the written file header. The order matters: the encoder must be
    // open before its parameters can be copied to the stream, and the stream must be described
    // before the header is written. On failure the error text is set and the destructor clears up
    // what was made.
    bool open(const TrailerDescription& description, const std::string& path, std::string& error)
    {
        int result = avformat_alloc_output_context2(&m_format, nullptr, "mp4", path.c_str());
        if (result < 0 || !m_format) {
            error = "no MP4 muxer: " + describe(result);
            return false;
        }
        const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
        if (!codec) {
            error = "this libavcodec has no H.264 encoder (libx264)";
            return false;
        }
        m_stream = avformat_new_stream(m_format, nullptr);
        m_codec = avcodec_alloc_context3(codec);
        m_packet = av_packet_alloc();
        m_frame = av_frame_alloc();
        if (!m_stream || !m_codec || !m_packet || !m_frame) {
            error = "out of memory";
            return false;
        }
        m_codec->width = description.width;
        m_codec->height = description.height;
        m_codec->time_base = AVRational{1, description.framesPerSecond};
        m_codec->framerate = AVRational{description.framesPerSecond, 1};
        m_codec->pix_fmt = AV_PIX_FMT_YUV420P;
        // A key frame every second, so a player that starts in the middle
        // has little to decode first.
        m_codec->gop_size = description.framesPerSecond;
        m_codec->thread_count = 1;
        // The converter below writes BT.601 with the limited range; say so,
        // so a decoder turns the colours back the same way.
        m_codec->colorspace = AVCOL_SPC_SMPTE170M;
        m_codec->color_primaries = AVCOL_PRI_SMPTE170M;
        m_codec->color_trc = AVCOL_TRC_SMPTE170M;
        m_codec->color_range = AVCOL_RANGE_MPEG;
        // MP4 keeps the H.264 parameter sets in its header rather than in the frames. The flag
        // makes the encoder hand them out up front, and it must be set before avcodec_open2.
        if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
            m_codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        AVDictionary* options = nullptr;
        av_dict_set(&options, "preset", "veryfast", 0);
        av_dict_set(&options, "crf", "20", 0);
        av_dict_set(&options, "profile", "main", 0);
        result = avcodec_open2(m_codec, codec, &options);
        // avcodec_open2 leaves the options it did not use in the dictionary, so it is freed
        // whether or not the call succeeded.
        av_dict_free(&options);
        if (result < 0) {
            error = "cannot open the H.264 encoder: " + describe(result);
            return false;
        }
        result = avcodec_parameters_from_context(m_stream->codecpar, m_codec);
        if (result < 0) {
            error = "cannot describe the stream: " + describe(result);
            return false;
        }
        // Only a wish: avformat_write_header may choose another time base for the stream, which is
        // why send rescales each packet.
        m_stream->time_base = m_codec->time_base;

        m_frame->format = m_codec->pix_fmt;
        m_frame->width = description.width;
        m_frame->height = description.height;
        m_frame->colorspace = m_codec->colorspace;
        m_frame->color_range = m_codec->color_range;
        // Allocates by the format and size set just above, so those have to come first.
        result = av_frame_get_buffer(m_frame, 0);
        if (result < 0) {
            error = "out of memory";
            return false;
        }
        // Both sizes are equal, so the picture is not scaled; just the pixel format changes.
        m_sws = sws_getContext(description.width, description.height, kDrawnFormat, description.width, description.height, AV_PIX_FMT_YUV420P,
                               SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!m_sws) {
            error = "no converter to YUV 4:2:0";
            return false;
        }

        result = avio_open(&m_format->pb, path.c_str(), AVIO_FLAG_WRITE);
        if (result < 0) {
            error = "cannot write " + path + ": " + describe(result);
            return false;
        }
        AVDictionary* muxing = nullptr;
        // The index first, for streaming; no library version in the file, so
        // the same clip comes out whatever build made it.
        av_dict_set(&muxing, "movflags", "+faststart", 0);
        av_dict_set(&muxing, "fflags", "+bitexact", 0);
        result = avformat_write_header(m_format, &muxing);
        av_dict_free(&muxing);
        if (result < 0) {
            error = "cannot start the file: " + describe(result);
            return false;
        }
        return true;
    }

    bool add(const stage::Image& picture, int64_t index, std::string& error)
    {
        // The encoder may still hold the buffers of the previous frame. This gives the frame
        // buffers of its own before they are overwritten.
        int result = av_frame_make_writable(m_frame);
        if (result < 0) {
            error = "out of memory";
            return false;
        }
        // The drawn format is packed, so the first plane carries the whole pixel and the others
        // stay empty.
        const uint8_t* source[4] = {picture.getNativeData(), nullptr, nullptr, nullptr};
        const int sourceStride[4] = {picture.getStride(), 0, 0, 0};
        sws_scale(m_sws, source, sourceStride, 0, picture.getHeight(), m_frame->data, m_frame->linesize);
        // The time base is one frame, so the index is the time stamp: index 50 at 25 frames a
        // second is shown at 2 seconds.
        m_frame->pts = index;
        return send(m_frame, error);
    }

    // The null frame tells the encoder that no more will come, and it gives out the frames it held
    // back; without it the end of the clip would be lost. No frame can be added afterwards. The
    // trailer follows the last packet, since it writes the index of all of them.
    bool finish(std::string& error)
    {
        if (!send(nullptr, error))
            return false;
        const int result = av_write_trailer(m_format);
        if (result < 0) {
            error = "cannot finish the file: " + describe(result);
            return false;
        }
        return true;
    }

private:
    // Hands over one frame, or null to flush, and writes every packet that is ready. One frame may
    // yield no packet or several, as the encoder looks ahead.
    bool send(const AVFrame* frame, std::string& error)
    {
        int result = avcodec_send_frame(m_codec, frame);
        if (result < 0) {
            error = "the encoder refused a frame: " + describe(result);
            return false;
        }
        for (;;) {
            result = avcodec_receive_packet(m_codec, m_packet);
            // Neither is a failure: EAGAIN means the encoder wants another frame, EOF that the
            // flush is complete.
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return true;
            if (result < 0) {
                error = "the encoder failed: " + describe(result);
                return false;
            }
            // The encoder leaves durations out; without the last one the
            // muxer's edit list would end the clip a frame early.
            if (m_packet->duration <= 0)
                m_packet->duration = 1;
            // Converts from frames to the stream's own units, the duration set above included, so
            // it has to come after that. With a stream base of 1/12800 and 25 frames a second,
            // frame 3 becomes 1536.
            av_packet_rescale_ts(m_packet, m_codec->time_base, m_stream->time_base);
            m_packet->stream_index = m_stream->index;
            // Takes over the packet's data and leaves m_packet blank, so the loop can reuse it
            // without releasing it.
            result = av_interleaved_write_frame(m_format, m_packet);
            if (result < 0) {
                error = "cannot write a frame: " + describe(result);
                return false;
            }
        }
    }

    AVFormatContext* m_format = nullptr;
    // Belongs to m_format and is freed with it.
    AVStream* m_stream = nullptr;
    AVCodecContext* m_codec = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    SwsContext* m_sws = nullptr;
};

}  // namespace

// Rounds to the nearest frame and gives at least one: 2.5 seconds at 25 frames a second is 62.5,
// so 63 frames.
int TrailerDescription::frameCount() const { return std::max(1, int(std::lround(seconds * framesPerSecond))); }

// Moves the marker from the left edge on frame 0 to the right edge on the last one, with y
// measured from the top. In a clip 640 wide with 101 frames the marker is 20 wide, and frame 50
// puts it at 620 * 50 / 100 = 310. An index outside the clip is held at the nearer end, and last
// is at least 1 so that a single frame does not divide by zero.
stage::Rect TrailerMaker::markerRect(const TrailerDescription& description, int index)
{
    const float width = std::max(8.0f, float(description.width) / 32.0f);
    const int last = std::max(1, description.frameCount() - 1);
    const float x = (float(description.width) - width) * float(std::clamp(index, 0, last)) / float(last);
    if (description.paintStill) {
        // The playhead on the line along the bottom edge.
        const float height = std::max(6.0f, std::round(float(description.height) * 0.04f));
        return stage::Rect(std::round(x), float(description.height) - height, std::round(width), height);
    }
    const float height = float(description.height) * 0.12f;
    return stage::Rect(std::round(x), std::round(float(description.height) * 0.84f), std::round(width), std::round(height));
}

// Prepares a whole drawer for a single frame, which is wasteful in a loop; write keeps one drawer
// for the entire clip.
stage::Image TrailerMaker::drawFrame(const TrailerDescription& description, int index) { return FrameDrawer(description).draw(index); }

// Returns true only once the finished clip stands at path. On failure error says why, the partial
// file is removed and an earlier clip at path stays as it was. Two calls for the same path must
// not overlap, as they would share the partial file.
bool TrailerMaker::write(const TrailerDescription& description, const std::string& path, std::string& error)
{
    // The encoder's statistics would fill the build's output; errors come
    // back through `error`.
    if (av_log_get_level() > AV_LOG_ERROR)
        av_log_set_level(AV_LOG_ERROR);
    // YUV 4:2:0 keeps one colour sample for each two by two pixels, so odd sizes are refused.
    // Written as a negation, the test on seconds also turns away a value that is not a number.
    if (description.width <= 0 || description.height <= 0 || description.width % 2 || description.height % 2 || description.framesPerSecond <= 0 ||
        !(description.seconds > 0)) {
        error = "unusable clip size, length or rate";
        return false;
    }
    // Written beside the target and renamed, so a clip is never seen half made.
    const std::string partial = path + ".part";
    bool written = false;
    {
        // The scope ends before the rename, so the encoder's destructor has closed the file by
        // then.
        Encoder encoder;
        FrameDrawer drawer(description);
        written = encoder.open(description, partial, error);
        // The first failure ends the loop and skips finish, so error keeps the reason that counts.
        for (int i = 0; written && i < description.frameCount(); ++i)
            written = encoder.add(drawer.draw(i), i, error);
        written = written && encoder.finish(error);
    }
    if (written && std::rename(partial.c_str(), path.c_str()) != 0) {
        error = "cannot rename " + partial;
        written = false;
    }
    if (!written)
        std::remove(partial.c_str());
    return written;
}

}  // namespace nimbarra::service
