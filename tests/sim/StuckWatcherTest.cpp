// The stuck-state check on small scenes, each built to show one stuck state
// (and its sound twin): real screens, items, labels and actions on the
// platform layer, looked at after every frame as nimbarra-sim looks.
#include "ui/UiFixture.h"

#include "StuckWatcher.h"

#include "app/Texts.h"

#include "stage/FontRegistry.h"
#include "stage/Label.h"
#include "stage/RepeatForever.h"
#include "stage/Rotate.h"
#include "stage/Sprite.h"

namespace {

using uitest::ProbeScreen;

class StuckWatcherTest : public uitest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        Screen::s_focusFallback = true;
        screen = show(stage::make<ProbeScreen>());
    }

    void TearDown() override
    {
        Screen::s_focusFallback = true;
        UiTest::TearDown();
    }

    static double now() { return director().getTotalTime() / 1000.0; }

    // Runs frames for `seconds`, the watcher looking after each; true once it
    // has found something.
    static bool watch(StuckWatcher& watcher, double seconds)
    {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) {
            frames(1);
            if (watcher.check(now(), 0))
                return true;
        }
        return false;
    }

    // A key after `pause`, told to the watcher first as the simulator does.
    static bool key(StuckWatcher& watcher, stage::KeyCode code, double pause = 0.5)
    {
        if (watch(watcher, pause))
            return true;
        watcher.noteKey(code);
        director().dispatchKey(code, true);
        director().dispatchKey(code, false);
        return watch(watcher, kFrame);
    }

    static stage::Sprite* addSpinner(stage::Node* parent)
    {
        stage::RefPtr<stage::Sprite> wheel = stage::Sprite::create("item.png");
        wheel->setPosition(960, 540);
        wheel->runAction(stage::RepeatForever::create(stage::Rotate::by(2.0f, 360).get()).get());
        parent->addChild(wheel.get(), 5);
        return wheel.get();
    }

    static stage::Label* addText(stage::Node* parent, const std::string& text)
    {
        stage::RefPtr<stage::Label> label = stage::Label::createWithTTF(
            text, stage::FontRegistry::getInstance().getFallbackFontFile(), 30, stage::Size(600, 60));
        label->setPosition(960, 300);
        parent->addChild(label.get(), 5);
        return label.get();
    }

    static StuckWatcher::Limits shortLimits()
    {
        StuckWatcher::Limits limits;
        limits.spinnerSeconds = 5;
        limits.loadingSeconds = 4;
        limits.paymentPendingSeconds = 4;
        limits.ignoredSeconds = 3;
        limits.ignoredKeys = 4;
        return limits;
    }

    ProbeScreen* screen = nullptr;
};

TEST_F(StuckWatcherTest, AScreenThatTakesKeysWithItemsButNoFocusIsStuckPastTheGrace)
{
    Screen::s_focusFallback = false;
    addItem(screen, stage::Vec2(300, 300));
    StuckWatcher watcher;
    EXPECT_FALSE(watch(watcher, 1.5)) << "within the grace";
    ASSERT_TRUE(watch(watcher, 1.0));
    EXPECT_EQ(watcher.finding().kind, "no-focus");
    EXPECT_EQ(watcher.finding().screen, HOME_PAGE_SCREEN);
}

TEST_F(StuckWatcherTest, TheFocusFallBackAScreenWithoutKeysAndAScreenWithoutItemsAreNotStuck)
{
    {
        // The core's own fall-back focuses the item after half a second.
        addItem(screen, stage::Vec2(300, 300));
        StuckWatcher watcher;
        EXPECT_FALSE(watch(watcher, 4)) << watcher.finding().what;
        EXPECT_NE(screen->getFocusButton(), nullptr);
    }
    {
        Screen::s_focusFallback = false;
        ProbeScreen* keyless = show(stage::make<ProbeScreen>());
        addItem(keyless, stage::Vec2(300, 300));
        keyless->setKeyboardEnabled(false);
        StuckWatcher watcher;
        EXPECT_FALSE(watch(watcher, 4)) << watcher.finding().what;
    }
    {
        show(stage::make<ProbeScreen>());
        StuckWatcher watcher;
        EXPECT_FALSE(watch(watcher, 4)) << watcher.finding().what;
    }
}

TEST_F(StuckWatcherTest, ASpinnerOrALoadingTextShownPastItsLimitIsStuck)
{
    struct Case {
        const char* name;
        std::function<void(Screen*)> build;
        double foundAfter;  // 0: never within 8 s
    };
    const Case cases[] = {
        {"a spinner", [](Screen* on) { addSpinner(on); }, 5},
        {"a picture that does not turn",
         [](Screen* on) {
             stage::RefPtr<stage::Sprite> still = stage::Sprite::create("item.png");
             on->addChild(still.get());
         },
         0},
        {"a spinner hidden after three seconds",
         [](Screen* on) {
             stage::Sprite* wheel = addSpinner(on);
             wheel->scheduleOnce([wheel](float) { wheel->setVisible(false); }, 3.0f, "hide");
         },
         0},
        {"a spinner under a dialog",
         [](Screen* on) {
             addSpinner(on);
             stage::RefPtr<ProbeScreen> dialog = stage::make<ProbeScreen>(ERROR_HINT_SCREEN);
             ASSERT_TRUE(dialog->init());
             on->addScreen(dialog.get());
         },
         0},
        {"the loading text", [](Screen* on) { addText(on, Texts::display(TextId::GuideLoading)); },
         4},
        {"the payment pending text",
         [](Screen* on) { addText(on, Texts::display(TextId::PaymentPending)); }, 4},
        {"another text", [](Screen* on) { addText(on, "Tips"); }, 0},
    };
    for (const Case& c : cases) {
        ProbeScreen* on = show(stage::make<ProbeScreen>());
        c.build(on);
        StuckWatcher watcher(shortLimits());
        const double start = now();
        const bool found = watch(watcher, 8);
        if (c.foundAfter == 0) {
            EXPECT_FALSE(found) << c.name << ": " << watcher.finding().what;
            continue;
        }
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(watcher.finding().kind, "wait") << c.name;
        EXPECT_NEAR(watcher.finding().at - start, c.foundAfter, 0.6) << c.name;
    }
}

TEST_F(StuckWatcherTest, KeysThatChangeNothingAreStuckOnceOkAndBackWereTried)
{
    MySprite* item = addItem(screen, stage::Vec2(300, 300));
    ASSERT_TRUE(screen->changeFocus(item));
    {
        // One item: the arrows have nowhere to go, OK and Back do nothing here.
        StuckWatcher watcher(shortLimits());
        bool found = false;
        for (stage::KeyCode code : {stage::KeyCode::Left, stage::KeyCode::DpadCenter, stage::KeyCode::Right,
                                    stage::KeyCode::Back, stage::KeyCode::Up, stage::KeyCode::Down,
                                    stage::KeyCode::Left, stage::KeyCode::Right, stage::KeyCode::Up})
            found = found || key(watcher, code);
        ASSERT_TRUE(found);
        EXPECT_EQ(watcher.finding().kind, "keys-ignored");
        EXPECT_GT(screen->backCalls, 0) << "Back reached the screen";
    }
    {
        // Without OK: a dialog whose one button is the way on is not stuck.
        StuckWatcher watcher(shortLimits());
        bool found = false;
        for (int round = 0; round < 3; ++round) {
            for (stage::KeyCode code : {stage::KeyCode::Left, stage::KeyCode::Back, stage::KeyCode::Right})
                found = found || key(watcher, code);
        }
        EXPECT_FALSE(found) << watcher.finding().what;
    }
    {
        // A key that changes a text on screen is a key acted on.
        stage::Label* counter = addText(screen, "0");
        StuckWatcher watcher(shortLimits());
        bool found = false;
        int presses = 0;
        for (int round = 0; round < 3; ++round) {
            for (stage::KeyCode code : {stage::KeyCode::Left, stage::KeyCode::DpadCenter, stage::KeyCode::Back}) {
                found = found || key(watcher, code);
                counter->setString(std::to_string(++presses));
            }
        }
        EXPECT_FALSE(found) << watcher.finding().what;
    }
}

TEST_F(StuckWatcherTest, AFrameOverASecondIsStuck)
{
    StuckWatcher sound;
    EXPECT_FALSE(sound.check(now(), 999.0));
    StuckWatcher slow;
    ASSERT_TRUE(slow.check(now(), 1001.0));
    EXPECT_EQ(slow.finding().kind, "slow-frame");
    EXPECT_TRUE(slow.check(now(), 0)) << "a finding stays";
}

}  // namespace
