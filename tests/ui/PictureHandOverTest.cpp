// Remote pictures of items against a loopback server: the MD5-checked cache,
// one download per file however many items wait for it, and the hand-over in
// the frame after the download has finished.
#include "UiFixture.h"
#include "stage/ListeningServer.h"

#include "download/Download.h"
#include "ui/PictureChecksum.h"
#include "ui/MyVideoPlayer.h"
#include "utils/Md5.h"

#include "stage/Texture.h"
#include "stage/TextureCache.h"
#include "stage/VideoView.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

namespace {

using uitest::LogCapture;
using uitest::ProbeScreen;
using uitest::UiTest;

// Serves /pics/NAME from a table of files; counts the GET requests per name.
class PictureServer {
public:
    // The handler runs on the server's own threads while the test calls put and gets, so m_mutex
    // guards both maps. The name is whatever follows /pics/ and may be empty.
    PictureServer()
    {
        m_server.Get(R"(/pics/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            const std::string name = request.matches[1];
            std::lock_guard<std::mutex> lock(m_mutex);
            // httplib also sends HEAD requests to handlers registered with Get, so the method is
            // checked to count real downloads only.
            if (request.method == "GET")
                ++m_gets[name];
            auto file = m_files.find(name);
            if (file == m_files.end()) {
                response.status = 404;
                response.set_content("no such picture", "text/plain");
                return;
            }
            response.set_content(file->second, "image/png");
        });
        // The system picks a free port, so test runs side by side do not collide; url() builds its
        // addresses from it.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = testserver::listenAfterBind(m_server);
        // Connections queue on the bound socket until the loop runs.
    }
    ~PictureServer()
    {
        // stop() ends the listening loop and so lets join() return. Destroying a thread that is
        // still joinable would terminate the program.
        m_server.stop();
        m_thread.join();
    }

    void put(const std::string& name, const std::string& bytes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_files[name] = bytes;
    }
    // A name never asked for reads as 0, because operator[] inserts a zero count. That insertion
    // is also why this method cannot be const.
    int gets(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_gets[name];
    }
    std::string url(const std::string& name) const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + "/pics/" + name;
    }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::mutex m_mutex;
    std::map<std::string, std::string> m_files;
    std::map<std::string, int> m_gets;
};

// Encodes a picture of one colour in memory, so a test can serve the very bytes whose MD5 it hands
// to the item.
std::string pngOf(int width, int height, stage::Color4B color)
{
    stage::Image image;
    image.initWithColor(width, height, color);
    return image.encodePng();
}

class PictureHandOver : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Remembered checksums are shared by the whole process and would carry over from an
        // earlier test.
        PictureChecksum::clear();
        picture = pngOf(200, 150, stage::Color4B(20, 200, 60, 255));
        pictureMd5 = Md5::hex(picture);
        server.put("poster.png", picture);
        screen = show(stage::make<ProbeScreen>());
    }

    void TearDown() override
    {
        // No worker may outlive the test's directories.
        for (const auto& record : Screen::vecDownLoadRes) {
            // A record need not have a download, hence the check before closing it.
            if (record->download)
                record->download->close();
        }
        // Closing only asks a worker to stop. Fewer than one running means none, and only then are
        // the records dropped and the directories taken down by the base class.
        Download::waitUntilRunningBelow(1, std::chrono::seconds(20));
        DownloadResTemplate::closeUnfinishedAndClear();
        UiTest::TearDown();
    }

    // Adds a placeholder item to the current screen. Its box is 100 on a side: centred at (300,
    // 500) it covers Rect(250, 450, 100, 100), which later checks use.
    MySprite* waitingItem(stage::Vec2 centre, const std::string& md5)
    {
        MySprite* item = addItem(screen, centre);
        item->setMd5(md5);
        return item;
    }

    // Waits (in real time: the transfer runs on a worker) for every job.
    static void waitForDownloads()
    {
        // A failed ASSERT in a helper leaves only the helper. The calling test goes on, and its
        // own checks then show the missing picture.
        ASSERT_TRUE(Download::waitUntilRunningBelow(1, std::chrono::seconds(20)));
    }

    // Mirrors where getImageFromUrl stores a file: the directory name passed to it, then the file
    // name from the URL. An empty name gives the directory itself with a trailing slash.
    std::string cachePath(const std::string& name) const
    {
        return stage::FileUtils::getInstance().getWritablePath() + "gameIcon/" + name;
    }

    PictureServer server;
    std::string picture;
    std::string pictureMd5;
    ProbeScreen* screen = nullptr;
};

TEST_F(PictureHandOver, TwoItemsWithOneUrlShareOneDownloadAndShowItInTheSameFrame)
{
    MySprite* first = waitingItem(stage::Vec2(300, 500), pictureMd5);
    MySprite* second = waitingItem(stage::Vec2(700, 500), pictureMd5);
    first->getImageFromUrl(server.url("poster.png"), "gameIcon");
    second->getImageFromUrl(server.url("poster.png"), "gameIcon");
    // Records are kept per file and waiting items one by one, so two items asking for the same URL
    // make one record and two entries.
    EXPECT_EQ(Screen::vecDownLoadRes.size(), 1u);
    EXPECT_EQ(Screen::vecDownLoadSprite.size(), 2u);
    EXPECT_TRUE(first->getIsWaitingImage());
    EXPECT_FALSE(first->getIsImageReady());

    waitForDownloads();
    // The worker decoded the file: its hand-over decodes nothing here.
    const unsigned long long decodes = stage::TextureCache::getInstance().getDecodeCount();
    // The finished download reaches the items only when a frame runs. That is why the decode count
    // could be read between the end of the worker and this line.
    frames(1);
    EXPECT_TRUE(first->getIsImageReady());
    EXPECT_TRUE(second->getIsImageReady());
    EXPECT_EQ(stage::TextureCache::getInstance().getDecodeCount(), decodes);
    EXPECT_EQ(first->getTexture()->getPath(), cachePath("poster.png"));
    EXPECT_EQ(second->getTexture()->getPath(), cachePath("poster.png"));
    EXPECT_EQ(server.gets("poster.png"), 1);
    EXPECT_EQ(Md5::fileHex(cachePath("poster.png")), pictureMd5);

    // The picture fills the placeholder's layout box and fades in.
    EXPECT_EQ(first->getContentSize(), stage::Size(200, 150));
    // The content size becomes that of the picture, 200 x 150, and scaling brings it back to the
    // box: 100 / 200 = 0.5 across and 100 / 150, about 0.67, up. The rectangle used for focus
    // stays the same.
    EXPECT_FLOAT_EQ(first->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(first->getScaleY(), 100.0f / 150);
    EXPECT_EQ(first->getFactRect(), stage::Rect(250, 450, 100, 100));
    // One frame into the fade the opacity is still below a quarter of 255.
    EXPECT_LT(first->getOpacity(), 64);
    // The hand-over and the clearing of both lists are a frame apart, so a second frame is needed
    // before they are empty.
    frames(1);
    EXPECT_TRUE(Screen::vecDownLoadSprite.empty());
    EXPECT_TRUE(Screen::vecDownLoadRes.empty()) << "a consumed record is dropped";
    advance(0.6);
    EXPECT_EQ(first->getOpacity(), 255);
    EXPECT_FALSE(first->getIsWaitingImage());
}

TEST_F(PictureHandOver, CachedPictureWithMatchingMd5ShowsAtOnceWithoutADownload)
{
    // The cache directory has to exist before a file is written into it. The substr call cuts the
    // trailing slash from the path.
    ASSERT_TRUE(stage::FileUtils::getInstance().createDirectory(cachePath("").substr(0, cachePath("").size() - 1)));
    ASSERT_TRUE(stage::FileUtils::getInstance().writeStringToFile(picture, cachePath("poster.png")));
    MySprite* item = waitingItem(stage::Vec2(300, 500), pictureMd5);
    item->getImageFromUrl(server.url("poster.png"), "gameIcon");
    // No frame has run since the request: with a matching file in the cache the picture is set
    // within the call itself.
    EXPECT_TRUE(item->getIsImageReady());
    EXPECT_FALSE(item->getIsWaitingImage());
    EXPECT_EQ(item->getOpacity(), 255) << "no fade for a cached picture";
    EXPECT_TRUE(Screen::vecDownLoadRes.empty());
    EXPECT_EQ(item->getTexture()->getPath(), cachePath("poster.png"));
    frames(2);
    EXPECT_TRUE(Screen::vecDownLoadSprite.empty());
    EXPECT_EQ(server.gets("poster.png"), 0);
}

TEST_F(PictureHandOver, ALargeCachedPictureDecodedLaterTakesItsSizeAtOnceAndItsPixelsWithAFrame)
{
    const std::string large = pngOf(400, 300, stage::Color4B(20, 200, 60, 255));
    ASSERT_TRUE(stage::FileUtils::getInstance().createDirectory(cachePath("").substr(0, cachePath("").size() - 1)));
    ASSERT_TRUE(stage::FileUtils::getInstance().writeStringToFile(large, cachePath("poster.png")));
    stage::TextureCache& cache = stage::TextureCache::getInstance();
    // In this mode the texture is handed out with its size known, 400 x 300, while its pixels are
    // still being decoded. The item therefore counts as ready although its texture is awaiting.
    cache.setDecodingLater(true);
    MySprite* item = waitingItem(stage::Vec2(300, 500), Md5::hex(large));
    item->getImageFromUrl(server.url("poster.png"), "gameIcon");
    EXPECT_TRUE(item->getIsImageReady());
    EXPECT_FALSE(item->getIsWaitingImage());
    EXPECT_EQ(item->getContentSize().width, 400);
    EXPECT_EQ(item->getContentSize().height, 300);
    EXPECT_TRUE(item->getTexture()->isAwaiting());
    // Waits in real time for the decoder and takes in what it delivers, so the texture is complete
    // without a frame being run.
    EXPECT_TRUE(cache.receiveAllDecoded(std::chrono::seconds(20)));
    // The cache is a singleton, so the mode is switched back for the tests that follow.
    cache.setDecodingLater(false);
    EXPECT_FALSE(item->getTexture()->isAwaiting());
    EXPECT_EQ(server.gets("poster.png"), 0);
}

TEST_F(PictureHandOver, CachedPictureWithAnotherMd5IsDeletedLoggedAndFetchedAgain)
{
    LogCapture log;
    ASSERT_TRUE(stage::FileUtils::getInstance().createDirectory(cachePath("").substr(0, cachePath("").size() - 1)));
    // Same dimensions as the served picture and a valid PNG, so only the checksum can tell that it
    // is out of date.
    const std::string stale = pngOf(200, 150, stage::Color4B(250, 0, 0, 255));
    ASSERT_TRUE(stage::FileUtils::getInstance().writeStringToFile(stale, cachePath("poster.png")));
    MySprite* item = waitingItem(stage::Vec2(300, 500), pictureMd5);
    item->getImageFromUrl(server.url("poster.png"), "gameIcon");
    EXPECT_TRUE(log.contains("MD5_ERROR::" + cachePath("poster.png")));
    EXPECT_TRUE(item->getIsWaitingImage()) << "the stale picture was not shown";
    waitForDownloads();
    frames(1);
    EXPECT_TRUE(item->getIsImageReady());
    EXPECT_EQ(server.gets("poster.png"), 1);
    // The new download took the place of the deleted file under the same path.
    EXPECT_EQ(Md5::fileHex(cachePath("poster.png")), pictureMd5);
}

TEST_F(PictureHandOver, ItemWithoutExpectedMd5DownloadsEveryTime)
{
    for (int round = 1; round <= 2; ++round) {
        // With no MD5 to compare, the file that round 1 left in the cache is not used again, so
        // the request count equals the round: 1, then 2.
        MySprite* item = waitingItem(stage::Vec2(300.0f * round, 500), "");
        item->getImageFromUrl(server.url("poster.png"), "gameIcon");
        waitForDownloads();
        // The first frame hands the picture over and the second drops the used record, so the next
        // round starts with none for this file.
        frames(2);
        EXPECT_TRUE(item->getIsImageReady());
        EXPECT_EQ(server.gets("poster.png"), round);
    }
}

TEST_F(PictureHandOver, DownloadsOfALeftScreenFinishIntoTheCacheForTheNextOne)
{
    MySprite* item = waitingItem(stage::Vec2(300, 500), pictureMd5);
    item->getImageFromUrl(server.url("poster.png"), "gameIcon");
    // Only the waiting items are forgotten. The download goes on, and its file still ends up in
    // the cache.
    Screen::clearDownLoadSprite(nullptr);  // as a change of screen does
    waitForDownloads();
    frames(2);
    EXPECT_FALSE(item->getIsImageReady());
    // No item was there to take the picture, so the record is not consumed and remains in the
    // list.
    ASSERT_EQ(Screen::vecDownLoadRes.size(), 1u) << "finished but never used";

    MySprite* later = waitingItem(stage::Vec2(700, 500), pictureMd5);
    // The file is now in the cache and its MD5 matches, so this item shows it at once, without the
    // fade and without a second request.
    later->getImageFromUrl(server.url("poster.png"), "gameIcon");
    EXPECT_TRUE(later->getIsImageReady());
    EXPECT_EQ(later->getOpacity(), 255);
    EXPECT_EQ(server.gets("poster.png"), 1);
}

TEST_F(PictureHandOver, FailedDownloadKeepsThePlaceholderAndStartsNoSecondJob)
{
    // The MD5 only has to look like one. The server answers 404 for this name, so there is no file
    // to compare it with.
    MySprite* item = waitingItem(stage::Vec2(300, 500), "0123456789abcdef0123456789abcdef");
    stage::Texture* placeholder = item->getTexture();
    item->getImageFromUrl(server.url("missing.png"), "gameIcon");
    waitForDownloads();
    frames(2);
    EXPECT_FALSE(item->getIsImageReady());
    EXPECT_EQ(item->getTexture(), placeholder);
    // A failed record stays listed. It is what the second item meets below, which makes that item
    // wait instead of starting another job.
    EXPECT_EQ(Screen::vecDownLoadRes[0]->download->getState(), Download::State::Failed);

    MySprite* again = waitingItem(stage::Vec2(700, 500), "0123456789abcdef0123456789abcdef");
    again->getImageFromUrl(server.url("missing.png"), "gameIcon");
    EXPECT_EQ(Screen::vecDownLoadRes.size(), 1u);
    EXPECT_TRUE(again->getIsWaitingImage());
}

TEST_F(PictureHandOver, PictureThatCannotBeDecodedLeavesThePlaceholder)
{
    const std::string garbage = "this is not a picture at all";
    server.put("broken.png", garbage);
    // The MD5 is that of the garbage itself, so the checksum test passes and decoding is the step
    // that fails.
    MySprite* item = waitingItem(stage::Vec2(300, 500), Md5::hex(garbage));
    stage::Texture* placeholder = item->getTexture();
    item->getImageFromUrl(server.url("broken.png"), "gameIcon");
    waitForDownloads();
    frames(1);
    EXPECT_TRUE(item->getIsImageReady()) << "handed over, even though it shows nothing new";
    EXPECT_EQ(item->getTexture(), placeholder);
    frames(1);
    EXPECT_TRUE(Screen::vecDownLoadSprite.empty());
}

struct BadNameCase {
    const char* name;
    const char* tail;  // what follows the server's /pics/
};

// GoogleTest finds this by argument type and prints the row's name in messages; without it the
// struct would appear as raw bytes.
void PrintTo(const BadNameCase& row, std::ostream* out) { *out << row.name; }

// Joins the server and screen of the fixture with a parameter, so each bad name runs against the
// same set-up as the other tests.
class PictureName : public PictureHandOver, public ::testing::WithParamInterface<BadNameCase> {};

TEST_P(PictureName, ThatCannotBeACacheFileStartsNothing)
{
    LogCapture log;
    MySprite* item = waitingItem(stage::Vec2(300, 500), pictureMd5);
    stage::Texture* placeholder = item->getTexture();
    // The empty tail gives a URL ending in /pics/, which leaves no file name. The dots would name
    // the cache directory or the one above it instead of a file.
    item->getImageFromUrl(server.url(GetParam().tail), "gameIcon");
    EXPECT_TRUE(Screen::vecDownLoadRes.empty());
    EXPECT_TRUE(Screen::vecDownLoadSprite.empty());
    EXPECT_FALSE(item->getIsWaitingImage());
    EXPECT_EQ(item->getTexture(), placeholder);
    EXPECT_TRUE(log.contains("getImageFromUrl: no picture for"));
    // A mismatch in the cache is logged under this tag and deletes the file, so a bad name must be
    // turned down before that check.
    EXPECT_FALSE(log.contains("MD5_ERROR"));
    // For the name ".." the cache path would be gameIcon/.., which is the writable directory
    // itself. It must still be there afterwards.
    EXPECT_TRUE(stage::FileUtils::getInstance().isDirectoryExist(stage::FileUtils::getInstance().getWritablePath()));
}

// The last row contains no forward slash after /pics/, so cutting at the last slash leaves it
// whole: a\..\..\escape.png. On a platform where a backslash separates directories, that path
// would lead out of the cache.
const BadNameCase kBadNames[] = {
    {"EndsInASlash", ""},
    {"Dot", "."},
    {"DotDot", ".."},
    {"Backslashes", "a\\..\\..\\escape.png"},
};

// The row name becomes the last part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Rows, PictureName, ::testing::ValuesIn(kBadNames),
                         [](const ::testing::TestParamInfo<BadNameCase>& info) { return std::string(info.param.name); });

TEST_F(PictureHandOver, UrlWithoutSlashIsItsOwnFileName)
{
    MySprite* item = waitingItem(stage::Vec2(300, 500), pictureMd5);
    item->getImageFromUrl("plain.png", "gameIcon");
    // With no slash to cut at, the whole URL serves as the file name. The key is the directory, a
    // slash and that name.
    EXPECT_EQ(item->getImageKey(), "gameIcon/plain.png");
    EXPECT_EQ(item->getLocalImagePath(), cachePath("plain.png"));
    EXPECT_EQ(item->getDownloadUrl(), "plain.png");
    EXPECT_EQ(item->getDownloadDirectory(), "gameIcon");
}

TEST_F(PictureHandOver, DefaultFocusAskedWhileWaitingIsAppliedWhenThePictureArrives)
{
    MySprite* other = addItem(screen, stage::Vec2(1000, 500));
    screen->changeFocus(other);
    MySprite* item = waitingItem(stage::Vec2(300, 500), pictureMd5);
    item->getImageFromUrl(server.url("poster.png"), "gameIcon");
    // While the picture is pending the item only notes the wish for the focus, and other keeps it
    // until the hand-over.
    item->setDefaultFocus(true, screen);
    EXPECT_FALSE(item->isSelect());
    EXPECT_TRUE(item->getWantsDefaultFocus());
    waitForDownloads();
    frames(1);
    EXPECT_TRUE(item->isSelect());
    EXPECT_FALSE(other->isSelect());
}

// The counterpart of the test above: a noted wish holds only as long as the focus has not moved
// since. Here it goes from x 1000 to x 1300 before the picture arrives.
TEST_F(PictureHandOver, DefaultFocusWaitingForItsPictureLeavesTheFocusWhereTheUserMovedIt)
{
    MySprite* first = addItem(screen, stage::Vec2(1000, 500));
    MySprite* second = addItem(screen, stage::Vec2(1300, 500));
    screen->changeFocus(first);
    MySprite* item = waitingItem(stage::Vec2(300, 500), pictureMd5);
    item->getImageFromUrl(server.url("poster.png"), "gameIcon");
    item->setDefaultFocus(true, screen);
    // The user goes on to the right while the picture is on its way.
    screen->rightKeyPressed();
    frames(1);
    ASSERT_TRUE(second->isSelect());
    waitForDownloads();
    frames(1);
    EXPECT_TRUE(second->isSelect());
    EXPECT_FALSE(item->isSelect());
}

TEST_F(PictureHandOver, DefaultFocusWaitingForItsPictureYieldsToARestoredFocus)
{
    // The record is the box of an item 100 on a side centred at (1000, 500): 1000 - 50 = 950 and
    // 500 - 50 = 450. It has to be in the map before a screen with this id is built.
    Screen::s_recordFocusRect[HOME_PAGE_SCREEN] = stage::Rect(950, 450, 100, 100);
    ProbeScreen* restored = show(stage::make<ProbeScreen>(HOME_PAGE_SCREEN));
    // waitingItem adds to this member, so it must point to the new screen and no longer to the one
    // SetUp made.
    screen = restored;
    MySprite* item = waitingItem(stage::Vec2(300, 500), pictureMd5);
    item->getImageFromUrl(server.url("poster.png"), "gameIcon");
    MySprite* atRecord = addItem(restored, stage::Vec2(1000, 500));
    // The item is selected as soon as it is added, because its rectangle equals the record. The
    // default focus asked for afterwards must not take that away.
    EXPECT_TRUE(atRecord->isSelect());
    item->setDefaultFocus(true, restored);
    waitForDownloads();
    frames(1);
    EXPECT_FALSE(item->isSelect());
    EXPECT_TRUE(atRecord->isSelect());
}

TEST_F(PictureHandOver, DestroyedItemLeavesTheWaitList)
{
    MySprite* item = waitingItem(stage::Vec2(300, 500), pictureMd5);
    item->getImageFromUrl(server.url("poster.png"), "gameIcon");
    ASSERT_EQ(Screen::vecDownLoadSprite.size(), 1u);
    screen->removeChild(item);  // the screen held the only reference
    // The list holds plain pointers, so an item has to take itself out when it is destroyed;
    // otherwise the hand-over would reach freed memory.
    EXPECT_TRUE(Screen::vecDownLoadSprite.empty());
    waitForDownloads();
    frames(2);
    // The download runs to its end without the item, and its record stays because nothing consumed
    // it.
    EXPECT_TRUE(Screen::vecDownLoadRes.size() == 1u && Screen::vecDownLoadRes[0]->finished);
}

TEST_F(PictureHandOver, AskingTwiceDoesNotListTheItemTwice)
{
    MySprite* item = waitingItem(stage::Vec2(300, 500), pictureMd5);
    item->getImageFromUrl(server.url("poster.png"), "gameIcon");
    // The first request is still pending, so the second finds both the item and the file already
    // listed and adds nothing.
    item->getImageFromUrl(server.url("poster.png"), "gameIcon");
    EXPECT_EQ(Screen::vecDownLoadSprite.size(), 1u);
    EXPECT_EQ(Screen::vecDownLoadRes.size(), 1u);
}

TEST_F(PictureHandOver, ChecksumOfACachedFileIsRememberedUntilTheFileChanges)
{
    const std::string path = m_writable.file("remembered.bin");
    ASSERT_TRUE(stage::FileUtils::getInstance().writeStringToFile("first", path));
    EXPECT_EQ(PictureChecksum::fileMd5(path), Md5::hex("first"));
    EXPECT_EQ(PictureChecksum::size(), 1u);
    // Same size, same content length: only the modification time tells.
    const auto firstTime = std::filesystem::last_write_time(path);
    ASSERT_TRUE(stage::FileUtils::getInstance().writeStringToFile("other", path));
    // Both texts are five bytes long, so the size gives no hint. Setting the time a full second
    // ahead keeps a coarse file clock from giving the two versions the same stamp.
    std::filesystem::last_write_time(path, firstTime + std::chrono::seconds(1));
    EXPECT_EQ(PictureChecksum::fileMd5(path), Md5::hex("other"));
    // Here the size changes as well, from 5 to 11 bytes.
    ASSERT_TRUE(stage::FileUtils::getInstance().writeStringToFile("longer text", path));
    EXPECT_EQ(PictureChecksum::fileMd5(path), Md5::hex("longer text"));
    stage::FileUtils::getInstance().removeFile(path);
    // A missing file gives an empty string, and its remembered entry is dropped, which brings the
    // size back to 0.
    EXPECT_EQ(PictureChecksum::fileMd5(path), "");
    EXPECT_EQ(PictureChecksum::size(), 0u);
}

}  // namespace

namespace {

TEST_F(PictureHandOver, APictureThatDoesNotDecodeEndsTheWaitAndTheItemKeepsItsPlaceholder)
{
    // The first 60 bytes still begin like a real PNG, as its signature and header chunk take 33,
    // but the data breaks off. Unlike plain garbage, this fails only after a valid start.
    const std::string broken = picture.substr(0, 60);
    server.put("broken.png", broken);
    MySprite* item = waitingItem(stage::Vec2(300, 500), Md5::hex(broken));
    stage::Texture* placeholder = item->getTexture();
    item->getImageFromUrl(server.url("broken.png"), "gameIcon");
    ASSERT_TRUE(item->getIsWaitingImage());
    waitForDownloads();
    frames(2);
    // The hand-over must end the wait even when decoding fails. The item then keeps its old box
    // and can still be given the focus.
    EXPECT_FALSE(item->getIsWaitingImage()) << "nothing more is coming";
    EXPECT_EQ(item->getTexture(), placeholder);
    EXPECT_EQ(item->getFactRect(), stage::Rect(250, 450, 100, 100));
    EXPECT_TRUE(screen->changeFocus(item));
}

TEST_F(PictureHandOver, AVideoTileWhosePosterDoesNotDecodeStillPlays)
{
    const std::string broken = picture.substr(0, 60);
    server.put("broken.png", broken);
    stage::RefPtr<MyVideoPlayer> tile = MyVideoPlayer::create("item.png");
    tile->setPosition(600, 500);
    tile->setLoadImageSize(stage::Size(400, 300));
    tile->setMd5(Md5::hex(broken));
    screen->addChild(tile.get(), 1);
    tile->getImageFromUrl(server.url("broken.png"), "gameIcon");
    // The poster is still pending, so the request to play is only kept. The view is created once
    // the wait is over, whether or not the poster could be decoded.
    tile->playVideoByUrl("sim-video://trailer?length=30");
    EXPECT_EQ(tile->getVideoView(), nullptr) << "the view waits for the poster";
    waitForDownloads();
    frames(2);
    EXPECT_NE(tile->getVideoView(), nullptr);
}

TEST_F(PictureHandOver, AnItemWhosePictureCannotBeLoadedIsAPlainPanelOfItsSize)
{
    // Writes a valid picture first so that the name can be resolved to a path; the next statement
    // replaces its contents with the cut-off bytes.
    makePicture("corrupt.png", 10, 10);
    ASSERT_TRUE(stage::FileUtils::getInstance().writeStringToFile(
        picture.substr(0, 60), stage::FileUtils::getInstance().fullPathForFilename("corrupt.png")));
    // A texture cached under this name would hide the broken file, so the cache is emptied to
    // force a new load.
    stage::TextureCache::getInstance().removeAllTextures();
    stage::RefPtr<MySprite> item = MySprite::createOrBlank("corrupt.png", stage::Size(240, 80));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), stage::Size(240, 80));
    ASSERT_NE(item->getTexture(), nullptr) << "it draws something to focus and press";
    EXPECT_TRUE(item->getTexture()->isOpaque());
    // The plain create of a video tile has to cope with the same broken file and still return a
    // tile that has a texture.
    stage::RefPtr<MyVideoPlayer> tile = MyVideoPlayer::create("corrupt.png");
    ASSERT_NE(tile, nullptr);
    EXPECT_NE(tile->getTexture(), nullptr);
}

}  // namespace
