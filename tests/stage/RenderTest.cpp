// Rendered pixels of sprites, colour layers and drawn shapes: placement,
// cascading opacity and colour, grey drawing, z-order and groups.
#include "PictureTest.h"

#include "stage/Director.h"
#include "stage/DrawNode.h"
#include "stage/LayerColor.h"
#include "stage/Renderer.h"
#include "stage/Scene.h"
#include "stage/Sprite.h"
#include "stage/Texture.h"
#include "stage/Scale.h"
#include "stage/Zoom.h"

#include <cmath>

using namespace stage;
using picturetest::PictureTest;
using picturetest::pictureFromRows;

namespace {

// Opaque black is also the default background of render(), so a check for kBlack on a picture
// drawn with the defaults means that nothing visible was painted there.
const Color4B kBlack(0, 0, 0, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kWhite(255, 255, 255, 255);

// Builds the picture with the top row first and each letter cell pixels square, so {"RG", "BW"}
// with cell 10 becomes a 20 x 20 texture. Each row must be at least as long as the first, because
// the width comes from row 0 and all rows are indexed up to it.
RefPtr<Sprite> spriteOf(const std::vector<std::string>& rows, int cell = 1)
{
    Image image = pictureFromRows(rows, cell);
    RefPtr<Texture> texture = Texture::create(image);
    return Sprite::createWithTexture(texture);
}

// Gives each caller a sprite of a single colour. The alpha of color goes into the picture itself,
// so an opaque colour makes an opaque texture, which matters to the tests about fading and
// copying.
RefPtr<Sprite> solidSprite(int width, int height, Color4B color)
{
    Image image;
    image.initWithColor(width, height, color);
    return Sprite::createWithTexture(Texture::create(image));
}

}  // namespace

// Where a 20 x 10 sprite lands for a given anchor, scale and rotation. The
// expected rectangle is worked out by hand from the node's definition:
// the anchor point of the content sits at the position, scale and rotation
// (clockwise) act about it.
struct PlacementCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // characters that GoogleTest accepts there.
    const char* name;
    // A fraction of the content size: (0.5, 0.5) of the 20 x 10 sprite is its point (10, 5). With
    // the position at (50, 40), the unscaled sprite therefore starts at (40, 35).
    Vec2 anchor;
    float scaleX, scaleY;
    float rotation;
    Rect expected;  // design space
};

// Joins the rendering helpers of PictureTest to a PlacementCase parameter, so each case runs as a
// test of its own with its own kept pictures.
class SpritePlacement : public PictureTest, public ::testing::WithParamInterface<PlacementCase> {};

// Uses one position for all cases and varies only anchor, scale and rotation, then scans the whole
// 100 x 100 picture, so paint in a wrong place is caught as well as paint that is missing.
TEST_P(SpritePlacement, CoversExactlyTheExpectedRectangle)
{
    const PlacementCase& c = GetParam();
    RefPtr<Node> root = Node::create();
    RefPtr<Sprite> sprite = solidSprite(20, 10, kRed);
    sprite->setAnchorPoint(c.anchor);
    sprite->setPosition(50, 40);
    sprite->setScale(c.scaleX, c.scaleY);
    sprite->setRotation(c.rotation);
    root->addChild(sprite);
    const Image& image = render(root, 100, 100);

    // Every pixel centre well inside is red, every one well outside black.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            // Compares pixel centres, not corners, with the rectangle: pixel 41 stands for the
            // point 41.5.
            float px = x + 0.5f, py = y + 0.5f;
            // A pixel must lie more than one unit within each edge to count. For CentreAnchor, x
            // from 40 to 60, columns 41 to 58 must be red, while columns 39, 40, 59 and 60 belong
            // to neither group, so edge smoothing and rounding cannot fail the test.
            bool inside = px > c.expected.getMinX() + 1 && px < c.expected.getMaxX() - 1 &&
                          py > c.expected.getMinY() + 1 && py < c.expected.getMaxY() - 1;
            bool outside = px < c.expected.getMinX() - 1 || px > c.expected.getMaxX() + 1 ||
                           py < c.expected.getMinY() - 1 || py > c.expected.getMaxY() + 1;
            if (inside) {
                // ASSERT ends the test at the first wrong pixel; EXPECT could print thousands of
                // lines for one misplaced sprite.
                ASSERT_TRUE(pixelIs(image, x, y, kRed));
            } else if (outside) {
                ASSERT_TRUE(pixelIs(image, x, y, kBlack));
            }
        }
}

// The rectangles follow from the 20 x 10 size and the position (50, 40). ScaledAboutCentre is 20 *
// 2 = 40 wide and 10 * 3 = 30 high, so it starts at 50 - 20 = 30 and 40 - 15 = 25. A quarter turn
// swaps width and height: about the centre it starts at 50 - 5 = 45 and 40 - 10 = 30. The closing
// lambda names each test after its case instead of its index.
INSTANTIATE_TEST_SUITE_P(
    Render, SpritePlacement,
    ::testing::Values(PlacementCase{"CentreAnchor", {0.5f, 0.5f}, 1, 1, 0, Rect(40, 35, 20, 10)},
                      PlacementCase{"BottomLeftAnchor", {0, 0}, 1, 1, 0, Rect(50, 40, 20, 10)},
                      PlacementCase{"TopRightAnchor", {1, 1}, 1, 1, 0, Rect(30, 30, 20, 10)},
                      PlacementCase{"ScaledAboutCentre", {0.5f, 0.5f}, 2, 3, 0, Rect(30, 25, 40, 30)},
                      PlacementCase{"ScaledAboutCorner", {0, 0}, 2, 2, 0, Rect(50, 40, 40, 20)},
                      PlacementCase{"RotatedQuarterAboutCentre", {0.5f, 0.5f}, 1, 1, 90, Rect(45, 30, 10, 20)},
                      // Clockwise about the bottom-left corner: the width now points down.
                      PlacementCase{"RotatedQuarterAboutCorner", {0, 0}, 1, 1, 90, Rect(50, 20, 10, 20)}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

// Draws the same four-colour picture twice, side by side. Because all four cells differ, a flip on
// one axis only, or a picture drawn upside down, gives a wrong colour in some cell.
TEST_F(PictureTest, SpritesKeepThePictureUprightAndMirrorWhenFlipped)
{
    // Top row red/green, bottom row blue/white, 10-pixel cells.
    RefPtr<Node> root = Node::create();
    RefPtr<Sprite> plain = spriteOf({"RG", "BW"}, 10);
    plain->setAnchorPoint(Vec2(0, 0));
    plain->setPosition(0, 0);
    RefPtr<Sprite> flipped = spriteOf({"RG", "BW"}, 10);
    flipped->setAnchorPoint(Vec2(0, 0));
    flipped->setPosition(40, 0);
    // Flipping both ways sends each cell to the opposite corner: white goes to the top left, red
    // to the bottom right. The sprite must still cover x 40 to 60, so flipping may not move it off
    // its position.
    flipped->setFlippedX(true);
    flipped->setFlippedY(true);
    root->addChild(plain);
    root->addChild(flipped);
    const Image& image = render(root, 80, 20);
    EXPECT_TRUE(pixelIs(image, 5, 15, kRed));
    EXPECT_TRUE(pixelIs(image, 15, 15, kGreen));
    EXPECT_TRUE(pixelIs(image, 5, 5, kBlue));
    EXPECT_TRUE(pixelIs(image, 15, 5, kWhite));
    EXPECT_TRUE(pixelIs(image, 45, 15, kWhite));
    EXPECT_TRUE(pixelIs(image, 55, 15, kBlue));
    EXPECT_TRUE(pixelIs(image, 45, 5, kGreen));
    EXPECT_TRUE(pixelIs(image, 55, 5, kRed));
}

// Checks that choosing a part of the texture also changes the content size, and that enlarging the
// part samples nothing beyond it.
TEST_F(PictureTest, TextureRectShowsOnlyThatPartStretchedOverTheContent)
{
    RefPtr<Sprite> sprite = spriteOf({"RG", "BW"}, 10);
    // The rectangle is in picture coordinates with y running down from the top, unlike the design
    // space: y 0 selects the top row.
    sprite->setTextureRect(Rect(10, 0, 10, 10));  // the green top-right cell
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
    sprite->setAnchorPoint(Vec2(0, 0));
    // The 10 x 10 part now covers 40 x 40. Probes 0, 1, 38 and 39 sit at its edges, where a filter
    // reaching past the part would mix in red from the left or white from below. The pixel at (45,
    // 45) lies beyond it.
    sprite->setScale(4);
    RefPtr<Node> root = Node::create();
    root->addChild(sprite);
    const Image& image = render(root, 50, 50);
    // Bilinear filtering inside a part must not pull in its neighbours.
    for (int p : {0, 1, 20, 38, 39})
        for (int q : {0, 1, 20, 38, 39})
            EXPECT_TRUE(pixelIs(image, p, q, kGreen)) << p << "," << q;
    EXPECT_TRUE(pixelIs(image, 45, 45, kBlack));
}

TEST_F(PictureTest, ScalingUpFiltersBilinearly)
{
    // Two pixels, black and white, stretched to 100 x 10: a ramp, not a step.
    RefPtr<Sprite> sprite = spriteOf({"KW"});
    sprite->setAnchorPoint(Vec2(0, 0));
    // Each source pixel becomes 50 wide, with black centred at x 25 and white at x 75. Left of 25
    // and right of 75 there is nothing to blend with, so the ends stay pure, while x 50 gives
    // about (50.5 - 25) / 50 * 255 = 130.
    sprite->setScale(50, 10);
    RefPtr<Node> root = Node::create();
    root->addChild(sprite);
    // The red background makes the black end meaningful: on a black one, a sprite that failed to
    // draw there would still pass.
    const Image& image = render(root, 100, 10, Color4B(255, 0, 0, 255));
    EXPECT_TRUE(pixelIs(image, 5, 5, kBlack, 8));
    EXPECT_TRUE(pixelIs(image, 94, 5, kWhite, 8));
    // Starts below zero so that the first sample, still pure black at x 20, passes the strict
    // comparison. Sampling from x 15 would give two equal blacks and fail.
    int previous = -1;
    for (int x = 20; x < 80; x += 5) {
        int value = at(image, x, 5).r;
        EXPECT_GT(value, previous) << "at x " << x;
        previous = value;
    }
    // Reads green because the background has none, so a middle left unpainted gives 0 here and not
    // a value that might pass.
    EXPECT_NEAR(at(image, 50, 5).g, 128, 10);
}

// Puts three 10-pixel squares side by side, at x 0, 20 and 40, to compare an inherited opacity, a
// product of two opacities and a parent that passes nothing down.
TEST_F(PictureTest, OpacityCascadesFromParentToChild)
{
    RefPtr<Node> root = Node::create();
    RefPtr<Node> parent = Node::create();
    parent->setOpacity(128);
    // Without this flag the 128 would affect the parent alone, and the squares below it would
    // ignore it.
    parent->setCascadeOpacityEnabled(true);
    root->addChild(parent);
    RefPtr<LayerColor> child = LayerColor::create(kWhite, 10, 10);
    parent->addChild(child);
    RefPtr<LayerColor> grandchild = LayerColor::create(kWhite, 10, 10);
    // Its own 128 is multiplied by the parent's 128: 128 * 128 / 255 is about 64, so white over
    // black comes out as 64. The first child has full opacity and shows 128.
    grandchild->setOpacity(128);
    grandchild->setPosition(20, 0);
    parent->addChild(grandchild);
    // A half-transparent parent that does not cascade leaves its child opaque.
    RefPtr<LayerColor> shieldingParent = LayerColor::create(Color4B(0, 0, 0, 0), 10, 10);
    // Cascading is left as LayerColor sets it, so this case also fixes the default: the white
    // child must come out at 255, not 128.
    shieldingParent->setOpacity(128);
    shieldingParent->setPosition(40, 0);
    root->addChild(shieldingParent);
    shieldingParent->addChild(LayerColor::create(kWhite, 10, 10));
    const Image& image = render(root, 60, 10);
    EXPECT_TRUE(pixelIs(image, 5, 5, Color4B(128, 128, 128, 255)));
    EXPECT_TRUE(pixelIs(image, 25, 5, Color4B(64, 64, 64, 255)));
    EXPECT_TRUE(pixelIs(image, 45, 5, kWhite));
}

// White at 64 over blue gives 64 for red and green, and 64 + 191 = 255 for blue. A plain copy of
// the opaque pixels would give 255 in all channels.
TEST_F(PictureTest, OpacityOfAnOpaquePictureStillBlends)
{
    // Opaque pictures take the copy path; a faded one must not.
    RefPtr<Sprite> sprite = solidSprite(10, 10, kWhite);
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setOpacity(64);
    RefPtr<Node> root = Node::create();
    root->addChild(sprite);
    const Image& image = render(root, 10, 10, kBlue);
    EXPECT_TRUE(pixelIs(image, 5, 5, Color4B(64, 64, 255, 255)));
}

// Tints are multiplied per channel and divided by 255. For the first sprite 200 * 128 / 255 is
// about 100, 100 * 255 / 255 stays 100 and 50 * 0 is 0.
TEST_F(PictureTest, ColourTintMultipliesThePicture)
{
    RefPtr<Node> root = Node::create();
    RefPtr<Sprite> tinted = solidSprite(10, 10, Color4B(200, 100, 50, 255));
    tinted->setAnchorPoint(Vec2(0, 0));
    tinted->setColor(Color3B(128, 255, 0));
    root->addChild(tinted);
    // A tinted parent tints its child; the child's own colour multiplies in.
    RefPtr<Node> parent = Node::create();
    parent->setColor(Color3B(255, 128, 128));
    // Needed for the parent's colour to reach the child. Together the tints (255, 128, 128) and
    // (255, 255, 128) turn white into (255, 128, 64): only blue is halved twice.
    parent->setCascadeColorEnabled(true);
    parent->setPosition(20, 0);
    root->addChild(parent);
    RefPtr<Sprite> child = solidSprite(10, 10, kWhite);
    child->setAnchorPoint(Vec2(0, 0));
    child->setColor(Color3B(255, 255, 128));
    parent->addChild(child);
    const Image& image = render(root, 40, 10);
    EXPECT_TRUE(pixelIs(image, 5, 5, Color4B(100, 100, 0, 255)));
    EXPECT_TRUE(pixelIs(image, 25, 5, Color4B(255, 128, 64, 255)));
}

// The tint changes the colour and must leave the alpha of 128 alone. Green then covers red by 128
// / 255, leaving 127 red and 128 green; a tint that made the picture opaque would show pure green.
// The tolerance of 3 allows for rounding in both steps.
TEST_F(PictureTest, TintKeepsTransparencyOfThePicture)
{
    Image image;
    image.initWithColor(10, 10, Color4B(255, 255, 255, 128));
    RefPtr<Sprite> sprite = Sprite::createWithTexture(Texture::create(image));
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setColor(Color3B(0, 255, 0));
    RefPtr<Node> root = Node::create();
    root->addChild(sprite);
    const Image& out = render(root, 10, 10, kRed);
    EXPECT_TRUE(pixelIs(out, 5, 5, Color4B(127, 128, 0, 255), 3));
}

// Renders each colour grey and then normal with the same sprite, so a grey result that stuck to
// the sprite or its texture would show in the second picture.
TEST_F(PictureTest, GreyModeUsesLuminanceAndSwitchesBack)
{
    struct Case {
        Color4B colour;
    } cases[] = {{Color4B(255, 0, 0, 255)}, {Color4B(0, 255, 0, 255)}, {Color4B(0, 0, 255, 255)},
                 {Color4B(200, 120, 40, 255)}};
    for (const Case& c : cases) {
        RefPtr<Sprite> sprite = solidSprite(10, 10, c.colour);
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setGreyMode(true);
        RefPtr<Node> root = Node::create();
        // Rounds to the nearest value: pure red gives 0.299 * 255 = 76, pure blue 29, and (200,
        // 120, 40) gives 59.8 + 70.44 + 4.56 = 135.
        root->addChild(sprite);
        // The luminance weights of television (ITU-R BT.601).
        int grey = int(std::lround(0.299 * c.colour.r + 0.587 * c.colour.g + 0.114 * c.colour.b));
        const Image& greyImage = render(root, 10, 10);
        EXPECT_TRUE(pixelIs(greyImage, 5, 5, Color4B(uint8_t(grey), uint8_t(grey), uint8_t(grey), 255), 2))
            << picturetest::describe(c.colour);
        sprite->setGreyMode(false);
        const Image& colourImage = render(root, 10, 10);
        EXPECT_TRUE(pixelIs(colourImage, 5, 5, c.colour));
    }
}

// The children lie so that each 10-pixel column of the parent answers one question: x 5 for the
// negative z, x 15 for a positive z over the parent, x 25 for two children with equal z.
TEST_F(PictureTest, ChildrenBelowZeroDrawUnderTheParentAndTiesKeepArrivalOrder)
{
    RefPtr<Node> root = Node::create();
    // The parent draws a green picture; its node colour stays white, so it
    // does not tint the children.
    RefPtr<Sprite> parent = solidSprite(30, 10, kGreen);
    parent->setAnchorPoint(Vec2(0, 0));
    root->addChild(parent);
    RefPtr<LayerColor> below = LayerColor::create(kBlue, 10, 10);
    parent->addChild(below, -1);  // hidden under the parent's own green
    // Covers x 10 to 30 and so runs under aboveSecond, which covers 20 to 30. Without that overlap
    // the order of the tie could not be seen.
    RefPtr<LayerColor> aboveFirst = LayerColor::create(kRed, 20, 10);
    aboveFirst->setPosition(10, 0);
    parent->addChild(aboveFirst, 1);
    RefPtr<LayerColor> aboveSecond = LayerColor::create(kWhite, 10, 10);
    aboveSecond->setPosition(20, 0);
    parent->addChild(aboveSecond, 1);  // same z, came later: on top
    const Image& image = render(root, 30, 10);
    EXPECT_TRUE(pixelIs(image, 5, 5, kGreen));
    EXPECT_TRUE(pixelIs(image, 15, 5, kRed));
    EXPECT_TRUE(pixelIs(image, 25, 5, kWhite));

    // Raising the blue child above the others brings it to the front.
    below->setLocalZOrder(5);
    const Image& reordered = render(root, 30, 10);
    EXPECT_TRUE(pixelIs(reordered, 5, 5, kBlue));
}

// White is the neutral colour for multiplying, so the panel shows exactly the tint it receives:
// none in the left half, (0, 255, 0) in the right.
TEST_F(PictureTest, AColourLayerTintsItsChildrenOnlyWhenItCascades)
{
    // A white panel on a green layer stays white; on a cascading one it shows green.
    RefPtr<Node> root = Node::create();
    RefPtr<LayerColor> plain = LayerColor::create(kGreen, 10, 10);
    root->addChild(plain);
    plain->addChild(LayerColor::create(kWhite, 10, 10));
    RefPtr<LayerColor> cascading = LayerColor::create(kGreen, 10, 10);
    cascading->setCascadeColorEnabled(true);
    cascading->setPosition(10, 0);
    root->addChild(cascading);
    cascading->addChild(LayerColor::create(kWhite, 10, 10));
    const Image& image = render(root, 20, 10);
    EXPECT_TRUE(pixelIs(image, 5, 5, kWhite));
    EXPECT_TRUE(pixelIs(image, 15, 5, kGreen));
}

// Parent and child have different colours, neither of them the background, so black shows that
// both were skipped and not merely the parent.
TEST_F(PictureTest, AnInvisibleNodeHidesItsWholeSubtree)
{
    RefPtr<Node> root = Node::create();
    RefPtr<LayerColor> parent = LayerColor::create(kGreen, 10, 10);
    parent->addChild(LayerColor::create(kRed, 10, 10));
    parent->setVisible(false);
    root->addChild(parent);
    const Image& image = render(root, 10, 10);
    EXPECT_TRUE(pixelIs(image, 5, 5, kBlack));
}

// White under black at 178 keeps 255 - 178 = 77. The underlay is only 10 wide, so the pixel at x
// 15 shows that the blending stops at its edge.
TEST_F(PictureTest, ColourLayerBlendsItsAlphaOverWhatIsBelow)
{
    RefPtr<Node> root = Node::create();
    root->addChild(LayerColor::create(kWhite, 20, 20));
    // The dimming underlay of a dialog: black at 178 of 255.
    root->addChild(LayerColor::create(Color4B(0, 0, 0, 178), 10, 20));
    const Image& image = render(root, 20, 20);
    EXPECT_TRUE(pixelIs(image, 5, 5, Color4B(77, 77, 77, 255)));
    EXPECT_TRUE(pixelIs(image, 15, 5, kWhite));
}

// Probes inside and beside each shape, then checks that the recorded shapes survive a render and
// go away only on clear().
TEST_F(PictureTest, DrawNodeFillsRectanglesAndPolygonsUntilCleared)
{
    RefPtr<DrawNode> shapes = DrawNode::create();
    // Corners in either order span the same rectangle.
    shapes->drawSolidRect(Vec2(10, 10), Vec2(0, 0), Color4F(1, 0, 0, 1));
    // The slanted side runs from (40, 0) to (20, 20), where x + y = 40. Pixel (22, 2) adds up to
    // 25 at its centre and is inside; (38, 18) adds up to 57 and is outside.
    shapes->drawSolidPoly({Vec2(20, 0), Vec2(40, 0), Vec2(20, 20)}, Color4F(0, 0, 1, 1));
    RefPtr<Node> root = Node::create();
    root->addChild(shapes);
    const Image& image = render(root, 40, 20);
    EXPECT_TRUE(pixelIs(image, 5, 5, kRed));
    EXPECT_TRUE(pixelIs(image, 12, 5, kBlack));
    EXPECT_TRUE(pixelIs(image, 22, 2, kBlue));
    EXPECT_TRUE(pixelIs(image, 38, 18, kBlack));  // beyond the hypotenuse
    // Must be an ASSERT, since the next check reads element 0, which an empty list does not have.
    ASSERT_EQ(shapes->getSolidRects().size(), 1u);
    EXPECT_EQ(shapes->getSolidRects()[0], Rect(0, 0, 10, 10));

    shapes->clear();
    EXPECT_TRUE(shapes->getSolidRects().empty());
    const Image& cleared = render(root, 40, 20);
    EXPECT_TRUE(pixelIs(cleared, 5, 5, kBlack));
}

TEST_F(PictureTest, ZeroScaleNodeDoesNotSpoilTheRestOfTheFrame)
{
    // A node shrunk to nothing (the start of a zoom-in) has a singular
    // transform; drawing it must not stop everything drawn after it.
    RefPtr<Node> root = Node::create();
    RefPtr<Sprite> vanished = solidSprite(10, 10, kRed);
    vanished->setScale(0);
    root->addChild(vanished);
    RefPtr<LayerColor> after = LayerColor::create(kGreen, 10, 10);
    // Must be added after the vanished sprite: with equal z the later child draws later, which is
    // the drawing this test is about.
    root->addChild(after);
    const Image& image = render(root, 10, 10);
    EXPECT_TRUE(pixelIs(image, 5, 5, kGreen));
}

// At x 15 blue hides red within the group, and the finished group is then faded to (0, 0, 128).
// Fading each rectangle on its own would let red through there, at about 128 * 127 / 255 = 64.
TEST_F(PictureTest, GroupOpacityAppliesOnceToOverlaps)
{
    // Two overlapping opaque rectangles faded as one layer (a cross-fade):
    // the overlap shows only the top one at half strength, not a mix of both.
    Image target;
    target.initWithColor(30, 10, kBlack);
    {
        // The inner block ends the context before the pixels are read, the same order that
        // render() keeps.
        RenderContext context(target);
        context.pushGroup();
        context.fillRect(AffineTransform::identity(), Rect(0, 0, 20, 10), kRed);
        context.fillRect(AffineTransform::identity(), Rect(10, 0, 20, 10), kBlue);
        context.popGroup(128);
    }
    EXPECT_TRUE(pixelIs(target, 5, 5, Color4B(128, 0, 0, 255)));
    EXPECT_TRUE(pixelIs(target, 15, 5, Color4B(0, 0, 128, 255)));
    EXPECT_TRUE(pixelIs(target, 25, 5, Color4B(0, 0, 128, 255)));
    // Hands the picture to the fixture, so that it is written out if a check failed. It must come
    // last because target is moved from.
    keep(std::move(target));
}

// Both axes are halved, so the box at (100, 60) of 40 x 20 lands on x 50 to 70 and y 30 to 40. The
// black probes sit just left of it, below it and to its right, at 45, 25 and 72.
TEST_F(PictureTest, ScaledTargetStretchesTheDesignArea)
{
    // A 200 x 100 design area drawn into 100 x 50 pixels (y still up).
    RefPtr<Node> root = Node::create();
    RefPtr<LayerColor> box = LayerColor::create(kRed, 40, 20);
    box->setPosition(100, 60);
    root->addChild(box);
    const Image& image = render(root, 100, 50, kBlack, Size(200, 100));
    EXPECT_TRUE(pixelIs(image, 60, 35, kRed));
    EXPECT_TRUE(pixelIs(image, 45, 35, kBlack));
    EXPECT_TRUE(pixelIs(image, 60, 25, kBlack));
    EXPECT_TRUE(pixelIs(image, 72, 35, kBlack));
}

// Counts draws instead of looking at pixels, since a rectangle off the target leaves no trace
// either way. One that overlaps even partly, here 45 to 55 on a target of 50, must still be drawn.
TEST_F(PictureTest, OffscreenNodesAreCulled)
{
    Image image;
    image.initWithColor(50, 50, kBlack);
    RenderContext context(image);
    context.fillRect(AffineTransform::identity(), Rect(100, 100, 10, 10), kRed);
    context.fillRect(AffineTransform::identity(), Rect(-30, 0, 10, 10), kRed);
    EXPECT_EQ(context.getDrawCount(), 0u);
    context.fillRect(AffineTransform::identity(), Rect(45, 45, 10, 10), kRed);
    EXPECT_EQ(context.getDrawCount(), 1u);
}

// For tests that go through the Director. It is one shared object, so it is reset both before and
// after each test; otherwise a scene or notification node could carry over into the next.
class RendererTest : public PictureTest {
protected:
    void SetUp() override
    {
        PictureTest::SetUp();
        Director::getInstance().reset();
        Director::getInstance().useVirtualClock();
    }
    // The base TearDown must still run: it restores the search paths and writes the pictures of a
    // failed test.
    void TearDown() override
    {
        Director::getInstance().reset();
        PictureTest::TearDown();
    }
};

// Covers the path from the Director's scene to a frame and on to a file: the notification node has
// to lie over the scene, and the picture read back from the PNG has to match.
TEST_F(RendererTest, DrawsTheRunningSceneThenTheNotificationNodeAndWritesPng)
{
    RefPtr<Scene> scene = Scene::create();
    scene->addChild(LayerColor::create(kBlue));  // whole design area
    Director::getInstance().runWithScene(scene);
    RefPtr<Node> notification = Node::create();
    RefPtr<LayerColor> toast = LayerColor::create(kRed, 200, 100);
    // The toast spans 860 to 1060 by 490 to 590, so its middle is (960, 540). Pixel (240, 135) of
    // the 480 x 270 frame shows that point when the design area is four times the frame each way.
    toast->setPosition(860, 490);
    notification->addChild(toast);
    Director::getInstance().setNotificationNode(notification);
    Director::getInstance().mainLoopStep();

    Renderer renderer(480, 270);
    const Image& frame = renderer.renderFrame();
    // The frame is a const reference and cannot be moved into the kept pictures. The copy is also
    // independent of the renderer, which is gone by the time TearDown writes pictures.
    keepCopy(frame);
    EXPECT_EQ(frame.getWidth(), 480);
    EXPECT_TRUE(pixelIs(frame, 10, 10, kBlue));
    EXPECT_TRUE(pixelIs(frame, 240, 135, kRed));  // design centre
    std::string path = scratch.file("frame.png");
    ASSERT_TRUE(renderer.writePng(path));
    Image back;
    ASSERT_TRUE(back.initWithImageFile(path));
    EXPECT_EQ(back.getWidth(), 480);
    EXPECT_EQ(back.getHeight(), 270);
    EXPECT_TRUE(pixelIs(back, 240, 135, kRed));
}

// Relies on the reset in SetUp to have no scene. The comparison includes alpha, so the frame has
// to be opaque black and not merely clear.
TEST_F(RendererTest, WithoutASceneTheFrameIsBlack)
{
    Renderer renderer(64, 36);
    const Image& frame = renderer.renderFrame();
    EXPECT_TRUE(pixelIs(frame, 30, 20, kBlack));
}

TEST_F(PictureTest, UnscaledPicturesLandOnWholePixelsWithoutBlur)
{
    // A half-pixel position would smear every edge over two pixels.
    RefPtr<Sprite> sprite = solidSprite(10, 10, kRed);
    sprite->setAnchorPoint(Vec2(0, 0));
    // The position snaps to the nearest whole pixel, 10.4 to 10 and 20.6 to 21, so the sprite
    // covers x 10 to 19 and y 21 to 30.
    sprite->setPosition(10.4f, 20.6f);
    RefPtr<Node> root = Node::create();
    root->addChild(sprite);
    const Image& image = render(root, 40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            Color4B c = at(image, x, y);
            // Compares exactly, with no tolerance, because even a faint blend at an edge would
            // mean that the picture was resampled.
            ASSERT_TRUE(c == kRed || c == kBlack) << "blended pixel at " << x << "," << y << ": "
                                                  << picturetest::describe(c);
        }
    // The first two probes are opposite corner pixels of the sprite and the third is the first
    // column past its right edge, so a shift of one pixel to the right, left, up or down fails at
    // least one of them.
    EXPECT_TRUE(pixelIs(image, 10, 21, kRed, 0));
    EXPECT_TRUE(pixelIs(image, 19, 30, kRed, 0));
    EXPECT_TRUE(pixelIs(image, 20, 25, kBlack, 0));
}

TEST_F(PictureTest, SteadyScaledPicturesLookTheSameFrameAfterFrame)
{
    // From the second frame on, a picture at a steady scaled size is copied
    // from a copy made at that size; it must show what the first frame did.
    RefPtr<Sprite> sprite = spriteOf({"RG", "BW"}, 20);
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(3, 5);
    // The 40 x 40 picture shrinks to 30 x 30 and covers x 3 to 33 and y 5 to 35. Each colour is
    // then 15 pixels square, and the probes stay clear of the seams at x 18 and y 20.
    sprite->setScale(0.75f);
    RefPtr<Node> root = Node::create();
    root->addChild(sprite);
    // This reference stays valid through the later renders: the fixture stores each picture in its
    // own allocation, so a growing list moves only the pointers.
    const Image& first = render(root, 40, 40);
    render(root, 40, 40);
    const Image& third = render(root, 40, 40);
    struct Point {
        int x, y;
        Color4B colour;
    } points[] = {{8, 30, kRed}, {28, 30, kGreen}, {8, 10, kBlue}, {28, 10, kWhite}, {38, 38, kBlack}};
    for (const Point& p : points) {
        EXPECT_TRUE(pixelIs(first, p.x, p.y, p.colour, 3));
        EXPECT_TRUE(pixelIs(third, p.x, p.y, p.colour, 3));
    }

    // A new tint is a new copy, never the old colours.
    sprite->setColor(Color3B(0, 0, 0));
    render(root, 40, 40);
    const Image& tinted = render(root, 40, 40);
    EXPECT_TRUE(pixelIs(tinted, 28, 10, kBlack, 1));
    // The tint goes back to white first; otherwise the grey value would be computed from black.
    // Red then gives 0.299 * 255 = 76.
    sprite->setColor(Color3B::white());
    sprite->setGreyMode(true);
    render(root, 40, 40);
    const Image& grey = render(root, 40, 40);
    EXPECT_TRUE(pixelIs(grey, 8, 30, Color4B(76, 76, 76, 255), 3));
}

TEST_F(PictureTest, ShrunkPicturesKeepTheMeanOfEverySourcePixel)
{
    // One white column in four: sampling only some source pixels shows the
    // stripes or loses them (a mean of 0 or of 255 where it is 64); every
    // shrunk size must average them, in both directions.
    std::string columns;
    // Puts white at 0, 4, 8 and so on, which is 16 of 64 columns and a mean of 255 / 4, about 64.
    // At scale 0.125 a sampler that took every eighth column would see only white or only black.
    for (int i = 0; i < 64; ++i)
        columns += i % 4 == 0 ? 'W' : 'K';
    struct Stripes {
        const char* name;
        std::vector<std::string> rows;
    } stripes[] = {{"white columns", std::vector<std::string>(64, columns)}, {"white rows", {}}};
    // Turns the pattern by a quarter: row i repeats the letter of column i, so the shrinking is
    // tested vertically as well.
    for (int i = 0; i < 64; ++i)
        stripes[1].rows.push_back(std::string(64, columns[size_t(i)]));
    const float scales[] = {0.125f, 0.25f, 0.3f, 0.5f, 0.75f};
    for (const Stripes& pattern : stripes)
        for (float scale : scales) {
            RefPtr<Sprite> sprite = spriteOf(pattern.rows);
            sprite->setAnchorPoint(Vec2(0, 0));
            sprite->setScale(scale);
            RefPtr<Node> root = Node::create();
            root->addChild(sprite);
            const Image& image = render(root, 64, 64);
            // The side in whole pixels, for example 64 * 0.3 = 19.2 gives 19. Averaging over more
            // than the sprite covers would count black background and pull the mean down.
            const int side = int(std::lround(64 * scale));
            double sum = 0;
            for (int y = 0; y < side; ++y)  // from the bottom
                for (int x = 0; x < side; ++x)
                    sum += at(image, x, y).g;
            EXPECT_NEAR(sum / double(side * side), 64.0, 8.0) << pattern.name << " at scale " << scale;
        }
}

// Gives two textures the same pixels, prepares a scaled copy for only one of them, draws both the
// same way and compares the results byte for byte.
TEST_F(PictureTest, ACopyMadeAheadOnOtherThreadsIsTheCopyMadeInTheFrame)
{
    // Shrunk by halves and filtered, stretched, opaque or not, grey or
    // tinted: each copy made side by side ahead of a frame holds the bytes
    // the frame would have made, and is the one the frame then uses.
    struct Case {
        int width, height;
        bool opaque;
        GreyMode grey;
        Color3B tint;
        int toWidth, toHeight;
    };
    // The sizes differ in direction and ratio: the first grows, the second shrinks by exactly 3.6
    // both ways, and others have slightly different ratios for width and height, so the two axes
    // cannot be mixed up unnoticed.
    const Case cases[] = {
        {400, 300, true, GreyMode::Off, Color3B::white(), 1920, 1080},
        {1080, 1440, true, GreyMode::Off, Color3B::white(), 300, 400},
        {600, 800, false, GreyMode::Off, Color3B::white(), 301, 399},
        {333, 257, false, GreyMode::On, Color3B::white(), 160, 120},
        {640, 360, true, GreyMode::Off, Color3B(97, 167, 243), 200, 113},
    };
    std::vector<RefPtr<Texture>> inFrame, ahead;
    std::vector<Texture::ScaledCopy> wanted;
    for (const Case& c : cases) {
        std::vector<uint8_t> rgba(size_t(c.width) * size_t(c.height) * 4);
        // Fills the colour bytes with scattered values that are the same on each run. In the cases
        // that are not opaque, alpha runs from 128 to 254 and never reaches 255, so no pixel there
        // is fully opaque.
        for (size_t i = 0; i < rgba.size(); ++i)
            rgba[i] = uint8_t(i % 4 == 3 ? (c.opaque ? 255 : 128 + (i / 4) % 127) : (i * 2654435761u) >> 24);
        Image image;
        ASSERT_TRUE(image.initWithRawData(rgba.data(), c.width, c.height));
        inFrame.push_back(Texture::create(image));
        ahead.push_back(Texture::create(image));
        // The request holds a plain pointer. The RefPtr in ahead keeps the texture alive, and
        // growth of that vector moves the RefPtr, not the texture.
        wanted.push_back(Texture::ScaledCopy{ahead.back().get(), c.grey, c.tint, c.toWidth, c.toHeight});
    }
    Texture::makeScaledCopies(wanted);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        ASSERT_TRUE(ahead[i]->hasScaledCopy(c.grey, c.tint, c.toWidth, c.toHeight)) << "case " << i;
        std::vector<Color4B> drawn[2];
        // Pass 0 draws the texture without a prepared copy, pass 1 the one with it; drawn is
        // indexed the same way.
        for (int made = 0; made < 2; ++made) {
            RefPtr<Sprite> sprite = Sprite::createWithTexture(made ? ahead[i] : inFrame[i]);
            sprite->setAnchorPoint(Vec2(0, 0));
            // The scale is a rounded quotient such as 301 / 600, so the frame has to get back to
            // exactly 301 pixels to find the copy made for that size.
            sprite->setScaleX(float(c.toWidth) / float(c.width));
            sprite->setScaleY(float(c.toHeight) / float(c.height));
            sprite->setColor(c.tint);
            sprite->setGreyMode(c.grey == GreyMode::On);
            RefPtr<Node> root = Node::create();
            root->addChild(sprite);
            const Image& image = render(root, c.toWidth, c.toHeight);
            for (int y = 0; y < c.toHeight; ++y)
                for (int x = 0; x < c.toWidth; ++x)
                    drawn[made].push_back(image.getPixel(x, y));
        }
        // Fails when the prepared texture holds a copy of this size but the other texture, once
        // drawn, does not: the frame then worked at a different size and the comparison below
        // would prove nothing.
        EXPECT_FALSE(ahead[i]->hasScaledCopy(c.grey, c.tint, c.toWidth, c.toHeight) &&
                     !inFrame[i]->hasScaledCopy(c.grey, c.tint, c.toWidth, c.toHeight))
            << "case " << i << ": the frame took another size than the one made ahead";
        int differing = 0;
        for (size_t k = 0; k < drawn[0].size(); ++k) {
            const Color4B p = drawn[0][k], q = drawn[1][k];
            // Adds 1 for a pixel that differs in any channel. The first case alone has 1920 * 1080
            // pixels, so one total keeps a failure readable.
            differing += p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a;
        }
        EXPECT_EQ(differing, 0) << "case " << i;
    }
}

// Draws one sprite at twelve sizes in a row, so a picture left from an earlier size would show up
// as too small at a later one.
TEST_F(PictureTest, ZoomingThroughManySizesStillDrawsEachSize)
{
    RefPtr<Sprite> sprite = solidSprite(20, 20, kGreen);
    sprite->setAnchorPoint(Vec2(0, 0));
    RefPtr<Node> root = Node::create();
    root->addChild(sprite);
    for (int step = 0; step < 12; ++step) {
        float scale = 1.0f + 0.1f * float(step);
        sprite->setScale(scale);
        const Image& image = render(root, 50, 50);
        // The far edge in whole pixels: scale 1.5 gives 30, so pixel 28 must be green and 31
        // black. The margins absorb the truncation and a partly covered last pixel.
        int edge = int(20 * scale);
        ASSERT_TRUE(pixelIs(image, edge - 2, edge - 2, kGreen)) << "scale " << scale;
        ASSERT_TRUE(pixelIs(image, edge + 1, 1, kBlack)) << "scale " << scale;
    }
}

TEST_F(PictureTest, AZoomIsDrawnFromOneCopyAtTheSizeItSettlesAt)
{
    // Four colours in quarters, zooming from 1.0 to 2.0: every step covers
    // its own size, and only the settled size is ever made.
    RefPtr<Sprite> sprite = spriteOf({"RG", "BW"}, 15);
    sprite->setAnchorPoint(Vec2(0, 0));
    RefPtr<Node> root = Node::create();
    root->addChild(sprite);
    // No scene runs in this test, so it enters the tree by hand and must leave it again with
    // onExit at the end.
    root->onEnter();
    // Taken before the first frame, so that the later difference counts only what drawing added to
    // the texture.
    const size_t own = sprite->getTexture()->getByteSize();
    // Runs for 0.2 seconds, which is the twelve updates of 1/60 below, and ends at scale 2, the
    // size also given to Zoom.
    sprite->runAction(Zoom::create(Scale::to(0.2f, 2.0f), 2.0f, 2.0f));
    for (int step = 0; step < 12; ++step) {
        Director::getInstance().getActionManager().update(1.0f / 60.0f);
        // The sprite has to count as zooming through the first eleven updates. The twelfth may end
        // the action, so that step is let through and the state is checked after the loop.
        ASSERT_TRUE(sprite->isZooming() || step == 11) << "step " << step;
        const Image& image = render(root, 80, 80);
        // The 30-pixel picture at scale 1.5 has side 45: the probes at 1 and 43 must show the four
        // colours and those at 46 the background, which proves the size of each step as well as
        // its content.
        const int side = int(std::lround(30 * sprite->getScale()));
        ASSERT_TRUE(pixelIs(image, 1, side - 2, kRed)) << "step " << step;
        ASSERT_TRUE(pixelIs(image, side - 2, side - 2, kGreen)) << "step " << step;
        ASSERT_TRUE(pixelIs(image, 1, 1, kBlue)) << "step " << step;
        ASSERT_TRUE(pixelIs(image, side - 2, 1, kWhite)) << "step " << step;
        ASSERT_TRUE(pixelIs(image, side + 1, 1, kBlack)) << "step " << step;
        ASSERT_TRUE(pixelIs(image, 1, side + 1, kBlack)) << "step " << step;
    }
    EXPECT_FALSE(sprite->isZooming());
    // Scale 2 makes 60 x 60 pixels of 4 bytes, 14400 in all. A copy kept for any size along the
    // way would make the difference larger.
    EXPECT_EQ(sprite->getTexture()->getByteSize() - own, size_t(60) * 60 * 4);

    // Settled, it is the picture a sprite at that scale always had.
    RefPtr<Sprite> steady = spriteOf({"RG", "BW"}, 15);
    steady->setAnchorPoint(Vec2(0, 0));
    steady->setScale(2.0f);
    RefPtr<Node> other = Node::create();
    other->addChild(steady);
    const Image& zoomed = render(root, 80, 80);
    const Image& still = render(other, 80, 80);
    int differing = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            differing += at(zoomed, x, y) == at(still, x, y) ? 0 : 1;
    // No tolerance: once settled, the zoomed sprite must match the steady one in every pixel, not
    // just look similar.
    EXPECT_EQ(differing, 0);
    root->onExit();
}

// The target starts red, the clear colour is magenta and the picture is blue, so each pixel tells
// which of the three steps it shows. Red left anywhere means that the clear was lost.
TEST_F(PictureTest, ClearIsKeptUnlessAnOpaquePictureCoversEverything)
{
    const Color4B kBackground(255, 0, 255, 255);
    Image fullOpaque;
    fullOpaque.initWithColor(20, 20, kBlue);
    RefPtr<Texture> opaque = Texture::create(fullOpaque);
    Rect whole(0, 0, 20, 20);
    struct Case {
        const char* name;
        Rect destination;
        uint8_t opacity;
        // In the faded case blue at 128 over magenta leaves 127 of the red and a full 255 of blue,
        // so the clear must have happened even though the picture covers everything.
        Color4B corner;  // expected at the top-left pixel
        Color4B centre;
    } cases[] = {
        {"CoversAll", whole, 255, kBlue, kBlue},
        {"CoversPart", Rect(5, 5, 10, 10), 255, kBackground, kBlue},
        {"Faded", whole, 128, Color4B(127, 0, 255, 255), Color4B(127, 0, 255, 255)},
    };
    for (const Case& c : cases) {
        Image target;
        target.initWithColor(20, 20, kRed);
        {
            // The context ends before the target is read, so a clear that was put off has to have
            // reached the pixels by then.
            RenderContext context(target);
            context.clear(kBackground);
            TextureStyle style;
            style.opacity = c.opacity;
            context.drawTexture(AffineTransform::identity(), *opaque, whole, c.destination, style);
        }
        // With y up and a height of 20, y 19 is the top row. In CoversPart the destination spans
        // only 5 to 15, so this corner must keep the clear colour.
        EXPECT_TRUE(pixelIs(target, 0, 19, c.corner)) << c.name;
        EXPECT_TRUE(pixelIs(target, 10, 10, c.centre)) << c.name;
        keep(std::move(target));
    }
    // Nothing drawn after the clear: the clear still happens.
    Image target;
    target.initWithColor(20, 20, kRed);
    {
        RenderContext context(target);
        context.clear(kBackground);
    }
    EXPECT_TRUE(pixelIs(target, 10, 10, kBackground));
}
