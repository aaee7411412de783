// The layout check: what a user at ten feet cannot read or tell apart on a
// frame, found from the scene graph and the rendered picture.
//
// - contrast: text against the pixels right behind it, below 4.5:1 (3:1 for
//   large text), text hidden under a picture included;
// - overflow: laid-out text outside its label's box; clipped: text cut by a
//   clipping parent while the item or box it belongs to is wholly shown;
// - small-text: text under 20 units high at 1920 x 1080;
// - label-overlap: two texts over each other with nothing opaque between;
//   label-over-item: a text over another focusable item's picture with no
//   backdrop between them;
// - frame-off-screen, frame-off-panel, frame-cut, frame-over-item: a focus
//   frame leaving the screen or its dialog's panel, cut by its clip, or drawn
//   over a neighbouring item.
//
// Text on a screen that a dialog or a toast covers is not judged for
// contrast: the dimming is meant. It never changes the scene.
#pragma once

#include "layout/LayoutScene.h"

#include "stage/Geometry.h"

#include <string>
#include <vector>

namespace stage {
class Image;
}

namespace layout {

struct Finding {
    std::string kind;
    int screenId = -1;  // -1: the layer above the scenes (toasts)
    std::string node;   // the node's name, its text in quotes, or "item <action>"
    std::string other;  // the second node of a pair, else ""
    stage::Rect rect;   // where, in the world
    std::string detail;
};

// The kinds, for the allowance file and its checks.
const std::vector<std::string>& findingKinds();

// "screen 1: contrast: \"text\" at 10,20 300x40: 2.1:1, below 4.5:1".
std::string describe(const Finding& finding);

class LayoutCheck {
public:
    // Text below this size (design units at 1920 x 1080) is too small at ten feet.
    static constexpr float kSmallestText = 20;
    // Overlaps and overflows smaller than this are rounding, not faults.
    static constexpr float kSlack = 2;

    // `frame` is the picture of `scene` as rendered (1920 x 1080).
    static std::vector<Finding> check(const LayoutScene& scene, const stage::Image& frame);
};

}  // namespace layout
