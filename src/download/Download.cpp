#include "download/Download.h"

#include "download/DownloadResTemplate.h"
#include "stage/DecodedPictures.h"
#include "stage/Log.h"
#include "utils/MyFileUtils.h"

#include <curl/curl.h>
#include <thread>

namespace {

// Counts running workers; never destroyed, as workers may end while the
// process exits.
struct Workers {
    std::mutex mutex;
    std::condition_variable changed;
    size_t running = 0;
};

Workers& workers()
{
    static Workers* instance = new Workers;
    return *instance;
}

std::string fileNameOf(const std::string& key)
{
    size_t slash = key.find_last_of("/\\");
    return slash == std::string::npos ? key : key.substr(slash + 1);
}

}  // namespace

Download::Download(std::string url, std::string key)
    : filePath(MyFileUtils::getWritablePath() + key), url(std::move(url)), key(std::move(key))
{
    std::string name = fileNameOf(this->key);
    usableName = !name.empty() && name != "." && name != ".." && MyFileUtils::isContainedRelativePath(this->key);
    if (!usableName)
        return;
    MyFileUtils::openOrCreateFile_(filePath.c_str(), this->key);
    MyFileUtils::deleteFile(filePath + ".part");
}

Download::~Download() = default;

std::shared_ptr<Download> Download::create(std::string url, std::string key)
{
    return std::make_shared<Download>(std::move(url), std::move(key));
}

void Download::setRetryPauses(std::chrono::milliseconds first, std::chrono::milliseconds longest)
{
    firstPause = first;
    longestPause = longest;
}

Download::State Download::getState() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return state;
}

void Download::setState(State next)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        state = next;
    }
    stateChanged.notify_all();
}

bool Download::waitUntilEnded(std::chrono::milliseconds bound) const
{
    std::unique_lock<std::mutex> lock(mutex);
    return stateChanged.wait_for(lock, bound,
                                 [this] { return state != State::Created && state != State::Running; });
}

void Download::start()
{
    if (DownloadResTemplate::isFetchedByOtherJob(key, this))
        return;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (state != State::Created)
            return;
    }
    if (!usableName) {
        stage::log("download %s not started: the cache file name in \"%s\" is empty, \".\", \"..\" or leads "
                   "out of the cache",
                   url.c_str(), key.c_str());
        setState(State::Failed);
        return;
    }
    std::shared_ptr<Download> self = weak_from_this().lock();
    if (!self) {
        stage::log("download %s not started: the job is not held by a shared pointer", url.c_str());
        return;
    }
    // libcurl's global set-up is not safe to race with a worker's first handle.
    static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)curlReady;
    setState(State::Running);
    {
        std::lock_guard<std::mutex> lock(workers().mutex);
        ++workers().running;
    }
    std::thread([self]() mutable {
        self->thread_download();
        self.reset();  // the job may end here, on its worker
        Workers& all = workers();
        {
            std::lock_guard<std::mutex> lock(all.mutex);
            --all.running;
        }
        all.changed.notify_all();
    }).detach();
}

void Download::thread_download()
{
    auto created = std::make_unique<CurlDown>(url, filePath);
    created->setDelegate(this);
    created->setTimeout(attemptTimeout);
    created->setRetryPauses(firstPause, longestPause);
    CurlDown* running = created.get();
    {
        std::lock_guard<std::mutex> lock(mutex);
        transfer = std::move(created);
        // A stop asked for before the transfer existed still counts.
        if (stopRequested)
            running->setStopDown();
        if (state == State::Created)
            state = State::Running;
    }
    running->downloadControler();
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (state == State::Running)
            state = State::Stopped;
    }
    stateChanged.notify_all();
}

void Download::close()
{
    std::lock_guard<std::mutex> lock(mutex);
    stopRequested = true;
    if (transfer)
        transfer->setStopDown();
}

void Download::onProgress(double percent, void* /*transfer*/, std::string /*url*/)
{
    progress = static_cast<int>(percent);
}

void Download::onSuccess(std::string path)
{
    // A file found complete on disk (a 416 past its end) brings no progress report.
    progress = 100;
    // Pictures are decoded here, on the worker, and handed over decoded:
    // the items that wait for the file show it without decoding it on the
    // user-interface thread. Before the record is marked, so the hand-over
    // comes in the same frame as without it. A file that is no picture is
    // simply not handed over.
    stage::DecodedPictures::getInstance().decode(path);
    DownloadResTemplate::markFinished(path);
    setState(State::Succeeded);
}

void Download::onError(CurlDown::ErrorCode /*code*/)
{
    setState(State::Failed);
}

size_t Download::runningCount()
{
    std::lock_guard<std::mutex> lock(workers().mutex);
    return workers().running;
}

bool Download::waitUntilRunningBelow(size_t count, std::chrono::milliseconds bound)
{
    Workers& all = workers();
    std::unique_lock<std::mutex> lock(all.mutex);
    return all.changed.wait_for(lock, bound, [&] { return all.running < count; });
}
