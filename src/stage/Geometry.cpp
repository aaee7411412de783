/*
 * Does the arithmetic behind the value types: lengths, bounding boxes, and building and inverting
 * affine transforms. translated, scaled and rotated each build a small transform and hand it to
 * concat on the right, so the newest step acts on a point first. Results are returned by value and
 * the operands stay unchanged.
 */
#include "stage/Geometry.h"

#include <algorithm>
#include <cmath>

namespace stage {

float Vec2::length() const { return std::sqrt(x * x + y * y); }

// An empty rectangle still counts with its origin: zero joined with {10, 10, 5, 5} gives {0, 0,
// 15, 15}.
Rect Rect::unionWithRect(const Rect& r) const
{
    float minX = std::min(getMinX(), r.getMinX());
    float minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX());
    float maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect AffineTransform::apply(const Rect& r) const
{
    // All four corners are needed because rotation can make any of them extreme: {0, 0, 2, 1}
    // turned by 90 degrees gives {-1, 0, 1, 2}.
    Vec2 corners[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                       apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::concat(const AffineTransform& o) const
{
    // Apply o first, then this.
    AffineTransform r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

AffineTransform AffineTransform::inverse() const
{
    float determinant = a * d - b * c;
    // A transform that flattens the plane has no inverse, so identity is returned.
    if (determinant == 0)
        return identity();
    float inv = 1.0f / determinant;
    AffineTransform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

AffineTransform AffineTransform::translated(float x, float y) const
{
    AffineTransform t;
    t.tx = x;
    t.ty = y;
    return concat(t);
}

AffineTransform AffineTransform::scaled(float sx, float sy) const
{
    AffineTransform s;
    s.a = sx;
    s.d = sy;
    return concat(s);
}

AffineTransform AffineTransform::rotated(float radians) const
{
    AffineTransform r;
    float cs = std::cos(radians), sn = std::sin(radians);
    r.a = cs;
    r.b = sn;
    r.c = -sn;
    r.d = cs;
    return concat(r);
}

}  // namespace stage
