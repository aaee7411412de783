// Cost of one frame of the home page with the recommendation tab loaded (see
// LoadedHomePage), with the number of games in its grid as the argument. A
// frame is the director's step (per-frame updates, timers, actions) without
// drawing; its cost should grow no faster than the number of items.
#include "LoadedHomePage.h"

#include "stage/Director.h"

#include <benchmark/benchmark.h>

namespace {

void BM_HomePageFrame(benchmark::State& state)
{
    bench::LoadedHomePage page(int(state.range(0)));
    if (!page.ready()) {
        state.SkipWithError("the recommendation tab did not load");
        return;
    }
    stage::Director& director = stage::Director::getInstance();
    for (auto _ : state)
        director.mainLoopStep();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HomePageFrame)->Arg(50)->Arg(500)->Arg(5000);

}  // namespace
