// The screen's search against a plain reference: the choice written out from
// its rules over the per-pair weight (getNearQuanzhi), on random layouts with
// layers, parents, tabs and disabled items. The search walks a copy of the
// rectangles and skips work it can prove useless; it must still choose
// exactly what the plain rules choose.
#include "UiFixture.h"

#include <random>

namespace {

using uitest::ProbeScreen;
using uitest::TestSprite;

// Works in two passes. The first looks for the heaviest candidate on the current layer. Only if
// none has a positive weight does the second ask whether anything at all lies that way on any
// layer, and then the answer is the self parent, not the item found. Returning current means no
// move.
MyButton* referenceChoice(Screen& screen, MyButton* current, int direction)
{
    // The same filter serves both passes. An item that still waits for its layout has no
    // dependable rectangle, so it is left out like a disabled one.
    auto candidate = [&](MyButton* b) {
        if (b == current || b->getType() != MyButton::kSpriteType || !b->getIsEnabled())
            return false;
        MySprite* s = b->asMySprite();
        return !(s && s->isAwaitingLayout());
    };
    // Starting at 0 with a strict comparison rules out zero and negative weights, and on a tie the
    // item registered first stays chosen.
    float best = 0;
    MyButton* chosen = nullptr;
    for (MyButton* b : screen.getCanTouchPoints()) {
        if (!candidate(b))
            continue;
        float w = screen.getNearQuanzhi(current, b, direction, false);
        if (w > best) {
            best = w;
            chosen = b;
        }
    }
    if (best != 0)
        return chosen;
    MyButton* selfParent = current->getMySelfParent();
    MyButton* grandparent = nullptr;
    // The jump applies only to Up with the flag set. The result is still null if the self parent
    // has no self parent of its own.
    if (screen.getNoOneFather() && direction == Screen::DIRECTION_UP && selfParent)
        grandparent = selfParent->getMySelfParent();
    best = 0;
    for (MyButton* b : screen.getCanTouchPoints()) {
        if (!candidate(b))
            continue;
        // Met in list order, the grandparent wins at once, whatever its weight. It has to be
        // registered and pass the filter to be met at all.
        if (grandparent && b == grandparent)
            return grandparent;
        float w = screen.getNearQuanzhi(current, b, direction, true);
        if (w > best)
            best = w;
    }
    // A weight of -20, from items overlapping along the way, leaves best at 0 and so counts as
    // nothing there.
    if (best == 0 || !selfParent || !selfParent->getIsEnabled())
        return current;
    // The parent itself must have some weight in this direction. The test is for exactly 0, so a
    // negative weight still lets the move through.
    if (screen.getNearQuanzhi(current, selfParent, direction, true) == 0)
        return current;
    return selfParent;
}

TEST(FocusSearchOracle, ChoosesWhatThePlainRulesChooseOnRandomLayouts)
{
    // The fixed seed repeats the same layouts on every run with the same library, so a reported
    // layout number can be found again. An added or removed pick() shifts all draws after it.
    std::mt19937 random(20240531);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    int moves = 0;
    for (int layout = 0; layout < 400; ++layout) {
        // Half the layouts are tiny, so that weights near the fallback's
        // limit of 0.5 and gaps of a unit or two come up too.
        const bool tiny = layout % 2 == 1;
        // With unit 1 the items are 1 to 4 units wide on a grid of 12; with unit 50 they are 50 to
        // 200 wide on one of 600.
        const float unit = tiny ? 1.0f : 50.0f;
        stage::RefPtr<ProbeScreen> screen = stage::make<ProbeScreen>();
        screen->setNoOneFather(pick(0, 1) == 1);
        std::vector<stage::RefPtr<TestSprite>> items;
        const int count = tiny ? pick(2, 16) : pick(2, 60);
        for (int i = 0; i < count; ++i) {
            stage::RefPtr<TestSprite> item = TestSprite::make();
            // Coarse positions make ties, touching edges and overlaps common.
            float x = float(pick(0, 12)) * unit + float(pick(0, 1)) * 0.5f;
            float y = float(pick(0, 12)) * unit;
            item->setPressedRect(stage::Rect(x, y, float(pick(1, 4)) * unit, float(pick(1, 4)) * unit), nullptr);
            // One draw in six gives layer -1, which the weight treats differently from the layers
            // 0 to 2.
            item->setZValue(pick(0, 5) == 0 ? -1 : pick(0, 2));
            item->setIsEnabled(pick(0, 7) != 0);
            item->setTabType(MyButton::TabType(pick(0, 2)));
            if (pick(0, 9) == 0)
                item->setWaitingImage(true);
            items.push_back(item);
            screen->addCanTouchPoint(item.get());
        }
        // Links are drawn after all items exist, so they may point forwards, back to the item
        // itself or round in a circle. The search has to cope with each of these.
        for (auto& item : items) {
            if (pick(0, 2) == 0)
                item->setMySelfParent(items[size_t(pick(0, count - 1))].get());
            for (int p = pick(0, 2); p > 0; --p)
                item->setMyParents(items[size_t(pick(0, count - 1))].get());
        }
        // Some rectangles move after registration, as the per-frame update does.
        for (int m = pick(0, 5); m > 0; --m) {
            // The reference asks for the weights anew, while the search uses its copy of the
            // rectangles. A copy that missed this move shows up as a different choice.
            TestSprite* moved = items[size_t(pick(0, count - 1))].get();
            moved->setPressedRect(
                stage::Rect(float(pick(0, 12)) * unit, float(pick(0, 12)) * unit, 2 * unit, 2 * unit), nullptr);
        }
        // Disabled and waiting items take their turn as the current one too, since the filter
        // concerns only candidates.
        for (auto& current : items) {
            for (int direction = 0; direction < 4; ++direction) {
                MyButton* expected = referenceChoice(*screen, current.get(), direction);
                MyButton* actual = screen->getNearBotton(current.get(), direction);
                ASSERT_EQ(actual, expected) << "layout " << layout << ", direction " << direction;
                ++moves;
            }
        }
    }
    // Guards against a loop that checks next to nothing. With at least 2 items in each of 400
    // layouts and 4 directions, a full run makes no fewer than 3200 moves.
    EXPECT_GT(moves, 1000);
}

TEST(FocusSearchOracle, ItemsRemovedOrDestroyedLeaveTheSearchInStep)
{
    stage::RefPtr<ProbeScreen> screen = stage::make<ProbeScreen>();
    std::vector<stage::RefPtr<MySprite>> row;
    // Items of width 100 start at 0, 200, 400, 600 and 800. All overlap fully in height, so the
    // smallest gap wins: row[1] weighs 100 x 2 / 100 = 2, row[2] 200 / 300.
    for (int i = 0; i < 5; ++i) {
        stage::RefPtr<MySprite> item = MySprite::create();
        item->setPressedRect(stage::Rect(200.0f * float(i), 0, 100, 100), nullptr);
        screen->addCanTouchPoint(item.get());
        row.push_back(item);
    }
    EXPECT_EQ(screen->getNearBotton(row[0].get(), Screen::DIRECTION_RIGHT), row[1].get());
    screen->removeMySprite(row[1].get());
    EXPECT_EQ(screen->getNearBotton(row[0].get(), Screen::DIRECTION_RIGHT), row[2].get());
    // A destroyed item leaves the list by itself.
    MySprite* third = row[2].get();
    // This drops the last reference, as registration holds none. From here on the pointer in third
    // may be compared but not followed.
    row[2] = nullptr;
    EXPECT_EQ(screen->getCanTouchPoints().size(), 3u);
    EXPECT_EQ(std::count(screen->getCanTouchPoints().begin(), screen->getCanTouchPoints().end(),
                         static_cast<MyButton*>(third)),
              0);
    EXPECT_EQ(screen->getNearBotton(row[0].get(), Screen::DIRECTION_RIGHT), row[3].get());
    // Moving an item after the removals still reaches the search.
    row[4]->setPressedRect(stage::Rect(150, 0, 100, 100), nullptr);
    // The last item now starts at 150, a gap of 50 and a weight of 4, against 200 / 500 = 0.4 for
    // row[3].
    EXPECT_EQ(screen->getNearBotton(row[0].get(), Screen::DIRECTION_RIGHT), row[4].get());
}

TEST(FocusSearchOracle, ItemListedTwiceStillMovesWithItsRectangle)
{
    stage::RefPtr<ProbeScreen> screen = stage::make<ProbeScreen>();
    stage::RefPtr<MySprite> current = MySprite::create();
    stage::RefPtr<MySprite> twice = MySprite::create();
    stage::RefPtr<MySprite> other = MySprite::create();
    current->setPressedRect(stage::Rect(0, 0, 100, 100), nullptr);
    twice->setPressedRect(stage::Rect(500, 0, 100, 100), nullptr);
    other->setPressedRect(stage::Rect(300, 0, 100, 100), nullptr);
    for (MySprite* item : {current.get(), twice.get(), other.get(), twice.get()})
        screen->addCanTouchPoint(item);
    // At a gap of 200 the other item weighs 1, the doubled one at a gap of 400 only 0.5. After the
    // move below its gap is 50 and its weight 4, so the order turns round.
    EXPECT_EQ(screen->getNearBotton(current.get(), Screen::DIRECTION_RIGHT), other.get());
    twice->setPressedRect(stage::Rect(150, 0, 100, 100), nullptr);
    EXPECT_EQ(screen->getNearBotton(current.get(), Screen::DIRECTION_RIGHT), twice.get());
}

TEST(FocusSearchOracle, BrokenGeometryStaysWithinRange)
{
    stage::RefPtr<MySprite> item = MySprite::create();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = std::numeric_limits<float>::infinity();
    // The weight cuts edges to integers, and converting NaN, infinity or a float beyond the range
    // of int is undefined in C++. The stored rectangle must therefore be finite and small enough:
    // the width ends between 1e7 and 2e9, below the largest 32-bit int.
    item->setPressedRect(stage::Rect(nan, -huge, huge, -50), nullptr);
    const stage::Rect& rect = item->getPressedRect();
    EXPECT_EQ(rect.origin.x, 0);
    EXPECT_LT(rect.origin.y, -1e7f);
    EXPECT_GT(rect.size.width, 1e7f);
    EXPECT_LT(rect.size.width, 2e9f);
    EXPECT_EQ(rect.size.height, 0) << "a negative size counts as none";
}

}  // namespace
