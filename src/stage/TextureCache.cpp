#include "stage/TextureCache.h"

#include "stage/DamageTracker.h"
#include "stage/DecodedPictures.h"
#include "stage/FileUtils.h"
#include "stage/Image.h"
#include "stage/Log.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace stage {

TextureCache& TextureCache::getInstance()
{
    // Never destroyed: sprites released during static destruction may still
    // hold textures, and those outlive the cache anyway through their counts.
    static TextureCache* instance = new TextureCache();
    return *instance;
}

Texture* TextureCache::use(Entry& entry)
{
    entry.lastUse = ++m_useCounter;
    ++entry.uses;
    return entry.texture.get();
}

std::string TextureCache::keyFor(const std::string& fileOrKey) const
{
    auto it = m_entries.find(fileOrKey);
    if (it != m_entries.end() && !it->second.fromFile)
        return fileOrKey;
    return FileUtils::getInstance().fullPathForFilename(fileOrKey);
}

Texture* TextureCache::addImage(const std::string& file) { return addImage(file, Pixels::Now); }

Texture* TextureCache::addImage(const std::string& file, Pixels pixels)
{
    auto memory = m_entries.find(file);
    if (memory != m_entries.end() && !memory->second.fromFile)
        return use(memory->second);

    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    FileIdentity before;
    if (path.empty() || !FileIdentity::of(path, before)) {
        // A file that went away must not live on in the cache.
        if (!path.empty())
            m_entries.erase(path);
        log("TextureCache: picture not found: %s", file.c_str());
        return nullptr;
    }
    noteAsked(path);
    auto it = m_entries.find(path);
    if (it != m_entries.end()) {
        if (it->second.identity == before) {
            if (pixels == Pixels::Now && it->second.texture->isAwaiting())
                receiveNow(path);
            // A picture that could not be decoded after all has left.
            it = m_entries.find(path);
            return it != m_entries.end() ? use(it->second) : nullptr;
        }
        m_entries.erase(it);
    }
    if (pixels == Pixels::MayComeLater && m_decodingLater)
        if (Texture* texture = await(path, before))
            return texture;

    // Decoded already, away from this thread (a download, a prefetch)?
    {
        Image image;
        if (DecodedPictures::getInstance().take(path, before, image))
            return keep(path, before, std::move(image));
    }
    // A writer may replace the file while it is decoded; then the identity
    // taken before no longer describes the pixels, so decode once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Image image;
        ++m_decodeCount;
        if (!image.initWithImageFile(path)) {
            log("TextureCache: cannot load %s", path.c_str());
            return nullptr;
        }
        FileIdentity after;
        if (!FileIdentity::of(path, after)) {
            log("TextureCache: picture vanished while loading: %s", path.c_str());
            return nullptr;
        }
        if (!(after == before)) {
            before = after;
            continue;
        }
        return keep(path, after, std::move(image));
    }
    log("TextureCache: picture keeps changing while loading: %s", path.c_str());
    return nullptr;
}

Texture* TextureCache::await(const std::string& path, const FileIdentity& identity)
{
    auto undecodable = m_undecodable.find(path);
    if (undecodable != m_undecodable.end()) {
        if (undecodable->second == identity)
            return nullptr;
        m_undecodable.erase(undecodable);
    }
    DecodedPictures& decoded = DecodedPictures::getInstance();
    Image image;
    const DecodedPictures::Progress progress = decoded.takeIfDone(path, identity, image);
    if (progress == DecodedPictures::Progress::Taken)
        return keep(path, identity, std::move(image));
    int width = 0, height = 0;
    if (!Image::probeFile(path, width, height))
        return nullptr;
    if (progress == DecodedPictures::Progress::Absent && width * height < kLaterPixels &&
        m_spotPixels + width * height <= kSpotPixels) {
        m_spotPixels += width * height;
        return nullptr;
    }
    RefPtr<Texture> texture = Texture::createAwaiting(width, height);
    if (!texture)
        return nullptr;
    if (progress == DecodedPictures::Progress::Absent)
        decoded.decodeInBackground({path});
    m_awaited.push_back(Awaited{path, identity, texture});
    return keep(path, identity, texture);
}

bool TextureCache::decodeNow(const std::string& path, const FileIdentity& identity, Image& image)
{
    if (DecodedPictures::getInstance().take(path, identity, image))
        return true;
    ++m_decodeCount;
    FileIdentity after;
    return image.initWithImageFile(path) && FileIdentity::of(path, after) && after == identity;
}

void TextureCache::receive(Awaited& awaited, Image&& image)
{
    if (awaited.texture->receive(std::move(image)))
        return;
    log("TextureCache: cannot load %s", awaited.path.c_str());
    // Bounded: a long session may meet many damaged downloads.
    constexpr size_t kMaxUndecodable = 256;
    if (m_undecodable.size() >= kMaxUndecodable)
        m_undecodable.clear();
    m_undecodable[awaited.path] = awaited.identity;
    auto it = m_entries.find(awaited.path);
    if (it != m_entries.end() && it->second.texture == awaited.texture)
        m_entries.erase(it);
}

void TextureCache::receiveNow(const std::string& path)
{
    auto awaited = std::find_if(m_awaited.begin(), m_awaited.end(), [&](const Awaited& a) { return a.path == path; });
    if (awaited == m_awaited.end())
        return;
    Awaited taken = std::move(*awaited);
    m_awaited.erase(awaited);
    Image image;
    if (!decodeNow(taken.path, taken.identity, image))
        image = Image();
    receive(taken, std::move(image));
    DamageTracker::getInstance().addPicturesArrived();
}

void TextureCache::receiveDecoded()
{
    if (m_awaited.empty())
        return;
    bool arrived = false;
    DecodedPictures& decoded = DecodedPictures::getInstance();
    for (auto it = m_awaited.begin(); it != m_awaited.end();) {
        Image image;
        const DecodedPictures::Progress progress = decoded.takeIfDone(it->path, it->identity, image);
        if (progress == DecodedPictures::Progress::Pending) {
            ++it;
            continue;
        }
        // Lost (the decoded pictures held were over their bound, or the
        // file changed since): decoded here, as it would have been at first.
        if (progress == DecodedPictures::Progress::Absent && !decodeNow(it->path, it->identity, image))
            image = Image();
        Awaited awaited = std::move(*it);
        it = m_awaited.erase(it);
        receive(awaited, std::move(image));
        arrived = true;
    }
    if (!arrived)
        return;
    // Which nodes show a texture is not known here; the frame is drawn
    // whole once (a new screen's first frames mostly are anyway).
    DamageTracker::getInstance().addPicturesArrived();
    trim();
}

bool TextureCache::receiveAllDecoded(std::chrono::milliseconds bound)
{
    std::vector<std::string> paths;
    for (const Awaited& awaited : m_awaited)
        paths.push_back(awaited.path);
    const bool decoded = paths.empty() || DecodedPictures::getInstance().waitUntilDecoded(paths, bound);
    receiveDecoded();
    return decoded && m_awaited.empty();
}

TextureCache::Recording::Recording() { TextureCache::getInstance().m_recordings.push_back(this); }

TextureCache::Recording::~Recording()
{
    std::vector<Recording*>& recordings = TextureCache::getInstance().m_recordings;
    recordings.erase(std::find(recordings.begin(), recordings.end(), this));
}

void TextureCache::noteAsked(const std::string& path)
{
    for (Recording* recording : m_recordings)
        if (std::find(recording->m_files.begin(), recording->m_files.end(), path) == recording->m_files.end())
            recording->m_files.push_back(path);
}

Texture* TextureCache::keep(const std::string& path, const FileIdentity& identity, Image&& image)
{
    RefPtr<Texture> texture = Texture::create(std::move(image));
    if (!texture) {
        log("TextureCache: no memory for %s", path.c_str());
        return nullptr;
    }
    return keep(path, identity, texture);
}

Texture* TextureCache::keep(const std::string& path, const FileIdentity& identity, const RefPtr<Texture>& texture)
{
    texture->setPath(path);
    Entry& entry = m_entries[path];
    entry.texture = texture;
    entry.fromFile = true;
    entry.identity = identity;
    use(entry);
    // The caller has not taken the new picture yet; it stays while the
    // older ones go.
    trim();
    return texture.get();
}

void TextureCache::prefetch(const std::vector<std::string>& files)
{
    std::vector<std::string> paths;
    for (const std::string& file : files) {
        std::string path = FileUtils::getInstance().fullPathForFilename(file);
        if (path.empty() || getTextureForKey(path))
            continue;
        if (std::find(paths.begin(), paths.end(), path) == paths.end())
            paths.push_back(path);
    }
    DecodedPictures::getInstance().decodeInBackground(std::move(paths));
}

Texture* TextureCache::addImage(const Image& image, const std::string& key)
{
    if (key.empty())
        return nullptr;
    RefPtr<Texture> texture = Texture::create(image);
    if (!texture)
        return nullptr;
    Entry& entry = m_entries[key];
    entry.texture = texture;
    entry.fromFile = false;
    entry.identity = FileIdentity();
    return texture.get();
}

Texture* TextureCache::getTextureForKey(const std::string& fileOrKey) const
{
    std::string key = keyFor(fileOrKey);
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return nullptr;
    if (!it->second.fromFile)
        return it->second.texture.get();
    FileIdentity now;
    if (!FileIdentity::of(key, now) || !(now == it->second.identity)) {
        m_entries.erase(it);
        return nullptr;
    }
    return it->second.texture.get();
}

void TextureCache::removeTexture(Texture* texture)
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.texture.get() == texture)
            it = m_entries.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& fileOrKey)
{
    if (m_entries.erase(fileOrKey) > 0)
        return;
    std::string path = FileUtils::getInstance().fullPathForFilename(fileOrKey);
    if (!path.empty())
        m_entries.erase(path);
}

void TextureCache::removeUnusedTextures()
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.texture->referenceCount() == 1)
            it = m_entries.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAllTextures()
{
    m_entries.clear();
    m_undecodable.clear();
}

size_t TextureCache::getCachedBytes() const
{
    size_t total = 0;
    for (const auto& item : m_entries)
        total += item.second.texture->getByteSize();
    return total;
}

void TextureCache::setMemoryBudget(size_t bytes)
{
    m_budget = bytes;
    trim();
}

void TextureCache::trim()
{
    size_t total = getCachedBytes();
    if (total <= m_budget)
        return;
    // Pictures nothing else holds (only the cache counts them) may go; the
    // newest entry stays, as the caller that asked for it is about to hold
    // it. Those asked for once go first, the least recently asked for
    // first: a picture every screen shows (the focus frame) outlives the
    // posters of one screen, which would push it out one by one.
    struct Candidate {
        bool askedAgain;
        unsigned long long lastUse;
        std::string path;
        bool operator<(const Candidate& other) const
        {
            return askedAgain != other.askedAgain ? !askedAgain : lastUse < other.lastUse;
        }
    };
    std::vector<Candidate> loose;
    for (const auto& item : m_entries) {
        const Entry& entry = item.second;
        if (entry.fromFile && entry.texture->referenceCount() == 1 && entry.lastUse != m_useCounter)
            loose.push_back(Candidate{entry.uses > 1, entry.lastUse, item.first});
    }
    std::sort(loose.begin(), loose.end());
    for (const Candidate& candidate : loose) {
        if (total <= m_budget)
            break;
        auto it = m_entries.find(candidate.path);
        total -= it->second.texture->getByteSize();
        m_entries.erase(it);
    }
}

}  // namespace stage

namespace stage {

namespace {

// Set while a worker gives memory back, so that one is enough.
std::atomic<bool> g_givingBack{false};

void giveMemoryBack()
{
#if defined(__GLIBC__)
    // The allocator keeps freed pixels for reuse; pictures of a screen that
    // was left would stay resident until pictures of the same sizes come.
    // Giving them back takes milliseconds of system calls, so a worker does
    // it while this thread goes on building and drawing; it only waits for
    // the allocator's lock if it allocates while the worker trims its arena.
    if (g_givingBack.exchange(true))
        return;
    try {
        std::thread([] {
            malloc_trim(0);
            g_givingBack = false;
        }).detach();
    } catch (const std::system_error&) {
        malloc_trim(0);
        g_givingBack = false;
    }
#endif
}

}  // namespace

void TextureCache::release()
{
    trim();
    giveMemoryBack();
    m_framesBeforeGivingBack = 0;
    DecodedPictures::getInstance().dropStale();
}

void TextureCache::releaseLater()
{
    trim();
    m_framesBeforeGivingBack = kFramesBeforeGivingBack;
    DecodedPictures::getInstance().dropStale();
}

void TextureCache::frameEnded()
{
    m_spotPixels = 0;
    receiveDecoded();
    if (m_framesBeforeGivingBack > 0 && --m_framesBeforeGivingBack == 0)
        giveMemoryBack();
}

}  // namespace stage
