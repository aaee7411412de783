// Media that cannot be played, from files: cut short, damaged in the middle,
// in a codec without a decoder, no video at all, missing. Each is logged,
// the view draws nothing (so the poster beneath shows), reports Failed after
// Playing, lets its decoder go, and nothing crashes or keeps running.
#include "VideoFixture.h"

#include <cstdint>

using namespace videotest;
using stage::VideoView;

namespace {

std::string truncated(const std::string& clip) { return clip.substr(0, clip.size() * 45 / 100); }

// Bytes no encoder wrote, laid over a stretch in the middle of the media.
std::string garbledInTheMiddle(const std::string& clip)
{
    std::string out = clip;
    uint32_t state = 0x9e3779b9U;
    for (size_t i = out.size() * 45 / 100; i < out.size() * 45 / 100 + 4000 && i < out.size(); ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        out[i] = char(state & 0xff);
    }
    return out;
}

// The sample description names a codec no one decodes.
std::string withAnUnknownCodec(const std::string& clip)
{
    std::string out = clip;
    const size_t stsd = out.find("stsd");
    const size_t entry = stsd == std::string::npos ? stsd : out.find("avc1", stsd);
    if (entry != std::string::npos)
        out.replace(entry, 4, "qqv9");
    return out;
}

struct FileFaultCase {
    const char* name;
    // The file's bytes made from the good clip's; null: no file at all.
    std::string (*make)(const std::string& clip);
    const char* reason;
    // Frames before the fault are shown first.
    bool playsFirst;
};

void PrintTo(const FileFaultCase& c, std::ostream* out) { *out << c.name; }

}  // namespace

class FileFault : public VideoTest, public ::testing::WithParamInterface<FileFaultCase> {};

TEST_P(FileFault, IsLoggedLeavesThePosterAndReportsFailed)
{
    const FileFaultCase& c = GetParam();
    const std::string path = c.make ? writeClipFile(std::string(c.name) + ".mp4", c.make(clipBytes("marker.mp4")))
                                    : clipPath("no-such-clip.mp4");
    LogCapture log;
    view->setURL(path);
    view->play();
    bool sawPicture = false;
    ASSERT_TRUE(framesUntil([&] {
        sawPicture = sawPicture || shownFrame() >= 0;
        return view->getState() == VideoView::State::Failed;
    }, 400)) << "still " << int(view->getState());
    EXPECT_EQ(sawPicture, c.playsFirst);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "playing@1");
    EXPECT_EQ(events[1].rfind("failed@", 0), 0u);
    EXPECT_NE(view->getError().find(c.reason), std::string::npos) << view->getError();
    EXPECT_EQ(log.count("VideoView: cannot play " + path + ": " + view->getError()), 1u);
    EXPECT_FALSE(view->hasDecoder());
    EXPECT_FALSE(view->isPlaying());
    EXPECT_TRUE(pixelIs(picture(), 160, 90, kPoster));
    frames(30);
    EXPECT_EQ(events.size(), 2u) << "nothing more happens";

    // Asked again, it tries again and fails the same way.
    view->play();
    ASSERT_TRUE(framesUntil([&] { return view->getState() == VideoView::State::Failed; }, 400));
    EXPECT_EQ(log.count("VideoView: cannot play " + path), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileFault,
    ::testing::Values(FileFaultCase{"CutShort", truncated, "the media ends at", true},
                      FileFaultCase{"GarbageInTheMiddle", garbledInTheMiddle, "damaged data", true},
                      FileFaultCase{"UnknownCodec", withAnUnknownCodec, "no decoder for its codec (tag qqv9)", false},
                      FileFaultCase{"NotAVideo", [](const std::string&) { return std::string(5000, 'x'); },
                                    "not a video", false},
                      FileFaultCase{"Empty", [](const std::string&) { return std::string(); }, "not a video", false},
                      FileFaultCase{"Missing", nullptr, "cannot open it: No such file or directory", false}),
    [](const ::testing::TestParamInfo<FileFaultCase>& info) { return std::string(info.param.name); });
