/*
 * Draws icons by name with a Painter, from shapes computed in code. drawArt finds the name in a
 * table of drawing functions and gives the function a Frame, which turns unit coordinates into the
 * painter's own, so one drawing serves any size; "emblem" bypasses the table. Within a drawing the
 * order of calls is the stacking order, later shapes covering earlier ones. The outline helpers
 * star and crescent return points for the caller to fill, while drawFigure and drawEmblem paint
 * directly. The table and the list of names are built once, on first use, and then shared.
 */
#include "PictureIcons.h"

#include <cmath>
#include <functional>
#include <map>

using stage::Color4B;
using stage::Rect;
using stage::Vec2;

namespace picturepack {

namespace {

// Art is drawn in a square of unit coordinates from -1 to 1, y up.
struct Frame {
    Vec2 centre;
    // Half the side of the square, so one unit is this long; drawArt passes side / 2.
    float half;
    // With centre (100, 100) and half 50, at(0.5, -1) is (125, 50).
    Vec2 at(float x, float y) const { return Vec2(centre.x + x * half, centre.y + y * half); }
    float len(float units) const { return units * half; }
    // Takes two opposite corners but returns an origin and a size, so x0 and y0 must be the
    // smaller ones. With half 50, box(-0.7, -0.78, 0.7, 0.2) is 70 wide and 49 high.
    Rect box(float x0, float y0, float x1, float y1) const
    {
        return Rect(centre.x + x0 * half, centre.y + y0 * half, (x1 - x0) * half, (y1 - y0) * half);
    }
    std::vector<Vec2> points(std::initializer_list<std::pair<float, float>> list) const
    {
        std::vector<Vec2> out;
        for (const auto& [x, y] : list)
            out.push_back(at(x, y));
        return out;
    }
};

using Art = std::function<void(Painter&, const Frame&, Color4B, Color4B)>;

// A pencil lying from `tip` up to the right, `length` units long.
void pencil(Painter& p, const Frame& f, Vec2 tip, float length, Color4B body, Color4B point)
{
    // The cosine and sine of 45 degrees: `along` runs up the diagonal from the tip and `across` at
    // right angles to it. The tip is given in unit coordinates, unlike the point arrowHead takes.
    const float d = 0.7071f;
    const float w = 0.12f;
    const float sharpened = 0.24f;
    auto at = [&](float along, float across) {
        return f.at(tip.x + d * along - d * across, tip.y + d * along + d * across);
    };
    p.fill({at(0, 0), at(sharpened, w), at(sharpened, -w)}, point);
    p.fill({at(sharpened, w), at(length, w), at(length, -w), at(sharpened, -w)}, body);
    // The end cap goes 0.12 beyond `length`, so the whole pencil is that much longer than the
    // argument says.
    p.fill({at(length, w), at(length + 0.12f, w), at(length + 0.12f, -w), at(length, -w)}, point);
}

// `at` and `size` are in the painter's coordinates and `angle` is in radians. The tip lies `size`
// ahead of `at`, the two rear corners 2.3 radians (about 132 degrees) to either side at 0.8 of
// that distance, so `at` falls inside the head.
void arrowHead(Painter& p, Vec2 at, float angle, float size, Color4B colour)
{
    const Vec2 tip(at.x + size * std::cos(angle), at.y + size * std::sin(angle));
    const Vec2 left(at.x + size * 0.8f * std::cos(angle + 2.3f), at.y + size * 0.8f * std::sin(angle + 2.3f));
    const Vec2 right(at.x + size * 0.8f * std::cos(angle - 2.3f), at.y + size * 0.8f * std::sin(angle - 2.3f));
    p.fill({tip, left, right}, colour);
}

const std::map<std::string, Art>& arts()
{
    // The functions capture nothing and receive all they need as arguments, so one table serves
    // each call. "login" calls drawArt, which reads this table again; that works because it
    // happens when the art is drawn, after the table is complete.
    static const std::map<std::string, Art> table = {
        {"store",
         [](Painter& p, const Frame& f, Color4B c, Color4B a) {
             // The upper half of an ellipse makes the handle. It ends at y = 0.3, below the bag's
             // top edge at 0.38, so the body drawn next hides both ends.
             p.stroke(ellipse(f.at(0, 0.3f), f.len(0.32f), f.len(0.42f), 0, kPi, 24), false, f.len(0.1f), c);
             p.gradientRounded(f.box(-0.68f, -0.78f, 0.68f, 0.38f), f.len(0.12f), c, darker(c, 0.18f), c, 0);
             p.circle(f.at(-0.3f, 0.18f), f.len(0.07f), a);
             p.circle(f.at(0.3f, 0.18f), f.len(0.07f), a);
             p.caption("¥", f.at(0, -0.26f), f.len(0.62f), f.len(0.8f), f.len(0.7f), a);
         }},
        {"message",
         [](Painter& p, const Frame& f, Color4B c, Color4B a) {
             p.fill(roundedRect(f.box(-0.82f, -0.38f, 0.82f, 0.7f), f.len(0.22f)), c);
             // The tail starts at -0.36, just inside the bubble's lower edge at -0.38, so no gap
             // shows between them.
             p.fill(f.points({{-0.5f, -0.36f}, {-0.1f, -0.36f}, {-0.62f, -0.82f}}), c);
             for (int i = -1; i <= 1; ++i)
                 p.circle(f.at(0.42f * float(i), 0.16f), f.len(0.1f), a);
         }},
        {"shop",
         [](Painter& p, const Frame& f, Color4B c, Color4B a) {
             p.rect(f.box(-0.7f, -0.78f, 0.7f, 0.2f), c);
             for (int i = 0; i < 5; ++i) {
                 // Five stripes of 0.336 fill the width from -0.84 to 0.84 exactly, matching the
                 // lower edge of the roof piece drawn after them. Stripes 1 and 3 take the accent.
                 const float x0 = -0.84f + 0.336f * float(i);
                 p.fill(roundedRect(f.box(x0, 0.12f, x0 + 0.336f, 0.5f), f.len(0.12f)), i % 2 ? a : lighter(c, 0.25f));
             }
             p.fill(f.points({{-0.84f, 0.5f}, {0.84f, 0.5f}, {0.62f, 0.8f}, {-0.62f, 0.8f}}), darker(c, 0.15f));
             p.rect(f.box(-0.2f, -0.78f, 0.2f, -0.12f), a);
             p.rect(f.box(-0.58f, -0.4f, -0.32f, -0.08f), lighter(c, 0.4f));
             p.rect(f.box(0.32f, -0.4f, 0.58f, -0.08f), lighter(c, 0.4f));
         }},
        {"diamond",
         [](Painter& p, const Frame& f, Color4B c, Color4B a) {
             const auto outline = f.points({{0, -0.86f}, {0.9f, 0.22f}, {0.52f, 0.72f}, {-0.52f, 0.72f}, {-0.9f, 0.22f}});
             p.fill(outline, c);
             // The lighter part above y = 0.22, where the stone is widest; the facet lines below
             // all begin or end on that height or at the two points.
             p.fill(f.points({{-0.52f, 0.72f}, {0.52f, 0.72f}, {0.9f, 0.22f}, {-0.9f, 0.22f}}), lighter(c, 0.45f));
             p.stroke(f.points({{-0.9f, 0.22f}, {0, -0.86f}, {0.9f, 0.22f}}), false, f.len(0.04f), lighter(c, 0.6f));
             p.stroke(f.points({{-0.3f, 0.22f}, {0, -0.86f}, {0.3f, 0.22f}}), false, f.len(0.04f), lighter(c, 0.6f));
             p.stroke(f.points({{-0.3f, 0.22f}, {0, 0.72f}, {0.3f, 0.22f}}), false, f.len(0.04f), lighter(c, 0.6f));
             // Drawn last so that the outline covers the ends of the facet lines.
             p.stroke(outline, true, f.len(0.05f), a);
         }},
        {"avatar",
         [](Painter& p, const Frame& f, Color4B c, Color4B a) {
             p.stroke(roundedRect(f.box(-0.8f, -0.8f, 0.6f, 0.6f), f.len(0.2f)), true, f.len(0.09f), c);
             drawFigure(p, f.at(-0.1f, -0.12f), f.len(1.05f), c);
             pencil(p, f, Vec2(0.18f, -0.82f), 0.9f, a, lighter(a, 0.5f));
         }},
        {"name",
         [](Painter& p, const Frame& f, Color4B c, Color4B a) {
             p.fill(roundedRect(f.box(-0.82f, -0.5f, 0.5f, 0.62f), f.len(0.14f)), c);
             p.caption("Aa", f.at(-0.16f, 0.08f), f.len(0.7f), f.len(1.1f), f.len(0.8f), darker(c, 0.7f));
             pencil(p, f, Vec2(0.2f, -0.84f), 0.86f, a, lighter(a, 0.5f));
         }},
        {"feedback",
         [](Painter& p, const Frame& f, Color4B c, Color4B a) {
             p.fill(roundedRect(f.box(-0.82f, -0.38f, 0.82f, 0.7f), f.len(0.22f)), c);
             // The tail of "message" mirrored, leaning to the right.
             p.fill(f.points({{0.5f, -0.36f}, {0.1f, -0.36f}, {0.62f, -0.82f}}), c);
             p.fill(star(f.at(0, 0.16f), f.len(0.4f), f.len(0.17f)), a);
         }},
        {"notice",
         [](Painter& p, const Frame& f, Color4B c, Color4B a) {
             p.fill(f.points({{-0.6f, -0.86f}, {0.6f, -0.86f}, {0.6f, 0.5f}, {0.26f, 0.86f}, {-0.6f, 0.86f}}), c);
             // The folded corner: its long side is the cut from (0.26, 0.86) to (0.6, 0.5) that
             // the sheet's outline leaves.
             p.fill(f.points({{0.26f, 0.86f}, {0.26f, 0.5f}, {0.6f, 0.5f}}), lighter(c, 0.4f));
             for (int i = 0; i < 4; ++i) {
                 const float y = 0.42f - 0.3f * float(i);
                 // The fourth line stops at 0.1 instead of 0.38, because the badge at the lower
                 // right reaches left to 0.22.
                 p.rect(f.box(-0.4f, y - 0.05f, i == 3 ? 0.1f : 0.38f, y + 0.05f), darker(c, 0.45f));
             }
             p.circle(f.at(0.52f, -0.56f), f.len(0.3f), a);
             p.caption("!", f.at(0.52f, -0.56f), f.len(0.44f), f.len(0.4f), f.len(0.5f), c);
         }},
        {"gift",
         [](Painter& p, const Frame& f, Color4B c, Color4B a) {
             p.rect(f.box(-0.7f, -0.82f, 0.7f, 0.12f), c);
             p.rect(f.box(-0.82f, 0.12f, 0.82f, 0.42f), lighter(c, 0.2f));
             // The ribbon comes after the box and the lid so that it crosses both.
             p.rect(f.box(-0.12f, -0.82f, 0.12f, 0.42f), a);
             p.fill(ellipse(f.at(-0.3f, 0.6f), f.len(0.3f), f.len(0.18f)), a);
             p.fill(ellipse(f.at(0.3f, 0.6f), f.len(0.3f), f.len(0.18f)), a);
             p.circle(f.at(0, 0.5f), f.len(0.13f), lighter(a, 0.3f));
         }},
        {"account",
         [](Painter& p, const Frame& f, Color4B c, Color4B a) {
             drawFigure(p, f.at(0, -0.08f), f.len(1.0f), c);
             p.stroke(ellipse(f.centre, f.len(0.9f), f.len(0.9f), 0.25f, 1.35f, 16), false, f.len(0.09f), a);
             // The same arc half a turn further on, which leaves two gaps in the circle for the
             // arrow heads.
             p.stroke(ellipse(f.centre, f.len(0.9f), f.len(0.9f), 0.25f + kPi, 1.35f + kPi, 16), false, f.len(0.09f), a);
             // The head sits where the arc ends, at 1.35 radians, and points a quarter turn
             // further, along the circle's tangent. The second one adds kPi to both, hence 1.35 +
             // 1.5 * kPi.
             arrowHead(p, f.at(0.9f * std::cos(1.35f), 0.9f * std::sin(1.35f)), 1.35f + kPi / 2, f.len(0.2f), a);
             arrowHead(p, f.at(0.9f * std::cos(1.35f + kPi), 0.9f * std::sin(1.35f + kPi)), 1.35f + 1.5f * kPi,
                       f.len(0.2f), a);
         }},
        {"gamepad",
         [](Painter& p, const Frame& f, Color4B c, Color4B a) {
             p.fill(roundedRect(f.box(-0.9f, -0.34f, 0.9f, 0.42f), f.len(0.36f)), c);
             p.fill(ellipse(f.at(-0.56f, -0.38f), f.len(0.32f), f.len(0.42f)), c);
             p.fill(ellipse(f.at(0.56f, -0.38f), f.len(0.32f), f.len(0.42f)), c);
             const Color4B detail = darker(c, 0.55f);
             // Two bars of 0.36 by 0.12 cross at (-0.48, 0.06); the four buttons are set around
             // (0.46, 0.06) at the same height.
             p.rect(f.box(-0.66f, 0.0f, -0.3f, 0.12f), detail);
             p.rect(f.box(-0.54f, -0.12f, -0.42f, 0.24f), detail);
             p.circle(f.at(0.46f, 0.2f), f.len(0.08f), a);
             p.circle(f.at(0.62f, 0.06f), f.len(0.08f), a);
             p.circle(f.at(0.3f, 0.06f), f.len(0.08f), a);
             p.circle(f.at(0.46f, -0.08f), f.len(0.08f), a);
         }},
        {"history",
         [](Painter& p, const Frame& f, Color4B c, Color4B a) {
             p.ring(f.centre, f.len(0.74f), f.len(0.13f), c);
             p.line(f.centre, f.at(0, 0.46f), f.len(0.11f), c);
             p.line(f.centre, f.at(0.34f, -0.16f), f.len(0.11f), a);
             // Covers the joint where the two hands meet.
             p.circle(f.centre, f.len(0.1f), a);
         }},
        {"heart",
         [](Painter& p, const Frame& f, Color4B c, Color4B) {
             // The triangle's upper corners, at x = 0.76 either way and y = 0.1, fall almost on
             // the edges of the two circles, so the three shapes join into one outline. The accent
             // is not used.
             p.circle(f.at(-0.36f, 0.24f), f.len(0.42f), c);
             p.circle(f.at(0.36f, 0.24f), f.len(0.42f), c);
             p.fill(f.points({{-0.76f, 0.1f}, {0.76f, 0.1f}, {0, -0.8f}}), c);
         }},
        {"login",
         [](Painter& p, const Frame& f, Color4B c, Color4B a) {
             // A phone showing the code field, a gamepad beside it.
             p.glow(f.box(-0.5f, -0.9f, 0.2f, 0.9f), f.len(0.1f), f.len(0.08f), withAlpha(a, 90));
             p.gradientRounded(f.box(-0.5f, -0.9f, 0.2f, 0.9f), f.len(0.1f), lighter(c, 0.1f), darker(c, 0.2f),
                               lighter(c, 0.4f), f.len(0.02f));
             // A fixed dark colour for the display, whatever colours the caller passes.
             p.fill(roundedRect(f.box(-0.44f, -0.72f, 0.14f, 0.74f), f.len(0.04f)), Color4B(10, 18, 38, 255));
             for (int i = 0; i < 3; ++i)
                 p.fill(roundedRect(f.box(-0.38f + 0.17f * float(i), 0.08f, -0.26f + 0.17f * float(i), 0.26f),
                                    f.len(0.02f)),
                        withAlpha(a, 220));
             p.rect(f.box(-0.36f, -0.18f, 0.06f, -0.08f), withAlpha(lighter(c, 0.5f), 200));
             p.circle(f.at(-0.15f, -0.82f), f.len(0.035f), lighter(c, 0.5f));
             // Draws another art by name at a side of 0.9 units, which is 0.45 of this icon's own
             // side. An art must not reach itself this way, or the calls would never end.
             drawArt(p, "gamepad", f.at(0.5f, -0.42f), f.len(0.9f), lighter(c, 0.15f), a);
             p.fill(star(f.at(0.52f, 0.52f), f.len(0.12f), f.len(0.04f), 4), withAlpha(a, 230));
             p.fill(star(f.at(0.74f, 0.24f), f.len(0.07f), f.len(0.025f), 4), withAlpha(a, 180));
         }},
    };
    return table;
}

}  // namespace

// The names drawArt accepts: the table's in the map's alphabetical order, then "emblem", which has
// to be added by hand because drawArt handles it outside the table.
const std::vector<std::string>& knownArts()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& entry : arts())
            out.push_back(entry.first);
        out.push_back("emblem");
        return out;
    }();
    return names;
}

void drawArt(Painter& painter, const std::string& name, Vec2 centre, float side, Color4B colour, Color4B accent)
{
    if (name == "emblem") {
        // The emblem has its own colours, so `colour` and `accent` have no effect here, and it
        // takes a radius, hence half the side.
        drawEmblem(painter, centre, side / 2);
        return;
    }
    auto found = arts().find(name);
    // An unknown name draws nothing and reports nothing.
    if (found != arts().end())
        found->second(painter, Frame{centre, side / 2}, colour, accent);
}

// Outlines the part of the first circle that lies outside the cut. Both circles are sampled, and
// the points kept are those outside the cut and those of the cut inside the circle. Circles that
// do not touch give the whole first circle; a cut that covers the circle entirely gives an empty
// list.
std::vector<Vec2> crescent(Vec2 centre, float radius, Vec2 cut, float cutRadius)
{
    auto outside = [&](Vec2 q) { return q.distance(cut) > cutRadius; };
    auto inside = [&](Vec2 q) { return q.distance(centre) < radius; };
    const int steps = 96;
    std::vector<Vec2> outer;
    std::vector<Vec2> inner;
    // Walk each circle from a point that is off the other part, so each arc
    // comes out in one piece.
    const float outerStart = std::atan2(centre.y - cut.y, centre.x - cut.x) + kPi;
    // The start is the point facing the cut's centre. In drawEmblem's moon it lies inside the cut
    // and is dropped, so the kept points run from one tip of the crescent to the other without a
    // jump.
    for (int i = 0; i <= steps; ++i) {
        const float angle = outerStart + 2 * kPi * float(i) / steps;
        const Vec2 q(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
        if (outside(q))
            outer.push_back(q);
    }
    // The cut's point farthest from the circle's centre. For a moon of radius 20 with a cut of 17
    // set off by about 10.8, it is 27.8 away and so outside the circle.
    const float innerStart = std::atan2(cut.y - centre.y, cut.x - centre.x);
    for (int i = 0; i <= steps; ++i) {
        const float angle = innerStart + 2 * kPi * float(i) / steps;
        const Vec2 q(cut.x + cutRadius * std::cos(angle), cut.y + cutRadius * std::sin(angle));
        if (inside(q))
            inner.push_back(q);
    }
    std::vector<Vec2> shape = outer;
    // The cut's arc runs the other way round to close the shape.
    shape.insert(shape.end(), inner.rbegin(), inner.rend());
    return shape;
}

// Outer and inner corners alternate, starting with an outer one straight up. Five points give ten
// corners 36 degrees apart, and zero points give an empty list.
std::vector<Vec2> star(Vec2 centre, float outer, float inner, int points)
{
    std::vector<Vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        const float r = i % 2 ? inner : outer;
        const float angle = kPi / 2 + kPi * float(i) / float(points);
        out.emplace_back(centre.x + r * std::cos(angle), centre.y + r * std::sin(angle));
    }
    return out;
}

// For size 100 the head has radius 18 and its centre 17 above the middle, so it ends 1 below it;
// the shoulders, half an ellipse, begin 3 below and end flat at 31. The gap of 2 keeps head and
// body apart.
void drawFigure(Painter& painter, Vec2 centre, float size, Color4B colour)
{
    const float h = size / 2;
    painter.circle(Vec2(centre.x, centre.y + h * 0.34f), h * 0.36f, colour);
    std::vector<Vec2> shoulders = ellipse(Vec2(centre.x, centre.y - h * 0.62f), h * 0.7f, h * 0.56f, 0, kPi, 32);
    painter.fill(shoulders, colour);
}

void drawEmblem(Painter& painter, Vec2 centre, float radius)
{
    const Color4B planet(38, 132, 236, 255);
    const Color4B glow(120, 200, 255, 255);
    // A faint halo of 0.62 of the radius around the planet's 0.5; it is painted first, so it shows
    // as a ring.
    painter.circle(centre, radius * 0.62f, withAlpha(glow, 40));
    painter.shadedCircle(centre, radius * 0.5f, darker(planet, 0.25f), lighter(planet, 0.45f));
    // The orbit, tilted, passing in front of the planet's lower half.
    std::vector<Vec2> orbit;
    // In radians and negative, so the orbit's right end dips: for radius 100 its first point lands
    // at about (91, -36) from the centre.
    const float tilt = -0.38f;
    for (int i = 0; i <= 72; ++i) {
        const float a = 2 * kPi * float(i) / 72;
        const float x = radius * 0.98f * std::cos(a);
        const float y = radius * 0.3f * std::sin(a);
        orbit.emplace_back(centre.x + x * std::cos(tilt) - y * std::sin(tilt),
                           centre.y + x * std::sin(tilt) + y * std::cos(tilt));
    }
    painter.stroke(orbit, true, radius * 0.07f, withAlpha(glow, 230));
    // A crescent moon riding the orbit at the upper right.
    const Vec2 moon(centre.x + radius * 0.74f, centre.y + radius * 0.52f);
    // The cut is moved up and to the right of the moon's centre, so the lit part that remains is
    // thickest at the lower left.
    painter.fill(crescent(moon, radius * 0.2f, Vec2(moon.x + radius * 0.09f, moon.y + radius * 0.06f), radius * 0.17f),
                 Color4B(255, 226, 140, 255));
}

}  // namespace picturepack
