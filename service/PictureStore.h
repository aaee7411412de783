// The pictures the answers name. Prepared once at start: each is drawn into the
// picture directory unless a file of the same description is already there, and
// its MD5 is taken from the file. After prepare() the store is read-only, so
// the server's threads read it without a lock.
#pragma once

#include "PictureMaker.h"

#include <map>
#include <string>
#include <vector>

namespace nimbarra::service {

class Catalogue;

class PictureStore {
public:
    struct Picture {
        std::string key;
        int imageId = 0;
        std::string fileName;  // unique: the client's cache names files after it
        std::string path;
        int width = 0;
        int height = 0;
        std::string md5;
        size_t size = 0;
    };

    struct PictureSize {
        int width = 0;
        int height = 0;
    };
    // The size of a recommendation banner, as drawn and as the answers give it.
    static PictureSize bannerSize(bool subjectTab, int orderId);

    // Draws what is missing; false with a reason when a picture cannot be
    // drawn or written.
    bool prepare(const Catalogue& catalogue, const std::string& directory, std::string& error);

    const Picture* find(const std::string& key) const;
    const Picture* byFileName(const std::string& fileName) const;
    // The file's bytes; empty when it has gone missing.
    std::string read(const Picture& picture) const;
    const std::vector<Picture>& all() const { return m_pictures; }
    size_t count() const { return m_pictures.size(); }
    // How many pictures prepare() had to draw (the rest came from the cache).
    size_t drawnCount() const { return m_drawn; }

private:
    void add(const PictureDescription& desc);

    std::vector<PictureDescription> m_descriptions;
    std::vector<Picture> m_pictures;
    std::map<std::string, size_t> m_byKey;
    std::map<std::string, size_t> m_byFileName;
    size_t m_drawn = 0;
};

}  // namespace nimbarra::service
