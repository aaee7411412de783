// Cost of showing a cached remote picture. BM_ShowCachedPicture asks a fresh
// item for a 600 x 900 JPEG that is in the cache with its MD5, through to the
// texture (decoded anew each time: the texture cache is emptied);
// BM_DecodeJpeg600x900 only decodes the same file. Their ratio is what the
// cache check and the item cost on top of the decoding any showing needs.
//
// The item shown last stays alive until the next one has its picture, as on a
// screen where one poster replaces another. Without it the heap shrinks back
// after every round and each new texture starts on fresh pages, which then
// costs more than the decoding (the texture keeps a copy of the decoded
// picture, so a showing needs two picture-sized buffers).
#include "ui/MySprite.h"
#include "ui/PictureChecksum.h"
#include "ui/Screen.h"
#include "utils/Md5.h"

#include "stage/FileUtils.h"
#include "stage/Image.h"
#include "stage/TextureCache.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char* kDirectory = "benchPictures";
const char* kName = "poster600x900.jpg";

struct CachedPicture {
    CachedPicture()
    {
        std::string pattern = "/tmp/nimbarra-bench-XXXXXX";
        writable = std::string(::mkdtemp(&pattern[0])) + "/";
        stage::FileUtils::getInstance().createDirectory(writable + kDirectory);
        path = writable + kDirectory + "/" + kName;

        // A poster-like picture: smooth gradients with some detail, so that the
        // JPEG is neither trivially small nor noise.
        const int width = 600;
        const int height = 900;
        std::vector<uint8_t> rgba(size_t(width) * height * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
                p[0] = uint8_t(x * 255 / width);
                p[1] = uint8_t(y * 255 / height);
                p[2] = uint8_t(((x / 20) ^ (y / 20)) & 1 ? 200 : 60);
                p[3] = 255;
            }
        }
        stage::Image image;
        image.initWithRawData(rgba.data(), width, height);
        image.saveJpeg(path, 85);
        md5 = Md5::fileHex(path);
    }
    ~CachedPicture() { stage::FileUtils::getInstance().removeDirectory(writable); }

    std::string writable;
    std::string path;
    std::string md5;
};

CachedPicture& cached()
{
    static CachedPicture picture;
    return picture;
}

// The picture's writable path for one benchmark, and the one before it put
// back afterwards: benchmarks run interleaved, and others set their own.
class WritablePath {
public:
    explicit WritablePath(const std::string& path) : m_previous(stage::FileUtils::getInstance().getWritablePath())
    {
        stage::FileUtils::getInstance().setWritablePath(path);
    }
    ~WritablePath() { stage::FileUtils::getInstance().setWritablePath(m_previous); }
    WritablePath(const WritablePath&) = delete;
    WritablePath& operator=(const WritablePath&) = delete;

private:
    std::string m_previous;
};

void BM_ShowCachedPicture(benchmark::State& state)
{
    CachedPicture& picture = cached();
    WritablePath writable(picture.writable);
    const std::string url = std::string("http://pictures.invalid/posters/") + kName;
    stage::RefPtr<MySprite> previous;
    for (auto _ : state) {
        stage::TextureCache::getInstance().removeAllTextures();
        stage::RefPtr<MySprite> item = MySprite::create();
        item->setMd5(picture.md5);
        item->getImageFromUrl(url, kDirectory);
        if (!item->getIsImageReady())
            state.SkipWithError("the cached picture was not shown");
        benchmark::DoNotOptimize(item->getTexture());
        Screen::clearDownLoadSprite(nullptr);
        previous = item;
    }
}
BENCHMARK(BM_ShowCachedPicture)->Unit(benchmark::kMicrosecond);

void BM_DecodeJpeg600x900(benchmark::State& state)
{
    CachedPicture& picture = cached();
    for (auto _ : state) {
        stage::Image image;
        if (!image.initWithImageFile(picture.path))
            state.SkipWithError("the picture could not be decoded");
        benchmark::DoNotOptimize(image.getNativeData());
    }
}
BENCHMARK(BM_DecodeJpeg600x900)->Unit(benchmark::kMicrosecond);

}  // namespace
