// The asynchronous HTTP client: libcurl's multi interface on one worker thread.
//
// The worker never sees an HttpRequest: reference counts are not thread-safe,
// so send() copies what the transfer needs into a plain job and keeps the
// request (and through it the receiver) in a table that only the
// user-interface thread touches. dispatchCompleted() matches each finished
// job to its request, calls back, and drops the request there, so every
// release happens on the user-interface thread.
#include "stage/HttpClient.h"

#include <algorithm>
#include <condition_variable>
#include <curl/curl.h>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace stage {

namespace {

struct Job {
    uint64_t id = 0;
    HttpRequest::Type type = HttpRequest::Type::Get;
    std::string url;
    std::string body;
    long connectTimeout = 0;
    long readTimeout = 0;
    std::string caBundle;
};

struct Completion {
    uint64_t id = 0;
    bool succeed = false;
    long code = 0;
    std::string data;
    std::string error;
};

// Worker-thread state of one running transfer.
struct Transfer {
    Job job;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string received;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer()
    {
        if (easy)
            curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

size_t collect(char* data, size_t size, size_t count, void* user)
{
    Transfer* transfer = static_cast<Transfer*>(user);
    const size_t length = size * count;
    // Counted on the decoded bytes, so a small compressed body that expands
    // without end is stopped too. Returning less than given aborts the transfer.
    if (length > HttpClient::kMaxResponseBytes - transfer->received.size()) {
        transfer->tooLarge = true;
        return 0;
    }
    transfer->received.append(data, length);
    return length;
}

constexpr int kDefaultConnectTimeout = 30;
constexpr int kDefaultReadTimeout = 60;

}  // namespace

struct HttpClient::Impl {
    // User-interface thread only.
    std::unordered_map<uint64_t, RefPtr<HttpRequest>> inFlight;
    uint64_t nextId = 1;
    int connectTimeout = kDefaultConnectTimeout;
    int readTimeout = kDefaultReadTimeout;
    std::string caBundle;
    std::thread worker;
    // Created before the worker starts and cleaned up after it is joined;
    // curl_multi_wakeup on it is safe from any thread.
    CURLM* multi = nullptr;

    // Shared between the user-interface thread and the worker: every member
    // below is read and written only with `mutex` held.
    std::mutex mutex;
    std::condition_variable completedSignal;
    std::deque<Job> submitted;
    std::deque<Completion> completed;
    bool stopping = false;

    void post(Completion completion)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            completed.push_back(std::move(completion));
        }
        completedSignal.notify_all();
    }

    void fail(uint64_t id, std::string error)
    {
        Completion completion;
        completion.id = id;
        completion.error = std::move(error);
        post(std::move(completion));
    }

    bool start(Job job, std::unordered_map<CURL*, std::unique_ptr<Transfer>>& active)
    {
        auto transfer = std::make_unique<Transfer>();
        transfer->job = std::move(job);
        Transfer* t = transfer.get();
        t->easy = curl_easy_init();
        if (!t->easy)
            return false;
        CURL* easy = t->easy;
        curl_easy_setopt(easy, CURLOPT_URL, t->job.url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Service requests are HTTP; a URL from outside must not reach local files.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, t->job.connectTimeout);
        // The read time-out: fail when fewer than 1 byte/s arrive for that long.
        if (t->job.readTimeout > 0) {
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, t->job.readTimeout);
        }
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        // An announced length past the limit fails before any of the body is read.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(HttpClient::kMaxResponseBytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, t);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
        // Peer and host verification are libcurl's defaults and stay on; the
        // extra bundle replaces only the CA file, the default CA path stays.
        if (!t->job.caBundle.empty())
            curl_easy_setopt(easy, CURLOPT_CAINFO, t->job.caBundle.c_str());
        if (t->job.type == HttpRequest::Type::Post) {
            // No "Expect: 100-continue" round trip before larger bodies.
            t->headers = curl_slist_append(nullptr, "Expect:");
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->job.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t->job.body.data());
        } else {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }
        if (curl_multi_add_handle(multi, easy) != CURLM_OK)
            return false;
        active.emplace(easy, std::move(transfer));
        return true;
    }

    void finish(std::unique_ptr<Transfer> transfer, CURLcode result)
    {
        Completion completion;
        completion.id = transfer->job.id;
        curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &completion.code);
        if (result == CURLE_OK) {
            completion.succeed = true;
            completion.data = std::move(transfer->received);
        } else if (transfer->tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            completion.error = "the answer is larger than " + std::to_string(HttpClient::kMaxResponseBytes) + " bytes";
        } else {
            completion.error = transfer->errorBuffer[0] ? transfer->errorBuffer : curl_easy_strerror(result);
        }
        post(std::move(completion));
    }

    void run()
    {
        std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;
        for (;;) {
            std::deque<Job> jobs;
            bool stop;
            {
                std::lock_guard<std::mutex> lock(mutex);
                jobs.swap(submitted);
                stop = stopping;
            }
            if (stop) {
                for (auto& entry : active) {
                    curl_multi_remove_handle(multi, entry.first);
                    fail(entry.second->job.id, "the HTTP client was shut down");
                }
                active.clear();
                for (Job& job : jobs)
                    fail(job.id, "the HTTP client was shut down");
                return;
            }
            for (Job& job : jobs) {
                uint64_t id = job.id;
                if (!start(std::move(job), active))
                    fail(id, "the transfer could not be set up");
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE)
                    continue;
                CURL* easy = message->easy_handle;
                CURLcode result = message->data.result;
                auto it = active.find(easy);
                curl_multi_remove_handle(multi, easy);
                if (it == active.end())
                    continue;
                std::unique_ptr<Transfer> transfer = std::move(it->second);
                active.erase(it);
                finish(std::move(transfer), result);
            }
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }

    bool ensureWorker()
    {
        if (worker.joinable())
            return true;
        multi = curl_multi_init();
        if (!multi)
            return false;
        // Like a browser: a burst of requests waits in libcurl for one of a
        // few connections instead of overrunning the server's accept queue,
        // where a dropped connection attempt costs a second-long retry.
        curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = false;
        }
        worker = std::thread([this] { run(); });
        return true;
    }

    void stopWorker()
    {
        if (!worker.joinable())
            return;
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        curl_multi_wakeup(multi);
        worker.join();
        curl_multi_cleanup(multi);
        multi = nullptr;
    }
};

HttpClient& HttpClient::getInstance()
{
    static HttpClient instance;
    return instance;
}

HttpClient::HttpClient() : m_impl(std::make_unique<Impl>())
{
    // Before any thread of ours uses libcurl.
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

HttpClient::~HttpClient()
{
    shutdown();
    // The requests still waiting for delivery are dropped here, on the thread
    // that ends the program, which is the user-interface thread.
    m_impl->inFlight.clear();
}

void HttpClient::setTimeoutForConnect(int seconds)
{
    m_impl->connectTimeout = seconds < 0 ? 0 : seconds;
}

void HttpClient::setTimeoutForRead(int seconds)
{
    m_impl->readTimeout = seconds < 0 ? 0 : seconds;
}

int HttpClient::getTimeoutForConnect() const
{
    return m_impl->connectTimeout;
}

int HttpClient::getTimeoutForRead() const
{
    return m_impl->readTimeout;
}

void HttpClient::setCaBundle(const std::string& path)
{
    m_impl->caBundle = path;
}

void HttpClient::send(HttpRequest* request)
{
    if (!request)
        return;
    Job job;
    job.id = m_impl->nextId++;
    job.type = request->getRequestType();
    job.url = request->getUrl();
    job.body = request->getRequestData();
    job.connectTimeout = m_impl->connectTimeout;
    job.readTimeout = m_impl->readTimeout;
    job.caBundle = m_impl->caBundle;
    m_impl->inFlight.emplace(job.id, RefPtr<HttpRequest>(request));
    if (!m_impl->ensureWorker()) {
        m_impl->fail(job.id, "the HTTP client could not start");
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_impl->mutex);
        m_impl->submitted.push_back(std::move(job));
    }
    curl_multi_wakeup(m_impl->multi);
}

void HttpClient::dispatchCompleted()
{
    std::deque<Completion> ready;
    {
        std::lock_guard<std::mutex> lock(m_impl->mutex);
        ready.swap(m_impl->completed);
    }
    // Transfers that finish together reach their receivers in the order they
    // were sent, not in the order the network happened to end them, so a run
    // that waits for the network behaves the same every time.
    std::sort(ready.begin(), ready.end(), [](const Completion& a, const Completion& b) { return a.id < b.id; });
    for (Completion& completion : ready) {
        auto it = m_impl->inFlight.find(completion.id);
        if (it == m_impl->inFlight.end())
            continue;
        RefPtr<HttpRequest> request = std::move(it->second);
        m_impl->inFlight.erase(it);
        RefPtr<HttpResponse> response = make<HttpResponse>(request.get());
        response->setSucceed(completion.succeed);
        response->setResponseCode(completion.code);
        response->setResponseData(std::move(completion.data));
        response->setErrorBuffer(std::move(completion.error));
        // A copy: the callback may replace the request's own while it runs.
        HttpRequest::Callback callback = request->getCallback();
        if (callback)
            callback(response.get());
        // response, then request and its receiver, are released here.
    }
}

bool HttpClient::waitForCompleted(std::chrono::milliseconds bound)
{
    if (m_impl->inFlight.empty())
        return false;
    std::unique_lock<std::mutex> lock(m_impl->mutex);
    return m_impl->completedSignal.wait_for(lock, bound, [this] { return !m_impl->completed.empty(); });
}

bool HttpClient::waitForAllCompleted(std::chrono::milliseconds bound)
{
    const size_t sent = m_impl->inFlight.size();
    if (sent == 0)
        return true;
    std::unique_lock<std::mutex> lock(m_impl->mutex);
    return m_impl->completedSignal.wait_for(lock, bound, [&] { return m_impl->completed.size() >= sent; });
}

size_t HttpClient::pendingCount() const
{
    return m_impl->inFlight.size();
}

void HttpClient::shutdown()
{
    m_impl->stopWorker();
}

}  // namespace stage
