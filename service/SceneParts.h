// The pieces scenes are made of, shared by the motif files of SceneArt: the
// scene being painted and the elements a motif places (skies, hills, cities,
// figures, vehicles). Internal to the service's pictures.
#pragma once

#include "SceneArt.h"

#include <string>

namespace nimbarra::service::scene {

using picturepack::Dice;
using picturepack::Painter;
using stage::Color4B;
using stage::Rect;
using stage::Vec2;

struct Scene {
    Painter& p;
    float w;
    float h;
    Dice& dice;
    const ScenePalette& pal;
    float s() const { return std::min(w, h); }
};

using Motif = void (*)(Scene&);

// The named motif, or null.
Motif motifNamed(const std::string& name);
// A motif of the kind's family, picked by the seed.
Motif motifOfKind(int kind, uint32_t seed);

// Elements.
void sky(Scene& c, int stars);
void orb(Scene& c, Vec2 at, float radius, Color4B colour);
void ridge(Scene& c, float base, float height, int peaks, Color4B colour);
void skyline(Scene& c, float base, float tallest, Color4B colour, bool windows);
void clouds(Scene& c, float base, float spread, int count, Color4B colour);
void dunes(Scene& c, float base, float height, Color4B colour);
void waves(Scene& c, float base, float height, Color4B colour);
void particles(Scene& c, int count, Color4B colour, float low, float high);
void hero(Scene& c, Vec2 feet, float height, Color4B colour, bool blade);
void burst(Scene& c, Vec2 at, float radius);
void jet(Scene& c, Vec2 at, float size, Color4B colour);
// A car seen from the side: 0 a sports car, 1 an off-roader, 2 a racer of the future.
void car(Scene& c, Vec2 ground, float length, Color4B colour, int style);
void planet(Scene& c, Vec2 at, float radius, Color4B colour, bool ring);

// Sports: the stage and the game's own ball, chosen by its name.
void arena(Scene& c, const std::string& name);

}  // namespace nimbarra::service::scene
