// Repainting only what changed: a scripted scene that exercises every kind
// of change a node can make (moves, turns, scaling, fades, tints, texts,
// pictures, shapes, stencils, visibility, z-order, removal and arrival,
// cascading values, widgets, transitions, the notification node) is drawn
// after every frame both ways, at the design size and scaled, and every
// pixel must agree. Also: a frame in which nothing changed paints nothing,
// and a small change paints a small part of the picture.
#include "PictureTest.h"
#include "RepaintCheck.h"
#include "ScratchDirectory.h"

#include "stage/CheckBox.h"
#include "stage/DamageTracker.h"
#include "stage/ClippingLayout.h"
#include "stage/ClippingNode.h"
#include "stage/Director.h"
#include "stage/DrawNode.h"
#include "stage/EditBox.h"
#include "stage/Fade.h"
#include "stage/Label.h"
#include "stage/LayerColor.h"
#include "stage/Move.h"
#include "stage/RenderContext.h"
#include "stage/NineSliceSprite.h"
#include "stage/RepeatForever.h"
#include "stage/Rotate.h"
#include "stage/Scale.h"
#include "stage/Scene.h"
#include "stage/Sequence.h"
#include "stage/Sprite.h"
#include "stage/Texture.h"
#include "stage/Tint.h"
#include "stage/Transition.h"
#include "stage/VideoView.h"
#include "stage/Zoom.h"
#include "stage/Ease.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace stage;

namespace {

const char* kFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// A picture with detail everywhere, so that any misplaced pixel shows.
Image patterned(int width, int height, int seed, bool withHole = false)
{
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            bool hole = withHole && x > width / 4 && x < width * 3 / 4 && y > height / 4 && y < height * 3 / 4;
            p[0] = uint8_t((x * 7 + seed * 31) % 256);
            p[1] = uint8_t((y * 5 + seed * 17) % 256);
            p[2] = uint8_t(((x / 8) ^ (y / 8)) & 1 ? 220 : 40);
            p[3] = hole ? 0 : uint8_t(withHole ? 160 + (x + y) % 96 : 255);
        }
    Image image;
    image.initWithRawData(rgba.data(), width, height);
    return image;
}

RefPtr<Texture> texture(int width, int height, int seed, bool withHole = false)
{
    return Texture::create(patterned(width, height, seed, withHole));
}

RefPtr<Sprite> sprite(int width, int height, int seed, bool withHole = false)
{
    return Sprite::createWithTexture(texture(width, height, seed, withHole));
}

class RepaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Director& d = Director::getInstance();
        d.reset();
        d.useVirtualClock();
        scene = Scene::create();
        d.runWithScene(scene);
    }
    void TearDown() override { Director::getInstance().reset(); }

    // A patterned sprite in the scene; a full-screen one as background.
    RefPtr<Sprite> add(int width, int height, int seed, Vec2 position, int z = 0)
    {
        RefPtr<Sprite> made = sprite(width, height, seed);
        made->setPosition(position);
        scene->addChild(made, z);
        return made;
    }
    // A patterned sprite under an inverted clip: drawn into a layer, with
    // the stencil's rectangle cut out of it afterwards.
    struct Holed {
        RefPtr<DrawNode> stencil;
        RefPtr<Sprite> sprite;
    };
    Holed addHoled(const Rect& hole, Size size, int seed, Vec2 position, int z)
    {
        Holed made{DrawNode::create(), sprite(int(size.width), int(size.height), seed)};
        made.stencil->drawSolidRect(hole.origin, Vec2(hole.getMaxX(), hole.getMaxY()), Color4F(1, 1, 1, 1));
        RefPtr<ClippingNode> inverted = ClippingNode::create(made.stencil);
        inverted->setInverted(true);
        scene->addChild(inverted, z);
        made.sprite->setPosition(position);
        inverted->addChild(made.sprite);
        return made;
    }
    void addBackground()
    {
        RefPtr<Sprite> background = add(1920, 1080, 1, Vec2(0, 0));
        background->setAnchorPoint(Vec2(0, 0));
    }

    RefPtr<Scene> scene;
    ScratchDirectory scratch;
};

// The director's frame drawn by a context that takes nothing from earlier
// frames: a part of the frame, even all of it, is drawn without kept layers.
Image drawnAfresh(int width, int height)
{
    Image fresh;
    fresh.initWithColor(width, height, Color4B(0, 0, 0, 255));
    RenderContext context(fresh, Director::getInstance().getDesignResolutionSize());
    context.limitTo(RenderContext::PixelBox{0, 0, width, height});
    context.clear(Color4B(0, 0, 0, 255));
    Director::getInstance().drawScene(context);
    return fresh;
}

int differingPixels(const Image& a, const Image& b)
{
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            differing += (a.getPixel(x, y) == b.getPixel(x, y)) ? 0 : 1;
    return differing;
}

// Runs `frames` frames; before frame i, what `at` holds for i happens. Every
// frame is checked at the design size and at two scaled sizes.
void runChecked(int frames, const std::map<int, std::function<void()>>& at, std::vector<RepaintCheck*> checks)
{
    for (int i = 0; i < frames; ++i) {
        auto step = at.find(i);
        if (step != at.end())
            step->second();
        Director::getInstance().mainLoopStep();
        for (RepaintCheck* check : checks)
            ASSERT_TRUE(check->sameAsFullRedraw("frame " + std::to_string(i)));
    }
}

TEST_F(RepaintTest, EveryKindOfChangeLooksAsInAFullRedraw)
{
    addBackground();

    // A sprite that moves, turns, grows, fades and takes a tint, at
    // positions between pixels.
    RefPtr<Sprite> mover = add(120, 90, 2, Vec2(300.3f, 700.6f), 5);
    mover->runAction(Move::by(1.0f, Vec2(410.7f, -123.4f)));
    mover->runAction(Sequence::create({Rotate::by(0.5f, 37), Scale::to(0.4f, 1.3f, 0.8f), Fade::to(0.3f, 90),
                                       Tint::to(0.3f, Color3B(200, 120, 60)), Fade::in(0.2f)}));

    // Texts: one in a box whose string and colour change, one without a box
    // whose accents reach past its logical box.
    RefPtr<Label> boxed = Label::createWithTTF("星际远征 Racing", kFont, 40, Size(400, 60), TextHAlignment::Center,
                                               TextVAlignment::Center);
    boxed->setPosition(960, 200);
    scene->addChild(boxed, 6);
    RefPtr<Label> free = Label::createWithTTF("ÅÉgjŷ Quiz", kFont, 52);
    free->setPosition(1500.5f, 900.25f);
    scene->addChild(free, 6);

    // A frame with a transparent centre whose size and tint change.
    RefPtr<NineSliceSprite> frame = NineSliceSprite::createWithTexture(texture(120, 120, 3, true), Rect(30, 30, 60, 60));
    frame->setPreferredSize(Size(300, 200));
    frame->setPosition(700, 500);
    scene->addChild(frame, 7);
    frame->runAction(RepeatForever::create(
        Sequence::create({Tint::to(0.2f, Color3B(97, 167, 243)), Tint::to(0.2f, Color3B::white())})));

    // A list clipped by a stencil, whose items cross its edge; the stencil
    // moves later, and goes empty.
    RefPtr<DrawNode> stencil = DrawNode::create();
    stencil->drawSolidRect(Vec2(100, 100), Vec2(600, 400), Color4F(1, 1, 1, 1));
    RefPtr<ClippingNode> clip = ClippingNode::create(stencil);
    scene->addChild(clip, 3);
    RefPtr<Node> list = Node::create();
    clip->addChild(list);
    std::vector<RefPtr<Sprite>> items;
    for (int i = 0; i < 6; ++i) {
        RefPtr<Sprite> item = sprite(140, 100, 10 + i);
        item->setPosition(150 + 160.0f * float(i % 3), 180 + 150.0f * float(i / 3));
        list->addChild(item);
        items.push_back(item);
    }
    list->runAction(Move::by(1.2f, Vec2(-90.5f, 130.25f)));

    // An inverted clip: a hole where the stencil is.
    const Holed holedLayer = addHoled(Rect(1250, 150, 100, 100), Size(260, 200), 20, Vec2(1300, 200), 3);
    const RefPtr<DrawNode>& holeStencil = holedLayer.stencil;

    // A clipping layout with a background colour and a child running out of it.
    RefPtr<ClippingLayout> layout = ClippingLayout::create();
    layout->setContentSize(Size(300, 160));
    layout->setPosition(1500, 400);
    layout->setClippingEnabled(true);
    layout->setBackGroundColorType(ClippingLayout::BackgroundColorType::Solid);
    layout->setBackGroundColor(Color3B(30, 60, 90));
    layout->setBackGroundColorOpacity(200);
    scene->addChild(layout, 4);
    RefPtr<Sprite> runner = sprite(80, 80, 21);
    runner->setPosition(40, 80);
    layout->addChild(runner);
    runner->runAction(Move::by(1.0f, Vec2(330, 0)));

    // Shapes: an outline and a line that move, a polygon drawn anew.
    RefPtr<DrawNode> shapes = DrawNode::create();
    shapes->drawRect(Vec2(0, 0), Vec2(120, 80), Color4F(1, 1, 0, 1));
    shapes->drawLine(Vec2(0, 0), Vec2(200, 30), Color4F(0, 1, 1, 1), 5);
    shapes->setPosition(1100.5f, 650.5f);
    scene->addChild(shapes, 8);
    shapes->runAction(Move::by(0.8f, Vec2(-60, 40)));

    // A group that fades as a whole, and a dimming layer.
    RefPtr<Node> group = Node::create();
    group->setCascadeOpacityEnabled(true);
    group->setCascadeColorEnabled(true);
    group->setPosition(200, 950);
    scene->addChild(group, 9);
    for (int i = 0; i < 3; ++i) {
        RefPtr<Sprite> member = sprite(90, 60, 30 + i);
        member->setPosition(110.0f * float(i), 0);
        group->addChild(member);
    }
    RefPtr<LayerColor> dim = LayerColor::create(Color4B(0, 0, 0, 140));
    dim->setVisible(false);
    scene->addChild(dim, 20);

    // Two overlapping sprites that swap places in z.
    RefPtr<Sprite> under = sprite(200, 200, 40);
    under->setPosition(1600, 150);
    scene->addChild(under, 10);
    RefPtr<Sprite> over = sprite(200, 200, 41);
    over->setPosition(1680, 220);
    scene->addChild(over, 11);

    // Widgets: a text field with a nine-slice background, a check box and a
    // playing video view.
    RefPtr<NineSliceSprite> fieldBackground =
        NineSliceSprite::createWithTexture(texture(60, 60, 52, true), Rect(20, 20, 20, 20));
    RefPtr<EditBox> field = EditBox::create(Size(360, 70), fieldBackground.get());
    ASSERT_NE(field, nullptr);
    field->setPosition(500, 80);
    field->setPlaceholder("手机号");
    scene->addChild(field, 12);
    const std::string boxFile = scratch.file("box.png"), tickFile = scratch.file("tick.png");
    ASSERT_TRUE(patterned(60, 60, 50).savePng(boxFile));
    ASSERT_TRUE(patterned(40, 40, 51, true).savePng(tickFile));
    RefPtr<CheckBox> check = CheckBox::create(boxFile, tickFile);
    ASSERT_NE(check, nullptr);
    check->setPosition(900, 80);
    scene->addChild(check, 12);
    RefPtr<VideoView> video = VideoView::create();
    video->setContentSize(Size(320, 180));
    video->setPosition(1200, 900);
    video->setURL("sim-video://trailer?length=3");
    scene->addChild(video, 12);
    video->play();

    // A toast-like label above every scene.
    RefPtr<Node> notification = Node::create();
    Director::getInstance().setNotificationNode(notification);
    RefPtr<Label> toast = Label::createWithTTF("请登录账号！", kFont, 36);
    toast->setPosition(960, 60);
    notification->addChild(toast);
    toast->runAction(Move::by(0.5f, Vec2(0, 80)));

    RefPtr<Scene> other = Scene::create();
    RefPtr<Sprite> otherBackground = sprite(1920, 1080, 60);
    otherBackground->setAnchorPoint(Vec2(0, 0));
    other->addChild(otherBackground);
    RefPtr<Sprite> otherItem = sprite(300, 300, 61);
    otherItem->setPosition(960, 540);
    other->addChild(otherItem);

    std::map<int, std::function<void()>> at = {
        // Zooms as the focus makes them: the frame and an item growing, an
        // item shrinking back, one stopped short.
        {2, [&] { frame->runAction(Zoom::create(Ease::sineOut(Scale::to(0.2f, 1.1f)), 1.1f, 1.1f)); }},
        {3, [&] { items[3]->runAction(Zoom::create(Ease::sineOut(Scale::to(0.2f, 1.1f)), 1.1f, 1.1f)); }},
        {4, [&] { under->runAction(Zoom::create(Scale::to(0.3f, 1.25f), 1.25f, 1.25f)); }},
        {7, [&] { under->stopAllActions(); }},
        {16, [&] { items[3]->runAction(Zoom::create(Ease::backOut(Scale::to(0.2f, 1.0f)), 1.0f, 1.0f)); }},
        {5, [&] { boxed->setString("王者对决"); }},
        {8, [&] { boxed->setTextColor(Color4B(255, 220, 60, 255)); }},
        {10, [&] { frame->setPreferredSize(Size(340, 230)); }},
        {12, [&] { items[1]->setTexture(texture(140, 100, 70).get()); }},
        {14, [&] { items[4]->setGreyMode(true); }},
        {16, [&] { items[2]->setFlippedX(true); }},
        {18, [&] { dim->setVisible(true); }},
        {20, [&] { dim->runAction(Fade::to(0.2f, 60)); }},
        {22, [&] { group->runAction(Fade::to(0.3f, 80)); }},
        {24, [&] { group->runAction(Tint::to(0.3f, Color3B(120, 255, 120))); }},
        {26, [&] { over->setLocalZOrder(9); }},
        {28, [&] { field->setText("13800138000"); }},
        {30, [&] { check->setSelected(true); }},
        {32, [&] {
             stencil->clear();
             stencil->drawSolidRect(Vec2(200, 150), Vec2(700, 420), Color4F(1, 1, 1, 1));
         }},
        {34, [&] { stencil->setPosition(-40, 20); }},
        {36, [&] { holeStencil->clear(); }},
        {38, [&] { holeStencil->drawSolidRect(Vec2(1200, 120), Vec2(1300, 220), Color4F(1, 1, 1, 1)); }},
        {40, [&] { list->removeChild(items[0].get()); }},
        {42, [&] { scene->addChild(items[0].get(), 30); }},
        {44, [&] { group->setVisible(false); }},
        {46, [&] { group->getChildren()[0]->setPosition(-50, -30); }},
        {48, [&] { group->setVisible(true); }},
        {50, [&] { layout->setClippingEnabled(false); }},
        {52, [&] { layout->setBackGroundColor(Color3B(90, 30, 30)); }},
        {54, [&] { free->setVisible(false); }},
        {56, [&] { dim->setVisible(false); }},
        {58, [&] { stencil->clear(); }},
        {60, [&] { scene->removeChild(frame.get()); }},
        {62, [&] { Director::getInstance().setNotificationNode(nullptr); }},
        {64, [&] { Director::getInstance().replaceScene(Transition::createCrossFade(0.3f, other)); }},
        {90, [&] { otherItem->runAction(Move::by(0.3f, Vec2(200, 0))); }},
        {100, [&] { Director::getInstance().replaceScene(Transition::createFade(0.3f, scene, Color3B(0, 0, 40))); }},
        {140, [&] { mover->setPosition(100, 100); }},
    };
    RepaintCheck full{1920, 1080};
    RepaintCheck half{960, 540};
    RepaintCheck odd{1366, 768};
    runChecked(150, at, {&full, &half, &odd});
    // The comparison means something only if most frames were repainted in parts.
    for (RepaintCheck* check : {&full, &half, &odd})
        EXPECT_LT(check->meanPaintedShare(), 0.6);
}

TEST_F(RepaintTest, AnOpaquePictureHidesTheClearOnlyWhereItCoversTheWholeChange)
{
    // No background: the black under a change is painted only where no
    // opaque picture covers the changed part; a picture covering it wholly
    // replaces every pixel, one that covers it partly does not.
    RefPtr<Sprite> panel = add(800, 600, 2, Vec2(960, 540));
    RefPtr<Sprite> inside = add(60, 60, 3, Vec2(900, 500), 1);
    RefPtr<Sprite> crossing = add(90, 70, 4, Vec2(1300, 700), 1);
    RefPtr<Sprite> halfPanel = add(300, 200, 5, Vec2(300, 300));
    RefPtr<Sprite> fading = add(120, 120, 6, Vec2(420, 300), 1);
    inside->runAction(Move::by(0.3f, Vec2(40.5f, -20.25f)));
    crossing->runAction(Move::by(0.4f, Vec2(120, 30)));
    fading->runAction(Fade::to(0.3f, 40));
    RepaintCheck full{1920, 1080};
    RepaintCheck odd{1366, 768};
    runChecked(30, {{20, [&] { panel->setOpacity(200); }}, {25, [&] { panel->setVisible(false); }}}, {&full, &odd});
}

TEST_F(RepaintTest, OpaquePicturesLeaveOutOnlyWhatTheyReplace)
{
    // Large changes are measured for what opaque pictures cover; each of
    // these covers the background in a way that must not hide it: cut by a
    // slanted stencil, inside a fading group, half transparent, zooming,
    // partly off screen, and one that a translucent picture lies over.
    addBackground();
    RefPtr<DrawNode> slant = DrawNode::create();
    slant->drawSolidPoly({Vec2(100, 100), Vec2(700, 160), Vec2(640, 600), Vec2(160, 520)}, Color4F(1, 1, 1, 1));
    RefPtr<ClippingNode> clip = ClippingNode::create(slant);
    scene->addChild(clip, 2);
    RefPtr<Sprite> clipped = sprite(500, 400, 3);
    clipped->setPosition(400, 350);
    clip->addChild(clipped);
    RefPtr<Node> group = Node::create();
    group->setCascadeOpacityEnabled(true);
    scene->addChild(group, 2);
    RefPtr<Sprite> grouped = sprite(400, 300, 4);
    grouped->setPosition(1100, 300);
    group->addChild(grouped);
    RefPtr<Sprite> faint = add(300, 300, 5, Vec2(1500, 700), 2);
    faint->setOpacity(120);
    RefPtr<Sprite> zooming = add(420, 260, 6, Vec2(700, 800), 2);
    RefPtr<Sprite> edge = add(400, 400, 7, Vec2(1900, 1050), 2);
    RefPtr<Sprite> above = sprite(200, 200, 8, true);
    above->setPosition(700, 800);
    scene->addChild(above, 3);
    // Drawn into a layer with a hole cut out of it afterwards.
    const RefPtr<Sprite> holed = addHoled(Rect(1250, 500, 100, 100), Size(500, 400), 9, Vec2(1300, 550), 2).sprite;
    std::map<int, std::function<void()>> at = {
        {8, [&] { holed->runAction(Move::by(0.2f, Vec2(30, 20))); }},
        {1, [&] { group->runAction(Fade::to(0.3f, 100)); }},
        {2, [&] { zooming->runAction(Zoom::create(Ease::sineOut(Scale::to(0.2f, 1.1f)), 1.1f, 1.1f)); }},
        {3, [&] { clipped->runAction(Move::by(0.3f, Vec2(60, -40))); }},
        {4, [&] { edge->runAction(Move::by(0.3f, Vec2(-80, -60))); }},
        {6, [&] { faint->runAction(Move::by(0.3f, Vec2(-200, 0))); }},
        {20, [&] { zooming->runAction(Zoom::create(Ease::backOut(Scale::to(0.2f, 1.0f)), 1.0f, 1.0f)); }},
    };
    RepaintCheck full{1920, 1080};
    RepaintCheck odd{1366, 768};
    runChecked(40, at, {&full, &odd});
}

TEST_F(RepaintTest, ALayerKeptForACrossFadeDrawsWhatAFreshOneDraws)
{
    // A renderer keeps the cross-fade's layer from frame to frame; what the
    // last frame left in it must never show, while both scenes change. The
    // leaving scene has no background hiding the layer's old pixels.
    RefPtr<Sprite> leaving = add(200, 150, 2, Vec2(600, 400), 1);
    RefPtr<Scene> other = Scene::create();
    RefPtr<Sprite> arriving = sprite(300, 300, 61);
    arriving->setPosition(960, 540);
    other->addChild(arriving);
    // Drawn last under the layer, turned: the layer must not take its matrix.
    RefPtr<Sprite> turned = sprite(80, 60, 62);
    turned->setPosition(400.5f, 300.25f);
    turned->setRotation(30);
    other->addChild(turned, 5);
    Director& director = Director::getInstance();
    director.mainLoopStep();
    director.replaceScene(Transition::createCrossFade(0.5f, other));
    Renderer renderer(960, 540);
    for (int frame = 0; frame < 12; ++frame) {
        leaving->setPosition(600 + 37.5f * float(frame), 400 - 20.25f * float(frame));
        arriving->setScale(1 + 0.05f * float(frame));
        director.mainLoopStep();
        ASSERT_TRUE(director.isInTransition());
        const Image& kept = renderer.renderFrame();
        ASSERT_EQ(differingPixels(kept, drawnAfresh(960, 540)), 0) << "frame " << frame;
    }
}

TEST_F(RepaintTest, AStillLeavingSceneIsCompositedAsDrawnUntilItChanges)
{
    // The scene leaving a cross-fade is drawn into a layer once and only
    // composited while it stays the same; each kind of change it can make,
    // a picture it shows receiving its pixels included, draws it again.
    // Pixels for the arriving scene alone leave the layer as it is. Held to
    // a drawing of the same frame that keeps nothing.
    RefPtr<Sprite> leaving = add(300, 200, 3, Vec2(500, 400));
    RefPtr<Sprite> corner = add(200, 150, 4, Vec2(1200, 700), 1);
    RefPtr<Texture> arriving = Texture::createAwaiting(160, 120);
    RefPtr<Sprite> decoded = Sprite::createWithTexture(arriving);
    decoded->setPosition(300, 800);
    scene->addChild(decoded, 2);
    RefPtr<Label> text = Label::createWithTTF("离开的画面", kFont, 40);
    text->setPosition(900, 250);
    scene->addChild(text, 3);
    RefPtr<Scene> other = Scene::create();
    RefPtr<Sprite> under = sprite(300, 300, 61);
    under->setPosition(960, 540);
    other->addChild(under);
    RefPtr<Texture> arrivingBelow = Texture::createAwaiting(200, 100);
    RefPtr<Sprite> decodedBelow = Sprite::createWithTexture(arrivingBelow);
    decodedBelow->setPosition(1400, 300);
    other->addChild(decodedBelow, 1);
    Director& director = Director::getInstance();
    director.mainLoopStep();
    director.replaceScene(Transition::createCrossFade(1.0f, other));
    // Pixels handed over in place: no node is marked, the whole screen is
    // reported changed.
    auto hand = [](Texture& awaited, int seed) {
        ASSERT_TRUE(awaited.receive(patterned(awaited.getPixelsWide(), awaited.getPixelsHigh(), seed)));
        DamageTracker::getInstance().addPicturesArrived();
    };
    const std::map<int, std::function<void()>> at = {
        {3, [&] { leaving->setPosition(560, 380); }},
        {5, [&] { text->setString("另一段文字"); }},
        {7, [&] { corner->setVisible(false); }},
        {9, [&] { leaving->setTexture(texture(300, 200, 9).get()); }},
        {11, [&] { hand(*arriving, 5); }},
        {13, [&] { decoded->setOpacity(120); }},
        {15, [&] { under->setPosition(1000, 500); }},
        {17, [&] { hand(*arrivingBelow, 6); }},
    };
    Renderer renderer(960, 540);
    std::vector<size_t> drawCounts;
    for (int frame = 0; frame < 20; ++frame) {
        auto step = at.find(frame);
        if (step != at.end())
            step->second();
        director.mainLoopStep();
        ASSERT_TRUE(director.isInTransition());
        const Image& kept = renderer.renderFrame();
        drawCounts.push_back(renderer.getLastDrawCount());
        ASSERT_EQ(differingPixels(kept, drawnAfresh(960, 540)), 0) << "frame " << frame;
    }
    // Still frames draw only the arriving scene and the layer; so do the
    // ones after the arriving scene's picture came.
    EXPECT_LT(drawCounts[2], drawCounts[0]);
    EXPECT_LT(drawCounts[4], drawCounts[3]);
    EXPECT_LT(drawCounts[12], drawCounts[11]);
    EXPECT_LT(drawCounts[17], drawCounts[11]) << "the leaving scene does not show the picture that came";
}

TEST_F(RepaintTest, ALeavingSceneThatKeepsChangingIsDrawnAgainOnlyWhereItDoes)
{
    // A leaving home page: a background, rows of posters, a focus frame
    // changing colour every frame, and a turned picture across the frame's
    // edge, which a part cut through it draws inexactly. Every frame is held
    // to a drawing that keeps nothing, at a size that rounds the boxes.
    addBackground();
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 8; ++i)
            add(180, 240, 10 + 8 * row + i, Vec2(200 + 210 * float(i), 250 + 300 * float(row)), 1);
    RefPtr<Sprite> focus = add(200, 260, 30, Vec2(620, 600), 2);
    RefPtr<Sprite> turned = add(90, 70, 31, Vec2(700, 460), 3);
    turned->setRotation(25);
    RefPtr<Scene> other = Scene::create();
    RefPtr<Sprite> arriving = sprite(300, 300, 61);
    arriving->setPosition(960, 540);
    other->addChild(arriving);
    Director& director = Director::getInstance();
    director.mainLoopStep();
    director.replaceScene(Transition::createCrossFade(1.0f, other));
    Renderer renderer(1366, 768);
    std::vector<size_t> drawCounts;
    for (int frame = 0; frame < 14; ++frame) {
        focus->setColor(frame % 2 ? Color3B(97, 167, 243) : Color3B(255, 255, 255));
        if (frame == 9)
            turned->setRotation(40);
        director.mainLoopStep();
        ASSERT_TRUE(director.isInTransition());
        const Image& kept = renderer.renderFrame();
        drawCounts.push_back(renderer.getLastDrawCount());
        ASSERT_EQ(differingPixels(kept, drawnAfresh(1366, 768)), 0) << "frame " << frame;
    }
    // The first frame draws the leaving scene whole, the others what
    // changed in it: the pictures under the frame's rectangle (in a pass
    // over each part), not all 27. The turn, at frame 9, repaints where the
    // picture was and where it is.
    for (int frame = 1; frame < 14; ++frame) {
        if (frame == 9)
            continue;
        EXPECT_LT(drawCounts[size_t(frame)] * 2, drawCounts[0]) << "frame " << frame;
    }
}

TEST_F(RepaintTest, AFrameWhosePicturesArriveLaterLeavesNoTraceWhenItMoves)
{
    // A nine-slice frame whose picture (clear for its outer 12 pixels) is
    // awaited: drawn clear, it covers nothing; once the pixels are there it
    // covers its rim, which must be repainted where it was when it moves.
    addBackground();
    RefPtr<Texture> awaited = Texture::createAwaiting(64, 64);
    RefPtr<NineSliceSprite> frame = NineSliceSprite::createWithTexture(awaited.get(), Rect(24, 24, 16, 16));
    frame->setPreferredSize(Size(400, 300));
    frame->setPosition(700, 500);
    scene->addChild(frame, 3);
    RepaintCheck check;
    Director::getInstance().mainLoopStep();
    ASSERT_TRUE(check.sameAsFullRedraw("awaited"));
    ASSERT_TRUE(awaited->receive(picturetest::pictureFromRows(picturetest::rimRows())));
    DamageTracker::getInstance().addPicturesArrived();
    Director::getInstance().mainLoopStep();
    ASSERT_TRUE(check.sameAsFullRedraw("arrived"));
    frame->setPosition(900, 420);
    Director::getInstance().mainLoopStep();
    ASSERT_TRUE(check.sameAsFullRedraw("moved"));
}

TEST_F(RepaintTest, AGlowingFrameRepaintsOnlyTheRimItCovers)
{
    // A focus frame's picture: clear for its outer 12 pixels, a rim of 10,
    // clear inside; breathing and zooming over a patterned background.
    const std::vector<std::string> rows = picturetest::rimRows();
    addBackground();
    RefPtr<NineSliceSprite> frame =
        NineSliceSprite::createWithTexture(Texture::create(picturetest::pictureFromRows(rows)), Rect(24, 24, 16, 16));
    frame->setPreferredSize(Size(400, 300));
    frame->setPosition(700.5f, 500.25f);
    scene->addChild(frame, 3);
    RepaintCheck check;
    for (int i = 0; i < 3; ++i) {
        Director::getInstance().mainLoopStep();
        ASSERT_TRUE(check.sameAsFullRedraw("still " + std::to_string(i)));
    }
    // A new colour repaints the rim's band and not its clear outer edge.
    frame->setColor(Color3B(97, 167, 243));
    Director::getInstance().mainLoopStep();
    ASSERT_TRUE(check.sameAsFullRedraw("tinted"));
    const double outer = 400.0 * 300.0 - 352.0 * 252.0;  // the band without its clear edge
    EXPECT_LT(check.changes().getLastPaintedShare(), outer / (1920.0 * 1080.0));
    EXPECT_GT(check.changes().getLastPaintedShare(), 0.0);
    frame->runAction(Zoom::create(Ease::sineOut(Scale::to(0.2f, 1.1f)), 1.1f, 1.1f));
    frame->runAction(RepeatForever::create(
        Sequence::create({Tint::to(0.1f, Color3B(97, 167, 243), 2), Tint::to(0.1f, Color3B::white(), 2)})));
    for (int i = 0; i < 20; ++i) {
        Director::getInstance().mainLoopStep();
        ASSERT_TRUE(check.sameAsFullRedraw("zooming " + std::to_string(i)));
    }
}

TEST_F(RepaintTest, AFrameWithoutChangesPaintsNothingAndASmallChangeLittle)
{
    addBackground();
    RefPtr<Sprite> item = add(100, 100, 2, Vec2(500, 500));
    Renderer renderer(1920, 1080);
    Director::getInstance().mainLoopStep();
    renderer.renderFrame();
    EXPECT_EQ(renderer.getLastPaintedShare(), 1.0) << "the first picture is drawn whole";

    // Setting the values a node already has is no change.
    item->setPosition(500, 500);
    item->setOpacity(255);
    item->setColor(Color3B::white());
    item->setVisible(true);
    Director::getInstance().mainLoopStep();
    renderer.renderFrame();
    EXPECT_EQ(renderer.getLastPaintedShare(), 0.0);
    EXPECT_EQ(renderer.getLastDrawCount(), 0u);

    // A move paints where the item was and where it is, no more.
    item->setPosition(520, 500);
    Director::getInstance().mainLoopStep();
    renderer.renderFrame();
    const double moved = renderer.getLastPaintedShare();
    EXPECT_GT(moved, 0.0);
    EXPECT_LT(moved, 130.0 * 110.0 / (1920.0 * 1080.0));
    Director::getInstance().mainLoopStep();
    renderer.renderFrame();
    EXPECT_EQ(renderer.getLastPaintedShare(), 0.0);

    // A second renderer started now draws its first picture whole, while
    // the first one has nothing new.
    Renderer late(960, 540);
    Director::getInstance().mainLoopStep();
    late.renderFrame();
    renderer.renderFrame();
    EXPECT_EQ(late.getLastPaintedShare(), 1.0);
    EXPECT_EQ(renderer.getLastPaintedShare(), 0.0);
}

TEST_F(RepaintTest, DamageMissedByARendererThatDidNotDrawIsPaintedWhenItDraws)
{
    // The screenshot renderer of the simulator draws rarely; it must get
    // every change made since its own last picture, not only the last frame's.
    addBackground();
    RefPtr<Sprite> item = add(100, 100, 2, Vec2(300, 300));
    RepaintCheck rare;
    Renderer everyFrame(1920, 1080);
    ASSERT_TRUE(rare.sameAsFullRedraw("first"));
    for (int i = 0; i < 10; ++i) {
        item->setPosition(300 + 40.0f * float(i), 300);
        Director::getInstance().mainLoopStep();
        everyFrame.renderFrame();
    }
    EXPECT_TRUE(rare.sameAsFullRedraw("after ten frames drawn by another renderer"));
}

}  // namespace
