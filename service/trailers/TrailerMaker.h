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
#include <string>

namespace nimbarra::service {

struct TrailerDescription {
    std::string title;  // drawn on every frame
    int width = 640;  // even
    int height = 360;  // even
    double seconds = 4;
    int framesPerSecond = 25;
    uint32_t seed = 0;  // picks the colours

    int frameCount() const;
};

class TrailerMaker {
public:
    // A bar that sweeps from the left edge to the right one over the clip,
    // in this colour: where it stands tells which frame a picture is.
    static constexpr stage::Color4B kMarkerColor{255, 214, 0, 255};

    // The marker of frame `index`, in picture pixels (origin top left).
    static stage::Rect markerRect(const TrailerDescription& description, int index);

    // Frame `index` as it is drawn before encoding.
    static stage::Image drawFrame(const TrailerDescription& description, int index);

    // Writes the clip; false with a reason when it cannot be encoded or written.
    static bool write(const TrailerDescription& description, const std::string& path, std::string& error);
};

}  // namespace nimbarra::service
