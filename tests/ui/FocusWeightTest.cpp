// The focus search as geometry: a weight per candidate, and the choice among
// candidates with their layers, parents and tabs. Expected values are worked
// out by hand from the rectangles (world coordinates, y up).
#include "UiFixture.h"

#include <limits>

namespace {

using stage::Rect;
using uitest::ProbeScreen;
using uitest::TestSprite;

constexpr int kUp = Screen::DIRECTION_UP;
constexpr int kDown = Screen::DIRECTION_DOWN;
constexpr int kLeft = Screen::DIRECTION_LEFT;
constexpr int kRight = Screen::DIRECTION_RIGHT;
// The weight for a gap of exactly 0, where the quotient cannot be formed. As the largest finite
// float it beats a near but not touching item.
constexpr float kTouching = std::numeric_limits<float>::max();

// The link set up between the two items before weighing. The parent list and the self parent are
// separate links, and each can point either way.
enum class Relation {
    None,
    CandidateListsCurrent,     // the current item is in the candidate's parent list
    CandidateSelfParentIsCurrent,
    CurrentListsCandidate,     // the candidate is in the current item's parent list
    CurrentSelfParentIsCandidate,
};

// Rows are filled in order and may stop early, leaving the rest at the defaults: unrelated, no
// tabs, both on layer 0. To set a late field, a row has to spell out all those before it.
struct WeightCase {
    const char* name;
    int direction;
    Rect current;
    Rect candidate;
    float expected;
    Relation relation = Relation::None;
    MyButton::TabType currentTab = MyButton::TAB_NONE;
    MyButton::TabType candidateTab = MyButton::TAB_NONE;
    int currentZ = 0;
    int candidateZ = 0;
    // Passed on as the last argument of getNearQuanzhi(). When true, neither a different layer nor
    // a listed parent is refused any more.
    bool anyLayer = false;
};

// GoogleTest finds this by the argument's type and prints the row's name. Without it a failing row
// would be shown as raw bytes.
void PrintTo(const WeightCase& row, std::ostream* out) { *out << row.name; }

// The usual current item, with its centre at (50, 50). Objects in one source file are initialised
// from top to bottom, so this must stay above the tables that copy it.
const Rect kA(0, 0, 100, 100);

// The first row overlaps by 100 at a gap of 50 with equal centres: 100 x 2 / 50 = 4. Shifted 50 to
// the right the overlap is 50 and the factor 1, giving 1; shifted left the factor stays 2, giving
// 2. An overlap of 10 along the way is a gap of -10, hence 200 / -10 = -20. The first fallback row
// has centres (50, 50) and (250, 150), so 1 / (200 + 100). The candidate of height 112 reaches 7
// units beyond, but its centre is only 1 unit higher.
const WeightCase kWeightCases[] = {
    // In line: overlap x factor / gap.
    {"UpInLineEqualCentresGetsFactorTwo", kUp, kA, Rect(0, 150, 100, 100), 4},
    {"DownInLineEqualCentresGetsFactorTwo", kDown, Rect(0, 150, 100, 100), kA, 4},
    {"UpCandidateRightOfCentreGetsFactorOne", kUp, kA, Rect(50, 150, 100, 100), 1},
    {"UpCandidateLeftOfCentreGetsFactorTwo", kUp, kA, Rect(-50, 150, 100, 100), 2},
    {"UpTouchingCandidateWeighsMost", kUp, kA, Rect(0, 100, 100, 100), kTouching},
    {"UpOverlappingAlongTheWayGivesNegativeWeight", kUp, kA, Rect(0, 90, 100, 100), -20},
    {"UpCandidateBelowIsNotAhead", kUp, kA, Rect(0, -150, 100, 100), 0},
    {"UpEdgesAreCutToIntegers", kUp, Rect(0.6f, 0, 100, 100), Rect(0, 150.9f, 100, 100), 4},
    {"LeftInLineEqualCentresGetsFactorTwo", kLeft, Rect(200, 0, 100, 100), kA, 2},
    {"LeftCandidateLowerGetsFactorOne", kLeft, Rect(200, 0, 100, 100), Rect(0, -50, 100, 100), 0.5f},
    {"RightTouchingCandidateWeighsMost", kRight, kA, Rect(100, 0, 100, 100), kTouching},
    {"RightOverlappingAlongTheWayGivesNegativeWeight", kRight, kA, Rect(90, 0, 100, 100), -20},
    {"RightCandidateHigherGetsFactorTwo", kRight, kA, Rect(200, 50, 100, 100), 1},
    // Not in line: 1 / Manhattan distance of the centres, when clearly further.
    {"UpFallbackForCandidateOffToTheSide", kUp, kA, Rect(200, 100, 100, 100), 1.0f / 300},
    {"UpFallbackNeedsMoreThanFiveUnitsBeyond", kUp, kA, Rect(200, 4, 100, 100), 0},
    {"UpFallbackNeedsCentresMoreThanTwoApart", kUp, kA, Rect(200, -5, 100, 112), 0},
    {"DownFallbackForCandidateOffToTheSide", kDown, kA, Rect(200, -100, 100, 100), 1.0f / 300},
    // A candidate touching on the left is not strictly beyond the left edge.
    {"LeftTouchingCandidateOnlyGetsTheFallback", kLeft, Rect(200, 0, 100, 100), Rect(100, 0, 100, 100),
     1.0f / 100},
    // Tabs: type 1 reaches its children only vertically, type 2 only sideways.
    {"VerticalTabRefusesSidewaysToItsChild", kRight, kA, Rect(200, 0, 100, 100), 0,
     Relation::CandidateListsCurrent, MyButton::TAB_VERTICAL_ONLY},
    {"VerticalTabReachesItsChildDownwards", kDown, kA, Rect(0, -200, 100, 100), 2, Relation::CandidateListsCurrent,
     MyButton::TAB_VERTICAL_ONLY},
    {"VerticalTabRefusesSidewaysToItsSelfChild", kLeft, Rect(200, 0, 100, 100), kA, 0,
     Relation::CandidateSelfParentIsCurrent, MyButton::TAB_VERTICAL_ONLY},
    {"HorizontalTabRefusesVerticalFromItsChild", kUp, kA, Rect(0, 150, 100, 100), 0,
     Relation::CurrentSelfParentIsCandidate, MyButton::TAB_NONE, MyButton::TAB_HORIZONTAL_ONLY},
    {"HorizontalTabReachedSidewaysFromItsChild", kLeft, Rect(200, 0, 100, 100), kA, 2,
     Relation::CurrentSelfParentIsCandidate, MyButton::TAB_NONE, MyButton::TAB_HORIZONTAL_ONLY},
    {"TabTypeOfAnUnrelatedItemDoesNotMatter", kRight, kA, Rect(200, 0, 100, 100), 2, Relation::None,
     MyButton::TAB_VERTICAL_ONLY},
    // Layers.
    {"OtherLayerIsRefused", kUp, kA, Rect(0, 150, 100, 100), 0, Relation::None, MyButton::TAB_NONE,
     MyButton::TAB_NONE, 0, 1},
    {"OtherLayerCountsWhenAnyLayer", kUp, kA, Rect(0, 150, 100, 100), 4, Relation::None, MyButton::TAB_NONE,
     MyButton::TAB_NONE, 0, 1, true},
    {"MovingItemOfLayerMinusOneIsSiblingOfAll", kUp, kA, Rect(0, 150, 100, 100), 4, Relation::None,
     MyButton::TAB_NONE, MyButton::TAB_NONE, -1, 3},
    {"CandidateOfLayerMinusOneIsNoSiblingOfLayerZero", kUp, kA, Rect(0, 150, 100, 100), 0, Relation::None,
     MyButton::TAB_NONE, MyButton::TAB_NONE, 0, -1},
    {"ListedParentIsRefusedWithinTheLayer", kUp, kA, Rect(0, 150, 100, 100), 0, Relation::CurrentListsCandidate},
    {"ListedParentCountsWhenAnyLayer", kUp, kA, Rect(0, 150, 100, 100), 4, Relation::CurrentListsCandidate,
     MyButton::TAB_NONE, MyButton::TAB_NONE, 0, 0, true},
};

// Makes an item without registering it. The caller has to keep the returned reference, because a
// destroyed item drops out of its screen's list.
stage::RefPtr<TestSprite> itemAt(const Rect& rect, int z = 0)
{
    stage::RefPtr<TestSprite> item = TestSprite::make();
    item->setPressedRect(rect, nullptr);
    item->setZValue(z);
    return item;
}

class FocusWeight : public ::testing::TestWithParam<WeightCase> {};

// Neither item is registered with the screen: the weight concerns the pair alone, not the list of
// candidates.
TEST_P(FocusWeight, MatchesTheHandWorkedValue)
{
    const WeightCase& row = GetParam();
    stage::RefPtr<ProbeScreen> screen = stage::make<ProbeScreen>();
    stage::RefPtr<TestSprite> current = itemAt(row.current, row.currentZ);
    stage::RefPtr<TestSprite> candidate = itemAt(row.candidate, row.candidateZ);
    current->setTabType(row.currentTab);
    candidate->setTabType(row.candidateTab);
    // Mind which side receives the call: the item that holds the link is the one modified, and the
    // other is passed in as its parent.
    switch (row.relation) {
    case Relation::None:
        break;
    case Relation::CandidateListsCurrent:
        candidate->setMyParents(current.get());
        break;
    case Relation::CandidateSelfParentIsCurrent:
        candidate->setMySelfParent(current.get());
        break;
    case Relation::CurrentListsCandidate:
        current->setMyParents(candidate.get());
        break;
    case Relation::CurrentSelfParentIsCandidate:
        current->setMySelfParent(candidate.get());
        break;
    }
    float weight = screen->getNearQuanzhi(current.get(), candidate.get(), row.direction, row.anyLayer);
    // Compared exactly, because the tolerant float comparison takes infinity for almost equal to
    // the largest float and would let a division by zero pass.
    if (row.expected == kTouching)
        EXPECT_EQ(weight, kTouching);
    else
        EXPECT_FLOAT_EQ(weight, row.expected);
}

// The row names become part of the test names, so they have to be unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Rows, FocusWeight, ::testing::ValuesIn(kWeightCases),
                         [](const ::testing::TestParamInfo<WeightCase>& info) { return std::string(info.param.name); });

TEST(FocusOverlap, IntervalsAsTheSearchMeasuresThem)
{
    // Interval a stays at 0 to 100 while b moves. The result is a length and never negative: for b
    // from 200 to 300 the plain difference of the edges, 100 - 200, would be -100, yet 0 is
    // expected.
    struct Row {
        int a1, a2, b1, b2, expected;
    } rows[] = {
        {0, 100, 50, 150, 50},   // b starts inside a
        {0, 100, -50, 50, 50},   // b ends inside a
        {0, 100, -50, 150, 100}, // b covers a
        {0, 100, 20, 30, 10},    // b inside a
        {0, 100, 100, 200, 0},   // touching on the right
        {0, 100, -100, 0, 0},    // touching on the left
        {0, 100, 200, 300, 0},   // apart
        {0, 100, -300, -200, 0}, // apart on the left
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Screen::getChonghe(row.a1, row.a2, row.b1, row.b2), row.expected)
            << "[" << row.a1 << ", " << row.a2 << "] and [" << row.b1 << ", " << row.b2 << "]";
    }
}

// Choices among several registered candidates.
struct Candidate {
    // Also serves as the layout box when waitingWithBox is set.
    Rect rect;
    int z = 0;
    bool enabled = true;
    // Waiting for a picture with no layout box: the item is passed over even though it has a
    // rectangle.
    bool waitingWithoutBox = false;
    // Waiting for a picture but with the layout box already known, which is enough to be a
    // candidate.
    bool waitingWithBox = false;
};

struct ChoiceCase {
    const char* name;
    int direction;
    Rect current;
    std::vector<Candidate> candidates;
    int expected;  // index into candidates; -1: no move
};

void PrintTo(const ChoiceCase& row, std::ostream* out) { *out << row.name; }

const ChoiceCase kChoiceCases[] = {
    {"LeftOfTwoEquallyPlacedAboveWins", kUp, Rect(100, 0, 100, 100),
     {{Rect(150, 150, 100, 100)}, {Rect(50, 150, 100, 100)}}, 1},
    {"EqualWeightsKeepTheEarlierItem", kUp, kA, {{Rect(0, 150, 100, 100)}, {Rect(0, 150, 100, 100)}}, 0},
    {"TouchingCandidateBeatsACloseOne", kUp, kA, {{Rect(0, 110, 100, 100)}, {Rect(0, 100, 100, 50)}}, 1},
    {"InLineBeatsTheFallback", kUp, kA, {{Rect(150, 120, 100, 100)}, {Rect(0, 500, 100, 100)}}, 1},
    {"NegativeGapIsNeverChosen", kUp, kA, {{Rect(0, 90, 100, 100)}}, -1},
    {"DisabledItemIsNoCandidate", kUp, kA, {{Rect(0, 150, 100, 100), 0, false}, {Rect(0, 400, 100, 100)}}, 1},
    {"ItemWaitingForItsPictureWithoutBoxIsSkipped", kUp, kA,
     {{Rect(0, 150, 100, 100), 0, true, true}, {Rect(0, 400, 100, 100)}}, 1},
    {"ItemWaitingForItsPictureWithABoxIsACandidate", kUp, kA,
     {{Rect(0, 150, 100, 100), 0, true, false, true}, {Rect(0, 400, 100, 100)}}, 0},
    {"OtherLayerWithoutSelfParentIsNoMove", kLeft, Rect(300, 0, 100, 100), {{Rect(0, 0, 100, 100), 1}}, -1},
    // Fallback weights of 1/5, 1/4 and 1/3, in that order: the nearest wins.
    {"NearestFallbackWinsOverEarlierFartherOnes", kUp, Rect(0, 0, 1, 10),
     {{Rect(2, 0, 1, 17)}, {Rect(1, 0, 1, 17)}, {Rect(1, 0.2f, 1, 15)}}, 2},
    {"NothingInThatDirectionIsNoMove", kUp, kA, {{Rect(0, -200, 100, 100)}, {Rect(300, -50, 100, 100)}}, -1},
};

class FocusChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(FocusChoice, PicksTheExpectedItem)
{
    const ChoiceCase& row = GetParam();
    stage::RefPtr<ProbeScreen> screen = stage::make<ProbeScreen>();
    stage::RefPtr<TestSprite> current = itemAt(row.current);
    // The current item is registered like the others, so the search also has to pass over the item
    // it starts from.
    screen->addCanTouchPoint(current.get());
    // Keeps the items alive until the search has run; the screen's list alone would not.
    std::vector<stage::RefPtr<TestSprite>> items;
    for (const Candidate& c : row.candidates) {
        stage::RefPtr<TestSprite> item = itemAt(c.rect, c.z);
        item->setIsEnabled(c.enabled);
        if (c.waitingWithoutBox)
            item->setWaitingImage(true);
        if (c.waitingWithBox) {
            item->setWaitingImage(true);
            // The box is what separates this case from the one above: a waiting item with a layout
            // box no longer awaits its layout.
            item->setFactRect(c.rect);
        }
        screen->addCanTouchPoint(item.get());
        items.push_back(item);
    }
    MyButton* chosen = screen->getNearBotton(current.get(), row.direction);
    // The search reports "no move" by returning the current item, not null.
    MyButton* expected = row.expected < 0 ? static_cast<MyButton*>(current.get()) : items[size_t(row.expected)].get();
    EXPECT_EQ(chosen, expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, FocusChoice, ::testing::ValuesIn(kChoiceCases),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// Leaving a layer: only through the item's self parent.
class FocusLayerExit : public ::testing::Test {
protected:
    // Three items on three layers, so the first pass of a search finds nothing. To the left, the
    // item on layer 2 weighs 100 x 2 / 200 = 1, while the self parent, up and to the left, has
    // only a fallback weight of 1 / (200 + 400).
    void SetUp() override
    {
        screen = stage::make<ProbeScreen>();
        current = itemAt(Rect(500, 0, 100, 100), 1);
        selfParent = itemAt(Rect(300, 400, 100, 100), 0);
        otherLayer = itemAt(Rect(200, 0, 100, 100), 2);
        current->setMySelfParent(selfParent.get());
        for (TestSprite* item : {current.get(), selfParent.get(), otherLayer.get()})
            screen->addCanTouchPoint(item);
    }

    // These references keep the registered items alive for the length of a test.
    stage::RefPtr<ProbeScreen> screen;
    stage::RefPtr<TestSprite> current;
    stage::RefPtr<TestSprite> selfParent;
    stage::RefPtr<TestSprite> otherLayer;
};

TEST_F(FocusLayerExit, SomethingOnAnotherLayerLeadsToTheSelfParent)
{
    // The other item is far heavier, 1 against 1/600, and still is not chosen. It only proves that
    // something lies that way; the way out of the layer is the self parent.
    EXPECT_EQ(screen->getNearBotton(current.get(), kLeft), selfParent.get());
}

TEST_F(FocusLayerExit, SelfParentWithoutWeightThatWayMeansNoMove)
{
    // Straight above the item: no weight to the left.
    selfParent->setPressedRect(Rect(500, 400, 100, 100), nullptr);
    // The other layer's item still lies to the left, so it is the parent's own weight of 0 that
    // stops the move.
    EXPECT_EQ(screen->getNearBotton(current.get(), kLeft), current.get());
}

TEST_F(FocusLayerExit, NothingThatWayMeansNoMoveEvenWithASelfParent)
{
    // No item reaches further right than the current one, so the search never gets as far as
    // asking about the parent.
    EXPECT_EQ(screen->getNearBotton(current.get(), kRight), current.get());
}

TEST_F(FocusLayerExit, DisabledSelfParentMeansNoMove)
{
    selfParent->setIsEnabled(false);
    // The item on layer 2 is still enabled and found, so the refusal comes from the parent's own
    // state.
    EXPECT_EQ(screen->getNearBotton(current.get(), kLeft), current.get());
}

TEST_F(FocusLayerExit, UpJumpsToTheGrandparentWhenAskedTo)
{
    // Put on a layer of its own and well off to the side, so that it could not win by weight. It
    // is registered below because the jump happens only when the search meets it in the list.
    stage::RefPtr<TestSprite> grandparent = itemAt(Rect(900, 900, 100, 100), -5);
    selfParent->setMySelfParent(grandparent.get());
    screen->addCanTouchPoint(grandparent.get());
    selfParent->setPressedRect(Rect(500, 300, 100, 100), nullptr);

    // The baseline without the flag: the parent straight above, at a gap of 200, is the ordinary
    // way out.
    EXPECT_EQ(screen->getNearBotton(current.get(), kUp), selfParent.get());
    screen->setNoOneFather(true);
    EXPECT_EQ(screen->getNearBotton(current.get(), kUp), grandparent.get());
    // Only Up jumps.
    EXPECT_NE(screen->getNearBotton(current.get(), kDown), grandparent.get());
}

TEST(FocusSearch, ItemOfAnotherTypeNeverMoves)
{
    stage::RefPtr<ProbeScreen> screen = stage::make<ProbeScreen>();
    stage::RefPtr<TestSprite> current = itemAt(kA);
    stage::RefPtr<TestSprite> above = itemAt(Rect(0, 150, 100, 100));
    // Any type but kSpriteType would do. The two halves of the test give it first to the item
    // moved from and then to the only candidate, and either one is enough to prevent the move.
    current->setType(3);
    screen->addCanTouchPoint(current.get());
    screen->addCanTouchPoint(above.get());
    EXPECT_EQ(screen->getNearBotton(current.get(), kUp), current.get());
    current->setType(MyButton::kSpriteType);
    above->setType(3);
    EXPECT_EQ(screen->getNearBotton(current.get(), kUp), current.get());
}

}  // namespace
