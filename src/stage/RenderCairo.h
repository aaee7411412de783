// Stage-internal: the small cairo helpers the drawing files of
// RenderContext share.
#pragma once

#include "stage/Geometry.h"
#include "stage/Occlusion.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace stage {
namespace render {

inline bool isInvertible(const AffineTransform& t)
{
    double determinant = double(t.a) * t.d - double(t.b) * t.c;
    return std::isfinite(determinant) && std::fabs(determinant) > 1e-12 && std::isfinite(t.tx) &&
           std::isfinite(t.ty);
}

inline void toCairo(const AffineTransform& t, cairo_matrix_t& m)
{
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
}

inline void setSourceColor(cairo_t* cr, Color4B color)
{
    cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
}

// Axis-aligned means pixel rows of the picture stay pixel rows on the screen,
// so piece boundaries can be snapped to whole pixels.
inline bool isAxisAligned(const AffineTransform& t) { return t.b == 0 && t.c == 0; }

// Four corners whose edges all run along the axes: drawn as a box.
inline bool isAxisAlignedRectangle(const Vec2* points, size_t count)
{
    if (count != 4)
        return false;
    for (size_t i = 0; i < 4; ++i) {
        const Vec2& a = points[i];
        const Vec2& b = points[(i + 1) % 4];
        if (a.x != b.x && a.y != b.y)
            return false;
    }
    return true;
}

// Makes `surface` the source, sampled bilinearly through `matrix` (user space
// to surface space) with its edge pixels extended outwards.
inline void setFilteredSource(cairo_t* cr, cairo_surface_t* surface, const cairo_matrix_t& matrix)
{
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);  // the context holds it now
}

// Paints the current path with the current source. At full opacity an opaque
// picture replaces what lies below (a plain copy, no blend); otherwise it is
// blended in at `alpha`. The source is let go afterwards, so the context
// holds no picture until the next draw.
inline void fillWithSource(cairo_t* cr, double alpha, bool opaque)
{
    if (alpha >= 1.0) {
        if (opaque)
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_fill(cr);
        if (opaque)
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    } else {
        cairo_save(cr);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
}

constexpr int kMaxMadeSide = 8192;

// The whole-pixel size a picture drawn upright over `destination` takes
// under `device`; false when it is empty or too large to make a copy of.
inline bool uprightSize(const AffineTransform& device, const Rect& destination, long& width, long& height)
{
    double x0 = double(device.a) * destination.getMinX() + device.tx;
    double x1 = double(device.a) * destination.getMaxX() + device.tx;
    double top = double(device.d) * destination.getMaxY() + device.ty;
    double bottom = double(device.d) * destination.getMinY() + device.ty;
    width = std::lround(x1 - x0);
    height = std::lround(bottom - top);
    return width >= 1 && height >= 1 && width <= kMaxMadeSide && height <= kMaxMadeSide;
}

inline bool isUpright(const AffineTransform& device) { return isAxisAligned(device) && device.a > 0 && device.d < 0; }

inline bool isWhole(double value) { return value == std::floor(value); }

// The source index, from 0 to `from` - 1, of each of `to` pixels stretched
// from `from`: the pixel whose centre lies nearest, in 16.16 fixed point.
inline std::vector<int> nearestIndices(int from, int to)
{
    std::vector<int> indices(static_cast<size_t>(to));
    const int64_t step = (int64_t(from) << 16) / to;
    int64_t position = step / 2 - 1;
    for (int i = 0; i < to; ++i, position += step)
        indices[size_t(i)] = int(std::clamp<int64_t>(position >> 16, 0, from - 1));
    return indices;
}

// The smallest box inside `box` that holds every pixel of `surface` (an
// image surface with alpha) that is not fully transparent; empty when there
// is none.
inline PixelRect visibleBoxOf(cairo_surface_t* surface, const PixelRect& box)
{
    cairo_surface_flush(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    const size_t stride = size_t(cairo_image_surface_get_stride(surface));
    const int right = box.x + box.width;
    int x0 = right, x1 = box.x, y0 = box.y + box.height, y1 = box.y;
    for (int y = box.y; y < box.y + box.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        int first = box.x;
        while (first < right && (row[first] >> 24) == 0)
            ++first;
        if (first == right)
            continue;
        int last = right;
        while ((row[last - 1] >> 24) == 0)
            --last;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = y + 1;
    }
    if (x1 <= x0 || y1 <= y0)
        return PixelRect{};
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace render
}  // namespace stage
