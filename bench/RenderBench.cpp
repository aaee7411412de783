// Frame cost of the renderer. BM_RenderHomeLikeFrame draws what a home page
// shows (full-screen JPEG background, top-bar shadow, twelve posters drawn
// scaled inside a clipped list, 24 labels of which half Chinese, one
// nine-slice focus frame); BM_PaintFullScreenPicture paints one opaque
// full-screen picture once. Their ratio tells how many "screens' worth" of
// painting a home page frame costs. The pictures are generated at start-up.
#include "stage/ClippingNode.h"
#include "stage/DrawNode.h"
#include "stage/Image.h"
#include "stage/Label.h"
#include "stage/Log.h"
#include "stage/NineSliceSprite.h"
#include "stage/RenderContext.h"
#include "stage/Renderer.h"
#include "stage/Scene.h"
#include "stage/Sprite.h"
#include "stage/Texture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

using namespace stage;

namespace {

const char* kCjkFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
const char* kLatinFont = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// Calls pixel(x, y) once for each pixel, row 0 first, and packs the colours as RGBA bytes without
// row padding, the layout initWithRawData is given.
template <typename PixelFunction>
Image generate(int width, int height, PixelFunction pixel)
{
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Color4B c = pixel(x, y);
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

// Through the JPEG codec, as pictures from the service arrive.
RefPtr<Texture> viaJpeg(const Image& image)
{
    // JPEG has no alpha channel, so this way suits opaque pictures only. The shadow and the focus
    // frame, which need their alpha, go straight to Texture::create.
    std::string jpeg = image.encodeJpeg(88);
    Image decoded;
    decoded.initWithImageData(jpeg.data(), jpeg.size());
    return Texture::create(decoded);
}

RefPtr<Texture> background()
{
    return viaJpeg(generate(1920, 1080, [](int x, int y) {
        // The integer steps keep each channel within a byte: red runs from 20 to 59, green from 30
        // to 79 and blue from 70 to 129.
        return Color4B(uint8_t(20 + x * 40 / 1920), uint8_t(30 + y * 50 / 1080), uint8_t(70 + (x + y) % 60), 255);
    }));
}

RefPtr<Texture> poster(int seed)
{
    return viaJpeg(generate(400, 560, [seed](int x, int y) {
        // The seed shifts all three channels, so the twelve cards get different pictures, each
        // with its own texture.
        return Color4B(uint8_t((x + seed * 40) % 256), uint8_t((y + seed * 70) % 256),
                       uint8_t((x * y / 97 + seed * 20) % 256), 255);
    }));
}

// The scene together with its number of labels, which the benchmark reports as a counter: 12
// names, 6 tabs and 6 bar texts make 24.
struct HomeScene {
    RefPtr<Scene> scene;
    size_t labels = 0;
};

HomeScene buildHomeLikeScene()
{
    setLogToStderr(false);
    HomeScene home;
    home.scene = Scene::create();
    Scene* scene = home.scene.get();

    RefPtr<Sprite> back = Sprite::createWithTexture(background());
    back->setPosition(960, 540);
    scene->addChild(back);

    // Alpha falls from 210 in row 0 to 2 in row 179, so the whole strip has to be blended over the
    // background.
    RefPtr<Texture> shadowTexture = Texture::create(
        generate(1920, 180, [](int, int y) { return Color4B(0, 0, 0, uint8_t(210 - y * 210 / 180)); }));
    RefPtr<Sprite> shadow = Sprite::createWithTexture(shadowTexture);
    // Anchored by its top left corner at (0, 1080), the 180-pixel strip covers y from 900 to 1080,
    // right above the list's clip.
    shadow->setAnchorPoint(Vec2(0, 1));
    shadow->setPosition(0, 1080);
    scene->addChild(shadow);

    // The list: a clipping node over the area below the top bar.
    RefPtr<DrawNode> stencil = DrawNode::create();
    // The clip spans y from 60 to 900 and really cuts: the enlarged card is 431 high around y =
    // 700, so it would reach about 916.
    stencil->drawSolidRect(Vec2(0, 60), Vec2(1920, 900), Color4F(1, 1, 1, 1));
    RefPtr<ClippingNode> list = ClippingNode::create(stencil);
    scene->addChild(list);

    const char* chinese[] = {"星际远征", "王者对决", "幻想之旅", "极速赛车", "三国战记", "魔法学院"};
    const char* latin[] = {"Racing Hero", "Puzzle Land", "Night City", "Sky Force", "Dungeon", "Galaxy"};
    for (int i = 0; i < 12; ++i) {
        int column = i % 6, row = i / 6;
        // Six columns, from x = 175 to 1745, in two rows at y = 700 and 280.
        float x = 175 + float(column) * 314, y = 700 - float(row) * 420;
        RefPtr<Sprite> card = Sprite::createWithTexture(poster(i));
        card->setPosition(x, y);
        card->setScale(i == 2 ? 0.7f * 1.1f : 0.7f);  // one focused tile grows
        // Order inside the list: plain cards at 0, the enlarged one at 10 above its neighbours,
        // the focus frame at 11 and the names at 20 on top.
        list->addChild(card, i == 2 ? 10 : 0);
        // Game names: half of them Chinese.
        const char* name = i % 2 == 0 ? chinese[i / 2] : latin[i / 2];
        // The font follows the same even and odd split as the name: i = 4 takes chinese[2] in the
        // CJK font, i = 5 takes latin[2] in the Latin one.
        RefPtr<Label> label = Label::createWithTTF(name, i % 2 == 0 ? kCjkFont : kLatinFont, 26);
        label->setPosition(x, y - 220);
        list->addChild(label, 20);
        ++home.labels;
    }

    RefPtr<Texture> frameTexture = Texture::create(generate(120, 120, [](int x, int y) {
        // Distance to the nearest side, from 0 at the border to 59 in the middle. Below 8 the
        // frame is solid, from 8 to 29 its alpha falls from 150 to 24, and further in it is clear.
        int edge = std::min(std::min(x, y), std::min(119 - x, 119 - y));
        return edge < 8 ? Color4B(255, 210, 60, 255)
                        : edge < 30 ? Color4B(255, 210, 60, uint8_t(150 - (edge - 8) * 6)) : Color4B(0, 0, 0, 0);
    }));
    // The centre slice starts 40 pixels in, beyond the 30-pixel band, so stretching leaves the
    // corners undistorted.
    RefPtr<NineSliceSprite> focus = NineSliceSprite::createWithTexture(frameTexture, Rect(40, 40, 40, 40));
    focus->setPosition(175 + 2 * 314, 700);
    // The enlarged card's size, 308 x 431.2, plus 30 on each side. That equals the band's width,
    // so the band lies around the picture and not over it. The position is that of card 2.
    focus->setPreferredSize(Size(400 * 0.77f + 60, 560 * 0.77f + 60));
    list->addChild(focus, 11);

    // Top bar and tab texts: six Chinese, six Latin.
    const char* tabs[] = {"推荐", "游戏", "专题", "我的", "搜索", "消息"};
    const char* bar[] = {"Diamonds 1280", "VIP", "12:45", "Guest 1029", "Settings", "Help"};
    for (int i = 0; i < 6; ++i) {
        RefPtr<Label> tab = Label::createWithTTF(tabs[i], kCjkFont, 36);
        tab->setBold(i == 0);
        tab->setPosition(560 + float(i) * 160, 990);
        scene->addChild(tab);
        RefPtr<Label> info = Label::createWithTTF(bar[i], kLatinFont, 24, Size(200, 30), TextHAlignment::Right);
        // Three columns in two rows: i = 4 lands at x = 1610, y = 1005.
        info->setPosition(1400 + float(i % 3) * 210, 1045 - float(i / 3) * 40);
        scene->addChild(info);
        home.labels += 2;
    }
    return home;
}

}  // namespace

static void BM_RenderHomeLikeFrame(benchmark::State& state)
{
    HomeScene home = buildHomeLikeScene();
    Renderer renderer(1920, 1080);
    renderer.renderNode(home.scene);  // labels lay out their pictures once
    for (auto _ : state) {
        const Image& frame = renderer.renderNode(home.scene);
        benchmark::DoNotOptimize(frame.getNativeData());
    }
    state.counters["labels"] = double(home.labels);
    // The count of the last frame alone, not a sum over the iterations.
    state.counters["draws"] = double(renderer.getLastDrawCount());
}
BENCHMARK(BM_RenderHomeLikeFrame)->Unit(benchmark::kMillisecond);

static void BM_PaintFullScreenPicture(benchmark::State& state)
{
    setLogToStderr(false);
    // Generated and decoded outside the loop, so only setting up the context and painting are
    // timed.
    RefPtr<Texture> picture = background();
    Image target;
    target.initWithColor(1920, 1080, Color4B(0, 0, 0, 255));
    Rect whole(0, 0, 1920, 1080);
    for (auto _ : state) {
        RenderContext context(target, Size(1920, 1080));
        // Source and destination are the same 1920 x 1080 rectangle under the identity transform,
        // so no scaling enters the cost.
        context.drawTexture(AffineTransform::identity(), *picture, whole, whole, TextureStyle());
        benchmark::DoNotOptimize(target.getNativeData());
    }
}
BENCHMARK(BM_PaintFullScreenPicture)->Unit(benchmark::kMillisecond);
