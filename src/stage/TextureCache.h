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

#include "stage/Ref.h"
#include "stage/Texture.h"

#include <string>
#include <unordered_map>

namespace stage {

class Image;

class TextureCache {
public:
    static TextureCache& getInstance();

    // `file` is resolved through the search paths. Null (with a log line)
    // when it is missing or cannot be decoded. The cache keeps a reference;
    // callers that keep the texture retain it themselves.
    Texture* addImage(const std::string& file);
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

    struct FileIdentity {
        unsigned long long device = 0;
        unsigned long long inode = 0;
        long long size = -1;
        long long modifiedSeconds = 0;
        long nanoseconds = 0;
        // The status-change time moves even when a writer restores the
        // modification time (a download stamped with the server's date).
        long long changedSeconds = 0;
        long changedNanoseconds = 0;
        bool operator==(const FileIdentity& o) const
        {
            return device == o.device && inode == o.inode && size == o.size &&
                   modifiedSeconds == o.modifiedSeconds && nanoseconds == o.nanoseconds &&
                   changedSeconds == o.changedSeconds && changedNanoseconds == o.changedNanoseconds;
        }
    };
    struct Entry {
        RefPtr<Texture> texture;
        bool fromFile = true;
        FileIdentity identity;
        unsigned long long lastUse = 0;
    };
    Texture* use(Entry& entry);
    static bool identify(const std::string& path, FileIdentity& identity);
    std::string keyFor(const std::string& fileOrKey) const;

    mutable std::unordered_map<std::string, Entry> m_entries;
    size_t m_budget = kDefaultMemoryBudget;
    unsigned long long m_useCounter = 0;
};

}  // namespace stage
