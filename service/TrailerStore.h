// The trailer clips the catalogue names, found at start in the trailer
// directory that the build fills (nimbarra-trailers). A clip that is missing
// there is simply not served: its answers name a simulated video instead.
// Read-only after prepare(), so the server's threads read it without a lock.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace nimbarra::service {

class Catalogue;

class TrailerStore {
public:
    struct Clip {
        std::string name;
        std::string fileName;  // NAME.mp4
        std::string path;
        size_t size = 0;
    };

    static constexpr const char* kContentType = "video/mp4";

    // Looks for every clip of the catalogue; returns how many were found.
    size_t prepare(const Catalogue& catalogue, const std::string& directory);

    const Clip* find(const std::string& name) const;
    const Clip* byFileName(const std::string& fileName) const;
    // The file's bytes; empty when it has gone missing.
    std::string read(const Clip& clip) const;
    size_t count() const { return m_clips.size(); }
    // The catalogue's clips that were not found.
    const std::vector<std::string>& missing() const { return m_missing; }

private:
    std::vector<Clip> m_clips;
    std::map<std::string, size_t> m_byName;
    std::map<std::string, size_t> m_byFileName;
    std::vector<std::string> m_missing;
};

}  // namespace nimbarra::service
