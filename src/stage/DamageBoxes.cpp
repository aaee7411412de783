#include "stage/DamageBoxes.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

constexpr size_t kMaxPasses = 12;

bool overlapOrTouch(const PixelBox& a, const PixelBox& b)
{
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

}  // namespace

PixelBox unite(const PixelBox& a, const PixelBox& b)
{
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return PixelBox{x0, y0, x1 - x0, y1 - y0};
}

long long area(const PixelBox& b) { return (long long)b.width * b.height; }

// The damaged design rectangles as whole device pixels, one pixel wider on
// every side than their exact edges: pictures land on rounded pixels and
// edges are antialiased, so a change can reach the pixel next to its edge.
std::vector<PixelBox> deviceBoxes(const DamageRegion& damage, Size design, int width, int height)
{
    std::vector<PixelBox> boxes;
    if (damage.isFull()) {
        boxes.push_back(PixelBox{0, 0, width, height});
        return boxes;
    }
    double sx = design.width > 0 ? width / double(design.width) : 1;
    double sy = design.height > 0 ? height / double(design.height) : 1;
    for (const Rect& r : damage.getRects()) {
        // Design y grows upwards, pixel rows downwards.
        int x0 = std::max(0, int(std::floor(r.getMinX() * sx)) - 1);
        int x1 = std::min(width, int(std::ceil(r.getMaxX() * sx)) + 1);
        int y0 = std::max(0, int(std::floor((design.height - r.getMaxY()) * sy)) - 1);
        int y1 = std::min(height, int(std::ceil((design.height - r.getMinY()) * sy)) + 1);
        if (x1 <= x0 || y1 <= y0)
            continue;
        PixelBox box{x0, y0, x1 - x0, y1 - y0};
        // Boxes that meet once widened become one when that paints little more.
        for (size_t i = 0; i < boxes.size();) {
            PixelBox both = unite(boxes[i], box);
            if (overlapOrTouch(boxes[i], box) && area(both) <= area(boxes[i]) + area(box)) {
                box = both;
                boxes.erase(boxes.begin() + long(i));
                i = 0;
                continue;
            }
            ++i;
        }
        boxes.push_back(box);
    }
    // Each box is a pass over the tree: many small ones cost more than the
    // pixels between them.
    if (boxes.size() > kMaxPasses) {
        PixelBox all = boxes.front();
        for (const PixelBox& box : boxes)
            all = unite(all, box);
        boxes.assign(1, all);
    }
    return boxes;
}

PixelBox paintExactly(PixelBox box, int width, int height,
                      const std::function<PixelBox(const PixelBox& part, bool whole)>& paint)
{
    for (int attempt = 0;; ++attempt) {
        const bool whole = area(box) == (long long)width * height;
        const PixelBox inexact = paint(box, whole);
        if (whole || inexact.width <= 0)
            return box;
        box = attempt < 3 ? unite(box, inexact) : PixelBox{0, 0, width, height};
    }
}

}  // namespace stage
