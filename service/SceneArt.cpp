#include "SceneArt.h"

#include "PictureIcons.h"

#include <algorithm>
#include <cmath>
#include <vector>

using picturepack::Dice;
using picturepack::Painter;
using picturepack::darker;
using picturepack::ellipse;
using picturepack::kPi;
using picturepack::lighter;
using picturepack::mix;
using picturepack::withAlpha;
using stage::Color4B;
using stage::Rect;
using stage::Vec2;

namespace nimbarra::service {

namespace {

struct Scene {
    Painter& p;
    float w;
    float h;
    Dice& dice;
    const ScenePalette& pal;
    float s() const { return std::min(w, h); }
};

using Motif = void (*)(Scene&);

// The sky: a gradient, with stars where it is dark.
void sky(Scene& c, int stars)
{
    c.p.gradientRounded(Rect(0, 0, c.w, c.h), 0, c.pal.skyTop, c.pal.skyBottom, Color4B(), 0);
    for (int i = 0; i < stars; ++i)
        c.p.circle(Vec2(c.dice.between(0, c.w), c.dice.between(c.h * 0.45f, c.h)), c.dice.between(0.6f, 1.8f) * c.s() / 400,
                   withAlpha(c.pal.light, uint8_t(c.dice.between(60, 200))));
}

// A sun or a moon with its halo.
void orb(Scene& c, Vec2 at, float radius, Color4B colour)
{
    for (int i = 10; i >= 1; --i)
        c.p.circle(at, radius * (1.0f + 0.18f * float(i)), withAlpha(colour, uint8_t(6 + 3 * (10 - i))));
    c.p.shadedCircle(at, radius, colour, lighter(colour, 0.5f));
}

// A ridge of hills or mountains from the left edge to the right, filled down.
void ridge(Scene& c, float base, float height, int peaks, Color4B colour)
{
    std::vector<Vec2> points = {{0, 0}};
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

// A standing figure seen from behind the light: cape, body, head and a blade.
void hero(Scene& c, Vec2 feet, float height, Color4B colour, bool blade)
{
    const float u = height / 10;
    c.p.fill({{feet.x - 2.8f * u, feet.y + 1.5f * u}, {feet.x - 1.0f * u, feet.y + 7.6f * u}, {feet.x + 1.0f * u, feet.y + 7.6f * u},
              {feet.x + 3.2f * u, feet.y + 0.8f * u}},
             darker(colour, 0.2f));
    c.p.fill({{feet.x - 1.3f * u, feet.y + 4.2f * u}, {feet.x - 1.1f * u, feet.y + 7.6f * u}, {feet.x + 1.1f * u, feet.y + 7.6f * u},
              {feet.x + 1.3f * u, feet.y + 4.2f * u}},
             colour);
    c.p.fill({{feet.x - 1.3f * u, feet.y + 4.4f * u}, {feet.x - 1.6f * u, feet.y}, {feet.x - 0.6f * u, feet.y},
              {feet.x, feet.y + 3.6f * u}, {feet.x + 0.6f * u, feet.y}, {feet.x + 1.6f * u, feet.y}, {feet.x + 1.3f * u, feet.y + 4.4f * u}},
             colour);
    c.p.circle(Vec2(feet.x, feet.y + 8.5f * u), 1.0f * u, colour);
    if (blade) {
        c.p.line(Vec2(feet.x + 1.2f * u, feet.y + 5.8f * u), Vec2(feet.x + 5.6f * u, feet.y + 10.4f * u), 0.35f * u,
                 lighter(c.pal.accent, 0.3f));
        c.p.line(Vec2(feet.x + 1.2f * u, feet.y + 5.8f * u), Vec2(feet.x + 5.6f * u, feet.y + 10.4f * u), 1.1f * u,
                 withAlpha(c.pal.accent, 70));
    }
}

void burst(Scene& c, Vec2 at, float radius)
{
    c.p.fill(picturepack::star(at, radius, radius * 0.45f, 9), withAlpha(c.pal.accent, 200));
    c.p.fill(picturepack::star(at, radius * 0.6f, radius * 0.3f, 7), withAlpha(lighter(c.pal.accent, 0.5f), 230));
}

// Action.

void duel(Scene& c)
{
    sky(c, 40);
    orb(c, Vec2(c.w * c.dice.between(0.3f, 0.7f), c.h * 0.62f), c.s() * 0.24f, c.pal.light);
    skyline(c, c.h * 0.18f, c.h * 0.22f, c.pal.far, true);
    ridge(c, c.h * 0.08f, c.h * 0.12f, 2, c.pal.near);
    hero(c, Vec2(c.w * c.dice.between(0.38f, 0.62f), c.h * 0.2f), c.h * 0.34f, darker(c.pal.near, 0.3f), true);
}

void mech(Scene& c)
{
    sky(c, 20);
    for (int i = 0; i < 3; ++i) {
        const float x = c.w * c.dice.between(0.1f, 0.9f);
        c.p.fill({{x, 0}, {x - c.w * 0.05f, 0}, {x + c.dice.between(-0.3f, 0.3f) * c.w, c.h}, {x + c.dice.between(-0.3f, 0.3f) * c.w + c.w * 0.08f, c.h}},
                 withAlpha(c.pal.light, 26));
    }
    skyline(c, c.h * 0.1f, c.h * 0.2f, c.pal.far, false);
    const float x = c.w * c.dice.between(0.4f, 0.6f);
    const float u = c.h / 20;
    const Color4B body = c.pal.near;
    c.p.fill(picturepack::roundedRect(Rect(x - 3.5f * u, 7 * u, 7 * u, 6 * u), u), body);
    c.p.fill(picturepack::roundedRect(Rect(x - 1.8f * u, 13 * u, 3.6f * u, 2.6f * u), 0.6f * u), body);
    c.p.rect(Rect(x - 1.2f * u, 14.2f * u, 2.4f * u, 0.5f * u), c.pal.accent);
    c.p.rect(Rect(x - 5.5f * u, 8 * u, 2 * u, 5 * u), body);
    c.p.rect(Rect(x + 3.5f * u, 8 * u, 2 * u, 5 * u), body);
    c.p.rect(Rect(x - 3 * u, 0, 2.2f * u, 7.2f * u), body);
    c.p.rect(Rect(x + 0.8f * u, 0, 2.2f * u, 7.2f * u), body);
    c.p.circle(Vec2(x, 10 * u), 1.1f * u, withAlpha(c.pal.accent, 230));
    c.p.circle(Vec2(x, 10 * u), 2.0f * u, withAlpha(c.pal.accent, 60));
}

void skyBattle(Scene& c)
{
    sky(c, 30);
    ridge(c, c.h * 0.06f, c.h * 0.1f, 3, c.pal.far);
    for (int i = 0; i < 4; ++i) {
        const Vec2 at(c.w * c.dice.between(0.15f, 0.85f), c.h * c.dice.between(0.3f, 0.85f));
        const float size = c.s() * c.dice.between(0.06f, 0.14f);
        c.p.line(Vec2(at.x - size * 3, at.y - size * 1.4f), at, size * 0.12f, withAlpha(c.pal.light, 90));
        c.p.fill({{at.x + size, at.y + size * 0.45f}, {at.x - size, at.y}, {at.x - size * 0.5f, at.y + size * 0.45f},
                  {at.x - size, at.y + size * 0.9f}},
                 c.pal.near);
    }
    burst(c, Vec2(c.w * c.dice.between(0.2f, 0.8f), c.h * c.dice.between(0.4f, 0.7f)), c.s() * 0.12f);
}

void rooftop(Scene& c)
{
    sky(c, 60);
    const Vec2 moon(c.w * 0.72f, c.h * 0.72f);
    orb(c, moon, c.s() * 0.16f, c.pal.light);
    skyline(c, c.h * 0.16f, c.h * 0.3f, c.pal.far, true);
    c.p.fill({{0, 0}, {0, c.h * 0.26f}, {c.w * 0.6f, c.h * 0.3f}, {c.w, c.h * 0.22f}, {c.w, 0}}, c.pal.near);
    hero(c, Vec2(c.w * 0.3f, c.h * 0.28f), c.h * 0.26f, darker(c.pal.near, 0.4f), true);
    for (int i = 0; i < 40; ++i) {
        const Vec2 at(c.dice.between(0, c.w), c.dice.between(0, c.h));
        c.p.line(at, Vec2(at.x - c.s() * 0.02f, at.y - c.s() * 0.06f), 1.2f, withAlpha(c.pal.light, 50));
    }
}

// Role-playing.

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
    for (int i = -1; i <= 1; ++i) {
        const float tx = x + float(i) * 8 * u;
        const float top = base + (i == 0 ? 18 : 13) * u;
        c.p.rect(Rect(tx - 2 * u, base, 4 * u, top - base), stone);
        c.p.fill({{tx - 2.8f * u, top}, {tx + 2.8f * u, top}, {tx, top + 5 * u}}, darker(stone, 0.2f));
        c.p.rect(Rect(tx - 0.6f * u, top - 4 * u, 1.2f * u, 1.8f * u), withAlpha(c.pal.accent, 220));
    }
    c.p.fill({{0, 0}, {0, base + u}, {c.w * 0.5f, base - 2 * u}, {c.w, base + 2 * u}, {c.w, 0}}, darker(stone, 0.35f));
}

void peaks(Scene& c)
{
    sky(c, 30);
    orb(c, Vec2(c.w * c.dice.between(0.25f, 0.75f), c.h * 0.7f), c.s() * 0.18f, c.pal.accent);
    ridge(c, c.h * 0.4f, c.h * 0.25f, 3, mix(c.pal.far, c.pal.skyBottom, 0.4f));
    c.p.rect(Rect(0, c.h * 0.4f, c.w, c.h * 0.05f), withAlpha(c.pal.light, 40));
    ridge(c, c.h * 0.22f, c.h * 0.22f, 2, c.pal.far);
    const float x = c.w * c.dice.between(0.3f, 0.7f);
    const float u = c.s() / 60;
    float y = c.h * 0.3f;
    for (int level = 0; level < 4; ++level) {
        const float half = (7 - float(level) * 1.4f) * u;
        c.p.rect(Rect(x - half * 0.6f, y, half * 1.2f, 3 * u), c.pal.near);
        c.p.fill({{x - half * 1.3f, y + 3 * u}, {x + half * 1.3f, y + 3 * u}, {x + half * 0.5f, y + 5 * u}, {x - half * 0.5f, y + 5 * u}},
                 darker(c.pal.near, 0.2f));
        y += 5 * u;
    }
    ridge(c, c.h * 0.05f, c.h * 0.12f, 2, c.pal.near);
}

void dragon(Scene& c)
{
    sky(c, 20);
    orb(c, Vec2(c.w * 0.5f, c.h * 0.62f), c.s() * 0.22f, c.pal.accent);
    for (int i = 0; i < 5; ++i)
        c.p.fill(ellipse(Vec2(c.dice.between(0, c.w), c.h * c.dice.between(0.1f, 0.45f)), c.w * c.dice.between(0.2f, 0.4f),
                         c.h * 0.05f),
                 withAlpha(c.pal.light, 50));
    // The body: a wave of shrinking discs, wings over its shoulders.
    const float phase = c.dice.between(0, kPi);
    const float amplitude = c.h * 0.1f;
    Vec2 head;
    for (int i = 0; i < 40; ++i) {
        const float t = float(i) / 39.0f;
        const Vec2 at(c.w * (0.1f + 0.8f * t), c.h * 0.55f + amplitude * std::sin(phase + t * 3 * kPi));
        c.p.circle(at, c.s() * (0.05f - 0.035f * t), c.pal.near);
        if (i == 0)
            head = at;
    }
    c.p.fill({{head.x + c.s() * 0.06f, head.y}, {head.x + c.s() * 0.22f, head.y + c.s() * 0.28f}, {head.x + c.s() * 0.3f, head.y + c.s() * 0.05f}},
             darker(c.pal.near, 0.2f));
    c.p.circle(Vec2(head.x - c.s() * 0.02f, head.y + c.s() * 0.015f), c.s() * 0.008f, c.pal.accent);
}

void forest(Scene& c)
{
    sky(c, 50);
    const Vec2 portal(c.w * c.dice.between(0.4f, 0.6f), c.h * 0.42f);
    c.p.circle(portal, c.s() * 0.2f, withAlpha(c.pal.accent, 50));
    c.p.fill(picturepack::star(portal, c.s() * 0.14f, c.s() * 0.05f, 4), withAlpha(c.pal.accent, 230));
    for (int row = 0; row < 3; ++row) {
        const Color4B colour = mix(c.pal.far, c.pal.near, float(row) / 2.0f);
        const float base = c.h * (0.28f - 0.1f * float(row));
        for (float x = c.dice.between(-20, 0); x < c.w + 20; x += c.w * c.dice.between(0.06f, 0.12f)) {
            const float height = c.h * c.dice.between(0.2f, 0.38f) * (1 + 0.2f * float(row));
            const float half = height * 0.22f;
            c.p.fill({{x - half, base}, {x + half, base}, {x, base + height}}, colour);
        }
        c.p.rect(Rect(0, 0, c.w, base + 1), colour);
    }
}

// Racing.

void road(Scene& c)
{
    sky(c, 0);
    const float horizon = c.h * 0.45f;
    orb(c, Vec2(c.w * 0.5f, horizon + c.s() * 0.06f), c.s() * 0.2f, c.pal.accent);
    ridge(c, horizon - c.h * 0.02f, c.h * 0.08f, 3, c.pal.far);
    c.p.rect(Rect(0, 0, c.w, horizon), c.pal.near);
    c.p.fill({{c.w * 0.05f, 0}, {c.w * 0.95f, 0}, {c.w * 0.52f, horizon}, {c.w * 0.48f, horizon}}, darker(c.pal.far, 0.3f));
    for (int i = 0; i < 8; ++i) {
        const float t0 = float(i) / 8.0f, t1 = t0 + 0.05f;
        auto at = [&](float t, float side) { return Vec2(c.w * (0.5f + side * 0.45f * (1 - t) + side * 0.02f * t), horizon * t); };
        c.p.fill({at(t0, -0.03f), at(t0, 0.03f), at(t1, 0.03f), at(t1, -0.03f)}, withAlpha(c.pal.light, 220));
    }
    for (float side : {-1.0f, 1.0f})
        c.p.line(Vec2(c.w * (0.5f + side * 0.45f), 0), Vec2(c.w * (0.5f + side * 0.02f), horizon), c.s() * 0.012f,
                 c.pal.accent);
}

void speed(Scene& c)
{
    sky(c, 20);
    skyline(c, c.h * 0.2f, c.h * 0.25f, c.pal.far, true);
    c.p.rect(Rect(0, 0, c.w, c.h * 0.22f), darker(c.pal.near, 0.3f));
    for (int i = 0; i < 26; ++i) {
        const float y = c.dice.between(c.h * 0.1f, c.h * 0.6f);
        const float x = c.dice.between(-c.w * 0.2f, c.w);
        c.p.line(Vec2(x, y), Vec2(x + c.w * c.dice.between(0.15f, 0.4f), y), c.s() * 0.006f, withAlpha(c.pal.light, 90));
    }
    const float x = c.w * c.dice.between(0.3f, 0.6f);
    const float y = c.h * 0.22f;
    const float u = c.s() / 24;
    c.p.fill(picturepack::roundedRect(Rect(x - 6 * u, y + 1.2f * u, 12 * u, 2.6f * u), 1.2f * u), c.pal.accent);
    c.p.fill({{x - 3.5f * u, y + 3.6f * u}, {x + 2.5f * u, y + 3.6f * u}, {x + 1.2f * u, y + 5.4f * u}, {x - 2.4f * u, y + 5.4f * u}},
             darker(c.pal.accent, 0.25f));
    for (float wx : {x - 3.6f * u, x + 3.8f * u}) {
        c.p.circle(Vec2(wx, y + 1.2f * u), 1.4f * u, Color4B(16, 16, 20, 255));
        c.p.circle(Vec2(wx, y + 1.2f * u), 0.6f * u, lighter(c.pal.light, 0.2f));
    }
}

void circuit(Scene& c)
{
    c.p.gradientRounded(Rect(0, 0, c.w, c.h), 0, c.pal.near, darker(c.pal.near, 0.4f), Color4B(), 0);
    const Vec2 centre(c.w * c.dice.between(0.4f, 0.6f), c.h * c.dice.between(0.4f, 0.6f));
    const float r = c.s() * c.dice.between(0.3f, 0.42f);
    const float squash = c.dice.between(0.55f, 0.9f);
    c.p.stroke(ellipse(centre, r * 1.15f, r * squash * 1.15f, 0, 2 * kPi, 96), true, c.s() * 0.1f, c.pal.far);
    // Kerbs: short stripes along the inside of the bend.
    for (int i = 0; i < 48; ++i) {
        const float a0 = 2 * kPi * float(i) / 48.0f;
        const std::vector<Vec2> piece = ellipse(centre, r * 0.95f, r * squash * 0.95f, a0, a0 + 2 * kPi / 48.0f, 3);
        c.p.stroke(piece, false, c.s() * 0.02f, i % 2 ? c.pal.light : c.pal.accent);
    }
    c.p.stroke(ellipse(centre, r * 1.15f, r * squash * 1.15f, 0, 2 * kPi, 96), true, c.s() * 0.006f,
               withAlpha(c.pal.light, 160));
    for (int i = 0; i < 3; ++i) {
        const float a = c.dice.between(0, 2 * kPi);
        const Vec2 car(centre.x + r * 1.15f * std::cos(a), centre.y + r * squash * 1.15f * std::sin(a));
        c.p.circle(car, c.s() * 0.02f, i == 0 ? c.pal.accent : lighter(c.pal.far, 0.6f));
    }
}

void downhill(Scene& c)
{
    sky(c, 30);
    ridge(c, c.h * 0.5f, c.h * 0.2f, 3, mix(c.pal.far, c.pal.light, 0.5f));
    c.p.fill({{0, 0}, {0, c.h * 0.62f}, {c.w, c.h * 0.14f}, {c.w, 0}}, lighter(c.pal.light, 0.2f));
    for (int i = 0; i < 9; ++i) {
        const float t = c.dice.between(0, 1);
        const Vec2 at(c.w * t, c.h * (0.62f - 0.48f * t) + c.dice.between(-0.1f, -0.02f) * c.h);
        const float height = c.s() * c.dice.between(0.08f, 0.16f);
        c.p.fill({{at.x - height * 0.3f, at.y}, {at.x + height * 0.3f, at.y}, {at.x, at.y + height}}, c.pal.near);
    }
    const float t = c.dice.between(0.35f, 0.6f);
    const Vec2 rider(c.w * t, c.h * (0.62f - 0.48f * t) + c.s() * 0.02f);
    c.p.line(Vec2(rider.x - c.w * 0.3f, rider.y + c.h * 0.15f), rider, c.s() * 0.01f, withAlpha(c.pal.far, 120));
    c.p.circle(Vec2(rider.x, rider.y + c.s() * 0.06f), c.s() * 0.025f, c.pal.accent);
    c.p.fill(picturepack::roundedRect(Rect(rider.x - c.s() * 0.02f, rider.y, c.s() * 0.04f, c.s() * 0.05f), c.s() * 0.01f),
             c.pal.accent);
}

// Puzzle.

void blocks(Scene& c)
{
    sky(c, 0);
    const float cell = c.s() / 9;
    const Color4B colours[] = {c.pal.accent, c.pal.light, lighter(c.pal.skyTop, 0.4f), c.pal.far,
                               mix(c.pal.accent, c.pal.light, 0.5f)};
    for (float x = 0; x < c.w; x += cell) {
        const int stack = c.dice.below(5);
        for (int j = 0; j < stack; ++j) {
            const Color4B colour = colours[c.dice.below(5)];
            c.p.gradientRounded(Rect(x + 2, float(j) * cell + 2, cell - 4, cell - 4), cell * 0.15f, lighter(colour, 0.2f),
                                darker(colour, 0.15f), lighter(colour, 0.4f), 1.5f);
        }
    }
    for (int i = 0; i < 3; ++i) {
        const float x = cell * float(c.dice.below(int(c.w / cell)));
        const float y = c.h * c.dice.between(0.45f, 0.85f);
        const Color4B colour = colours[c.dice.below(5)];
        for (int k = 0; k < 4; ++k) {
            const float dx = k == 3 ? cell : float(k) * cell - cell;
            const float dy = k == 3 ? cell : 0;
            c.p.gradientRounded(Rect(x + dx + 2, y + dy + 2, cell - 4, cell - 4), cell * 0.15f, lighter(colour, 0.2f),
                                darker(colour, 0.15f), lighter(colour, 0.4f), 1.5f);
        }
    }
}

void bubbles(Scene& c)
{
    sky(c, 0);
    const Color4B colours[] = {c.pal.accent, c.pal.light, c.pal.far, lighter(c.pal.skyTop, 0.5f)};
    for (int i = 0; i < 26; ++i) {
        const Vec2 at(c.dice.between(0, c.w), c.dice.between(0, c.h));
        const float r = c.s() * c.dice.between(0.04f, 0.13f);
        const Color4B colour = colours[c.dice.below(4)];
        c.p.shadedCircle(at, r, darker(colour, 0.1f), lighter(colour, 0.5f));
        c.p.circle(Vec2(at.x - r * 0.35f, at.y + r * 0.35f), r * 0.18f, Color4B(255, 255, 255, 190));
    }
}

void maze(Scene& c)
{
    c.p.gradientRounded(Rect(0, 0, c.w, c.h), 0, darker(c.pal.skyTop, 0.3f), darker(c.pal.skyBottom, 0.3f), Color4B(), 0);
    const float cell = c.s() / 10;
    for (float x = 0; x < c.w; x += cell)
        for (float y = 0; y < c.h; y += cell) {
            if (c.dice.below(2))
                c.p.line(Vec2(x, y), Vec2(x + cell, y), cell * 0.18f, c.pal.far);
            else
                c.p.line(Vec2(x, y), Vec2(x, y + cell), cell * 0.18f, c.pal.far);
        }
    // The way through, glowing.
    Vec2 at(0, c.h * 0.3f);
    std::vector<Vec2> path = {at};
    while (at.x < c.w) {
        at = Vec2(at.x + cell, std::clamp(at.y + cell * float(c.dice.below(3) - 1), cell, c.h - cell));
        path.push_back(at);
    }
    c.p.stroke(path, false, cell * 0.5f, withAlpha(c.pal.accent, 60));
    c.p.stroke(path, false, cell * 0.2f, c.pal.accent);
    c.p.circle(path.back(), cell * 0.45f, c.pal.light);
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
        c.p.circle(Vec2(at.x + size / 2 + size * 0.1f, at.y), size * 0.16f, darker(colour, 0.05f));
        c.p.circle(Vec2(at.x, at.y + size / 2 + size * 0.1f), size * 0.16f, darker(colour, 0.05f));
    }
}

// Sports: a stage of light beams and field lines, and the game's own ball.

void ball(Scene& c, const std::string& name, Vec2 at, float r)
{
    auto has = [&](const char* word) { return name.find(word) != std::string::npos; };
    const Color4B ink(30, 24, 20, 255);
    if (has("篮球")) {
        c.p.shadedCircle(at, r, Color4B(210, 100, 30, 255), Color4B(255, 170, 90, 255));
        c.p.line(Vec2(at.x - r, at.y), Vec2(at.x + r, at.y), r * 0.05f, ink);
        c.p.line(Vec2(at.x, at.y - r), Vec2(at.x, at.y + r), r * 0.05f, ink);
        c.p.stroke(ellipse(Vec2(at.x - r * 1.2f, at.y), r * 0.8f, r * 0.9f, -1.0f, 1.0f, 16), false, r * 0.05f, ink);
        c.p.stroke(ellipse(Vec2(at.x + r * 1.2f, at.y), r * 0.8f, r * 0.9f, kPi - 1.0f, kPi + 1.0f, 16), false, r * 0.05f, ink);
    } else if (has("绿茵") || has("足球")) {
        c.p.shadedCircle(at, r, Color4B(220, 224, 230, 255), Color4B(255, 255, 255, 255));
        c.p.fill(picturepack::star(at, r * 0.32f, r * 0.26f, 5), ink);
        for (int i = 0; i < 5; ++i) {
            const float a = kPi / 2 + 2 * kPi * float(i) / 5;
            c.p.fill(picturepack::star(Vec2(at.x + r * 0.78f * std::cos(a), at.y + r * 0.78f * std::sin(a)), r * 0.2f, r * 0.16f, 5),
                     ink);
        }
    } else if (has("网球")) {
        c.p.shadedCircle(at, r, Color4B(190, 220, 40, 255), Color4B(235, 255, 120, 255));
        c.p.stroke(ellipse(Vec2(at.x - r * 1.1f, at.y), r * 0.75f, r * 0.95f, -1.0f, 1.0f, 16), false, r * 0.08f, Color4B(255, 255, 255, 230));
        c.p.stroke(ellipse(Vec2(at.x + r * 1.1f, at.y), r * 0.75f, r * 0.95f, kPi - 1.0f, kPi + 1.0f, 16), false, r * 0.08f,
                   Color4B(255, 255, 255, 230));
    } else if (has("台球")) {
        c.p.shadedCircle(at, r, Color4B(20, 20, 24, 255), Color4B(90, 90, 100, 255));
        c.p.circle(at, r * 0.45f, Color4B(250, 250, 250, 255));
        c.p.caption("8", at, r * 0.6f, r * 0.8f, r * 0.8f, ink);
    } else if (has("乒乓")) {
        c.p.circle(Vec2(at.x - r * 0.3f, at.y - r * 0.2f), r * 0.85f, Color4B(200, 40, 50, 255));
        c.p.line(Vec2(at.x - r * 0.3f, at.y - r * 0.9f), Vec2(at.x - r * 0.3f, at.y - r * 1.6f), r * 0.28f, Color4B(150, 100, 60, 255));
        c.p.shadedCircle(Vec2(at.x + r * 0.7f, at.y + r * 0.7f), r * 0.3f, Color4B(240, 160, 60, 255), Color4B(255, 230, 180, 255));
    } else if (has("高尔夫")) {
        c.p.line(Vec2(at.x + r * 0.2f, at.y - r), Vec2(at.x + r * 0.2f, at.y + r * 1.4f), r * 0.06f, Color4B(240, 240, 240, 255));
        c.p.fill({{at.x + r * 0.2f, at.y + r * 1.4f}, {at.x + r * 1.0f, at.y + r * 1.15f}, {at.x + r * 0.2f, at.y + r * 0.9f}},
                 Color4B(230, 50, 50, 255));
        c.p.shadedCircle(Vec2(at.x - r * 0.5f, at.y - r * 0.7f), r * 0.3f, Color4B(220, 220, 225, 255), Color4B(255, 255, 255, 255));
    } else if (has("拳击")) {
        c.p.shadedCircle(at, r * 0.85f, Color4B(190, 30, 40, 255), Color4B(255, 110, 110, 255));
        c.p.shadedCircle(Vec2(at.x - r * 0.7f, at.y + r * 0.1f), r * 0.35f, Color4B(190, 30, 40, 255), Color4B(255, 110, 110, 255));
        c.p.fill(picturepack::roundedRect(Rect(at.x - r * 0.5f, at.y - r * 1.35f, r, r * 0.6f), r * 0.1f), Color4B(240, 240, 240, 255));
    } else if (has("羽毛球")) {
        c.p.fill({{at.x - r * 0.2f, at.y - r * 0.6f}, {at.x + r * 0.2f, at.y - r * 0.6f}, {at.x + r * 0.8f, at.y + r}, {at.x - r * 0.8f, at.y + r}},
                 Color4B(245, 245, 250, 240));
        c.p.shadedCircle(Vec2(at.x, at.y - r * 0.7f), r * 0.3f, Color4B(230, 230, 235, 255), Color4B(255, 255, 255, 255));
    } else if (has("滑板")) {
        c.p.fill(picturepack::roundedRect(Rect(at.x - r * 1.4f, at.y - r * 0.2f, r * 2.8f, r * 0.4f), r * 0.2f), c.pal.accent);
        c.p.circle(Vec2(at.x - r, at.y - r * 0.4f), r * 0.18f, ink);
        c.p.circle(Vec2(at.x + r, at.y - r * 0.4f), r * 0.18f, ink);
    } else if (has("冰雪") || has("滑雪")) {
        for (int i = 0; i < 3; ++i) {
            const float a = kPi * float(i) / 3;
            c.p.line(Vec2(at.x - r * std::cos(a), at.y - r * std::sin(a)), Vec2(at.x + r * std::cos(a), at.y + r * std::sin(a)),
                     r * 0.1f, Color4B(235, 248, 255, 255));
        }
        c.p.circle(at, r * 0.15f, Color4B(235, 248, 255, 255));
    } else {
        // A trophy.
        const Color4B gold(240, 196, 70, 255);
        c.p.fill({{at.x - r * 0.7f, at.y + r * 0.8f}, {at.x + r * 0.7f, at.y + r * 0.8f}, {at.x + r * 0.3f, at.y - r * 0.2f},
                  {at.x - r * 0.3f, at.y - r * 0.2f}},
                 gold);
        c.p.rect(Rect(at.x - r * 0.1f, at.y - r * 0.8f, r * 0.2f, r * 0.6f), gold);
        c.p.rect(Rect(at.x - r * 0.5f, at.y - r, r, r * 0.25f), darker(gold, 0.2f));
    }
}

void arena(Scene& c, const std::string& name)
{
    sky(c, 0);
    for (int i = 0; i < 4; ++i) {
        const float x = c.w * (0.1f + 0.27f * float(i));
        c.p.fill({{x, c.h}, {x + c.w * 0.06f, c.h}, {c.w * 0.5f + c.w * 0.1f, c.h * 0.25f}, {c.w * 0.5f - c.w * 0.1f, c.h * 0.25f}},
                 withAlpha(c.pal.light, 18));
        c.p.circle(Vec2(x + c.w * 0.03f, c.h * 0.97f), c.s() * 0.03f, withAlpha(c.pal.light, 200));
    }
    c.p.fill({{0, 0}, {c.w, 0}, {c.w * 0.85f, c.h * 0.32f}, {c.w * 0.15f, c.h * 0.32f}}, c.pal.near);
    c.p.stroke({{c.w * 0.22f, c.h * 0.02f}, {c.w * 0.78f, c.h * 0.02f}, {c.w * 0.7f, c.h * 0.3f}, {c.w * 0.3f, c.h * 0.3f}}, true,
               c.s() * 0.008f, withAlpha(c.pal.light, 160));
    c.p.line(Vec2(c.w * 0.2f, c.h * 0.16f), Vec2(c.w * 0.8f, c.h * 0.16f), c.s() * 0.008f, withAlpha(c.pal.light, 160));
    const Vec2 at(c.w * c.dice.between(0.4f, 0.6f), c.h * c.dice.between(0.5f, 0.6f));
    c.p.circle(at, c.s() * 0.3f, withAlpha(c.pal.accent, 30));
    ball(c, name, at, c.s() * c.dice.between(0.17f, 0.22f));
}

const Motif kAction[] = {duel, mech, skyBattle, rooftop};
const Motif kRolePlaying[] = {castle, peaks, dragon, forest};
const Motif kRacing[] = {road, speed, circuit, downhill};
const Motif kPuzzle[] = {blocks, bubbles, maze, jigsaw};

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
    const int family = kind >= 0 && kind <= 5 ? kind : 0;
    ScenePalette palette = kPalettes[family][seed % 3];
    // A little of a neighbouring hue, so no two games share a sky.
    Dice dice(seed);
    const float shift = dice.between(-0.18f, 0.18f);
    const Color4B tint = shift > 0 ? Color4B(255, 140, 90, 255) : Color4B(90, 140, 255, 255);
    palette.skyTop = mix(palette.skyTop, tint, std::abs(shift) * 0.6f);
    palette.skyBottom = mix(palette.skyBottom, tint, std::abs(shift) * 0.25f);
    return palette;
}

void paintScene(Painter& painter, float w, float h, int kind, uint32_t seed, const std::string& name)
{
    Dice dice(seed);
    const ScenePalette palette = scenePalette(kind, seed);
    Scene scene{painter, w, h, dice, palette};
    const int pick = int((seed >> 3) % 4);
    switch (kind) {
    case 1:
        kAction[pick](scene);
        break;
    case 2:
        kRolePlaying[pick](scene);
        break;
    case 3:
        kRacing[pick](scene);
        break;
    case 4:
        kPuzzle[pick](scene);
        break;
    case 5:
        arena(scene, name);
        break;
    default: {
        const Motif* families[] = {kAction, kRolePlaying, kRacing, kPuzzle};
        families[(seed >> 5) % 4][pick](scene);
        break;
    }
    }
}

void paintAvatar(Painter& p, float w, float h, uint32_t seed)
{
    const Vec2 centre(w / 2, h / 2);
    const float r = std::min(w, h) / 2;
    const Color4B backgrounds[] = {{70, 150, 240, 255}, {240, 120, 150, 255}, {120, 210, 150, 255}, {250, 190, 80, 255},
                                   {160, 120, 240, 255}, {90, 200, 220, 255}, {240, 140, 90, 255}, {110, 130, 200, 255},
                                   {200, 100, 200, 255}};
    const int face = int(seed % 9);
    const Color4B back = backgrounds[face];
    p.gradientRounded(Rect(0, 0, w, h), 0, lighter(back, 0.25f), darker(back, 0.2f), Color4B(), 0);
    p.circle(Vec2(centre.x + r * 0.5f, centre.y + r * 0.55f), r * 0.5f, withAlpha(Color4B(255, 255, 255, 255), 40));
    const Color4B ink(40, 34, 44, 255);
    auto eyes = [&](float y, float apart, float size) {
        p.circle(Vec2(centre.x - apart, y), size, ink);
        p.circle(Vec2(centre.x + apart, y), size, ink);
        p.circle(Vec2(centre.x - apart + size * 0.3f, y + size * 0.3f), size * 0.35f, Color4B(255, 255, 255, 255));
        p.circle(Vec2(centre.x + apart + size * 0.3f, y + size * 0.3f), size * 0.35f, Color4B(255, 255, 255, 255));
    };
    auto smile = [&](float y, float width) {
        p.stroke(ellipse(Vec2(centre.x, y + width * 0.5f), width, width * 0.7f, kPi * 1.2f, kPi * 1.8f, 12), false, r * 0.05f, ink);
    };
    const Vec2 head(centre.x, centre.y - r * 0.05f);
    switch (face) {
    case 0: {  // A cat.
        const Color4B fur(250, 170, 90, 255);
        p.fill({{head.x - r * 0.55f, head.y + r * 0.2f}, {head.x - r * 0.45f, head.y + r * 0.78f}, {head.x - r * 0.1f, head.y + r * 0.42f}}, fur);
        p.fill({{head.x + r * 0.55f, head.y + r * 0.2f}, {head.x + r * 0.45f, head.y + r * 0.78f}, {head.x + r * 0.1f, head.y + r * 0.42f}}, fur);
        p.circle(head, r * 0.55f, fur);
        eyes(head.y + r * 0.08f, r * 0.2f, r * 0.07f);
        p.fill({{head.x - r * 0.05f, head.y - r * 0.06f}, {head.x + r * 0.05f, head.y - r * 0.06f}, {head.x, head.y - r * 0.12f}}, ink);
        for (float side : {-1.0f, 1.0f})
            for (int i = 0; i < 2; ++i)
                p.line(Vec2(head.x + side * r * 0.2f, head.y - r * (0.12f + 0.06f * float(i))),
                       Vec2(head.x + side * r * 0.6f, head.y - r * (0.06f + 0.1f * float(i))), r * 0.02f, ink);
        break;
    }
    case 1: {  // A panda.
        const Color4B white(248, 248, 250, 255);
        p.circle(Vec2(head.x - r * 0.42f, head.y + r * 0.42f), r * 0.18f, ink);
        p.circle(Vec2(head.x + r * 0.42f, head.y + r * 0.42f), r * 0.18f, ink);
        p.circle(head, r * 0.56f, white);
        p.fill(ellipse(Vec2(head.x - r * 0.2f, head.y + r * 0.06f), r * 0.14f, r * 0.18f), ink);
        p.fill(ellipse(Vec2(head.x + r * 0.2f, head.y + r * 0.06f), r * 0.14f, r * 0.18f), ink);
        p.circle(Vec2(head.x - r * 0.18f, head.y + r * 0.09f), r * 0.04f, white);
        p.circle(Vec2(head.x + r * 0.22f, head.y + r * 0.09f), r * 0.04f, white);
        p.fill(ellipse(Vec2(head.x, head.y - r * 0.16f), r * 0.07f, r * 0.05f), ink);
        break;
    }
    case 2: {  // A robot.
        const Color4B metal(200, 214, 230, 255);
        p.line(Vec2(head.x, head.y + r * 0.5f), Vec2(head.x, head.y + r * 0.75f), r * 0.05f, metal);
        p.circle(Vec2(head.x, head.y + r * 0.78f), r * 0.07f, Color4B(255, 90, 90, 255));
        p.fill(picturepack::roundedRect(Rect(head.x - r * 0.5f, head.y - r * 0.45f, r, r * 0.95f), r * 0.15f), metal);
        p.fill(picturepack::roundedRect(Rect(head.x - r * 0.38f, head.y - r * 0.05f, r * 0.76f, r * 0.3f), r * 0.1f), ink);
        p.circle(Vec2(head.x - r * 0.18f, head.y + r * 0.1f), r * 0.07f, Color4B(120, 240, 255, 255));
        p.circle(Vec2(head.x + r * 0.18f, head.y + r * 0.1f), r * 0.07f, Color4B(120, 240, 255, 255));
        p.rect(Rect(head.x - r * 0.2f, head.y - r * 0.3f, r * 0.4f, r * 0.06f), ink);
        break;
    }
    case 3: {  // A fox.
        const Color4B fur(236, 120, 50, 255);
        p.fill({{head.x - r * 0.6f, head.y + r * 0.15f}, {head.x - r * 0.5f, head.y + r * 0.8f}, {head.x - r * 0.1f, head.y + r * 0.35f}}, fur);
        p.fill({{head.x + r * 0.6f, head.y + r * 0.15f}, {head.x + r * 0.5f, head.y + r * 0.8f}, {head.x + r * 0.1f, head.y + r * 0.35f}}, fur);
        p.fill({{head.x - r * 0.6f, head.y + r * 0.3f}, {head.x + r * 0.6f, head.y + r * 0.3f}, {head.x, head.y - r * 0.5f}}, fur);
        p.fill({{head.x - r * 0.3f, head.y - r * 0.05f}, {head.x + r * 0.3f, head.y - r * 0.05f}, {head.x, head.y - r * 0.5f}},
               Color4B(250, 240, 230, 255));
        eyes(head.y + r * 0.12f, r * 0.22f, r * 0.06f);
        p.circle(Vec2(head.x, head.y - r * 0.44f), r * 0.06f, ink);
        break;
    }
    case 4: {  // An astronaut.
        p.circle(head, r * 0.58f, Color4B(240, 244, 250, 255));
        p.fill(picturepack::roundedRect(Rect(head.x - r * 0.42f, head.y - r * 0.22f, r * 0.84f, r * 0.56f), r * 0.22f),
               Color4B(30, 50, 100, 255));
        p.fill(ellipse(Vec2(head.x - r * 0.16f, head.y + r * 0.16f), r * 0.12f, r * 0.07f), Color4B(150, 200, 255, 200));
        p.fill(picturepack::star(Vec2(head.x + r * 0.18f, head.y), r * 0.08f, r * 0.03f, 4), Color4B(255, 240, 180, 255));
        break;
    }
    case 5: {  // A rabbit.
        const Color4B fur(246, 246, 250, 255);
        p.fill(ellipse(Vec2(head.x - r * 0.2f, head.y + r * 0.62f), r * 0.12f, r * 0.34f), fur);
        p.fill(ellipse(Vec2(head.x + r * 0.2f, head.y + r * 0.62f), r * 0.12f, r * 0.34f), fur);
        p.fill(ellipse(Vec2(head.x - r * 0.2f, head.y + r * 0.62f), r * 0.05f, r * 0.24f), Color4B(250, 170, 190, 255));
        p.fill(ellipse(Vec2(head.x + r * 0.2f, head.y + r * 0.62f), r * 0.05f, r * 0.24f), Color4B(250, 170, 190, 255));
        p.circle(Vec2(head.x, head.y - r * 0.05f), r * 0.5f, fur);
        eyes(head.y + r * 0.02f, r * 0.18f, r * 0.06f);
        p.circle(Vec2(head.x, head.y - r * 0.14f), r * 0.045f, Color4B(240, 120, 150, 255));
        break;
    }
    case 6: {  // A ninja.
        p.circle(head, r * 0.55f, Color4B(40, 40, 56, 255));
        p.fill(picturepack::roundedRect(Rect(head.x - r * 0.46f, head.y - r * 0.02f, r * 0.92f, r * 0.24f), r * 0.1f),
               Color4B(250, 220, 190, 255));
        eyes(head.y + r * 0.1f, r * 0.18f, r * 0.055f);
        p.rect(Rect(head.x - r * 0.56f, head.y + r * 0.28f, r * 1.12f, r * 0.08f), Color4B(220, 50, 60, 255));
        p.fill({{head.x + r * 0.5f, head.y + r * 0.32f}, {head.x + r * 0.9f, head.y + r * 0.45f}, {head.x + r * 0.85f, head.y + r * 0.2f}},
               Color4B(220, 50, 60, 255));
        break;
    }
    case 7: {  // A bear.
        const Color4B fur(150, 100, 70, 255);
        p.circle(Vec2(head.x - r * 0.42f, head.y + r * 0.42f), r * 0.17f, fur);
        p.circle(Vec2(head.x + r * 0.42f, head.y + r * 0.42f), r * 0.17f, fur);
        p.circle(head, r * 0.55f, fur);
        p.fill(ellipse(Vec2(head.x, head.y - r * 0.15f), r * 0.24f, r * 0.17f), Color4B(230, 200, 170, 255));
        eyes(head.y + r * 0.12f, r * 0.2f, r * 0.06f);
        p.fill(ellipse(Vec2(head.x, head.y - r * 0.08f), r * 0.08f, r * 0.05f), ink);
        break;
    }
    default: {  // An alien.
        const Color4B skin(140, 230, 140, 255);
        p.line(Vec2(head.x - r * 0.2f, head.y + r * 0.45f), Vec2(head.x - r * 0.35f, head.y + r * 0.78f), r * 0.04f, skin);
        p.line(Vec2(head.x + r * 0.2f, head.y + r * 0.45f), Vec2(head.x + r * 0.35f, head.y + r * 0.78f), r * 0.04f, skin);
        p.circle(Vec2(head.x - r * 0.35f, head.y + r * 0.8f), r * 0.07f, skin);
        p.circle(Vec2(head.x + r * 0.35f, head.y + r * 0.8f), r * 0.07f, skin);
        p.fill(ellipse(head, r * 0.5f, r * 0.56f), skin);
        p.fill(ellipse(Vec2(head.x - r * 0.2f, head.y + r * 0.06f), r * 0.13f, r * 0.17f), ink);
        p.fill(ellipse(Vec2(head.x + r * 0.2f, head.y + r * 0.06f), r * 0.13f, r * 0.17f), ink);
        smile(head.y - r * 0.28f, r * 0.16f);
        break;
    }
    }
    if (face == 0 || face == 3 || face == 5 || face == 7)
        smile(head.y - r * 0.22f, r * 0.1f);
}

}  // namespace nimbarra::service
