// The HTTP client against a real server on loopback. Waiting is done on the
// client's completion signal with a generous bound, never by sleeping.
#include "stage/HttpClient.h"
#include "stage/ListeningServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <zlib.h>

namespace {

using namespace std::chrono_literals;

// Exercises stage::HttpClient, reached through its singleton, against an httplib server that the
// fixture starts on loopback. A request goes out through client().send() and completes in the
// background; its callback runs when the test thread calls dispatchCompleted(), and record()
// copies the response into deliveries. deliver() repeats wait and dispatch until the expected
// number has arrived, and assertions then read the copies. Because the client outlives a single
// test, SetUp() sets its timeouts again, and TearDown() shuts it down and drains it while the
// fixture captured by the callbacks still exists.
constexpr size_t kCap = stage::HttpClient::kMaxResponseBytes;

// `plain` as a gzip stream, for a server that sends its body compressed.
std::string gzipped(const std::string& plain)
{
    z_stream stream {};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own,
    // which is what "Content-Encoding: gzip" announces.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    // The buffer is at least deflateBound() long, so the single deflate() call with Z_FINISH can
    // write the whole stream; the resize below cuts it to the bytes produced.
    std::string out(deflateBound(&stream, plain.size()) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Handlers run on the server's threads while the test runs on its own, so m_released, m_stalled
// and m_lastPost are touched under m_mutex. One condition variable serves both directions: a
// stalled handler announces its arrival, and release() lets the handlers go. Both waits have a
// predicate, so a wake-up meant for the other side does no harm.
class LoopbackServer {
public:
    LoopbackServer()
    {
        // One request per connection: a kept-alive idle connection would hold
        // one of the server's few threads while other connections queue.
        m_server.set_keep_alive_max_count(1);
        m_server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        m_server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        m_server.Get(R"(/n/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("body " + std::string(req.matches[1]), "text/plain");
        });
        m_server.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_lastPost = req.body;
            }
            res.set_content(req.body, "application/octet-stream");
        });
        // Sends nothing at all until the test lets it go.
        m_server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(m_mutex);
            ++m_stalled;
            m_changed.notify_all();
            // The wait gives up the mutex, so further stalled requests, waitForStalled() and
            // release() can proceed meanwhile. The 60 second bound ends the handler even if nobody
            // releases it.
            m_changed.wait_for(lock, 60s, [this] { return m_released; });
            res.set_content("late", "text/plain");
        });
        // A body that never ends, as from a server streaming without end.
        m_server.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
            // The provider never calls sink.done(), so the chunked body gets no final chunk, and
            // no length is announced that the client could check beforehand.
            res.set_chunked_content_provider("application/json", [](size_t, httplib::DataSink& sink) {
                static const std::string chunk(64 * 1024, '[');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        // A length past the limit, announced before the body.
        m_server.Get("/announced", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(kCap + 1, "application/json",
                                     [](size_t offset, size_t length, httplib::DataSink& sink) {
                                         static const std::string chunk(64 * 1024, ' ');
                                         (void)offset;
                                         // length is what remains of the announced size, so the
                                         // last write is cut to fit and the body totals exactly
                                         // kCap + 1 bytes, one past the limit.
                                         return sink.write(chunk.data(), std::min(length, chunk.size()));
                                     });
        });
        // A few kilobytes on the wire that expand past the limit.
        m_server.Get("/expanding", [](const httplib::Request&, httplib::Response& res) {
            // Compressed once and kept for later requests. The wire size stays far below kCap, so
            // the limit has to be applied to the expanded bytes for this answer to fail.
            static const std::string body = gzipped(std::string(kCap + 1, ' '));
            res.set_header("Content-Encoding", "gzip");
            res.set_content(body, "application/octet-stream");
        });
        // Exactly at the limit: still an answer.
        m_server.Get("/largest", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(kCap, '7'), "application/octet-stream");
        });
        // Binding comes before the thread starts, so the port is known and url() is usable as soon
        // as the constructor returns.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = testserver::listenAfterBind(m_server);
    }
    ~LoopbackServer()
    {
        // Stalled handlers must be let go first: the listening thread finishes after its workers
        // do, so join() could otherwise wait out the handler's 60 seconds. The join also has to
        // precede the destruction of the mutex and strings that the handlers use.
        release();
        m_server.stop();
        m_thread.join();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    // Returns true once at least `count` requests have entered the /stall handler, false if that
    // takes more than 30 seconds. The count never goes down, so it includes requests already
    // released.
    bool waitForStalled(int count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, 30s, [&] { return m_stalled >= count; });
    }
    std::string lastPost()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lastPost;
    }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Set once and never reset: after release(), a later /stall request is answered without
    // waiting.
    bool m_released = false;
    int m_stalled = 0;
    std::string m_lastPost;
};

// A port on loopback that nothing listens on.
// A loopback port that refuses connections for as long as this lives: the
// socket stays bound without listening, so no other process on the machine
// (tests run in parallel) can take the port and leave a request hanging.
class RefusingPort {
public:
    RefusingPort()
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays zero, which makes bind() pick a free one; getsockname() then reads the
        // chosen number back.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        number = ntohs(address.sin_port);
    }
    ~RefusingPort() { ::close(fd); }
    // A copy would close the same descriptor a second time, so copying is disabled.
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int port() const { return number; }

private:
    int fd = -1;
    int number = 0;
};

// What a callback saw, copied out of the response so that it can be checked after the callback has
// returned. `thread` is the thread the callback ran on.
struct Delivery {
    std::string tag;
    bool succeed = false;
    long code = 0;
    std::string data;
    std::string error;
    std::thread::id thread;
};

class HttpClientTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The client keeps its settings between tests; the stall test, for one, leaves a read
        // timeout of 120 seconds behind.
        client().setTimeoutForConnect(10);
        client().setTimeoutForRead(30);
    }
    void TearDown() override
    {
        // shutdown() turns requests still in flight into failures without running their callbacks;
        // the dispatch then runs them, while the fixture they write into is alive. A pending count
        // of zero means that nothing reaches the next test.
        client().shutdown();
        client().dispatchCompleted();
        EXPECT_EQ(client().pendingCount(), 0u);
    }

    static stage::HttpClient& client() { return stage::HttpClient::getInstance(); }

    // Builds a request without a receiver and hands it to the client. The local reference ends
    // with this function, so the client has to hold its own until delivery.
    void send(const std::string& url, const std::string& tag, stage::HttpRequest::Type type = stage::HttpRequest::Type::Get,
              const std::string& body = "")
    {
        stage::RefPtr<stage::HttpRequest> request = stage::HttpRequest::create();
        request->setRequestType(type);
        request->setUrl(url);
        request->setTag(tag);
        // Pointer and size are passed together so that a body containing zero bytes is not cut
        // short.
        request->setRequestData(body.data(), body.size());
        request->setResponseCallback(nullptr, [this](stage::HttpResponse* response) { record(response); });
        client().send(request.get());
    }

    void record(stage::HttpResponse* response)
    {
        Delivery delivery;
        delivery.tag = response->getHttpRequest()->getTag();
        delivery.succeed = response->isSucceed();
        delivery.code = response->getResponseCode();
        delivery.data = response->getResponseData();
        delivery.error = response->getErrorBuffer();
        delivery.thread = std::this_thread::get_id();
        deliveries.push_back(delivery);
    }

    // Dispatches until `count` deliveries have arrived or nothing is pending.
    void deliver(size_t count)
    {
        auto deadline = std::chrono::steady_clock::now() + 60s;
        // Stopping when nothing is pending makes a lost delivery fail at once instead of after 60
        // seconds. The one-second waits let the deadline be looked at again between them.
        while (deliveries.size() < count && client().pendingCount() > 0 &&
               std::chrono::steady_clock::now() < deadline) {
            client().waitForCompleted(1s);
            client().dispatchCompleted();
        }
        // Compares for equality, since one dispatch may deliver several responses: a surplus
        // delivery fails here just as a missing one does. The count covers everything since
        // deliveries was last empty.
        ASSERT_EQ(deliveries.size(), count);
    }

    LoopbackServer server;
    std::vector<Delivery> deliveries;
};

TEST_F(HttpClientTest, DeliversTheBodyStatusAndTagOnTheCallingThread)
{
    send(server.url("/hello"), "GetConfig.ashx");
    deliver(1);
    EXPECT_EQ(deliveries[0].tag, "GetConfig.ashx");
    EXPECT_TRUE(deliveries[0].succeed);
    EXPECT_EQ(deliveries[0].code, 200);
    EXPECT_EQ(deliveries[0].data, "hello");
    EXPECT_EQ(deliveries[0].error, "");
    EXPECT_EQ(deliveries[0].thread, std::this_thread::get_id());
}

TEST_F(HttpClientTest, AnErrorStatusWithABodyIsStillACompletedTransfer)
{
    send(server.url("/missing"), "missing");
    deliver(1);
    EXPECT_TRUE(deliveries[0].succeed);
    EXPECT_EQ(deliveries[0].code, 404);
    EXPECT_EQ(deliveries[0].data, "no such page");
}

TEST_F(HttpClientTest, ARefusedConnectionFailsWithAnEmptyBodyAndAnErrorText)
{
    // Must stay in scope until the delivery has arrived, as its open socket is what keeps the port
    // reserved.
    const RefusingPort closed;
    send("http://127.0.0.1:" + std::to_string(closed.port()) + "/hello", "refused");
    deliver(1);
    EXPECT_EQ(deliveries[0].tag, "refused");
    EXPECT_FALSE(deliveries[0].succeed);
    EXPECT_EQ(deliveries[0].data, "");
    EXPECT_NE(deliveries[0].error, "");
}

// A URL of another scheme is not silently dropped: the callback still runs, with a failure, no
// data and an error text.
TEST_F(HttpClientTest, OnlyHttpUrlsAreFetched)
{
    send("file:///etc/hostname", "file");
    deliver(1);
    EXPECT_FALSE(deliveries[0].succeed);
    EXPECT_EQ(deliveries[0].data, "");
    EXPECT_NE(deliveries[0].error, "");
}

TEST_F(HttpClientTest, AStalledAnswerFailsAfterTheReadTimeOutTakenAtSendTime)
{
    // The two values lie on either side of deliver()'s 60 seconds. With 1 second the failure
    // arrives in time; if the later 120 applied, the client would still be waiting when the
    // deadline came.
    client().setTimeoutForRead(1);
    send(server.url("/stall"), "stall");
    // A later setting does not reach a request already sent.
    client().setTimeoutForRead(120);
    deliver(1);
    EXPECT_FALSE(deliveries[0].succeed);
    EXPECT_EQ(deliveries[0].data, "");
    EXPECT_NE(deliveries[0].error, "");
}

TEST_F(HttpClientTest, AnAnswerPastTheSizeLimitFailsLikeABrokenTransfer)
{
    send(server.url("/endless"), "endless");
    send(server.url("/announced"), "announced");
    send(server.url("/expanding"), "expanding");
    send(server.url("/largest"), "largest");
    deliver(4);
    // The four transfers may finish in any order, so each result is recognised by its tag, not its
    // position.
    for (const Delivery& delivery : deliveries) {
        if (delivery.tag == "largest") {
            EXPECT_TRUE(delivery.succeed) << delivery.error;
            EXPECT_EQ(delivery.data.size(), kCap);
            continue;
        }
        EXPECT_FALSE(delivery.succeed) << delivery.tag;
        EXPECT_EQ(delivery.data, "") << delivery.tag;
        EXPECT_EQ(delivery.error, "the answer is larger than " + std::to_string(kCap) + " bytes") << delivery.tag;
    }
}

TEST_F(HttpClientTest, PostSendsTheBodyBytesUnchanged)
{
    // The explicit length of 31 counts the zero byte and the \xff; without it the string would end
    // after "UserId=42". With the 6000 letters added below, 6031 bytes are sent.
    std::string body("Content=a%20b&UserId=42\0binary\xff", 31);
    // Past 1 KiB, where a client may stop to ask "Expect: 100-continue"; under
    // the server's 8 KiB limit for form bodies.
    body += std::string(6000, 'p');
    send(server.url("/echo"), "SubmitFeedback.ashx", stage::HttpRequest::Type::Post, body);
    deliver(1);
    EXPECT_TRUE(deliveries[0].succeed);
    EXPECT_EQ(deliveries[0].code, 200);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing the binary body; the size is
    // reported instead. This checks what the server received, the next line what the client read
    // back.
    EXPECT_TRUE(server.lastPost() == body) << server.lastPost().size() << " bytes arrived";
    EXPECT_TRUE(deliveries[0].data == body) << deliveries[0].data.size() << " bytes came back";
}

TEST_F(HttpClientTest, NothingIsDeliveredBeforeDispatch)
{
    send(server.url("/hello"), "a");
    EXPECT_EQ(client().pendingCount(), 1u);
    ASSERT_TRUE(client().waitForCompleted(60s));
    EXPECT_TRUE(deliveries.empty());
    // A completed request still counts as pending until its callback has been dispatched.
    EXPECT_EQ(client().pendingCount(), 1u);
    client().dispatchCompleted();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(client().pendingCount(), 0u);
    EXPECT_FALSE(client().waitForCompleted(60s));  // nothing pending: returns at once
}

// Reports its own lifetime through a flag owned by the test, which must outlive it. The destroying
// thread goes into a static, because the object is gone when the test reads it.
class Receiver : public stage::Ref {
public:
    explicit Receiver(bool& alive) : m_alive(alive) { m_alive = true; }
    ~Receiver() override
    {
        m_alive = false;
        destroyedOn = std::this_thread::get_id();
    }
    static std::thread::id destroyedOn;

private:
    bool& m_alive;
};
std::thread::id Receiver::destroyedOn;

TEST_F(HttpClientTest, TheRequestKeepsItsReceiverAliveUntilDeliveryAndFreesItOnTheCallingThread)
{
    bool alive = false;
    bool aliveInCallback = false;
    {
        stage::RefPtr<Receiver> receiver = stage::make<Receiver>(alive);
        stage::RefPtr<stage::HttpRequest> request = stage::HttpRequest::create();
        request->setUrl(server.url("/hello"));
        request->setTag("owned");
        // The callback captures a plain pointer, not a RefPtr. A counted capture would keep the
        // receiver alive by itself and hide whether the request does so.
        Receiver* raw = receiver.get();
        request->setResponseCallback(raw, [&, raw](stage::HttpResponse* response) {
            aliveInCallback = alive && response->getHttpRequest()->getReceiver() == raw;
            record(response);
        });
        client().send(request.get());
    }  // the last outside references are gone
    ASSERT_TRUE(alive);
    ASSERT_TRUE(client().waitForCompleted(60s));
    EXPECT_TRUE(alive);
    client().dispatchCompleted();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_TRUE(aliveInCallback);
    EXPECT_FALSE(alive);
    EXPECT_EQ(Receiver::destroyedOn, std::this_thread::get_id());
}

TEST_F(HttpClientTest, ManyConcurrentRequestsAreEachDeliveredOnce)
{
    constexpr int kCount = 40;
    for (int i = 0; i < kCount; ++i)
        send(server.url("/n/" + std::to_string(i)), "tag" + std::to_string(i));
    // Holds even if some transfers have already finished, because nothing has been dispatched yet.
    EXPECT_EQ(client().pendingCount(), static_cast<size_t>(kCount));
    deliver(kCount);
    std::map<std::string, std::string> byTag;
    for (const Delivery& delivery : deliveries) {
        EXPECT_TRUE(delivery.succeed) << delivery.tag << ": " << delivery.error;
        // emplace() reports false for a tag already in the map, which exposes a repeated delivery.
        // The loop below then pairs tag and body, so "tag7" must have brought "body 7".
        EXPECT_TRUE(byTag.emplace(delivery.tag, delivery.data).second) << "delivered twice: " << delivery.tag;
    }
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(byTag["tag" + std::to_string(i)], "body " + std::to_string(i));
}

TEST_F(HttpClientTest, ACallbackMaySendTheNextRequest)
{
    stage::RefPtr<stage::HttpRequest> first = stage::HttpRequest::create();
    first->setUrl(server.url("/n/1"));
    first->setTag("first");
    first->setResponseCallback(nullptr, [this](stage::HttpResponse* response) {
        record(response);
        // Sent from inside dispatchCompleted(), so the second request is already pending when
        // deliver() looks at the count again; otherwise its loop would stop after one delivery.
        send(server.url("/n/2"), "second");
    });
    client().send(first.get());
    first = nullptr;
    deliver(2);
    EXPECT_EQ(deliveries[0].data, "body 1");
    EXPECT_EQ(deliveries[1].tag, "second");
    EXPECT_EQ(deliveries[1].data, "body 2");
}

TEST_F(HttpClientTest, ShutdownWithRequestsInFlightFailsThemOnTheNextDispatch)
{
    bool alive = false;
    {
        stage::RefPtr<Receiver> receiver = stage::make<Receiver>(alive);
        stage::RefPtr<stage::HttpRequest> request = stage::HttpRequest::create();
        request->setUrl(server.url("/stall"));
        request->setTag("held");
        request->setResponseCallback(receiver.get(), [this](stage::HttpResponse* response) { record(response); });
        client().send(request.get());
    }
    send(server.url("/stall"), "stalled");
    // Both requests must have reached the handler first, so that shutdown() meets transfers in
    // flight rather than ones still waiting to start.
    ASSERT_TRUE(server.waitForStalled(2));

    // shutdown() runs no callbacks: both requests remain pending and the receiver stays alive
    // until the dispatch below delivers the failures.
    client().shutdown();
    EXPECT_TRUE(deliveries.empty());
    EXPECT_EQ(client().pendingCount(), 2u);
    EXPECT_TRUE(alive);
    client().dispatchCompleted();
    ASSERT_EQ(deliveries.size(), 2u);
    for (const Delivery& delivery : deliveries) {
        EXPECT_FALSE(delivery.succeed);
        EXPECT_EQ(delivery.data, "");
        EXPECT_NE(delivery.error, "");
    }
    EXPECT_FALSE(alive);
    EXPECT_EQ(client().pendingCount(), 0u);

    // The client starts again on the next send.
    deliveries.clear();
    send(server.url("/hello"), "again");
    deliver(1);
    EXPECT_TRUE(deliveries[0].succeed);
    EXPECT_EQ(deliveries[0].data, "hello");
}

}  // namespace
