// The video view playing a real clip from a file on the virtual clock: every
// frame decoded once and shown at its time, the events in order, pause and
// resume, a hidden view that plays on without a decoder, the decoder let go
// whenever nothing can be seen, and the same pictures on every run.
#include "VideoFixture.h"

#include "stage/Texture.h"
#include "stage/VideoDecoder.h"

#include <chrono>
#include <cmath>

using namespace videotest;
using nimbarra::service::TrailerDescription;
using stage::VideoView;

namespace {

using Events = std::vector<std::string>;

// Frames of 1/60 s until the playback has run `seconds`, counted the way the
// frames add up: in single-precision steps.
int framesFor(double seconds)
{
    // For 2.0 this gives 120. The single-precision step is slightly more than 1/60, so 120 of them
    // add up to just over 2; the 1e-6 keeps a sum that falls short by rounding from costing one
    // more frame.
    int frames = 0;
    double played = 0;
    while (played < seconds - 1e-6) {
        played += double(1.0f / 60.0f);
        ++frames;
    }
    return frames;
}

// The marker clip's frame due after `uiFrames` frames of playing.
int dueFrame(int uiFrames)
{
    // After 30 steps the position is 0.5 s, which is 12.5 clip frames, so frame 12 is due. After
    // 120 steps the result would be 50, one past the end, and is held at 49.
    const double position = uiFrames * double(1.0f / 60.0f);
    return std::min(markerSpec().frameCount() - 1, int(std::floor(position * markerSpec().framesPerSecond + 1e-9)));
}

}  // namespace

TEST_F(VideoTest, TheDecoderDeliversEveryFrameOnceAtTheAskedSizeAndEndsWithTheClip)
{
    stage::VideoDecoder::Settings settings;
    settings.location = clipPath("marker.mp4");
    settings.width = 160;
    settings.height = 90;
    stage::VideoDecoder decoder(settings);
    int delivered = 0;
    stage::VideoDecoder::Take take;
    // Asks 124 times, at 60 a second, for a clip of 25 frames a second. Most asks fall within a
    // frame already handed over and must bring none, which is why the count can come to exactly
    // 50. The last few asks lie at or past 2 s, so that the end is reported.
    for (int i = 0; i <= framesFor(2.0) + 3; ++i) {
        // The wait is real time, not clip time: it gives the decoding thread up to five seconds to
        // settle what belongs to this moment, so a slow machine does not change the result.
        take = decoder.take(i * double(kFrame), std::chrono::seconds(5));
        ASSERT_TRUE(take.settled) << "at frame " << i;
        if (take.frame) {
            ++delivered;
            EXPECT_EQ(take.frame->getPixelsWide(), 160);
            EXPECT_EQ(take.frame->getPixelsHigh(), 90);
        }
    }
    EXPECT_EQ(delivered, markerSpec().frameCount());
    EXPECT_EQ(take.status, stage::VideoDecoder::Status::Ended);
    EXPECT_DOUBLE_EQ(take.end, 2.0);
    EXPECT_DOUBLE_EQ(take.duration, 2.0);
    EXPECT_EQ(take.videoWidth, 320);
    EXPECT_EQ(take.videoHeight, 180);
}

TEST_F(VideoTest, ShowsTheFrameOfEachMomentOfTheVirtualClock)
{
    view->setURL(clipPath("marker.mp4"));
    EXPECT_TRUE(view->isURLValid());
    view->play();
    EXPECT_EQ(shownFrame(), -1) << "nothing before the first update";
    for (int at : {1, 2, 12, 30, 61, 100, 119}) {
        // The moments are absolute and frames() takes a difference; this works because the
        // fixture's counter starts at 0 in each test.
        frames(at - frame);
        SCOPED_TRACE("after " + std::to_string(at) + " frames");
        EXPECT_EQ(shownFrame(), dueFrame(at));
    }
    EXPECT_DOUBLE_EQ(view->getDuration(), 2.0);
}

TEST_F(VideoTest, ReportsPlayingThenCompletedAtTheClipsEndAndPlaysAgainFromTheStart)
{
    view->setURL("file://" + clipPath("marker.mp4"));
    view->play();
    // Five steps beyond the end show that completion is reported once, at step 120, and that
    // nothing follows it.
    frames(framesFor(2.0) + 5);
    const int end = framesFor(2.0);
    EXPECT_EQ(events, (Events{"playing@1", "completed@" + std::to_string(end)}));
    EXPECT_EQ(view->getState(), VideoView::State::Completed);
    // Exactly 2.0, although the added steps come to slightly more: the time is held at the clip's
    // length.
    EXPECT_DOUBLE_EQ(view->getCurrentTime(), 2.0);
    EXPECT_FALSE(view->hasDecoder());
    EXPECT_EQ(shownFrame(), markerSpec().frameCount() - 1) << "the last picture stays";

    view->play();
    // One step into the second run the position is 1/60 s, still within frame 0. Had the view gone
    // on from the end, frame 49 would show.
    frames(1);
    EXPECT_EQ(events.back(), "playing@" + std::to_string(frame));
    EXPECT_EQ(shownFrame(), 0);
}

TEST_F(VideoTest, PauseHoldsThePictureAndResumeGoesOnFromIt)
{
    view->setURL(clipPath("marker.mp4"));
    view->play();
    frames(30);
    view->pause();
    const double pausedAt = view->getCurrentTime();
    frames(60);
    EXPECT_EQ(view->getCurrentTime(), pausedAt);
    EXPECT_EQ(shownFrame(), dueFrame(30));
    EXPECT_TRUE(view->hasDecoder()) << "a paused picture is still shown";

    view->resume();
    // The clip has 90 steps left after the 30 played. The 60 paused steps do not count towards it,
    // so completion comes at 90 + 120 - 30 = 180.
    frames(framesFor(2.0) - 30 + 5);
    EXPECT_EQ(events, (Events{"playing@1", "paused@31", "playing@91", "completed@" + std::to_string(90 + framesFor(2.0) - 30)}));
}

TEST_F(VideoTest, AHiddenViewPlaysOnWithoutADecoderAndShowsWhereItHasGotTo)
{
    view->setURL(clipPath("marker.mp4"));
    view->play();
    frames(30);
    ASSERT_TRUE(view->hasDecoder());
    view->setVisible(false);
    // The decoder and the picture go within the call itself, before any step. Its thread may take
    // longer to end, hence the wait further down.
    EXPECT_FALSE(view->hasDecoder());
    EXPECT_FALSE(view->hasFrame());
    frames(30);
    EXPECT_TRUE(stage::VideoView::waitForDecodersToEnd(std::chrono::seconds(5)));
    EXPECT_TRUE(pixelIs(picture(), 160, 90, kPoster));
    // Thirty steps seen and thirty hidden: the position moves with the clock, not with decoded
    // frames.
    EXPECT_NEAR(view->getCurrentTime(), 60 * double(kFrame), 1e-9);

    view->setVisible(true);
    // The new decoder has to start in the middle of the clip: step 61 is due frame 25, not frame
    // 0.
    frames(1);
    EXPECT_TRUE(view->hasDecoder());
    EXPECT_EQ(shownFrame(), dueFrame(61));
    // Hiding and showing are no pause and resume to the listener, so the first event remains the
    // only one.
    EXPECT_EQ(events, Events{"playing@1"});
}

TEST_F(VideoTest, AHiddenViewStillCompletesOnTime)
{
    view->setURL(clipPath("marker.mp4"));
    view->play();
    frames(10);
    view->setVisible(false);
    // Runs to step 130, ten beyond the end. Completion is still due at step 120, with no picture
    // being decoded to mark the end.
    frames(framesFor(2.0));
    EXPECT_EQ(events, (Events{"playing@1", "completed@" + std::to_string(framesFor(2.0))}));
}

TEST_F(VideoTest, SeekingShowsTheFrameAtTheNewPlace)
{
    view->setURL(clipPath("marker.mp4"));
    view->play();
    frames(10);
    view->seekTo(1.5);
    frames(1);
    // The step after the seek adds its own 1/60 s: 1.5167 s times 25 is 37.9, so frame 37. Without
    // the seek, step 11 would show frame 4.
    EXPECT_EQ(shownFrame(), int(std::floor((1.5 + double(kFrame)) * 25)));
    view->seekTo(99);
    EXPECT_DOUBLE_EQ(view->getCurrentTime(), 2.0) << "clamped to the media";
}

TEST_F(VideoTest, KeepingTheAspectRatioLetterboxesTheVideoByItsOwnShape)
{
    view->setContentSize(stage::Size(320, 320));
    view->setKeepAspectRatioEnabled(true);
    view->setURL(clipPath("marker.mp4"));
    view->play();
    frames(25);
    const stage::Rect frameArea = view->getFrameRect();
    // A 320 x 180 video fills the width of the square view, which leaves (320 - 180) / 2 = 70 rows
    // above and below.
    EXPECT_FLOAT_EQ(frameArea.size.height, 180);
    EXPECT_FLOAT_EQ(frameArea.origin.y, 70);
    const stage::Image& shown = render(scene, 320, 320, kPoster);
    // Rows 20 and 300 lie in the two bars, which are drawn black; the poster must not show through
    // them.
    EXPECT_TRUE(pixelIs(shown, 160, 20, stage::Color4B(0, 0, 0, 255)));
    EXPECT_TRUE(pixelIs(shown, 160, 300, stage::Color4B(0, 0, 0, 255)));
    // The marker is looked for 70 rows down, where the video begins; step 25 is due frame 10.
    EXPECT_EQ(markerFrameIn(shown, markerSpec(), 0, 70), dueFrame(25));
}

namespace {

struct LetGoCase {
    const char* name;
    // A plain function pointer, so the lambdas given for it cannot capture anything; what they
    // need comes in through the view.
    void (*act)(VideoView& view);
    // What hasFrame() must say right after the act, before another step runs.
    bool keepsPicture;
};

// GoogleTest finds this by its name and prints the case's name in place of the struct's raw bytes.
void PrintTo(const LetGoCase& c, std::ostream* out) { *out << c.name; }

}  // namespace

class LettingGo : public VideoTest, public ::testing::WithParamInterface<LetGoCase> {};

TEST_P(LettingGo, EndsTheDecoderAndItsThread)
{
    view->setURL(clipPath("marker.mp4"));
    view->play();
    frames(20);
    ASSERT_TRUE(view->hasDecoder());
    // Exactly one holds because each test's TearDown waits for its decoders to end; one left over
    // from an earlier test would be counted here.
    ASSERT_EQ(stage::VideoView::runningDecoderCount(), 1u);
    GetParam().act(*view);
    EXPECT_FALSE(view->hasDecoder());
    EXPECT_EQ(view->hasFrame(), GetParam().keepsPicture);
    // A few more steps show that the view does not start another decoder by itself after letting
    // go.
    frames(5);
    EXPECT_FALSE(view->hasDecoder());
    EXPECT_TRUE(stage::VideoView::waitForDecodersToEnd(std::chrono::seconds(5)));
    EXPECT_EQ(stage::VideoView::runningDecoderCount(), 0u);
}

// The new URL is set without a play(), so no decoder is due for it. The view taken out of the
// scene stays alive through the fixture's reference, so it can still be asked afterwards.
INSTANTIATE_TEST_SUITE_P(
    Playback, LettingGo,
    ::testing::Values(LetGoCase{"Stop", [](VideoView& v) { v.stop(); }, false},
                      LetGoCase{"NewUrl", [](VideoView& v) { v.setURL("sim-video://other?length=3"); }, false},
                      LetGoCase{"Hidden", [](VideoView& v) { v.setVisible(false); }, false},
                      LetGoCase{"LeavingTheScene", [](VideoView& v) { v.removeFromParent(); }, false}),
    [](const ::testing::TestParamInfo<LetGoCase>& info) { return std::string(info.param.name); });

TEST_F(VideoTest, TwoRunsShowTheSamePicturesByteForByte)
{
    auto run = [this] {
        std::vector<std::string> pictures;
        stage::RefPtr<VideoView> player = VideoView::create();
        player->setAnchorPoint(stage::Vec2(0, 0));
        player->setContentSize(stage::Size(250, 141));
        scene->addChild(player);
        player->setURL(clipPath("marker.mp4"));
        player->play();
        // A size the clip is not made at, so the pictures are converted.
        for (int at : {1, 7, 40, 83, 119}) {
            // Goes by the player's own time, since the fixture's counter has moved on by the
            // second run. Aiming half a step early makes the loop stop after exactly `at` steps,
            // whatever the rounding: for 7 it passes 6.5 steps on the seventh.
            while (player->getCurrentTime() < (at - 0.5) * double(kFrame))
                frames(1);
            pictures.push_back(render(scene, 320, 180, kPoster).encodePng());
        }
        player->removeFromParent();
        return pictures;
    };
    // The fixture's view would otherwise stay in the scene beside the player.
    view->removeFromParent();
    const std::vector<std::string> first = run();
    const std::vector<std::string> second = run();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_TRUE(first[i] == second[i]) << "picture " << i << " differs";
    // Guards against two runs that agree only because nothing plays: steps 7 and 40 are due frames
    // 2 and 16.
    EXPECT_FALSE(first[1] == first[2]) << "the video moves";
}
