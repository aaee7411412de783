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
// Decoding later: when it is turned on, a caller that can show a picture a
// frame or two late (a sprite made from a file) gets, for a large picture not
// decoded yet, a clear texture of the picture's size at once, while a worker
// decodes the file; its pixels arrive with a later frame (receiveDecoded),
// which draws what shows them again. A run on a virtual clock waits for them
// before it draws (receiveAllDecoded), so its frames show what decoding on
// the spot would have shown.
//
// User-interface thread only.
#pragma once

#include "stage/FileIdentity.h"
#include "stage/Ref.h"
#include "stage/Texture.h"

#include <chrono>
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
    // Now: the texture holds its pixels on return. MayComeLater: with
    // decoding later turned on, a picture a worker decodes already, or a
    // large one nobody decodes yet, may come as a clear texture whose pixels
    // arrive later. A caller asking Now for an awaited picture gets it
    // decoded, waiting for its worker if need be.
    enum class Pixels { Now, MayComeLater };
    Texture* addImage(const std::string& file, Pixels pixels);
    void setDecodingLater(bool on) { m_decodingLater = on; }
    bool isDecodingLater() const { return m_decodingLater; }
    // Pictures of fewer pixels are decoded on the spot: they cost less than
    // a frame's share and would only arrive late. Up to kSpotPixels of them
    // a frame: a screen of many small pictures (a keyboard's keys) has the
    // rest decoded on the workers, as the large ones.
    static constexpr int kLaterPixels = 256 * 256;
    static constexpr long kSpotPixels = 2L * kLaterPixels;
    // Gives the awaited pictures decoded since to their textures, without
    // waiting. A picture whose decoded pixels were lost is decoded here.
    void receiveDecoded();
    // Waits up to `bound` for every awaited picture and gives them; false
    // when one is still awaited.
    bool receiveAllDecoded(std::chrono::milliseconds bound);
    size_t getAwaitedCount() const { return m_awaited.size(); }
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
    // The same, with the memory going back to the system some frames later
    // (kFramesBeforeGivingBack): a scene was replaced, and the new one's
    // first frame, which builds and draws it, is the busiest.
    void releaseLater();
    static constexpr unsigned kFramesBeforeGivingBack = 2;
    // The director, after each frame's update: receives the awaited pictures
    // decoded since (receiveDecoded) and gives memory back when it is due.
    void frameEnded();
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
        unsigned long long uses = 0;  // times asked for
    };
    Texture* use(Entry& entry);
    Texture* keep(const std::string& path, const FileIdentity& identity, Image&& image);
    Texture* keep(const std::string& path, const FileIdentity& identity, const RefPtr<Texture>& texture);
    // A clear texture for a picture a worker decodes (null: decode it now).
    Texture* await(const std::string& path, const FileIdentity& identity);
    // An awaited picture's pixels, now: taken from its worker (waiting for
    // it) or decoded here; false when the file cannot be decoded.
    bool decodeNow(const std::string& path, const FileIdentity& identity, Image& image);
    void receiveNow(const std::string& path);
    struct Awaited {
        std::string path;
        FileIdentity identity;
        RefPtr<Texture> texture;
    };
    // Gives an awaited picture its pixels, or gives up on it; its texture
    // leaves the cache then.
    void receive(Awaited& awaited, Image&& image);
    std::string keyFor(const std::string& fileOrKey) const;
    void noteAsked(const std::string& path);

    mutable std::unordered_map<std::string, Entry> m_entries;
    size_t m_budget = kDefaultMemoryBudget;
    unsigned long long m_useCounter = 0;
    unsigned long long m_decodeCount = 0;
    std::vector<Recording*> m_recordings;
    bool m_decodingLater = false;
    long m_spotPixels = 0;  // decoded on the spot in this frame, awaiting allowed
    unsigned m_framesBeforeGivingBack = 0;  // 0: nothing to give back
    std::vector<Awaited> m_awaited;
    // Files that could not be decoded later, as they were then: asked for
    // again, they are decoded on the spot, and fail there.
    std::unordered_map<std::string, FileIdentity> m_undecodable;
};

}  // namespace stage
