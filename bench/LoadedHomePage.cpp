/*
 * Sets up a home page inside a temporary directory, feeds it canned JSON answers and tears it down
 * again. The constructor writes the JPEGs first, because the menu answer carries each file's MD5;
 * then it installs the host clock, an empty transport and a virtual director clock, and only then
 * creates the screen. The tab list has to be handed over before the recommendation layer is looked
 * up, and that layer then receives the menu. Callers ask ready() before measuring, press keys and
 * step frames, and the destructor undoes the global changes after letting go of the screens.
 */
#include "LoadedHomePage.h"

#include "PicturePackPaths.h"
#include "app/Globe.h"
#include "net/NetHander.h"
#include "screens/home/ChoicenessLayer.h"
#include "screens/home/HomePageScreen.h"
#include "ui/MySprite.h"
#include "ui/Screen.h"
#include "utils/Md5.h"

#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Image.h"
#include "stage/Log.h"
#include "stage/Renderer.h"
#include "stage/Scene.h"
#include "stage/TextureCache.h"

#include <json/json.h>

#include <cstdlib>
#include <ftw.h>
#include <unistd.h>

namespace bench {

namespace {

// Distinct poster files; the games of a long list share them in turn.
constexpr int kPosterFiles = 40;
constexpr int kPosterWidth = 420;
constexpr int kPosterHeight = 260;
// The two recommended tiles use ids 900 and 901, far from the poster ids 0 to 39, so their 680 x
// 400 files never share a cache directory with a game's poster.
constexpr int kBannerId = 900;

// Callback for nftw. With FTW_DEPTH a directory is reported as FTW_DP after its contents, so rmdir
// finds it empty. A non-zero result, such as a failed unlink, ends the walk there.
int removeEntry(const char* path, const struct stat*, int type, struct FTW*)
{
    return type == FTW_DP ? ::rmdir(path) : ::unlink(path);
}

// Data is serialised on its own and stored as a string, so the answer is JSON text inside JSON and
// its reader has to parse twice.
std::string envelope(const Json::Value& data)
{
    Json::Value answer;
    answer["Result"] = 0;
    answer["Code"] = 0;
    answer["Description"] = "";
    answer["Data"] = Json::FastWriter().write(data);
    return Json::FastWriter().write(answer);
}

// Names both the cached file and the last part of the URL; the two must stay equal for the item to
// find its file.
std::string posterName(int id) { return "poster-" + std::to_string(id) + ".jpg"; }

// The cache file an item of the tab looks for: writable path + the tab's
// directory + "/" + the image id + "/" + the URL's file name.
std::string cachePath(const std::string& writable, int id)
{
    return writable + Globe::choicenessLayerSavePath + "/" + std::to_string(id) + "/" + posterName(id);
}

// A poster-like JPEG: gradients and a pattern, so it is neither trivial nor noise.
bool writePoster(const std::string& path, int seed, int width, int height)
{
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            // The seed shifts the gradients so that each file differs: seed 3 starts red at 120
            // and green at 210. The uint8_t casts lose nothing after the modulo.
            p[0] = uint8_t((x + seed * 40) % 256);
            p[1] = uint8_t((y + seed * 70) % 256);
            // A checkerboard of 24-pixel squares: x = 30, y = 10 gives 1 ^ 0 and blue 200, while x
            // = 30, y = 30 gives 1 ^ 1 and blue 60.
            p[2] = uint8_t(((x / 24) ^ (y / 24)) & 1 ? 200 : 60);
            p[3] = 255;
        }
    stage::Image image;
    return image.initWithRawData(rgba.data(), width, height) && image.saveJpeg(path, 85);
}

Json::Value picture(const std::string& writable, int id, int width, int height)
{
    Json::Value image;
    image["Type"] = 1;
    image["ImageId"] = id;
    image["W"] = width;
    image["H"] = height;
    image["Name"] = "picture";
    image["Url"] = "http://pictures.invalid/bench/" + posterName(id);
    // Hashes the file on disk, so writePoster must have run for this id before the answer is
    // built.
    image["MD5"] = Md5::fileHex(cachePath(writable, id));
    return image;
}

// Game 41 shares poster 1 with game 1, since the index wraps at kPosterFiles, but its name and ids
// stay its own.
Json::Value game(const std::string& writable, int index, bool withImage)
{
    Json::Value entry;
    entry["GameName"] = "游戏" + std::to_string(index);
    entry["GameId"] = std::to_string(1000 + index);
    entry["CloudGameId"] = "cg-" + std::to_string(1000 + index);
    entry["CloudGameData"] = "profile=hd";
    if (withImage)
        entry["Image"] = picture(writable, index % kPosterFiles, kPosterWidth, kPosterHeight);
    return entry;
}

std::string menuTabAnswer()
{
    const char* names[] = {"我的", "精选", "专题", "动作", "角色扮演", "赛车竞速", "休闲益智", "体育竞技"};
    const int types[] = {1, 2, 3, 4, 4, 4, 4, 4};
    Json::Value tabs(Json::arrayValue);
    for (int i = 0; i < 8; ++i) {
        Json::Value tab;
        tab["Name"] = names[i];
        tab["Type"] = types[i];
        // The first three tabs get 0 and the rest count up from 1: i = 3 gives 1, i = 7 gives 5.
        // The names and types arrays are read by the same index and must keep eight entries each.
        tab["GameType"] = i < 3 ? 0 : i - 2;
        tabs.append(tab);
    }
    Json::Value data;
    data["IsNeedRead"] = false;
    data["MessageList"] = Json::Value(Json::arrayValue);
    data["TabList"] = tabs;
    return envelope(data);
}

std::string userDataAnswer()
{
    Json::Value data;
    data["UserId"] = "99999999111";
    data["NickName"] = "bench";
    data["Diamond"] = 100;
    data["VipType"] = 0;
    return envelope(data);
}

// The two recommended entries and the five history entries built here are counted by ready();
// changing their number means changing the sum there.
std::string menuAnswer(const std::string& writable, int gameCount)
{
    Json::Value recommend(Json::arrayValue);
    Json::Value video;
    video["DataType"] = 1;
    video["PageId"] = 1;
    video["PageData"] = "1001";
    video["OrderId"] = 1;
    video["Video"]["Type"] = 1;
    video["Video"]["VideoId"] = 1;
    video["Video"]["W"] = 680;
    video["Video"]["H"] = 400;
    video["Video"]["Name"] = "trailer";
    video["Video"]["Url"] = "sim-video://trailer?length=600";
    video["Video"]["Image"] = picture(writable, kBannerId, 680, 400);
    recommend.append(video);
    Json::Value banner;
    banner["DataType"] = 2;
    banner["PageId"] = 2;
    banner["PageData"] = "1";
    banner["OrderId"] = 2;
    banner["Image"] = picture(writable, kBannerId + 1, 680, 400);
    recommend.append(banner);

    // Indices 100 to 104 give the history ids 1100 to 1104. These entries carry no Image, so no
    // files are written for them.
    Json::Value history(Json::arrayValue);
    for (int i = 0; i < 5; ++i)
        history.append(game(writable, 100 + i, false));
    Json::Value games(Json::arrayValue);
    for (int i = 0; i < gameCount; ++i)
        games.append(game(writable, i, true));

    Json::Value data;
    data["RecommendList"] = recommend;
    data["MyGameHistory"] = history;
    data["GameList"] = games;
    return envelope(data);
}

}  // namespace

std::string LoadedHomePage::Host::call(const std::string& message)
{
    // Only the clock matters here; every other command answers as a host
    // without the command would.
    if (message.find("getCurrentTime") == std::string::npos)
        return "";
    // Time follows the director's virtual clock, not the wall clock, so the gap between two keys
    // depends on the frames stepped between them and not on how fast the machine runs.
    const long long ms = m_baseMs + static_cast<long long>(stage::Director::getInstance().getTotalTime());
    return std::to_string(ms);
}

// Each page's director clock starts at 0 again; the host's must not go
// back, or the remote's filter, which remembers the last key, drops keys.
long long LoadedHomePage::Host::s_nextBaseMs = 1767225600000LL;

// Takes the current base, then moves the next one a day on. A page therefore starts later than the
// one before it ended, as long as that one ran for less than 24 hours of director time.
LoadedHomePage::Host::Host() : m_baseMs(s_nextBaseMs) { s_nextBaseMs += 24LL * 3600 * 1000; }

LoadedHomePage::LoadedHomePage(int gameCount) : m_gameCount(gameCount)
{
    stage::setLogToStderr(false);
    // mkdtemp writes the final name into this buffer, so it has to be a modifiable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/nimbarra-bench-XXXXXX";
    if (const char* made = ::mkdtemp(pattern))
        m_resources = made;
    stage::FileUtils& files = stage::FileUtils::getInstance();
    // Both settings are saved before they are overwritten, for the destructor to put back.
    m_searchPaths = files.getSearchPaths();
    m_writablePath = files.getWritablePath();
    const std::string writable = m_resources + "/";
    files.setWritablePath(writable);
    files.setSearchPaths({});
    picturepack::addPicturePackSearchPaths();
    for (int id = 0; id < kPosterFiles; ++id) {
        files.createDirectory(writable + Globe::choicenessLayerSavePath + "/" + std::to_string(id));
        writePoster(cachePath(writable, id), id, kPosterWidth, kPosterHeight);
    }
    for (int id = kBannerId; id <= kBannerId + 1; ++id) {
        files.createDirectory(writable + Globe::choicenessLayerSavePath + "/" + std::to_string(id));
        writePoster(cachePath(writable, id), id, 680, 400);
    }

    m_hostScope = std::make_unique<HostBridge::Scope>(&m_host);
    // Requests stay in the process.
    NetHander::setTransportForTesting([](stage::HttpRequest*) {});
    stage::Director& director = stage::Director::getInstance();
    director.reset();
    director.useVirtualClock();
    m_renderer = std::make_unique<stage::Renderer>(1920, 1080);

    // These statics outlive a page, so they are set anew or the previous benchmark's page would
    // leak into this one.
    HomePageScreen::resetHomePageData();
    HomePageScreen::s_isFirstInHomePage = false;
    m_scene = stage::Scene::create();
    m_home = stage::make<HomePageScreen>();
    // Leaving here keeps m_layer null, which makes ready() and focusFirstGame() return false; the
    // destructor still runs and cleans up.
    if (!m_home->init())
        return;
    m_scene->addChild(m_home.get());
    director.runWithScene(m_scene.get());
    step();

    m_home->call(menuTabAnswer(), "GetMenuTab.ashx");
    m_home->call(userDataAnswer(), "GetUserData.ashx");
    // The focused tab opens the recommendation tab.
    for (int i = 0; i < 3; ++i)
        step();
    // Any other current layer makes the cast null; the menu is then not delivered and ready()
    // reports false. m_layer is a plain pointer that relies on m_home keeping the layer alive.
    if (auto* layer = dynamic_cast<ChoicenessLayer*>(m_home->getCurrentLayer())) {
        layer->call(menuAnswer(writable, m_gameCount), "GetMenu.ashx");
        m_layer = layer;
    }
    // Let the items take their parents and the first animations settle.
    settle(60);
}

LoadedHomePage::~LoadedHomePage()
{
    // The director lets go first, then the references to screen and scene are dropped, while the
    // bridge and the writable path are still in place for whatever the screens do as they end.
    stage::Director::getInstance().reset();
    m_home = nullptr;
    m_scene = nullptr;
    m_renderer.reset();
    Screen::clearDownLoadSprite(nullptr);
    NetHander::setTransportForTesting(nullptr);
    m_hostScope.reset();
    stage::TextureCache::getInstance().removeAllTextures();
    stage::FileUtils& files = stage::FileUtils::getInstance();
    files.setSearchPaths(m_searchPaths);
    files.setWritablePath(m_writablePath);
    // FTW_PHYS keeps the walk from following symbolic links out of the directory; 16 is the most
    // descriptors nftw may hold open.
    if (!m_resources.empty())
        ::nftw(m_resources.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    stage::setLogToStderr(true);
}

bool LoadedHomePage::ready() const
{
    // Two recommended tiles, the history's "more" button and its five
    // entries, and the games.
    return m_layer && m_layer->getItems().size() == size_t(2 + 1 + 5 + m_gameCount);
}

// Takes the first item flagged "game" in the layer's own order. The focus is checked again after
// 60 frames, so a focus that was accepted but then moved elsewhere also gives false.
bool LoadedHomePage::focusFirstGame()
{
    if (!m_layer)
        return false;
    for (MySprite* item : m_layer->getItems()) {
        if (item->getFlag() == "game") {
            if (!m_home->changeFocus(item))
                return false;
            settle(60);
            return focused() == item;
        }
    }
    return false;
}

// Null when nothing has the focus or when the focused button is not a MySprite.
MySprite* LoadedHomePage::focused() const { return dynamic_cast<MySprite*>(m_home->getFocusButton()); }

void LoadedHomePage::step() { stage::Director::getInstance().mainLoopStep(); }

void LoadedHomePage::stepAndDraw()
{
    step();
    m_renderer->renderFrame();
}

void LoadedHomePage::settle(int frames)
{
    for (int i = 0; i < frames; ++i)
        stepAndDraw();
}

// Press and release go out with no step between them, so both see the same clock time. The caller
// steps afterwards to let the move take effect.
void LoadedHomePage::pressKey(stage::KeyCode key)
{
    stage::Director& director = stage::Director::getInstance();
    director.dispatchKey(key, true);
    director.dispatchKey(key, false);
}

}  // namespace bench
