/*
 * Moves each picture path through three stages under one mutex: waiting in m_queued, listed in
 * m_decoding while some thread reads the file, then held with its pixels until a taker asks.
 * Callers of decode and the background workers share decodeMarked, which decodes without the lock
 * and publishes the result under it. Takers pass the file's present identity, and pixels decoded
 * from a different state of the file are dropped instead of handed over. Steps that shorten the
 * queue outside a worker, and each finished decode, notify m_changed, on which the waiting methods
 * re-check their conditions.
 */
#include "stage/DecodedPictures.h"

#include "stage/Log.h"

#include <algorithm>
#include <thread>

namespace stage {

namespace {

// Enough to decode a screen's pictures side by side without taking every
// core of a small box from the user-interface thread.
unsigned defaultWorkerCount()
{
    // The standard library may answer 0 when the core count is unknown, which gives one worker
    // here. Four cores give 3 workers, sixteen are capped at 4.
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u);
}

}  // namespace

DecodedPictures::DecodedPictures() : m_workerCount(defaultWorkerCount()) {}

DecodedPictures& DecodedPictures::getInstance()
{
    // Never destroyed: a background worker may still finish while the
    // process exits.
    static DecodedPictures* instance = new DecodedPictures();
    return *instance;
}

bool DecodedPictures::decode(const std::string& path)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Listed before decoding starts, so that take() on another thread waits for this result.
        // Two threads decoding the same path list it twice, and each removes one entry when done.
        m_decoding.push_back(path);
    }
    return decodeMarked(path);
}

bool DecodedPictures::decodeMarked(const std::string& path)
{
    // The identity is read on both sides of the decoding: a file replaced
    // meanwhile is not what was decoded.
    FileIdentity before, after;
    Image image;
    // The chain stops at the first failure, so `after` is filled in only when the decoding
    // succeeded, and keep() below uses it only then.
    bool decoded = FileIdentity::of(path, before) && image.initWithImageFile(path) && FileIdentity::of(path, after) &&
                   before == after;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The path must be in the list, since erasing end() is undefined; both callers put it
        // there. Unlisting and keeping happen under the same lock, so a waiter never finds the
        // path gone from the list with its pixels not yet held.
        m_decoding.erase(std::find(m_decoding.begin(), m_decoding.end(), path));
        if (decoded)
            keep(path, after, std::move(image));
    }
    // Told on failure too, or a taker would sleep until its bound for pixels that never come.
    m_changed.notify_all();
    return decoded;
}

void DecodedPictures::keep(const std::string& path, const FileIdentity& identity, Image&& image)
{
    // The lock is held. A newer decoding of the same file replaces the older.
    for (auto it = m_held.begin(); it != m_held.end(); ++it)
        if (it->path == path) {
            m_bytes -= it->bytes;
            m_held.erase(it);
            break;
        }
    Held held;
    held.path = path;
    held.identity = identity;
    // Measured before the image is moved away below. The casts come before the product, so it is
    // not computed in a narrower type.
    held.bytes = size_t(image.getStride()) * size_t(image.getHeight());
    held.generation = m_generation;
    held.image = std::move(image);
    m_bytes += held.bytes;
    m_held.push_back(std::move(held));
    // Pictures of 1920 x 1080 at a stride of 7680 take 8294400 bytes each: three fit under
    // kMaxBytes, a fourth pushes out the oldest. A picture larger than the whole limit empties the
    // list, itself included.
    while (m_bytes > kMaxBytes && !m_held.empty()) {
        m_bytes -= m_held.front().bytes;
        m_held.pop_front();
    }
}

void DecodedPictures::decodeInBackground(std::vector<std::string> paths)
{
    unsigned start = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Each path is queued before the next is checked, so duplicates within one call are caught
        // as well.
        for (std::string& path : paths)
            if (!isUnderWay(path))
                m_queued.push_back(std::move(path));
        // Workers are counted here, before their threads exist, so that a second call at the same
        // moment does not start them again. With 1 running, 3 paths queued and a limit of 4, two
        // more are started.
        while (m_workersRunning < m_workerCount && m_workersRunning < m_queued.size()) {
            ++m_workersRunning;
            ++start;
        }
    }
    // The threads outlive this call and use `this`, which holds because the instance is never
    // destroyed.
    for (unsigned i = 0; i < start; ++i)
        std::thread([this] { work(); }).detach();
}

void DecodedPictures::work()
{
    for (;;) {
        std::string path;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Leaving is decided and counted under the lock that guards the queue: a path queued
            // just afterwards sees the lower count and gets a new worker. A lowered limit takes
            // effect here, between two files.
            if (m_queued.empty() || m_workersRunning > m_workerCount) {
                --m_workersRunning;
                return;
            }
            path = std::move(m_queued.front());
            m_queued.pop_front();
            // Listed before the lock goes, so that a taker waits for it
            // instead of decoding it a second time.
            m_decoding.push_back(path);
        }
        if (!decodeMarked(path))
            log("DecodedPictures: cannot decode %s in the background", path.c_str());
    }
}

void DecodedPictures::setWorkerCount(unsigned workers)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Raising the count starts no thread by itself; the next decodeInBackground does.
    m_workerCount = workers;
}

unsigned DecodedPictures::getWorkerCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_workerCount;
}

bool DecodedPictures::isDecoding(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::find(m_decoding.begin(), m_decoding.end(), path) != m_decoding.end();
}

bool DecodedPictures::take(const std::string& path, const FileIdentity& identity, Image& out,
                           std::chrono::milliseconds bound)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Not begun yet: the caller decodes it sooner than a worker would.
    if (auto queued = std::find(m_queued.begin(), m_queued.end(), path); queued != m_queued.end()) {
        m_queued.erase(queued);
        lock.unlock();
        // The queue got shorter, which may be what waitUntilDecoded or waitUntilIdle is waiting
        // for.
        m_changed.notify_all();
        return false;
    }
    // The wait gives up the lock, so the decoding thread can store its result. Its outcome is not
    // needed: after a timeout the search below simply finds what is held, if anything.
    m_changed.wait_for(lock, bound,
                       [&] { return std::find(m_decoding.begin(), m_decoding.end(), path) == m_decoding.end(); });
    return takeHeld(path, identity, out);
}

bool DecodedPictures::takeHeld(const std::string& path, const FileIdentity& identity, Image& out)
{
    for (auto it = m_held.begin(); it != m_held.end(); ++it) {
        if (it->path != path)
            continue;
        // An entry of another identity is removed as well, since its pixels belong to a file that
        // has changed. keep() leaves at most one entry per path, so the first match settles it.
        bool current = it->identity == identity;
        if (current)
            out = std::move(it->image);
        m_bytes -= it->bytes;
        m_held.erase(it);
        return current;
    }
    return false;
}

bool DecodedPictures::isUnderWay(const std::string& path) const
{
    return std::find(m_queued.begin(), m_queued.end(), path) != m_queued.end() ||
           std::find(m_decoding.begin(), m_decoding.end(), path) != m_decoding.end();
}

DecodedPictures::Progress DecodedPictures::takeIfDone(const std::string& path, const FileIdentity& identity,
                                                      Image& out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Both checks share one lock; otherwise a decode ending between them could be reported as
    // Absent.
    if (isUnderWay(path))
        return Progress::Pending;
    return takeHeld(path, identity, out) ? Progress::Taken : Progress::Absent;
}

bool DecodedPictures::waitUntilDecoded(const std::vector<std::string>& paths, std::chrono::milliseconds bound)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // An empty list of paths is satisfied at once. Failed decodes count as finished, so true does
    // not mean that pixels are held.
    return m_changed.wait_for(lock, bound, [&] {
        return std::none_of(paths.begin(), paths.end(), [&](const std::string& path) { return isUnderWay(path); });
    });
}

bool DecodedPictures::waitUntilIdle(std::chrono::milliseconds bound)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // With no workers allowed or running, queued files keep this waiting for the full bound unless
    // someone takes or clears them.
    return m_changed.wait_for(lock, bound, [this] { return m_decoding.empty() && m_queued.empty(); });
}

void DecodedPictures::clear()
{
    // Declared outside the locked block, so the pixels are freed after the lock is released and
    // hold up no other thread.
    std::deque<Held> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        dropped.swap(m_held);
        m_bytes = 0;
        m_queued.clear();
    }
    m_changed.notify_all();
}

// A scene change through a transition replaces the running scene twice
// (the transition, then the new scene): pictures stay for two screens.
constexpr unsigned kScenesKept = 4;

void DecodedPictures::dropStale()
{
    std::deque<Held> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_generation;
        for (auto it = m_held.begin(); it != m_held.end();) {
            // A picture stored at generation 3 survives replacements 4 to 6 and goes at 7. The
            // stamp is set when decoding ends, not when the file was queued.
            if (it->generation + kScenesKept <= m_generation) {
                m_bytes -= it->bytes;
                dropped.push_back(std::move(*it));
                it = m_held.erase(it);
            } else {
                ++it;
            }
        }
    }
}

size_t DecodedPictures::getHeldBytes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bytes;
}

size_t DecodedPictures::getHeldCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_held.size();
}

}  // namespace stage
