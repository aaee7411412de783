// A video tile playing real clips: a playlist played in turn (or one entry
// repeated), a failing video that leaves the poster and plays again on a
// press, and the two ways the tile hides its view: taken off while the video
// runs on behind it, or hidden and paused for a covered screen.
#include "VideoFixture.h"

#include "ui/MyVideoPlayer.h"

#include <cmath>

using namespace videotest;
using stage::VideoView;

class RealVideoTile : public VideoTest {
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        view->removeFromParent();
        stage::Image poster;
        ASSERT_TRUE(poster.initWithColor(318, 178, kPoster));
        ASSERT_TRUE(poster.savePng(scratch.file("poster.png")));
        tile = MyVideoPlayer::create(scratch.file("poster.png"));
        ASSERT_TRUE(tile);
        tile->setAnchorPoint(stage::Vec2(0, 0));
        tile->setPosition(stage::Vec2(1, 2));
        scene->addChild(tile.get());
    }

    void TearDown() override
    {
        tile = nullptr;
        VideoTest::TearDown();
    }

    // Frames as a screen drives a tile: its update before the frame's own.
    void tileFrames(int count)
    {
        for (int i = 0; i < count; ++i) {
            tile->update(kFrame);
            frames(1);
            if (VideoView* shown = tile->getVideoView()) {
                if (urls.empty() || urls.back() != shown->getURL())
                    urls.push_back(shown->getURL());
            }
        }
    }

    stage::RefPtr<MyVideoPlayer> tile;
    std::vector<std::string> urls;  // the view's URL each time it changed
};

TEST_F(RealVideoTile, WithListLoopPlaysThePlaylistInTurn)
{
    for (const char* clip : {"brief.mp4", "brief-2.mp4", "brief-3.mp4"})
        tile->addVideoUrl(clipPath(clip));
    tile->setIsListLoop(true);
    tile->playVideoByIndex(0);
    // Each clip lasts 0.4 s: 24 frames.
    tileFrames(24 * 4 + 6);
    EXPECT_EQ(urls, (std::vector<std::string>{clipPath("brief.mp4"), clipPath("brief-2.mp4"), clipPath("brief-3.mp4"),
                                              clipPath("brief.mp4"), clipPath("brief-2.mp4")}));
    EXPECT_TRUE(tile->getIsPlay());
    EXPECT_EQ(tile->getVideoIndex(), 1);
}

TEST_F(RealVideoTile, WithoutListLoopTheSameEntryStartsAgain)
{
    for (const char* clip : {"brief.mp4", "brief-2.mp4"})
        tile->addVideoUrl(clipPath(clip));
    tile->playVideoByIndex(1);
    tileFrames(24 * 3 + 6);
    EXPECT_EQ(urls, std::vector<std::string>{clipPath("brief-2.mp4")});
    EXPECT_EQ(tile->getVideoView()->getCurrentTime(), 6 * double(kFrame) + 0.0) << "in its fourth round";
}

TEST_F(RealVideoTile, AVideoThatFailsLeavesThePosterAndAPressTriesAgain)
{
    LogCapture log;
    tile->playVideoByUrl(clipPath("gone.mp4"));
    tileFrames(5);
    ASSERT_TRUE(tile->getVideoView());
    EXPECT_EQ(tile->getVideoView()->getState(), VideoView::State::Failed);
    EXPECT_FALSE(tile->getIsPlay());
    EXPECT_TRUE(pixelIs(picture(), 160, 90, kPoster));
    tileFrames(30);
    EXPECT_EQ(log.count("VideoView: cannot play"), 1u) << "no retries by itself";

    EXPECT_TRUE(tile->playVideo());
    tileFrames(5);
    EXPECT_EQ(log.count("VideoView: cannot play"), 2u);
    EXPECT_FALSE(tile->getIsPlay());
}

TEST_F(RealVideoTile, TakenOffTheVideoRunsOnCoveredItPauses)
{
    tile->playVideoByUrl(clipPath("marker.mp4"));
    tileFrames(20);
    VideoView* shown = tile->getVideoView();
    ASSERT_TRUE(shown && shown->hasDecoder());
    EXPECT_EQ(shownFrame(), int(20 * double(kFrame) * 25));

    // Left the list's visible area: the view goes, the video does not stop.
    tile->autoPauseVideo();
    EXPECT_FALSE(shown->isVisible());
    EXPECT_FALSE(shown->hasDecoder());
    const double hiddenAt = shown->getCurrentTime();
    frames(30);
    EXPECT_TRUE(shown->isPlaying());
    EXPECT_NEAR(shown->getCurrentTime(), hiddenAt + 30 * double(kFrame), 1e-9);
    tile->autoPlayVideo();
    frames(1);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shownFrame(), int(std::floor(shown->getCurrentTime() * 25)));

    // A dialog over the screen: hidden and paused.
    tile->setVideoVisible(false);
    tileFrames(2);
    EXPECT_FALSE(shown->isVisible());
    EXPECT_EQ(shown->getState(), VideoView::State::Paused);
    EXPECT_FALSE(shown->hasDecoder());
    const double pausedAt = shown->getCurrentTime();
    tileFrames(30);
    EXPECT_EQ(shown->getCurrentTime(), pausedAt);
    tile->setVideoVisible(true);
    tileFrames(1);
    EXPECT_TRUE(shown->isPlaying());
    EXPECT_TRUE(shown->hasDecoder());
    EXPECT_EQ(shownFrame(), int(std::floor(shown->getCurrentTime() * 25)));
}
