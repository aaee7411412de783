// The scenes of the games and topics, one motif for each of the catalogue's
// titles (matched by a word of the name), so every game shows its own world.
#include "SceneParts.h"

#include "PictureIcons.h"

#include <algorithm>
#include <cmath>
#include <vector>

using picturepack::darker;
using picturepack::ellipse;
using picturepack::kPi;
using picturepack::lighter;
using picturepack::mix;
using picturepack::roundedRect;
using picturepack::star;
using picturepack::withAlpha;

namespace nimbarra::service::scene {

namespace {

// Action.

void sparks(Scene& c)
{
    // Layers go from back to front: hills, four jets, the explosion, then sparks from 0.2 to 0.9
    // of the height, so the burst lies over any jet it meets.
    sky(c, 30);
    ridge(c, c.h * 0.06f, c.h * 0.1f, 3, c.pal.far);
    for (int i = 0; i < 4; ++i)
        jet(c, Vec2(c.w * c.dice.between(0.15f, 0.85f), c.h * c.dice.between(0.3f, 0.85f)), c.s() * c.dice.between(0.06f, 0.13f),
            c.pal.near);
    burst(c, Vec2(c.w * c.dice.between(0.25f, 0.75f), c.h * c.dice.between(0.45f, 0.7f)), c.s() * 0.14f);
    particles(c, 60, c.pal.accent, 0.2f, 0.9f);
}

void assassin(Scene& c)
{
    sky(c, 60);
    orb(c, Vec2(c.w * 0.7f, c.h * 0.72f), c.s() * 0.18f, c.pal.light);
    skyline(c, c.h * 0.16f, c.h * 0.3f, c.pal.far, true);
    // Roof and feet have to agree. At 0.32 of the width this edge is at 0.26 + 0.04 * 0.32 / 0.6 =
    // 0.281 of the height, and the hero stands at 0.28; moving either means working out the other
    // again. The shape also covers the foot of the skyline.
    c.p.fill({{0, 0}, {0, c.h * 0.26f}, {c.w * 0.6f, c.h * 0.3f}, {c.w, c.h * 0.22f}, {c.w, 0}}, c.pal.near);
    hero(c, Vec2(c.w * 0.32f, c.h * 0.28f), c.h * 0.24f, darker(c.pal.near, 0.4f), true);
    for (int i = 0; i < 40; ++i) {
        const Vec2 at(c.dice.between(0, c.w), c.dice.between(0, c.h));
        c.p.line(at, Vec2(at.x - c.s() * 0.02f, at.y - c.s() * 0.06f), 1.2f, withAlpha(c.pal.light, 50));
    }
}

void tank(Scene& c)
{
    sky(c, 10);
    for (int i = 0; i < 5; ++i)
        c.p.circle(Vec2(c.w * c.dice.between(0.1f, 0.9f), c.h * c.dice.between(0.45f, 0.8f)), c.s() * c.dice.between(0.08f, 0.16f),
                   withAlpha(c.pal.far, 120));
    skyline(c, c.h * 0.12f, c.h * 0.18f, mix(c.pal.far, c.pal.near, 0.5f), false);
    c.p.rect(Rect(0, 0, c.w, c.h * 0.16f), c.pal.near);
    // The tank is measured in u, and y is the top of the ground rectangle. From the middle, the
    // muzzle flash reaches 10.6u + 1.6u = 12.2u, a bit under half of c.s(), so x keeps near the
    // middle of the width.
    const float u = c.s() / 26;
    const float x = c.w * c.dice.between(0.42f, 0.58f);
    const float y = c.h * 0.16f;
    const Color4B hull = darker(c.pal.near, 0.45f);
    c.p.fill(roundedRect(Rect(x - 7 * u, y, 14 * u, 2.6f * u), 1.3f * u), hull);
    for (int i = 0; i < 5; ++i)
        c.p.circle(Vec2(x - 5.2f * u + 2.6f * u * float(i), y + 1.3f * u), 0.9f * u, darker(c.pal.light, 0.5f));
    c.p.fill({{x - 6 * u, y + 2.6f * u}, {x + 6 * u, y + 2.6f * u}, {x + 5 * u, y + 4.4f * u}, {x - 5 * u, y + 4.4f * u}}, hull);
    c.p.fill(roundedRect(Rect(x - 3 * u, y + 4.2f * u, 5.5f * u, 2.4f * u), 0.8f * u), hull);
    c.p.line(Vec2(x + 2.4f * u, y + 5.4f * u), Vec2(x + 10 * u, y + 6.6f * u), 0.7f * u, hull);
    burst(c, Vec2(x + 10.6f * u, y + 6.7f * u), 1.6f * u);
}

void hunter(Scene& c)
{
    sky(c, 0);
    orb(c, Vec2(c.w * c.dice.between(0.3f, 0.7f), c.h * 0.58f), c.s() * 0.26f, c.pal.accent);
    dunes(c, c.h * 0.24f, c.h * 0.08f, mix(c.pal.far, c.pal.skyBottom, 0.3f));
    dunes(c, c.h * 0.12f, c.h * 0.08f, c.pal.near);
    const Vec2 feet(c.w * 0.36f, c.h * 0.18f);
    hero(c, feet, c.h * 0.3f, darker(c.pal.near, 0.45f), false);
    // The same unit as inside hero(), a tenth of its height of 0.3, so the bow can be placed on
    // the figure's own grid.
    const float u = c.h * 0.03f;
    // The arc runs from -1.3 to 1.3 radians and bulges forward. Its ends fall at x = 2.2 + 1.4 *
    // cos 1.3 = 2.57 and y = 6.2 +/- 3.47, which is 2.73 and 9.67. The string below joins them at
    // x = 2.6 from 2.8 to 9.6, so a new arc needs a new string.
    c.p.stroke(ellipse(Vec2(feet.x + 2.2f * u, feet.y + 6.2f * u), 1.4f * u, 3.6f * u, -1.3f, 1.3f, 16), false, 0.35f * u,
               darker(c.pal.near, 0.45f));
    c.p.line(Vec2(feet.x + 2.6f * u, feet.y + 2.8f * u), Vec2(feet.x + 2.6f * u, feet.y + 9.6f * u), 0.12f * u,
             withAlpha(c.pal.light, 200));
    for (int i = 0; i < 3; ++i) {
        const Vec2 bird(c.w * c.dice.between(0.55f, 0.9f), c.h * c.dice.between(0.65f, 0.85f));
        c.p.stroke({{bird.x - u, bird.y + 0.4f * u}, bird, {bird.x + u, bird.y + 0.4f * u}}, false, 0.2f * u, c.pal.near);
    }
}

void fighters(Scene& c)
{
    sky(c, 0);
    clouds(c, c.h * 0.05f, c.h * 0.2f, 7, withAlpha(c.pal.light, 70));
    const float u = c.s() * 0.1f;
    const Vec2 lead(c.w * c.dice.between(0.45f, 0.6f), c.h * 0.62f);
    jet(c, lead, u * 1.3f, c.pal.near);
    jet(c, Vec2(lead.x - u * 2.4f, lead.y - u * 1.4f), u, c.pal.near);
    jet(c, Vec2(lead.x - u * 2.4f, lead.y + u * 1.4f), u, c.pal.near);
    // A bolt of lightning from the clouds above.
    Vec2 at(c.w * c.dice.between(0.7f, 0.9f), c.h);
    std::vector<Vec2> bolt = {at};
    // The bolt drops 0.08 of the height a step and wanders sideways at random. From the top edge
    // it takes nine steps: after eight it is at 0.36, still above 0.35, and the ninth ends at
    // 0.28.
    while (at.y > c.h * 0.35f) {
        at = Vec2(at.x + c.s() * c.dice.between(-0.06f, 0.06f), at.y - c.h * 0.08f);
        bolt.push_back(at);
    }
    // One path is stroked twice: the wide faint pass is the glow and the thin bright pass the
    // bolt, so the wide one has to come first.
    c.p.stroke(bolt, false, c.s() * 0.03f, withAlpha(c.pal.accent, 80));
    c.p.stroke(bolt, false, c.s() * 0.01f, lighter(c.pal.accent, 0.6f));
}

void dragon(Scene& c)
{
    sky(c, 20);
    orb(c, Vec2(c.w * 0.5f, c.h * 0.64f), c.s() * 0.22f, c.pal.accent);
    clouds(c, c.h * 0.12f, c.h * 0.3f, 5, withAlpha(c.pal.light, 50));
    const float phase = c.dice.between(0, kPi);
    const float amplitude = c.h * 0.08f;
    Vec2 head;
    // Forty overlapping circles make the body. Dividing by 39 lets t reach 1, which carries x from
    // 0.1 to 0.9 of the width through one and a half waves while the radius shrinks from 0.05 to
    // 0.015 of c.s().
    for (int i = 0; i < 40; ++i) {
        const float t = float(i) / 39.0f;
        const Vec2 at(c.w * (0.1f + 0.8f * t), c.h * 0.6f + amplitude * std::sin(phase + t * 3 * kPi));
        c.p.circle(at, c.s() * (0.05f - 0.035f * t), c.pal.near);
        // The first circle is the thickest, so the head is at the left end, and the wing and eye
        // are placed from it whatever the phase.
        if (i == 0)
            head = at;
    }
    c.p.fill({{head.x + c.s() * 0.06f, head.y}, {head.x + c.s() * 0.22f, head.y + c.s() * 0.28f}, {head.x + c.s() * 0.3f, head.y + c.s() * 0.05f}},
             darker(c.pal.near, 0.2f));
    c.p.circle(Vec2(head.x - c.s() * 0.02f, head.y + c.s() * 0.015f), c.s() * 0.008f, c.pal.accent);
    ridge(c, c.h * 0.05f, c.h * 0.14f, 2, darker(c.pal.near, 0.2f));
    hero(c, Vec2(c.w * 0.7f, c.h * 0.15f), c.h * 0.2f, darker(c.pal.near, 0.5f), true);
}

void samurai(Scene& c)
{
    sky(c, 0);
    // Flames rising behind the warrior.
    for (int i = 0; i < 22; ++i) {
        const float x = c.w * c.dice.between(0, 1);
        const float height = c.h * c.dice.between(0.25f, 0.6f);
        const float half = c.w * c.dice.between(0.04f, 0.09f);
        const Color4B colour = mix(c.pal.accent, Color4B(255, 230, 120, 255), c.dice.between(0, 0.6f));
        // Flames start at the bottom edge and their tips lean right by a fifth of the half width;
        // the ground painted afterwards hides their lowest 0.14 of the height.
        c.p.fill({{x - half, 0}, {x + half, 0}, {x + half * 0.2f, height}}, withAlpha(colour, uint8_t(c.dice.between(90, 180))));
    }
    c.p.rect(Rect(0, 0, c.w, c.h * 0.14f), c.pal.near);
    hero(c, Vec2(c.w * 0.5f, c.h * 0.14f), c.h * 0.42f, darker(c.pal.near, 0.5f), true);
    particles(c, 50, Color4B(255, 200, 90, 255), 0.15f, 0.95f);
}

void starship(Scene& c)
{
    // A darkened gradient takes the place of sky(), whose stars keep to the upper part;
    // particles() with 0 to 1 spreads them over the whole height.
    c.p.gradientRounded(Rect(0, 0, c.w, c.h), 0, darker(c.pal.skyTop, 0.4f), darker(c.pal.skyBottom, 0.4f), Color4B(), 0);
    particles(c, 120, c.pal.light, 0, 1);
    planet(c, Vec2(c.w * c.dice.between(0.15f, 0.4f), c.h * c.dice.between(0.2f, 0.4f)), c.s() * 0.3f, c.pal.far, true);
    planet(c, Vec2(c.w * 0.8f, c.h * 0.8f), c.s() * 0.08f, c.pal.accent, false);
    const Vec2 ship(c.w * 0.62f, c.h * 0.56f);
    const float u = c.s() * 0.05f;
    // The trail comes in along the line the nose points to: 2.5u over 5u behind the ship and 1.5u
    // over 3u ahead of it, both a slope of one half.
    c.p.line(Vec2(ship.x - 5 * u, ship.y - 2.5f * u), ship, u * 0.8f, withAlpha(c.pal.accent, 120));
    c.p.fill({{ship.x + 3 * u, ship.y + 1.5f * u}, {ship.x - 2 * u, ship.y + 2.2f * u}, {ship.x - 1.2f * u, ship.y},
              {ship.x - 2 * u, ship.y - 1.2f * u}},
             lighter(c.pal.near, 0.5f));
    c.p.circle(Vec2(ship.x + 0.8f * u, ship.y + 1.2f * u), 0.45f * u, c.pal.accent);
}

// Role-playing.

void cloudSea(Scene& c)
{
    sky(c, 30);
    orb(c, Vec2(c.w * 0.72f, c.h * 0.76f), c.s() * 0.12f, c.pal.light);
    // A floating island with a pavilion.
    const Vec2 island(c.w * c.dice.between(0.35f, 0.55f), c.h * 0.5f);
    const float u = c.s() / 30;
    // The island's flat top is at island.y and the pavilion is built upward from it: walls to
    // 2.4u, then a roof from 2.4u to 4u that overhangs the walls by 1.4u on each side.
    c.p.fill({{island.x - 6 * u, island.y}, {island.x + 6 * u, island.y}, {island.x + 2 * u, island.y - 6 * u},
              {island.x - 1 * u, island.y - 7 * u}},
             c.pal.far);
    c.p.rect(Rect(island.x - 2.2f * u, island.y, 4.4f * u, 2.4f * u), c.pal.near);
    c.p.fill({{island.x - 3.6f * u, island.y + 2.4f * u}, {island.x + 3.6f * u, island.y + 2.4f * u}, {island.x + 1.6f * u, island.y + 4 * u},
              {island.x - 1.6f * u, island.y + 4 * u}},
             darker(c.pal.near, 0.2f));
    clouds(c, c.h * 0.12f, c.h * 0.22f, 9, withAlpha(c.pal.light, 110));
    for (int i = 0; i < 4; ++i) {
        const Vec2 bird(c.w * c.dice.between(0.1f, 0.9f), c.h * c.dice.between(0.6f, 0.9f));
        c.p.stroke({{bird.x - u, bird.y + 0.5f * u}, bird, {bird.x + u, bird.y + 0.5f * u}}, false, 0.25f * u, c.pal.near);
    }
}

void swordsman(Scene& c)
{
    sky(c, 20);
    orb(c, Vec2(c.w * 0.5f, c.h * 0.66f), c.s() * 0.24f, c.pal.light);
    for (int i = 0; i < 14; ++i) {
        const float x = c.w * c.dice.between(0, 1);
        const float width = c.s() * c.dice.between(0.015f, 0.03f);
        const Color4B colour = mix(c.pal.far, c.pal.near, c.dice.between(0, 1));
        c.p.rect(Rect(x, 0, width, c.h), colour);
        // Each stalk starts its joints at a random height, so they do not line up from one stalk
        // to the next.
        for (float y = c.dice.between(0, 40); y < c.h; y += c.s() * 0.12f)
            c.p.rect(Rect(x - 1, y, width + 2, 2), darker(colour, 0.3f));
    }
    c.p.rect(Rect(0, 0, c.w, c.h * 0.1f), c.pal.near);
    hero(c, Vec2(c.w * 0.5f, c.h * 0.1f), c.h * 0.38f, darker(c.pal.near, 0.5f), true);
}

void citadel(Scene& c)
{
    sky(c, 70);
    ridge(c, c.h * 0.12f, c.h * 0.12f, 2, c.pal.far);
    const float u = c.s() / 40;
    // Seven towers stand at 0.18, 0.29 and so on to 0.84 of the width, each moved by up to u. They
    // start at 0.2 of the height, below the ground's edge of 0.22 to 0.24, so the polygon painted
    // after the loop hides their feet.
    for (int i = 0; i < 7; ++i) {
        const float x = c.w * (0.18f + 0.11f * float(i)) + c.dice.between(-u, u);
        const float top = c.h * c.dice.between(0.35f, 0.62f);
        c.p.rect(Rect(x - 1.6f * u, c.h * 0.2f, 3.2f * u, top - c.h * 0.2f), c.pal.near);
        c.p.fill({{x - 2.2f * u, top}, {x + 2.2f * u, top}, {x, top + 6 * u}}, darker(c.pal.near, 0.15f));
        c.p.circle(Vec2(x, top - 2 * u), 0.6f * u, withAlpha(c.pal.accent, 230));
    }
    c.p.fill({{0, 0}, {0, c.h * 0.24f}, {c.w, c.h * 0.22f}, {c.w, 0}}, darker(c.pal.near, 0.3f));
    particles(c, 40, c.pal.accent, 0.25f, 0.95f);
}

void temple(Scene& c)
{
    sky(c, 40);
    const Vec2 eye(c.w * 0.5f, c.h * 0.66f);
    c.p.circle(eye, c.s() * 0.2f, withAlpha(c.pal.accent, 40));
    c.p.fill(star(eye, c.s() * 0.15f, c.s() * 0.06f, 8), withAlpha(c.pal.accent, 200));
    c.p.circle(eye, c.s() * 0.06f, lighter(c.pal.accent, 0.5f));
    const float u = c.s() / 40;
    const float base = c.h * 0.18f;
    // Columns rise 13u from base and the gable starts at 14u, which leaves a gap of 1u. Both are
    // measured from base, so moving it moves the building.
    c.p.fill({{c.w * 0.14f, base + 14 * u}, {c.w * 0.86f, base + 14 * u}, {c.w * 0.5f, base + 19 * u}}, c.pal.near);
    for (int i = 0; i < 6; ++i)
        c.p.rect(Rect(c.w * (0.18f + 0.12f * float(i)), base, 2.4f * u, 13 * u), c.pal.near);
    for (int step = 0; step < 4; ++step)
        c.p.rect(Rect(c.w * (0.08f + 0.03f * float(step)) - 2, base - float(step + 1) * 1.6f * u, c.w * (0.84f - 0.06f * float(step)),
                      1.6f * u),
                 mix(c.pal.near, c.pal.light, 0.1f * float(step)));
    // The 6.4u is the depth of the four steps, 4 * 1.6u, so the ground begins where the lowest
    // step ends. Another number of steps needs another value here.
    c.p.rect(Rect(0, 0, c.w, base - 6.4f * u), darker(c.pal.near, 0.3f));
}

void seaMonster(Scene& c)
{
    sky(c, 20);
    orb(c, Vec2(c.w * 0.25f, c.h * 0.74f), c.s() * 0.12f, c.pal.light);
    ridge(c, c.h * 0.34f, c.h * 0.22f, 3, c.pal.far);
    waves(c, c.h * 0.34f, c.s() * 0.05f, c.pal.near);
    // Coils of a great serpent breaking the water.
    for (int i = 0; i < 3; ++i) {
        // The coils shrink from 0.09 to 0.06 of c.s() as they go right. Each is the upper half of
        // an ellipse centred at 0.3 of the height, under the waterline of 0.34, so both ends lie
        // in the water rather than above it.
        const float x = c.w * (0.3f + 0.22f * float(i));
        const float r = c.s() * (0.09f - 0.015f * float(i));
        c.p.stroke(ellipse(Vec2(x, c.h * 0.3f), r, r * 1.1f, 0, kPi, 18), false, r * 0.5f, lighter(c.pal.near, 0.25f));
    }
    const Vec2 head(c.w * 0.2f, c.h * 0.44f);
    c.p.fill(ellipse(head, c.s() * 0.07f, c.s() * 0.05f), lighter(c.pal.near, 0.25f));
    c.p.circle(Vec2(head.x - c.s() * 0.02f, head.y + c.s() * 0.015f), c.s() * 0.01f, c.pal.accent);
}

void moonFlowers(Scene& c)
{
    sky(c, 60);
    orb(c, Vec2(c.w * 0.5f, c.h * 0.68f), c.s() * 0.22f, c.pal.light);
    c.p.rect(Rect(0, 0, c.w, c.h * 0.22f), c.pal.near);
    for (int i = 0; i < 14; ++i) {
        const Vec2 at(c.w * c.dice.between(0.02f, 0.98f), c.h * c.dice.between(0.14f, 0.36f));
        c.p.line(Vec2(at.x, 0), at, c.s() * 0.006f, darker(c.pal.near, 0.2f));
        const float r = c.s() * c.dice.between(0.025f, 0.05f);
        const Color4B petal = mix(c.pal.accent, Color4B(255, 170, 210, 255), c.dice.between(0, 1));
        // Petals stand at steps of 72 degrees, r from the centre. Neighbouring centres are 1.18r
        // apart, so a radius of 0.7r makes them overlap.
        for (int k = 0; k < 5; ++k) {
            const float a = 2 * kPi * float(k) / 5;
            c.p.circle(Vec2(at.x + r * std::cos(a), at.y + r * std::sin(a)), r * 0.7f, petal);
        }
        c.p.circle(at, r * 0.45f, Color4B(255, 230, 130, 255));
    }
    particles(c, 40, Color4B(220, 255, 160, 255), 0.3f, 0.8f);
}

void arches(Scene& c)
{
    c.p.gradientRounded(Rect(0, 0, c.w, c.h), 0, darker(c.pal.skyTop, 0.5f), darker(c.pal.skyBottom, 0.3f), Color4B(), 0);
    const Vec2 vanish(c.w * 0.5f, c.h * 0.48f);
    c.p.circle(vanish, c.s() * 0.1f, withAlpha(c.pal.accent, 60));
    c.p.circle(vanish, c.s() * 0.04f, lighter(c.pal.accent, 0.4f));
    // Counting down paints the farthest arch first. t goes from 0.98 to 0.14, so the half width
    // grows from 0.01 to 0.43 of the picture's width and each nearer arch frames the ones behind
    // it. At t = 1 an arch would shrink into the vanishing point.
    for (int i = 7; i >= 0; --i) {
        const float t = 0.14f + 0.12f * float(i);
        const float half = c.w * 0.5f * (1.0f - t);
        const float top = vanish.y + (c.h - vanish.y) * (1.0f - t) * 0.9f;
        const float bottom = vanish.y * t;
        const Color4B stone = mix(c.pal.near, darker(c.pal.near, 0.6f), float(i) / 8.0f);
        const float thick = half * 0.08f;
        c.p.rect(Rect(vanish.x - half, bottom, thick, top - bottom), stone);
        c.p.rect(Rect(vanish.x + half - thick, bottom, thick, top - bottom), stone);
        // Taking half the thickness off the radius keeps the stroke's outer edge in line with the
        // outer sides of the pillars.
        c.p.stroke(ellipse(Vec2(vanish.x, top), half - thick / 2, half * 0.4f, 0, kPi, 20), false, thick, stone);
        c.p.circle(Vec2(vanish.x - half + thick * 1.6f, (top + bottom) / 2), thick * 0.5f, withAlpha(c.pal.accent, 200));
    }
}

void castle(Scene& c)
{
    sky(c, 90);
    orb(c, Vec2(c.w * c.dice.between(0.2f, 0.8f), c.h * 0.78f), c.s() * 0.1f, c.pal.light);
    ridge(c, c.h * 0.1f, c.h * 0.18f, 2, c.pal.far);
    const float x = c.w * c.dice.between(0.35f, 0.65f);
    const float base = c.h * 0.26f;
    const float u = c.s() / 40;
    const Color4B stone = c.pal.near;
    c.p.rect(Rect(x - 8 * u, base, 16 * u, 9 * u), stone);
    // Towers at -1, 0 and 1 times 8u stand on the two ends and the middle of the 16u wall. The
    // side ones rise 13u and the middle one 18u, all above the wall's 9u.
    for (int i = -1; i <= 1; ++i) {
        const float tx = x + float(i) * 8 * u;
        const float top = base + (i == 0 ? 18 : 13) * u;
        c.p.rect(Rect(tx - 2 * u, base, 4 * u, top - base), stone);
        c.p.fill({{tx - 2.8f * u, top}, {tx + 2.8f * u, top}, {tx, top + 5 * u}}, darker(stone, 0.2f));
        c.p.rect(Rect(tx - 0.6f * u, top - 4 * u, 1.2f * u, 1.8f * u), withAlpha(c.pal.accent, 220));
    }
    c.p.fill({{0, 0}, {0, base + u}, {c.w * 0.5f, base - 2 * u}, {c.w, base + 2 * u}, {c.w, 0}}, darker(stone, 0.35f));
    for (int i = 0; i < 3; ++i)
        c.p.rect(Rect(0, c.h * (0.08f + 0.07f * float(i)), c.w, c.h * 0.03f), withAlpha(c.pal.light, 28));
}

// Racing.

void sportsCar(Scene& c)
{
    sky(c, 20);
    skyline(c, c.h * 0.2f, c.h * 0.25f, c.pal.far, true);
    c.p.rect(Rect(0, 0, c.w, c.h * 0.22f), darker(c.pal.near, 0.3f));
    for (int i = 0; i < 26; ++i) {
        const float y = c.dice.between(c.h * 0.1f, c.h * 0.6f);
        // Streaks may start up to 0.2 of the width left of the picture, so some come in cut by the
        // edge.
        const float x = c.dice.between(-c.w * 0.2f, c.w);
        c.p.line(Vec2(x, y), Vec2(x + c.w * c.dice.between(0.15f, 0.4f), y), c.s() * 0.006f, withAlpha(c.pal.light, 90));
    }
    car(c, Vec2(c.w * c.dice.between(0.42f, 0.58f), c.h * 0.22f), c.s() * 0.6f, c.pal.accent, 0);
}

void drift(Scene& c)
{
    sky(c, 10);
    c.p.fill({{0, 0}, {c.w, 0}, {c.w, c.h * 0.42f}, {0, c.h * 0.3f}}, darker(c.pal.near, 0.2f));
    c.p.stroke(ellipse(Vec2(c.w * 0.9f, 0), c.w * 0.8f, c.h * 0.34f, kPi * 0.5f, kPi, 24), false, c.s() * 0.012f,
               withAlpha(c.pal.light, 180));
    // Smoke keeps to 0.05 to 0.45 of the width, behind the car at 0.56, and is painted first so
    // that the car stays sharp on top.
    for (int i = 0; i < 10; ++i)
        c.p.circle(Vec2(c.w * c.dice.between(0.05f, 0.45f), c.h * c.dice.between(0.18f, 0.36f)), c.s() * c.dice.between(0.04f, 0.09f),
                   withAlpha(c.pal.light, 60));
    car(c, Vec2(c.w * 0.56f, c.h * 0.2f), c.s() * 0.62f, c.pal.accent, 0);
}

void circuit(Scene& c)
{
    sky(c, 20);
    skyline(c, c.h * 0.4f, c.h * 0.22f, c.pal.far, true);
    c.p.rect(Rect(0, 0, c.w, c.h * 0.44f), mix(c.pal.near, Color4B(40, 110, 60, 255), 0.5f));
    // The track sweeps in from the left and bends away to the right.
    const Vec2 centre(c.w * 1.05f, c.h * 0.02f);
    // Track, kerb, dashes and car are all worked out from this one ellipse. Its quarter from pi /
    // 2 to pi starts beyond the right edge, at 1.05 of the width, and comes down to 0.25 near the
    // bottom.
    const float rx = c.w * 0.8f;
    const float ry = c.h * 0.34f;
    c.p.stroke(ellipse(centre, rx, ry, kPi * 0.5f, kPi, 32), false, c.s() * 0.2f, Color4B(48, 48, 56, 255));
    // Half of the track's stroke width of 0.2, so the stripes lie along its outer edge.
    const float kerb = c.s() * 0.1f;
    for (int i = 0; i < 20; ++i) {
        // Twenty pieces share the quarter turn: pi * 0.5 / 20 = pi * 0.025, the length of a kerb
        // stripe, so the stripes meet without gaps. Centre dashes come on even pieces and are
        // shorter.
        const float a0 = kPi * 0.5f + kPi * 0.5f * float(i) / 20.0f;
        c.p.stroke(ellipse(centre, rx + kerb, ry + kerb, a0, a0 + kPi * 0.025f, 3), false, c.s() * 0.025f,
                   i % 2 ? c.pal.light : c.pal.accent);
        if (i % 2 == 0)
            c.p.stroke(ellipse(centre, rx, ry, a0, a0 + kPi * 0.02f, 3), false, c.s() * 0.008f, withAlpha(c.pal.light, 200));
    }
    // The range of angles keeps the car in view: 0.62 pi puts it at 1.05 - 0.8 * 0.368 = 0.76 of
    // the width, and 0.8 pi at 0.40.
    const float a = kPi * c.dice.between(0.62f, 0.8f);
    car(c, Vec2(centre.x + rx * std::cos(a), centre.y + ry * std::sin(a) - c.s() * 0.04f), c.s() * 0.34f, c.pal.accent, 0);
}

void rally(Scene& c)
{
    sky(c, 0);
    orb(c, Vec2(c.w * 0.7f, c.h * 0.72f), c.s() * 0.14f, c.pal.light);
    dunes(c, c.h * 0.3f, c.h * 0.1f, mix(c.pal.far, c.pal.skyBottom, 0.3f));
    dunes(c, c.h * 0.16f, c.h * 0.06f, c.pal.near);
    const Vec2 ground(c.w * 0.6f, c.h * 0.2f);
    for (int i = 0; i < 12; ++i)
        c.p.circle(Vec2(ground.x - c.s() * c.dice.between(0.2f, 0.6f), ground.y + c.s() * c.dice.between(0, 0.12f)),
                   c.s() * c.dice.between(0.04f, 0.1f), withAlpha(c.pal.light, 70));
    car(c, ground, c.s() * 0.56f, c.pal.accent, 1);
}

void neon(Scene& c)
{
    c.p.gradientRounded(Rect(0, 0, c.w, c.h), 0, darker(c.pal.skyTop, 0.3f), darker(c.pal.skyBottom, 0.3f), Color4B(), 0);
    skyline(c, c.h * 0.24f, c.h * 0.5f, c.pal.far, true);
    for (int i = 0; i < 6; ++i) {
        const Rect sign(c.w * c.dice.between(0.05f, 0.85f), c.h * c.dice.between(0.35f, 0.8f), c.s() * 0.14f, c.s() * 0.04f);
        const Color4B colour = i % 2 ? c.pal.accent : Color4B(80, 230, 255, 255);
        c.p.glow(sign, 4, 8, withAlpha(colour, 120));
        c.p.stroke(roundedRect(sign, 4), true, 3, colour);
    }
    // The street comes after the skyline and hides the buildings below 0.24 of the height; signs
    // start at 0.35 or higher and stay clear of it.
    c.p.rect(Rect(0, 0, c.w, c.h * 0.24f), Color4B(10, 8, 24, 255));
    for (int i = 0; i < 12; ++i)
        c.p.rect(Rect(c.dice.between(0, c.w), c.dice.between(0, c.h * 0.2f), c.s() * 0.08f, 2), withAlpha(c.pal.accent, 120));
    car(c, Vec2(c.w * 0.5f, c.h * 0.22f), c.s() * 0.6f, lighter(c.pal.far, 0.2f), 0);
}

void offroad(Scene& c)
{
    sky(c, 10);
    ridge(c, c.h * 0.34f, c.h * 0.3f, 2, c.pal.far);
    c.p.fill({{0, 0}, {0, c.h * 0.18f}, {c.w * 0.5f, c.h * 0.34f}, {c.w, c.h * 0.2f}, {c.w, 0}}, c.pal.near);
    for (int i = 0; i < 8; ++i)
        c.p.circle(Vec2(c.w * c.dice.between(0, 1), c.h * c.dice.between(0, 0.14f)), c.s() * c.dice.between(0.02f, 0.05f),
                   darker(c.pal.near, 0.3f));
    // The hill peaks at 0.34 in the middle, and at the car's 0.48 its edge is 0.18 + 0.16 * 0.96 =
    // 0.334. A ground of 0.32 sinks the wheels slightly into the hill instead of leaving them in
    // the air.
    car(c, Vec2(c.w * 0.48f, c.h * 0.32f), c.s() * 0.5f, c.pal.accent, 1);
}

void downhill(Scene& c)
{
    sky(c, 30);
    ridge(c, c.h * 0.5f, c.h * 0.2f, 3, mix(c.pal.far, c.pal.light, 0.5f));
    // This edge falls from 0.62 on the left to 0.14 on the right, so its height at t is 0.62 -
    // 0.48t. Trees and rider both repeat that formula; a new slope has to be changed there too.
    c.p.fill({{0, 0}, {0, c.h * 0.62f}, {c.w, c.h * 0.14f}, {c.w, 0}}, lighter(c.pal.light, 0.2f));
    for (int i = 0; i < 9; ++i) {
        const float t = c.dice.between(0, 1);
        // The offset of -0.1 to -0.02 puts each tree's foot on the snow below the edge.
        const Vec2 at(c.w * t, c.h * (0.62f - 0.48f * t) + c.dice.between(-0.1f, -0.02f) * c.h);
        const float height = c.s() * c.dice.between(0.08f, 0.16f);
        c.p.fill({{at.x - height * 0.3f, at.y}, {at.x + height * 0.3f, at.y}, {at.x, at.y + height}}, c.pal.near);
    }
    const float t = c.dice.between(0.35f, 0.6f);
    const Vec2 rider(c.w * t, c.h * (0.62f - 0.48f * t) + c.s() * 0.02f);
    // The track goes back 0.3 of the width and up 0.15 of the height, close to the slope's own
    // 0.48 * 0.3 = 0.144, so it runs along the snow.
    c.p.line(Vec2(rider.x - c.w * 0.3f, rider.y + c.h * 0.15f), rider, c.s() * 0.01f, withAlpha(c.pal.far, 120));
    c.p.circle(Vec2(rider.x, rider.y + c.s() * 0.06f), c.s() * 0.025f, c.pal.accent);
    c.p.fill(roundedRect(Rect(rider.x - c.s() * 0.02f, rider.y, c.s() * 0.04f, c.s() * 0.05f), c.s() * 0.01f), c.pal.accent);
}

void spaceRace(Scene& c)
{
    c.p.gradientRounded(Rect(0, 0, c.w, c.h), 0, darker(c.pal.skyTop, 0.4f), darker(c.pal.skyBottom, 0.5f), Color4B(), 0);
    particles(c, 120, c.pal.light, 0, 1);
    planet(c, Vec2(c.w * 0.78f, c.h * 0.76f), c.s() * 0.16f, c.pal.far, true);
    const Vec2 vanish(c.w * 0.4f, c.h * 0.6f);
    for (float side : {-1.0f, 1.0f})
        c.p.line(Vec2(c.w * (0.5f + side * 0.5f), 0), vanish, c.s() * 0.012f, c.pal.accent);
    for (int i = 1; i < 8; ++i) {
        const float t = float(i) / 8.0f;
        // Each rung ends on the two rails. The c.w * 0.5 * t terms cancel, leaving vanish.x * (1 -
        // t) on the left and c.w * t more on the right; at t = 0.5 it goes from 0.2 to 0.7 of the
        // width at 0.3 of the height.
        c.p.line(Vec2(c.w * 0.5f * t + vanish.x * (1 - t) - c.w * 0.5f * t, vanish.y * (1 - t)),
                 Vec2(vanish.x * (1 - t) + c.w * t, vanish.y * (1 - t)), 1.5f, withAlpha(c.pal.accent, 90));
    }
    car(c, Vec2(c.w * 0.45f, c.h * 0.16f), c.s() * 0.5f, lighter(c.pal.near, 0.4f), 2);
}

// Puzzle.

void blocks(Scene& c)
{
    sky(c, 0);
    const float cell = c.s() / 9;
    // The dice index this list with below(5), for the stacks and again for the falling pieces, so
    // a sixth colour needs both calls changed.
    const Color4B colours[] = {c.pal.accent, c.pal.light, lighter(c.pal.skyTop, 0.4f), c.pal.far,
                               mix(c.pal.accent, c.pal.light, 0.5f)};
    auto block = [&](float x, float y, Color4B colour) {
        c.p.gradientRounded(Rect(x + 2, y + 2, cell - 4, cell - 4), cell * 0.15f, lighter(colour, 0.2f), darker(colour, 0.15f),
                            lighter(colour, 0.4f), 1.5f);
    };
    for (float x = 0; x < c.w; x += cell) {
        const int stack = c.dice.below(5);
        for (int j = 0; j < stack; ++j)
            block(x, float(j) * cell, colours[c.dice.below(5)]);
    }
    for (int i = 0; i < 3; ++i) {
        // A whole number of cells keeps the falling pieces in line with the stacks. The width is
        // divided by the cell and rounded down, so the picture is taken to be at least one cell
        // wide.
        const float x = cell * float(c.dice.below(int(c.w / cell)));
        const float y = c.h * c.dice.between(0.45f, 0.85f);
        const Color4B colour = colours[c.dice.below(5)];
        // The first three squares go in a row at -cell, 0 and +cell, and the fourth sits on top of
        // the right one, which makes an L.
        for (int k = 0; k < 4; ++k)
            block(x + (k == 3 ? cell : float(k) * cell - cell), y + (k == 3 ? cell : 0), colour);
    }
}

void candy(Scene& c)
{
    sky(c, 0);
    for (int i = 0; i < 12; ++i) {
        const Vec2 at(c.dice.between(0, c.w), c.dice.between(0, c.h));
        const float r = c.s() * c.dice.between(0.05f, 0.1f);
        const Color4B colour = mix(c.pal.accent, Color4B(255, 110, 170, 255), c.dice.between(0, 1));
        if (i % 3 == 0) {
            c.p.line(at, Vec2(at.x, at.y - r * 3), r * 0.25f, Color4B(250, 250, 250, 255));
            c.p.shadedCircle(at, r * 1.2f, colour, lighter(colour, 0.5f));
            // An arc of 5.5 radians stops short of the full turn of 6.28, so the white swirl stays
            // open.
            c.p.stroke(ellipse(at, r * 0.8f, r * 0.8f, 0, 5.5f, 24), false, r * 0.2f, withAlpha(Color4B(255, 255, 255, 255), 170));
        } else {
            // The wrapper's ends are triangles with their tips r from the middle; the body reaches
            // 1.2r to each side and, painted afterwards, covers the tips.
            c.p.fill({{at.x - r * 2, at.y + r * 0.6f}, {at.x - r, at.y}, {at.x - r * 2, at.y - r * 0.6f}}, lighter(colour, 0.2f));
            c.p.fill({{at.x + r * 2, at.y + r * 0.6f}, {at.x + r, at.y}, {at.x + r * 2, at.y - r * 0.6f}}, lighter(colour, 0.2f));
            c.p.fill(ellipse(at, r * 1.2f, r * 0.8f), colour);
            c.p.line(Vec2(at.x - r * 0.4f, at.y - r * 0.6f), Vec2(at.x + r * 0.2f, at.y + r * 0.7f), r * 0.2f,
                     withAlpha(Color4B(255, 255, 255, 255), 150));
        }
    }
}

void maze(Scene& c)
{
    c.p.gradientRounded(Rect(0, 0, c.w, c.h), 0, darker(c.pal.skyTop, 0.3f), darker(c.pal.skyBottom, 0.3f), Color4B(), 0);
    const float cell = c.s() / 10;
    for (float x = 0; x < c.w; x += cell)
        for (float y = 0; y < c.h; y += cell) {
            // Each cell draws just one wall, along its lower or its left edge. Its other two sides
            // belong to its neighbours, so no wall is painted twice.
            if (c.dice.below(2))
                c.p.line(Vec2(x, y), Vec2(x + cell, y), cell * 0.18f, c.pal.far);
            else
                c.p.line(Vec2(x, y), Vec2(x, y + cell), cell * 0.18f, c.pal.far);
        }
    Vec2 at(0, c.h * 0.3f);
    std::vector<Vec2> path = {at};
    while (at.x < c.w) {
        // Each step goes one cell right and -1, 0 or 1 cells up, so the route reaches the right
        // edge. The clamp keeps it a cell away from top and bottom, and needs a picture at least
        // two cells high, as std::clamp requires its low bound not to exceed the high one.
        at = Vec2(at.x + cell, std::clamp(at.y + cell * float(c.dice.below(3) - 1), cell, c.h - cell));
        path.push_back(at);
    }
    c.p.stroke(path, false, cell * 0.5f, withAlpha(c.pal.accent, 60));
    c.p.stroke(path, false, cell * 0.2f, c.pal.accent);
    c.p.circle(path.back(), cell * 0.45f, c.pal.light);
}

void numbers(Scene& c)
{
    sky(c, 0);
    const float cell = c.s() / 4.2f;
    // The + 1 adds a column, and below a row, for the strip that whole cells leave over at the
    // right and top.
    const int columns = int(c.w / cell) + 1;
    const int rows = int(c.h / cell) + 1;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            const Rect tile(float(i) * cell + 4, float(j) * cell + 4, cell - 8, cell - 8);
            const bool lit = c.dice.below(4) == 0;
            c.p.gradientRounded(tile, cell * 0.12f, lit ? c.pal.accent : withAlpha(c.pal.light, 60),
                                lit ? darker(c.pal.accent, 0.2f) : withAlpha(c.pal.light, 40), withAlpha(c.pal.light, 140), 2);
            // Digits run from 1 to 9, since below(9) gives 0 to 8. A lit tile takes dark text so
            // that it stands out from the accent colour.
            c.p.caption(std::to_string(1 + c.dice.below(9)), Vec2(tile.getMidX(), tile.getMidY()), cell * 0.5f, cell, cell,
                        lit ? darker(c.pal.far, 0.5f) : c.pal.light);
        }
}

void bubbles(Scene& c)
{
    sky(c, 0);
    const Color4B colours[] = {c.pal.accent, c.pal.light, c.pal.far, lighter(c.pal.skyTop, 0.5f)};
    for (int i = 0; i < 24; ++i) {
        const Vec2 at(c.dice.between(0, c.w), c.dice.between(c.h * 0.25f, c.h));
        const float r = c.s() * c.dice.between(0.04f, 0.11f);
        const Color4B colour = colours[c.dice.below(4)];
        c.p.shadedCircle(at, r, darker(colour, 0.1f), lighter(colour, 0.5f));
        c.p.circle(Vec2(at.x - r * 0.35f, at.y + r * 0.35f), r * 0.18f, Color4B(255, 255, 255, 190));
    }
    // A little dragon blowing them.
    const Vec2 head(c.w * 0.3f, c.h * 0.18f);
    const float r = c.s() * 0.12f;
    const Color4B skin(110, 210, 120, 255);
    // Body, head, eye, pupil and crest are all measured in r from head. The pupil is 0.06r further
    // right than the eye, so the dragon looks to the right.
    c.p.fill(ellipse(Vec2(head.x - r * 0.9f, head.y - r * 0.6f), r * 1.2f, r * 0.8f), skin);
    c.p.circle(head, r, skin);
    c.p.circle(Vec2(head.x + r * 0.3f, head.y + r * 0.3f), r * 0.22f, Color4B(255, 255, 255, 255));
    c.p.circle(Vec2(head.x + r * 0.36f, head.y + r * 0.3f), r * 0.1f, Color4B(30, 30, 30, 255));
    c.p.fill(star(Vec2(head.x - r * 0.4f, head.y + r), r * 0.35f, r * 0.15f, 3), Color4B(255, 200, 90, 255));
}

void fishing(Scene& c)
{
    sky(c, 20);
    orb(c, Vec2(c.w * 0.74f, c.h * 0.76f), c.s() * 0.12f, c.pal.light);
    waves(c, c.h * 0.34f, c.s() * 0.04f, c.pal.far);
    // The deck lies from 0.3 of the height to 0.04 of c.s() above that; the cat's position adds
    // the same two numbers, so it sits on the deck.
    c.p.rect(Rect(0, c.h * 0.3f, c.w * 0.42f, c.s() * 0.04f), darker(c.pal.near, 0.1f));
    for (int i = 0; i < 3; ++i)
        c.p.rect(Rect(c.w * (0.08f + 0.14f * float(i)), 0, c.s() * 0.025f, c.h * 0.3f), darker(c.pal.near, 0.3f));
    // The cat on the pier with its rod.
    const Vec2 cat(c.w * 0.26f, c.h * 0.3f + c.s() * 0.04f);
    const float r = c.s() * 0.07f;
    const Color4B fur(250, 170, 90, 255);
    c.p.fill(ellipse(Vec2(cat.x, cat.y + r), r * 1.1f, r), fur);
    c.p.circle(Vec2(cat.x + r * 0.3f, cat.y + r * 2.1f), r * 0.75f, fur);
    c.p.fill({{cat.x - r * 0.2f, cat.y + r * 2.5f}, {cat.x, cat.y + r * 3.2f}, {cat.x + r * 0.3f, cat.y + r * 2.6f}}, fur);
    c.p.fill({{cat.x + r * 0.5f, cat.y + r * 2.6f}, {cat.x + r * 0.8f, cat.y + r * 3.2f}, {cat.x + r * 1.0f, cat.y + r * 2.4f}}, fur);
    const Vec2 tip(c.w * 0.62f, c.h * 0.62f);
    c.p.line(Vec2(cat.x + r, cat.y + r * 1.2f), tip, c.s() * 0.008f, darker(c.pal.near, 0.4f));
    // The line ends at 0.3 of the height, just under the waterline of 0.34. The fish's centre is
    // 0.06 of c.s() to the right and its body reaches as far to each side, so its mouth is
    // straight below the line.
    c.p.line(tip, Vec2(tip.x, c.h * 0.3f), 1.2f, withAlpha(c.pal.light, 200));
    const Vec2 fish(tip.x + c.s() * 0.06f, c.h * 0.2f);
    c.p.fill(ellipse(fish, c.s() * 0.06f, c.s() * 0.03f), c.pal.accent);
    c.p.fill({{fish.x + c.s() * 0.05f, fish.y}, {fish.x + c.s() * 0.09f, fish.y + c.s() * 0.03f}, {fish.x + c.s() * 0.09f, fish.y - c.s() * 0.03f}},
             c.pal.accent);
}

void garden(Scene& c)
{
    sky(c, 0);
    ridge(c, c.h * 0.2f, c.h * 0.1f, 2, mix(c.pal.far, Color4B(90, 190, 110, 255), 0.5f));
    c.p.rect(Rect(0, 0, c.w, c.h * 0.22f), Color4B(70, 160, 90, 255));
    for (int i = 0; i < 16; ++i) {
        const Vec2 at(c.w * c.dice.between(0.03f, 0.97f), c.h * c.dice.between(0.1f, 0.42f));
        c.p.line(Vec2(at.x, 0), at, c.s() * 0.008f, Color4B(50, 120, 60, 255));
        const float r = c.s() * c.dice.between(0.03f, 0.06f);
        const Color4B petal = mix(c.pal.accent, Color4B(255, 120, 160, 255), c.dice.between(0, 1));
        for (int k = 0; k < 6; ++k) {
            const float a = 2 * kPi * float(k) / 6;
            c.p.circle(Vec2(at.x + r * std::cos(a), at.y + r * std::sin(a)), r * 0.6f, petal);
        }
        c.p.circle(at, r * 0.45f, Color4B(255, 220, 90, 255));
    }
    for (int i = 0; i < 3; ++i) {
        const Vec2 fly(c.w * c.dice.between(0.2f, 0.8f), c.h * c.dice.between(0.55f, 0.85f));
        const float r = c.s() * 0.03f;
        // Each wing reaches r to either side and is shifted by r, so the pair meets at fly.x.
        c.p.fill(ellipse(Vec2(fly.x - r, fly.y), r, r * 1.3f), withAlpha(c.pal.light, 230));
        c.p.fill(ellipse(Vec2(fly.x + r, fly.y), r, r * 1.3f), withAlpha(c.pal.light, 230));
    }
}

void jigsaw(Scene& c)
{
    sky(c, 0);
    const float size = c.s() * 0.2f;
    const Color4B colours[] = {c.pal.accent, c.pal.light, c.pal.far, lighter(c.pal.skyTop, 0.4f)};
    for (int i = 0; i < 9; ++i) {
        const Vec2 at(c.dice.between(size * 0.5f, c.w - size * 0.5f), c.dice.between(size * 0.5f, c.h - size * 0.3f));
        const Color4B colour = colours[c.dice.below(4)];
        c.p.gradientRounded(Rect(at.x - size / 2, at.y - size / 2, size, size), size * 0.08f, lighter(colour, 0.15f),
                            darker(colour, 0.15f), darker(colour, 0.3f), 2);
        // Tabs stick out at the right and the top. Centred 0.1 of the size outside the edge with a
        // radius of 0.16, a tab overlaps the piece by 0.06 and reaches 0.26 past it.
        c.p.circle(Vec2(at.x + size / 2 + size * 0.1f, at.y), size * 0.16f, darker(colour, 0.05f));
        c.p.circle(Vec2(at.x, at.y + size / 2 + size * 0.1f), size * 0.16f, darker(colour, 0.05f));
    }
}

// Topics.

void summer(Scene& c)
{
    sky(c, 0);
    // Sun, sea, sand and tree have fixed colours and only the sky follows the palette, so the
    // topic keeps its look whatever the seed.
    orb(c, Vec2(c.w * 0.7f, c.h * 0.7f), c.s() * 0.18f, Color4B(255, 220, 120, 255));
    waves(c, c.h * 0.3f, c.s() * 0.04f, Color4B(40, 150, 200, 255));
    c.p.fill({{0, 0}, {c.w, 0}, {c.w, c.h * 0.1f}, {0, c.h * 0.18f}}, Color4B(240, 210, 150, 255));
    const Vec2 trunk(c.w * 0.18f, c.h * 0.14f);
    const float u = c.s() * 0.05f;
    c.p.stroke(ellipse(Vec2(trunk.x + 3 * u, trunk.y), 3 * u, 8 * u, kPi * 0.5f, kPi, 12), false, u * 0.6f, Color4B(120, 80, 50, 255));
    const Vec2 crown(trunk.x, trunk.y + 8 * u);
    for (int k = 0; k < 6; ++k) {
        const float a = kPi * (0.05f + 0.18f * float(k));
        c.p.stroke(ellipse(crown, 4 * u, 2 * u, a - 0.3f, a + 0.3f, 8), false, u * 0.8f, Color4B(40, 140, 80, 255));
        c.p.fill(ellipse(Vec2(crown.x + 3.6f * u * std::cos(a), crown.y + 1.6f * u * std::sin(a) - u), 2.2f * u, 0.6f * u),
                 Color4B(40, 150, 80, 255));
    }
}

// Ties a word to the motif shown for names that contain it. The word must not be empty, as an
// empty text is found in every name.
struct Named {
    const char* word;
    Motif motif;
};

// One word of each title in the catalogue, and the scene that tells its story.
const Named kNamed[] = {
    {"星火", sparks},     {"刺客", assassin},      {"钢铁", tank},       {"猎手", hunter},
    {"战机", fighters},   {"龙脉", dragon},        {"武士", samurai},    {"星海", starship},
    {"云梦", cloudSea},   {"剑影", swordsman},     {"幻想之城", citadel}, {"神谕", temple},
    {"山海", seaMonster}, {"月下", moonFlowers},   {"回廊", arches},     {"古堡", castle},
    {"狂飙", sportsCar},  {"漂移", drift},         {"城市赛道", circuit}, {"沙漠", rally},
    {"霓虹", neon},       {"越野", offroad},       {"雪山", downhill},   {"星际赛车", spaceRace},
    {"方块", blocks},     {"糖果", candy},         {"迷宫", maze},       {"数字", numbers},
    {"泡泡", bubbles},    {"钓鱼", fishing},       {"花园", garden},     {"拼图", jigsaw},
    {"暑期", summer},     {"仙侠", cloudSea},      {"速度与激情", drift}, {"烧脑", numbers},
};

// Each of these four lists needs eight entries, since motifOfKind() picks with % 8. The position
// decides which seed gets which scene, so reordering changes pictures. The summer motif is in none
// of them and is reached by name alone.
const Motif kAction[] = {sparks, assassin, tank, hunter, fighters, dragon, samurai, starship};
const Motif kRolePlaying[] = {cloudSea, swordsman, citadel, temple, seaMonster, moonFlowers, arches, castle};
const Motif kRacing[] = {sportsCar, drift, circuit, rally, neon, offroad, downhill, spaceRace};
const Motif kPuzzle[] = {blocks, candy, maze, numbers, bubbles, fishing, garden, jigsaw};

}  // namespace

Motif motifNamed(const std::string& name)
{
    // The table is searched from the top and the first hit wins, so a name with both 沙漠 and 越野
    // gets rally. The search compares bytes, so the name must be in the same encoding as the
    // table's words. An empty name matches nothing and gives null.
    for (const Named& entry : kNamed)
        if (name.find(entry.word) != std::string::npos)
            return entry.motif;
    return nullptr;
}

Motif motifOfKind(int kind, uint32_t seed)
{
    const Motif* families[] = {kAction, kRolePlaying, kRacing, kPuzzle};
    // Kinds 1 to 4 map to rows 0 to 3; for other kinds the seed picks the row too. With seed 100
    // the entry is (100 >> 3) % 8 = 4, so kind 1 gives fighters, while kind 0 takes row (100 >> 5)
    // % 4 = 3 and gives bubbles.
    const int family = kind >= 1 && kind <= 4 ? kind - 1 : int((seed >> 5) % 4);
    return families[family][(seed >> 3) % 8];
}

}  // namespace nimbarra::service::scene
