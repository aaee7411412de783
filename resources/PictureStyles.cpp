#include "PictureStyles.h"

#include "PictureIcons.h"
#include "PicturePaint.h"

#include "stage/RenderContext.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

using stage::Color4B;
using stage::Rect;
using stage::RenderContext;
using stage::Vec2;

namespace picturepack {

namespace {

// The house colours: a night-blue ground, panels a shade lighter, light blue
// lines and a warm moon for the brand.
const Color4B kPanelTop(24, 44, 86, 255);
const Color4B kPanelBottom(12, 22, 50, 255);
const Color4B kPanelBorder(64, 112, 184, 255);
const Color4B kHeaderTop(34, 66, 122, 255);
const Color4B kHeaderBottom(22, 44, 90, 255);
const Color4B kHairline(96, 164, 236, 255);
const Color4B kInk(226, 238, 255, 255);
const Color4B kGlow(120, 200, 255, 255);
// The label colour of the current tab; its marker takes the same hue.
const Color4B kCurrentTab(199, 68, 255, 255);

struct Canvas {
    Painter& paint;
    const PictureDescription& desc;
    Tone tone;
    float w;
    float h;
    bool opaque;  // JPEG: every pixel must be painted
    Rect all() const { return Rect(0, 0, w, h); }
    Vec2 centre() const { return Vec2(w / 2, h / 2); }
};

// Colours of the tiles' icons, so the grid does not read as one block.
Color4B accentOf(const std::string& art)
{
    static const std::map<std::string, Color4B> accents = {
        {"store", {255, 200, 90, 255}},  {"message", {110, 220, 255, 255}}, {"shop", {255, 150, 80, 255}},
        {"diamond", {120, 226, 255, 255}}, {"avatar", {255, 140, 190, 255}}, {"name", {140, 230, 160, 255}},
        {"feedback", {255, 214, 100, 255}}, {"notice", {150, 190, 255, 255}}, {"gift", {255, 110, 120, 255}},
        {"account", {200, 150, 255, 255}}, {"gamepad", {120, 236, 190, 255}}, {"history", {110, 220, 255, 255}},
        {"heart", {255, 120, 150, 255}},  {"login", {110, 220, 255, 255}},
    };
    auto found = accents.find(art);
    return found != accents.end() ? found->second : kGlow;
}

uint32_t hashOf(const std::string& text)
{
    uint32_t hash = 2166136261U;
    for (unsigned char c : text)
        hash = (hash ^ c) * 16777619U;
    return hash;
}

void drawBackdrop(Canvas& c)
{
    Painter& p = c.paint;
    p.gradientRounded(c.all(), 0, Color4B(16, 34, 74, 255), Color4B(5, 9, 24, 255), Color4B(), 0);
    // A planet's glow low on the right and a fainter one up on the left.
    for (int i = 12; i >= 1; --i) {
        const float t = float(i) / 12.0f;
        p.circle(Vec2(c.w * 0.86f, c.h * 0.1f), c.h * 0.75f * t, Color4B(40, 90, 180, uint8_t(10 * (1 - t) + 2)));
        p.circle(Vec2(c.w * 0.08f, c.h * 0.95f), c.h * 0.45f * t, Color4B(90, 60, 170, uint8_t(8 * (1 - t) + 1)));
    }
    // Soft diagonal bands give the eye something to rest on.
    for (int i = 0; i < 4; ++i) {
        const float x = c.w * (0.15f + 0.22f * float(i));
        p.fill({{x, 0}, {x + c.w * 0.07f, 0}, {x + c.w * 0.07f + c.h * 0.5f, c.h}, {x + c.h * 0.5f, c.h}},
               Color4B(120, 170, 255, 8));
    }
    // Faint stars.
    Dice dice(hashOf(c.desc.name));
    for (int i = 0; i < 90; ++i) {
        const Vec2 at(dice.between(0, c.w), dice.between(c.h * 0.25f, c.h));
        p.circle(at, dice.between(0.8f, 2.2f), Color4B(200, 225, 255, uint8_t(dice.between(30, 110))));
    }
    if (c.desc.art == "emblem") {
        drawEmblem(p, Vec2(c.w / 2, c.h * 0.58f), std::min(c.w, c.h) * 0.16f);
        p.caption(c.desc.caption, Vec2(c.w / 2, c.h * 0.33f), std::min(72.0f, c.h * 0.07f), c.w * 0.8f, c.h * 0.2f, kInk);
    } else {
        p.caption(c.desc.caption, Vec2(c.w / 2, c.h * 0.8f), std::min(64.0f, c.h * 0.06f), c.w * 0.8f, c.h * 0.2f,
                  Color4B(210, 230, 255, 255));
    }
}

// Where an illustration goes on a panel: the right part, beside the items
// that the screens put on the left.
void drawPanelArt(Canvas& c, float top)
{
    if (c.desc.art.empty())
        return;
    const float bodyHeight = c.h - top;
    const float side = std::min(c.w * 0.36f, bodyHeight * 0.7f);
    const Vec2 centre(c.w * 0.77f, bodyHeight * 0.5f);
    if (c.desc.art == "emblem") {
        // A watermark: large and quiet.
        Painter& p = c.paint;
        p.circle(centre, side * 0.42f, withAlpha(kGlow, 14));
        drawEmblem(p, centre, side * 0.4f);
        return;
    }
    drawArt(c.paint, c.desc.art, centre, side, Color4B(58, 96, 162, 255), accentOf(c.desc.art));
}

void drawPanel(Canvas& c)
{
    Painter& p = c.paint;
    const float radius = c.opaque ? 0 : std::min(24.0f, std::min(c.w, c.h) / 4);
    const float inset = c.opaque ? 0 : 1;
    const Rect r(inset, inset, c.w - 2 * inset, c.h - 2 * inset);
    Tone t = c.tone;
    if (c.desc.tone == "blue") {
        t.top = withAlpha(kPanelTop, c.opaque ? 255 : 238);
        t.bottom = withAlpha(kPanelBottom, c.opaque ? 255 : 238);
        t.border = kPanelBorder;
    }
    p.gradientRounded(r, radius, t.top, t.bottom, t.border, c.opaque ? 0 : 2);
    if (c.opaque)
        p.stroke(roundedRect(Rect(1.5f, 1.5f, c.w - 3, c.h - 3), 0), true, 3, t.border);
    // A light edge along the top, as if lit from above.
    if (c.h > 40 && c.w > 80)
        p.line(Vec2(radius + 4, c.h - 4), Vec2(c.w - radius - 4, c.h - 4), 1.5f, withAlpha(kHairline, 90));
    const float size = std::clamp(c.h * 0.07f, 24.0f, 44.0f);
    p.caption(c.desc.caption, Vec2(c.w / 2, c.h * 0.85f), size, c.w * 0.8f, c.h * 0.2f, kInk);
    drawPanelArt(c, 0);
}

// A dialog's panel: a header band with the brand's emblem (and the caption,
// where the picture carries one) over the body the screens fill.
void drawDialog(Canvas& c)
{
    Painter& p = c.paint;
    const float header = std::min(150.0f, c.h * 0.24f);
    p.gradientRounded(c.all(), 0, kPanelTop, kPanelBottom, Color4B(), 0);
    p.gradientRounded(Rect(0, c.h - header, c.w, header), 0, kHeaderTop, kHeaderBottom, Color4B(), 0);
    p.line(Vec2(0, c.h - header), Vec2(c.w, c.h - header), 2, withAlpha(kHairline, 170));
    p.stroke(roundedRect(Rect(1.5f, 1.5f, c.w - 3, c.h - 3), 0), true, 3, kPanelBorder);
    p.stroke(roundedRect(Rect(5, 5, c.w - 10, c.h - 10), 0), true, 1, withAlpha(kHairline, 60));
    const float middle = c.h - header / 2;
    if (c.desc.caption.empty()) {
        drawEmblem(p, Vec2(c.w / 2 - 110, middle), header * 0.34f);
        p.caption("Orbelune", Vec2(c.w / 2 + 40, middle), header * 0.3f, c.w * 0.4f, header * 0.6f,
                  Color4B(150, 210, 255, 255));
    } else {
        drawEmblem(p, Vec2(header * 0.55f, middle), header * 0.3f);
        p.caption(c.desc.caption, Vec2(c.w / 2, middle), std::min(48.0f, header * 0.34f), c.w * 0.7f, header * 0.7f,
                  kInk);
    }
    drawPanelArt(c, header);
}

void drawButton(Canvas& c)
{
    Painter& p = c.paint;
    const float radius = std::min(c.h * 0.3f, 20.0f);
    const Rect r(1, 1, c.w - 2, c.h - 2);
    const Tone& t = c.tone;
    p.gradientRounded(r, radius, t.top, t.bottom, t.border, 2);
    if (c.h > 30)
        p.line(Vec2(radius, c.h - 4), Vec2(c.w - radius, c.h - 4), 1.5f, withAlpha(lighter(t.top, 0.5f), 110));
    const float size = std::min({c.h * 0.42f, c.w * 0.5f, 44.0f});
    p.caption(c.desc.caption, c.centre(), size, c.w * 0.84f, c.h * 0.8f, t.text);
}

// Pills of the top bar and tab row: translucent at rest; lit (a vivid fill
// with a light rim) where the focus is, dark enough for light labels.
void drawTab(Canvas& c)
{
    Painter& p = c.paint;
    const float radius = std::min(c.h / 2, 22.0f);
    const Rect r(2, 2, c.w - 4, c.h - 4);
    if (c.desc.tone == "bright") {
        p.gradientRounded(r, radius, Color4B(34, 100, 200, 255), Color4B(24, 80, 170, 255),
                          Color4B(170, 225, 255, 255), 3);
        p.stroke(roundedRect(Rect(5, 5, c.w - 10, c.h - 10), radius - 3), true, 1.5f, withAlpha(kGlow, 120));
    } else {
        p.gradientRounded(r, radius, Color4B(34, 66, 120, 190), Color4B(22, 44, 86, 190),
                          Color4B(76, 120, 184, 220), 1.5f);
    }
    p.caption(c.desc.caption, c.centre(), std::min(c.h * 0.42f, 40.0f), c.w * 0.84f, c.h * 0.8f, kInk);
}

void drawBadge(Canvas& c)
{
    Painter& p = c.paint;
    const Rect r(0.5f, 0.5f, c.w - 1, c.h - 1);
    p.gradientRounded(r, c.h / 2, c.tone.top, c.tone.bottom, c.tone.border, 1.5f);
    p.line(Vec2(c.h / 2, c.h * 0.78f), Vec2(c.w - c.h / 2, c.h * 0.78f), std::max(1.0f, c.h * 0.06f),
           withAlpha(Color4B(255, 255, 255, 255), 90));
    p.caption(c.desc.caption, c.centre(), c.h * 0.55f, c.w * 0.82f, c.h * 0.9f, c.tone.text);
}

// The current tab's mark: a short bar in the current tab's label colour.
void drawMarker(Canvas& c)
{
    Painter& p = c.paint;
    const float barWidth = c.w * 0.5f;
    const Rect bar((c.w - barWidth) / 2, 2, barWidth, 5);
    p.glow(bar, 2.5f, 3, withAlpha(kCurrentTab, 90));
    p.gradientRounded(bar, 2.5f, lighter(kCurrentTab, 0.2f), kCurrentTab, kCurrentTab, 0);
}

// Where text is typed: a dark well.
void drawField(Canvas& c)
{
    Painter& p = c.paint;
    const float radius = std::min(10.0f, c.h / 4);
    const Rect r(1, 1, c.w - 2, c.h - 2);
    p.gradientRounded(r, radius, Color4B(6, 12, 30, 242), Color4B(12, 22, 46, 242), c.tone.border, 2);
    p.line(Vec2(radius, c.h - 4), Vec2(c.w - radius, c.h - 4), 2, Color4B(0, 0, 0, 90));
}

// What a focused field lays over its text: a rim, clear inside, so the typed
// text stays in sight.
void drawOutline(Canvas& c)
{
    Painter& p = c.paint;
    const float radius = std::min(10.0f, c.h / 4);
    p.stroke(roundedRect(Rect(2, 2, c.w - 4, c.h - 4), radius), true, 3, Color4B(150, 210, 255, 255));
    p.stroke(roundedRect(Rect(5.5f, 5.5f, c.w - 11, c.h - 11), std::max(0.0f, radius - 3)), true, 3,
             withAlpha(kGlow, 50));
}

void drawLine(Canvas& c)
{
    // Fades out towards both ends.
    const int steps = 32;
    for (int i = 0; i < steps; ++i) {
        const float x0 = c.w * float(i) / steps;
        const float x1 = c.w * float(i + 1) / steps;
        const float middle = (float(i) + 0.5f) / steps;
        const float alpha = std::clamp((1.0f - std::abs(middle - 0.5f) * 2.0f) * 1.6f, 0.0f, 1.0f);
        c.paint.rect(Rect(x0, 0, x1 - x0, c.h), withAlpha(c.tone.border, uint8_t(255 * alpha)));
    }
}

void drawShadow(Canvas& c)
{
    const int rows = int(c.h);
    for (int i = 0; i < rows; ++i) {
        const float t = float(i) / float(std::max(1, rows - 1));  // 0 bottom, 1 top
        c.paint.rect(Rect(0, float(i), c.w, 1), Color4B(0, 0, 0, uint8_t(210 * t * t)));
    }
}

// The band behind the top bar and the tab row: opaque down to a hairline,
// then a short fade, so content scrolled under it never shows through the
// tab labels and content at rest below it is untouched.
void drawHeader(Canvas& c)
{
    Painter& p = c.paint;
    const float fade = 12;
    const float solid = c.h - fade;
    for (int i = 0; i < int(c.h); ++i) {
        const float y = float(i);
        if (y >= fade) {
            const float t = (y - fade) / std::max(1.0f, solid);
            p.rect(Rect(0, y, c.w, 1), mix(Color4B(11, 22, 50, 255), Color4B(8, 15, 36, 255), t));
        } else {
            const float t = (y + 1) / (fade + 1);
            p.rect(Rect(0, y, c.w, 1), Color4B(11, 22, 50, uint8_t(255 * t * t)));
        }
    }
    p.rect(Rect(0, fade, c.w, 2), withAlpha(kHairline, 110));
}

void drawText(Canvas& c)
{
    Painter& p = c.paint;
    const Color4B colour = c.desc.tone == "bright" ? Color4B(124, 204, 255, 255) : c.tone.text;
    if (c.desc.art == "emblem") {
        // A wordmark: the emblem, then the name.
        drawEmblem(p, Vec2(c.h * 0.5f, c.h / 2), c.h * 0.42f);
        p.caption(c.desc.caption, Vec2(c.h + (c.w - c.h) / 2, c.h / 2), c.h * 0.6f, (c.w - c.h) * 0.96f, c.h * 0.94f,
                  colour);
        return;
    }
    p.caption(c.desc.caption, c.centre(), c.h * 0.6f, c.w * 0.94f, c.h * 0.94f, colour);
}

// A focus frame: clear in the middle, a light rim just outside the item it
// surrounds (the item's edge lies 31 pixels in) and a glow that fades within
// eight pixels of it, so neighbours a little further off stay clear.
void drawFrame(Canvas& c, float radius)
{
    Painter& p = c.paint;
    auto around = [&](float fromEdge) {
        return roundedRect(Rect(fromEdge, fromEdge, c.w - 2 * fromEdge, c.h - 2 * fromEdge), radius + 31 - fromEdge);
    };
    p.stroke(around(21.5f), true, 3, withAlpha(kGlow, 30));
    p.stroke(around(24.5f), true, 2.5f, withAlpha(kGlow, 110));
    p.stroke(around(27.5f), true, 5, Color4B(236, 248, 255, 255));
}

void drawPlaceholder(Canvas& c)
{
    Painter& p = c.paint;
    const Rect r(1, 1, c.w - 2, c.h - 2);
    const float radius = std::min(18.0f, std::min(c.w, c.h) / 6);
    p.gradientRounded(r, radius, c.tone.top, c.tone.bottom, c.tone.border, 2);
    // A dashed inner outline says "something will be here".
    const std::vector<Vec2> path = roundedRect(Rect(12, 12, c.w - 24, c.h - 24), std::max(0.0f, radius - 8));
    for (size_t i = 0; i + 1 < path.size(); i += 2)
        p.stroke({path[i], path[i + 1]}, false, 2, withAlpha(c.tone.border, 200));
    const float size = std::clamp(std::min(c.w, c.h) * 0.12f, 20.0f, 40.0f);
    p.caption(c.desc.caption, c.centre(), size, c.w * 0.8f, c.h * 0.6f, c.tone.text);
}

void drawIcon(Canvas& c)
{
    Painter& p = c.paint;
    const float r = std::min(c.w, c.h) / 2 - 1;
    p.circle(c.centre(), r, c.tone.bottom);
    p.ring(c.centre(), r, 2, c.tone.border);
    p.caption(c.desc.caption, c.centre(), r, r * 1.6f, r * 1.6f, c.tone.text);
}

// The picture of a user who has not chosen one: a figure on a soft disc.
void drawAvatar(Canvas& c)
{
    Painter& p = c.paint;
    const float r = std::min(c.w, c.h) / 2 - 2;
    p.shadedCircle(c.centre(), r, Color4B(34, 58, 104, 255), Color4B(70, 110, 176, 255));
    drawFigure(p, Vec2(c.w / 2, c.h / 2 - r * 0.05f), r * 1.5f, Color4B(176, 200, 236, 255));
    p.ring(c.centre(), r, 3, Color4B(120, 170, 230, 255));
}

void drawPlay(Canvas& c)
{
    Painter& p = c.paint;
    const float r = std::min(c.w, c.h) / 2 - 4;
    const Vec2 centre = c.centre();
    p.circle(centre, r, Color4B(0, 0, 0, 140));
    p.ring(centre, r, r * 0.08f, Color4B(255, 255, 255, 235));
    p.fill({{centre.x - r * 0.3f, centre.y - r * 0.45f}, {centre.x + r * 0.5f, centre.y}, {centre.x - r * 0.3f, centre.y + r * 0.45f}},
           Color4B(255, 255, 255, 240));
}

void drawSpinner(Canvas& c)
{
    const float r = std::min(c.w, c.h) / 2 - 6;
    // An open arc that brightens towards its head, so a rotation is visible.
    const int pieces = 24;
    for (int i = 0; i < pieces; ++i) {
        const float from = kPi / 2 - 2 * kPi * 0.85f * float(i) / pieces;
        const float to = kPi / 2 - 2 * kPi * 0.85f * float(i + 1) / pieces;
        const uint8_t alpha = uint8_t(255 - 200 * i / pieces);
        c.paint.stroke(ellipse(c.centre(), r, r, from, to, 4), false, r * 0.22f, withAlpha(c.tone.border, alpha));
    }
}

// A bar that says what the screen waits for. The spinner turns 357 pixels
// in (the screens put it there); the bar starts a little left of it and the
// caption runs from just right of it towards the bar's end. What lies left of
// the bar stays clear, for the item that started the wait.
void drawStatus(Canvas& c)
{
    Painter& p = c.paint;
    const float spinner = 357;
    const float radius = std::min(24.0f, c.h / 4);
    const Rect bar(spinner - 57, 8, c.w - 15 - (spinner - 57), c.h - 16);
    p.glow(bar, radius, 6, withAlpha(Color4B(0, 0, 0, 255), 110));
    p.gradientRounded(bar, radius, withAlpha(kPanelTop, 250), withAlpha(kPanelBottom, 250), kPanelBorder, 2);
    const float start = spinner + 60;
    const float end = bar.getMaxX() - 40;
    if (end > start && !c.desc.caption.empty()) {
        const float size = std::min(40.0f, c.h * 0.3f);
        p.caption(c.desc.caption, Vec2((start + end) / 2, c.h / 2), size, end - start, c.h * 0.6f, kInk);
    }
}

// An entry of the personal centre: its icon on a soft disc, its name below
// (or, for a wide entry, the icon on the left and the name beside it).
void drawTile(Canvas& c)
{
    Painter& p = c.paint;
    const float radius = std::min(22.0f, std::min(c.w, c.h) / 6);
    p.gradientRounded(Rect(1, 1, c.w - 2, c.h - 2), radius, c.tone.top, c.tone.bottom, c.tone.border, 2);
    p.line(Vec2(radius, c.h - 4), Vec2(c.w - radius, c.h - 4), 1.5f, withAlpha(lighter(c.tone.top, 0.5f), 110));
    const Color4B accent = accentOf(c.desc.art);
    const Color4B ink(236, 244, 255, 255);
    const bool wide = c.w > c.h * 1.6f;
    Vec2 iconAt;
    float side;
    Vec2 captionAt;
    float captionWidth;
    float captionSize;
    if (wide) {
        side = c.h * 0.5f;
        iconAt = Vec2(c.h * 0.62f, c.h / 2);
        captionAt = Vec2((c.h * 1.1f + c.w) / 2, c.h / 2);
        captionWidth = c.w - c.h * 1.3f;
        captionSize = std::min(56.0f, c.h * 0.34f);
    } else {
        side = std::min(c.w, c.h) * 0.34f;
        iconAt = Vec2(c.w / 2, c.h * 0.61f);
        captionAt = Vec2(c.w / 2, c.h * 0.22f);
        captionWidth = c.w * 0.86f;
        captionSize = std::min(44.0f, c.h * 0.13f);
    }
    const float disc = side * (wide ? 0.78f : 0.86f);
    p.circle(iconAt, disc, withAlpha(accent, 36));
    p.ring(iconAt, disc, 2, withAlpha(accent, 90));
    drawArt(p, c.desc.art, iconAt, side, ink, accent);
    p.caption(c.desc.caption, captionAt, captionSize, captionWidth, c.h * 0.3f, ink);
}

void drawDiamond(Canvas& c)
{
    const float side = std::min(c.w, c.h);
    drawArt(c.paint, "diamond", c.centre(), side * 0.98f, Color4B(86, 200, 250, 255), Color4B(230, 250, 255, 255));
}

void drawMagnifier(Canvas& c)
{
    Painter& p = c.paint;
    const Color4B colour = c.tone.border;
    p.stroke(ellipse(Vec2(c.w * 0.42f, c.h * 0.58f), c.w * 0.27f, c.h * 0.27f), true, c.w * 0.1f, colour);
    p.line(Vec2(c.w * 0.62f, c.h * 0.38f), Vec2(c.w * 0.88f, c.h * 0.12f), c.w * 0.14f, colour);
}

void drawCheck(Canvas& c)
{
    c.paint.stroke({{c.w * 0.2f, c.h * 0.52f}, {c.w * 0.42f, c.h * 0.28f}, {c.w * 0.82f, c.h * 0.76f}}, false,
                   c.w * 0.13f, Color4B(120, 226, 255, 255));
}

void drawBox(Canvas& c)
{
    c.paint.gradientRounded(Rect(3, 3, c.w - 6, c.h - 6), 6, Color4B(14, 24, 46, 220), Color4B(10, 18, 36, 220),
                            Color4B(128, 176, 232, 255), 3);
}

void drawCursor(Canvas& c) { c.paint.rect(c.all(), Color4B(232, 246, 255, 255)); }

}  // namespace

stage::Image drawPicture(const PictureDescription& desc)
{
    stage::Image image;
    image.initWithColor(desc.width, desc.height, Color4B(0, 0, 0, 0));
    {
        RenderContext context(image);
        Painter painter(context);
        Canvas c{painter, desc, toneNamed(desc.tone), float(desc.width), float(desc.height), isJpegName(desc.name)};
        if (c.opaque)
            context.clear(Color4B(8, 14, 34, 255));
        using Look = void (*)(Canvas&);
        static const std::map<std::string, Look> looks = {
            {"backdrop", drawBackdrop},
            {"panel", drawPanel},
            {"dialog", drawDialog},
            {"button", drawButton},
            {"tab", drawTab},
            {"badge", drawBadge},
            {"marker", drawMarker},
            {"field", drawField},
            {"outline", drawOutline},
            {"line", drawLine},
            {"shadow", drawShadow},
            {"header", drawHeader},
            {"text", drawText},
            {"frame", [](Canvas& canvas) { drawFrame(canvas, 18); }},
            {"ring", [](Canvas& canvas) { drawFrame(canvas, 100); }},
            {"placeholder", drawPlaceholder},
            {"icon", drawIcon},
            {"avatar", drawAvatar},
            {"play", drawPlay},
            {"spinner", drawSpinner},
            {"status", drawStatus},
            {"tile", drawTile},
            {"diamond", drawDiamond},
            {"magnifier", drawMagnifier},
            {"check", drawCheck},
            {"box", drawBox},
            {"cursor", drawCursor},
        };
        auto look = looks.find(desc.look);
        if (look != looks.end())
            look->second(c);
    }
    return image;
}

}  // namespace picturepack
