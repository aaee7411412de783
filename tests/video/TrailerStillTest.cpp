// A trailer made on a game's own picture: the frames travel into the still,
// a line at the bottom fills as the clip plays, and the marker that tells a
// frame is that line's playhead. The frames are read as drawn, before encoding.
#include "stage/PictureTest.h"

#include "TrailerMaker.h"

#include "stage/RenderContext.h"

#include <gtest/gtest.h>

namespace {

using nimbarra::service::TrailerDescription;
using nimbarra::service::TrailerMaker;

// Red grows from 0 at the still's left edge to 255 at its right edge: the
// red of a frame's pixel tells which part of the still it shows.
TrailerDescription onARedRamp()
{
    TrailerDescription description;
    description.title = "Ramp";
    description.width = 320;
    description.height = 180;
    description.seconds = 2;
    description.seed = 11;
    description.paintStill = [](stage::RenderContext& context, float w, float h) {
        for (int x = 0; x < int(w); ++x)
            context.fillRect(stage::AffineTransform(), stage::Rect(float(x), 0, 1, h),
                             stage::Color4B(uint8_t(255.0f * float(x) / (w - 1)), 0, 90, 255));
    };
    return description;
}

// The mean red of a column of the frame's upper half (no band, few motes).
double meanRed(const stage::Image& frame, int x)
{
    double sum = 0;
    const int rows = frame.getHeight() / 2;
    for (int y = 0; y < rows; ++y)
        sum += frame.getPixel(x, y).r;
    return sum / rows;
}

TEST(TrailerStill, TheFramesTravelIntoTheStillAndTheLineFillsAsTheClipPlays)
{
    const TrailerDescription description = onARedRamp();
    const int last = description.frameCount() - 1;
    const stage::Image first = TrailerMaker::drawFrame(description, 0);
    const stage::Image end = TrailerMaker::drawFrame(description, last);
    ASSERT_EQ(first.getWidth(), 320);
    ASSERT_EQ(first.getHeight(), 180);

    // The first frame shows the whole still: its left edge is the ramp's.
    EXPECT_LT(meanRed(first, 1), 20);
    EXPECT_GT(meanRed(first, 318), 235);
    // The last is the clip's own size (320 of the still's 400 columns)
    // around a point right of the middle (216): it begins at column 56,
    // where the ramp's red is 36, and its middle shows column 216 (138).
    EXPECT_NEAR(meanRed(end, 0), 36, 8);
    EXPECT_NEAR(meanRed(end, 160), 138, 8);
    EXPECT_NEAR(meanRed(first, 160), 128, 8);

    // The line along the bottom edge: unlit at the start, lit at the end.
    const stage::Color4B lineAtStart = first.getPixel(240, 179);
    const stage::Color4B lineAtEnd = end.getPixel(240, 179);
    EXPECT_GT(lineAtEnd.g, 180);
    EXPECT_LT(lineAtStart.g, 100);
}

TEST(TrailerStill, TheMarkerIsThePlayheadOfTheLineAndTellsTheFrame)
{
    const TrailerDescription description = onARedRamp();
    const int last = description.frameCount() - 1;
    for (int index : {0, last / 2, last}) {
        SCOPED_TRACE(index);
        const stage::Image frame = TrailerMaker::drawFrame(description, index);
        const stage::Rect head = TrailerMaker::markerRect(description, index);
        // Small, on the bottom edge, and gone from where the test clips have it.
        EXPECT_EQ(head.getMaxY(), 180);
        EXPECT_LE(head.size.height, 10);
        EXPECT_LE(picturetest::channelDistance(frame.getPixel(int(head.getMidX()), int(head.getMidY())),
                                               TrailerMaker::kMarkerColor),
                  8);
        EXPECT_GT(picturetest::channelDistance(frame.getPixel(int(head.getMidX()), int(180 * 0.9f) - 12),
                                               TrailerMaker::kMarkerColor),
                  100);
    }
    EXPECT_EQ(TrailerMaker::markerRect(description, 0).getMinX(), 0);
    EXPECT_EQ(TrailerMaker::markerRect(description, last).getMaxX(), 320);
}

}  // namespace
