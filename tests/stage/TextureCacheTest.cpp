// The texture cache: sharing, never serving a replaced or deleted file,
// search-path order, and sprites from pictures that cannot be loaded.
#include "PictureTest.h"

#include "stage/Director.h"
#include "stage/NineSliceSprite.h"
#include "stage/Scene.h"
#include "stage/Sprite.h"
#include "stage/TextureCache.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace stage;
using picturetest::PictureTest;
using picturetest::centreOf;
using picturetest::pngOf;
using picturetest::writeFile;

namespace {

// The tests write small solid-colour PNG files into a scratch directory, ask one shared texture
// cache for them by name, then replace, delete or hold them and look at which texture comes back.
// Identity is checked by comparing pointers and content by reading the centre colour. The cache
// and the file lookup are singletons that outlive a test, so the fixture empties the cache on both
// sides and points the search path at its own directory. The budget fixture adds a small memory
// limit on top of that, and the bad-file fixture runs the same setup once per kind of damage.
class TextureCacheTest : public PictureTest {
protected:
    void SetUp() override
    {
        PictureTest::SetUp();
        TextureCache::getInstance().removeAllTextures();
        FileUtils::getInstance().setSearchPaths({scratch.path()});
    }
    void TearDown() override
    {
        TextureCache::getInstance().removeAllTextures();
        PictureTest::TearDown();
    }
    TextureCache& cache() { return TextureCache::getInstance(); }
};

const Color4B kRed(255, 0, 0, 255);
const Color4B kBlue(0, 0, 255, 255);

}  // namespace

TEST_F(TextureCacheTest, SameFileIsDecodedOnceAndShared)
{
    writeFile(scratch.file("a.png"), pngOf(kRed));
    Texture* first = cache().addImage("a.png");
    ASSERT_NE(first, nullptr);
    // Pointers are compared rather than colours, because a second decode of the same file would
    // give equal pixels in another object.
    EXPECT_EQ(cache().addImage("a.png"), first);
    EXPECT_EQ(cache().addImage(scratch.file("a.png")), first);  // same full path
    EXPECT_EQ(cache().getTextureCount(), 1u);
    EXPECT_EQ(first->getPath(), scratch.file("a.png"));
}

TEST_F(TextureCacheTest, FileReplacedByRenameIsLoadedAgain)
{
    writeFile(scratch.file("a.png"), pngOf(kRed));
    // The reference keeps the old texture alive once the cache drops it. Without it the red check
    // at the end would read a dead object, and a new texture might even reuse the address.
    RefPtr<Texture> old = cache().addImage("a.png");
    ASSERT_TRUE(old);
    writeFile(scratch.file("new.png"), pngOf(kBlue));
    // On POSIX, rename puts the new file in place of the old one in a single step, so a.png now
    // names a different inode.
    ASSERT_EQ(std::rename(scratch.file("new.png").c_str(), scratch.file("a.png").c_str()), 0);
    Texture* fresh = cache().addImage("a.png");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old.get());
    EXPECT_EQ(centreOf(fresh), kBlue);
    // A sprite that already shows the old picture keeps it intact.
    EXPECT_EQ(centreOf(old.get()), kRed);
}

TEST_F(TextureCacheTest, FileRewrittenInPlaceWithTheSameSizeIsLoadedAgain)
{
    std::string path = scratch.file("a.png");
    writeFile(path, pngOf(kRed));
    // Same inode and the same size (bytes after the end chunk are ignored):
    // only the times tell the two files apart.
    std::string red = pngOf(kRed);
    Color4B other(0, 0, 255, 255);
    std::string blue = pngOf(other);
    // Both encodings are padded to the longer of the two, so neither loses bytes and the size
    // gives no hint of the change.
    size_t size = std::max(red.size(), blue.size());
    red.resize(size, '\0');
    blue.resize(size, '\0');
    writeFile(path, red);
    Texture* first = cache().addImage("a.png");
    ASSERT_NE(first, nullptr);
    writeFile(path, blue);
    // A texture kept from the first load would show red here.
    EXPECT_EQ(centreOf(cache().addImage("a.png")), other);
}

TEST_F(TextureCacheTest, DeletedFileIsNeverServed)
{
    writeFile(scratch.file("a.png"), pngOf(kRed));
    ASSERT_NE(cache().addImage("a.png"), nullptr);
    ASSERT_EQ(::unlink(scratch.file("a.png").c_str()), 0);
    // Capturing starts after the successful load, so only the failed requests below can add lines.
    // The count is a lower bound because several calls in a row fail on the same name.
    LogCapture capture;
    EXPECT_EQ(cache().addImage("a.png"), nullptr);
    EXPECT_EQ(cache().getTextureForKey("a.png"), nullptr);
    EXPECT_EQ(Sprite::create("a.png"), nullptr);
    EXPECT_GE(capture.count("a.png"), 1u);
}

TEST_F(TextureCacheTest, GetTextureForKeyDropsAStaleEntry)
{
    std::string path = scratch.file("a.png");
    writeFile(path, pngOf(kRed));
    ASSERT_NE(cache().addImage("a.png"), nullptr);
    EXPECT_NE(cache().getTextureForKey("a.png"), nullptr);
    writeFile(path, pngOf(kBlue, 9, 9));
    // The lookup by key does not load the new picture in place of the old one. It answers null,
    // and only addImage() brings a file in.
    EXPECT_EQ(cache().getTextureForKey("a.png"), nullptr);
}

TEST_F(TextureCacheTest, SearchPathsAreTriedInOrder)
{
    ScratchDirectory second;
    writeFile(scratch.file("pic.png"), pngOf(kRed));
    writeFile(second.file("pic.png"), pngOf(kBlue));
    FileUtils::getInstance().setSearchPaths({scratch.path(), second.path()});
    EXPECT_EQ(centreOf(cache().addImage("pic.png")), kRed);
    // The same name now leads to another full path. The cache must therefore resolve the name
    // again instead of remembering what "pic.png" meant under the old order.
    FileUtils::getInstance().setSearchPaths({second.path(), scratch.path()});
    EXPECT_EQ(centreOf(cache().addImage("pic.png")), kBlue);
    // A name found only in the later path is still found.
    ::unlink(second.file("pic.png").c_str());
    EXPECT_EQ(centreOf(cache().addImage("pic.png")), kRed);
}

TEST_F(TextureCacheTest, ARecordingNotesEachPictureFileAskedForOnceInOrder)
{
    writeFile(scratch.file("a.png"), pngOf(kRed));
    writeFile(scratch.file("b.png"), pngOf(kRed));
    cache().addImage("a.png");  // before: not noted
    std::vector<std::string> outer, inner;
    {
        // Recordings nest: while the inner one is open, the outer one goes on noting the same
        // requests.
        TextureCache::Recording screen;
        cache().addImage("b.png");
        {
            TextureCache::Recording layer;
            cache().addImage("a.png");  // held already: noted all the same
            cache().addImage("missing.png");
            cache().addImage("a.png");
            // The lists are copied out because each recording ends with its block, before the
            // comparisons below.
            inner = layer.files();
        }
        cache().addImage("b.png");
        outer = screen.files();
    }
    // The outer list has b first, then a from inside the inner block; the second request for b
    // adds nothing. The missing file appears in neither list, since it never became a picture.
    EXPECT_EQ(outer, (std::vector<std::string>{scratch.file("b.png"), scratch.file("a.png")}));
    EXPECT_EQ(inner, std::vector<std::string>{scratch.file("a.png")});
}

TEST_F(TextureCacheTest, InMemoryPicturesLiveUnderTheirKey)
{
    Image image;
    image.initWithColor(4, 4, kBlue);
    Texture* texture = cache().addImage(image, "generated:blue");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache().getTextureForKey("generated:blue"), texture);
    // No file has this name, so addImage() has to find the entry by its key before it gives up on
    // the file.
    EXPECT_EQ(cache().addImage("generated:blue"), texture);
    cache().removeTextureForKey("generated:blue");
    EXPECT_EQ(cache().getTextureForKey("generated:blue"), nullptr);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesThatSpritesHold)
{
    writeFile(scratch.file("a.png"), pngOf(kRed));
    writeFile(scratch.file("b.png"), pngOf(kBlue));
    RefPtr<Sprite> holder = Sprite::create("a.png");
    ASSERT_TRUE(holder);
    // The result is only compared with null and not kept, so the cache alone holds b. That makes b
    // the one texture removeUnusedTextures() may drop.
    ASSERT_NE(cache().addImage("b.png"), nullptr);
    cache().removeUnusedTextures();
    EXPECT_EQ(cache().getTextureCount(), 1u);
    EXPECT_EQ(cache().getTextureForKey("a.png"), holder->getTexture());
}

// The budget: pictures of 100 x 100 (40000 bytes each), three fit in 130000.
class TextureCacheBudget : public TextureCacheTest {
protected:
    void SetUp() override
    {
        // The base setup comes first: it empties the cache and makes the scratch directory the
        // search path for the files written next.
        TextureCacheTest::SetUp();
        for (const char* name : {"a.png", "b.png", "c.png", "d.png"})
            writeFile(scratch.file(name), pngOf(kRed, 100, 100));
        cache().setMemoryBudget(130000);
    }
    void TearDown() override
    {
        // The limit belongs to the singleton and would otherwise carry over into later tests.
        cache().setMemoryBudget(TextureCache::kDefaultMemoryBudget);
        TextureCacheTest::TearDown();
    }
    // This asks without loading, so a check cannot bring a dropped picture back.
    bool cached(const char* name) { return cache().getTextureForKey(name) != nullptr; }
};

TEST_F(TextureCacheBudget, TheLeastRecentlyAskedForPictureNothingHoldsGoesFirst)
{
    ASSERT_NE(cache().addImage("a.png"), nullptr);
    ASSERT_NE(cache().addImage("b.png"), nullptr);
    ASSERT_NE(cache().addImage("c.png"), nullptr);
    EXPECT_EQ(cache().getCachedBytes(), 120000u);
    // Asked for again, a becomes the most recent; b is the oldest now.
    ASSERT_NE(cache().addImage("a.png"), nullptr);
    // Adding d would make 160000 bytes. Dropping b alone brings the total back to 120000, so a and
    // c stay.
    ASSERT_NE(cache().addImage("d.png"), nullptr);
    EXPECT_FALSE(cached("b.png"));
    EXPECT_TRUE(cached("a.png"));
    EXPECT_TRUE(cached("c.png"));
    EXPECT_TRUE(cached("d.png"));
    EXPECT_LE(cache().getCachedBytes(), 130000u);
}

TEST_F(TextureCacheBudget, APictureAskedForAgainOutlivesOnesAskedForOnce)
{
    // a is asked for on two screens, long ago; b, c and d once each since.
    ASSERT_NE(cache().addImage("a.png"), nullptr);
    // Both requests for a come before the others, so by last use a is the oldest when d arrives. A
    // rule that looked at recency alone would drop it; the second request makes b go instead.
    ASSERT_NE(cache().addImage("a.png"), nullptr);
    ASSERT_NE(cache().addImage("b.png"), nullptr);
    ASSERT_NE(cache().addImage("c.png"), nullptr);
    ASSERT_NE(cache().addImage("d.png"), nullptr);
    EXPECT_TRUE(cached("a.png"));
    EXPECT_FALSE(cached("b.png"));
    EXPECT_TRUE(cached("c.png"));
    EXPECT_TRUE(cached("d.png"));
}

TEST_F(TextureCacheBudget, PicturesOnScreenAreNeverLetGoEvenOverTheBudget)
{
    // These references stand for pictures on screen: while a sprite lives, its texture is in use.
    std::vector<RefPtr<Sprite>> shown;
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) {
        shown.push_back(Sprite::create(name));
        ASSERT_TRUE(shown.back()) << name;
    }
    // Four in use, over the budget: all stay, and each sprite still shares
    // the cache's picture.
    EXPECT_EQ(cache().getTextureCount(), 4u);
    EXPECT_EQ(cache().getCachedBytes(), 160000u);
    EXPECT_EQ(cache().getTextureForKey("a.png"), shown[0]->getTexture());
    // Once one is no longer shown, the cache comes back within its budget.
    shown.erase(shown.begin() + 1);
    // Trimming applies the budget without a new request. Only b has no sprite left, and without it
    // the total falls from 160000 to 120000 bytes.
    cache().trim();
    EXPECT_FALSE(cached("b.png"));
    EXPECT_EQ(cache().getTextureCount(), 3u);
}

TEST_F(TextureCacheBudget, CopiesMadeForDrawingCountAgainstTheBudget)
{
    RefPtr<Sprite> poster = Sprite::create("a.png");
    ASSERT_TRUE(poster);
    const size_t alone = cache().getCachedBytes();
    // Drawn twice at 1.5 times its size, a 150 x 150 copy is kept with it.
    poster->setScale(1.5f);
    poster->setPosition(100, 100);
    RefPtr<Node> root = Node::create();
    root->addChild(poster);
    render(root, 300, 300);
    render(root, 300, 300);
    // The copy takes 90000 bytes at four per pixel. With the 40000 of the picture itself that
    // makes exactly 130000, which still fits the budget.
    EXPECT_EQ(cache().getCachedBytes(), alone + 150u * 150u * 4u);
}

TEST_F(TextureCacheBudget, LeavingAScreenReleasesItsPicturesDownToTheBudget)
{
    Director& director = Director::getInstance();
    // The director is a singleton too, so it is cleared before use and again at the end, where it
    // would otherwise keep the second scene.
    director.reset();
    director.useVirtualClock();
    RefPtr<Scene> first = Scene::create();
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"})
        first->addChild(Sprite::create(name));
    director.runWithScene(first);
    director.mainLoopStep();
    EXPECT_EQ(cache().getTextureCount(), 4u);
    RefPtr<Scene> second = Scene::create();
    director.replaceScene(second);
    // The test's own reference must go before the step. Otherwise the first scene would survive
    // with its sprites, and their textures would still count as in use.
    first = nullptr;
    director.mainLoopStep();
    EXPECT_LE(cache().getCachedBytes(), 130000u);
    // The test never calls trim() here: the change of scenes itself has to bring the cache down
    // from four pictures to three.
    EXPECT_EQ(cache().getTextureCount(), 3u);
    director.reset();
}

struct BadFileCase {
    // Serves both as part of the file name and as the test's suffix.
    const char* name;
    std::string contents;
};

class SpriteFromBadFile : public TextureCacheTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(SpriteFromBadFile, CreationFailsWithALogLine)
{
    std::string name = std::string("bad-") + GetParam().name + ".png";
    // "Missing" and "Empty" carry the same contents, and only the name tells them apart: for the
    // first no file is written at all.
    if (std::string(GetParam().name) != "Missing")
        writeFile(scratch.file(name), GetParam().contents);
    LogCapture capture;
    EXPECT_EQ(Sprite::create(name), nullptr);
    EXPECT_EQ(NineSliceSprite::create(name, Rect(1, 1, 1, 1)), nullptr);
    // The two-step way reports failure through its return value, where create() gives null.
    RefPtr<Sprite> sprite = make<Sprite>();
    EXPECT_FALSE(sprite->initWithFile(name));
    EXPECT_GE(capture.count(name), 1u);
    // A failed load must not leave an entry behind.
    EXPECT_EQ(cache().getTextureCount(), 0u);
}

// In a PNG the signature and header chunk take 33 bytes, so the first 60 bytes hold a complete
// header with its 64 x 64 size. The picture data breaks off later, which a check of the header
// alone would not notice.
INSTANTIATE_TEST_SUITE_P(TextureCache, SpriteFromBadFile,
                         ::testing::Values(BadFileCase{"Missing", ""},
                                           BadFileCase{"Truncated", pngOf(kRed, 64, 64).substr(0, 60)},
                                           BadFileCase{"Empty", ""},
                                           BadFileCase{"Text", "not a picture at all"}),
                         [](const ::testing::TestParamInfo<BadFileCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the names must differ.
                             return std::string(info.param.name);
                         });

TEST_F(TextureCacheTest, SetTextureFromAFileKeepsThePictureWhenTheNewOneFails)
{
    writeFile(scratch.file("a.png"), pngOf(kRed));
    RefPtr<Sprite> sprite = Sprite::create("a.png");
    ASSERT_TRUE(sprite);
    Texture* before = sprite->getTexture();
    // The new picture has to load before the old one is let go, or the sprite would end up with
    // none.
    EXPECT_FALSE(sprite->setTexture("missing.png"));
    EXPECT_EQ(sprite->getTexture(), before);
}
