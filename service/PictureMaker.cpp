#include "PictureMaker.h"

#include "stage/Geometry.h"
#include "stage/Image.h"
#include "stage/Label.h"
#include "stage/RenderContext.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace nimbarra::service {

namespace {

// Raise when the drawing changes, so cached files from an older drawing are
// not served under a new picture's name.
constexpr int kDrawingVersion = 4;

// The system's CJK faces; a missing file falls back to stage's default font.
const char* const kTitleFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
const char* const kTextFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

struct Rgb {
    int r, g, b;
};

// Two-colour schemes; the seed picks one, so a game type keeps its look.
const Rgb kPalette[][2] = {
    {{32, 58, 128}, {12, 18, 46}},    {{128, 36, 52}, {40, 10, 22}},  {{22, 110, 98}, {8, 34, 40}},
    {{140, 92, 20}, {48, 26, 8}},     {{86, 44, 140}, {26, 12, 52}},  {{30, 96, 150}, {10, 28, 56}},
    {{120, 120, 36}, {36, 40, 12}},   {{150, 60, 110}, {46, 16, 40}},
};

uint32_t mix(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// A vertical gradient with soft diagonal bands: cheap, and different enough per
// picture to tell them apart on screen.
void paintBackground(std::vector<uint8_t>& rgba, int width, int height, const PictureSpec& desc)
{
    const auto& scheme = kPalette[desc.seed % (sizeof(kPalette) / sizeof(kPalette[0]))];
    const uint32_t variation = mix(desc.seed * 2654435761U + static_cast<uint32_t>(desc.key.size()));
    const double bandWidth = 40.0 + (variation % 60);
    const double phase = (variation >> 8) % 100;
    for (int y = 0; y < height; ++y) {
        const double t = height > 1 ? double(y) / (height - 1) : 0;
        for (int x = 0; x < width; ++x) {
            const double band = 0.5 + 0.5 * std::sin((x + y + phase) / bandWidth);
            const double light = 0.85 + 0.15 * band;
            uint8_t* pixel = &rgba[(size_t(y) * width + x) * 4];
            pixel[0] = uint8_t(std::clamp((scheme[0].r * (1 - t) + scheme[1].r * t) * light, 0.0, 255.0));
            pixel[1] = uint8_t(std::clamp((scheme[0].g * (1 - t) + scheme[1].g * t) * light, 0.0, 255.0));
            pixel[2] = uint8_t(std::clamp((scheme[0].b * (1 - t) + scheme[1].b * t) * light, 0.0, 255.0));
            pixel[3] = 255;
        }
    }
}

// A QR-like block pattern for the configuration's code pictures.
void paintBlocks(stage::RenderContext& context, int width, int height, uint32_t seed)
{
    const stage::AffineTransform identity;
    context.fillRect(identity, stage::Rect(0, 0, float(width), float(height)), stage::Color4B(255, 255, 255, 255));
    const int cells = 25;
    const float cell = float(std::min(width, height)) / (cells + 2);
    for (int row = 0; row < cells; ++row)
        for (int column = 0; column < cells; ++column) {
            // Three finder squares in the corners, as a scanner expects to see.
            int localRow = -1;
            int localColumn = -1;
            if (row < 7 && column < 7) {
                localRow = row;
                localColumn = column;
            } else if (row < 7 && column >= cells - 7) {
                localRow = row;
                localColumn = column - (cells - 7);
            } else if (row >= cells - 7 && column < 7) {
                localRow = row - (cells - 7);
                localColumn = column;
            }
            bool dark = false;
            if (localRow >= 0)
                dark = std::max(std::abs(localRow - 3), std::abs(localColumn - 3)) != 2;
            else
                dark = mix(seed * 977U + uint32_t(row * cells + column)) % 2 == 0;
            if (dark)
                context.fillRect(identity, stage::Rect(cell * (column + 1), cell * (row + 1), cell, cell),
                                 stage::Color4B(0, 0, 0, 255));
        }
}

// The dark band along the bottom that carries the name: posters have a
// narrow one for one or two lines, wide pictures a larger one. The band is
// drawn with the decoration and the name laid on it later, from this one size.
float nameBandHeight(const PictureSpec& desc)
{
    return std::max(36.0f, float(desc.height) * (desc.style == PictureSpec::Style::Poster ? 0.18f : 0.24f));
}

void paintDecoration(stage::RenderContext& context, const PictureSpec& desc)
{
    const stage::AffineTransform identity;
    const float w = float(desc.width);
    const float h = float(desc.height);
    const uint32_t variation = mix(desc.seed + 17);
    // A few translucent shapes give each picture its own silhouette.
    for (int i = 0; i < 3; ++i) {
        const uint32_t r = mix(variation + uint32_t(i) * 131U);
        const float cx = w * float(r % 100) / 100.0f;
        const float cy = h * float((r >> 8) % 100) / 100.0f;
        const float size = std::min(w, h) * (0.25f + float((r >> 16) % 40) / 100.0f);
        const stage::Vec2 triangle[3] = {{cx, cy + size}, {cx - size, cy - size * 0.6f}, {cx + size, cy - size * 0.6f}};
        context.fillPolygon(identity, triangle, 3, stage::Color4B(255, 255, 255, 28));
    }
    // The frame that a focus ring sits around.
    const stage::Vec2 frame[4] = {{3, 3}, {w - 3, 3}, {w - 3, h - 3}, {3, h - 3}};
    context.strokePolyline(identity, frame, 4, true, 4, stage::Color4B(255, 255, 255, 120));
    // The band that carries the name (y grows upwards in design space).
    const bool banded = desc.style != PictureSpec::Style::Icon && desc.style != PictureSpec::Style::Product &&
                        desc.style != PictureSpec::Style::Page;
    if (!desc.title.empty() && banded) {
        context.fillRect(identity, stage::Rect(0, 0, w, nameBandHeight(desc)), stage::Color4B(0, 0, 0, 140));
    }
}

size_t countCharacters(const std::string& text)
{
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xc0) != 0x80)
            ++count;
    return count;
}

void drawLabel(stage::RenderContext& context, const std::string& text, const char* font, float size, stage::Rect box,
               stage::TextHAlignment alignment, stage::Color4B color)
{
    if (text.empty())
        return;
    stage::RefPtr<stage::Label> label =
        stage::Label::createWithTTF(text, font, size, box.size, alignment, stage::TextVAlignment::Center);
    if (!label)
        return;
    label->setTextColor(color);
    label->setLineHeight(size * 1.25f);
    label->setAnchorPoint(stage::Vec2(0, 0));
    label->setPosition(box.origin);
    label->visit(context, stage::AffineTransform::identity(), 255, stage::Color3B::white());
}

// The name on its band, and the caption where the kind of picture puts it.
void paintText(stage::RenderContext& context, const PictureSpec& desc)
{
    using Style = PictureSpec::Style;
    const float w = float(desc.width);
    const float h = float(desc.height);
    const stage::Color4B white(255, 255, 255, 255);
    const stage::Color4B soft(255, 255, 255, 200);
    const float margin = std::max(8.0f, w * 0.04f);
    switch (desc.style) {
    case Style::Icon: {
        const stage::AffineTransform identity;
        const float radius = std::min(w, h) * 0.32f;
        stage::Vec2 circle[32];
        for (int i = 0; i < 32; ++i)
            circle[i] = stage::Vec2(w / 2 + radius * std::cos(i * 6.2831853f / 32), h * 0.56f + radius * std::sin(i * 6.2831853f / 32));
        context.fillPolygon(identity, circle, 32, stage::Color4B(255, 255, 255, 60));
        drawLabel(context, desc.title, kTitleFont, h * 0.28f, stage::Rect(0, h * 0.56f - radius, w, 2 * radius),
                  stage::TextHAlignment::Center, white);
        drawLabel(context, desc.caption, kTextFont, h * 0.1f, stage::Rect(0, h * 0.04f, w, h * 0.16f),
                  stage::TextHAlignment::Center, soft);
        break;
    }
    case Style::Product:
        drawLabel(context, desc.title, kTitleFont, h * 0.22f, stage::Rect(w * 0.42f, h * 0.3f, w * 0.4f, h * 0.5f),
                  stage::TextHAlignment::Left, white);
        drawLabel(context, desc.caption, kTextFont, h * 0.16f, stage::Rect(w * 0.8f, h * 0.3f, w * 0.18f, h * 0.5f),
                  stage::TextHAlignment::Right, stage::Color4B(255, 215, 120, 255));
        break;
    case Style::Page:
        drawLabel(context, desc.title, kTitleFont, h * 0.1f, stage::Rect(margin, h * 0.5f, w - 2 * margin, h * 0.2f),
                  stage::TextHAlignment::Center, white);
        drawLabel(context, desc.caption, kTextFont, h * 0.05f, stage::Rect(margin, h * 0.32f, w - 2 * margin, h * 0.12f),
                  stage::TextHAlignment::Center, soft);
        break;
    case Style::Code:
        break;
    default: {
        const bool poster = desc.style == Style::Poster;
        const float band = nameBandHeight(desc);
        // Shrinks long names until their lines fit the band; a CJK character is
        // about as wide as the font size.
        const float width = w - 2 * margin;
        const float characters = float(std::max<size_t>(1, countCharacters(desc.title)));
        float size = poster ? std::min(w * 0.085f, band * 0.36f) : std::min(h * 0.1f, band * 0.42f);
        while (size > 12) {
            const float lines = std::ceil(characters / std::max(1.0f, std::floor(width / size)));
            if (lines * size * 1.3f <= band * 0.95f)
                break;
            size -= 1;
        }
        drawLabel(context, desc.title, kTitleFont, size, stage::Rect(margin, 0, w - 2 * margin, band),
                  poster ? stage::TextHAlignment::Center : stage::TextHAlignment::Left, white);
        drawLabel(context, desc.caption, kTextFont, std::max(14.0f, size * 0.6f),
                  stage::Rect(margin, h - margin - size * 1.2f, w - 2 * margin, size * 1.2f), stage::TextHAlignment::Left,
                  soft);
        break;
    }
    }
}

}  // namespace

std::string PictureSpec::fingerprint() const
{
    return std::to_string(kDrawingVersion) + "|" + key + "|" + std::to_string(int(style)) + "|" +
           std::to_string(int(format)) + "|" + std::to_string(width) + "x" + std::to_string(height) + "|" + title +
           "|" + caption + "|" + std::to_string(seed);
}

std::string PictureMaker::render(const PictureSpec& desc)
{
    if (desc.width <= 0 || desc.height <= 0)
        return {};
    std::vector<uint8_t> rgba(size_t(desc.width) * desc.height * 4);
    paintBackground(rgba, desc.width, desc.height, desc);
    stage::Image image;
    if (!image.initWithRawData(rgba.data(), desc.width, desc.height))
        return {};
    {
        stage::RenderContext context(image);
        if (desc.style == PictureSpec::Style::Code)
            paintBlocks(context, desc.width, desc.height, desc.seed);
        else
            paintDecoration(context, desc);
        paintText(context, desc);
    }
    return desc.format == PictureSpec::Format::Png ? image.encodePng() : image.encodeJpeg(88);
}

}  // namespace nimbarra::service
