// stage-demo OUT.png: renders a demo scene headless and writes it as PNG.
// The pictures it shows are generated at start-up into a temporary directory
// and loaded back through the search paths and the texture cache, so the demo
// walks the same road as the screens do.
#include "stage/ClippingNode.h"
#include "stage/Director.h"
#include "stage/DrawNode.h"
#include "stage/FileUtils.h"
#include "stage/Image.h"
#include "stage/Label.h"
#include "stage/LayerColor.h"
#include "stage/Log.h"
#include "stage/NineSliceSprite.h"
#include "stage/Renderer.h"
#include "stage/Scene.h"
#include "stage/Sprite.h"
#include "stage/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

using namespace stage;

namespace {

const char* kCjkFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
const char* kLatinFont = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// A picture from a function of the pixel position (x from the left, y from the top).
template <typename PixelFunction>
Image generate(int width, int height, PixelFunction pixel)
{
    // Four bytes per pixel, rows packed without padding from the top down. The sizes are widened
    // before multiplying so that the product is not computed in int.
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Color4B c = pixel(x, y);
            // In a picture 60 wide, the pixel at x 2, y 1 starts at byte (60 + 2) * 4 = 248.
            uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    Image image;
    image.initWithRawData(rgba.data(), width, height);
    return image;
}

// Blends from p at t 0 to q at t 1 and adds extra: 100 and 200 at 0.5 with 60 give 210. Only the
// upper side is capped, so t must lie in 0 to 1 and extra must not be negative, as is the case for
// the callers here.
uint8_t mix(uint8_t p, uint8_t q, float t, float extra = 0)
{
    return uint8_t(std::fmin(255.0f, float(p) + (float(q) - float(p)) * t + extra));
}

Image verticalGradient(int width, int height, Color4B top, Color4B bottom)
{
    return generate(width, height, [&](int, int y) {
        // Dividing by height - 1 makes the last row exactly the bottom colour; the height must
        // therefore be above 1.
        float t = float(y) / float(height - 1);
        return Color4B(mix(top.r, bottom.r, t), mix(top.g, bottom.g, t), mix(top.b, bottom.b, t), 255);
    });
}

// A poster: a diagonal two-colour gradient with a light band.
Image poster(int width, int height, Color4B a, Color4B b)
{
    return generate(width, height, [&](int x, int y) {
        // The mean of both fractions runs from 0 at the top left to just under 1 at the bottom
        // right. Where it lies between 0.56 and 0.64, the band adds 60 to each colour channel.
        float t = (float(x) / float(width) + float(y) / float(height)) / 2;
        float band = std::fabs(t - 0.6f) < 0.04f ? 60.0f : 0.0f;
        return Color4B(mix(a.r, b.r, t, band), mix(a.g, b.g, t, band), mix(a.b, b.b, t, band), 255);
    });
}

// A 60 x 60 focus frame: a 6-pixel bright border with a soft inner glow, clear centre.
Image focusFrame()
{
    return generate(60, 60, [](int x, int y) {
        // Distance to the nearest side, 0 on the outermost pixels. The glow's alpha falls from 180
        // at distance 6 to 26 at 13, and from 14 on the picture is clear.
        int edge = std::min(std::min(x, y), std::min(59 - x, 59 - y));
        if (edge < 6)
            return Color4B(255, 210, 60, 255);
        if (edge < 14)
            return Color4B(255, 210, 60, uint8_t(180 - (edge - 6) * 22));
        return Color4B(0, 0, 0, 0);
    });
}

Image topShadow()
{
    // Alpha falls from 200 in the top row through 100 at row 80 to 2 in the last. Eight columns
    // are enough because main() stretches the picture sideways.
    return generate(8, 160, [](int, int y) { return Color4B(0, 0, 0, uint8_t(200 - y * 200 / 160)); });
}

std::string makeTempDirectory()
{
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp() creates the directory and writes its name over
    // the X's, so it needs this writable buffer, which then holds the result.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/stage-demo-XXXXXX";
    if (!::mkdtemp(&pattern[0]))
        return "";
    return pattern;
}

RefPtr<Label> text(const std::string& content, const char* font, float size, Color4B colour)
{
    RefPtr<Label> label = Label::createWithTTF(content, font, size);
    label->setTextColor(colour);
    return label;
}

}  // namespace

int main(int argc, char** argv)
{
    // Wrong usage exits with 2, failures at run time with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }
    std::string directory = makeTempDirectory();
    if (directory.empty()) {
        std::fprintf(stderr, "stage-demo: no temporary directory\n");
        return 1;
    }
    FileUtils& files = FileUtils::getInstance();
    // Lets the sprites below be created from bare file names such as "background.jpg".
    files.addSearchPath(directory, true);

    const Color4B palette[][2] = {{{230, 80, 60, 255}, {90, 20, 120, 255}},  {{40, 160, 220, 255}, {10, 40, 90, 255}},
                                  {{250, 190, 40, 255}, {200, 60, 20, 255}}, {{70, 200, 120, 255}, {20, 70, 60, 255}},
                                  {{220, 90, 200, 255}, {60, 30, 110, 255}}, {{120, 120, 240, 255}, {30, 30, 60, 255}}};
    // The && chain stops at the first picture that cannot be written, and the poster loop does not
    // start after such a failure.
    bool written = verticalGradient(1920, 1080, Color4B(24, 34, 70, 255), Color4B(6, 8, 18, 255))
                       .saveJpeg(directory + "/background.jpg", 88) &&
                   focusFrame().savePng(directory + "/focus.png") && topShadow().savePng(directory + "/shadow.png");
    for (int i = 0; i < 6 && written; ++i)
        written = poster(280, 400, palette[i][0], palette[i][1])
                      .saveJpeg(directory + "/poster" + std::to_string(i) + ".jpg", 90);
    if (!written) {
        std::fprintf(stderr, "stage-demo: cannot write the demo pictures into %s\n", directory.c_str());
        return 1;
    }

    Director& director = Director::getInstance();
    // Set before the scene runs, so that the single step below does not depend on real time.
    director.useVirtualClock();
    RefPtr<Scene> scene = Scene::create();

    RefPtr<Sprite> background = Sprite::create("background.jpg");
    if (!background) {
        std::fprintf(stderr, "stage-demo: the background did not load\n");
        return 1;
    }
    background->setPosition(960, 540);
    scene->addChild(background);

    RefPtr<Sprite> shadow = Sprite::create("shadow.png");
    if (shadow) {
        // Anchored at its top left corner and placed at the top left of the 1920 x 1080 picture,
        // since y grows upwards. The scale of 240 widens 8 pixels to 1920.
        shadow->setAnchorPoint(Vec2(0, 1));
        shadow->setPosition(0, 1080);
        shadow->setScaleX(1920.0f / 8.0f);
        scene->addChild(shadow);
    }

    RefPtr<Label> title = text("Nimbarra 云游戏", kCjkFont, 56, Color4B(255, 255, 255, 255));
    title->setBold(true);
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(120, 990);
    scene->addChild(title);
    RefPtr<Label> subtitle = text("Play anywhere · 随时随地畅玩", kLatinFont, 30, Color4B(170, 200, 255, 255));
    subtitle->setAnchorPoint(Vec2(0, 0.5f));
    subtitle->setPosition(124, 925);
    scene->addChild(subtitle);

    // A row of posters in a clipped strip: the last one is cut at the edge.
    RefPtr<DrawNode> stencil = DrawNode::create();
    // The strip ends at x 1820. The last poster is centred at 250 + 5 * 320 = 1850 and 280 wide,
    // so more than half of it falls outside.
    stencil->drawSolidRect(Vec2(100, 200), Vec2(1820, 820), Color4F(1, 1, 1, 1));
    RefPtr<ClippingNode> strip = ClippingNode::create(stencil);
    scene->addChild(strip);
    const char* names[] = {"星际远征", "Racing Hero", "王者对决", "Puzzle Land", "幻想之旅", "Night City"};
    for (int i = 0; i < 6; ++i) {
        RefPtr<Sprite> card = Sprite::create("poster" + std::to_string(i) + ".jpg");
        // A poster that does not load is left out together with its name; the others keep their
        // places.
        if (!card)
            continue;
        float x = 250 + float(i) * 320;
        card->setPosition(x, 540);
        card->setScale(i == 1 ? 1.12f : 1.0f);
        if (i == 4)
            card->setGreyMode(true);  // an unavailable game
        if (i == 5)
            card->setRotation(4);
        // Card 1 is enlarged and lies above its neighbours at 10, the focus frame follows at 11,
        // and the names at 20 stay readable over both.
        strip->addChild(card, i == 1 ? 10 : 0);
        RefPtr<Label> name = text(names[i], kCjkFont, 30, Color4B(255, 255, 255, 255));
        name->setPosition(x, 270);
        strip->addChild(name, 20);
    }

    // The middle third of the 60 x 60 picture is the part that stretches. The 20 pixel margins
    // around it hold the whole border and glow, which reach 14 pixels in, so the corners keep
    // their shape.
    RefPtr<NineSliceSprite> frame = NineSliceSprite::create("focus.png", Rect(20, 20, 20, 20));
    if (frame) {
        // The enlarged card measures 313.6 x 448, so the frame extends 15 beyond it on each side.
        // Its position is the centre of card 1, and both must change together.
        frame->setPreferredSize(Size(280 * 1.12f + 30, 400 * 1.12f + 30));
        frame->setPosition(250 + 320, 540);
        strip->addChild(frame, 11);
    }

    RefPtr<Label> paragraph = Label::createWithTTF(
        "这是一段会在方框宽度处自动换行的中文说明文字，用来展示标签的换行、行高与居中对齐。", kCjkFont, 28,
        Size(900, 0), TextHAlignment::Center);
    paragraph->setLineHeight(40);
    paragraph->setTextColor(Color4B(230, 230, 230, 255));
    paragraph->setPosition(960, 120);
    scene->addChild(paragraph);

    // A dimmed hint box drawn above everything, as a toast would be.
    RefPtr<Node> notification = Node::create();
    RefPtr<LayerColor> hint = LayerColor::create(Color4B(0, 0, 0, 160), 420, 70);
    hint->setPosition(1440, 960);
    notification->addChild(hint);
    // A sibling, not a child: the layer's colour would tint its children.
    RefPtr<Label> hintText = text("按 OK 开始游戏", kCjkFont, 30, Color4B(255, 230, 120, 255));
    // The layer is placed by its lower left corner, so adding half of 420 x 70 puts the text in
    // the middle of the box.
    hintText->setPosition(1440 + 210, 960 + 35);
    notification->addChild(hintText);

    director.runWithScene(scene);
    director.setNotificationNode(notification);
    // The scene and the notification node must both be set before this one step, since the frame
    // is rendered right after it.
    director.mainLoopStep();

    Renderer renderer(1920, 1080);
    renderer.renderFrame();
    bool ok = renderer.writePng(argv[1]);
    if (!ok)
        std::fprintf(stderr, "stage-demo: cannot write %s\n", argv[1]);

    // Runs whether or not the picture was written; ok is kept for the exit status. The names
    // removed here must match those written above, so that the directory is empty when it is
    // removed last.
    director.reset();
    TextureCache::getInstance().removeAllTextures();
    for (const char* name : {"background.jpg", "focus.png", "shadow.png"})
        files.removeFile(directory + "/" + name);
    for (int i = 0; i < 6; ++i)
        files.removeFile(directory + "/poster" + std::to_string(i) + ".jpg");
    files.removeDirectory(directory);
    return ok ? 0 : 1;
}
