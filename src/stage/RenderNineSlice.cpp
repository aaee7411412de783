// RenderContext's nine-slice pictures: made once at a size and copied, a
// frame with a clear centre kept as its sides, and the zoom's stretched
// copies of both.
#include "stage/RenderContext.h"

#include "stage/RenderCairo.h"
#include "stage/Texture.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace stage {

using namespace render;

namespace {

// One piece of a picture stretched over a device rectangle.
void paintPiece(cairo_t* cr, cairo_surface_t* surface, const Rect& source, const Rect& deviceRect, double alpha,
                bool opaque)
{
    // deviceRect may have a negative width or height: a mirrored node.
    if (source.size.width <= 0 || source.size.height <= 0 || deviceRect.size.width == 0 ||
        deviceRect.size.height == 0)
        return;
    cairo_surface_t* sampled =
        cairo_surface_create_for_rectangle(surface, source.origin.x, source.origin.y, source.size.width,
                                           source.size.height);
    double kx = source.size.width / deviceRect.size.width;
    double ky = source.size.height / deviceRect.size.height;
    cairo_matrix_t patternMatrix;
    cairo_matrix_init(&patternMatrix, kx, 0, 0, ky, -deviceRect.origin.x * kx, -deviceRect.origin.y * ky);
    setFilteredSource(cr, sampled, patternMatrix);
    cairo_rectangle(cr, deviceRect.origin.x, deviceRect.origin.y, deviceRect.size.width, deviceRect.size.height);
    fillWithSource(cr, alpha, opaque);
    cairo_surface_destroy(sampled);
}

// The middle piece of a nine-slice picture, in picture pixels.
Rect centrePiece(const float pictureX[4], const float pictureY[4])
{
    return Rect(pictureX[1], pictureY[1], pictureX[2] - pictureX[1], pictureY[2] - pictureY[1]);
}

// The nine pieces between the given edges (picture and target); the hollow
// centre of a frame is left out.
void paintPieces(cairo_t* cr, const Texture& texture, cairo_surface_t* surface, const float pictureX[4],
                 const float pictureY[4], const float edgeX[4], const float edgeY[4], double alpha)
{
    bool opaque = texture.isOpaque();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            Rect source(pictureX[column], pictureY[row], pictureX[column + 1] - pictureX[column],
                        pictureY[row + 1] - pictureY[row]);
            if (texture.isRegionTransparent(source))
                continue;
            Rect target(edgeX[column], edgeY[row], edgeX[column + 1] - edgeX[column], edgeY[row + 1] - edgeY[row]);
            paintPiece(cr, surface, source, target, alpha, opaque);
        }
}

// The nine-slice picture at a size, painted on a surface of its own. The
// tint is laid on the made picture rather than on the whole texture first:
// a frame's pieces cover far fewer pixels than its picture, and a breathing
// frame asks for a new colour every few frames.
cairo_surface_t* makeNineSlice(const Texture& texture, const TextureStyle& style, const Texture::NineSliceKey& key)
{
    cairo_surface_t* source = texture.surfaceFor(style.grey, Color3B::white());
    if (!source)
        return nullptr;
    int width = key.edgeX[3], height = key.edgeY[3];
    cairo_surface_t* surface =
        cairo_image_surface_create(texture.isOpaque() ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    float edgeX[4], edgeY[4];
    for (int i = 0; i < 4; ++i) {
        edgeX[i] = float(key.edgeX[i]);
        edgeY[i] = float(key.edgeY[i]);
    }
    paintPieces(cr, texture, source, key.pictureX, key.pictureY, edgeX, edgeY, 1.0);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    Rect hollow;
    if (texture.isRegionTransparent(centrePiece(key.pictureX, key.pictureY)))
        hollow = Rect(edgeX[1], edgeY[1], edgeX[2] - edgeX[1], edgeY[2] - edgeY[1]);
    Texture::tintInPlace(surface, style.tint, hollow);
    return surface;
}

// Bands of a made frame copied into a surface of their own: each band is the
// part of `whole` at its box, put at its place in the new surface.
struct Band {
    RenderContext::PixelBox from;
    int toX = 0, toY = 0;
};

cairo_surface_t* cutBands(cairo_surface_t* whole, int width, int height, std::initializer_list<Band> bands)
{
    cairo_surface_t* surface = cairo_image_surface_create(cairo_image_surface_get_format(whole), width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (const Band& band : bands) {
        cairo_set_source_surface(cr, whole, band.toX - band.from.x, band.toY - band.from.y);
        cairo_rectangle(cr, band.toX, band.toY, band.from.width, band.from.height);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

// Whole-pixel edges of a nine-slice's pieces on the target.
struct PieceEdges {
    int x[4] = {}, y[4] = {};
};

// The visible boxes of a frame part's two bands, found once and kept with
// the part: most of a glowing rim's sides is clear, and blending clear
// pixels changes nothing.
struct PartBands {
    RenderContext::PixelBox visible[2];
};

const cairo_user_data_key_t kPartBandsKey{};

const PartBands& bandsOf(cairo_surface_t* part, const RenderContext::PixelBox& first,
                         const RenderContext::PixelBox& second)
{
    if (auto* known = static_cast<const PartBands*>(cairo_surface_get_user_data(part, &kPartBandsKey)))
        return *known;
    auto* bands = new PartBands{{visibleBoxOf(part, first), visibleBoxOf(part, second)}};
    if (cairo_surface_set_user_data(part, &kPartBandsKey, bands, [](void* p) { delete static_cast<PartBands*>(p); }) !=
        CAIRO_STATUS_SUCCESS) {
        static const PartBands whole{{first, second}};
        delete bands;
        return whole;
    }
    return *bands;
}

// The part of the target range [to, to + toLength) whose pixels sample the
// source range [visible, visible + visibleLength) of [from, from +
// fromLength) stretched over it, with a pixel to spare on each side.
void narrowTo(int from, int fromLength, int to, int toLength, int visible, int visibleLength, int& start, int& length)
{
    const double k = double(toLength) / fromLength;
    int first = int(std::floor((visible - from) * k)) - 1;
    int last = int(std::ceil((visible + visibleLength - from) * k)) + 1;
    first = std::max(first, 0);
    last = std::min(last, toLength);
    start = to + first;
    length = std::max(0, last - first);
}

// `part`'s box `from` painted over the box `to`: copied where the two are
// the same size, stretched pixel by pixel where they are not (a zoom).
// Only the target pixels that show `visible` (inside `from`) are painted.
void paintBand(cairo_t* cr, cairo_surface_t* part, const RenderContext::PixelBox& from,
               const RenderContext::PixelBox& to, const RenderContext::PixelBox& visible, double alpha, bool opaque)
{
    if (to.width <= 0 || to.height <= 0 || from.width <= 0 || from.height <= 0 || visible.width <= 0 ||
        visible.height <= 0)
        return;
    cairo_identity_matrix(cr);
    if (from.width == to.width && from.height == to.height) {
        cairo_set_source_surface(cr, part, to.x - from.x, to.y - from.y);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr, to.x + visible.x - from.x, to.y + visible.y - from.y, visible.width, visible.height);
        fillWithSource(cr, alpha, opaque);
        return;
    }
    RenderContext::PixelBox painted;
    narrowTo(from.x, from.width, to.x, to.width, visible.x, visible.width, painted.x, painted.width);
    narrowTo(from.y, from.height, to.y, to.height, visible.y, visible.height, painted.y, painted.height);
    if (painted.width <= 0 || painted.height <= 0)
        return;
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(part);
    double kx = double(from.width) / to.width, ky = double(from.height) / to.height;
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, kx, 0, 0, ky, from.x - to.x * kx, from.y - to.y * ky);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
    cairo_rectangle(cr, painted.x, painted.y, painted.width, painted.height);
    fillWithSource(cr, alpha, opaque);
}

// A frame with a clear centre, made at the size of `key` from its rows and
// columns kept apart, and painted over the pieces at `target`; false when
// its hole does not lie inside all four sides or there is no memory for the
// parts.
bool paintFrameSides(cairo_t* cr, const Texture& texture, const TextureStyle& style,
                     const Texture::NineSliceKey& key, const RenderContext::PixelBox& hole, const PieceEdges& target,
                     double alpha)
{
    using PixelBox = RenderContext::PixelBox;
    const int width = key.edgeX[3], height = key.edgeY[3];
    const int top = hole.y, bottom = height - hole.y - hole.height;
    const int left = hole.x, right = width - hole.x - hole.width;
    if (top <= 0 || bottom <= 0 || left <= 0 || right <= 0)
        return false;
    // Made whole once when a part is missing, and cut into both.
    cairo_surface_t* whole = nullptr;
    auto made = [&] {
        if (!whole)
            whole = makeNineSlice(texture, style, key);
        return whole;
    };
    cairo_surface_t* rows = texture.nineSliceSurfaceFor(
        key,
        [&] {
            return made() ? cutBands(whole, width, top + bottom,
                                     {Band{PixelBox{0, 0, width, top}, 0, 0},
                                      Band{PixelBox{0, height - bottom, width, bottom}, 0, top}})
                          : nullptr;
        },
        Texture::NineSlicePart::FrameRows);
    cairo_surface_t* columns = texture.nineSliceSurfaceFor(
        key,
        [&] {
            return made() ? cutBands(whole, left + right, hole.height,
                                     {Band{PixelBox{0, top, left, hole.height}, 0, 0},
                                      Band{PixelBox{width - right, top, right, hole.height}, left, 0}})
                          : nullptr;
        },
        Texture::NineSlicePart::FrameColumns);
    if (whole)
        cairo_surface_destroy(whole);
    if (!rows || !columns)
        return false;
    const bool opaque = texture.isOpaque();
    const int* tx = target.x;
    const int* ty = target.y;
    // Each band from its part, at its place around the hole.
    const PixelBox topBox{0, 0, width, top}, bottomBox{0, top, width, bottom};
    const PixelBox leftBox{0, 0, left, hole.height}, rightBox{left, 0, right, hole.height};
    const PartBands& rowBands = bandsOf(rows, topBox, bottomBox);
    const PartBands& columnBands = bandsOf(columns, leftBox, rightBox);
    paintBand(cr, rows, topBox, PixelBox{tx[0], ty[0], tx[3] - tx[0], ty[1] - ty[0]}, rowBands.visible[0], alpha,
              opaque);
    paintBand(cr, rows, bottomBox, PixelBox{tx[0], ty[2], tx[3] - tx[0], ty[3] - ty[2]}, rowBands.visible[1], alpha,
              opaque);
    paintBand(cr, columns, leftBox, PixelBox{tx[0], ty[1], tx[1] - tx[0], ty[2] - ty[1]}, columnBands.visible[0],
              alpha, opaque);
    paintBand(cr, columns, rightBox, PixelBox{tx[2], ty[1], tx[3] - tx[2], ty[2] - ty[1]}, columnBands.visible[1],
              alpha, opaque);
    return true;
}

}  // namespace

void RenderContext::drawNineSlice(const AffineTransform& nodeToWorld, const Texture& texture, const Rect& capInsets,
                                  const Rect& destination, const TextureStyle& style)
{
    if (style.opacity == 0 || isCulled(nodeToWorld, destination) || m_measuring)
        return;
    flushClear();
    ++m_drawCount;

    float width = float(texture.getPixelsWide());
    float height = float(texture.getPixelsHigh());
    float left = std::clamp(capInsets.origin.x, 0.0f, width);
    float top = std::clamp(capInsets.origin.y, 0.0f, height);
    float right = std::clamp(width - capInsets.getMaxX(), 0.0f, width - left);
    float bottom = std::clamp(height - capInsets.getMaxY(), 0.0f, height - top);

    // Caps keep their picture size; a destination too small for both caps
    // shrinks them in proportion instead of letting them overlap.
    float dw = destination.size.width, dh = destination.size.height;
    float capScaleX = left + right > dw ? dw / (left + right) : 1.0f;
    float capScaleY = top + bottom > dh ? dh / (top + bottom) : 1.0f;
    float nodeX[4] = {destination.getMinX(), destination.getMinX() + left * capScaleX,
                      destination.getMaxX() - right * capScaleX, destination.getMaxX()};
    // Node space grows upwards; the picture's top row is at the top.
    float nodeY[4] = {destination.getMaxY(), destination.getMaxY() - top * capScaleY,
                      destination.getMinY() + bottom * capScaleY, destination.getMinY()};
    float pictureX[4] = {0, left, width - right, width};
    float pictureY[4] = {0, top, height - bottom, height};
    double alpha = style.opacity / 255.0;

    // Upright, the piece edges go to whole device pixels, so that
    // neighbouring pieces meet without a seam, and the whole is made once
    // at that size and copied; mirrored the same edges are painted piece by
    // piece, and rotated or skewed each piece is painted under the node's
    // own transform.
    AffineTransform device = toDevice(nodeToWorld);
    if (isAxisAligned(device)) {
        float edgeX[4], edgeY[4];
        for (int i = 0; i < 4; ++i) {
            edgeX[i] = std::round(device.a * nodeX[i] + device.tx);
            edgeY[i] = std::round(device.d * nodeY[i] + device.ty);
        }
        // A zooming frame comes from its parts at the size it settles at.
        float madeX[4], madeY[4];
        std::copy(edgeX, edgeX + 4, madeX);
        std::copy(edgeY, edgeY + 4, madeY);
        if (style.settled) {
            AffineTransform settled = toDevice(*style.settled);
            if (isUpright(settled))
                for (int i = 0; i < 4; ++i) {
                    madeX[i] = std::round(settled.a * nodeX[i] + settled.tx);
                    madeY[i] = std::round(settled.d * nodeY[i] + settled.ty);
                }
        }
        int madeWidth = int(madeX[3] - madeX[0]), madeHeight = int(madeY[3] - madeY[0]);
        if (device.a > 0 && device.d < 0 && madeWidth > 0 && madeHeight > 0 && madeWidth <= kMaxMadeSide &&
            madeHeight <= kMaxMadeSide) {
            Texture::NineSliceKey key;
            key.grey = style.grey == GreyMode::On;
            key.tint = style.tint;
            PieceEdges target;
            for (int i = 0; i < 4; ++i) {
                key.pictureX[i] = pictureX[i];
                key.pictureY[i] = pictureY[i];
                key.edgeX[i] = int(madeX[i] - madeX[0]);
                key.edgeY[i] = int(madeY[i] - madeY[0]);
                target.x[i] = int(edgeX[i]);
                target.y[i] = int(edgeY[i]);
            }
            // The hollow centre of a frame was left out when it was made.
            PixelBox hole;
            if (texture.isRegionTransparent(centrePiece(pictureX, pictureY)))
                hole = PixelBox{key.edgeX[1], key.edgeY[1], key.edgeX[2] - key.edgeX[1], key.edgeY[2] - key.edgeY[1]};
            if (hole.width > 0 && hole.height > 0 && paintFrameSides(m_cairo, texture, style, key, hole, target, alpha))
                return;
            cairo_surface_t* made =
                texture.nineSliceSurfaceFor(key, [&] { return makeNineSlice(texture, style, key); });
            const int width = int(edgeX[3] - edgeX[0]), height = int(edgeY[3] - edgeY[0]);
            if (made && width == madeWidth && height == madeHeight) {
                paintAt(made, edgeX[0], edgeY[0], madeWidth, madeHeight, alpha, texture.isOpaque(), &hole);
                return;
            }
            if (made && width > 0 && height > 0) {
                paintStretched(made, madeWidth, madeHeight, edgeX[0], edgeY[0], width, height, alpha,
                               texture.isOpaque());
                return;
            }
        }
        cairo_surface_t* surface = texture.surfaceFor(style.grey, style.tint);
        if (!surface)
            return;
        noteInexact(Rect(std::min(edgeX[0], edgeX[3]), std::min(edgeY[0], edgeY[3]), std::fabs(edgeX[3] - edgeX[0]),
                         std::fabs(edgeY[3] - edgeY[0])));
        cairo_identity_matrix(m_cairo);
        paintPieces(m_cairo, texture, surface, pictureX, pictureY, edgeX, edgeY, alpha);
        return;
    }
    cairo_surface_t* surface = texture.surfaceFor(style.grey, style.tint);
    if (!surface)
        return;
    noteInexact(device.apply(destination));
    setMatrix(nodeToWorld);
    paintPieces(m_cairo, texture, surface, pictureX, pictureY, nodeX, nodeY, alpha);
}

}  // namespace stage
