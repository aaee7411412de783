// Decoded pictures shared by every sprite that shows the same file. An entry
// is keyed by the file's full path and remembers the identity of the file it
// was decoded from (device, inode, size, modification and status-change
// times to the nanosecond): a file replaced or deleted on disk is never
// served from the cache, it is decoded again or refused.
//
// Memory: the pictures live under a budget of bytes (the pixels and every
// copy made from them, see Texture). When the cache holds more, it lets go
// of pictures no node holds, least recently asked for first; a picture
// something still shows is never let go. The director trims the cache when
// a scene is replaced, so a screen that is left releases its pictures.
//
// User-interface thread only.
#pragma once

#include "stage/FileIdentity.h"
#include "stage/Ref.h"
#include "stage/Texture.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace stage {

class Image;

class TextureCache {
public:
    static TextureCache& getInstance();

    // `file` is resolved through the search paths. Null (with a log line)
    // when it is missing or cannot be decoded. The cache keeps a reference;
    // callers that keep the texture retain it themselves. Pixels decoded
    // elsewhere for the file as it is now (DecodedPictures) are taken
    // instead of decoding it here.
    Texture* addImage(const std::string& file);
    // Has the files (resolved through the search paths here) decoded on a
    // worker thread, so that asking for them later costs no decoding on this
    // thread; files the cache holds already are skipped. Returns at once.
    void prefetch(const std::vector<std::string>& files);
    // Notes the picture files asked for through addImage while it lives
    // (full paths, each once, in the order first asked), so that the same
    // build later can have them prefetched. Recordings may nest.
    class Recording {
    public:
        Recording();
        ~Recording();
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;
        const std::vector<std::string>& files() const { return m_files; }

    private:
        friend class TextureCache;
        std::vector<std::string> m_files;
    };
    // Pictures decoded on this thread since the start: how many times
    // addImage could not take decoded pixels from elsewhere.
    unsigned long long getDecodeCount() const { return m_decodeCount; }
    // A picture made in memory, under a key of the caller's choosing. Such an
    // entry has no file behind it and stays until removed.
    Texture* addImage(const Image& image, const std::string& key);
    // The cached texture for a file or key, if it is still valid; no decoding.
    Texture* getTextureForKey(const std::string& fileOrKey) const;

    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& fileOrKey);
    // Drops the entries no sprite holds any more.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return m_entries.size(); }

    // Bytes the cached pictures hold now (those in use included).
    size_t getCachedBytes() const;
    void setMemoryBudget(size_t bytes);
    size_t getMemoryBudget() const { return m_budget; }
    // Lets go of pictures nothing holds, least recently asked for first,
    // until the cache is within its budget.
    void trim();
    // The same, and the memory freed goes back to the system (a screen was
    // left: many pictures and their copies went at once).
    void release();
    static constexpr size_t kDefaultMemoryBudget = size_t(32) << 20;

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

private:
    TextureCache() = default;
    ~TextureCache() = default;

    struct Entry {
        RefPtr<Texture> texture;
        bool fromFile = true;
        FileIdentity identity;
        unsigned long long lastUse = 0;
    };
    Texture* use(Entry& entry);
    Texture* keep(const std::string& path, const FileIdentity& identity, Image&& image);
    std::string keyFor(const std::string& fileOrKey) const;
    void noteAsked(const std::string& path);

    mutable std::unordered_map<std::string, Entry> m_entries;
    size_t m_budget = kDefaultMemoryBudget;
    unsigned long long m_useCounter = 0;
    unsigned long long m_decodeCount = 0;
    std::vector<Recording*> m_recordings;
};

}  // namespace stage
