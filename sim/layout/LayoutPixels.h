// Pixels the layout check reads: where a text's glyphs land (the label drawn
// alone), how the rendered frame looks there, how much a picture covers at a
// point, and the contrast of two colours as accessibility scanners measure it.
#pragma once

#include "layout/LayoutScene.h"

#include "stage/Geometry.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace stage {
class Image;
class Texture;
}  // namespace stage

namespace layout {

// WCAG 2 relative luminance of an sRGB colour, 0 (black) to 1 (white).
float relativeLuminance(uint8_t r, uint8_t g, uint8_t b);
// (lighter + 0.05) / (darker + 0.05): 1 to 21.
float contrastRatio(float luminanceA, float luminanceB);
// What a text needs: 3:1 when large (24 px, or 18.66 px bold, at the design
// resolution: 18 and 14 points), 4.5:1 otherwise.
float requiredContrast(float fontSize, bool bold);

// The coverage of a text's glyphs, one byte a pixel, on the design space's
// pixel grid: pixel (i, j), j from the top, is the world square with its
// lower left corner at (x0 + i, y0 + height - 1 - j).
struct GlyphMask {
    int x0 = 0;
    int y0 = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;
    stage::Rect ink;  // world bounds of every covered pixel; empty when none
    uint8_t at(int i, int j) const { return alpha[size_t(j) * size_t(width) + size_t(i)]; }
};

// Draws the text's label alone, where the frame draws it, over an area
// around its box large enough for text that overflows it.
GlyphMask renderGlyphs(const Text& text);

// What the frame shows of a text: the luminance of its glyphs' cores and of
// the background right around them, each the median of its pixels inside
// `clip`. Valid only when both were found.
struct TextContrast {
    bool valid = false;
    float textLuminance = 0;
    float backgroundLuminance = 0;
    float ratio = 1;
};
TextContrast measureContrast(const GlyphMask& mask, const stage::Image& frame, const stage::Rect& clip);

// How opaque paints are at world points, from their pictures' own alpha.
class Coverage {
public:
    // 0..1 at `point`: 0 outside the paint or its clip.
    float alphaAt(const Paint& paint, stage::Vec2 point);
    // The share (0..1) of a grid of points over `area` where the paints
    // together cover at least `minimum`.
    float coveredShare(const std::vector<const Paint*>& paints, const stage::Rect& area, float minimum);

    // The extent of a focus frame's drawn border in the world, from its
    // picture's alpha (pixels of at least `minimum`), scaled as the
    // nine-slice drawing scales the caps. Empty when nothing is that opaque.
    stage::Rect frameBand(const Frame& frame, uint8_t minimum);

private:
    struct Margins {
        bool any = false;
        int left = 0, top = 0, right = 0, bottom = 0;  // picture pixels
    };
    const stage::Image* pictureOf(const std::string& path, int width, int height);
    // The picture to read a texture's alpha from; null when all of it covers.
    const stage::Image* alphaOf(const stage::Texture& texture);
    std::map<std::string, stage::Image> m_pictures;
    std::map<std::string, Margins> m_margins;
};

}  // namespace layout
