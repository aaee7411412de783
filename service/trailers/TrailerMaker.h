// Makes the service's trailer clips: a few seconds of moving pictures with a
// game's name, encoded as H.264 in an MP4 file whose index comes first, so
// that a player can start while the rest of the file is still arriving.
//
// H.264 because it is what television sets and set-top boxes decode in
// hardware, and what a streaming service sends them; Debian's libavcodec
// encodes it (through libx264) and decodes it (its own decoder). The encoder
// runs on one thread with fixed settings, so a description always gives the
// same file.
#pragma once

#include "stage/Geometry.h"
#include "stage/Image.h"

#include <cstdint>
#include <functional>
#include <string>

namespace stage {
class RenderContext;
}

namespace nimbarra::service {

struct TrailerDescription {
    std::string title;  // drawn on every frame
    int width = 640;  // even
    int height = 360;  // even
    double seconds = 4;
    int framesPerSecond = 25;
    uint32_t seed = 0;  // picks the colours
    // The game's own picture, when it has one (the maker knows no scene
    // art): painted once, node space y up, at kStillScale times the clip's
    // size. The clip then travels slowly into it, as a trailer's opening shot
    // does, with light drifting up through it, the name on a band at the
    // bottom and a thin line that fills as the clip plays, in place of the
    // gradient and the circling discs; the marker is the line's playhead.
    std::function<void(stage::RenderContext& context, float width, float height)> paintStill;
    static constexpr float kStillScale = 1.25f;

    int frameCount() const;
};

class TrailerMaker {
public:
    // A bar that sweeps from the left edge to the right one over the clip,
    // in this colour: where it stands tells which frame a picture is. On a
    // still it is the small playhead of the line along the bottom edge.
    static constexpr stage::Color4B kMarkerColor{255, 214, 0, 255};

    // The marker of frame `index`, in picture pixels (origin top left).
    static stage::Rect markerRect(const TrailerDescription& description, int index);

    // Frame `index` as it is drawn before encoding.
    static stage::Image drawFrame(const TrailerDescription& description, int index);

    // Writes the clip; false with a reason when it cannot be encoded or written.
    static bool write(const TrailerDescription& description, const std::string& path, std::string& error);
};

}  // namespace nimbarra::service
