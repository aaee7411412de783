/*
 * Paints a described picture in memory and returns it as PNG or JPEG bytes. render creates the
 * image, hands a painter to the routine that fits the style, and encodes the result; the scene
 * styles first paint a scene from kind and seed and then lay bands, text and labels over it. The y
 * axis grows upwards from the bottom edge, so places near the top are written as the height minus
 * something. No state is kept between calls, and fingerprint puts the description into one string
 * for cache file names.
 */
#include "PictureMaker.h"

#include "PictureIcons.h"
#include "PicturePaint.h"
#include "SceneArt.h"

#include "stage/Geometry.h"
#include "stage/Image.h"
#include "stage/RenderContext.h"

#include <algorithm>
#include <cmath>

using picturepack::Painter;
using picturepack::withAlpha;
using stage::Color4B;
using stage::Rect;
using stage::Vec2;

namespace nimbarra::service {

namespace {

// Raise when the drawing changes, so cached files from an older drawing are
// not served under a new picture's name.
constexpr int kDrawingVersion = 7;

const Color4B kWhite(255, 255, 255, 255);
const Color4B kSoft(255, 255, 255, 215);

// A QR-like block pattern for the configuration's code pictures.
void paintBlocks(Painter& p, float width, float height, uint32_t seed)
{
    p.rect(Rect(0, 0, width, height), kWhite);
    const int cells = 25;
    // Two extra cells leave a white margin of one cell on each side: a 300 x 300 picture gets
    // cells of 300 / 27, about 11.1.
    const float cell = std::min(width, height) / float(cells + 2);
    picturepack::Dice dice(seed);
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
            // Measures the distance from the centre of a 7 x 7 finder square: the ring at 2 stays
            // white between the dark core (0 and 1) and the dark edge (3). The dice are rolled
            // only outside these squares, so moving a square would shift the rolls of the cells
            // after it.
            const bool dark = localRow >= 0 ? std::max(std::abs(localRow - 3), std::abs(localColumn - 3)) != 2
                                            : dice.below(2) == 0;
            if (dark)
                p.rect(Rect(cell * float(column + 1), height - cell * float(row + 2), cell, cell), Color4B(0, 0, 0, 255));
        }
}

// A band darkening towards the bottom edge, where names are written.
void bottomBand(Painter& p, float width, float band)
{
    const int rows = int(band);
    for (int i = 0; i < rows; ++i) {
        // Opacity falls from 225 in the bottom row to 0 in the top one; the power 0.7 keeps it
        // above a straight line in between, at t = 0.5 about 138 instead of 112. The max avoids a
        // division by zero when the band is one row high.
        const float t = 1.0f - float(i) / float(std::max(1, rows - 1));  // 1 at the bottom
        p.rect(Rect(0, float(i), width, 1), Color4B(4, 6, 14, uint8_t(225 * std::pow(t, 0.7f))));
    }
}

// A small label in a pill: the genre of a game, the kind of a recommendation.
void tag(Painter& p, const std::string& text, Vec2 topLeft, float size, Color4B accent)
{
    if (text.empty())
        return;
    // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "专题" has six bytes but
    // two characters, so at size 30 the pill is 60 + 36 = 96 wide.
    size_t characters = 0;
    for (unsigned char c : text)
        characters += (c & 0xc0) != 0x80;
    const float width = size * float(characters) + size * 1.2f;
    const float height = size * 1.5f;
    const Rect pill(topLeft.x, topLeft.y - height, width, height);
    p.gradientRounded(pill, height / 2, Color4B(10, 14, 28, 200), Color4B(10, 14, 28, 200), withAlpha(accent, 230), 2);
    p.caption(text, Vec2(pill.getMidX(), pill.getMidY()), size, width - size * 0.6f, height, kWhite);
}

void frameEdge(Painter& p, float width, float height)
{
    p.stroke(picturepack::roundedRect(Rect(1.5f, 1.5f, width - 3, height - 3), 0), true, 3, withAlpha(kWhite, 70));
}

// Pretend play: the lines a game draws over its world.
void heads(Painter& p, float w, float h, Color4B accent)
{
    // One u is a 28th of the height, 20 in a 560 high picture. The dark track, 0.28 of the width,
    // has to be drawn before the red bar of 0.2 that covers part of it.
    const float u = h / 28;
    p.gradientRounded(Rect(u, h - 2.2f * u, w * 0.28f, u), u / 2, Color4B(40, 10, 10, 200), Color4B(40, 10, 10, 200),
                      withAlpha(kWhite, 160), 1.5f);
    p.gradientRounded(Rect(u, h - 2.2f * u, w * 0.2f, u), u / 2, Color4B(240, 70, 70, 255), Color4B(200, 40, 40, 255),
                      Color4B(), 0);
    p.gradientRounded(Rect(u, h - 3.6f * u, w * 0.18f, 0.7f * u), u / 3, withAlpha(accent, 230), withAlpha(accent, 230),
                      Color4B(), 0);
    p.circle(Vec2(w - 3.6f * u, h - 3.6f * u), 2.8f * u, Color4B(0, 0, 0, 120));
    p.ring(Vec2(w - 3.6f * u, h - 3.6f * u), 2.8f * u, 2, withAlpha(kWhite, 180));
    p.circle(Vec2(w - 3.2f * u, h - 3.2f * u), 0.35f * u, accent);
    for (int i = 0; i < 3; ++i)
        p.ring(Vec2(w - (2.4f + 2.6f * float(i)) * u, 2.6f * u), 1.0f * u, 2, withAlpha(kWhite, 170));
}

void paintPoster(Painter& p, const PictureDescription& desc, float w, float h)
{
    paintScene(p, w, h, desc.kind, desc.seed, desc.title);
    // At 400 x 600 the band is 162 high and the title box runs from 18 to about 131, so the title
    // stays on the darkened part.
    const float band = h * 0.27f;
    bottomBand(p, w, band);
    const float margin = w * 0.06f;
    p.text(desc.title, Rect(margin, h * 0.03f, w - 2 * margin, band * 0.7f), w * 0.09f, stage::TextHAlignment::Center,
           kWhite);
    // The genre shows at three quarters of this size on the game grid; this
    // keeps it above 20 units there.
    tag(p, desc.caption, Vec2(margin * 0.8f, h - margin * 0.8f), w * 0.075f, scenePalette(desc.kind, desc.seed).accent);
    frameEdge(p, w, h);
}

void paintWide(Painter& p, const PictureDescription& desc, float w, float h)
{
    using Style = PictureDescription::Style;
    paintScene(p, w, h, desc.kind, desc.seed, desc.title);
    // Banners and tiles get a relatively taller band and a higher cap on the title size: at 400
    // high, a band of 168 and a title of min(56, 52) = 52. A cover at 260 high gets 88.4 and 33.8.
    const bool banner = desc.style == Style::Banner || desc.style == Style::Tile;
    const float band = h * (banner ? 0.42f : 0.34f);
    bottomBand(p, w, band);
    const float margin = std::max(14.0f, h * 0.07f);
    const float titleSize = banner ? std::min(56.0f, h * 0.13f) : std::min(40.0f, h * 0.13f);
    p.text(desc.title, Rect(margin, h * 0.04f, w - 2 * margin, band * 0.62f), titleSize, stage::TextHAlignment::Left,
           kWhite);
    // The label's size has a floor of 24, because 0.065 of a 260 high cover would be only 16.9.
    tag(p, desc.caption, Vec2(margin, h - margin), std::max(24.0f, h * 0.065f), scenePalette(desc.kind, desc.seed).accent);
    frameEdge(p, w, h);
}

void paintShot(Painter& p, const PictureDescription& desc, float w, float h)
{
    paintScene(p, w, h, desc.kind, desc.seed, desc.title);
    heads(p, w, h, scenePalette(desc.kind, desc.seed).accent);
}

void paintBackdrop(Painter& p, const PictureDescription& desc, float w, float h)
{
    paintScene(p, w, h, desc.kind, desc.seed, desc.title);
    // Quiet enough for the text a screen lays over it.
    p.rect(Rect(0, 0, w, h), Color4B(4, 8, 20, 120));
}

void paintProduct(Painter& p, const PictureDescription& desc, float w, float h)
{
    p.gradientRounded(Rect(0, 0, w, h), 0, Color4B(28, 52, 100, 255), Color4B(12, 22, 50, 255), Color4B(), 0);
    p.stroke(picturepack::roundedRect(Rect(1.5f, 1.5f, w - 3, h - 3), 0), true, 3, Color4B(80, 140, 220, 255));
    // The seed's parity alone chooses the art: even paints the gold shape with three peaks, odd
    // the two diamonds. PictureStore passes the product's type plus 2, so the type's parity
    // decides.
    const bool membership = desc.seed % 2 == 0;
    const Vec2 art(h * 0.75f, h / 2);
    p.circle(art, h * 0.4f, withAlpha(Color4B(120, 200, 255, 255), 40));
    if (membership) {
        const Color4B gold(248, 204, 90, 255);
        const float s = h * 0.28f;
        p.fill({{art.x - s, art.y - s * 0.6f}, {art.x + s, art.y - s * 0.6f}, {art.x + s, art.y + s * 0.5f},
                {art.x + s * 0.5f, art.y}, {art.x, art.y + s * 0.7f}, {art.x - s * 0.5f, art.y}, {art.x - s, art.y + s * 0.5f}},
               gold);
    } else {
        picturepack::drawArt(p, "diamond", Vec2(art.x - h * 0.12f, art.y - h * 0.08f), h * 0.42f, Color4B(86, 200, 250, 255),
                             kWhite);
        picturepack::drawArt(p, "diamond", Vec2(art.x + h * 0.16f, art.y + h * 0.1f), h * 0.3f, Color4B(130, 220, 255, 255),
                             kWhite);
    }
    // The store lays the price over the picture from x = 287 (about 200
    // wide): the name starts right of it.
    const float nameX = std::max(w * 0.42f, 500.0f);
    // The name fills the gap between nameX and captionX, which exists only in pictures wider than
    // 625: at 1000 it runs from 500 to 800.
    const float captionX = w * 0.80f;
    p.text(desc.title, Rect(nameX, h * 0.2f, captionX - nameX, h * 0.6f), std::min(h * 0.24f, 44.0f),
           stage::TextHAlignment::Left, kWhite);
    p.text(desc.caption, Rect(captionX, h * 0.2f, w * 0.17f, h * 0.6f), h * 0.2f, stage::TextHAlignment::Right,
           Color4B(255, 215, 120, 255));
}

void paintPage(Painter& p, const PictureDescription& desc, float w, float h)
{
    paintScene(p, w, h, 0, desc.seed, desc.title);
    p.rect(Rect(0, 0, w, h), Color4B(4, 8, 20, 150));
    const std::string arts[] = {"gamepad", "feedback", "shop"};
    // Seeds 1, 2 and 3 pick gamepad, feedback and shop, the first through (1 + 2) % 3 = 0. The
    // page seeds in PictureStore::prepare depend on this order.
    const std::string& art = arts[(desc.seed + 2) % 3];
    picturepack::drawArt(p, art, Vec2(w / 2, h * 0.68f), h * 0.3f, Color4B(230, 240, 255, 255), Color4B(120, 220, 255, 255));
    const float margin = w * 0.06f;
    p.caption(desc.title, Vec2(w / 2, h * 0.38f), h * 0.1f, w - 2 * margin, h * 0.16f, kWhite);
    p.caption(desc.caption, Vec2(w / 2, h * 0.24f), h * 0.05f, w - 2 * margin, h * 0.1f, kSoft, false);
    frameEdge(p, w, h);
}

}  // namespace

// Style and format go in as their enum positions, so reordering those enums renames cached files
// just as a raised kDrawingVersion does. The gamepad page, for example, starts with
// "7|page-gamepad|8|1|1200x700|".
std::string PictureDescription::fingerprint() const
{
    return std::to_string(kDrawingVersion) + "|" + key + "|" + std::to_string(int(style)) + "|" +
           std::to_string(int(format)) + "|" + std::to_string(width) + "x" + std::to_string(height) + "|" + title +
           "|" + caption + "|" + std::to_string(seed) + "|" + std::to_string(kind);
}

std::string PictureMaker::render(const PictureDescription& desc)
{
    // A size of 0 or less gives the same empty result as a failed image below, so callers need
    // only one check.
    if (desc.width <= 0 || desc.height <= 0)
        return {};
    stage::Image image;
    // A profile picture is a disc: clear around it. Everything else covers
    // every pixel.
    const Color4B ground = desc.style == PictureDescription::Style::Icon ? Color4B(0, 0, 0, 0) : Color4B(0, 0, 0, 255);
    if (!image.initWithColor(desc.width, desc.height, ground))
        return {};
    {
        // The inner block ends the painter and its context before the image is encoded.
        stage::RenderContext context(image);
        Painter p(context);
        const float w = float(desc.width);
        const float h = float(desc.height);
        using Style = PictureDescription::Style;
        switch (desc.style) {
        case Style::Poster:
            paintPoster(p, desc, w, h);
            break;
        case Style::Cover:
        case Style::Banner:
        case Style::Tile:
            paintWide(p, desc, w, h);
            break;
        case Style::Shot:
            paintShot(p, desc, w, h);
            break;
        case Style::Backdrop:
            paintBackdrop(p, desc, w, h);
            break;
        case Style::Product:
            paintProduct(p, desc, w, h);
            break;
        case Style::Icon:
            // Profile pictures and code patterns depend on size and seed only; their title and
            // caption are not drawn.
            paintAvatar(p, w, h, desc.seed);
            break;
        case Style::Page:
            paintPage(p, desc, w, h);
            break;
        case Style::Code:
            paintBlocks(p, w, h, desc.seed);
            break;
        }
    }
    // The quality 88 is not part of the fingerprint, so changing it calls for a higher
    // kDrawingVersion; otherwise JPEG files already cached stay in use.
    return desc.format == PictureDescription::Format::Png ? image.encodePng() : image.encodeJpeg(88);
}

}  // namespace nimbarra::service
