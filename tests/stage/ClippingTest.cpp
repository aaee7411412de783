// Clipping nodes with drawn-rectangle stencils and the clipping layout:
// outside pixels stay untouched, the clip follows the nodes' transforms and
// ends with the subtree.
#include "PictureTest.h"

#include "stage/ClippingLayout.h"
#include "stage/ClippingNode.h"
#include "stage/DrawNode.h"
#include "stage/LayerColor.h"

using namespace stage;
using picturetest::PictureTest;

namespace {

const Color4B kRed(255, 0, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kBlack(0, 0, 0, 255);
const Color4F kWhite4F(1, 1, 1, 1);

// The rectangles are in the stencil's own space. The red layer is as large as the 100 x 100
// pictures rendered below, so under an unmoved node red shows exactly where the clip is open,
// while the stencil's white should not appear.
RefPtr<ClippingNode> clipWithRects(std::initializer_list<Rect> rects)
{
    RefPtr<DrawNode> stencil = DrawNode::create();
    for (const Rect& r : rects)
        stencil->drawSolidRect(r.origin, Vec2(r.getMaxX(), r.getMaxY()), kWhite4F);
    RefPtr<ClippingNode> clip = ClippingNode::create(stencil);
    clip->addChild(LayerColor::create(kRed, 100, 100));
    return clip;
}

// Checks every pixel centre: red inside one of `visible` (design space),
// black elsewhere; a one-unit band along each edge is not checked.
::testing::AssertionResult onlyInside(const Image& image, const std::vector<Rect>& visible)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x) {
            // A pixel is judged by its centre, so pixel 20 is tested at 20.5.
            Vec2 p(x + 0.5f, y + 0.5f);
            bool inside = false, near = false;
            for (const Rect& r : visible) {
                // For a rectangle spanning x from 20 to 60, inner runs from 21 to 59 and outer
                // from 19 to 61. In a row through its middle, the centre 20.5 is in outer only and
                // is skipped, 21.5 must be red and 18.5 must be black.
                Rect inner(r.getMinX() + 1, r.getMinY() + 1, r.size.width - 2, r.size.height - 2);
                Rect outer(r.getMinX() - 1, r.getMinY() - 1, r.size.width + 2, r.size.height + 2);
                // The flags gather over all rectangles, so the expected area is their union. A
                // pixel on the border of one rectangle but well inside another is still checked.
                inside = inside || inner.containsPoint(p);
                near = near || outer.containsPoint(p);
            }
            if (near && !inside)
                continue;
            Color4B expected = inside ? kRed : kBlack;
            // Design space counts y upwards and image rows count downwards, so y = 0 is read from
            // the last row, 99 in a picture 100 high.
            Color4B actual = image.getPixel(x, image.getHeight() - 1 - y);
            if (picturetest::channelDistance(actual, expected) > 2)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << picturetest::describe(actual) << ", expected "
                       << picturetest::describe(expected);
        }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(PictureTest, ClippingNodeHidesEverythingOutsideItsStencil)
{
    RefPtr<Node> root = Node::create();
    root->addChild(clipWithRects({Rect(20, 30, 40, 20)}));
    EXPECT_TRUE(onlyInside(render(root, 100, 100), {Rect(20, 30, 40, 20)}));
}

TEST_F(PictureTest, StencilRectanglesAddUpIncludingOverlaps)
{
    // Two separate rectangles and an overlapping pair: the clip is their union.
    RefPtr<Node> root = Node::create();
    root->addChild(clipWithRects({Rect(5, 5, 20, 20), Rect(60, 60, 30, 30), Rect(70, 10, 20, 20),
                                  Rect(80, 20, 15, 20)}));
    // Single points are checked here because they can name the overlap itself. At (85, 25) two
    // rectangles cover the pixel, and a stencil that toggled with each one would leave it black.
    const Image& image = render(root, 100, 100);
    EXPECT_TRUE(pixelIs(image, 15, 15, kRed));
    EXPECT_TRUE(pixelIs(image, 75, 75, kRed));
    EXPECT_TRUE(pixelIs(image, 85, 25, kRed));  // in both of the overlapping pair
    EXPECT_TRUE(pixelIs(image, 92, 35, kRed));
    EXPECT_TRUE(pixelIs(image, 40, 40, kBlack));
    // This point lies in the bounding box of the overlapping pair (70..95, 10..40) but in neither
    // rectangle, so a clip made from the bounds would show it red.
    EXPECT_TRUE(pixelIs(image, 75, 35, kBlack));
}

TEST_F(PictureTest, StencilIsPlacedInItsOwnSpaceUnderTheClippingNode)
{
    RefPtr<ClippingNode> clip = clipWithRects({Rect(0, 0, 10, 10)});
    clip->getStencil()->setPosition(30, 20);  // stencil's own offset
    clip->setPosition(10, 5);                 // the clipping node moves its stencil too
    // Scale applies before the node's position: 30 * 2 + 10 = 70 across, 20 * 2 + 5 = 45 up, and a
    // side of 10 * 2 = 20. The red layer grows with its parent and still covers that square.
    clip->setScale(2);
    RefPtr<Node> root = Node::create();
    root->addChild(clip);
    // Stencil square: clip space (30..40, 20..30) scaled by 2, then moved by (10, 5).
    EXPECT_TRUE(onlyInside(render(root, 100, 100), {Rect(70, 45, 20, 20)}));
}

TEST_F(PictureTest, ClipEndsWithTheClippingNodesSubtree)
{
    RefPtr<Node> root = Node::create();
    root->addChild(clipWithRects({Rect(0, 0, 10, 10)}));
    // The sibling is added after the clipping node and lies wholly outside its stencil. A clip
    // left in force after the subtree would make it disappear.
    RefPtr<LayerColor> sibling = LayerColor::create(kBlue, 20, 20);
    sibling->setPosition(50, 50);
    root->addChild(sibling);
    const Image& image = render(root, 100, 100);
    EXPECT_TRUE(pixelIs(image, 5, 5, kRed));
    EXPECT_TRUE(pixelIs(image, 60, 60, kBlue));
}

TEST_F(PictureTest, EmptyStencilHidesAllAndNoStencilHidesNothing)
{
    RefPtr<Node> root = Node::create();
    // A stencil with nothing drawn in it differs from no stencil at all: the first leaves no
    // opening, the second does not clip. The two nodes fill separate halves of the picture, so one
    // render shows both cases.
    RefPtr<ClippingNode> empty = ClippingNode::create(DrawNode::create());
    empty->addChild(LayerColor::create(kRed, 50, 100));
    root->addChild(empty);
    RefPtr<ClippingNode> none = ClippingNode::create();
    RefPtr<LayerColor> shown = LayerColor::create(kBlue, 50, 100);
    shown->setPosition(50, 0);
    none->addChild(shown);
    root->addChild(none);
    const Image& image = render(root, 100, 100);
    EXPECT_TRUE(pixelIs(image, 25, 50, kBlack));
    EXPECT_TRUE(pixelIs(image, 75, 50, kBlue));
}

TEST_F(PictureTest, RedrawnStencilMovesTheClip)
{
    // The focus frame's clip follows the list the focus is in: the stencil
    // is cleared and drawn again.
    RefPtr<ClippingNode> clip = clipWithRects({Rect(0, 0, 30, 30)});
    RefPtr<Node> root = Node::create();
    root->addChild(clip);
    EXPECT_TRUE(onlyInside(render(root, 100, 100), {Rect(0, 0, 30, 30)}));
    // Without the clear, the new rectangle would be added to the old one and the clip would be
    // open in both places. The stencil is changed in place, so the next render must pick it up
    // without a new clipping node.
    clip->getStencil()->clear();
    clip->getStencil()->drawSolidRect(Vec2(50, 50), Vec2(100, 100), kWhite4F);
    EXPECT_TRUE(onlyInside(render(root, 100, 100), {Rect(50, 50, 50, 50)}));
}

TEST_F(PictureTest, InvertedClippingShowsOnlyOutsideTheStencil)
{
    // The rectangles share the area from 40 to 50 on both axes, where (45, 45) lies. It must stay
    // hidden like the rest of the stencil, so inversion applies to the union and not to each
    // rectangle in turn.
    RefPtr<ClippingNode> clip = clipWithRects({Rect(20, 20, 30, 30), Rect(40, 40, 30, 30)});
    clip->setInverted(true);
    RefPtr<Node> root = Node::create();
    root->addChild(clip);
    const Image& image = render(root, 100, 100);
    EXPECT_TRUE(pixelIs(image, 10, 10, kRed));
    EXPECT_TRUE(pixelIs(image, 30, 30, kBlack));
    EXPECT_TRUE(pixelIs(image, 45, 45, kBlack));  // in both stencil rectangles
    EXPECT_TRUE(pixelIs(image, 65, 65, kBlack));
    EXPECT_TRUE(pixelIs(image, 90, 90, kRed));
}

TEST_F(PictureTest, ClippingLayoutClipsToItsContentSizeOnlyWhenEnabled)
{
    RefPtr<ClippingLayout> layout = ClippingLayout::create();
    layout->setContentSize(Size(40, 30));
    layout->setPosition(10, 20);
    RefPtr<LayerColor> content = LayerColor::create(kRed, 100, 100);
    // The offset cancels the layout's position, so the content covers the picture from (0, 0).
    // Unclipped, everything is red; clipped, only the layout's own 40 x 30 area at (10, 20)
    // remains.
    content->setPosition(-10, -20);
    layout->addChild(content);
    RefPtr<Node> root = Node::create();
    root->addChild(layout);

    EXPECT_FALSE(layout->isClippingEnabled());
    EXPECT_TRUE(onlyInside(render(root, 100, 100), {Rect(0, 0, 100, 100)}));
    layout->setClippingEnabled(true);
    EXPECT_TRUE(onlyInside(render(root, 100, 100), {Rect(10, 20, 40, 30)}));
}

TEST_F(PictureTest, ClippingLayoutBackgroundFillsItsRectangle)
{
    RefPtr<ClippingLayout> layout = ClippingLayout::create();
    layout->setContentSize(Size(40, 30));
    layout->setBackGroundColorType(ClippingLayout::BackgroundColorType::Solid);
    layout->setBackGroundColor(Color3B(0, 0, 255));
    // Blue at opacity 128 over black gives 255 * 128 / 255 = 128 in the blue channel. Clipping has
    // not been switched on in this test, so the background must keep to the content size by
    // itself.
    layout->setBackGroundColorOpacity(128);
    RefPtr<Node> root = Node::create();
    root->addChild(layout);
    const Image& image = render(root, 100, 100);
    EXPECT_TRUE(pixelIs(image, 20, 15, Color4B(0, 0, 128, 255)));
    EXPECT_TRUE(pixelIs(image, 60, 15, kBlack));
}

TEST_F(PictureTest, NestedClipsIntersect)
{
    // A scroll list (clipping layout) inside the focus frame's clip.
    RefPtr<ClippingNode> outer = ClippingNode::create(DrawNode::create());
    outer->getStencil()->drawSolidRect(Vec2(0, 0), Vec2(60, 60), kWhite4F);
    RefPtr<ClippingLayout> inner = ClippingLayout::create();
    inner->setClippingEnabled(true);
    inner->setContentSize(Size(60, 60));
    inner->setPosition(30, 30);
    RefPtr<LayerColor> content = LayerColor::create(kRed, 100, 100);
    // The content starts at the world origin again, since 30 - 30 = 0, and so covers the picture.
    // The outer clip spans 0..60 and the inner one 30..90, leaving 30..60 on both axes; if the
    // inner clip replaced the outer, red would reach 90.
    content->setPosition(-30, -30);
    inner->addChild(content);
    outer->addChild(inner);
    RefPtr<Node> root = Node::create();
    root->addChild(outer);
    EXPECT_TRUE(onlyInside(render(root, 100, 100), {Rect(30, 30, 30, 30)}));
}

TEST_F(PictureTest, NodesOutsideTheClipAreNotDrawnAtAll)
{
    // Items of a long list far outside its clip cost nothing.
    Image image;
    image.initWithColor(100, 100, kBlack);
    // The context is used directly, without nodes, because its draw count tells a rectangle that
    // was skipped from one that was drawn and then clipped away; the pixels would look the same.
    RenderContext context(image);
    context.pushClip(AffineTransform::identity(), Rect(0, 0, 50, 50));
    context.fillRect(AffineTransform::identity(), Rect(60, 60, 10, 10), kRed);
    EXPECT_EQ(context.getDrawCount(), 0u);
    // This rectangle spans 40..60 and so straddles the clip's edge at 50. Partial overlap must
    // still count as a draw.
    context.fillRect(AffineTransform::identity(), Rect(40, 40, 20, 20), kRed);
    EXPECT_EQ(context.getDrawCount(), 1u);
    context.popClip();
    // The same rectangle that was skipped before is drawn once the clip is popped, so the skipping
    // depended on the clip and not on the rectangle.
    context.fillRect(AffineTransform::identity(), Rect(60, 60, 10, 10), kRed);
    EXPECT_EQ(context.getDrawCount(), 2u);
}
