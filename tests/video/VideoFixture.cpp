/*
 * Supplies the video tests with real clips and a scene they can step by hand, and reads back from
 * a drawn picture which clip frame it shows. The clips are encoded once, on first use, into a
 * scratch directory that the path and file helpers share. Each test gets a new scene whose view
 * logs its events with the number of the step they came in. Reading a frame compares the marker's
 * place in the picture with the trailer maker's own rectangles, so the description passed must be
 * that of the clip shown.
 */
#include "VideoFixture.h"

#include "stage/FileUtils.h"
#include "stage/Renderer.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace videotest {

using nimbarra::service::TrailerMaker;
using nimbarra::service::TrailerDescription;

namespace {

class ClipDirectory {
public:
    ClipDirectory()
    {
        const struct {
            const char* name;
            TrailerDescription description;
        } clips[] = {{"marker.mp4", markerSpec()},
                     {"brief.mp4", briefSpec()},
                     {"brief-2.mp4", briefSpec()},
                     {"brief-3.mp4", briefSpec()}};
        for (const auto& clip : clips) {
            std::string error;
            // Without its clips no test here means anything, so a failed write ends the whole
            // program instead of failing test by test.
            if (!TrailerMaker::write(clip.description, m_directory.file(clip.name), error)) {
                std::fprintf(stderr, "cannot make the test clip %s: %s\n", clip.name, error.c_str());
                std::abort();
            }
        }
    }
    const ScratchDirectory& directory() const { return m_directory; }

private:
    ScratchDirectory m_directory;
};

const ClipDirectory& clips()
{
    // Built on the first call and kept until the program exits, so whichever test comes first pays
    // for the encoding.
    static ClipDirectory made;
    return made;
}

}  // namespace

const stage::Color4B VideoTest::kPoster(255, 0, 255, 255);

TrailerDescription markerSpec()
{
    TrailerDescription description;
    description.title = "Marker";
    description.width = 320;
    description.height = 180;
    description.seconds = 2;
    description.framesPerSecond = 25;
    description.seed = 7;
    return description;
}

TrailerDescription briefSpec()
{
    TrailerDescription description = markerSpec();
    description.title = "Brief";
    description.seconds = 0.4;
    return description;
}

std::string clipPath(const std::string& name) { return clips().directory().file(name); }

std::string clipBytes(const std::string& name)
{
    return stage::FileUtils::getInstance().getStringFromFile(clipPath(name));
}

// The name must differ from the made clips' names, as later tests in the same program still read
// those.
std::string writeClipFile(const std::string& name, const std::string& bytes)
{
    const std::string path = clipPath(name);
    stage::FileUtils::getInstance().writeStringToFile(bytes, path);
    return path;
}

const char* nameOf(stage::VideoEventType event)
{
    switch (event) {
    case stage::VideoEventType::Playing: return "playing";
    case stage::VideoEventType::Paused: return "paused";
    case stage::VideoEventType::Stopped: return "stopped";
    case stage::VideoEventType::Completed: return "completed";
    case stage::VideoEventType::Failed: return "failed";
    }
    return "?";
}

int markerFrameIn(const stage::Image& picture, const TrailerDescription& description, int x0, int y0)
{
    const stage::Rect first = TrailerMaker::markerRect(description, 0);
    // The picture's rows run top down, as the clip's do.
    const int row = y0 + int(first.getMidY());
    int left = -1;
    for (int x = x0; x < x0 + description.width; ++x) {
        const stage::Color4B c = picture.getPixel(x, row);
        // The picture has been through encoding, decoding and perhaps scaling, so the colour is
        // matched loosely. The first hit from the left is the marker's left edge.
        if (picturetest::channelDistance(c, TrailerMaker::kMarkerColor) <= 48) {
            left = x - x0;
            break;
        }
    }
    if (left < 0)
        return -1;
    int best = -1;
    float bestDistance = 1e9f;
    for (int k = 0; k < description.frameCount(); ++k) {
        const float distance = std::fabs(TrailerMaker::markerRect(description, k).getMinX() - float(left));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = k;
        }
    }
    // The nearest frame counts only within 2 pixels; a stray pixel of the marker's colour
    // elsewhere gives -1.
    return bestDistance <= 2 ? best : -1;
}

void VideoTest::SetUp()
{
    PictureTest::SetUp();
    clips();
    stage::Director& director = stage::Director::getInstance();
    director.reset();
    director.useVirtualClock();
    scene = stage::Scene::create();
    director.runWithScene(scene);
    view = stage::VideoView::create();
    ASSERT_TRUE(view);
    view->setAnchorPoint(stage::Vec2(0, 0));
    view->setPosition(stage::Vec2(0, 0));
    view->setContentSize(stage::Size(320, 180));
    // An event carries the step during which it is delivered, not the one after which the test
    // made its call: pause() after step 30 is logged as "paused@31".
    view->setEventListener([this](stage::VideoView*, stage::VideoEventType event) {
        events.push_back(std::string(nameOf(event)) + "@" + std::to_string(frame));
    });
    scene->addChild(view);
}

void VideoTest::TearDown()
{
    // The fixture's own references go before the reset, so that they do not keep the view and its
    // decoder alive during the wait below.
    view = nullptr;
    scene = nullptr;
    stage::Director::getInstance().reset();
    // Every decoder let go has its thread joined, whatever the test did.
    EXPECT_TRUE(stage::VideoView::waitForDecodersToEnd(std::chrono::seconds(10)));
    EXPECT_EQ(stage::VideoView::runningDecoderCount(), 0u);
    PictureTest::TearDown();
}

void VideoTest::frames(int count)
{
    for (int i = 0; i < count; ++i) {
        // Counted before the step runs, so events of the first step read "@1".
        ++frame;
        stage::Director::getInstance().mainLoopStep();
    }
}

const stage::Image& VideoTest::picture() { return render(scene, 320, 180, kPoster); }

}  // namespace videotest
