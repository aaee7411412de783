/*
 * Turns a kind, a seed and a name into a painted picture, and supplies drawing parts for the
 * motifs. paintScene() picks a palette, bundles it with the painter, the size and the dice into
 * one Scene, and hands that to a motif, or to arena() for kind 5. The parts draw straight through
 * the Scene's painter, so later shapes cover earlier ones. Several also roll its dice, so adding,
 * removing or moving a roll changes what is rolled after it. Heights grow upward from the bottom
 * edge.
 */
#include "SceneArt.h"

#include "PictureIcons.h"
#include "SceneParts.h"

#include <algorithm>
#include <cmath>
#include <vector>

using picturepack::darker;
using picturepack::ellipse;
using picturepack::kPi;
using picturepack::lighter;
using picturepack::mix;
using picturepack::withAlpha;

namespace nimbarra::service {

namespace {

// The row is the kind, 0 to 5, and each row holds three variants whose colours follow the field
// order of ScenePalette. A new kind needs a row here and a higher limit in scenePalette().
const ScenePalette kPalettes[][3] = {
    // Any: for topics and pages.
    {{{40, 60, 140, 255}, {10, 14, 40, 255}, {50, 70, 130, 255}, {16, 22, 50, 255}, {255, 200, 110, 255}, {220, 230, 255, 255}},
     {{110, 40, 120, 255}, {24, 10, 40, 255}, {90, 50, 120, 255}, {30, 14, 44, 255}, {120, 230, 255, 255}, {255, 220, 240, 255}},
     {{20, 110, 130, 255}, {8, 24, 40, 255}, {30, 90, 110, 255}, {8, 30, 40, 255}, {255, 220, 120, 255}, {220, 255, 250, 255}}},
    // Action.
    {{{150, 36, 50, 255}, {26, 8, 20, 255}, {90, 26, 40, 255}, {24, 8, 16, 255}, {255, 160, 70, 255}, {255, 220, 190, 255}},
     {{26, 50, 96, 255}, {6, 10, 26, 255}, {30, 44, 80, 255}, {8, 12, 26, 255}, {255, 90, 70, 255}, {210, 225, 255, 255}},
     {{40, 70, 50, 255}, {6, 18, 14, 255}, {34, 60, 44, 255}, {8, 20, 14, 255}, {170, 255, 100, 255}, {220, 255, 220, 255}}},
    // Role-playing.
    {{{16, 90, 100, 255}, {6, 20, 36, 255}, {20, 70, 84, 255}, {6, 22, 30, 255}, {160, 255, 230, 255}, {230, 255, 250, 255}},
     {{80, 46, 140, 255}, {16, 10, 40, 255}, {60, 40, 110, 255}, {18, 12, 40, 255}, {255, 214, 130, 255}, {240, 230, 255, 255}},
     {{24, 110, 76, 255}, {6, 30, 24, 255}, {26, 84, 60, 255}, {8, 30, 22, 255}, {255, 240, 180, 255}, {230, 255, 235, 255}}},
    // Racing.
    {{{250, 130, 70, 255}, {80, 24, 90, 255}, {120, 40, 90, 255}, {40, 14, 40, 255}, {255, 234, 130, 255}, {255, 240, 220, 255}},
     {{26, 14, 70, 255}, {6, 4, 22, 255}, {40, 24, 90, 255}, {12, 8, 30, 255}, {255, 70, 200, 255}, {200, 230, 255, 255}},
     {{236, 170, 90, 255}, {130, 66, 34, 255}, {150, 80, 40, 255}, {70, 34, 18, 255}, {255, 250, 210, 255}, {255, 246, 226, 255}}},
    // Puzzle.
    {{{255, 160, 196, 255}, {130, 70, 180, 255}, {110, 60, 170, 255}, {70, 30, 110, 255}, {255, 240, 120, 255}, {255, 255, 255, 255}},
     {{90, 214, 196, 255}, {34, 96, 150, 255}, {40, 120, 160, 255}, {20, 60, 100, 255}, {255, 200, 90, 255}, {255, 255, 255, 255}},
     {{255, 206, 90, 255}, {232, 116, 76, 255}, {220, 100, 70, 255}, {140, 50, 40, 255}, {90, 200, 255, 255}, {255, 255, 240, 255}}},
    // Sports.
    {{{40, 150, 90, 255}, {10, 54, 32, 255}, {30, 100, 60, 255}, {16, 80, 44, 255}, {255, 255, 255, 255}, {230, 255, 240, 255}},
     {{236, 128, 56, 255}, {124, 54, 24, 255}, {160, 80, 40, 255}, {150, 70, 30, 255}, {255, 244, 210, 255}, {255, 246, 230, 255}},
     {{34, 86, 180, 255}, {10, 22, 64, 255}, {30, 60, 130, 255}, {20, 50, 110, 255}, {255, 224, 100, 255}, {230, 240, 255, 255}}},
};

}  // namespace

ScenePalette scenePalette(int kind, uint32_t seed)
{
    // A kind outside 0 to 5 falls back to row 0, so the index stays inside the table; seed 100
    // then takes variant 100 % 3 = 1.
    const int family = kind >= 0 && kind <= 5 ? kind : 0;
    ScenePalette palette = kPalettes[family][seed % 3];
    // A little of a neighbouring hue, so no two games share a sky.
    picturepack::Dice dice(seed);
    // The sign picks a warm or a cool tint and the size its strength: a shift of 0.1 gives mix() a
    // weight of 0.06 for skyTop and 0.025 for skyBottom. The other four colours stay as listed.
    const float shift = dice.between(-0.18f, 0.18f);
    const stage::Color4B tint = shift > 0 ? stage::Color4B(255, 140, 90, 255) : stage::Color4B(90, 140, 255, 255);
    palette.skyTop = mix(palette.skyTop, tint, std::abs(shift) * 0.6f);
    palette.skyBottom = mix(palette.skyBottom, tint, std::abs(shift) * 0.25f);
    return palette;
}

uint32_t sceneSeed(const std::string& text)
{
    // A 32-bit FNV-1a hash: each byte is XORed in, then the product wraps modulo 2^32. Empty text
    // gives this starting value. Changing either constant changes the seeds, and with them the
    // pictures.
    uint32_t hash = 2166136261U;
    for (unsigned char c : text)
        hash = (hash ^ c) * 16777619U;
    return hash;
}

void paintScene(picturepack::Painter& painter, float w, float h, int kind, uint32_t seed, const std::string& name)
{
    // scenePalette() rolls dice of its own from the same seed, so these still stand at their first
    // value when the motif starts.
    picturepack::Dice dice(seed);
    const ScenePalette palette = scenePalette(kind, seed);
    scene::Scene scene{painter, w, h, dice, palette};
    if (kind == 5) {
        scene::arena(scene, name);
        return;
    }
    // A word in the name wins over the kind. Without a match motifNamed() gives null, and the kind
    // and seed choose instead.
    scene::Motif motif = scene::motifNamed(name);
    if (!motif)
        motif = scene::motifOfKind(kind, seed);
    motif(scene);
}

namespace scene {

void sky(Scene& c, int stars)
{
    c.p.gradientRounded(Rect(0, 0, c.w, c.h), 0, c.pal.skyTop, c.pal.skyBottom, Color4B(), 0);
    for (int i = 0; i < stars; ++i)
        c.p.circle(Vec2(c.dice.between(0, c.w), c.dice.between(c.h * 0.45f, c.h)), c.dice.between(0.6f, 1.8f) * c.s() / 400,
                   withAlpha(c.pal.light, uint8_t(c.dice.between(60, 200))));
}

void orb(Scene& c, Vec2 at, float radius, Color4B colour)
{
    // The glow is ten faint discs, from 2.8 radii with alpha 6 down to 1.18 radii with alpha 33.
    // They overlap, so it thickens toward the orb, which covers the middle last.
    for (int i = 10; i >= 1; --i)
        c.p.circle(at, radius * (1.0f + 0.18f * float(i)), withAlpha(colour, uint8_t(6 + 3 * (10 - i))));
    c.p.shadedCircle(at, radius, colour, lighter(colour, 0.5f));
}

void ridge(Scene& c, float base, float height, int peaks, Color4B colour)
{
    std::vector<Vec2> points = {{0, 0}};
    // Six steps make a peak: i % 6 takes the sine from 0 to 1 at step 3 and back, so valleys sit
    // at 0.35 of the height and summits at all of it, before the dice scale them by 0.7 to 1.1.
    // The count of peaks must be at least 1, since the loop divides by steps.
    const int steps = peaks * 6;
    for (int i = 0; i <= steps; ++i) {
        const float x = c.w * float(i) / float(steps);
        const float peak = std::sin(float(i % 6) / 6.0f * kPi);
        points.emplace_back(x, base + height * (0.35f + 0.65f * peak) * c.dice.between(0.7f, 1.1f));
    }
    points.emplace_back(c.w, 0);
    c.p.fill(points, colour);
}

void skyline(Scene& c, float base, float tallest, Color4B colour, bool windows)
{
    // Starting up to 5% left of the edge lets the first building be cut off. Buildings reach down
    // to 0 whatever the base, so the motifs paint their ground afterwards.
    float x = -c.dice.between(0, c.w * 0.05f);
    while (x < c.w) {
        const float width = c.dice.between(c.w * 0.05f, c.w * 0.11f);
        const float top = base + c.dice.between(tallest * 0.3f, tallest);
        c.p.rect(Rect(x, 0, width, top), colour);
        if (windows)
            for (float wy = base * 0.5f + 6; wy < top - 8; wy += c.s() * 0.035f)
                for (float wx = x + 4; wx < x + width - 6; wx += c.s() * 0.03f)
                    if (c.dice.below(3) == 0)
                        c.p.rect(Rect(wx, wy, c.s() * 0.012f, c.s() * 0.016f), withAlpha(c.pal.accent, 170));
        x += width + c.dice.between(0, c.w * 0.02f);
    }
}

void clouds(Scene& c, float base, float spread, int count, Color4B colour)
{
    for (int i = 0; i < count; ++i) {
        const Vec2 at(c.dice.between(-0.1f, 1.1f) * c.w, base + c.dice.between(0, spread));
        const float r = c.s() * c.dice.between(0.06f, 0.14f);
        // Five puffs make a cloud: the middle one has radius r and sits 0.5r above at.y, the outer
        // two have 0.7r and stand 1.6r to either side.
        for (int k = -2; k <= 2; ++k)
            c.p.circle(Vec2(at.x + float(k) * r * 0.8f, at.y + (2 - std::abs(k)) * r * 0.25f), r * (1 - 0.15f * float(std::abs(k))),
                       colour);
    }
}

void dunes(Scene& c, float base, float height, Color4B colour)
{
    // The sine covers 2.6 pi, or 1.3 waves across the width, and the random phase keeps two layers
    // of dunes from lining up.
    const float phase = c.dice.between(0, 2 * kPi);
    std::vector<Vec2> points = {{0, 0}};
    for (int i = 0; i <= 48; ++i) {
        const float x = c.w * float(i) / 48.0f;
        points.emplace_back(x, base + height * (0.5f + 0.5f * std::sin(phase + float(i) / 48.0f * 2.6f * kPi)));
    }
    points.emplace_back(c.w, 0);
    c.p.fill(points, colour);
}

void waves(Scene& c, float base, float height, Color4B colour)
{
    c.p.rect(Rect(0, 0, c.w, base), colour);
    for (int row = 0; row < 4; ++row) {
        const float y = base - float(row) * height;
        for (float x = -c.dice.between(0, height * 2); x < c.w; x += height * 2.2f)
            c.p.stroke(ellipse(Vec2(x, y), height, height * 0.45f, 0, kPi, 10), false, c.s() * 0.006f,
                       withAlpha(lighter(colour, 0.5f), uint8_t(160 - 30 * row)));
    }
}

void particles(Scene& c, int count, Color4B colour, float low, float high)
{
    // Here low and high are fractions of the picture's height, unlike the base and height of the
    // other parts.
    for (int i = 0; i < count; ++i)
        c.p.circle(Vec2(c.dice.between(0, c.w), c.dice.between(low, high) * c.h), c.s() * c.dice.between(0.004f, 0.012f),
                   withAlpha(colour, uint8_t(c.dice.between(120, 240))));
}

void hero(Scene& c, Vec2 feet, float height, Color4B colour, bool blade)
{
    // The figure is laid out on a grid ten units high with the feet at the origin, so height alone
    // scales it. The wide, darker cloak shape goes first to stay behind the body. The head tops
    // out at 9.5 units, and the raised blade ends a little above height, at 10.4.
    const float u = height / 10;
    auto at = [&](float x, float y) { return Vec2(feet.x + x * u, feet.y + y * u); };
    c.p.fill({at(-2.8f, 1.5f), at(-1.0f, 7.6f), at(1.0f, 7.6f), at(3.2f, 0.8f)}, darker(colour, 0.2f));
    c.p.fill({at(-1.3f, 4.2f), at(-1.1f, 7.6f), at(1.1f, 7.6f), at(1.3f, 4.2f)}, colour);
    c.p.fill({at(-1.3f, 4.4f), at(-1.6f, 0), at(-0.6f, 0), at(0, 3.6f), at(0.6f, 0), at(1.6f, 0), at(1.3f, 4.4f)}, colour);
    c.p.circle(at(0, 8.5f), 1.0f * u, colour);
    if (blade) {
        c.p.line(at(1.2f, 5.8f), at(5.6f, 10.4f), 1.1f * u, withAlpha(c.pal.accent, 70));
        c.p.line(at(1.2f, 5.8f), at(5.6f, 10.4f), 0.35f * u, lighter(c.pal.accent, 0.3f));
    }
}

void burst(Scene& c, Vec2 at, float radius)
{
    c.p.fill(picturepack::star(at, radius, radius * 0.45f, 9), withAlpha(c.pal.accent, 200));
    c.p.fill(picturepack::star(at, radius * 0.6f, radius * 0.3f, 7), withAlpha(lighter(c.pal.accent, 0.5f), 230));
}

void jet(Scene& c, Vec2 at, float size, Color4B colour)
{
    c.p.line(Vec2(at.x - size * 3, at.y - size * 1.4f), at, size * 0.12f, withAlpha(c.pal.light, 90));
    c.p.fill({{at.x + size, at.y + size * 0.45f}, {at.x - size, at.y}, {at.x - size * 0.5f, at.y + size * 0.45f},
              {at.x - size, at.y + size * 0.9f}},
             colour);
}

void car(Scene& c, Vec2 ground, float length, Color4B colour, int style)
{
    // The car is 12 units long and ground is the middle of its underside. Style 1 sits 1.2 units
    // higher on wheels of radius 1.8, style 2 is a wedge without wheels, and other values give the
    // low car.
    const float u = length / 12;
    auto at = [&](float x, float y) { return Vec2(ground.x + x * u, ground.y + y * u); };
    const float wheel = style == 1 ? 1.8f : 1.3f;
    const float lift = style == 1 ? 1.2f : 0.0f;
    if (style == 1) {
        c.p.fill(picturepack::roundedRect(Rect(at(-5.5f, 1.4f + lift).x, at(0, 1.4f + lift).y, 11 * u, 3 * u), 0.6f * u), colour);
        c.p.fill({at(-3.5f, 4.4f + lift), at(2.5f, 4.4f + lift), at(2.0f, 6.6f + lift), at(-3.2f, 6.6f + lift)}, darker(colour, 0.2f));
        c.p.rect(Rect(at(-2.8f, 0).x, at(0, 4.8f + lift).y, 2.2f * u, 1.4f * u), withAlpha(c.pal.light, 150));
        c.p.rect(Rect(at(0.2f, 0).x, at(0, 4.8f + lift).y, 1.8f * u, 1.4f * u), withAlpha(c.pal.light, 150));
    } else if (style == 2) {
        c.p.fill({at(-6, 1.0f), at(6, 1.0f), at(4.5f, 2.8f), at(-1.5f, 3.6f), at(-5.5f, 2.6f)}, colour);
        c.p.fill({at(-1.5f, 2.8f), at(2.5f, 2.6f), at(0.5f, 3.5f)}, withAlpha(c.pal.light, 200));
        c.p.line(at(-6, 0.6f), at(6, 0.6f), 0.5f * u, withAlpha(c.pal.accent, 200));
    } else {
        c.p.fill(picturepack::roundedRect(Rect(at(-6, 0).x, at(0, 1.2f).y, 12 * u, 2.6f * u), 1.2f * u), colour);
        c.p.fill({at(-3.5f, 3.6f), at(2.5f, 3.6f), at(1.2f, 5.4f), at(-2.4f, 5.4f)}, darker(colour, 0.25f));
        c.p.fill({at(-2.6f, 3.8f), at(-0.7f, 3.8f), at(-0.8f, 5.1f), at(-2.1f, 5.1f)}, withAlpha(c.pal.light, 140));
    }
    // Each wheel's centre is one radius above the ground, so the tyre just touches it.
    if (style != 2)
        for (float x : {-3.6f, 3.8f}) {
            c.p.circle(at(x, wheel), wheel * u, Color4B(16, 16, 20, 255));
            c.p.circle(at(x, wheel), wheel * 0.45f * u, lighter(c.pal.light, 0.2f));
        }
}

void planet(Scene& c, Vec2 at, float radius, Color4B colour, bool ring)
{
    c.p.circle(at, radius * 1.12f, withAlpha(colour, 40));
    c.p.shadedCircle(at, radius, darker(colour, 0.2f), lighter(colour, 0.45f));
    if (ring)
        c.p.stroke(ellipse(at, radius * 1.7f, radius * 0.42f, 0, 2 * kPi, 64), true, radius * 0.09f,
                   withAlpha(lighter(colour, 0.5f), 200));
}

}  // namespace scene

}  // namespace nimbarra::service
