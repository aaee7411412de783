// Nine-slice pictures: corners keep their pixel size, edges and centre
// stretch, pieces meet without seams, small sizes shrink the caps.
#include "PictureTest.h"

#include "stage/NineSliceSprite.h"
#include "stage/TextureCache.h"

#include <cmath>

using namespace stage;
using picturetest::PictureTest;
using picturetest::pictureFromRows;

namespace {

const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kYellow(255, 255, 0, 255);
const Color4B kGrey(128, 128, 128, 255);
const Color4B kWhite(255, 255, 255, 255);
const Color4B kBlack(0, 0, 0, 255);

// 30 x 30 pixels in 10-pixel cells: distinct corners, grey edges, white centre.
RefPtr<Texture> framePicture()
{
    return Texture::create(pictureFromRows({"RMG", "MWM", "BMY"}, 10));
}

RefPtr<NineSliceSprite> frameAt(const Rect& area, const Rect& insets = Rect(10, 10, 10, 10))
{
    RefPtr<NineSliceSprite> frame = NineSliceSprite::createWithTexture(framePicture(), insets);
    frame->setAnchorPoint(Vec2(0, 0));
    frame->setPosition(area.origin);
    frame->setPreferredSize(area.size);
    return frame;
}

}  // namespace

TEST_F(PictureTest, NineSliceCornersKeepTheirSizeWhileTheMiddleStretches)
{
    RefPtr<Node> root = Node::create();
    root->addChild(frameAt(Rect(0, 0, 200, 100)));
    const Image& image = render(root, 200, 100);
    // Corners: exactly 10 x 10 design units each.
    EXPECT_TRUE(pixelIs(image, 0, 99, kRed));
    EXPECT_TRUE(pixelIs(image, 9, 90, kRed));
    EXPECT_TRUE(pixelIs(image, 199, 99, kGreen));
    EXPECT_TRUE(pixelIs(image, 190, 90, kGreen));
    EXPECT_TRUE(pixelIs(image, 0, 0, kBlue));
    EXPECT_TRUE(pixelIs(image, 9, 9, kBlue));
    EXPECT_TRUE(pixelIs(image, 199, 0, kYellow));
    EXPECT_TRUE(pixelIs(image, 190, 9, kYellow));
    // Right next to a corner the edge begins.
    EXPECT_TRUE(pixelIs(image, 11, 95, kGrey, 3));
    EXPECT_TRUE(pixelIs(image, 5, 88, kGrey, 3));
    // Edges stretch along their length, the centre both ways.
    EXPECT_TRUE(pixelIs(image, 100, 95, kGrey, 3));
    EXPECT_TRUE(pixelIs(image, 5, 50, kGrey, 3));
    EXPECT_TRUE(pixelIs(image, 195, 50, kGrey, 3));
    EXPECT_TRUE(pixelIs(image, 100, 50, kWhite));
    EXPECT_TRUE(pixelIs(image, 15, 15, kWhite, 3));
    EXPECT_TRUE(pixelIs(image, 185, 85, kWhite, 3));
}

TEST_F(PictureTest, NineSliceAtFractionalPlacesHasNoSeams)
{
    // An all-white picture cut in nine and drawn at a fractional place and
    // scale (a focus frame mid-zoom): the pieces must tile without gaps.
    Image white;
    white.initWithColor(30, 30, kWhite);
    RefPtr<NineSliceSprite> frame = NineSliceSprite::createWithTexture(Texture::create(white), Rect(10, 10, 10, 10));
    frame->setAnchorPoint(Vec2(0, 0));
    frame->setPosition(10.3f, 20.7f);
    frame->setPreferredSize(Size(101.6f, 53.3f));
    frame->setScale(1.37f);
    RefPtr<Node> root = Node::create();
    root->addChild(frame);
    const Image& image = render(root, 200, 120);
    float x0 = 10.3f, y0 = 20.7f, x1 = 10.3f + 101.6f * 1.37f, y1 = 20.7f + 53.3f * 1.37f;
    for (int y = int(y0) + 2; y < int(y1) - 1; ++y)
        for (int x = int(x0) + 2; x < int(x1) - 1; ++x)
            ASSERT_TRUE(pixelIs(image, x, y, kWhite, 0));
}

TEST_F(PictureTest, NineSliceWithZeroInsetsCutsInThirds)
{
    RefPtr<NineSliceSprite> frame = frameAt(Rect(0, 0, 90, 60), Rect::zero());
    EXPECT_EQ(frame->getEffectiveCapInsets(), Rect(10, 10, 10, 10));
    RefPtr<Node> root = Node::create();
    root->addChild(frame);
    const Image& image = render(root, 90, 60);
    EXPECT_TRUE(pixelIs(image, 5, 55, kRed));
    EXPECT_TRUE(pixelIs(image, 45, 30, kWhite));
    EXPECT_TRUE(pixelIs(image, 85, 5, kYellow));
}

TEST_F(PictureTest, NineSliceSmallerThanItsCapsShrinksThemWithoutOverlap)
{
    RefPtr<Node> root = Node::create();
    root->addChild(frameAt(Rect(0, 0, 10, 10)));
    const Image& image = render(root, 10, 10);
    // Each corner takes a quarter; no edge or centre is left.
    EXPECT_TRUE(pixelIs(image, 1, 8, kRed, 3));
    EXPECT_TRUE(pixelIs(image, 8, 8, kGreen, 3));
    EXPECT_TRUE(pixelIs(image, 1, 1, kBlue, 3));
    EXPECT_TRUE(pixelIs(image, 8, 1, kYellow, 3));
}

TEST_F(PictureTest, NineSliceFollowsOpacityAndTint)
{
    RefPtr<NineSliceSprite> frame = frameAt(Rect(0, 0, 60, 60));
    frame->setOpacity(128);
    frame->setColor(Color3B(255, 0, 255));
    RefPtr<Node> root = Node::create();
    root->addChild(frame);
    const Image& image = render(root, 60, 60);
    EXPECT_TRUE(pixelIs(image, 30, 30, Color4B(128, 0, 128, 255)));
    EXPECT_TRUE(pixelIs(image, 5, 55, Color4B(128, 0, 0, 255)));
}

TEST_F(PictureTest, NineSliceChangingPictureKeepsThePreferredSize)
{
    Image other;
    other.initWithColor(12, 12, kBlue);
    TextureCache::getInstance().addImage(other, "nine-slice-test:blue");
    RefPtr<NineSliceSprite> frame = frameAt(Rect(0, 0, 80, 40));
    ASSERT_TRUE(frame->setPicture("nine-slice-test:blue", Rect(4, 4, 4, 4)));
    EXPECT_EQ(frame->getPreferredSize(), Size(80, 40));
    EXPECT_EQ(frame->getCapInsets(), Rect(4, 4, 4, 4));
    EXPECT_FALSE(frame->setPicture("nine-slice-test:missing.png", Rect(1, 1, 1, 1)));
    EXPECT_EQ(frame->getCapInsets(), Rect(4, 4, 4, 4));
    RefPtr<Node> root = Node::create();
    root->addChild(frame);
    const Image& image = render(root, 80, 40);
    EXPECT_TRUE(pixelIs(image, 40, 20, kBlue));
    EXPECT_TRUE(pixelIs(image, 79, 39, kBlue));
    TextureCache::getInstance().removeTextureForKey("nine-slice-test:blue");
}

TEST_F(PictureTest, NineSliceRotatedStillShowsItsCornersInPlace)
{
    // A half turn about the centre: the red top-left corner ends bottom right.
    RefPtr<NineSliceSprite> frame = frameAt(Rect(0, 0, 100, 60));
    frame->setAnchorPoint(Vec2(0.5f, 0.5f));
    frame->setPosition(50, 30);
    frame->setRotation(180);
    RefPtr<Node> root = Node::create();
    root->addChild(frame);
    const Image& image = render(root, 100, 60);
    EXPECT_TRUE(pixelIs(image, 95, 5, kRed, 3));
    EXPECT_TRUE(pixelIs(image, 4, 55, kYellow, 3));
    EXPECT_TRUE(pixelIs(image, 50, 30, kWhite, 3));
    EXPECT_TRUE(pixelIs(image, 50, 4, kGrey, 3));
}

TEST_F(PictureTest, NineSliceHollowCentreLeavesWhatIsBelowAndAFilledOneIsDrawn)
{
    // A frame picture whose centre is clear except for one pixel.
    std::vector<std::string> rows(30, std::string(30, 'R'));
    for (int y = 10; y < 20; ++y)
        rows[size_t(y)].replace(10, 10, std::string(10, '.'));
    Image hollow = pictureFromRows(rows);
    RefPtr<NineSliceSprite> frame = NineSliceSprite::createWithTexture(Texture::create(hollow), Rect(10, 10, 10, 10));
    frame->setAnchorPoint(Vec2(0, 0));
    frame->setPreferredSize(Size(100, 100));
    RefPtr<Node> root = Node::create();
    root->addChild(frame);
    const Image& clear = render(root, 100, 100, kBlue);
    EXPECT_TRUE(pixelIs(clear, 50, 50, kBlue));
    EXPECT_TRUE(pixelIs(clear, 5, 50, kRed));

    rows[15][15] = 'G';
    Image dotted = pictureFromRows(rows);
    frame->setTexture(Texture::create(dotted));
    const Image& filled = render(root, 100, 100, kBlue);
    // The centre piece now carries colour, stretched eightfold.
    int greenish = 0;
    for (int y = 10; y < 90; ++y)
        for (int x = 10; x < 90; ++x)
            if (at(filled, x, y).g > 100)
                ++greenish;
    EXPECT_GT(greenish, 20);
}

TEST_F(PictureTest, AHollowFrameKeptAtItsSizeHoldsOnlyItsSidesAndShowsTheSame)
{
    // A red frame 10 pixels wide round a clear centre, at a focus frame's
    // size, in two colours of a breath, each drawn twice so it is kept.
    std::vector<std::string> rows(30, std::string(30, 'R'));
    for (int y = 10; y < 20; ++y)
        rows[size_t(y)].replace(10, 10, std::string(10, '.'));
    RefPtr<Texture> picture = Texture::create(pictureFromRows(rows));
    RefPtr<NineSliceSprite> frame = NineSliceSprite::createWithTexture(picture, Rect(10, 10, 10, 10));
    frame->setAnchorPoint(Vec2(0, 0));
    frame->setPreferredSize(Size(400, 300));
    RefPtr<Node> root = Node::create();
    root->addChild(frame);
    const size_t own = picture->getByteSize();
    for (const Color3B tint : {Color3B(255, 255, 255), Color3B(97, 167, 243)}) {
        frame->setColor(tint);
        for (int pass = 0; pass < 2; ++pass) {
            const Image& image = render(root, 400, 300, kBlue);
            // Every pixel: the tinted red within 10 pixels of an edge, the
            // background through the hole.
            int wrong = 0;
            for (int y = 0; y < 300; ++y)
                for (int x = 0; x < 400; ++x) {
                    const bool side = x < 10 || x >= 390 || y < 10 || y >= 290;
                    const Color4B want = side ? Color4B(tint.r, 0, 0, 255) : kBlue;
                    if (picturetest::channelDistance(at(image, x, y), want) > 1)
                        ++wrong;
                }
            EXPECT_EQ(wrong, 0) << "tint " << int(tint.b) << ", pass " << pass;
        }
    }
    // Two colours kept: their sides, not two pictures of 400 x 300.
    const size_t kept = picture->getByteSize() - own;
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, size_t(400) * 300 * 4 / 2) << "a whole copy of one colour is " << 400 * 300 * 4 << " bytes";
}

TEST_F(PictureTest, NineSliceTintCanChangeEveryFrame)
{
    // The focus frame's breathing light: a new tint each frame, more colours
    // than the texture keeps.
    RefPtr<NineSliceSprite> frame = frameAt(Rect(0, 0, 60, 60));
    RefPtr<Node> root = Node::create();
    root->addChild(frame);
    for (int step = 0; step < 12; ++step) {
        Color3B tint(uint8_t(255 - step * 13), uint8_t(167 + step * 7), uint8_t(243 - step * 3));
        frame->setColor(tint);
        const Image& image = render(root, 60, 60);
        ASSERT_TRUE(pixelIs(image, 30, 30, Color4B(tint.r, tint.g, tint.b, 255))) << "step " << step;
        ASSERT_TRUE(pixelIs(image, 2, 57, Color4B(tint.r, 0, 0, 255))) << "step " << step;
    }
}

TEST_F(PictureTest, AZoomingFrameWithAClearEdgeShowsItsWholeRimAtEveryStep)
{
    // Clear for 12 pixels, a rim of 10, clear inside: only the rim's pixels
    // are painted, and stretched from the settled size they still make a
    // rim about 10 × scale wide on every side.
    const std::vector<std::string> rows = picturetest::rimRows();
    RefPtr<NineSliceSprite> frame =
        NineSliceSprite::createWithTexture(Texture::create(pictureFromRows(rows)), Rect(24, 24, 16, 16));
    frame->setAnchorPoint(Vec2(0.5f, 0.5f));
    frame->setPreferredSize(Size(300, 200));
    frame->setPosition(200, 150);
    RefPtr<Node> root = Node::create();
    root->addChild(frame);
    frame->setSettledScale(1.2f, 1.2f);
    for (float scale : {1.2f, 1.0f, 1.07f, 1.15f, 1.3f}) {
        frame->setScale(scale);
        const Image& image = render(root, 400, 300, kBlue);
        // Across the middle of each side, from outside in: blue, red, blue.
        const int outerX = int(std::lround(200 - 150 * scale)), outerY = int(std::lround(150 - 100 * scale));
        const int clear = int(std::lround(12 * scale)), rim = int(std::lround(10 * scale));
        struct Probe {
            const char* side;
            int x, y, dx, dy;
        } probes[] = {{"left", outerX, 150, 1, 0},
                      {"right", 399 - outerX, 150, -1, 0},
                      {"bottom", 200, outerY, 0, 1},
                      {"top", 200, 299 - outerY, 0, -1}};
        for (const Probe& p : probes) {
            auto step = [&](int n) { return at(image, p.x + p.dx * n, p.y + p.dy * n); };
            EXPECT_TRUE(picturetest::channelDistance(step(clear - 2), kBlue) <= 2) << p.side << " at " << scale;
            for (int n = clear + 2; n < clear + rim - 2; ++n)
                EXPECT_TRUE(picturetest::channelDistance(step(n), kRed) <= 2)
                    << p.side << " at " << scale << ", " << n << " in";
            EXPECT_TRUE(picturetest::channelDistance(step(clear + rim + 2), kBlue) <= 2) << p.side << " at " << scale;
        }
    }
}
