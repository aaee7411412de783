// What a window pays for a frame of the loaded home page (see
// LoadedHomePage): the director's step and the drawing of the frame, as the
// simulator's window does it. BM_IdleHomeFrame is a frame with the focus at
// rest on a game, where only the breathing focus frame changes;
// BM_FocusMoveFrame is the frame in which one Right (or Left, in turn, so the
// focus stays among the same games) moves the focus. Divided by
// BM_PaintFullScreenPicture they tell how many screens' worth of painting
// such a frame costs.
#include "LoadedHomePage.h"

#include "stage/KeyCode.h"
#include "stage/Renderer.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// Frames after a move until its animations (0.2 s) and the list's scroll
// (0.5 s) are over and the next key passes the remote's filter.
constexpr int kSettleFrames = 45;

void BM_IdleHomeFrame(benchmark::State& state)
{
    bench::LoadedHomePage page;
    if (!page.ready() || !page.focusFirstGame()) {
        state.SkipWithError("the recommendation tab did not load or take the focus");
        return;
    }
    double painted = 0;
    for (auto _ : state) {
        page.stepAndDraw();
        painted += page.renderer().getLastPaintedShare();
    }
    state.counters["painted"] = painted / double(state.iterations());
}
BENCHMARK(BM_IdleHomeFrame)->Unit(benchmark::kMicrosecond);

void BM_FocusMoveFrame(benchmark::State& state)
{
    bench::LoadedHomePage page;
    if (!page.ready() || !page.focusFirstGame()) {
        state.SkipWithError("the recommendation tab did not load or take the focus");
        return;
    }
    bool right = true;
    double painted = 0, updateSeconds = 0, drawSeconds = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        state.PauseTiming();
        page.settle(kSettleFrames);
        const void* before = page.focused();
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        page.pressKey(right ? stage::KeyCode::Right : stage::KeyCode::Left);
        page.step();
        const Clock::time_point stepped = Clock::now();
        page.renderer().renderFrame();
        const Clock::time_point drawn = Clock::now();
        state.PauseTiming();
        updateSeconds += std::chrono::duration<double>(stepped - start).count();
        drawSeconds += std::chrono::duration<double>(drawn - stepped).count();
        painted += page.renderer().getLastPaintedShare();
        if (page.focused() == before) {
            state.SkipWithError("the key did not move the focus");
            break;
        }
        right = !right;
        state.ResumeTiming();
    }
    state.counters["painted"] = painted / double(state.iterations());
    // Where the frame's time goes, in microseconds.
    state.counters["update_us"] = updateSeconds * 1e6 / double(state.iterations());
    state.counters["draw_us"] = drawSeconds * 1e6 / double(state.iterations());
}
BENCHMARK(BM_FocusMoveFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
