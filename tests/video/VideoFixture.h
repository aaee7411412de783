// Clips made once per test program by the service's trailer maker, and a
// scene on the virtual clock with one video view over a known background.
// Every test ends by checking that no decoding thread is left running.
#pragma once

#include "stage/PictureTest.h"

#include "TrailerMaker.h"

#include "stage/Director.h"
#include "stage/Scene.h"
#include "stage/VideoView.h"

#include <string>
#include <vector>

namespace videotest {

// A clip the tests know frame by frame: 320 x 180, 2 s at 25 frames a second.
nimbarra::service::TrailerDescription markerSpec();
// The same look, 0.4 s long (ten frames), for playlists.
nimbarra::service::TrailerDescription briefSpec();
// The made clips: "marker.mp4" and "brief.mp4" (and "brief-2.mp4",
// "brief-3.mp4"), in a directory that lives as long as the test program.
std::string clipPath(const std::string& name);
std::string clipBytes(const std::string& name);
// A file of the given bytes beside the clips.
std::string writeClipFile(const std::string& name, const std::string& bytes);

const char* nameOf(stage::VideoEventType event);

// Which frame of the marker clip a picture shows: found from where the
// sweeping marker stands in the picture's marker row; -1 when there is none.
int markerFrameIn(const stage::Image& picture, const nimbarra::service::TrailerDescription& description, int x0 = 0, int y0 = 0);

class VideoTest : public picturetest::PictureTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static const stage::Color4B kPoster;

    void SetUp() override;
    void TearDown() override;

    void frames(int count);
    // Runs frames until `done` or `limit` frames have passed; false then.
    template <typename Done>
    bool framesUntil(Done done, int limit = 600)
    {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            frames(1);
        }
        return done();
    }
    // The scene as the renderer draws it, over the poster colour.
    const stage::Image& picture();
    // The marker frame shown now (-1: none, the poster shows).
    int shownFrame() { return markerFrameIn(picture(), markerSpec()); }

    stage::RefPtr<stage::Scene> scene;
    stage::RefPtr<stage::VideoView> view;
    std::vector<std::string> events;  // "event@frame"
    int frame = 0;
};

}  // namespace videotest
