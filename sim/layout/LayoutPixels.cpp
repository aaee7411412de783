/*
 * Turns a text or a focus frame into numbers the layout check can judge. renderGlyphs draws one
 * label into an alpha mask with its ink rectangle, and measureContrast lays that mask over the
 * rendered frame to compare the luminance under the glyphs with that around them. Coverage samples
 * how opaque a stack of paints is and finds the drawn part of a focus frame, reading both from one
 * cache of pictures keyed by path. World y runs up while picture rows run down, so each passage
 * between the two flips the vertical axis.
 */
#include "layout/LayoutPixels.h"

#include "stage/ClippingLayout.h"
#include "stage/Image.h"
#include "stage/Label.h"
#include "stage/NineSliceSprite.h"
#include "stage/RenderContext.h"
#include "stage/Sprite.h"

#include <algorithm>
#include <cmath>

// Callers of nativePixel take byte 3 as alpha and bytes 2, 1, 0 as red, green, blue; with the
// other byte order they would read the wrong channels without any error.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "native pixels are read as B, G, R, A bytes");

namespace layout {

namespace {

// The native (premultiplied) pixel at column x, row y from the top.
const uint8_t* nativePixel(const stage::Image& image, int x, int y)
{
    // Rows are the stride apart, which need not be four times the width. There is no bounds check,
    // so callers must pass a column and row inside the image.
    return image.getNativeData() + size_t(y) * size_t(image.getStride()) + size_t(x) * 4;
}

// Reorders its argument and needs at least one value; measureContrast checks its sample counts
// first. For an even count it gives the upper of the two middle values: of 8 values, the fifth
// smallest.
float median(std::vector<float>& values)
{
    const auto middle = values.begin() + long(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Where a point of a nine-slice node lands in its picture, along one axis:
// `at` from the start of the node's side of `length`, caps `startCap` and
// `endCap` of a picture side of `pictureLength`.
float nineSliceAxis(float at, float length, float startCap, float endCap, float pictureLength)
{
    // Caps keep their picture size and the middle stretches. With length 100, caps of 20 and a
    // picture side of 60, 10 maps to 10, 50 maps to 20 + 30 / 60 * 20 = 30, and 90 maps to 50.
    const float caps = startCap + endCap;
    // Caps that do not fit shrink together: 20 + 20 in a length of 30 gives 0.75, so the caps meet
    // at 15, which maps to 20 in the picture. A length of zero gives scale 0, hence the guards
    // before each division.
    const float scale = caps > length && caps > 0 ? length / caps : 1.0f;
    if (at <= startCap * scale)
        return scale > 0 ? at / scale : 0;
    if (at >= length - endCap * scale)
        return pictureLength - (scale > 0 ? (length - at) / scale : 0);
    const float middle = length - caps * scale;
    const float pictureMiddle = pictureLength - caps;
    return startCap + (middle > 0 ? (at - startCap * scale) / middle * pictureMiddle : 0);
}

// The same shrinking rule as in nineSliceAxis. The two must stay in step, or frameBand would place
// a frame's edge elsewhere than alphaAt samples it.
float capScale(float length, float startCap, float endCap)
{
    const float caps = startCap + endCap;
    return caps > length && caps > 0 ? length / caps : 1.0f;
}

}  // namespace

// Undoes the sRGB curve for each channel before weighting. The weights add up to 1, so the result
// runs from 0 for black to 1 for white.
float relativeLuminance(uint8_t r, uint8_t g, uint8_t b)
{
    auto linear = [](uint8_t channel) {
        const float c = float(channel) / 255.0f;
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(r) + 0.7152f * linear(g) + 0.0722f * linear(b);
}

// The order of the arguments does not matter. The added 0.05 keeps the divisor above zero and
// bounds the ratio: white on black gives 1.05 / 0.05 = 21, equal colours give 1.
float contrastRatio(float luminanceA, float luminanceB)
{
    const float lighter = std::max(luminanceA, luminanceB);
    const float darker = std::min(luminanceA, luminanceB);
    return (lighter + 0.05f) / (darker + 0.05f);
}

float requiredContrast(float fontSize, bool bold)
{
    // Bold text counts as large from a smaller size: at 20 a bold text needs 3:1, a regular one
    // 4.5:1.
    const bool large = fontSize >= 24.0f || (bold && fontSize >= 18.66f);
    return large ? 3.0f : 4.5f;
}

// Gives an empty mask when there is no label or its area lies off the screen. The text's clip is
// not applied here, so the ink also shows what a clip cuts away; callers intersect with the clip
// themselves.
GlyphMask renderGlyphs(const Text& text)
{
    GlyphMask mask;
    stage::Label* label = text.label;
    if (!label)
        return mask;
    const stage::Size content = label->getContentSize();
    const stage::Size textSize = label->getTextSize();
    const float font = label->getFontSize();
    // Enough room around the box for text that does not fit it, whichever
    // way the alignment pushes it out.
    const float marginX = font + std::max(0.0f, textSize.width - content.width);
    const float marginY = font + std::max(0.0f, textSize.height - content.height);
    // The margins are in the label's own space and are transformed with the box. A box 200 wide
    // holding text 260 wide at font size 30 gets 30 + 60 = 90 on each side, 380 in all.
    stage::Rect area = text.toWorld.apply(
        stage::Rect(-marginX, -marginY, content.width + 2 * marginX, content.height + 2 * marginY));
    // Bounds the picture to be allocated. Ink beyond the screen's edge is therefore missing from
    // the mask and from its ink rectangle.
    area = intersection(area, LayoutScene::screenRect());
    if (isEmpty(area))
        return mask;
    // Rounds outwards so that partly touched pixels stay in: from 10.4 to 20.2 gives x0 = 10 and a
    // width of 11.
    mask.x0 = int(std::floor(area.getMinX()));
    mask.y0 = int(std::floor(area.getMinY()));
    mask.width = int(std::ceil(area.getMaxX())) - mask.x0;
    mask.height = int(std::ceil(area.getMaxY())) - mask.y0;
    stage::Image picture;
    if (mask.width <= 0 || mask.height <= 0 ||
        !picture.initWithColor(mask.width, mask.height, stage::Color4B(0, 0, 0, 0))) {
        mask.width = mask.height = 0;
        return mask;
    }
    {
        stage::RenderContext context(picture);
        // Moves the mask's lower left corner to the picture's origin, after the label's own
        // transform has placed it in the world.
        const stage::AffineTransform shift{1, 0, 0, 1, -float(mask.x0), -float(mask.y0)};
        // The label's own glyphs only: a label laid on another (a price's
        // currency sign) is a text of its own, not part of its parent's ink.
        label->draw(context, shift.concat(text.toWorld), 255, stage::Color3B::white());
    }
    mask.alpha.resize(size_t(mask.width) * size_t(mask.height));
    // The bounds start inside out, so a picture without a single glyph pixel leaves maxI at -1 and
    // the ink unset.
    int minI = mask.width, maxI = -1, minJ = mask.height, maxJ = -1;
    for (int j = 0; j < mask.height; ++j) {
        for (int i = 0; i < mask.width; ++i) {
            const uint8_t a = nativePixel(picture, i, j)[3];
            mask.alpha[size_t(j) * size_t(mask.width) + size_t(i)] = a;
            if (a) {
                minI = std::min(minI, i);
                maxI = std::max(maxI, i);
                minJ = std::min(minJ, j);
                maxJ = std::max(maxJ, j);
            }
        }
    }
    // Rows count down from the top, so the last inked row gives the rectangle's lower edge. With
    // y0 = 100, height 40 and ink in rows 5 to 14, the ink starts at y = 100 + 40 - 1 - 14 = 125
    // and is 10 high.
    if (maxI >= 0)
        mask.ink = stage::Rect(float(mask.x0 + minI), float(mask.y0 + mask.height - 1 - maxJ), float(maxI - minI + 1),
                               float(maxJ - minJ + 1));
    return mask;
}

// The result stays invalid when too little of the text or its surroundings can be sampled; the
// check reports contrast only for a valid one.
TextContrast measureContrast(const GlyphMask& mask, const stage::Image& frame, const stage::Rect& clip)
{
    TextContrast result;
    if (mask.width <= 0 || isEmpty(mask.ink) || frame.isEmpty())
        return result;
    const int frameWidth = frame.getWidth();
    const int frameHeight = frame.getHeight();
    // Pixels of the mask that the frame shows: inside the clip and the picture.
    auto shown = [&](int i, int j, int& x, int& row) {
        // Takes one world unit as one frame pixel. In a frame 1080 high, world y = 0 is row 1079.
        // The clip is tested at the pixel's centre, and x and row may be used only after this
        // returned true.
        x = mask.x0 + i;
        const int y = mask.y0 + mask.height - 1 - j;
        row = frameHeight - 1 - y;
        if (x < 0 || row < 0 || x >= frameWidth || row >= frameHeight)
            return false;
        return clip.containsPoint(stage::Vec2(float(x) + 0.5f, float(y) + 0.5f));
    };
    auto luminanceAt = [&](int x, int row) {
        const uint8_t* p = nativePixel(frame, x, row);
        return relativeLuminance(p[2], p[1], p[0]);
    };

    // The core threshold follows the strongest alpha shown, because thin glyphs may never reach
    // 255: 255 gives a threshold of 178, 120 gives 84. It is kept at 1 or more, since 0 would let
    // pixels without any glyph in.
    uint8_t strongest = 0;
    int x = 0, row = 0;
    for (int j = 0; j < mask.height; ++j)
        for (int i = 0; i < mask.width; ++i)
            if (mask.at(i, j) > strongest && shown(i, j, x, row))
                strongest = mask.at(i, j);
    if (strongest == 0)
        return result;

    // Glyph cores: the pixels the text covers (nearly) fully, so their colour
    // is the text's as the frame shows it, not a blend with its edges.
    const uint8_t core = uint8_t(std::max(1, int(strongest) * 7 / 10));
    // Luminances come from the frame, not from the label's colour, so text hidden under a picture
    // is measured as that picture.
    std::vector<float> text;
    for (int j = 0; j < mask.height; ++j)
        for (int i = 0; i < mask.width; ++i)
            if (mask.at(i, j) >= core && shown(i, j, x, row))
                text.push_back(luminanceAt(x, row));

    // The background: pixels two or more away from any glyph pixel, within
    // a few pixels of the ink.
    const int reach = 2;
    const int around = 5;
    const int inkLeft = int(mask.ink.getMinX()) - mask.x0;
    const int inkRight = int(mask.ink.getMaxX()) - mask.x0 - 1;
    // The ink's bounds as inclusive mask rows and columns, the reverse of the flip in
    // renderGlyphs: the ink's upper edge becomes the smaller row.
    const int inkTop = mask.y0 + mask.height - int(mask.ink.getMaxY());
    const int inkBottom = mask.y0 + mask.height - 1 - int(mask.ink.getMinY());
    // Marks the 5 x 5 square around each pixel with any glyph alpha, faint edges included, so that
    // blended edges and neighbouring letters stay out of the background.
    std::vector<uint8_t> near(mask.alpha.size(), 0);
    for (int j = 0; j < mask.height; ++j)
        for (int i = 0; i < mask.width; ++i) {
            if (!mask.at(i, j))
                continue;
            for (int dj = -reach; dj <= reach; ++dj)
                for (int di = -reach; di <= reach; ++di) {
                    const int ni = i + di, nj = j + dj;
                    if (ni >= 0 && nj >= 0 && ni < mask.width && nj < mask.height)
                        near[size_t(nj) * size_t(mask.width) + size_t(ni)] = 1;
                }
        }
    // Searches the ink's rectangle widened by 5 pixels and held inside the mask. Gaps within the
    // text count too, if they are wide enough to hold unmarked pixels.
    std::vector<float> background;
    for (int j = std::max(0, inkTop - around); j <= std::min(mask.height - 1, inkBottom + around); ++j)
        for (int i = std::max(0, inkLeft - around); i <= std::min(mask.width - 1, inkRight + around); ++i)
            if (!near[size_t(j) * size_t(mask.width) + size_t(i)] && shown(i, j, x, row))
                background.push_back(luminanceAt(x, row));

    // Fewer samples would let a stray pixel decide the result; the limits also keep median from
    // getting an empty list.
    if (text.size() < 3 || background.size() < 8)
        return result;
    result.valid = true;
    // Medians rather than means, so a few odd pixels, such as an icon's edge beside the text, do
    // not shift the result.
    result.textLuminance = median(text);
    result.backgroundLuminance = median(background);
    result.ratio = contrastRatio(result.textLuminance, result.backgroundLuminance);
    return result;
}

// The cache keeps the picture; callers only borrow the pointer. An entry left empty is not read
// again, whatever size is asked for, and gives null.
const stage::Image* Coverage::pictureOf(const std::string& path, int width, int height)
{
    if (path.empty())
        return nullptr;
    auto found = m_pictures.find(path);
    // A file replaced under the same name (a picture downloaded again) is
    // read again when its size changed.
    if (found == m_pictures.end() || (!found->second.isEmpty() && (found->second.getWidth() != width ||
                                                                   found->second.getHeight() != height))) {
        stage::Image picture;
        picture.initWithImageFile(path);
        found = m_pictures.insert_or_assign(path, std::move(picture)).first;
    }
    return found->second.isEmpty() ? nullptr : &found->second;
}

// Null means fully covering, not missing: alphaAt then uses the paint's opacity alone.
const stage::Image* Coverage::alphaOf(const stage::Texture& texture)
{
    if (texture.isOpaque())
        return nullptr;
    // A picture that cannot be read again (one made in memory) counts as
    // covering too: the check then rather misses a fault than invents one.
    return pictureOf(texture.getPath(), texture.getPixelsWide(), texture.getPixelsHigh());
}

float Coverage::alphaAt(const Paint& paint, stage::Vec2 point)
{
    if (!paint.world.containsPoint(point) || !paint.clip.containsPoint(point))
        return 0;
    // The test in the node's own space follows its real edges even when it is rotated. The size
    // check also protects the divisions further down.
    const stage::Vec2 local = paint.toWorld.inverse().apply(point);
    const stage::Size size = paint.size;
    if (local.x < 0 || local.y < 0 || local.x > size.width || local.y > size.height || size.width <= 0 ||
        size.height <= 0)
        return 0;
    switch (paint.kind) {
    case Paint::Kind::Fill:
        // A layout's background has an opacity of its own, multiplied with the paint's: 128 under
        // a paint opacity of 1 gives about 0.5.
        if (auto* layout = dynamic_cast<const stage::ClippingLayout*>(paint.node))
            return paint.opacity * float(layout->getBackGroundColorOpacity()) / 255.0f;
        return paint.opacity;
    case Paint::Kind::Video:
        return paint.opacity;
    case Paint::Kind::Picture:
    case Paint::Kind::NineSlice:
        break;
    }
    auto* sprite = dynamic_cast<const stage::Sprite*>(paint.node);
    auto* nineSlice = dynamic_cast<const stage::NineSliceSprite*>(paint.node);
    const stage::Texture* texture = sprite ? sprite->getTexture() : nineSlice ? nineSlice->getTexture() : nullptr;
    if (!texture)
        return 0;
    const stage::Image* picture = alphaOf(*texture);
    if (!picture)
        return paint.opacity;
    const float width = float(texture->getPixelsWide());
    const float height = float(texture->getPixelsHigh());
    float px = 0, py = 0;
    if (sprite) {
        float u = local.x / size.width;
        // Texture rows run from the top, so the node's lower edge is v = 1. Flips are applied
        // before the texture rectangle, so they mirror within that part of the picture only.
        float v = 1.0f - local.y / size.height;
        if (sprite->isFlippedX())
            u = 1.0f - u;
        if (sprite->isFlippedY())
            v = 1.0f - v;
        const stage::Rect& rect = sprite->getTextureRect();
        px = rect.getMinX() + u * rect.size.width;
        py = rect.getMinY() + v * rect.size.height;
    } else {
        const stage::Rect caps = nineSlice->getEffectiveCapInsets();
        px = nineSliceAxis(local.x, size.width, caps.getMinX(), width - caps.getMaxX(), width);
        // Picture rows run from the top, node space from the bottom.
        py = nineSliceAxis(size.height - local.y, size.height, caps.getMinY(), height - caps.getMaxY(), height);
    }
    // A point on the far edge maps to the full width or height, one past the last pixel.
    const int x = std::clamp(int(px), 0, picture->getWidth() - 1);
    const int y = std::clamp(int(py), 0, picture->getHeight() - 1);
    return paint.opacity * float(picture->getPixel(x, y).a) / 255.0f;
}

// Samples the centres of a 6 x 6 grid, so the share moves in steps of 1/36; a required share of
// 0.9 takes 33 points.
float Coverage::coveredShare(const std::vector<const Paint*>& paints, const stage::Rect& area, float minimum)
{
    if (isEmpty(area))
        return 0;
    const int steps = 6;
    int covered = 0;
    for (int row = 0; row < steps; ++row) {
        for (int column = 0; column < steps; ++column) {
            const stage::Vec2 point(area.getMinX() + area.size.width * (float(column) + 0.5f) / steps,
                                    area.getMinY() + area.size.height * (float(row) + 0.5f) / steps);
            // Layers add up by what they let through: two of opacity 0.4 leave 0.36, so together
            // they cover 0.64 and pass a minimum of 0.6 that neither reaches alone.
            float through = 1;
            for (const Paint* paint : paints)
                through *= 1.0f - alphaAt(*paint, point);
            if (1.0f - through >= minimum)
                ++covered;
        }
    }
    return float(covered) / float(steps * steps);
}

stage::Rect Coverage::frameBand(const Frame& frame, uint8_t minimum)
{
    const stage::Texture* texture = frame.node ? frame.node->getTexture() : nullptr;
    if (!texture)
        return stage::Rect();
    const int width = texture->getPixelsWide();
    const int height = texture->getPixelsHigh();
    // The threshold is part of the key because the margins depend on it. The scan over all pixels
    // then runs once for each picture and threshold.
    const std::string key = texture->getPath() + "|" + std::to_string(minimum);
    auto found = m_margins.find(key);
    if (found == m_margins.end()) {
        Margins margins;
        if (const stage::Image* picture = pictureOf(texture->getPath(), width, height)) {
            int minX = width, minY = height, maxX = -1, maxY = -1;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (picture->getPixel(x, y).a >= minimum) {
                        minX = std::min(minX, x);
                        maxX = std::max(maxX, x);
                        minY = std::min(minY, y);
                        maxY = std::max(maxY, y);
                    }
            // Margins count the undrawn pixels on each side: in a picture 100 wide with columns 10
            // to 89 drawn, left and right are both 10.
            if (maxX >= 0)
                margins = Margins{true, minX, minY, width - 1 - maxX, height - 1 - maxY};
        } else {
            // Unreadable: the whole rectangle counts as drawn.
            margins.any = true;
        }
        found = m_margins.emplace(key, margins).first;
    }
    const Margins& margins = found->second;
    if (!margins.any)
        return stage::Rect();
    const stage::Size size = frame.node->getContentSize();
    if (size.width <= 0 || size.height <= 0)
        return stage::Rect();
    const stage::Rect caps = frame.node->getEffectiveCapInsets();
    // Margins are in picture pixels, and this scaling takes them to lie within the caps, which are
    // drawn at picture size unless squeezed. The factors sx and sy bring them to node units, kx
    // and ky to world units: a left margin of 12 with sx = 1 and kx = 1.5 moves the edge in by 18.
    const float sx = capScale(size.width, caps.getMinX(), float(width) - caps.getMaxX());
    const float sy = capScale(size.height, caps.getMinY(), float(height) - caps.getMaxY());
    const float kx = frame.world.size.width / size.width;
    const float ky = frame.world.size.height / size.height;
    return inset(frame.world, float(margins.left) * sx * kx, float(margins.bottom) * sy * ky,
                 float(margins.right) * sx * kx, float(margins.top) * sy * ky);
}

}  // namespace layout
