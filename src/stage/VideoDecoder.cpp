#include "stage/VideoDecoder.h"

#include "stage/Texture.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <cairo.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace stage {

namespace {

// Frames converted ahead of the view. Each is a full picture at the view's
// size, so this bounds the memory of a playback.
constexpr size_t kQueueCapacity = 2;
// Videos larger than this a side are refused before the decoder allocates them.
constexpr int kMaxDimension = VideoDecoder::kMaxFrameSide;
// A media whose frames stop this long before its stated length was cut off.
constexpr double kEndTolerance = 0.25;
// Used when a stream states no frame duration at all.
constexpr double kFallbackFrameDuration = 1.0 / 25.0;

// cairo's opaque 32-bit pixels (x, R, G, B in a native-endian word), which
// the renderer paints without converting.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr AVPixelFormat kRendererFormat = AV_PIX_FMT_0RGB;
#else
constexpr AVPixelFormat kRendererFormat = AV_PIX_FMT_BGR0;
#endif

constexpr double kNever = -std::numeric_limits<double>::infinity();

std::string describe(int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(error, text, sizeof text);
    return text;
}

void initialiseLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The libraries' own messages would repeat ours many times over (a
        // corrupt stream reports every damaged block); the view logs why a
        // playback failed.
        av_log_set_level(AV_LOG_QUIET);
        avformat_network_init();
    });
}

void destroySurface(cairo_surface_t*& surface)
{
    if (surface)
        cairo_surface_destroy(surface);
    surface = nullptr;
}

}  // namespace

// Shared by one decoder and its worker thread. `settings` and `stopRequested`
// are set before the worker starts (the flag also later, atomically);
// everything else is guarded by `lock`. The worker waits on `workerWake` for
// room in the queue, a new asked time or a stop; the view waits on
// `viewWake` for frames and status changes.
struct VideoDecoder::Shared {
    Settings settings;
    std::atomic<bool> stopRequested{false};

    std::mutex lock;
    std::condition_variable workerWake;
    std::condition_variable viewWake;

    struct Entry {
        cairo_surface_t* surface;
        double time;
        double end;
    };
    std::deque<Entry> queue;
    Status status = Status::Opening;
    std::string error;
    // The latest media time the view asked for: frames due before it are
    // superseded unless they are the one due at it.
    double requested = 0;
    // End of the newest frame the view has taken.
    double shownEnd = kNever;
    double end = 0;
    double duration = 0;
    int videoWidth = 0;
    int videoHeight = 0;

    ~Shared()
    {
        for (Entry& entry : queue)
            destroySurface(entry.surface);
    }

    // No frame due at `time` can still arrive. Under the lock.
    bool isSettledAt(double time) const
    {
        return status == Status::Ended || status == Status::Failed || shownEnd > time ||
               (!queue.empty() && queue.back().end > time);
    }
};

namespace {

// The pixels of one playback's converted frames. A frame is a few megabytes
// and there is a new one every few hundredths of a second, so the buffers are
// mapped from the system directly and used again: going through the heap,
// the freed buffers of ended playbacks would stay with the process. A buffer
// comes back when the last surface on it is destroyed, on whatever thread;
// the pool lives until then.
class PixelPool : public std::enable_shared_from_this<PixelPool> {
public:
    PixelPool(int width, int height)
        : m_width(width), m_height(height), m_stride((width * 4 + 63) & ~63),
          m_bytes(size_t(m_stride) * size_t(height))
    {
    }

    ~PixelPool()
    {
        for (void* buffer : m_free)
            ::munmap(buffer, m_bytes);
    }

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Rows start on 64-byte boundaries, which the converter's vector code wants.
    int stride() const { return m_stride; }

    // An opaque surface over a buffer of the pool; null when out of memory.
    cairo_surface_t* makeSurface(uint8_t*& pixels)
    {
        void* buffer = take();
        if (!buffer)
            return nullptr;
        pixels = static_cast<uint8_t*>(buffer);
        cairo_surface_t* surface =
            cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_RGB24, m_width, m_height, m_stride);
        auto* lease = new Lease{shared_from_this(), buffer};
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
            cairo_surface_set_user_data(surface, &s_leaseKey, lease, &Lease::end) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            Lease::end(lease);
            return nullptr;
        }
        return surface;
    }

private:
    struct Lease {
        std::shared_ptr<PixelPool> pool;
        void* buffer;
        static void end(void* data)
        {
            auto* lease = static_cast<Lease*>(data);
            lease->pool->give(lease->buffer);
            delete lease;
        }
    };

    void* take()
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (!m_free.empty()) {
                void* buffer = m_free.back();
                m_free.pop_back();
                return buffer;
            }
        }
        void* buffer = ::mmap(nullptr, m_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return buffer == MAP_FAILED ? nullptr : buffer;
    }

    void give(void* buffer)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The queue, the held-back frame and the one on screen.
        if (m_free.size() < kQueueCapacity + 2)
            m_free.push_back(buffer);
        else
            ::munmap(buffer, m_bytes);
    }

    static cairo_user_data_key_t s_leaseKey;
    const int m_width;
    const int m_height;
    const int m_stride;
    const size_t m_bytes;
    // Guards m_free: buffers come back from the thread that drops a frame.
    std::mutex m_lock;
    std::vector<void*> m_free;
};

cairo_user_data_key_t PixelPool::s_leaseKey;

// The decoding threads: a playback is a job run by whichever thread is free,
// and a thread stays for the next one. A new thread starts only when every
// one is busy, so there are as many as playbacks ever ran at once, and the
// memory each thread's allocations leave behind is used again by the next
// playback instead of piling up. The threads end with the process.
class WorkerPool {
public:
    ~WorkerPool()
    {
        std::vector<std::thread> threads;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_closing = true;
            for (const auto& job : m_pending)
                job->stopRequested = true;
            for (const auto& job : m_active) {
                job->stopRequested = true;
                job->workerWake.notify_all();
            }
            threads.swap(m_threads);
        }
        m_work.notify_all();
        for (std::thread& thread : threads)
            thread.join();
    }

    void submit(std::shared_ptr<VideoDecoder::Shared> job)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_pending.push_back(std::move(job));
        ++m_jobs;
        if (m_idle == 0)
            m_threads.emplace_back([this] { serve(); });
        else
            m_work.notify_one();
    }

    size_t jobs()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_jobs;
    }

    bool waitUntilIdle(std::chrono::milliseconds bound)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        return m_changed.wait_for(guard, bound, [this] { return m_jobs == 0; });
    }

private:
    void serve();

    // Guards everything below.
    std::mutex m_lock;
    std::condition_variable m_work;
    std::condition_variable m_changed;
    std::deque<std::shared_ptr<VideoDecoder::Shared>> m_pending;
    std::vector<std::shared_ptr<VideoDecoder::Shared>> m_active;
    std::vector<std::thread> m_threads;
    size_t m_idle = 0;
    // Submitted and not finished.
    size_t m_jobs = 0;
    bool m_closing = false;
};

WorkerPool& workerPool()
{
    static WorkerPool instance;
    return instance;
}

int interruptCallback(void* opaque)
{
    return static_cast<VideoDecoder::Shared*>(opaque)->stopRequested.load() ? 1 : 0;
}

// The worker's side: owns the libraries' objects for one playback.
class Worker {
public:
    explicit Worker(std::shared_ptr<VideoDecoder::Shared> shared)
        : m_shared(std::move(shared)), m_settings(m_shared->settings)
    {
    }

    ~Worker()
    {
        if (m_sws)
            sws_freeContext(m_sws);
        av_frame_free(&m_frame);
        av_frame_free(&m_held);
        av_packet_free(&m_packet);
        avcodec_free_context(&m_codec);
        if (m_format)
            avformat_close_input(&m_format);
    }

    void run()
    {
        if (!open())
            return;
        decode();
    }

private:
    bool stopping() const { return m_shared->stopRequested.load(); }

    void fail(const std::string& reason)
    {
        m_failed = true;
        if (stopping())
            return;
        if (m_hasHeld)
            deliver(m_held, m_heldTime, m_heldTime + m_heldDuration);
        std::lock_guard<std::mutex> guard(m_shared->lock);
        m_shared->status = VideoDecoder::Status::Failed;
        m_shared->error = reason;
        m_shared->end = m_lastEnd;
        m_shared->viewWake.notify_all();
    }

    bool open()
    {
        m_format = avformat_alloc_context();
        m_packet = av_packet_alloc();
        m_frame = av_frame_alloc();
        m_held = av_frame_alloc();
        if (!m_format || !m_packet || !m_frame || !m_held) {
            fail("out of memory");
            return false;
        }
        m_format->interrupt_callback.callback = &interruptCallback;
        m_format->interrupt_callback.opaque = m_shared.get();

        // Only the protocols the URL's kind needs: a stream must not lead
        // the demuxer to a local file, nor a file to the network.
        AVDictionary* options = nullptr;
        std::string url;
        if (m_settings.network) {
            const std::string timeout = std::to_string(static_cast<long long>(m_settings.networkTimeout * 1e6));
            av_dict_set(&options, "protocol_whitelist", "http,https,tcp,tls", 0);
            av_dict_set(&options, "rw_timeout", timeout.c_str(), 0);
            av_dict_set(&options, "timeout", timeout.c_str(), 0);
            av_dict_set(&options, "tls_verify", "1", 0);
            url = m_settings.location;
        } else {
            av_dict_set(&options, "protocol_whitelist", "file", 0);
            // The prefix keeps a colon in the path from naming a protocol.
            url = "file:" + m_settings.location;
        }
        int result = avformat_open_input(&m_format, url.c_str(), nullptr, &options);
        av_dict_free(&options);
        if (result < 0) {
            // The library has freed the context.
            m_format = nullptr;
            if (result == AVERROR_INVALIDDATA)
                fail("not a video: " + describe(result));
            else
                fail((m_settings.network ? "no answer: " : "cannot open it: ") + describe(result));
            return false;
        }
        // Probing decodes a few frames too; on one thread, not one per core.
        std::vector<AVDictionary*> probeOptions(m_format->nb_streams, nullptr);
        for (AVDictionary*& streamOptions : probeOptions)
            av_dict_set(&streamOptions, "threads", "1", 0);
        result = avformat_find_stream_info(m_format, probeOptions.empty() ? nullptr : probeOptions.data());
        for (AVDictionary*& streamOptions : probeOptions)
            av_dict_free(&streamOptions);
        if (result < 0) {
            fail("not a video: " + describe(result));
            return false;
        }
        const AVCodec* codec = nullptr;
        m_streamIndex = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (m_streamIndex == AVERROR_DECODER_NOT_FOUND || (m_streamIndex >= 0 && !codec)) {
            fail("no decoder for its codec (" + firstVideoCodecName() + ")");
            return false;
        }
        if (m_streamIndex < 0) {
            fail("it holds no video");
            return false;
        }
        for (unsigned i = 0; i < m_format->nb_streams; ++i)
            if (int(i) != m_streamIndex)
                m_format->streams[i]->discard = AVDISCARD_ALL;
        AVStream* stream = m_format->streams[m_streamIndex];
        const AVCodecParameters* parameters = stream->codecpar;
        if (parameters->width <= 0 || parameters->height <= 0 || parameters->width > kMaxDimension ||
            parameters->height > kMaxDimension) {
            fail("unusable picture size " + std::to_string(parameters->width) + "x" +
                 std::to_string(parameters->height));
            return false;
        }

        m_codec = avcodec_alloc_context3(codec);
        if (!m_codec || avcodec_parameters_to_context(m_codec, parameters) < 0) {
            fail("out of memory");
            return false;
        }
        // One thread: a tile's picture decodes far faster than it plays, and
        // a single thread decodes the same way every time.
        m_codec->thread_count = 1;
        m_codec->max_pixels = int64_t(kMaxDimension) * kMaxDimension;
        m_codec->pkt_timebase = stream->time_base;
        // Damaged data ends the playback instead of being shown patched up.
        m_codec->err_recognition |= AV_EF_EXPLODE;
        result = avcodec_open2(m_codec, codec, nullptr);
        if (result < 0) {
            fail(std::string("cannot decode its codec (") + avcodec_get_name(parameters->codec_id) +
                 "): " + describe(result));
            return false;
        }

        m_timeBase = av_q2d(stream->time_base);
        m_startOffset = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
        m_frameDuration = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : kFallbackFrameDuration;
        double duration = 0;
        if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
            duration = double(stream->duration) * m_timeBase;
        else if (m_format->duration != AV_NOPTS_VALUE && m_format->duration > 0)
            duration = double(m_format->duration) / AV_TIME_BASE;
        m_duration = duration;
        m_lastEnd = m_settings.start;

        if (m_settings.start > 0 && m_timeBase > 0) {
            const int64_t target = m_startOffset + int64_t(m_settings.start / m_timeBase);
            // Back to the key frame before it; a failed seek decodes from the start.
            av_seek_frame(m_format, m_streamIndex, target, AVSEEK_FLAG_BACKWARD);
        }

        std::lock_guard<std::mutex> guard(m_shared->lock);
        m_shared->status = VideoDecoder::Status::Decoding;
        m_shared->duration = m_duration;
        m_shared->videoWidth = parameters->width;
        m_shared->videoHeight = parameters->height;
        m_shared->viewWake.notify_all();
        return true;
    }

    std::string firstVideoCodecName() const
    {
        for (unsigned i = 0; i < m_format->nb_streams; ++i) {
            const AVCodecParameters* parameters = m_format->streams[i]->codecpar;
            if (parameters->codec_type != AVMEDIA_TYPE_VIDEO)
                continue;
            if (parameters->codec_id != AV_CODEC_ID_NONE)
                return avcodec_get_name(parameters->codec_id);
            char tag[AV_FOURCC_MAX_STRING_SIZE] = {0};
            av_fourcc_make_string(tag, parameters->codec_tag);
            return std::string("tag ") + tag;
        }
        return "unknown";
    }

    void decode()
    {
        while (!stopping()) {
            int result = av_read_frame(m_format, m_packet);
            if (result == AVERROR_EOF && !(m_format->pb && m_format->pb->error < 0)) {
                finish();
                return;
            }
            if (result < 0) {
                const int error = m_format->pb && m_format->pb->error < 0 ? m_format->pb->error : result;
                fail("the media broke off at " + seconds(m_lastEnd) + ": " + describe(error));
                return;
            }
            if (m_packet->stream_index != m_streamIndex) {
                av_packet_unref(m_packet);
                continue;
            }
            // A packet the demuxer could not read whole: the media stops in
            // the middle of it.
            if ((m_packet->flags & AV_PKT_FLAG_CORRUPT) && m_format->pb && avio_feof(m_format->pb)) {
                av_packet_unref(m_packet);
                fail("the media ends at " + seconds(m_lastEnd) + " of " + seconds(m_duration));
                return;
            }
            result = avcodec_send_packet(m_codec, m_packet);
            av_packet_unref(m_packet);
            if (result < 0 && result != AVERROR(EAGAIN)) {
                fail("damaged data near " + seconds(m_lastEnd));
                return;
            }
            if (!receiveFrames())
                return;
        }
    }

    // Takes every frame the decoder has ready; false once the playback is over.
    bool receiveFrames()
    {
        for (;;) {
            const int result = avcodec_receive_frame(m_codec, m_frame);
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return !stopping();
            if (result < 0) {
                fail("damaged data near " + seconds(m_lastEnd));
                return false;
            }
            if ((m_frame->flags & AV_FRAME_FLAG_CORRUPT) || m_frame->decode_error_flags) {
                av_frame_unref(m_frame);
                fail("damaged data near " + seconds(m_lastEnd));
                return false;
            }
            if (!accept())
                return false;
        }
    }

    // A new frame: it ends the one held back, which is either superseded
    // (the view asked for a time past both) or queued.
    bool accept()
    {
        double time = m_lastTime;
        if (m_frame->best_effort_timestamp != AV_NOPTS_VALUE)
            time = double(m_frame->best_effort_timestamp - m_startOffset) * m_timeBase;
        else if (m_hasHeld)
            time = m_heldTime + m_heldDuration;
        if (m_hasHeld)
            time = std::max(time, m_heldTime);
        m_lastTime = time;
        const double frameDuration = durationOf(m_frame);

        if (m_hasHeld) {
            double requested;
            {
                std::lock_guard<std::mutex> guard(m_shared->lock);
                requested = m_shared->requested;
            }
            if (time > requested && !deliver(m_held, m_heldTime, time))
                return false;
            av_frame_unref(m_held);
        }
        av_frame_move_ref(m_held, m_frame);
        m_hasHeld = true;
        m_heldTime = time;
        m_heldDuration = frameDuration;
        return true;
    }

    double durationOf(const AVFrame* frame) const
    {
#if LIBAVUTIL_VERSION_INT >= AV_VERSION_INT(57, 30, 100)
        const int64_t ticks = frame->duration;
#else
        const int64_t ticks = frame->pkt_duration;
#endif
        return ticks > 0 && m_timeBase > 0 ? double(ticks) * m_timeBase : m_frameDuration;
    }

    void finish()
    {
        // Frames still inside the decoder come out after the end of input.
        avcodec_send_packet(m_codec, nullptr);
        if (!receiveFrames() && stopping())
            return;
        if (m_failed)
            return;
        if (!m_hasHeld) {
            fail("no picture could be decoded");
            return;
        }
        double lastEnd = m_heldTime + m_heldDuration;
        if (m_duration > 0 && lastEnd + kEndTolerance < m_duration) {
            fail("the media ends at " + seconds(lastEnd) + " of " + seconds(m_duration));
            return;
        }
        if (!deliver(m_held, m_heldTime, lastEnd))
            return;
        m_hasHeld = false;
        std::lock_guard<std::mutex> guard(m_shared->lock);
        m_shared->status = VideoDecoder::Status::Ended;
        m_shared->end = std::max(lastEnd, m_settings.start);
        m_shared->viewWake.notify_all();
    }

    // Waits for room in the queue, converts the frame and queues it. False
    // when the decoder is being destroyed.
    bool deliver(AVFrame* frame, double time, double end)
    {
        m_lastEnd = std::max(m_lastEnd, end);
        {
            std::unique_lock<std::mutex> guard(m_shared->lock);
            m_shared->workerWake.wait(guard, [this] {
                return stopping() || m_shared->queue.size() < kQueueCapacity;
            });
            if (stopping())
                return false;
            // Superseded while waiting: never due, never converted.
            if (end <= m_shared->requested)
                return true;
        }
        cairo_surface_t* surface = convert(frame);
        if (!surface)
            return true;
        std::lock_guard<std::mutex> guard(m_shared->lock);
        m_shared->queue.push_back({surface, time, end});
        m_shared->viewWake.notify_all();
        return true;
    }

    cairo_surface_t* convert(const AVFrame* frame)
    {
        const int width = std::clamp(m_settings.width > 0 ? m_settings.width : frame->width, 1, VideoDecoder::kMaxFrameSide);
        const int height = std::clamp(m_settings.height > 0 ? m_settings.height : frame->height, 1, VideoDecoder::kMaxFrameSide);
        m_sws = sws_getCachedContext(m_sws, frame->width, frame->height, AVPixelFormat(frame->format), width,
                                     height, kRendererFormat, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!m_sws)
            return nullptr;
        // The stream says how its colours were encoded; the renderer wants
        // full-range RGB.
        const int* sourceCoefficients = sws_getCoefficients(frame->colorspace);
        const int sourceFullRange = frame->color_range == AVCOL_RANGE_JPEG ? 1 : 0;
        sws_setColorspaceDetails(m_sws, sourceCoefficients, sourceFullRange, sws_getCoefficients(SWS_CS_DEFAULT),
                                 1, 0, 1 << 16, 1 << 16);

        if (!m_pixels || m_pixels->width() != width || m_pixels->height() != height)
            m_pixels = std::make_shared<PixelPool>(width, height);
        uint8_t* pixels = nullptr;
        cairo_surface_t* surface = m_pixels->makeSurface(pixels);
        if (!surface)
            return nullptr;
        const int stride = m_pixels->stride();
        uint8_t* planes[4] = {pixels, nullptr, nullptr, nullptr};
        int strides[4] = {stride, 0, 0, 0};
        if (sws_scale(m_sws, frame->data, frame->linesize, 0, frame->height, planes, strides) <= 0) {
            cairo_surface_destroy(surface);
            return nullptr;
        }
        cairo_surface_mark_dirty(surface);
        return surface;
    }

    static std::string seconds(double value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f s", value);
        return text;
    }

    std::shared_ptr<VideoDecoder::Shared> m_shared;
    const VideoDecoder::Settings& m_settings;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_codec = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    SwsContext* m_sws = nullptr;
    std::shared_ptr<PixelPool> m_pixels;
    int m_streamIndex = -1;
    double m_timeBase = 0;
    int64_t m_startOffset = 0;
    double m_frameDuration = kFallbackFrameDuration;
    double m_duration = 0;
    double m_lastTime = 0;
    // End of the last frame delivered (or of the held one when it fails).
    double m_lastEnd = 0;
    bool m_failed = false;

    // The newest decoded frame, held back until the next one tells when it ends.
    AVFrame* m_held = nullptr;
    bool m_hasHeld = false;
    double m_heldTime = 0;
    double m_heldDuration = 0;
};

void WorkerPool::serve()
{
    std::unique_lock<std::mutex> guard(m_lock);
    for (;;) {
        ++m_idle;
        m_work.wait(guard, [this] { return m_closing || !m_pending.empty(); });
        --m_idle;
        if (m_closing)
            return;
        std::shared_ptr<VideoDecoder::Shared> job = std::move(m_pending.front());
        m_pending.pop_front();
        m_active.push_back(job);
        guard.unlock();
        // A decoder let go before its turn came needs no work at all.
        if (!job->stopRequested) {
            Worker worker(job);
            worker.run();
        }
        guard.lock();
        m_active.erase(std::find(m_active.begin(), m_active.end(), job));
        --m_jobs;
        m_changed.notify_all();
    }
}

}  // namespace

VideoDecoder::VideoDecoder(const Settings& settings) : m_settings(settings)
{
    initialiseLibraries();
    m_shared = std::make_shared<Shared>();
    m_shared->settings = settings;
    m_shared->requested = settings.start;
    workerPool().submit(m_shared);
}

VideoDecoder::~VideoDecoder()
{
    m_shared->stopRequested = true;
    std::deque<Shared::Entry> dropped;
    {
        std::lock_guard<std::mutex> guard(m_shared->lock);
        dropped.swap(m_shared->queue);
    }
    m_shared->workerWake.notify_all();
    m_shared->viewWake.notify_all();
    for (Shared::Entry& entry : dropped)
        destroySurface(entry.surface);
}

namespace {

// Under `guard`: waits until the frame due at `time` is known or the bound
// passes. `clear` takes out what the caller no longer needs, making room for
// the worker, before the first check and after every wake-up.
template <typename Clear>
bool waitUntilSettled(VideoDecoder::Shared& shared, std::unique_lock<std::mutex>& guard, double time,
                      std::chrono::milliseconds bound, Clear clear)
{
    clear();
    // The worker may be waiting for room, or to learn that its held frame is due.
    shared.workerWake.notify_all();
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (bound.count() > 0 && !shared.isSettledAt(time)) {
        const bool timedOut = shared.viewWake.wait_until(guard, deadline) == std::cv_status::timeout;
        clear();
        shared.workerWake.notify_all();
        if (timedOut)
            break;
    }
    return shared.isSettledAt(time);
}

}  // namespace

VideoDecoder::Take VideoDecoder::take(double time, std::chrono::milliseconds waitBound)
{
    Shared& shared = *m_shared;
    cairo_surface_t* newest = nullptr;
    Take take;
    {
        std::unique_lock<std::mutex> guard(shared.lock);
        shared.requested = time;
        take.settled = waitUntilSettled(shared, guard, time, waitBound, [&] {
            while (!shared.queue.empty() && shared.queue.front().time <= time) {
                destroySurface(newest);
                newest = shared.queue.front().surface;
                shared.shownEnd = shared.queue.front().end;
                shared.queue.pop_front();
            }
        });
        take.status = shared.status;
        take.bufferedUntil = std::max(shared.shownEnd, shared.queue.empty() ? kNever : shared.queue.back().end);
        take.end = shared.end;
        take.error = shared.error;
        take.duration = shared.duration;
        take.videoWidth = shared.videoWidth;
        take.videoHeight = shared.videoHeight;
    }
    if (newest)
        take.frame = Texture::adopt(newest, true);
    return take;
}

bool VideoDecoder::prepare(double time, std::chrono::milliseconds waitBound)
{
    Shared& shared = *m_shared;
    std::vector<cairo_surface_t*> over;
    bool known;
    {
        std::unique_lock<std::mutex> guard(shared.lock);
        shared.requested = std::max(shared.requested, time);
        // Only frames that are over by `time`: the one due then stays for take().
        known = waitUntilSettled(shared, guard, time, waitBound, [&] {
            while (!shared.queue.empty() && shared.queue.front().end <= time) {
                over.push_back(shared.queue.front().surface);
                shared.queue.pop_front();
            }
        });
    }
    for (cairo_surface_t*& surface : over)
        destroySurface(surface);
    return known;
}

size_t VideoDecoder::runningCount() { return workerPool().jobs(); }

bool VideoDecoder::waitUntilAllStopped(std::chrono::milliseconds bound) { return workerPool().waitUntilIdle(bound); }

}  // namespace stage
