// Where opaque pictures hide what was drawn before them in a part of the
// frame: a measuring pass over the part notes each opaque picture's box in
// drawing order, and the painting pass over the same part leaves out what a
// later one covers (the background under the posters of a focus move). The
// same walk over the same part draws the same pictures in the same order,
// so a picture's place in that order names it in both passes.
#pragma once

#include <cstddef>
#include <vector>

namespace stage {

// Whole device pixels: x, y from the top left, width, height.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool isEmpty() const { return width <= 0 || height <= 0; }
};

PixelRect intersect(const PixelRect& a, const PixelRect& b);

// `from` less every one of `holes`, as boxes that do not overlap.
std::vector<PixelRect> subtract(const PixelRect& from, const std::vector<PixelRect>& holes);

struct Occluder {
    size_t order = 0;  // among the opaque-capable pictures of the pass
    PixelRect box;     // every pixel of it is replaced by the picture
};

// The boxes of `occluders` placed after `order` that meet `box`, cut to it.
std::vector<PixelRect> hiddenLater(const std::vector<Occluder>& occluders, size_t order, const PixelRect& box);

}  // namespace stage
