#include "PictureStore.h"

#include "Catalogue.h"
#include "Digest.h"

#include "stage/FileUtils.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace nimbarra::service {

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {};
    std::ostringstream buffer;
    buffer << file.rdbuf();
    return buffer.str();
}

PictureSpec makeSpec(std::string key, PictureSpec::Style style, PictureSpec::Format format, int width, int height,
                     std::string title, std::string caption, uint32_t seed)
{
    PictureSpec desc;
    desc.key = std::move(key);
    desc.style = style;
    desc.format = format;
    desc.width = width;
    desc.height = height;
    desc.title = std::move(title);
    desc.caption = std::move(caption);
    desc.seed = seed;
    return desc;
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

void PictureStore::add(const PictureSpec& desc)
{
    if (m_byKey.count(desc.key))
        return;
    m_byKey[desc.key] = m_specs.size();
    m_specs.push_back(desc);
}

bool PictureStore::prepare(const Catalogue& catalogue, const std::string& directory, std::string& error)
{
    using Style = PictureSpec::Style;
    using Format = PictureSpec::Format;
    m_specs.clear();
    m_pictures.clear();
    m_byKey.clear();
    m_byFileName.clear();
    m_drawn = 0;

    for (const CatalogueGame& game : catalogue.games()) {
        const std::string typeName = catalogue.gameTypeName(game.gameType);
        const uint32_t seed = uint32_t(game.gameType);
        add(makeSpec("poster-" + game.gameId, Style::Poster, Format::Jpeg, 400, 600, game.name, typeName, seed));
        add(makeSpec("cover-" + game.gameId, Style::Cover, Format::Jpeg, 420, 260, game.name, typeName, seed));
        add(makeSpec("shot-" + game.gameId, Style::Shot, Format::Jpeg, 1000, 560, game.name, "游戏画面", seed + 3));
    }
    for (const CatalogueRecommend& entry : catalogue.menuRecommend())
        add(makeSpec("banner-menu-" + std::to_string(entry.orderId), Style::Banner, Format::Jpeg, 560, 400,
                     recommendTitle(catalogue, entry.pageId, entry.pageData), "精选推荐", uint32_t(entry.orderId + 5)));
    for (const CatalogueRecommend& entry : catalogue.subjectRecommend())
        add(makeSpec("banner-subject-" + std::to_string(entry.orderId), Style::Banner, Format::Jpeg, 860, 400,
                     recommendTitle(catalogue, entry.pageId, entry.pageData), "专题推荐", uint32_t(entry.orderId + 6)));
    for (const CatalogueTopic& topic : catalogue.topics()) {
        add(makeSpec("tile-topic-" + std::to_string(topic.subjectId), Style::Tile, Format::Jpeg, 570, 270,
                     topic.subjectName, "专题", uint32_t(topic.subjectId)));
        add(makeSpec("backdrop-topic-" + std::to_string(topic.subjectId), Style::Backdrop, Format::Jpeg, 1920, 1080,
                     topic.subjectName, "", uint32_t(topic.subjectId)));
    }
    for (const CatalogueProduct& product : catalogue.products())
        add(makeSpec("product-" + product.productId, Style::Product, Format::Png, CatalogueProduct::kPictureWidth,
                     product.pictureHeight, product.name,
                     product.isVipBuy ? "会员专享" : "", uint32_t(product.type + 2)));
    for (const CatalogueIcon& icon : catalogue.icons())
        add(makeSpec("icon-" + std::to_string(icon.orderId), Style::Icon, Format::Png, 200, 200,
                     std::to_string(icon.orderId), icon.propName, uint32_t(icon.orderId)));
    add(makeSpec("page-gamepad", Style::Page, Format::Jpeg, 1200, 700, "购买手柄", "蓝牙手柄 即连即玩", 1));
    add(makeSpec("page-feedback", Style::Page, Format::Jpeg, 1200, 700, "意见反馈", "扫码填写反馈问卷", 2));
    add(makeSpec("page-taobao", Style::Page, Format::Jpeg, 1200, 700, "官方淘宝店", "扫码进入店铺", 3));
    add(makeSpec("code-pop", Style::Code, Format::Png, 300, 300, "", "", 11));
    add(makeSpec("code-qqqun", Style::Code, Format::Png, 300, 300, "", "", 12));
    add(makeSpec("code-taobao", Style::Code, Format::Png, 300, 300, "", "", 13));

    std::error_code fileError;
    std::filesystem::create_directories(directory, fileError);
    if (fileError) {
        error = "cannot create the picture directory " + directory;
        return false;
    }

    m_pictures.resize(m_specs.size());
    for (size_t i = 0; i < m_specs.size(); ++i) {
        const PictureSpec& desc = m_specs[i];
        Picture& picture = m_pictures[i];
        picture.key = desc.key;
        picture.imageId = int(i + 1);
        picture.width = desc.width;
        picture.height = desc.height;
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
        for (size_t i = next++; i < m_specs.size(); i = next++) {
            Picture& picture = m_pictures[i];
            std::string bytes = readFile(picture.path);
            if (bytes.empty()) {
                bytes = PictureMaker::render(m_specs[i]);
                // Written beside its place and renamed into it, so a second service
                // sharing the directory never reads a half-written picture.
                if (bytes.empty() || !stage::FileUtils::getInstance().writeStringToFile(bytes, picture.path)) {
                    std::lock_guard<std::mutex> guard(failureLock);
                    failure = "cannot draw or write " + picture.path;
                    continue;
                }
                ++drawn;
            }
            picture.md5 = md5Hex(bytes);
            picture.size = bytes.size();
        }
    };
    const unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < threads; ++t)
        workers.emplace_back(work);
    work();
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

const PictureStore::Picture* PictureStore::byFileName(const std::string& fileName) const
{
    auto found = m_byFileName.find(fileName);
    return found == m_byFileName.end() ? nullptr : &m_pictures[found->second];
}

std::string PictureStore::read(const Picture& picture) const { return readFile(picture.path); }

}  // namespace nimbarra::service
