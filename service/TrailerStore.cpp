#include "TrailerStore.h"

#include "Catalogue.h"

#include "stage/FileUtils.h"

namespace nimbarra::service {

size_t TrailerStore::prepare(const Catalogue& catalogue, const std::string& directory)
{
    m_clips.clear();
    m_byName.clear();
    m_byFileName.clear();
    m_missing.clear();
    const stage::FileUtils& files = stage::FileUtils::getInstance();
    for (const CatalogueVideo& video : catalogue.videos()) {
        Clip clip;
        clip.name = video.name;
        clip.fileName = video.name + ".mp4";
        clip.path = directory + "/" + clip.fileName;
        const long size = files.getFileSize(clip.path);
        if (size <= 0) {
            m_missing.push_back(video.name);
            continue;
        }
        clip.size = size_t(size);
        m_byName[clip.name] = m_clips.size();
        m_byFileName[clip.fileName] = m_clips.size();
        m_clips.push_back(clip);
    }
    return m_clips.size();
}

const TrailerStore::Clip* TrailerStore::find(const std::string& name) const
{
    auto found = m_byName.find(name);
    return found == m_byName.end() ? nullptr : &m_clips[found->second];
}

const TrailerStore::Clip* TrailerStore::byFileName(const std::string& fileName) const
{
    auto found = m_byFileName.find(fileName);
    return found == m_byFileName.end() ? nullptr : &m_clips[found->second];
}

std::string TrailerStore::read(const Clip& clip) const
{
    return stage::FileUtils::getInstance().getStringFromFile(clip.path);
}

}  // namespace nimbarra::service
