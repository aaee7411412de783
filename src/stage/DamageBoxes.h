// Damage as boxes of whole device pixels, the shape in which a picture is
// repainted part by part: by the renderer into the frame, and by a
// cross-fade into the layer it keeps of the leaving scene.
#pragma once

#include "stage/DamageTracker.h"
#include "stage/Geometry.h"
#include "stage/Occlusion.h"

#include <functional>
#include <vector>

namespace stage {

using PixelBox = PixelRect;

PixelBox unite(const PixelBox& a, const PixelBox& b);
long long area(const PixelBox& b);

// The damaged design rectangles of a picture of width x height pixels, as
// boxes to paint one after another (the whole picture when it is full).
std::vector<PixelBox> deviceBoxes(const DamageRegion& damage, Size design, int width, int height);

// Paints `box` of a picture of width x height pixels with `paint`, which
// draws into a context limited to the part it is given (not limited when
// `whole`: the part is the picture) and returns the device box of what it
// drew inexactly across the part's edge (a filtered picture cut by it
// differs from one drawn whole), width 0 for nothing. Such a part is
// painted again grown to take that in; after a few attempts, the whole
// picture. Returns the part painted last.
PixelBox paintExactly(PixelBox box, int width, int height,
                      const std::function<PixelBox(const PixelBox& part, bool whole)>& paint);

}  // namespace stage
