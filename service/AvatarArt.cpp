// The profile pictures: a cast of nine illustrated faces, each on a disc of
// its own colour, clear around it.
#include "SceneArt.h"

#include "PictureIcons.h"

#include <cmath>

using picturepack::darker;
using picturepack::ellipse;
using picturepack::kPi;
using picturepack::lighter;
using picturepack::Painter;
using picturepack::withAlpha;
using stage::Color4B;
using stage::Rect;
using stage::Vec2;

namespace nimbarra::service {

// Paints back to front: the disc, a highlight, then the one face that the seed selects, so each
// later shape hides what it overlaps. Nearly all face measures are fractions of r, half the
// shorter side, so a face keeps its proportions at any size. The same seed gives the same picture;
// nothing here is random or stored.
void paintAvatar(Painter& p, float w, float h, uint32_t seed)
{
    const Vec2 centre(w / 2, h / 2);
    const float r = std::min(w, h) / 2;
    const Color4B backgrounds[] = {{70, 150, 240, 255}, {240, 120, 150, 255}, {120, 210, 150, 255}, {250, 190, 80, 255},
                                   {160, 120, 240, 255}, {90, 200, 220, 255}, {240, 140, 90, 255}, {110, 130, 200, 255},
                                   {200, 100, 200, 255}};
    // The remainder is 0 to 8 and indexes the table of nine backgrounds directly, so a new face
    // needs a larger divisor, another colour and its own case. Seed 20, for example, gives 2: the
    // robot on the green disc.
    const int face = int(seed % 9);
    const Color4B back = backgrounds[face];
    // A disc, clear outside: the focus ring of the picture grid is round.
    p.gradientRounded(Rect(1, 1, w - 2, h - 2), r - 1, lighter(back, 0.25f), darker(back, 0.2f), lighter(back, 0.4f), 2);
    // The centre of this highlight lies about 0.57 r from the middle and its radius is 0.36 r, so
    // it ends near 0.93 r, inside the disc. Drawn before the face, it stays behind it.
    p.circle(Vec2(centre.x + r * 0.38f, centre.y + r * 0.42f), r * 0.36f, withAlpha(Color4B(255, 255, 255, 255), 40));
    const Color4B ink(40, 34, 44, 255);
    // Here y is an absolute height, while apart is the distance from the middle line to one eye,
    // half the gap between the two. Both glints shift up and to the right rather than mirroring
    // each other, as if lit by one lamp.
    auto eyes = [&](float y, float apart, float size) {
        p.circle(Vec2(centre.x - apart, y), size, ink);
        p.circle(Vec2(centre.x + apart, y), size, ink);
        p.circle(Vec2(centre.x - apart + size * 0.3f, y + size * 0.3f), size * 0.35f, Color4B(255, 255, 255, 255));
        p.circle(Vec2(centre.x + apart + size * 0.3f, y + size * 0.3f), size * 0.35f, Color4B(255, 255, 255, 255));
    };
    // Strokes only the lowest stretch of an ellipse, left open so that no chord joins the corners
    // of the mouth. The ellipse's centre is raised by half the width, which puts the lowest point
    // 0.2 widths below y.
    auto smile = [&](float y, float width) {
        p.stroke(ellipse(Vec2(centre.x, y + width * 0.5f), width, width * 0.7f, kPi * 1.2f, kPi * 1.8f, 12), false, r * 0.05f, ink);
    };
    // Set slightly below the middle to leave room for ears and antennas; the faces are laid out
    // from this point, not from centre.
    const Vec2 head(centre.x, centre.y - r * 0.05f);
    switch (face) {
    case 0: {  // A cat.
        const Color4B fur(250, 170, 90, 255);
        // The ears go first so that the head circle covers their inner corners and only the tips
        // stand out.
        p.fill({{head.x - r * 0.55f, head.y + r * 0.2f}, {head.x - r * 0.45f, head.y + r * 0.78f}, {head.x - r * 0.1f, head.y + r * 0.42f}}, fur);
        p.fill({{head.x + r * 0.55f, head.y + r * 0.2f}, {head.x + r * 0.45f, head.y + r * 0.78f}, {head.x + r * 0.1f, head.y + r * 0.42f}}, fur);
        p.circle(head, r * 0.55f, fur);
        eyes(head.y + r * 0.08f, r * 0.2f, r * 0.07f);
        p.fill({{head.x - r * 0.05f, head.y - r * 0.06f}, {head.x + r * 0.05f, head.y - r * 0.06f}, {head.x, head.y - r * 0.12f}}, ink);
        // The whiskers fan out: a pair starts 0.06 r apart beside the nose and ends 0.1 r apart,
        // just beyond the head's edge at 0.55 r.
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
        // The dark patches serve as the eyes, so only glints are added. Both sit 0.02 r to the
        // right of their patch's centre, hence the uneven -0.18 and 0.22.
        p.circle(Vec2(head.x - r * 0.18f, head.y + r * 0.09f), r * 0.04f, white);
        p.circle(Vec2(head.x + r * 0.22f, head.y + r * 0.09f), r * 0.04f, white);
        p.fill(ellipse(Vec2(head.x, head.y - r * 0.16f), r * 0.07f, r * 0.05f), ink);
        break;
    }
    case 2: {  // A robot.
        const Color4B metal(200, 214, 230, 255);
        // The rod starts at the top edge of the head, which spans -0.45 r to 0.5 r, and the lamp
        // covers its upper end.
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
        // Shares the chin point with the face. At this height the face is about 0.34 r wide on
        // each side, so 0.3 r leaves a strip of fur along the cheeks.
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
        // Painted after the ears to hide their lower ends, and set lower than the other heads
        // because the ears are tall.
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
        // Wider than the hood at this height, so the band's ends stick out at both sides; the
        // knot's tail starts inside its right end.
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
        // The muzzle must precede the nose, and the smile drawn after the switch also lands on it.
        p.fill(ellipse(Vec2(head.x, head.y - r * 0.15f), r * 0.24f, r * 0.17f), Color4B(230, 200, 170, 255));
        eyes(head.y + r * 0.12f, r * 0.2f, r * 0.06f);
        p.fill(ellipse(Vec2(head.x, head.y - r * 0.08f), r * 0.08f, r * 0.05f), ink);
        break;
    }
    // Only remainder 8 arrives here, as the other eight have cases.
    default: {  // An alien.
        const Color4B skin(140, 230, 140, 255);
        p.line(Vec2(head.x - r * 0.2f, head.y + r * 0.45f), Vec2(head.x - r * 0.35f, head.y + r * 0.78f), r * 0.04f, skin);
        p.line(Vec2(head.x + r * 0.2f, head.y + r * 0.45f), Vec2(head.x + r * 0.35f, head.y + r * 0.78f), r * 0.04f, skin);
        p.circle(Vec2(head.x - r * 0.35f, head.y + r * 0.8f), r * 0.07f, skin);
        p.circle(Vec2(head.x + r * 0.35f, head.y + r * 0.8f), r * 0.07f, skin);
        p.fill(ellipse(head, r * 0.5f, r * 0.56f), skin);
        p.fill(ellipse(Vec2(head.x - r * 0.2f, head.y + r * 0.06f), r * 0.13f, r * 0.17f), ink);
        p.fill(ellipse(Vec2(head.x + r * 0.2f, head.y + r * 0.06f), r * 0.13f, r * 0.17f), ink);
        // Wider than the shared smile below, so this face is left out of that list.
        smile(head.y - r * 0.28f, r * 0.16f);
        break;
    }
    }
    // These four get their mouth here, on top of the finished face. The list goes by case number,
    // so renumbering the faces means changing it too.
    if (face == 0 || face == 3 || face == 5 || face == 7)
        smile(head.y - r * 0.22f, r * 0.1f);
}

}  // namespace nimbarra::service
