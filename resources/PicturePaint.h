// The drawing vocabulary of the picture pack: colours and their mixes,
// rounded shapes with gradients and soft glows, captions that shrink to fit.
// Everything works in a picture's own pixels with the origin at the bottom
// left (the render context's design space), so y grows upwards.
#pragma once

#include "stage/Geometry.h"
#include "stage/RenderContext.h"
#include "stage/TextLayout.h"

#include <string>
#include <vector>

namespace picturepack {

constexpr float kPi = 3.14159265358979f;

// The colours of one tone: a gradient, its outline and the caption on it.
struct Tone {
    stage::Color4B top;
    stage::Color4B bottom;
    stage::Color4B border;
    stage::Color4B text;
};
Tone toneNamed(const std::string& name);

stage::Color4B mix(stage::Color4B a, stage::Color4B b, float t);
stage::Color4B withAlpha(stage::Color4B c, uint8_t alpha);
stage::Color4B lighter(stage::Color4B c, float amount);
stage::Color4B darker(stage::Color4B c, float amount);

std::vector<stage::Vec2> roundedRect(const stage::Rect& r, float radius);
std::vector<stage::Vec2> ellipse(stage::Vec2 centre, float rx, float ry, float from = 0, float to = 2 * kPi,
                                 int steps = 64);

// What every look draws with.
class Painter {
public:
    explicit Painter(stage::RenderContext& context) : m_context(context) {}
    stage::RenderContext& context() { return m_context; }

    void fill(const std::vector<stage::Vec2>& points, stage::Color4B colour);
    void stroke(const std::vector<stage::Vec2>& points, bool closed, float width, stage::Color4B colour);
    void rect(const stage::Rect& r, stage::Color4B colour);
    void circle(stage::Vec2 centre, float radius, stage::Color4B colour);
    void ring(stage::Vec2 centre, float radius, float width, stage::Color4B colour);
    void line(stage::Vec2 from, stage::Vec2 to, float width, stage::Color4B colour);
    // A rounded rectangle filled with a vertical gradient (top colour at the
    // top) and outlined (no outline at width 0).
    void gradientRounded(const stage::Rect& r, float radius, stage::Color4B top, stage::Color4B bottom,
                         stage::Color4B border, float borderWidth);
    // A disc that brightens towards `highlight`, a light from the upper left.
    void shadedCircle(stage::Vec2 centre, float radius, stage::Color4B base, stage::Color4B highlight);
    // A soft halo around a rounded rectangle: `spread` pixels out, fading.
    void glow(const stage::Rect& r, float radius, float spread, stage::Color4B colour);
    // A caption centred on `centre`, at most `size` high, shrunk until it
    // fits `maxWidth` x `maxHeight`; bold in the pack's CJK face.
    void caption(const std::string& text, stage::Vec2 centre, float size, float maxWidth, float maxHeight,
                 stage::Color4B colour, bool bold = true);
    // Text wrapped into `box`, centred vertically, shrunk until its lines fit.
    void text(const std::string& text, const stage::Rect& box, float size, stage::TextHAlignment alignment,
              stage::Color4B colour, bool bold = true);

private:
    stage::RenderContext& m_context;
};

// A deterministic stream of numbers from a seed: the same seed, the same picture.
class Dice {
public:
    explicit Dice(uint32_t seed) : m_state(seed * 2654435761U + 0x9e3779b9U) {}
    uint32_t next();
    // Uniform in [low, high).
    float between(float low, float high);
    int below(int count) { return count > 0 ? int(next() % uint32_t(count)) : 0; }

private:
    uint32_t m_state;
};

}  // namespace picturepack
