#include "PictureStyles.h"

#include "stage/FontRegistry.h"
#include "stage/Label.h"
#include "stage/RenderContext.h"

#include <algorithm>
#include <cmath>
#include <vector>

using stage::AffineTransform;
using stage::Color4B;
using stage::Rect;
using stage::RenderContext;
using stage::Size;
using stage::Vec2;

namespace picturepack {

namespace {

constexpr float kPi = 3.14159265358979f;
const AffineTransform kIdentity = AffineTransform::identity();

struct Tone {
    Color4B top;
    Color4B bottom;
    Color4B border;
    Color4B text;
};

Tone toneNamed(const std::string& name)
{
    if (name == "bright")
        return {{86, 182, 255, 255}, {36, 124, 228, 255}, {222, 242, 255, 255}, {255, 255, 255, 255}};
    if (name == "dim")
        return {{92, 96, 106, 255}, {62, 66, 74, 255}, {122, 126, 136, 255}, {196, 198, 204, 255}};
    if (name == "grey")
        return {{72, 78, 92, 255}, {46, 50, 62, 255}, {104, 112, 128, 255}, {196, 202, 214, 255}};
    if (name == "gold")
        return {{244, 206, 96, 255}, {196, 148, 38, 255}, {255, 232, 160, 255}, {64, 40, 0, 255}};
    if (name == "silver")
        return {{214, 220, 228, 255}, {148, 156, 168, 255}, {242, 246, 250, 255}, {36, 40, 48, 255}};
    if (name == "platinum")
        return {{206, 238, 252, 255}, {118, 188, 220, 255}, {236, 250, 255, 255}, {16, 48, 68, 255}};
    if (name == "light")
        return {{248, 248, 248, 255}, {226, 228, 232, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}};
    if (name == "clear")
        return {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {255, 255, 255, 255}};
    return {{42, 106, 188, 255}, {22, 62, 128, 255}, {92, 154, 226, 255}, {255, 255, 255, 255}};
}

Color4B mix(Color4B a, Color4B b, float t)
{
    auto channel = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (float(y) - float(x)) * t)); };
    return Color4B(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a));
}

Color4B withAlpha(Color4B c, uint8_t alpha) { return Color4B(c.r, c.g, c.b, alpha); }

std::vector<Vec2> roundedRect(const Rect& r, float radius)
{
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
    for (int corner = 0; corner < 4; ++corner) {
        float start = -kPi / 2 + corner * kPi / 2;
        for (int i = 0; i <= steps; ++i) {
            float angle = start + (kPi / 2) * float(i) / steps;
            points.emplace_back(centres[corner].x + radius * std::cos(angle),
                                centres[corner].y + radius * std::sin(angle));
        }
    }
    return points;
}

std::vector<Vec2> ellipse(Vec2 centre, float rx, float ry, float from = 0, float to = 2 * kPi, int steps = 64)
{
    std::vector<Vec2> points;
    for (int i = 0; i <= steps; ++i) {
        float angle = from + (to - from) * float(i) / steps;
        points.emplace_back(centre.x + rx * std::cos(angle), centre.y + ry * std::sin(angle));
    }
    return points;
}

// Horizontal extent lost to the rounded corners at height y (row centre).
float cornerInset(const Rect& r, float radius, float y)
{
    float fromBottom = y - r.getMinY();
    float fromTop = r.getMaxY() - y;
    float d = std::min(fromBottom, fromTop);
    if (d >= radius)
        return 0;
    float dy = radius - d;
    return radius - std::sqrt(std::max(0.0f, radius * radius - dy * dy));
}

// A rounded rectangle filled with a vertical gradient (top colour at the top)
// and outlined; the outline also smooths the stepped edge of the gradient rows.
void fillRounded(RenderContext& context, const Rect& r, float radius, Color4B top, Color4B bottom, Color4B border,
                 float borderWidth)
{
    std::vector<Vec2> path = roundedRect(r, radius);
    context.fillPolygon(kIdentity, path.data(), path.size(), bottom);
    int rows = int(std::ceil(r.size.height));
    for (int i = 0; i < rows; ++i) {
        float y = r.getMinY() + float(i);
        float height = std::min(1.0f, r.getMaxY() - y);
        float inset = cornerInset(r, radius, y + height / 2) + 1.0f;
        if (r.size.width - 2 * inset <= 0)
            continue;
        float t = rows > 1 ? float(i) / float(rows - 1) : 0;
        context.fillRect(kIdentity, Rect(r.getMinX() + inset, y, r.size.width - 2 * inset, height), mix(bottom, top, t));
    }
    if (borderWidth > 0)
        context.strokePolyline(kIdentity, path.data(), path.size(), true, borderWidth, border);
}

// The largest font size up to `size` at which the caption fits the width.
stage::RefPtr<stage::Label> captionLabel(const std::string& text, float size, float maxWidth, float maxHeight,
                                         Color4B colour)
{
    const std::string font = stage::FontRegistry::getInstance().getFallbackFontFile();
    stage::RefPtr<stage::Label> label = stage::Label::createWithTTF(text, font, size, Size(), stage::TextHAlignment::Center,
                                                                    stage::TextVAlignment::Center);
    if (!label)
        return nullptr;
    label->setBold(true);
    label->setTextColor(colour);
    for (int i = 0; i < 40; ++i) {
        Size used = label->getTextSize();
        if ((used.width <= maxWidth && used.height <= maxHeight) || size <= 8)
            break;
        size *= 0.92f;
        label->setFontSize(size);
    }
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    return label;
}

void drawCaption(RenderContext& context, const std::string& text, Vec2 centre, float size, float maxWidth,
                 float maxHeight, Color4B colour)
{
    if (text.empty())
        return;
    stage::RefPtr<stage::Label> label = captionLabel(text, size, maxWidth, maxHeight, colour);
    if (!label)
        return;
    label->setPosition(centre);
    label->visit(context, kIdentity, 255, stage::Color3B::white());
}

struct Canvas {
    RenderContext& context;
    const PictureSpec& desc;
    Tone tone;
    float w;
    float h;
    bool opaque;  // JPEG: every pixel must be painted
    Rect all() const { return Rect(0, 0, w, h); }
    Vec2 centre() const { return Vec2(w / 2, h / 2); }
};

void drawBackdrop(Canvas& c)
{
    fillRounded(c.context, c.all(), 0, Color4B(26, 56, 108, 255), Color4B(8, 14, 34, 255), Color4B(), 0);
    // Soft diagonal bands give the eye something to rest on.
    for (int i = 0; i < 4; ++i) {
        float x = c.w * (0.15f + 0.22f * float(i));
        std::vector<Vec2> band = {{x, 0}, {x + c.w * 0.08f, 0}, {x + c.w * 0.08f + c.h * 0.5f, c.h}, {x + c.h * 0.5f, c.h}};
        c.context.fillPolygon(kIdentity, band.data(), band.size(), Color4B(120, 170, 255, 10));
    }
    drawCaption(c.context, c.desc.caption, Vec2(c.w / 2, c.h * 0.8f), std::min(64.0f, c.h * 0.06f), c.w * 0.8f,
                c.h * 0.2f, Color4B(210, 230, 255, 255));
}

void drawPanel(Canvas& c)
{
    float radius = c.opaque ? 0 : std::min(24.0f, std::min(c.w, c.h) / 4);
    float inset = c.opaque ? 0 : 1;
    Rect r(inset, inset, c.w - 2 * inset, c.h - 2 * inset);
    Tone t = c.tone;
    if (c.desc.tone == "blue") {
        t.top = Color4B(24, 46, 88, c.opaque ? 255 : 236);
        t.bottom = Color4B(14, 28, 60, c.opaque ? 255 : 236);
        t.border = Color4B(72, 124, 196, 255);
    }
    fillRounded(c.context, r, radius, t.top, t.bottom, t.border, c.opaque ? 0 : 2);
    if (c.opaque) {
        std::vector<Vec2> frame = {{2, 2}, {c.w - 2, 2}, {c.w - 2, c.h - 2}, {2, c.h - 2}};
        c.context.strokePolyline(kIdentity, frame.data(), frame.size(), true, 3, t.border);
    }
    float size = std::clamp(c.h * 0.07f, 24.0f, 44.0f);
    drawCaption(c.context, c.desc.caption, Vec2(c.w / 2, c.h * 0.85f), size, c.w * 0.8f, c.h * 0.2f,
                Color4B(220, 236, 255, 255));
}

void drawButton(Canvas& c, float fillAlpha, float borderWidth)
{
    float radius = std::min(c.h * 0.3f, 20.0f);
    Rect r(1, 1, c.w - 2, c.h - 2);
    Tone t = c.tone;
    t.top = withAlpha(t.top, uint8_t(t.top.a * fillAlpha));
    t.bottom = withAlpha(t.bottom, uint8_t(t.bottom.a * fillAlpha));
    fillRounded(c.context, r, radius, t.top, t.bottom, t.border, borderWidth);
    float size = std::min({c.h * 0.42f, c.w * 0.5f, 44.0f});
    drawCaption(c.context, c.desc.caption, c.centre(), size, c.w * 0.84f, c.h * 0.8f, t.text);
}

void drawBadge(Canvas& c)
{
    Rect r(0.5f, 0.5f, c.w - 1, c.h - 1);
    fillRounded(c.context, r, c.h / 2, c.tone.top, c.tone.bottom, c.tone.border, 1.5f);
    drawCaption(c.context, c.desc.caption, c.centre(), c.h * 0.55f, c.w * 0.82f, c.h * 0.9f, c.tone.text);
}

void drawMarker(Canvas& c)
{
    float barWidth = c.w * 0.6f;
    Rect bar((c.w - barWidth) / 2, 2, barWidth, 5);
    fillRounded(c.context, bar, 2.5f, c.tone.border, c.tone.border, c.tone.border, 0);
}

void drawField(Canvas& c)
{
    Rect r(1, 1, c.w - 2, c.h - 2);
    fillRounded(c.context, r, std::min(10.0f, c.h / 4), Color4B(12, 22, 44, 235), Color4B(8, 16, 34, 235),
                c.tone.border, 2);
}

void drawLine(Canvas& c)
{
    // Fades out towards both ends.
    int steps = 32;
    for (int i = 0; i < steps; ++i) {
        float x0 = c.w * float(i) / steps;
        float x1 = c.w * float(i + 1) / steps;
        float middle = (float(i) + 0.5f) / steps;
        float alpha = 1.0f - std::abs(middle - 0.5f) * 2.0f;
        alpha = std::clamp(alpha * 1.6f, 0.0f, 1.0f);
        c.context.fillRect(kIdentity, Rect(x0, 0, x1 - x0, c.h), withAlpha(c.tone.border, uint8_t(255 * alpha)));
    }
}

void drawShadow(Canvas& c)
{
    int rows = int(c.h);
    for (int i = 0; i < rows; ++i) {
        float t = float(i) / float(std::max(1, rows - 1));  // 0 bottom, 1 top
        c.context.fillRect(kIdentity, Rect(0, float(i), c.w, 1), Color4B(0, 0, 0, uint8_t(210 * t * t)));
    }
}

void drawText(Canvas& c)
{
    Color4B colour = c.desc.tone == "bright" ? Color4B(124, 204, 255, 255) : c.tone.text;
    drawCaption(c.context, c.desc.caption, c.centre(), c.h * 0.6f, c.w * 0.94f, c.h * 0.94f, colour);
}

// A bright border around a clear middle. The band sits between 4 and 27
// pixels from the edge: outside the item the frame surrounds (31 pixels in),
// and inside the corner pieces of the nine-slice cut.
void drawFrame(Canvas& c, float radius)
{
    Rect band(15, 15, c.w - 30, c.h - 30);
    std::vector<Vec2> path = roundedRect(band, radius);
    c.context.strokePolyline(kIdentity, path.data(), path.size(), true, 22, Color4B(120, 190, 255, 46));
    c.context.strokePolyline(kIdentity, path.data(), path.size(), true, 14, Color4B(170, 220, 255, 110));
    c.context.strokePolyline(kIdentity, path.data(), path.size(), true, 7, Color4B(240, 250, 255, 255));
}

void drawPlaceholder(Canvas& c)
{
    Rect r(1, 1, c.w - 2, c.h - 2);
    float radius = std::min(18.0f, std::min(c.w, c.h) / 6);
    fillRounded(c.context, r, radius, c.tone.top, c.tone.bottom, c.tone.border, 2);
    // A dashed inner outline says "something will be here".
    Rect inner(12, 12, c.w - 24, c.h - 24);
    std::vector<Vec2> path = roundedRect(inner, std::max(0.0f, radius - 8));
    for (size_t i = 0; i + 1 < path.size(); i += 2) {
        Vec2 segment[2] = {path[i], path[i + 1]};
        c.context.strokePolyline(kIdentity, segment, 2, false, 2, withAlpha(c.tone.border, 200));
    }
    float size = std::clamp(std::min(c.w, c.h) * 0.12f, 18.0f, 40.0f);
    drawCaption(c.context, c.desc.caption, c.centre(), size, c.w * 0.8f, c.h * 0.6f, c.tone.text);
}

void drawIcon(Canvas& c)
{
    float r = std::min(c.w, c.h) / 2 - 1;
    std::vector<Vec2> circle = ellipse(c.centre(), r, r);
    c.context.fillPolygon(kIdentity, circle.data(), circle.size(), c.tone.bottom);
    c.context.strokePolyline(kIdentity, circle.data(), circle.size(), true, 2, c.tone.border);
    drawCaption(c.context, c.desc.caption, c.centre(), r, r * 1.6f, r * 1.6f, c.tone.text);
}

void drawAvatar(Canvas& c)
{
    float r = std::min(c.w, c.h) / 2 - 1;
    Vec2 centre = c.centre();
    std::vector<Vec2> circle = ellipse(centre, r, r);
    c.context.fillPolygon(kIdentity, circle.data(), circle.size(), Color4B(58, 66, 84, 255));
    Color4B figure(150, 160, 178, 255);
    std::vector<Vec2> head = ellipse(Vec2(centre.x, centre.y + r * 0.22f), r * 0.36f, r * 0.36f);
    c.context.fillPolygon(kIdentity, head.data(), head.size(), figure);
    // Shoulders: the upper half of an ellipse, kept inside the circle.
    std::vector<Vec2> shoulders = ellipse(Vec2(centre.x, centre.y - r * 0.78f), r * 0.62f, r * 0.66f, 0, kPi);
    c.context.fillPolygon(kIdentity, shoulders.data(), shoulders.size(), figure);
    c.context.strokePolyline(kIdentity, circle.data(), circle.size(), true, 3, c.tone.border);
}

void drawPlay(Canvas& c)
{
    float r = std::min(c.w, c.h) / 2 - 4;
    Vec2 centre = c.centre();
    std::vector<Vec2> circle = ellipse(centre, r, r);
    c.context.fillPolygon(kIdentity, circle.data(), circle.size(), Color4B(0, 0, 0, 140));
    c.context.strokePolyline(kIdentity, circle.data(), circle.size(), true, r * 0.08f, Color4B(255, 255, 255, 235));
    std::vector<Vec2> triangle = {{centre.x - r * 0.3f, centre.y - r * 0.45f},
                                  {centre.x + r * 0.5f, centre.y},
                                  {centre.x - r * 0.3f, centre.y + r * 0.45f}};
    c.context.fillPolygon(kIdentity, triangle.data(), triangle.size(), Color4B(255, 255, 255, 240));
}

void drawSpinner(Canvas& c)
{
    float r = std::min(c.w, c.h) / 2 - 6;
    Vec2 centre = c.centre();
    // An open arc that brightens towards its head, so a rotation is visible.
    int pieces = 24;
    for (int i = 0; i < pieces; ++i) {
        float from = kPi / 2 - 2 * kPi * 0.85f * float(i) / pieces;
        float to = kPi / 2 - 2 * kPi * 0.85f * float(i + 1) / pieces;
        std::vector<Vec2> arc = ellipse(centre, r, r, from, to, 4);
        uint8_t alpha = uint8_t(255 - 200 * i / pieces);
        c.context.strokePolyline(kIdentity, arc.data(), arc.size(), false, r * 0.22f, withAlpha(c.tone.border, alpha));
    }
}

void drawDiamond(Canvas& c)
{
    float w = c.w, h = c.h;
    std::vector<Vec2> outline = {{w * 0.5f, h * 0.05f}, {w * 0.95f, h * 0.62f}, {w * 0.78f, h * 0.9f},
                                 {w * 0.22f, h * 0.9f}, {w * 0.05f, h * 0.62f}};
    c.context.fillPolygon(kIdentity, outline.data(), outline.size(), Color4B(86, 200, 250, 255));
    std::vector<Vec2> facet = {{w * 0.22f, h * 0.9f}, {w * 0.78f, h * 0.9f}, {w * 0.95f, h * 0.62f}, {w * 0.05f, h * 0.62f}};
    c.context.fillPolygon(kIdentity, facet.data(), facet.size(), Color4B(170, 234, 255, 255));
    c.context.strokePolyline(kIdentity, outline.data(), outline.size(), true, 1.5f, Color4B(230, 250, 255, 255));
}

void drawMagnifier(Canvas& c)
{
    float w = c.w, h = c.h;
    Color4B colour = c.tone.border;
    std::vector<Vec2> lens = ellipse(Vec2(w * 0.42f, h * 0.58f), w * 0.27f, h * 0.27f);
    c.context.strokePolyline(kIdentity, lens.data(), lens.size(), true, w * 0.1f, colour);
    Vec2 handle[2] = {{w * 0.62f, h * 0.38f}, {w * 0.88f, h * 0.12f}};
    c.context.strokePolyline(kIdentity, handle, 2, false, w * 0.14f, colour);
}

void drawCheck(Canvas& c)
{
    float w = c.w, h = c.h;
    std::vector<Vec2> tick = {{w * 0.2f, h * 0.52f}, {w * 0.42f, h * 0.28f}, {w * 0.82f, h * 0.76f}};
    c.context.strokePolyline(kIdentity, tick.data(), tick.size(), false, w * 0.13f, Color4B(120, 226, 255, 255));
}

void drawBox(Canvas& c)
{
    Rect r(3, 3, c.w - 6, c.h - 6);
    fillRounded(c.context, r, 6, Color4B(14, 24, 46, 220), Color4B(10, 18, 36, 220), Color4B(128, 176, 232, 255), 3);
}

void drawCursor(Canvas& c) { c.context.fillRect(kIdentity, c.all(), Color4B(232, 246, 255, 255)); }

}  // namespace

stage::Image drawPicture(const PictureSpec& desc)
{
    stage::Image image;
    image.initWithColor(desc.width, desc.height, Color4B(0, 0, 0, 0));
    {
        RenderContext context(image);
        Canvas c{context, desc, toneNamed(desc.tone), float(desc.width), float(desc.height), isJpegName(desc.name)};
        if (c.opaque)
            context.clear(Color4B(8, 14, 34, 255));
        const std::string& look = desc.look;
        if (look == "backdrop")
            drawBackdrop(c);
        else if (look == "panel")
            drawPanel(c);
        else if (look == "button")
            drawButton(c, 1.0f, 2);
        else if (look == "tab")
            drawButton(c, desc.tone == "bright" ? 0.9f : 0.55f, 1.5f);
        else if (look == "badge")
            drawBadge(c);
        else if (look == "marker")
            drawMarker(c);
        else if (look == "field")
            drawField(c);
        else if (look == "line")
            drawLine(c);
        else if (look == "shadow")
            drawShadow(c);
        else if (look == "text")
            drawText(c);
        else if (look == "frame")
            drawFrame(c, 20);
        else if (look == "ring")
            drawFrame(c, 100);
        else if (look == "placeholder")
            drawPlaceholder(c);
        else if (look == "icon")
            drawIcon(c);
        else if (look == "avatar")
            drawAvatar(c);
        else if (look == "play")
            drawPlay(c);
        else if (look == "spinner")
            drawSpinner(c);
        else if (look == "diamond")
            drawDiamond(c);
        else if (look == "magnifier")
            drawMagnifier(c);
        else if (look == "check")
            drawCheck(c);
        else if (look == "box")
            drawBox(c);
        else if (look == "cursor")
            drawCursor(c);
    }
    return image;
}

}  // namespace picturepack
