#include "stage/BuildPictures.h"

#include "stage/TextureCache.h"

#include <algorithm>
#include <deque>
#include <map>
#include <vector>

namespace stage {

namespace {

// Builds remembered, the most recently run ones: keys may carry a request's
// address, and a long session sends many.
constexpr size_t kMaxBuilds = 256;

struct Builds {
    std::map<std::string, std::vector<std::string>> pictures;
    std::deque<std::string> order;  // least recently run first
};

Builds& builds()
{
    static Builds remembered;
    return remembered;
}

}  // namespace

void BuildPictures::build(const std::string& key, const std::function<void()>& steps)
{
    TextureCache& cache = TextureCache::getInstance();
    Builds& known = builds();
    auto last = known.pictures.find(key);
    if (last != known.pictures.end())
        cache.prefetch(last->second);
    std::vector<std::string> asked;
    {
        TextureCache::Recording recording;
        steps();
        asked = recording.files();
    }
    known.order.erase(std::remove(known.order.begin(), known.order.end(), key), known.order.end());
    if (asked.empty()) {
        known.pictures.erase(key);
        return;
    }
    known.pictures[key] = std::move(asked);
    known.order.push_back(key);
    while (known.order.size() > kMaxBuilds) {
        known.pictures.erase(known.order.front());
        known.order.pop_front();
    }
}

void BuildPictures::forget()
{
    builds().pictures.clear();
    builds().order.clear();
}

}  // namespace stage
