// A build seen before has the pictures it asked for last time decoded on
// other threads meanwhile, and takes them instead of decoding them itself.
#include "PictureTest.h"

#include "stage/BuildPictures.h"
#include "stage/DecodedPictures.h"
#include "stage/TextureCache.h"

#include <chrono>
#include <thread>

namespace {

using picturetest::pngOf;
using picturetest::writeFile;

class BuildPicturesTest : public picturetest::PictureTest {
protected:
    void SetUp() override
    {
        PictureTest::SetUp();
        stage::BuildPictures::forget();
        cache().removeAllTextures();
        stage::DecodedPictures::getInstance().clear();
        stage::FileUtils::getInstance().setSearchPaths({scratch.path()});
        for (const char* name : {"panel.png", "button.png", "other.png"})
            writeFile(scratch.file(name), pngOf(stage::Color4B(0, 128, 255, 255), 64, 48));
    }
    void TearDown() override
    {
        cache().removeAllTextures();
        stage::DecodedPictures::getInstance().clear();
        stage::BuildPictures::forget();
        PictureTest::TearDown();
    }
    static stage::TextureCache& cache() { return stage::TextureCache::getInstance(); }
    // Builds under `key`, asking for the files; returns how many of them
    // were decoded on this thread.
    static unsigned long long build(const std::string& key, const std::vector<std::string>& files)
    {
        const unsigned long long before = cache().getDecodeCount();
        stage::BuildPictures::build(key, [&] {
            for (const std::string& file : files)
                EXPECT_NE(cache().addImage(file), nullptr) << file;
        });
        return cache().getDecodeCount() - before;
    }
};

}  // namespace

TEST_F(BuildPicturesTest, ABuildSeenBeforeHasItsPicturesDecodedElsewhere)
{
    EXPECT_EQ(build("screen 7", {"panel.png", "button.png"}), 2u) << "the first build decodes its own";
    cache().removeAllTextures();
    // Nothing is queued for a build under a key never seen, nor for one
    // that asks for pictures the cache holds.
    EXPECT_EQ(build("screen 8", {"other.png"}), 1u);
    EXPECT_EQ(build("screen 8", {"other.png"}), 0u);
    EXPECT_EQ(stage::DecodedPictures::getInstance().getHeldCount(), 0u);

    // The second build of screen 7: its pictures were decoded elsewhere
    // while it ran. The workers are waited for before each is asked for.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    stage::BuildPictures::build("screen 7", [&] {
        stage::DecodedPictures& pictures = stage::DecodedPictures::getInstance();
        while (pictures.getHeldCount() < 2 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const unsigned long long before = cache().getDecodeCount();
        EXPECT_NE(cache().addImage("panel.png"), nullptr);
        EXPECT_NE(cache().addImage("button.png"), nullptr);
        EXPECT_EQ(cache().getDecodeCount(), before) << "both came from the workers";
    });
}
