// Asynchronous HTTP client. Transfers run on one worker thread (libcurl multi);
// completions are queued and delivered on the user-interface thread when the
// director's frame begins (dispatchCompleted). A request keeps its receiver alive
// until its completion has been delivered.
#pragma once

#include "stage/Ref.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace stage {

class HttpResponse;

class HttpRequest : public Ref {
public:
    enum class Type { Get, Post };

    static RefPtr<HttpRequest> create() { return make<HttpRequest>(); }

    void setRequestType(Type type) { m_type = type; }
    Type getRequestType() const { return m_type; }
    void setUrl(const std::string& url) { m_url = url; }
    const std::string& getUrl() const { return m_url; }
    void setTag(const std::string& tag) { m_tag = tag; }
    const std::string& getTag() const { return m_tag; }
    void setRequestData(const char* data, size_t length) { m_body.assign(data, length); }
    const std::string& getRequestData() const { return m_body; }

    // The receiver is retained with the request and released after delivery.
    using Callback = std::function<void(HttpResponse*)>;
    void setResponseCallback(Ref* receiver, Callback callback)
    {
        m_receiver = receiver;
        m_callback = std::move(callback);
    }
    Ref* getReceiver() const { return m_receiver.get(); }
    const Callback& getCallback() const { return m_callback; }

private:
    Type m_type = Type::Get;
    std::string m_url;
    std::string m_tag;
    std::string m_body;
    RefPtr<Ref> m_receiver;
    Callback m_callback;
};

class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request) : m_request(request) {}

    HttpRequest* getHttpRequest() const { return m_request.get(); }
    // True when the transfer completed (any HTTP status); false on connection
    // failure, time-out, an answer past kMaxResponseBytes or shutdown, with
    // the error text set.
    bool isSucceed() const { return m_succeed; }
    long getResponseCode() const { return m_responseCode; }
    const std::string& getResponseData() const { return m_data; }
    const std::string& getErrorBuffer() const { return m_errorBuffer; }

    void setSucceed(bool succeed) { m_succeed = succeed; }
    void setResponseCode(long code) { m_responseCode = code; }
    void setResponseData(std::string data) { m_data = std::move(data); }
    void setErrorBuffer(std::string error) { m_errorBuffer = std::move(error); }

private:
    RefPtr<HttpRequest> m_request;
    bool m_succeed = false;
    long m_responseCode = 0;
    std::string m_data;
    std::string m_errorBuffer;
};

class HttpClient {
public:
    // The largest answer body a request may receive, after decompression. The
    // service's answers are JSON of a few tens of kilobytes at most (pictures
    // and videos come through the downloader, not here); a body that goes on
    // past this is a misbehaving or hostile server, and keeping it would grow
    // memory without end. Such a request fails like a broken transfer.
    static constexpr size_t kMaxResponseBytes = 4u * 1024u * 1024u;

    static HttpClient& getInstance();

    // Seconds. The read time-out is enforced as a low-speed limit: a transfer
    // that receives nothing for that long fails.
    void setTimeoutForConnect(int seconds);
    void setTimeoutForRead(int seconds);
    int getTimeoutForConnect() const;
    int getTimeoutForRead() const;

    // Queues the request; returns at once. Call on the user-interface thread.
    void send(HttpRequest* request);

    // Delivers every finished request's response on the calling (user-interface)
    // thread, in the order the requests were sent. The director calls this at
    // the start of each frame.
    void dispatchCompleted();

    // Number of requests sent whose completion has not been delivered yet.
    size_t pendingCount() const;

    // Blocks the calling (user-interface) thread until at least one completion
    // is waiting for dispatchCompleted(), or until `bound` has passed. False at
    // once when nothing is pending. For headless runs and tests that must wait
    // for the network without guessing how long it takes.
    bool waitForCompleted(std::chrono::milliseconds bound);
    // Blocks likewise until every request sent so far has completed; false
    // when `bound` passed first, true at once when nothing is pending.
    bool waitForAllCompleted(std::chrono::milliseconds bound);

    // Cancels what is in flight and joins the worker. Each cancelled request
    // is delivered as a failure by the next dispatchCompleted(). The client can
    // be used again afterwards (the worker restarts on the next send).
    void shutdown();

    // Extra CA file for tests against a local TLS server; verification stays
    // on, and the system's CA directory stays trusted.
    void setCaBundle(const std::string& path);

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    HttpClient();
    ~HttpClient();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace stage
