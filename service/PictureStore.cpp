/*
 * Works out which pictures the catalogue calls for, makes sure they exist as files, and finds them
 * by key or file name. prepare lists the descriptions through add, names the files, lets a few
 * threads read or draw them, and then indexes the file names. A picture has the same position in
 * m_descriptions and m_pictures, and both maps store that position. prepare must have returned
 * true before pictures are looked up, and running it again invalidates the pointers given out
 * earlier.
 */
#include "PictureStore.h"

#include "Catalogue.h"
#include "Digest.h"
#include "SceneArt.h"

#include "stage/FileUtils.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace nimbarra::service {

namespace {

// A missing file and an empty one both give an empty string; prepare relies on that and draws the
// picture in either case.
std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {};
    std::ostringstream buffer;
    buffer << file.rdbuf();
    return buffer.str();
}

PictureDescription makeDescription(std::string key, PictureDescription::Style style, PictureDescription::Format format, int width, int height,
                     std::string title, std::string caption, uint32_t seed, int kind = 0)
{
    PictureDescription desc;
    desc.key = std::move(key);
    desc.style = style;
    desc.format = format;
    desc.width = width;
    desc.height = height;
    desc.title = std::move(title);
    desc.caption = std::move(caption);
    desc.seed = seed;
    desc.kind = kind;
    return desc;
}

// The game type most of a topic's games share, or 0 when none has most.
int topicKind(const Catalogue& catalogue, const CatalogueTopic& topic)
{
    std::map<int, size_t> counts;
    for (const std::string& gameId : topic.games)
        if (const CatalogueGame* game = catalogue.game(gameId))
            ++counts[game->gameType];
    // The bar is 60 percent: of 5 games 3 are enough (15 >= 15), of 4 it also takes 3 (12 >= 12).
    // Two types cannot both reach it, so the order of the map does not matter. Games the catalogue
    // lacks still count in the total.
    for (const auto& [type, count] : counts)
        if (count * 5 >= topic.games.size() * 3)
            return type;
    return 0;
}

// The scene family of what a recommendation leads to.
int recommendKind(const Catalogue& catalogue, int pageId, const std::string& pageData)
{
    // Page 1 carries a game id and page 2 a topic number as text, which atoi reads as 0 when it
    // does not start with a number. Other pages have no family.
    if (pageId == 1) {
        if (const CatalogueGame* game = catalogue.game(pageData))
            return game->gameType;
    } else if (pageId == 2) {
        if (const CatalogueTopic* topic = catalogue.topic(std::atoi(pageData.c_str())))
            return topicKind(catalogue, *topic);
    }
    return 0;
}

std::string recommendTitle(const Catalogue& catalogue, int pageId, const std::string& pageData)
{
    if (pageId == 1) {
        if (const CatalogueGame* game = catalogue.game(pageData))
            return game->name;
    } else if (pageId == 2) {
        if (const CatalogueTopic* topic = catalogue.topic(std::atoi(pageData.c_str())))
            return topic->subjectName;
    }
    return {};
}

}  // namespace

// Endpoints::recommendList asks here too, so the size sent to clients is the size drawn.
PictureStore::PictureSize PictureStore::bannerSize(bool subjectTab, int orderId)
{
    // The topic tab's two tiles share its row; the recommendation tab's first
    // tile (its trailer, 16:9) is wide and its second leaves room for the
    // play-history column, so a focused tile's frame clears its neighbours.
    if (subjectTab)
        return {800, 400};
    return orderId == 1 ? PictureSize{712, 400} : PictureSize{480, 400};
}

// The first description of a key wins and later ones are dropped. The index is taken before the
// push, when the size equals the new entry's position.
void PictureStore::add(const PictureDescription& desc)
{
    if (m_byKey.count(desc.key))
        return;
    m_byKey[desc.key] = m_descriptions.size();
    m_descriptions.push_back(desc);
}

bool PictureStore::prepare(const Catalogue& catalogue, const std::string& directory, std::string& error)
{
    using Style = PictureDescription::Style;
    using Format = PictureDescription::Format;
    m_descriptions.clear();
    m_pictures.clear();
    m_byKey.clear();
    m_byFileName.clear();
    m_drawn = 0;

    // A game's pictures share its seed, so its poster, cover and banner show
    // one scene of its own; the shot shows another moment of it.
    for (const CatalogueGame& game : catalogue.games()) {
        const std::string typeName = catalogue.gameTypeName(game.gameType);
        const uint32_t seed = sceneSeed(game.gameId);
        add(makeDescription("poster-" + game.gameId, Style::Poster, Format::Jpeg, 400, 600, game.name, typeName, seed,
                     game.gameType));
        add(makeDescription("cover-" + game.gameId, Style::Cover, Format::Jpeg, 420, 260, game.name, typeName, seed,
                     game.gameType));
        add(makeDescription("shot-" + game.gameId, Style::Shot, Format::Jpeg, 1000, 560, game.name, "", seed + 3, game.gameType));
    }
    for (bool subjectTab : {false, true}) {
        for (const CatalogueRecommend& entry : subjectTab ? catalogue.subjectRecommend() : catalogue.menuRecommend()) {
            const PictureSize size = bannerSize(subjectTab, entry.orderId);
            // A banner for a game uses the game id's seed and so shares its poster's scene. Other
            // banners hash "topic-" plus the page data, which gives the topic's own seed when the
            // data is its plain number, as in "topic-3".
            const uint32_t seed = entry.pageId == 1 ? sceneSeed(entry.pageData) : sceneSeed("topic-" + entry.pageData);
            add(makeDescription(std::string(subjectTab ? "banner-subject-" : "banner-menu-") + std::to_string(entry.orderId),
                         Style::Banner, Format::Jpeg, size.width, size.height,
                         recommendTitle(catalogue, entry.pageId, entry.pageData), subjectTab ? "专题推荐" : "精选推荐",
                         seed, recommendKind(catalogue, entry.pageId, entry.pageData)));
        }
    }
    for (const CatalogueTopic& topic : catalogue.topics()) {
        const uint32_t seed = sceneSeed("topic-" + std::to_string(topic.subjectId));
        const int kind = topicKind(catalogue, topic);
        add(makeDescription("tile-topic-" + std::to_string(topic.subjectId), Style::Tile, Format::Jpeg, 570, 270,
                     topic.subjectName, "专题", seed, kind));
        add(makeDescription("backdrop-topic-" + std::to_string(topic.subjectId), Style::Backdrop, Format::Jpeg, 1920, 1080,
                     topic.subjectName, "", seed, kind));
    }
    for (const CatalogueProduct& product : catalogue.products())
        add(makeDescription("product-" + product.productId, Style::Product, Format::Png, CatalogueProduct::kPictureWidth,
                     product.pictureHeight, product.name,
                     product.isVipBuy ? "会员专享" : "", uint32_t(product.type + 2)));
    for (const CatalogueIcon& icon : catalogue.icons())
        add(makeDescription("icon-" + std::to_string(icon.orderId), Style::Icon, Format::Png, 200, 200,
                     std::to_string(icon.orderId), icon.propName, uint32_t(icon.orderId)));
    add(makeDescription("page-gamepad", Style::Page, Format::Jpeg, 1200, 700, "购买手柄", "蓝牙手柄 即连即玩", 1));
    add(makeDescription("page-feedback", Style::Page, Format::Jpeg, 1200, 700, "意见反馈", "扫码填写反馈问卷", 2));
    add(makeDescription("page-taobao", Style::Page, Format::Jpeg, 1200, 700, "官方淘宝店", "扫码进入店铺", 3));
    add(makeDescription("code-pop", Style::Code, Format::Png, 300, 300, "", "", 11));
    add(makeDescription("code-qqqun", Style::Code, Format::Png, 300, 300, "", "", 12));
    add(makeDescription("code-taobao", Style::Code, Format::Png, 300, 300, "", "", 13));

    std::error_code fileError;
    // An existing directory is no error but makes the call return false, which is why the error
    // code is checked and not the return value.
    std::filesystem::create_directories(directory, fileError);
    if (fileError) {
        error = "cannot create the picture directory " + directory;
        return false;
    }

    // Sized once before any thread starts: the workers hold references into it, which a later
    // resize could break.
    m_pictures.resize(m_descriptions.size());
    for (size_t i = 0; i < m_descriptions.size(); ++i) {
        const PictureDescription& desc = m_descriptions[i];
        Picture& picture = m_pictures[i];
        picture.key = desc.key;
        // Ids count from 1 in listing order, so a picture added in the middle shifts the ids of
        // those after it.
        picture.imageId = int(i + 1);
        picture.width = desc.width;
        picture.height = desc.height;
        // The eight digits from the fingerprint's hash give a changed description or drawing
        // version a new name, so the file of an older drawing is not picked up.
        picture.fileName = desc.key + "-" + md5Hex(desc.fingerprint()).substr(0, 8) + "." + desc.extension();
        picture.path = directory + "/" + picture.fileName;
    }

    // Drawing is the slow part of a first start; it runs on a few threads, each
    // with its own pictures, and nothing else is shared but the failure note.
    std::atomic<size_t> next{0};
    std::atomic<size_t> drawn{0};
    std::mutex failureLock;
    std::string failure;
    auto work = [&]() {
        // next++ hands each index to one thread only, so the entries of m_pictures need no lock.
        for (size_t i = next++; i < m_descriptions.size(); i = next++) {
            Picture& picture = m_pictures[i];
            std::string bytes = readFile(picture.path);
            if (bytes.empty()) {
                bytes = PictureMaker::render(m_descriptions[i]);
                // Written beside its place and renamed into it, so a second service
                // sharing the directory never reads a half-written picture.
                if (bytes.empty() || !stage::FileUtils::getInstance().writeStringToFile(bytes, picture.path)) {
                    std::lock_guard<std::mutex> guard(failureLock);
                    // With several failures the last one noted is reported. The loop goes on, so
                    // the remaining pictures are still prepared.
                    failure = "cannot draw or write " + picture.path;
                    continue;
                }
                ++drawn;
            }
            picture.md5 = md5Hex(bytes);
            picture.size = bytes.size();
        }
    };
    // hardware_concurrency may return 0, hence the lower bound of 1. The calling thread works as
    // well, so 4 threads mean 3 started ones.
    const unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < threads; ++t)
        workers.emplace_back(work);
    work();
    // The lambda refers to locals of this method, so the threads have to end before it returns;
    // after the joins, failure can be read without the lock.
    for (std::thread& worker : workers)
        worker.join();
    m_drawn = drawn;
    if (!failure.empty()) {
        error = failure;
        return false;
    }
    for (size_t i = 0; i < m_pictures.size(); ++i)
        m_byFileName[m_pictures[i].fileName] = i;
    return true;
}

const PictureStore::Picture* PictureStore::find(const std::string& key) const
{
    auto found = m_byKey.find(key);
    return found == m_byKey.end() ? nullptr : &m_pictures[found->second];
}

// Only names computed by the last prepare are known, so files of earlier drawings still lying in
// the directory give null.
const PictureStore::Picture* PictureStore::byFileName(const std::string& fileName) const
{
    auto found = m_byFileName.find(fileName);
    return found == m_byFileName.end() ? nullptr : &m_pictures[found->second];
}

// Goes to the disk on each call; a file removed since prepare gives an empty string.
std::string PictureStore::read(const Picture& picture) const { return readFile(picture.path); }

}  // namespace nimbarra::service
