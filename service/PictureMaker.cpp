#include "PictureMaker.h"

#include "stage/Geometry.h"
#include "stage/Image.h"
#include "stage/RenderContext.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace nimbarra::service {

namespace {

// Raise when the drawing changes, so cached files from an older drawing are
// not served under a new picture's name.
constexpr int kDrawingVersion = 1;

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
void paintBackground(std::vector<uint8_t>& rgba, int width, int height, const PictureSpec& spec)
{
    const auto& scheme = kPalette[spec.seed % (sizeof(kPalette) / sizeof(kPalette[0]))];
    const uint32_t variation = mix(spec.seed * 2654435761U + static_cast<uint32_t>(spec.key.size()));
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

void paintDecoration(stage::RenderContext& context, const PictureSpec& spec)
{
    const stage::AffineTransform identity;
    const float w = float(spec.width);
    const float h = float(spec.height);
    const uint32_t variation = mix(spec.seed + 17);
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
    if (!spec.title.empty() && spec.style != PictureSpec::Style::Icon) {
        const float band = std::max(36.0f, h * (spec.style == PictureSpec::Style::Poster ? 0.18f : 0.24f));
        context.fillRect(identity, stage::Rect(0, 0, w, band), stage::Color4B(0, 0, 0, 140));
    }
}

}  // namespace

std::string PictureSpec::fingerprint() const
{
    return std::to_string(kDrawingVersion) + "|" + key + "|" + std::to_string(int(style)) + "|" +
           std::to_string(int(format)) + "|" + std::to_string(width) + "x" + std::to_string(height) + "|" + title +
           "|" + caption + "|" + std::to_string(seed);
}

std::string PictureMaker::render(const PictureSpec& spec)
{
    if (spec.width <= 0 || spec.height <= 0)
        return {};
    std::vector<uint8_t> rgba(size_t(spec.width) * spec.height * 4);
    paintBackground(rgba, spec.width, spec.height, spec);
    stage::Image image;
    if (!image.initWithRawData(rgba.data(), spec.width, spec.height))
        return {};
    {
        stage::RenderContext context(image);
        if (spec.style == PictureSpec::Style::Code)
            paintBlocks(context, spec.width, spec.height, spec.seed);
        else
            paintDecoration(context, spec);
    }
    return spec.format == PictureSpec::Format::Png ? image.encodePng() : image.encodeJpeg(88);
}

}  // namespace nimbarra::service
