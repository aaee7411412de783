// Icons and small illustrations drawn from shapes: the personal centre's
// tiles, the brand's emblem on panels, the figure of a default profile
// picture. Shared by the picture pack and the service's pictures.
#pragma once

#include "PicturePaint.h"

#include <string>
#include <vector>

namespace picturepack {

// The names drawArt knows ("-" in the list means none).
const std::vector<std::string>& knownArts();

// Draws art `name` into the square of side `side` centred on `centre`, in
// `colour` with details in `accent`. Unknown names draw nothing.
void drawArt(Painter& painter, const std::string& name, stage::Vec2 centre, float side, stage::Color4B colour,
             stage::Color4B accent);

// The brand's emblem: a planet in its orbit with a crescent moon.
void drawEmblem(Painter& painter, stage::Vec2 centre, float radius);

// A person from the shoulders up: a head over rounded shoulders.
void drawFigure(Painter& painter, stage::Vec2 centre, float size, stage::Color4B colour);

// A crescent: the part of the disc (centre, radius) outside the disc
// (cut, cutRadius).
std::vector<stage::Vec2> crescent(stage::Vec2 centre, float radius, stage::Vec2 cut, float cutRadius);

// A star of `points` tips between the two radii, one tip straight up.
std::vector<stage::Vec2> star(stage::Vec2 centre, float outer, float inner, int points = 5);

}  // namespace picturepack
