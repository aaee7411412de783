// Sports scenes: each game's own ground (a court, a pitch, a table, a slope)
// under the stadium's lights, and its own ball, both told by its name.
#include "SceneParts.h"

#include "PictureIcons.h"

#include <cmath>

using picturepack::darker;
using picturepack::ellipse;
using picturepack::kPi;
using picturepack::lighter;
using picturepack::roundedRect;
using picturepack::star;
using picturepack::withAlpha;

namespace nimbarra::service::scene {

namespace {

// Each value has a case in both ground() and ball(), and neither switch has a default, so a new
// sport needs a case in each as well as a word in sportOf(). A value without a case would paint
// nothing there.
enum class Sport { Basketball, Football, Tennis, Billiards, PingPong, Golf, Boxing, Badminton, Skateboard, Snow, Other };

// Searches the name for each table word as a substring and returns the first hit in table order,
// not in order of position in the name. An empty name, or one with none of the words, gives Other.
// The comparison is by bytes, so the name must be in the same encoding as these literals.
Sport sportOf(const std::string& name)
{
    struct Word {
        const char* text;
        Sport sport;
    };
    // Several words may lead to one sport. Order matters only for a name that holds words of two
    // sports: the earlier row wins.
    static const Word words[] = {
        {"篮球", Sport::Basketball}, {"绿茵", Sport::Football}, {"足球", Sport::Football}, {"网球", Sport::Tennis},
        {"台球", Sport::Billiards},  {"乒乓", Sport::PingPong},  {"高尔夫", Sport::Golf},   {"拳击", Sport::Boxing},
        {"羽毛球", Sport::Badminton}, {"滑板", Sport::Skateboard}, {"冰雪", Sport::Snow},   {"滑雪", Sport::Snow},
    };
    for (const Word& word : words)
        if (name.find(word.text) != std::string::npos)
            return word.sport;
    return Sport::Other;
}

const Color4B kInk(30, 24, 20, 255);
// Slightly see-through, so a little of the floor colour shows in the markings.
const Color4B kChalk(245, 245, 240, 230);

// The floor in perspective: a trapezoid from the bottom edge to `far`.
void floor(Scene& c, float far, Color4B colour)
{
    // The far edge is inset by 0.14 of the width on each side, leaving 0.72 of it. The floor
    // markings in ground() repeat these two numbers to follow the same perspective, so they must
    // change together.
    c.p.fill({{0, 0}, {c.w, 0}, {c.w * 0.86f, far}, {c.w * 0.14f, far}}, colour);
}

// Paints back to front within each case, as later shapes cover earlier ones. Heights are measured
// up from the bottom edge.
void ground(Scene& c, Sport sport)
{
    const float far = c.h * 0.34f;
    switch (sport) {
    case Sport::Basketball:
        // The seven board lines run from i/8 of the bottom edge to i/8 of the narrower far edge: i
        // = 1 goes from 0.125 to 0.23 of the width, and i = 4 stands upright at 0.5. 0 and 8 are
        // left out because they would lie on the floor's own sides.
        floor(c, far, Color4B(196, 132, 74, 255));
        for (int i = 1; i < 8; ++i)
            c.p.line(Vec2(c.w * float(i) / 8, 0), Vec2(c.w * (0.14f + 0.72f * float(i) / 8), far), 1.5f,
                     Color4B(160, 100, 50, 160));
        c.p.stroke(ellipse(Vec2(c.w * 0.5f, far * 0.45f), c.w * 0.16f, far * 0.2f, 0, 2 * kPi, 40), true, 3, kChalk);
        break;
    case Sport::Football:
        floor(c, far, Color4B(40, 140, 70, 255));
        // Five lighter stripes, each half of a fifth of the floor. A fifth is 0.2 of the width in
        // front and 0.72 / 5 = 0.144 at the far edge, so the stripe is 0.1 wide narrowing to
        // 0.072.
        for (int i = 0; i < 5; ++i)
            c.p.fill({{c.w * 0.2f * float(i), 0}, {c.w * 0.2f * float(i) + c.w * 0.1f, 0},
                      {c.w * (0.14f + 0.144f * float(i)) + c.w * 0.072f, far}, {c.w * (0.14f + 0.144f * float(i)), far}},
                     Color4B(50, 160, 80, 255));
        c.p.line(Vec2(c.w * 0.5f, 0), Vec2(c.w * 0.5f, far), 3, kChalk);
        c.p.stroke(ellipse(Vec2(c.w * 0.5f, far * 0.5f), c.w * 0.12f, far * 0.18f, 0, 2 * kPi, 40), true, 3, kChalk);
        break;
    case Sport::Tennis:
    // Both games share one layout and differ only in the court colour. The braces give that
    // constant its own scope; without them the later case labels would jump over its
    // initialisation, which does not compile.
    case Sport::PingPong: {
        const Color4B court = sport == Sport::Tennis ? Color4B(40, 110, 170, 255) : Color4B(20, 90, 70, 255);
        floor(c, far, court);
        c.p.stroke({{c.w * 0.08f, 0}, {c.w * 0.92f, 0}, {c.w * 0.8f, far * 0.95f}, {c.w * 0.2f, far * 0.95f}}, true, 3, kChalk);
        c.p.line(Vec2(c.w * 0.5f, 0), Vec2(c.w * 0.5f, far * 0.95f), 2, kChalk);
        // The net comes after the court lines and is translucent, so they stay visible through it.
        // Its top is at 0.45 + 0.12 = 0.57 of far, where the tape line is drawn.
        c.p.rect(Rect(c.w * 0.14f, far * 0.45f, c.w * 0.72f, far * 0.12f), withAlpha(Color4B(240, 240, 240, 255), 90));
        c.p.line(Vec2(c.w * 0.14f, far * 0.57f), Vec2(c.w * 0.86f, far * 0.57f), 3, kChalk);
        break;
    }
    case Sport::Billiards:
        c.p.fill(roundedRect(Rect(c.w * 0.04f, 0, c.w * 0.92f, far * 1.1f), c.s() * 0.04f), Color4B(110, 60, 30, 255));
        // The cloth leaves a margin of 0.03 s() at top and bottom, hence the 0.06 taken off its
        // height. The pockets below are drawn last so that they cut into both cloth and rail.
        c.p.fill(roundedRect(Rect(c.w * 0.08f, c.s() * 0.03f, c.w * 0.84f, far * 1.1f - c.s() * 0.06f), c.s() * 0.03f),
                 Color4B(30, 120, 70, 255));
        for (float x : {0.09f, 0.5f, 0.91f})
            c.p.circle(Vec2(c.w * x, far * 1.05f), c.s() * 0.025f, kInk);
        break;
    case Sport::Golf:
        ridge(c, c.h * 0.16f, c.h * 0.16f, 2, Color4B(60, 150, 80, 255));
        c.p.fill(ellipse(Vec2(c.w * 0.64f, c.h * 0.24f), c.w * 0.2f, c.h * 0.05f), Color4B(110, 200, 110, 255));
        break;
    case Sport::Boxing:
        floor(c, far, Color4B(60, 80, 150, 255));
        // The ropes hang at 1.3, 1.65 and 2.0 times far, well above the floor, and the middle one
        // is white. The posts reach 2.2 times far and are painted afterwards, so they cover the
        // ropes where they cross.
        for (int i = 0; i < 3; ++i)
            c.p.line(Vec2(0, far * (1.3f + 0.35f * float(i))), Vec2(c.w, far * (1.3f + 0.35f * float(i))), c.s() * 0.012f,
                     i == 1 ? Color4B(240, 240, 240, 255) : Color4B(220, 50, 60, 255));
        for (float x : {0.06f, 0.94f})
            c.p.rect(Rect(c.w * x - c.s() * 0.015f, 0, c.s() * 0.03f, far * 2.2f), Color4B(200, 200, 210, 255));
        break;
    case Sport::Badminton:
        floor(c, far, Color4B(40, 130, 100, 255));
        c.p.stroke({{c.w * 0.1f, 0}, {c.w * 0.9f, 0}, {c.w * 0.8f, far * 0.95f}, {c.w * 0.2f, far * 0.95f}}, true, 3, kChalk);
        // Nine net cords, 0.09 of the width apart, run from 0.14 to 0.14 + 8 * 0.09 = 0.86, the
        // same ends as the tape line above them.
        for (int i = 0; i < 9; ++i)
            c.p.line(Vec2(c.w * (0.14f + 0.09f * float(i)), far * 0.5f), Vec2(c.w * (0.14f + 0.09f * float(i)), far * 0.8f), 1,
                     withAlpha(kChalk, 150));
        c.p.line(Vec2(c.w * 0.14f, far * 0.8f), Vec2(c.w * 0.86f, far * 0.8f), 3, kChalk);
        break;
    case Sport::Skateboard:
        c.p.fill({{0, 0}, {c.w, 0}, {c.w, far * 1.6f}}, Color4B(120, 130, 150, 255));
        // The arc covers the lower half of an ellipse, short of its ends by 0.05 pi each, which
        // gives a bowl open at the top. Its lowest point is at 1.8 - 1.6 = 0.2 of far.
        c.p.stroke(ellipse(Vec2(c.w * 0.5f, far * 1.8f), c.w * 0.55f, far * 1.6f, kPi * 1.05f, kPi * 1.95f, 32), false,
                   c.s() * 0.02f, Color4B(230, 230, 240, 255));
        break;
    case Sport::Snow:
        ridge(c, c.h * 0.3f, c.h * 0.25f, 3, Color4B(220, 234, 250, 255));
        // The near slope falls from 0.3 of the height at the left to 0.12 at the right, and is
        // drawn over the foot of the ridge.
        c.p.fill({{0, 0}, {0, c.h * 0.3f}, {c.w, c.h * 0.12f}, {c.w, 0}}, Color4B(245, 250, 255, 255));
        break;
    case Sport::Other:
        floor(c, far, c.pal.near);
        break;
    }
}

// Everything is placed in multiples of r around `at`, so the whole emblem scales together. r is
// not a strict bound: several cases draw well outside that circle.
void ball(Scene& c, Sport sport, Vec2 at, float r)
{
    switch (sport) {
    case Sport::Basketball:
        c.p.shadedCircle(at, r, Color4B(210, 100, 30, 255), Color4B(255, 170, 90, 255));
        c.p.line(Vec2(at.x - r, at.y), Vec2(at.x + r, at.y), r * 0.05f, kInk);
        c.p.line(Vec2(at.x, at.y - r), Vec2(at.x, at.y + r), r * 0.05f, kInk);
        // The side seams are arcs of ellipses centred outside the ball. The left one crosses the
        // middle line at -1.2 + 0.8 = -0.4 r, and the right one mirrors it by turning the angles
        // around pi.
        c.p.stroke(ellipse(Vec2(at.x - r * 1.2f, at.y), r * 0.8f, r * 0.9f, -1.0f, 1.0f, 16), false, r * 0.05f, kInk);
        c.p.stroke(ellipse(Vec2(at.x + r * 1.2f, at.y), r * 0.8f, r * 0.9f, kPi - 1.0f, kPi + 1.0f, 16), false, r * 0.05f, kInk);
        break;
    case Sport::Football:
        c.p.shadedCircle(at, r, Color4B(220, 224, 230, 255), Color4B(255, 255, 255, 255));
        c.p.fill(star(at, r * 0.32f, r * 0.26f, 5), kInk);
        for (int i = 0; i < 5; ++i) {
            // Starts at the top and steps by a fifth of a turn. Each patch lies 0.78 r out with a
            // 0.2 r radius, so it ends at 0.98 r, just inside the ball's edge.
            const float a = kPi / 2 + 2 * kPi * float(i) / 5;
            c.p.fill(star(Vec2(at.x + r * 0.78f * std::cos(a), at.y + r * 0.78f * std::sin(a)), r * 0.2f, r * 0.16f, 5), kInk);
        }
        break;
    case Sport::Tennis:
        c.p.shadedCircle(at, r, Color4B(190, 220, 40, 255), Color4B(235, 255, 120, 255));
        c.p.stroke(ellipse(Vec2(at.x - r * 1.1f, at.y), r * 0.75f, r * 0.95f, -1.0f, 1.0f, 16), false, r * 0.08f, kChalk);
        c.p.stroke(ellipse(Vec2(at.x + r * 1.1f, at.y), r * 0.75f, r * 0.95f, kPi - 1.0f, kPi + 1.0f, 16), false, r * 0.08f, kChalk);
        break;
    case Sport::Billiards:
        // The white ball is painted first because the two overlap and the black one must be in
        // front: their centres are about 1.39 r apart, less than the radii's sum of 1.7 r.
        c.p.shadedCircle(Vec2(at.x + r * 1.3f, at.y - r * 0.5f), r * 0.7f, Color4B(230, 230, 230, 255), Color4B(255, 255, 255, 255));
        c.p.shadedCircle(at, r, Color4B(20, 20, 24, 255), Color4B(90, 90, 100, 255));
        c.p.circle(at, r * 0.45f, Color4B(250, 250, 250, 255));
        c.p.caption("8", at, r * 0.6f, r * 0.8f, r * 0.8f, kInk);
        c.p.line(Vec2(at.x + r * 2.2f, at.y - r * 0.9f), Vec2(at.x + r * 5, at.y - r * 2), r * 0.14f, Color4B(200, 160, 100, 255));
        break;
    case Sport::PingPong:
        c.p.circle(Vec2(at.x - r * 0.3f, at.y - r * 0.2f), r * 0.85f, Color4B(200, 40, 50, 255));
        // The handle starts at -0.9 r, inside the blade, whose lower edge is at -1.05 r, so no gap
        // shows between them.
        c.p.line(Vec2(at.x - r * 0.3f, at.y - r * 0.9f), Vec2(at.x - r * 0.3f, at.y - r * 1.6f), r * 0.28f, Color4B(150, 100, 60, 255));
        c.p.shadedCircle(Vec2(at.x + r * 0.7f, at.y + r * 0.7f), r * 0.3f, Color4B(240, 160, 60, 255), Color4B(255, 230, 180, 255));
        break;
    case Sport::Golf:
        c.p.line(Vec2(at.x + r * 0.2f, at.y - r), Vec2(at.x + r * 0.2f, at.y + r * 1.4f), r * 0.06f, Color4B(240, 240, 240, 255));
        c.p.fill({{at.x + r * 0.2f, at.y + r * 1.4f}, {at.x + r * 1.0f, at.y + r * 1.15f}, {at.x + r * 0.2f, at.y + r * 0.9f}},
                 Color4B(230, 50, 50, 255));
        c.p.shadedCircle(Vec2(at.x - r * 0.5f, at.y - r * 0.7f), r * 0.3f, Color4B(220, 220, 225, 255), Color4B(255, 255, 255, 255));
        break;
    case Sport::Boxing:
        c.p.shadedCircle(at, r * 0.85f, Color4B(190, 30, 40, 255), Color4B(255, 110, 110, 255));
        c.p.shadedCircle(Vec2(at.x - r * 0.7f, at.y + r * 0.1f), r * 0.35f, Color4B(190, 30, 40, 255), Color4B(255, 110, 110, 255));
        c.p.fill(roundedRect(Rect(at.x - r * 0.5f, at.y - r * 1.35f, r, r * 0.6f), r * 0.1f), Color4B(240, 240, 240, 255));
        break;
    case Sport::Badminton:
        c.p.fill({{at.x - r * 0.2f, at.y - r * 0.6f}, {at.x + r * 0.2f, at.y - r * 0.6f}, {at.x + r * 0.8f, at.y + r}, {at.x - r * 0.8f, at.y + r}},
                 Color4B(245, 245, 250, 240));
        // The ribs fan out from one point to at most 0.72 r either side, within the skirt's 0.8 r.
        // The cork is drawn last to hide the point where they meet.
        for (int i = -2; i <= 2; ++i)
            c.p.line(Vec2(at.x, at.y - r * 0.6f), Vec2(at.x + r * 0.36f * float(i), at.y + r), 1.5f, Color4B(200, 200, 210, 255));
        c.p.shadedCircle(Vec2(at.x, at.y - r * 0.7f), r * 0.3f, Color4B(230, 230, 235, 255), Color4B(255, 255, 255, 255));
        break;
    case Sport::Skateboard:
        c.p.fill(roundedRect(Rect(at.x - r * 1.4f, at.y - r * 0.2f, r * 2.8f, r * 0.4f), r * 0.2f), c.pal.accent);
        c.p.circle(Vec2(at.x - r, at.y - r * 0.4f), r * 0.18f, kInk);
        c.p.circle(Vec2(at.x + r, at.y - r * 0.4f), r * 0.18f, kInk);
        break;
    case Sport::Snow:
        // Each line passes through the centre, so three of them at 0, 60 and 120 degrees make six
        // arms.
        for (int i = 0; i < 3; ++i) {
            const float a = kPi * float(i) / 3;
            c.p.line(Vec2(at.x - r * std::cos(a), at.y - r * std::sin(a)), Vec2(at.x + r * std::cos(a), at.y + r * std::sin(a)),
                     r * 0.1f, Color4B(235, 248, 255, 255));
        }
        c.p.circle(at, r * 0.15f, Color4B(235, 248, 255, 255));
        break;
    case Sport::Other: {
        // A trophy.
        const Color4B gold(240, 196, 70, 255);
        c.p.fill({{at.x - r * 0.7f, at.y + r * 0.8f}, {at.x + r * 0.7f, at.y + r * 0.8f}, {at.x + r * 0.3f, at.y - r * 0.2f},
                  {at.x - r * 0.3f, at.y - r * 0.2f}},
                 gold);
        // The handles are half ellipses centred on the cup's upper corners' x, the left one
        // bulging left and the right one bulging right.
        c.p.stroke(ellipse(Vec2(at.x - r * 0.7f, at.y + r * 0.45f), r * 0.3f, r * 0.35f, kPi * 0.5f, kPi * 1.5f, 12), false, r * 0.1f, gold);
        c.p.stroke(ellipse(Vec2(at.x + r * 0.7f, at.y + r * 0.45f), r * 0.3f, r * 0.35f, -kPi * 0.5f, kPi * 0.5f, 12), false, r * 0.1f, gold);
        c.p.rect(Rect(at.x - r * 0.1f, at.y - r * 0.8f, r * 0.2f, r * 0.6f), gold);
        c.p.rect(Rect(at.x - r * 0.5f, at.y - r, r, r * 0.25f), darker(gold, 0.2f));
        c.p.fill(star(Vec2(at.x, at.y + r * 0.35f), r * 0.2f, r * 0.08f), lighter(gold, 0.5f));
        break;
    }
    }
}

}  // namespace

// Layers the scene from back to front: sky, light beams, ground, glow, ball. The sport is worked
// out once, so the ground and the ball agree.
void arena(Scene& c, const std::string& name)
{
    const Sport sport = sportOf(name);
    sky(c, sport == Sport::Snow ? 40 : 0);
    if (sport != Sport::Snow && sport != Sport::Golf)
        for (int i = 0; i < 4; ++i) {
            const float x = c.w * (0.1f + 0.27f * float(i));
            // Four lamps along the top, from 0.1 to 0.91 of the width, send beams that all end on
            // the same strip at 0.3 of the height. That is below the far edge at 0.34, so a floor
            // painted afterwards hides the beams' ends.
            c.p.fill({{x, c.h}, {x + c.w * 0.06f, c.h}, {c.w * 0.6f, c.h * 0.3f}, {c.w * 0.4f, c.h * 0.3f}}, withAlpha(c.pal.light, 18));
            c.p.circle(Vec2(x + c.w * 0.03f, c.h * 0.97f), c.s() * 0.03f, withAlpha(c.pal.light, 200));
        }
    ground(c, sport);
    const Vec2 at(c.w * c.dice.between(0.42f, 0.58f), c.h * c.dice.between(0.52f, 0.6f));
    // The glow goes under the ball. Its 0.3 s() exceeds the largest ball radius, 0.21 s(), so a
    // rim of at least 0.09 s() remains around a round ball.
    c.p.circle(at, c.s() * 0.3f, withAlpha(c.pal.accent, 30));
    ball(c, sport, at, c.s() * c.dice.between(0.17f, 0.21f));
}

}  // namespace nimbarra::service::scene
