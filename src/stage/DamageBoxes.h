// Damage as boxes of whole device pixels, the shape in which a picture is
// repainted part by part: by the renderer into the frame, and by a
// cross-fade into the layer it keeps of the leaving scene.
#pragma once

#include "stage/DamageTracker.h"
#include "stage/Geometry.h"
#include "stage/Occlusion.h"

#include <vector>

namespace stage {

using PixelBox = PixelRect;

PixelBox unite(const PixelBox& a, const PixelBox& b);
long long area(const PixelBox& b);

// The damaged design rectangles of a picture of width x height pixels, as
// boxes to paint one after another (the whole picture when it is full).
std::vector<PixelBox> deviceBoxes(const DamageRegion& damage, Size design, int width, int height);

// A box whose drawing came out inexact at `inexact` (a filtered picture cut
// by its edge differs from one drawn whole) is painted again grown to take
// it in; after a few attempts, the whole picture.
PixelBox grownForInexact(const PixelBox& box, const PixelBox& inexact, int attempt, int width, int height);

}  // namespace stage
