// Pictures decoded on other threads and taken by the texture cache: the
// cache takes them instead of decoding, only for the file as it was decoded,
// waits for a decode in progress instead of doing it twice, and what nobody
// takes is bounded and dropped two screens later.
//
// Pictures that come later: with decoding later turned on, a sprite made
// from a large picture not decoded yet gets a clear texture of the picture's
// size at once while a worker decodes it, and the pixels arrive with a later
// frame; small pictures, callers that need pixels now and pictures that turn
// out damaged keep the behaviour of decoding on the spot.
#include "PictureTest.h"

#include "stage/DecodedPictures.h"
#include "stage/Director.h"
#include "stage/Scene.h"
#include "stage/Sprite.h"
#include "stage/TextureCache.h"

#include <chrono>
#include <thread>

using namespace stage;
using picturetest::PictureTest;
using picturetest::centreOf;
using picturetest::pngOf;
using picturetest::writeFile;

namespace {

const Color4B kRed(255, 0, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kClear(0, 0, 0, 0);
constexpr std::chrono::seconds kBound(30);

class DecodedPicturesTest : public PictureTest {
protected:
    void SetUp() override
    {
        PictureTest::SetUp();
        cache().removeAllTextures();
        pictures().clear();
        FileUtils::getInstance().setSearchPaths({scratch.path()});
    }
    void TearDown() override
    {
        cache().removeAllTextures();
        pictures().clear();
        PictureTest::TearDown();
    }
    static TextureCache& cache() { return TextureCache::getInstance(); }
    static DecodedPictures& pictures() { return DecodedPictures::getInstance(); }
};

class DecodingLaterTest : public DecodedPicturesTest {
protected:
    void SetUp() override
    {
        DecodedPicturesTest::SetUp();
        cache().setDecodingLater(true);
    }
    void TearDown() override
    {
        cache().receiveAllDecoded(kBound);
        cache().setDecodingLater(false);
        DecodedPicturesTest::TearDown();
    }

    // A picture over the size that is decoded later.
    void writeLarge(const std::string& name) { writeFile(scratch.file(name), pngOf(kRed, 400, 300)); }
};

}  // namespace

TEST_F(DecodedPicturesTest, APictureDecodedOnAnotherThreadIsTakenWithoutDecodingHere)
{
    writeFile(scratch.file("poster.png"), pngOf(kRed));
    bool decoded = false;
    std::thread worker([&] { decoded = pictures().decode(scratch.file("poster.png")); });
    worker.join();
    ASSERT_TRUE(decoded);
    EXPECT_EQ(pictures().getHeldCount(), 1u);
    const unsigned long long before = cache().getDecodeCount();
    Texture* texture = cache().addImage("poster.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache().getDecodeCount(), before);
    EXPECT_EQ(pictures().getHeldCount(), 0u) << "taken, not kept twice";
    EXPECT_EQ(centreOf(texture), kRed);
}

TEST_F(DecodedPicturesTest, AFileReplacedAfterItWasDecodedIsDecodedAgain)
{
    writeFile(scratch.file("poster.png"), pngOf(kRed));
    ASSERT_TRUE(pictures().decode(scratch.file("poster.png")));
    // Another file in its place (a new download), with other pixels.
    writeFile(scratch.file("new.png"), pngOf(kBlue, 9, 9));
    ASSERT_EQ(std::rename(scratch.file("new.png").c_str(), scratch.file("poster.png").c_str()), 0);
    const unsigned long long before = cache().getDecodeCount();
    Texture* texture = cache().addImage("poster.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache().getDecodeCount(), before + 1);
    EXPECT_EQ(texture->getPixelsWide(), 9);
    EXPECT_EQ(centreOf(texture), kBlue);
}

TEST_F(DecodedPicturesTest, AskingForAPictureBeingDecodedWaitsForItInsteadOfDecodingItTwice)
{
    // Large enough that the worker is still at it when the cache asks.
    const std::string path = scratch.file("big.png");
    writeFile(path, pngOf(kRed, 1600, 1200));
    std::thread worker([&] { pictures().decode(path); });
    while (!pictures().isDecoding(path) && pictures().getHeldCount() == 0)
        std::this_thread::yield();
    const unsigned long long before = cache().getDecodeCount();
    Texture* texture = cache().addImage("big.png");
    worker.join();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache().getDecodeCount(), before);
    EXPECT_EQ(texture->getPixelsWide(), 1600);
}

TEST_F(DecodedPicturesTest, APictureStillWaitingForAWorkerIsDecodedByWhoAsksForItAtOnce)
{
    writeFile(scratch.file("tile.png"), pngOf(kBlue));
    const unsigned workers = pictures().getWorkerCount();
    pictures().setWorkerCount(0);  // no worker begins it
    cache().prefetch({"tile.png"});
    const unsigned long long before = cache().getDecodeCount();
    Texture* texture = cache().addImage("tile.png");
    pictures().setWorkerCount(workers);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache().getDecodeCount(), before + 1) << "decoded here, not waited for";
    EXPECT_EQ(centreOf(texture), kBlue);
    EXPECT_EQ(pictures().getHeldCount(), 0u);
}

TEST_F(DecodedPicturesTest, AQueueOfPicturesIsDecodedInTheBackgroundAndTakenWithoutDecodingHere)
{
    std::vector<std::string> files;
    for (int i = 0; i < 9; ++i) {
        files.push_back("tile" + std::to_string(i) + ".png");
        writeFile(scratch.file(files.back()), pngOf(i % 2 ? kRed : kBlue, 40 + i, 30));
    }
    cache().prefetch(files);
    // Waits for the workers (bounded, so that a lost one fails the test
    // instead of hanging it).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (pictures().getHeldCount() < files.size() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(pictures().getHeldCount(), files.size());
    const unsigned long long before = cache().getDecodeCount();
    for (size_t i = 0; i < files.size(); ++i) {
        Texture* texture = cache().addImage(files[i]);
        ASSERT_NE(texture, nullptr) << files[i];
        EXPECT_EQ(texture->getPixelsWide(), 40 + int(i)) << files[i];
        EXPECT_EQ(centreOf(texture), i % 2 ? kRed : kBlue) << files[i];
    }
    EXPECT_EQ(cache().getDecodeCount(), before);
}

TEST_F(DecodedPicturesTest, AFileThatIsNoPictureIsNotHandedOver)
{
    writeFile(scratch.file("notes.png"), "not a picture at all");
    EXPECT_FALSE(pictures().decode(scratch.file("notes.png")));
    EXPECT_FALSE(pictures().decode(scratch.file("missing.png")));
    EXPECT_EQ(pictures().getHeldCount(), 0u);
}

TEST_F(DecodedPicturesTest, WhatNobodyTakesIsBoundedAndDroppedTwoScreensLater)
{
    // Four of 1600 x 1200 (7.3 MB each) do not fit the bound together: the
    // oldest goes.
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) {
        writeFile(scratch.file(name), pngOf(kRed, 1600, 1200));
        ASSERT_TRUE(pictures().decode(scratch.file(name)));
    }
    EXPECT_LE(pictures().getHeldBytes(), DecodedPictures::kMaxBytes);
    EXPECT_EQ(pictures().getHeldCount(), 3u);
    const unsigned long long before = cache().getDecodeCount();
    ASSERT_NE(cache().addImage("a.png"), nullptr);
    EXPECT_EQ(cache().getDecodeCount(), before + 1) << "the oldest was dropped";

    // Scene changes through transitions: two screens later they are gone.
    Director& director = Director::getInstance();
    director.reset();
    director.useVirtualClock();
    for (int replacements = 1; replacements <= 3; ++replacements) {
        director.runWithScene(Scene::create());
        director.mainLoopStep();
        EXPECT_EQ(pictures().getHeldCount(), 3u) << "after " << replacements << " replacements";
    }
    director.runWithScene(Scene::create());
    director.mainLoopStep();
    EXPECT_EQ(pictures().getHeldCount(), 0u);
    director.reset();
}

TEST_F(DecodingLaterTest, ALargePictureComesClearAtItsSizeAndItsPixelsArriveWhenDecoded)
{
    writeLarge("panel.png");
    const unsigned long long before = cache().getDecodeCount();
    RefPtr<Sprite> sprite = Sprite::create("panel.png");
    ASSERT_NE(sprite, nullptr);
    Texture* texture = sprite->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 400);
    EXPECT_EQ(texture->getPixelsHigh(), 300);
    EXPECT_EQ(sprite->getContentSize().width, 400);
    EXPECT_EQ(cache().getAwaitedCount(), 1u);
    EXPECT_TRUE(texture->isAwaiting());
    EXPECT_EQ(centreOf(texture), kClear) << "nothing shows before its pixels";

    ASSERT_TRUE(cache().receiveAllDecoded(kBound));
    EXPECT_FALSE(texture->isAwaiting());
    EXPECT_EQ(centreOf(texture), kRed);
    EXPECT_EQ(cache().getDecodeCount(), before) << "decoded by a worker, not here";
    // The same picture asked for again is the cached one.
    EXPECT_EQ(Sprite::create("panel.png")->getTexture(), texture);
}

TEST_F(DecodingLaterTest, WhatIsDecodedOnTheSpotStaysSo)
{
    // A small picture, the same with decoding later turned off, and a caller
    // that needs the pixels now.
    writeFile(scratch.file("icon.png"), pngOf(kRed, 40, 40));
    writeLarge("off.png");
    writeLarge("now.png");
    RefPtr<Sprite> icon = Sprite::create("icon.png");
    cache().setDecodingLater(false);
    RefPtr<Sprite> off = Sprite::create("off.png");
    cache().setDecodingLater(true);
    Texture* now = cache().addImage("now.png");
    for (Texture* texture : {icon->getTexture(), off->getTexture(), now}) {
        ASSERT_NE(texture, nullptr);
        EXPECT_FALSE(texture->isAwaiting());
        EXPECT_EQ(centreOf(texture), kRed);
    }
    EXPECT_EQ(cache().getAwaitedCount(), 0u);
}

TEST_F(DecodingLaterTest, SmallPicturesBeyondAFramesShareAreDecodedOnTheWorkers)
{
    // Pictures of 200 x 200: three fit in a frame's share of decoding on
    // the spot, the rest of the frame's go to the workers; the next frame
    // has its share again.
    constexpr int kSide = 200;
    const long fit = TextureCache::kSpotPixels / (kSide * kSide);
    std::vector<RefPtr<Sprite>> keys;
    for (long i = 0; i < fit + 2; ++i) {
        const std::string name = "key" + std::to_string(i) + ".png";
        writeFile(scratch.file(name), pngOf(kRed, kSide, kSide));
        keys.push_back(Sprite::create(name));
    }
    for (long i = 0; i < fit + 2; ++i)
        EXPECT_EQ(keys[size_t(i)]->getTexture()->isAwaiting(), i >= fit) << "picture " << i;
    cache().frameEnded();
    writeFile(scratch.file("next.png"), pngOf(kRed, kSide, kSide));
    RefPtr<Sprite> next = Sprite::create("next.png");
    EXPECT_FALSE(next->getTexture()->isAwaiting()) << "a new frame decodes on the spot again";
    ASSERT_TRUE(cache().receiveAllDecoded(kBound));
    for (const RefPtr<Sprite>& key : keys)
        EXPECT_EQ(centreOf(key->getTexture()), kRed);
}

TEST_F(DecodingLaterTest, AskingNowForAnAwaitedPictureGivesItsPixelsAtOnce)
{
    writeLarge("panel.png");
    RefPtr<Sprite> sprite = Sprite::create("panel.png");
    ASSERT_TRUE(sprite->getTexture()->isAwaiting());
    Texture* texture = cache().addImage("panel.png");
    EXPECT_EQ(texture, sprite->getTexture());
    EXPECT_FALSE(texture->isAwaiting());
    EXPECT_EQ(centreOf(texture), kRed);
    EXPECT_EQ(cache().getAwaitedCount(), 0u);
}

TEST_F(DecodingLaterTest, APictureAWorkerWasGivenIsLeftToItInsteadOfDecodedHere)
{
    // Even a small one: asking for it neither waits for the worker nor
    // takes it off the queue.
    writeFile(scratch.file("tile.png"), pngOf(kRed, 40, 40));
    const unsigned workers = pictures().getWorkerCount();
    pictures().setWorkerCount(0);
    cache().prefetch({"tile.png"});
    const unsigned long long before = cache().getDecodeCount();
    RefPtr<Sprite> sprite = Sprite::create("tile.png");
    EXPECT_TRUE(sprite->getTexture()->isAwaiting());
    cache().receiveDecoded();
    EXPECT_TRUE(sprite->getTexture()->isAwaiting()) << "still queued: nothing arrives";
    pictures().setWorkerCount(workers);
    cache().prefetch({"tile.png"});  // a worker starts on the queue
    ASSERT_TRUE(cache().receiveAllDecoded(kBound));
    EXPECT_EQ(centreOf(sprite->getTexture()), kRed);
    EXPECT_EQ(cache().getDecodeCount(), before);
}

TEST_F(DecodingLaterTest, APictureDamagedPastItsHeaderStaysClearAndLeavesTheCache)
{
    // The header and the end chunk are whole; the data between is not.
    std::string png = pngOf(kRed, 400, 300);
    for (size_t i = 40; i + 20 < png.size(); i += 3)
        png[i] = char(png[i] ^ 0x5a);
    writeFile(scratch.file("damaged.png"), png);
    LogCapture capture;
    RefPtr<Sprite> sprite = Sprite::create("damaged.png");
    ASSERT_NE(sprite, nullptr) << "the header looks whole";
    ASSERT_TRUE(cache().receiveAllDecoded(kBound));
    EXPECT_EQ(centreOf(sprite->getTexture()), kClear);
    EXPECT_EQ(cache().getTextureForKey("damaged.png"), nullptr);
    EXPECT_GE(capture.count("damaged.png"), 1u);
    // Asked for again, it fails as a damaged picture always did.
    EXPECT_EQ(Sprite::create("damaged.png"), nullptr);
}

TEST_F(DecodingLaterTest, APictureWhoseDecodedPixelsWereDroppedIsDecodedWhenItIsReceived)
{
    writeLarge("panel.png");
    RefPtr<Sprite> sprite = Sprite::create("panel.png");
    ASSERT_TRUE(pictures().waitUntilDecoded({scratch.file("panel.png")}, kBound));
    pictures().clear();  // what was held for the cache is gone
    const unsigned long long before = cache().getDecodeCount();
    cache().receiveDecoded();
    EXPECT_EQ(cache().getAwaitedCount(), 0u);
    EXPECT_EQ(centreOf(sprite->getTexture()), kRed);
    EXPECT_EQ(cache().getDecodeCount(), before + 1);
}

TEST_F(DecodingLaterTest, TheDirectorsFramesReceiveThePicturesAsTheyAreDecoded)
{
    writeLarge("panel.png");
    Director& director = Director::getInstance();
    director.reset();
    director.useVirtualClock();
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Sprite> sprite = Sprite::create("panel.png");
    scene->addChild(sprite);
    director.runWithScene(scene);
    // Frames go on without waiting; one of them brings the pixels.
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    while (sprite->getTexture()->isAwaiting() && std::chrono::steady_clock::now() < deadline) {
        director.mainLoopStep();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(sprite->getTexture()->isAwaiting());
    EXPECT_EQ(centreOf(sprite->getTexture()), kRed);
    director.reset();
}
