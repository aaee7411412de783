// The pictures behind the catalogue's names: a scene for every game, drawn
// from its kind and its own seed, so two games of one kind share a palette
// family but not a picture; and the faces of the profile pictures. Pure
// functions of their arguments, safe on any thread.
#pragma once

#include "PicturePaint.h"

#include <cstdint>
#include <string>

namespace nimbarra::service {

struct ScenePalette {
    stage::Color4B skyTop;
    stage::Color4B skyBottom;
    stage::Color4B far;
    stage::Color4B near;
    stage::Color4B accent;
    stage::Color4B light;
};

// The seed a name (a game's id, a topic's) gives every picture of it, so its
// poster, cover, banner and trailer show one scene of its own.
uint32_t sceneSeed(const std::string& text);

// A game's palette: one of its kind's families (1 action, 2 role-playing,
// 3 racing, 4 puzzle, 5 sports; 0 any), shifted by the seed.
ScenePalette scenePalette(int kind, uint32_t seed);

// Paints the whole w x h picture with a scene for a game of `kind` named
// `name` (sports games show their own ball), composed by `seed`.
void paintScene(picturepack::Painter& painter, float w, float h, int kind, uint32_t seed, const std::string& name);

// A profile picture: one of a cast of illustrated faces on a coloured disc.
void paintAvatar(picturepack::Painter& painter, float w, float h, uint32_t seed);

}  // namespace nimbarra::service
