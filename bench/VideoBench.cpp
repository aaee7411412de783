// The cost of video in a tile. BM_DecodeTrailerFrame: one frame of a built
// trailer (640 x 360 H.264) demuxed, decoded and converted to the renderer's
// format at a tile's size, in the steady state of a playback: the decoder's
// worker does the work while the caller takes each frame as it falls due.
// Read it beside BM_PaintFullScreenPicture: what a playing tile adds to a
// frame's budget against what painting one screenful costs.
#include "stage/Log.h"
#include "stage/Texture.h"
#include "stage/VideoDecoder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

using namespace stage;

namespace {

const std::string kTrailer = std::string(NIMBARRA_TRAILER_DIR) + "/trailer-1001.mp4";
constexpr double kFramePeriod = 1.0 / 25.0;
constexpr int kFramesPerClip = 100;

}  // namespace

static void BM_DecodeTrailerFrame(benchmark::State& state)
{
    setLogToStderr(false);
    VideoDecoder::Settings settings;
    settings.location = kTrailer;
    settings.width = int(state.range(0));
    settings.height = int(state.range(1));
    std::unique_ptr<VideoDecoder> decoder;
    int index = 0;
    for (auto _ : state) {
        if (!decoder || index == kFramesPerClip) {
            // Opening the file and its first frame are not what is measured.
            state.PauseTiming();
            decoder = std::make_unique<VideoDecoder>(settings);
            if (!decoder->take(0, std::chrono::seconds(10)).frame) {
                state.SkipWithError(("cannot decode " + kTrailer).c_str());
                break;
            }
            index = 1;
            state.ResumeTiming();
        }
        VideoDecoder::Take take = decoder->take(index * kFramePeriod, std::chrono::seconds(10));
        if (!take.frame) {
            state.SkipWithError("a frame did not come");
            break;
        }
        benchmark::DoNotOptimize(take.frame->getPixelsWide());
        ++index;
    }
    decoder.reset();
    VideoDecoder::waitUntilAllStopped(std::chrono::seconds(10));
}
// The menu's tile and the details screen's trailer.
BENCHMARK(BM_DecodeTrailerFrame)->Args({562, 402})->Args({1002, 562})->Unit(benchmark::kMillisecond)->UseRealTime();
