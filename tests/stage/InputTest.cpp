// Key and touch delivery: to enabled, running layers of the running scene,
// topmost first, one frame after the event is queued.
#include "InputRecorders.h"

using namespace stage;

using Input = SceneFixture;

namespace {

// Checks input delivery by comparing journal lines with the exact sequence expected. The tests
// build layers with makeLayer, place them by z order in the fixture's scene, queue events on the
// director and step frames, since nothing arrives before a frame runs. This helper then picks the
// lines that contain the needle, wherever it stands in the line, and keeps their order. Where the
// needle would also match lines written as layers join the scene, the journal is cleared after the
// scene is built. The last test needs no scene and checks the key name tables.
std::vector<std::string> withPrefix(const Journal& journal, const std::string& needle)
{
    std::vector<std::string> out;
    for (const std::string& line : journal.lines()) {
        if (line.find(needle) != std::string::npos)
            out.push_back(line);
    }
    return out;
}

}  // namespace

// Delivery is the reverse of drawing. The scene draws behind (z -1), bottom, nested, top, deaf, so
// the key visits top, nested, bottom, behind. The deaf layer lies highest but has its keys off, so
// it must not appear.
TEST_F(Input, KeyReachesEveryEnabledLayerTopmostFirst)
{
    Journal journal;
    auto bottom = makeLayer("bottom", journal);
    auto nested = makeLayer("nested", journal);
    auto behind = makeLayer("behind", journal);
    auto top = makeLayer("top", journal);
    auto deaf = makeLayer("deaf", journal, false, false);
    bottom->addChild(nested, 0);
    bottom->addChild(behind, -1);  // drawn before its parent
    scene->addChild(bottom, 0);
    scene->addChild(top, 1);
    scene->addChild(deaf, 2);
    // Enabled but never added to the scene, so a line from it would mean that delivery ignores
    // whether a layer is running.
    auto offStage = makeLayer("offstage", journal);

    director().dispatchKey(KeyCode::Down, true);
    frames(1);
    EXPECT_EQ(withPrefix(journal, ":key"),
              (std::vector<std::string>{"top:key down", "nested:key down", "bottom:key down", "behind:key down"}));
}

TEST_F(Input, KeysWaitForTheNextFrameAndReleasesArriveToo)
{
    Journal journal;
    scene->addChild(makeLayer("layer", journal));
    // Drops what the layer recorded on joining the scene; the needle "layer:" would match those
    // lines too.
    journal.clear();
    director().dispatchKey(KeyCode::Digit5, true);
    director().dispatchKey(KeyCode::Digit5, false);
    EXPECT_TRUE(withPrefix(journal, "layer:").empty());
    // The press and the release are two queued events; neither replaces the other.
    EXPECT_EQ(director().pendingInputCount(), 2u);
    frames(1);
    EXPECT_EQ(withPrefix(journal, "layer:"), (std::vector<std::string>{"layer:key 5", "layer:release 5"}));
}

// The layer below is enabled and on stage when the key is queued, yet must not get it once the
// handler above has removed it. The local RefPtr keeps the removed layer alive until the test
// ends.
TEST_F(Input, HandlerThatRemovesAnotherLayerStopsItsDelivery)
{
    Journal journal;
    auto top = makeLayer("top", journal);
    auto below = makeLayer("below", journal);
    scene->addChild(below, 0);
    scene->addChild(top, 1);
    top->onKey = [&] { below->removeFromParent(); };
    director().dispatchKey(KeyCode::Enter, true);
    frames(1);
    EXPECT_EQ(withPrefix(journal, ":key"), (std::vector<std::string>{"top:key enter"}));
}

// The enabled state has to be looked at when a layer's turn comes, not once at the start of the
// delivery: below is still enabled when top receives the key.
TEST_F(Input, DisablingKeysOnTheFlyIsHonoured)
{
    Journal journal;
    auto top = makeLayer("top", journal);
    auto below = makeLayer("below", journal);
    scene->addChild(below, 0);
    scene->addChild(top, 1);
    // A screen that opens a dialog switches its own key input off.
    top->onKey = [&] { below->setKeyboardEnabled(false); };
    director().dispatchKey(KeyCode::Back, true);
    frames(1);
    EXPECT_EQ(withPrefix(journal, ":key"), (std::vector<std::string>{"top:key back"}));
}

// The layer that accepts the Began owns the touch. Top is asked and declines, middle accepts, and
// bottom is not asked although it would accept. The later phases go straight to middle, without
// passing top again.
TEST_F(Input, TouchGoesToTheTopmostLayerThatAcceptsIt)
{
    Journal journal;
    auto bottom = makeLayer("bottom", journal);
    auto middle = makeLayer("middle", journal);
    auto top = makeLayer("top", journal);
    bottom->acceptTouch = true;
    middle->acceptTouch = true;
    scene->addChild(bottom, 0);
    scene->addChild(middle, 1);
    scene->addChild(top, 2);  // declines
    journal.clear();
    director().dispatchTouch(TouchPhase::Began, Vec2(100, 200));
    director().dispatchTouch(TouchPhase::Moved, Vec2(110, 205));
    director().dispatchTouch(TouchPhase::Ended, Vec2(120, 210));
    // One frame delivers the three queued phases in the order they were queued.
    frames(1);
    EXPECT_EQ(withPrefix(journal, ":"), (std::vector<std::string>{"top:began 100,200", "middle:began 100,200",
                                                                  "middle:moved 110,205", "middle:ended 120,210"}));
}

TEST_F(Input, TouchTracksStartAndPreviousLocation)
{
    // Stores a copy of the Touch for each phase, so that seen[0] is the Began, seen[1] the Moved
    // and seen[2] the Ended.
    struct Tracker : Layer {
        std::vector<Touch> seen;
        bool onTouchBegan(const Touch& t) override
        {
            seen.push_back(t);
            return true;
        }
        void onTouchMoved(const Touch& t) override { seen.push_back(t); }
        void onTouchEnded(const Touch& t) override { seen.push_back(t); }
    };
    RefPtr<Tracker> tracker = make<Tracker>();
    tracker->init();
    tracker->setTouchEnabled(true);
    scene->addChild(tracker);
    director().dispatchTouch(TouchPhase::Began, Vec2(10, 10));
    director().dispatchTouch(TouchPhase::Moved, Vec2(15, 12));
    director().dispatchTouch(TouchPhase::Ended, Vec2(20, 20));
    frames(1);
    // Must stop the test on failure, since the next lines index seen[2].
    ASSERT_EQ(tracker->seen.size(), 3u);
    EXPECT_EQ(tracker->seen[2].getStartLocation(), Vec2(10, 10));
    EXPECT_EQ(tracker->seen[2].getPreviousLocation(), Vec2(15, 12));
    // Measured from the previous location, not from the start: 20 - 15 = 5 and 20 - 12 = 8.
    EXPECT_EQ(tracker->seen[2].getDelta(), Vec2(5, 8));
}

TEST_F(Input, NoTouchForDisabledLayersOrAfterTheAcceptingLayerLeft)
{
    Journal journal;
    auto disabled = makeLayer("disabled", journal, true, false);
    auto taker = makeLayer("taker", journal);
    taker->acceptTouch = true;
    scene->addChild(taker, 0);
    scene->addChild(disabled, 1);
    journal.clear();
    director().dispatchTouch(TouchPhase::Began, Vec2(1, 1));
    // The Began has to be delivered before the layer leaves; otherwise taker would never own the
    // touch and the test would prove nothing about the Ended.
    frames(1);
    taker->removeFromParent();
    director().dispatchTouch(TouchPhase::Ended, Vec2(2, 2));
    frames(1);
    // After leaving, taker gets neither an ended nor a cancelled line, just its two exit lines.
    EXPECT_EQ(withPrefix(journal, ":"), (std::vector<std::string>{"taker:began 1,1", "taker:exitStarted",
                                                                  "taker:exit"}));
}

// The first Moved and Ended belong to no accepted touch and leave no line. The second Began first
// cancels the touch in progress, at that touch's last location 1,1 rather than at 3,3, and is then
// offered as a new touch.
TEST_F(Input, MovesWithoutABeganAreIgnoredAndANewBeganCancelsTheOld)
{
    Journal journal;
    auto layer = makeLayer("layer", journal);
    layer->acceptTouch = true;
    scene->addChild(layer);
    journal.clear();
    director().dispatchTouch(TouchPhase::Moved, Vec2(5, 5));
    director().dispatchTouch(TouchPhase::Ended, Vec2(5, 5));
    director().dispatchTouch(TouchPhase::Began, Vec2(1, 1));
    director().dispatchTouch(TouchPhase::Began, Vec2(3, 3));
    frames(1);
    EXPECT_EQ(withPrefix(journal, "layer:"),
              (std::vector<std::string>{"layer:began 1,1", "layer:cancelled 1,1", "layer:began 3,3"}));
}

// The loop steps through the enumerators as integers, so it covers the codes from Other to Digit9
// and needs them to be consecutive. A new code outside that range would not be tested here.
TEST(KeyCodeNames, RoundTripAndAliases)
{
    for (int i = int(KeyCode::Other); i <= int(KeyCode::Digit9); ++i) {
        KeyCode parsed = KeyCode::Other;
        ASSERT_TRUE(keyCodeFromName(keyCodeName(KeyCode(i)), parsed)) << i;
        EXPECT_EQ(parsed, KeyCode(i));
    }
    KeyCode code = KeyCode::Other;
    EXPECT_TRUE(keyCodeFromName("ok", code));
    // The alias is accepted when parsing, while the loop above shows that each code also has a
    // name that leads back to it.
    EXPECT_EQ(code, KeyCode::DpadCenter);
    EXPECT_FALSE(keyCodeFromName("menu", code));
    EXPECT_FALSE(keyCodeFromName(nullptr, code));
    EXPECT_EQ(digitOfKey(KeyCode::Digit7), 7);
    EXPECT_EQ(digitOfKey(KeyCode::Enter), -1);
    EXPECT_EQ(keyForDigit(0), KeyCode::Digit0);
    // A number that is no single digit gives Other, just as digitOfKey gives -1 for a key that is
    // no digit.
    EXPECT_EQ(keyForDigit(10), KeyCode::Other);
}
