/*
 * Builds outlines as point lists and paints them, with gradients, glows and text, through the
 * Painter's context. The shape functions return points that fill and stroke pass on under the
 * identity transform, so coordinates are already those of the picture, with y growing upwards. The
 * richer effects are layered from these simple calls, and the order of the layers matters because
 * later ones cover earlier ones. Text is laid out again at smaller sizes until it fits or reaches
 * a floor. Dice supplies repeatable pseudo-random numbers from its own state.
 */
#include "PicturePaint.h"

#include "stage/FontRegistry.h"
#include "stage/TextLayout.h"

#include <algorithm>
#include <cmath>

using stage::AffineTransform;
using stage::Color4B;
using stage::Rect;
using stage::Vec2;

namespace picturepack {

namespace {

const AffineTransform kIdentity = AffineTransform::identity();

// Horizontal extent lost to the rounded corners at height y (row centre).
float cornerInset(const Rect& r, float radius, float y)
{
    // d is the distance to the nearer horizontal edge. With radius 10 and a row centre 2 from the
    // edge, dy is 8 and the inset is 10 - sqrt(100 - 64) = 4. The max below keeps the root real
    // when y lies outside the rectangle.
    const float d = std::min(y - r.getMinY(), r.getMaxY() - y);
    if (d >= radius)
        return 0;
    const float dy = radius - d;
    return radius - std::sqrt(std::max(0.0f, radius * radius - dy * dy));
}

}  // namespace

Tone toneNamed(const std::string& name)
{
    // Every caption colour reads at 4.5:1 or better on the middle of its gradient.
    if (name == "bright")
        return {{60, 146, 246, 255}, {22, 84, 196, 255}, {200, 236, 255, 255}, {255, 255, 255, 255}};
    if (name == "accent")
        return {{34, 150, 236, 255}, {14, 96, 190, 255}, {132, 208, 255, 255}, {255, 255, 255, 255}};
    if (name == "slate")
        return {{58, 76, 112, 255}, {38, 52, 84, 255}, {104, 128, 176, 255}, {228, 236, 250, 255}};
    if (name == "dim")
        return {{76, 80, 90, 255}, {56, 60, 68, 255}, {104, 108, 118, 255}, {166, 170, 178, 255}};
    if (name == "grey")
        return {{52, 58, 74, 255}, {34, 38, 50, 255}, {84, 92, 112, 255}, {196, 202, 214, 255}};
    if (name == "gold")
        return {{248, 214, 110, 255}, {200, 150, 40, 255}, {255, 236, 170, 255}, {64, 40, 0, 255}};
    if (name == "silver")
        return {{222, 228, 236, 255}, {152, 160, 172, 255}, {246, 248, 252, 255}, {30, 34, 42, 255}};
    if (name == "platinum")
        return {{214, 242, 255, 255}, {122, 192, 224, 255}, {240, 252, 255, 255}, {12, 44, 64, 255}};
    if (name == "light")
        return {{250, 250, 252, 255}, {228, 231, 236, 255}, {255, 255, 255, 255}, {16, 20, 28, 255}};
    if (name == "clear")
        return {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {255, 255, 255, 255}};
    // "blue" has no branch of its own and gets these colours, as does any unknown name.
    return {{44, 98, 178, 255}, {24, 60, 132, 255}, {96, 156, 228, 255}, {255, 255, 255, 255}};
}

Color4B mix(Color4B a, Color4B b, float t)
{
    // t must stay within 0 to 1: beyond it a channel can leave 0 to 255 and wrap in the uint8_t
    // conversion. From 100 to 200 at t = 0.25 gives 125.
    auto channel = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (float(y) - float(x)) * t)); };
    return Color4B(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a));
}

Color4B withAlpha(Color4B c, uint8_t alpha) { return Color4B(c.r, c.g, c.b, alpha); }

// The white takes c's own alpha, so mixing changes the colour but not the opacity; darker does the
// same with black.
Color4B lighter(Color4B c, float amount) { return mix(c, Color4B(255, 255, 255, c.a), amount); }

Color4B darker(Color4B c, float amount) { return mix(c, Color4B(0, 0, 0, c.a), amount); }

std::vector<Vec2> roundedRect(const Rect& r, float radius)
{
    // Half the shorter side is the limit, or opposite arcs would overlap: a 40 x 20 rectangle
    // asked for radius 15 gets 10.
    radius = std::max(0.0f, std::min(radius, std::min(r.size.width, r.size.height) / 2));
    std::vector<Vec2> points;
    if (radius <= 0) {
        points = {{r.getMinX(), r.getMinY()}, {r.getMaxX(), r.getMinY()}, {r.getMaxX(), r.getMaxY()},
                  {r.getMinX(), r.getMaxY()}};
        return points;
    }
    const int steps = 12;
    const Vec2 centres[4] = {{r.getMaxX() - radius, r.getMinY() + radius},
                             {r.getMaxX() - radius, r.getMaxY() - radius},
                             {r.getMinX() + radius, r.getMaxY() - radius},
                             {r.getMinX() + radius, r.getMinY() + radius}};
    // The centres run from bottom right anticlockwise, matching arcs that start at -90, 0, 90 and
    // 180 degrees. Changing one order without the other makes the outline cross itself. The
    // straight sides come from joining one arc's end to the next one's start.
    for (int corner = 0; corner < 4; ++corner) {
        const float start = -kPi / 2 + float(corner) * kPi / 2;
        for (int i = 0; i <= steps; ++i) {
            const float angle = start + (kPi / 2) * float(i) / steps;
            points.emplace_back(centres[corner].x + radius * std::cos(angle),
                                centres[corner].y + radius * std::sin(angle));
        }
    }
    return points;
}

std::vector<Vec2> ellipse(Vec2 centre, float rx, float ry, float from, float to, int steps)
{
    std::vector<Vec2> points;
    // Yields steps + 1 points with both ends included, so over a full turn the last point falls on
    // the first. steps must be at least 1 because the angle is divided by it.
    for (int i = 0; i <= steps; ++i) {
        const float angle = from + (to - from) * float(i) / float(steps);
        points.emplace_back(centre.x + rx * std::cos(angle), centre.y + ry * std::sin(angle));
    }
    return points;
}

void Painter::fill(const std::vector<Vec2>& points, Color4B colour)
{
    if (points.size() >= 3 && colour.a)
        m_context.fillPolygon(kIdentity, points.data(), points.size(), colour);
}

void Painter::stroke(const std::vector<Vec2>& points, bool closed, float width, Color4B colour)
{
    if (points.size() >= 2 && colour.a && width > 0)
        m_context.strokePolyline(kIdentity, points.data(), points.size(), closed, width, colour);
}

void Painter::rect(const Rect& r, Color4B colour)
{
    if (colour.a)
        m_context.fillRect(kIdentity, r, colour);
}

void Painter::circle(Vec2 centre, float radius, Color4B colour) { fill(ellipse(centre, radius, radius), colour); }

void Painter::ring(Vec2 centre, float radius, float width, Color4B colour)
{
    stroke(ellipse(centre, radius, radius), true, width, colour);
}

void Painter::line(Vec2 from, Vec2 to, float width, Color4B colour) { stroke({from, to}, false, width, colour); }

void Painter::gradientRounded(const Rect& r, float radius, Color4B top, Color4B bottom, Color4B border,
                              float borderWidth)
{
    // This solid shape supplies the rounded silhouette; the rows painted over it stay 1 unit
    // inside, so their square ends do not stick out past the curve.
    fill(roundedRect(r, radius), bottom);
    const int rows = int(std::ceil(r.size.height));
    for (int i = 0; i < rows; ++i) {
        const float y = r.getMinY() + float(i);
        // A fractional height leaves a thinner last row: 10.5 gives 11 rows, the top one 0.5 high.
        const float height = std::min(1.0f, r.getMaxY() - y);
        const float inset = cornerInset(r, radius, y + height / 2) + 1.0f;
        if (r.size.width - 2 * inset <= 0)
            continue;
        // t runs from 0 at the lowest row to 1 at the highest; a single row would otherwise divide
        // 0 by 0.
        const float t = rows > 1 ? float(i) / float(rows - 1) : 0;
        rect(Rect(r.getMinX() + inset, y, r.size.width - 2 * inset, height), mix(bottom, top, t));
    }
    // The outline also smooths the stepped edge of the gradient rows.
    if (borderWidth > 0)
        stroke(roundedRect(r, radius), true, borderWidth, border);
}

void Painter::shadedCircle(Vec2 centre, float radius, Color4B base, Color4B highlight)
{
    // About one disc per 2 units of radius, but between 8 and 48: radius 40 gives 20.
    const int steps = std::clamp(int(radius / 2), 8, 48);
    for (int i = 0; i < steps; ++i) {
        const float t = float(i) / float(steps);
        const float r = radius * (1.0f - t * 0.85f);
        // The discs shift up and left towards the highlight. At t the centre moves about 0.42 t of
        // the radius while the disc shrinks by 0.85 t, so each stays inside the first. Squaring t
        // in the mix keeps most of the surface near base.
        const Vec2 at(centre.x - radius * 0.3f * t, centre.y + radius * 0.3f * t);
        circle(at, r, mix(base, highlight, t * t));
    }
}

void Painter::glow(const Rect& r, float radius, float spread, Color4B colour)
{
    const int steps = std::max(1, int(spread / 2));
    // Works from the faint outer outline inwards. With spread 8 there are 4 steps: the outermost
    // lies 8 out at 0.2 squared = 0.04 of the alpha, the innermost 2 out at 0.64. Dividing by
    // steps + 1 keeps the outermost from vanishing, and strokes 3 wide at a spacing of 2 overlap,
    // leaving no gaps.
    for (int i = steps; i >= 1; --i) {
        const float out = spread * float(i) / float(steps);
        const float t = 1.0f - float(i) / float(steps + 1);
        const Rect grown(r.getMinX() - out, r.getMinY() - out, r.size.width + 2 * out, r.size.height + 2 * out);
        stroke(roundedRect(grown, radius + out), true, spread / float(steps) + 1,
               withAlpha(colour, uint8_t(float(colour.a) * t * t)));
    }
}

void Painter::caption(const std::string& text, Vec2 centre, float size, float maxWidth, float maxHeight,
                      Color4B colour, bool bold)
{
    if (text.empty())
        return;
    // TextLayout rather than a label: pictures are drawn on worker threads too.
    stage::TextStyle style;
    style.fontFile = stage::FontRegistry::getInstance().getFallbackFontFile();
    style.fontSize = size;
    style.hAlignment = stage::TextHAlignment::Center;
    style.vAlignment = stage::TextVAlignment::Center;
    style.bold = bold;
    style.color = colour;
    stage::TextLayout layout;
    layout.setText(text, style);
    // Each round takes 8% off, so 20 becomes 18.4. The floor is tested before shrinking, so the
    // final size can land just under 8; text that is still too large then is drawn anyway.
    for (int i = 0; i < 40; ++i) {
        const stage::Size used = layout.getTextSize();
        if ((used.width <= maxWidth && used.height <= maxHeight) || style.fontSize <= 8)
            break;
        style.fontSize *= 0.92f;
        layout.setText(text, style);
    }
    // Measured after the loop, so the centring uses the final font size.
    const stage::Size block = layout.getBlockSize();
    layout.draw(m_context, AffineTransform::identity().translated(centre.x - block.width / 2, centre.y - block.height / 2));
}

void Painter::text(const std::string& text, const Rect& box, float size, stage::TextHAlignment alignment,
                   Color4B colour, bool bold)
{
    if (text.empty() || box.size.width <= 0 || box.size.height <= 0)
        return;
    stage::TextStyle style;
    style.fontFile = stage::FontRegistry::getInstance().getFallbackFontFile();
    style.fontSize = size;
    style.box = box.size;
    style.hAlignment = alignment;
    style.vAlignment = stage::TextVAlignment::Center;
    style.lineHeight = size * 1.25f;
    style.bold = bold;
    style.color = colour;
    stage::TextLayout layout;
    layout.setText(text, style);
    // Smaller until every line fits the box.
    for (int i = 0; i < 40 && layout.getTextSize().height > box.size.height && style.fontSize > 10; ++i) {
        style.fontSize *= 0.94f;
        // Line height is set explicitly, so it has to shrink with the font or the text block would
        // hardly get lower. Size 20 with line height 25 becomes 18.8 with 23.5.
        style.lineHeight = style.fontSize * 1.25f;
        layout.setText(text, style);
    }
    layout.draw(m_context, AffineTransform::identity().translated(box.getMinX(), box.getMinY()));
}

uint32_t Dice::next()
{
    // xorshift32: small, fast and the same on every machine.
    uint32_t x = m_state;
    // The order of the three shifts defines the sequence; changing it, or drawing an extra number,
    // alters every later value from the same state.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    // These steps map zero to zero and nothing else to it, so a zero state would stay stuck
    // without the replacement.
    m_state = x ? x : 0x6d2b79f5U;
    return m_state;
}

// The remainder is 0 to 99999, giving 100000 even steps that start at low and stop one short of
// high: between(10, 20) with remainder 25000 gives 12.5.
float Dice::between(float low, float high) { return low + (high - low) * float(next() % 100000U) / 100000.0f; }

}  // namespace picturepack
