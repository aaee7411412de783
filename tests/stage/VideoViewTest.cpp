// The video view with simulated media ("sim-video://", no decoding): the
// order and timing of its events on the virtual clock, the media length taken
// from the URL, refused URLs, and the stand-in frame it draws (a progress bar
// that grows, nothing while hidden).
#include "PictureTest.h"

#include "stage/Director.h"
#include "stage/Scene.h"
#include "stage/VideoView.h"

#include <cmath>
#include <string>
#include <vector>

using namespace stage;
using picturetest::PictureTest;

namespace {

// Events are recorded as strings such as "playing@1", the event's name joined to the number of the
// frame that delivered it, so one comparison covers kind, order and timing. The fixture's frames()
// raises its counter and then steps the director, and the listener set up with the view reads that
// counter. Calls like play() and pause() change the view's state at once while their events wait
// for the next step, so tests check state right after a call and events only after frames(). The
// URL tests need little more than a view, and the picture tests probe pixels of the rendered
// scene.
constexpr float kFrame = 1.0f / 60.0f;

// Frames of 1/60 s needed to play `seconds`, counted the way the frames add
// up: in single-precision steps.
int framesFor(double seconds)
{
    int frames = 0;
    double played = 0;
    // The small slack keeps rounding in the sum from costing an extra frame. One second gives 60:
    // after 59 steps the sum is about 0.983, and after 60 it has reached 1.
    while (played < seconds - 1e-6) {
        played += double(kFrame);
        ++frames;
    }
    return frames;
}

const char* nameOf(VideoEventType event)
{
    // There is no default case, so compilers that check switches over enums can point out an event
    // type added later. The return below covers values outside the enum.
    switch (event) {
    case VideoEventType::Playing: return "playing";
    case VideoEventType::Paused: return "paused";
    case VideoEventType::Stopped: return "stopped";
    case VideoEventType::Completed: return "completed";
    case VideoEventType::Failed: return "failed";
    }
    return "?";
}

class VideoViewTest : public PictureTest {
protected:
    void SetUp() override
    {
        PictureTest::SetUp();
        Director& director = Director::getInstance();
        // The director is a singleton and may still hold a scene from an earlier test.
        director.reset();
        // Each step then advances time by a fixed amount, which makes the frame numbers in the
        // expectations repeatable.
        director.useVirtualClock();
        scene = Scene::create();
        director.runWithScene(scene);
        view = VideoView::create();
        ASSERT_TRUE(view);
        view->setEventListener([this](VideoView* sender, VideoEventType event) {
            // The listener gets a plain pointer, which must be the very view it was set on.
            EXPECT_EQ(sender, view.get());
            events.push_back(std::string(nameOf(event)) + "@" + std::to_string(frame));
        });
        scene->addChild(view);
    }

    void TearDown() override
    {
        // The test's references go first, while the fixture that the listener captured still
        // exists, and the reset then makes the director let go of the scene.
        view = nullptr;
        scene = nullptr;
        Director::getInstance().reset();
        PictureTest::TearDown();
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            // Counted before the step, so events delivered in the first step read frame 1, and a
            // call made after n frames reports on frame n + 1.
            ++frame;
            Director::getInstance().mainLoopStep();
        }
    }

    RefPtr<Scene> scene;
    RefPtr<VideoView> view;
    std::vector<std::string> events;  // "event@frame"
    int frame = 0;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(VideoViewTest, PlaysForTheLengthInTheUrlAndThenCompletes)
{
    view->setURL("sim-video://intro?length=2.5");
    EXPECT_DOUBLE_EQ(view->getDuration(), 2.5);
    view->play();
    EXPECT_TRUE(view->isPlaying());
    EXPECT_TRUE(events.empty()) << "events wait for the next frame";

    // 150 frames. The test stops one short of the end and then takes the last one by itself, which
    // pins completion to a single frame.
    int length = framesFor(2.5);
    frames(length - 1);
    EXPECT_EQ(events, Events{"playing@1"});
    EXPECT_TRUE(view->isPlaying());
    EXPECT_LT(view->getCurrentTime(), 2.5);

    frames(1);
    EXPECT_EQ(events, (Events{"playing@1", "completed@" + std::to_string(length)}));
    EXPECT_FALSE(view->isPlaying());
    EXPECT_EQ(view->getState(), VideoView::State::Completed);
    // The single-precision steps add up to slightly more than 2.5, so the position has to be held
    // at the length for this to match.
    EXPECT_DOUBLE_EQ(view->getCurrentTime(), 2.5);

    frames(120);
    EXPECT_EQ(events.size(), 2u) << "a completed view stays quiet";
}

TEST_F(VideoViewTest, PauseKeepsThePositionAndResumeGoesOnFromIt)
{
    view->setURL("sim-video://trailer?length=3");
    view->play();
    frames(60);
    view->pause();
    double pausedAt = view->getCurrentTime();
    EXPECT_NEAR(pausedAt, 1.0, 1e-4);
    EXPECT_FALSE(view->isPlaying());

    frames(300);
    // Five seconds of frames pass without moving the position, so a pause must not merely postpone
    // the time that went by.
    EXPECT_DOUBLE_EQ(view->getCurrentTime(), pausedAt);
    EXPECT_EQ(events, (Events{"playing@1", "paused@61"}));

    view->resume();
    // This frame delivers the event and also plays on: it is the 61st frame of playback.
    frames(1);
    EXPECT_EQ(events.back(), "playing@361");
    // The remaining two seconds, not three.
    frames(framesFor(3.0) - 60 - 2);
    // One frame before the end: 60 frames before the pause, one on resuming and 118 since make 179
    // of 180.
    EXPECT_EQ(events.back(), "playing@361");
    frames(1);
    // 361 + 180 - 60 - 1 = 480. Frames 361 to 480 are the 120 that were still missing after the
    // first 60.
    EXPECT_EQ(events.back(), "completed@" + std::to_string(361 + framesFor(3.0) - 60 - 1));
}

TEST_F(VideoViewTest, PlayOnAPausedViewResumesInsteadOfRestarting)
{
    view->setURL("sim-video://a?length=5");
    view->play();
    frames(90);
    view->pause();
    // Pause and play fall between the same two frames, so both events arrive on frame 91, in the
    // order of the calls. Playback loses no frame: 90 before and one after make 91.
    view->play();
    frames(1);
    EXPECT_NEAR(view->getCurrentTime(), 91.0 / 60.0, 1e-4);
    EXPECT_EQ(events, (Events{"playing@1", "paused@91", "playing@91"}));
}

TEST_F(VideoViewTest, StopReturnsToTheStartAndPlayBeginsAgain)
{
    view->setURL("sim-video://a?length=5");
    view->play();
    frames(30);
    view->stop();
    // The position returns to zero at once, before the stop event is delivered.
    EXPECT_EQ(view->getCurrentTime(), 0);
    EXPECT_FALSE(view->isPlaying());
    frames(1);
    EXPECT_EQ(events, (Events{"playing@1", "stopped@31"}));

    view->play();
    frames(1);
    EXPECT_NEAR(view->getCurrentTime(), kFrame, 1e-6);
    EXPECT_EQ(events.back(), "playing@32");
}

TEST_F(VideoViewTest, CallsThatChangeNothingSendNoEvent)
{
    view->setURL("sim-video://a?length=5");
    // The view has a URL but was never started, so there is nothing to pause, resume or stop.
    view->pause();
    view->resume();
    view->stop();
    frames(5);
    EXPECT_TRUE(events.empty());
}

TEST_F(VideoViewTest, PlayOnAPlayingViewGoesOnAndReportsPlayingAgain)
{
    view->setURL("sim-video://a?length=5");
    view->play();
    frames(30);
    view->play();
    frames(1);
    EXPECT_NEAR(view->getCurrentTime(), 31.0 / 60.0, 1e-4) << "no restart";
    // The repeated call is reported although the state did not change, so a listener must accept a
    // second "playing" with no pause in between.
    EXPECT_EQ(events, (Events{"playing@1", "playing@31"}));
}

TEST_F(VideoViewTest, ReplayingACompletedVideoStartsFromTheBeginning)
{
    // How a looping owner reacts to the end: the same URL again, then play.
    view->setURL("sim-video://loop?length=1");
    // Replaces the fixture's listener. It changes the URL and starts playback from inside the
    // callback, so the view must cope with being changed while it delivers an event.
    view->setEventListener([this](VideoView* sender, VideoEventType event) {
        events.push_back(std::string(nameOf(event)) + "@" + std::to_string(frame));
        if (event == VideoEventType::Completed) {
            sender->setURL("sim-video://loop?length=1");
            sender->play();
        }
    });
    view->play();
    frames(framesFor(1.0) * 2);
    // Completed on frame 60, playing again on 61, completed on 120. The second completion starts
    // yet another round, but its event would only come on frame 121, after the test has stopped.
    EXPECT_EQ(events, (Events{"playing@1", "completed@" + std::to_string(framesFor(1.0)),
                              "playing@" + std::to_string(framesFor(1.0) + 1),
                              "completed@" + std::to_string(2 * framesFor(1.0))}));
}

TEST_F(VideoViewTest, ANewUrlEndsThePlaybackQuietly)
{
    view->setURL("sim-video://first?length=5");
    view->play();
    frames(30);
    view->setURL("sim-video://second?length=2");
    // Setting a URL does not start playback. The position is back at zero and play() has to be
    // called again.
    EXPECT_FALSE(view->isPlaying());
    EXPECT_EQ(view->getCurrentTime(), 0);
    EXPECT_EQ(view->getVideoName(), "second");
    frames(10);
    // No "stopped" for the first video: an owner that changes the URL learns of the end only by
    // having caused it.
    EXPECT_EQ(events, Events{"playing@1"});
    view->play();
    frames(framesFor(2.0));
    // 30 frames of the first video and ten idle ones come before the 120 of the second, so it
    // completes on frame 160.
    EXPECT_EQ(events.back(), "completed@" + std::to_string(40 + framesFor(2.0)));
}

TEST_F(VideoViewTest, AMediaShorterThanAFrameReportsBothEventsInOrder)
{
    view->setURL("sim-video://blip?length=0.001");
    view->play();
    frames(1);
    // One frame is about 0.0167 s, far longer than the media. The start must still be reported,
    // and ahead of the end.
    EXPECT_EQ(events, (Events{"playing@1", "completed@1"}));
}

TEST_F(VideoViewTest, SeekMovesAPlaybackWithinTheMedia)
{
    view->setURL("sim-video://a?length=4");
    view->seekTo(2);  // idle: nothing to move
    EXPECT_EQ(view->getCurrentTime(), 0);
    view->play();
    frames(1);
    view->seekTo(3.5);
    EXPECT_DOUBLE_EQ(view->getCurrentTime(), 3.5);
    view->seekTo(-1);
    // Positions before the start are held at zero.
    EXPECT_DOUBLE_EQ(view->getCurrentTime(), 0);
    view->seekTo(100);
    frames(1);
    // A seek past the end does not complete the video by itself; the next frame does, through the
    // ordinary path that sends the event.
    EXPECT_EQ(events.back(), "completed@2");
}

TEST_F(VideoViewTest, AHiddenViewKeepsPlayingAndStillCompletes)
{
    view->setURL("sim-video://a?length=2");
    view->play();
    frames(30);
    view->setVisible(false);
    frames(30);
    // 30 visible and 30 hidden frames make one second, so hiding stops only the drawing and not
    // the clock.
    EXPECT_NEAR(view->getCurrentTime(), 1.0, 1e-4);
    frames(framesFor(2.0) - 60);
    EXPECT_EQ(events.back(), "completed@" + std::to_string(framesFor(2.0)));
}

TEST_F(VideoViewTest, AViewOutsideTheRunningSceneDoesNotAdvance)
{
    view->setURL("sim-video://a?length=2");
    view->play();
    // The fixture's own reference keeps the view alive outside the scene.
    view->removeFromParent();
    frames(30);
    EXPECT_EQ(view->getCurrentTime(), 0);
    // Even the queued "playing" waits, because the view handles its events only as part of the
    // running scene.
    EXPECT_TRUE(events.empty());
    scene->addChild(view);
    frames(1);
    EXPECT_EQ(events, Events{"playing@31"});
    // Only the one frame since its return counts. The 30 frames spent outside are not made up for.
    EXPECT_NEAR(view->getCurrentTime(), kFrame, 1e-6);
}

TEST_F(VideoViewTest, AListenerMayRemoveTheViewItIsToldAbout)
{
    view->setURL("sim-video://a?length=1");
    int calls = 0;
    view->setEventListener([&](VideoView* sender, VideoEventType) {
        ++calls;
        // By the time this runs, the scene's reference is the last one, so removing the view would
        // destroy it in the middle of its own event delivery unless something holds it until then.
        sender->removeFromParent();
    });
    view->play();
    // Queues a second event behind the first, so that one is still waiting when the listener
    // removes the view.
    view->pause();
    view = nullptr;  // the scene holds the last reference
    frames(2);
    EXPECT_EQ(calls, 2) << "both queued events reach the listener";
    // The second call removes a view that no longer has a parent, which must do no harm.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// Media length from the URL: a "length" query parameter written out as a
// finite positive number of seconds, anywhere in the query; 10 s otherwise.
namespace {

struct VideoLengthCase {
    const char* name;
    const char* url;
    // The expected duration. A value of 10 in a case with a length parameter means that the
    // parameter was rejected.
    double seconds;
    const char* videoName;
};

}  // namespace

// No scene or director is needed, since the duration is known as soon as the URL is set.
class VideoLength : public ::testing::TestWithParam<VideoLengthCase> {};

TEST_P(VideoLength, IsReadFromTheQuery)
{
    const VideoLengthCase& c = GetParam();
    RefPtr<VideoView> view = VideoView::create();
    view->setURL(c.url);
    // An unusable length does not make the URL invalid; it only falls back to the default
    // duration.
    EXPECT_TRUE(view->isURLValid());
    EXPECT_DOUBLE_EQ(view->getDuration(), c.seconds);
    EXPECT_EQ(view->getVideoName(), c.videoName);
}

// Some cases mark where parsing must stop: the fragment is no part of the value, "5s" is rejected
// whole instead of being read as 5, and "lengthy" must not match by its prefix. "%31%35" decodes
// to "15". The expected names show that the name is the last part of the path, percent-decoded,
// with a trailing slash ignored.
INSTANTIATE_TEST_SUITE_P(
    Urls, VideoLength,
    ::testing::Values(VideoLengthCase{"Decimal", "sim-video://intro?length=12.5", 12.5, "intro"},
                      VideoLengthCase{"NoQuery", "sim-video://intro", 10, "intro"},
                      VideoLengthCase{"AmongOtherParameters", "sim-video://v/clip.mp4?a=1&length=3&b=2", 3, "clip.mp4"},
                      VideoLengthCase{"BeforeAFragment", "sim-video://x?length=2.5#start", 2.5, "x"},
                      VideoLengthCase{"PercentEncoded", "sim-video://x?length=%31%35", 15, "x"},
                      VideoLengthCase{"NotANumber", "sim-video://x?length=abc", 10, "x"},
                      VideoLengthCase{"TrailingGarbage", "sim-video://x?length=5s", 10, "x"},
                      VideoLengthCase{"Empty", "sim-video://x?length=", 10, "x"},
                      VideoLengthCase{"Zero", "sim-video://x?length=0", 10, "x"},
                      VideoLengthCase{"Negative", "sim-video://x?length=-4", 10, "x"},
                      VideoLengthCase{"Infinite", "sim-video://x?length=inf", 10, "x"},
                      VideoLengthCase{"NaN", "sim-video://x?length=nan", 10, "x"},
                      VideoLengthCase{"OtherParameterWithTheSamePrefix", "sim-video://x?lengthy=5", 10, "x"},
                      VideoLengthCase{"DecodedName", "sim-video://videos/%E5%AE%A3%E4%BC%A0/?length=1", 1,
                                 "\xE5\xAE\xA3\xE4\xBC\xA0"}),
    [](const ::testing::TestParamInfo<VideoLengthCase>& info) { return std::string(info.param.name); });

namespace {

struct InvalidUrlCase {
    const char* name;
    const char* url;
};

}  // namespace

// Built on the view fixture so that the listener is in place and can show that nothing is sent.
class InvalidVideoUrl : public VideoViewTest, public ::testing::WithParamInterface<InvalidUrlCase> {};

TEST_P(InvalidVideoUrl, IsRefusedWithALogLineAndNoEvent)
{
    // Opened before the URL is set, so the count covers both setURL() and play(): the refusal is
    // logged once in total, not once for each.
    LogCapture log;
    view->setURL(GetParam().url);
    EXPECT_FALSE(view->isURLValid());
    // Zero, and not the ten seconds that a valid URL without a length would get.
    EXPECT_EQ(view->getDuration(), 0);
    view->play();
    EXPECT_FALSE(view->isPlaying());
    frames(30);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(view->getCurrentTime(), 0);
    EXPECT_EQ(log.count("VideoView: cannot play"), 1u);
}

// The last two cases are well formed and still refused: one has a scheme that the view does not
// play, the other names a host for a file.
INSTANTIATE_TEST_SUITE_P(Urls, InvalidVideoUrl,
                         ::testing::Values(InvalidUrlCase{"Empty", ""}, InvalidUrlCase{"BareName", "intro.mp4"},
                                           InvalidUrlCase{"NoScheme", "://intro"},
                                           InvalidUrlCase{"NothingAfterScheme", "sim-video://"},
                                           InvalidUrlCase{"BlankInScheme", "sim video://intro"},
                                           InvalidUrlCase{"SchemeStartsWithDigit", "1video://intro"},
                                           InvalidUrlCase{"LineBreak", "sim-video://in\ntro"},
                                           InvalidUrlCase{"SchemeNoViewPlays", "rtsp://cdn.test/intro"},
                                           InvalidUrlCase{"FileOnAnotherHost", "file://server/share/intro.mp4"}),
                         [](const ::testing::TestParamInfo<InvalidUrlCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(VideoViewTest, TheLogNeverShowsTheQueryOfARefusedUrl)
{
    LogCapture log;
    view->setURL("not a url?token=secret");
    view->play();
    // A fatal check, because the next line reads the first entry.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].find("secret"), std::string::npos) << log.lines()[0];
}

// The poster frame.

namespace {

// Strong in red and without green, so it can be taken neither for the dark panel nor for the
// progress colour.
const Color4B kBackground(255, 0, 255, 255);

}  // namespace

class VideoViewPicture : public VideoViewTest {
protected:
    void SetUp() override
    {
        VideoViewTest::SetUp();
        // With the anchor and position at the origin, the view fills a 320 x 180 picture exactly,
        // and its own coordinates can be used as pixel coordinates.
        view->setAnchorPoint(Vec2(0, 0));
        view->setPosition(Vec2(0, 0));
        view->setContentSize(Size(320, 180));
    }

    // The colour in the middle of the progress track at a fraction of its length.
    Color4B trackAt(const Image& picture, double fraction)
    {
        Rect track = view->getProgressTrackRect();
        // Rounded down to a whole pixel: on a track starting at 40 with a width of 240, a quarter
        // gives 100. A fraction of 1 would land one pixel past the track, so callers stay below
        // it.
        int x = int(track.getMinX() + track.size.width * fraction);
        int y = int(track.getMidY());
        return at(picture, x, y);
    }

    // Ranges instead of one exact colour, so small differences in shading do not matter.
    static bool isProgressColour(Color4B c) { return c.b > 200 && c.g > 150 && c.r < 90; }
};

TEST_F(VideoViewPicture, TheProgressBarGrowsWithThePlayback)
{
    view->setURL("sim-video://intro?length=4");
    Rect track = view->getProgressTrackRect();
    // The probes need a track of some width: at 200 pixels, 0.02 of the length is four pixels from
    // the edge.
    ASSERT_GT(track.size.width, 200);
    EXPECT_TRUE(Rect(0, 0, 320, 180).containsPoint(track.origin));

    const Image& before = render(scene, 320, 180, kBackground);
    for (double f : {0.02, 0.5, 0.98})
        EXPECT_FALSE(isProgressColour(trackAt(before, f))) << "no progress before playing, at " << f;

    view->play();
    // 60 of the 240 frames in four seconds. The probes at 0.23 and 0.27 lie closely on either side
    // of the 0.25 where the bar must end.
    frames(60);  // a quarter
    const Image& quarter = render(scene, 320, 180, kBackground);
    EXPECT_TRUE(isProgressColour(trackAt(quarter, 0.1)));
    EXPECT_TRUE(isProgressColour(trackAt(quarter, 0.23)));
    EXPECT_FALSE(isProgressColour(trackAt(quarter, 0.27)));
    EXPECT_FALSE(isProgressColour(trackAt(quarter, 0.6)));

    frames(120);  // three quarters
    const Image& threeQuarters = render(scene, 320, 180, kBackground);
    EXPECT_TRUE(isProgressColour(trackAt(threeQuarters, 0.6)));
    EXPECT_TRUE(isProgressColour(trackAt(threeQuarters, 0.73)));
    EXPECT_FALSE(isProgressColour(trackAt(threeQuarters, 0.77)));

    frames(60);
    const Image& done = render(scene, 320, 180, kBackground);
    // The video has just completed, and the bar must stay full instead of vanishing or starting
    // over.
    EXPECT_TRUE(isProgressColour(trackAt(done, 0.99)));
}

TEST_F(VideoViewPicture, TheFrameIsADarkPanelWithTheNameInTheMiddle)
{
    view->setURL("sim-video://Trailer?length=4");
    const Image& picture = render(scene, 320, 180, kBackground);
    // The corners are panel, not background.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{2, 2}, {317, 2}, {2, 177}, {317, 177}}) {
        Color4B c = at(picture, x, y);
        // The brightest channel is what counts, so a strongly tinted panel would fail as well as a
        // light one.
        EXPECT_LT(std::max({c.r, c.g, c.b}), 60) << "dark panel at (" << x << ", " << y << ")";
        EXPECT_NE(c, kBackground);
    }
    // Light text around the centre, none near the top.
    int light = 0, lightNearTop = 0;
    // Each comparison adds 0 or 1, so the sums count the light pixels. This block is the middle
    // 160 x 60 of the picture.
    for (int y = 60; y < 120; ++y)
        for (int x = 80; x < 240; ++x)
            light += at(picture, x, y).r > 150;
    // Rows count upwards from the bottom, so this strip lies near the top edge.
    for (int y = 150; y < 175; ++y)
        for (int x = 0; x < 320; ++x)
            lightNearTop += at(picture, x, y).r > 150;
    EXPECT_GT(light, 50);
    EXPECT_EQ(lightNearTop, 0);
}

TEST_F(VideoViewPicture, AHiddenViewDrawsNothing)
{
    view->setURL("sim-video://intro?length=4");
    view->play();
    frames(60);
    view->setVisible(false);
    const Image& picture = render(scene, 320, 180, kBackground);
    // A grid with a step of seven pixels covers the whole picture at 1196 points instead of 57600.
    for (int y = 0; y < 180; y += 7)
        for (int x = 0; x < 320; x += 7)
            ASSERT_TRUE(pixelIs(picture, x, y, kBackground));
    view->setVisible(true);
    const Image& shown = render(scene, 320, 180, kBackground);
    // The bar reaches 0.25 after 60 of 240 frames, so 0.2 lies inside it.
    EXPECT_TRUE(isProgressColour(trackAt(shown, 0.2))) << "the position was kept while hidden";
}

TEST_F(VideoViewPicture, KeepingTheAspectRatioLetterboxesTheFrame)
{
    // A square view is far from the shape of the frame, so stretching and keeping the ratio give
    // clearly different pictures.
    view->setContentSize(Size(320, 320));
    view->setURL("sim-video://intro?length=4");
    const Image& stretched = render(scene, 320, 320, kBackground);
    // Without the option the frame fills the whole view, so this spot shows panel, which must not
    // be pure black.
    EXPECT_FALSE(pixelIs(stretched, 160, 20, Color4B(0, 0, 0, 255)));

    view->setKeepAspectRatioEnabled(true);
    Rect frameArea = view->getFrameRect();
    EXPECT_FLOAT_EQ(frameArea.size.width, 320);
    EXPECT_FLOAT_EQ(frameArea.size.height, 180);
    // At 16:9, a width of 320 gives a height of 180. The remaining 140 are split evenly, which
    // puts the frame at 70 to 250.
    EXPECT_FLOAT_EQ(frameArea.origin.y, 70);
    const Image& kept = render(scene, 320, 320, kBackground);
    // The bands are painted black by the view and do not let the background through. Rows 20 and
    // 300 lie in the lower and upper band, and row 80 lies inside the frame.
    EXPECT_TRUE(pixelIs(kept, 160, 20, Color4B(0, 0, 0, 255)));
    EXPECT_TRUE(pixelIs(kept, 160, 300, Color4B(0, 0, 0, 255)));
    EXPECT_FALSE(pixelIs(kept, 160, 80, Color4B(0, 0, 0, 255)));
}

TEST_F(VideoViewPicture, TheNodeOpacityFadesTheFrame)
{
    view->setURL("sim-video://intro?length=4");
    view->setOpacity(0);
    const Image& picture = render(scene, 320, 180, kBackground);
    EXPECT_TRUE(pixelIs(picture, 5, 5, kBackground));
    // The centre is checked as well as a corner because the name is drawn there, and it has to
    // fade together with the panel.
    EXPECT_TRUE(pixelIs(picture, 160, 90, kBackground));
}
