// Cost of one focus move. BM_FocusSearch runs the screen's search for the next
// item over N registered items laid out in a grid; BM_LinearRectScan makes one
// plain pass over the same N rectangles computing each one's edge gap and
// overlap with the current one. Their ratio is the search's overhead over the
// least any search over every item must do.
#include "ui/MySprite.h"
#include "ui/Screen.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class GridScreen : public Screen {
public:
    GridScreen() : Screen(HOME_PAGE_SCREEN) {}
};

constexpr int kColumns = 25;
constexpr float kCell = 120;
constexpr float kItem = 100;

stage::Rect cellRect(int index)
{
    return stage::Rect(float(index % kColumns) * kCell, -float(index / kColumns) * kCell, kItem, kItem);
}

struct Grid {
    explicit Grid(int count)
    {
        screen = stage::make<GridScreen>();
        for (int i = 0; i < count; ++i) {
            stage::RefPtr<MySprite> item = MySprite::create();
            item->setPressedRect(cellRect(i), nullptr);
            screen->addCanTouchPoint(item.get());
            items.push_back(item);
        }
        // An item in the middle of the grid, so the search looks everywhere.
        current = items[size_t(count / 2)].get();
    }
    stage::RefPtr<GridScreen> screen;
    std::vector<stage::RefPtr<MySprite>> items;
    MySprite* current = nullptr;
};

void BM_FocusSearch(benchmark::State& state)
{
    Grid grid(int(state.range(0)));
    int direction = 0;
    for (auto _ : state) {
        MyButton* next = grid.screen->getNearBotton(grid.current, direction);
        benchmark::DoNotOptimize(next);
        direction = (direction + 1) % 4;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FocusSearch)->Arg(50)->Arg(500)->Arg(5000);

void BM_LinearRectScan(benchmark::State& state)
{
    const int count = int(state.range(0));
    std::vector<stage::Rect> rects;
    for (int i = 0; i < count; ++i)
        rects.push_back(cellRect(i));
    const stage::Rect current = rects[size_t(count / 2)];
    for (auto _ : state) {
        float best = 0;
        int chosen = -1;
        for (int i = 0; i < count; ++i) {
            const stage::Rect& r = rects[size_t(i)];
            int overlap = std::max(0, int(std::min(current.getMaxX(), r.getMaxX())) -
                                          int(std::max(current.getMinX(), r.getMinX())));
            int gap = int(r.getMinY() - current.getMaxY());
            float weight = gap > 0 ? float(overlap) / float(gap) : 0;
            if (weight > best) {
                best = weight;
                chosen = i;
            }
        }
        benchmark::DoNotOptimize(chosen);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LinearRectScan)->Arg(50)->Arg(500)->Arg(5000);

}  // namespace
