/*
 * Answers HTTP requests on a loopback socket so a test can see how a client copes with correct and
 * broken replies. One thread polls the listener and starts a thread per connection, which reads
 * one request head, logs it, wakes waiting tests and sends the responder's answer or, failing
 * that, the correct one. The stop flag, responder, request log and thread list are shared under
 * m_mutex, while the content, listener and port are settled before the first thread starts.
 * Shutdown works by flag: the waiting loops poll in 50 ms slices and look at it in between.
 */
#include "FaultServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char* reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 404:
        return "Not Found";
    case 416:
        return "Range Not Satisfiable";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

bool sendAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        // MSG_NOSIGNAL turns a write to a client that has hung up into an error return; without it
        // SIGPIPE would by default end the whole test process.
        ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        // send may take fewer bytes than offered, so the loop moves on by what was taken.
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

FaultServer::FaultServer(std::string content) : m_content(std::move(content))
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // The port stays zero, which makes the kernel pick a free one; getsockname below reads back
    // which it was.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    ::listen(m_listener, 64);
    // Started last, because the new thread polls the listener at once.
    m_acceptor = std::thread([this] { acceptLoop(); });
}

FaultServer::~FaultServer()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    // The acceptor goes first: once it has ended, nothing adds to m_connections and the list taken
    // below is complete.
    m_acceptor.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Moved out so the threads can be joined without the lock; serve() takes m_mutex itself,
        // and joining while holding it could deadlock.
        connections.swap(m_connections);
    }
    for (std::thread& connection : connections)
        connection.join();
    ::close(m_listener);
}

std::string FaultServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void FaultServer::setResponder(Responder responder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_responder = std::move(responder);
}

std::vector<FaultServer::Request> FaultServer::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

std::vector<std::string> FaultServer::getRanges() const
{
    std::vector<std::string> ranges;
    // requests() locks and returns a copy, so this method must not hold m_mutex itself.
    for (const Request& request : requests()) {
        if (request.method == "GET")
            ranges.push_back(request.range);
    }
    return ranges;
}

bool FaultServer::waitForRequests(size_t count) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The condition is tested before sleeping, so requests already logged count. Logging comes
    // before answering, so true does not mean the client has received anything yet.
    return m_changed.wait_for(lock, std::chrono::seconds(60), [&] { return m_requests.size() >= count; });
}

std::string FaultServer::head(int status, const std::vector<std::string>& headers)
{
    std::string text = "HTTP/1.1 " + std::to_string(status) + " " + reason(status) + "\r\n";
    for (const std::string& header : headers)
        text += header + "\r\n";
    // The last header goes without its line end, because serve() adds it together with the blank
    // line.
    text += "Connection: close";
    return text;
}

FaultServer::Answer FaultServer::correctAnswer(const Request& request) const
{
    const size_t size = m_content.size();
    Answer answer;
    if (request.method == "HEAD") {
        answer.head = head(200, {"Content-Length: " + std::to_string(size)});
        return answer;
    }
    const std::string prefix = "bytes=";
    if (request.range.compare(0, prefix.size(), prefix) == 0) {
        // Parsing stops at the dash: with 1000 bytes of content, "bytes=400-" gives start 400, a
        // body of 600 bytes and "bytes 400-999/1000".
        size_t start = std::strtoull(request.range.c_str() + prefix.size(), nullptr, 10);
        // A start equal to the size is already past the last byte. Empty content therefore ends
        // here for any start, and size - 1 below cannot wrap.
        if (start >= size) {
            answer.head = head(416, {"Content-Range: bytes */" + std::to_string(size), "Content-Length: 0"});
            return answer;
        }
        answer.body = m_content.substr(start);
        answer.head = head(206, {"Content-Range: bytes " + std::to_string(start) + "-" + std::to_string(size - 1) +
                                     "/" + std::to_string(size),
                                 "Content-Length: " + std::to_string(answer.body.size())});
        return answer;
    }
    answer.body = m_content;
    answer.head = head(200, {"Content-Length: " + std::to_string(size)});
    return answer;
}

void FaultServer::acceptLoop()
{
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stopping)
                return;
        }
        pollfd entry {m_listener, POLLIN, 0};
        if (::poll(&entry, 1, 50) <= 0)
            continue;
        int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_connections.emplace_back([this, fd] { serve(fd); });
    }
}

void FaultServer::serve(int fd)
{
    auto stopping = [this] {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_stopping;
    };
    // Reads the request head; the poll slices only let a stopping server leave.
    std::string received;
    while (received.find("\r\n\r\n") == std::string::npos) {
        pollfd entry {fd, POLLIN, 0};
        int ready = ::poll(&entry, 1, 50);
        // A timeout while running polls again; a timeout while stopping, or a poll error, leaves
        // count at 0 and closes the connection without logging a request.
        if (ready == 0 && !stopping())
            continue;
        char block[4096];
        ssize_t count = ready > 0 ? ::recv(fd, block, sizeof block, 0) : 0;
        if (count <= 0) {
            ::close(fd);
            return;
        }
        received.append(block, static_cast<size_t>(count));
    }

    Request request;
    size_t lineEnd = received.find("\r\n");
    std::string requestLine = received.substr(0, lineEnd);
    size_t space = requestLine.find(' ');
    request.method = requestLine.substr(0, space);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so two characters from position 4 give
    // "/a".
    request.path = requestLine.substr(space + 1, requestLine.find(' ', space + 1) - space - 1);
    for (size_t position = lineEnd + 2; position < received.size();) {
        size_t end = received.find("\r\n", position);
        std::string line = received.substr(position, end - position);
        if (line.empty())
            break;
        if (lower(line.substr(0, 6)) == "range:")
            request.range = line.substr(line.find_first_not_of(' ', 6));
        position = end + 2;
    }

    Responder responder;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Numbered under the same lock as the push, so index matches the position in m_requests.
        // HEAD, GET, GET get index 0, 1, 2 and getIndex -1, 0, 1.
        request.index = static_cast<int>(m_requests.size());
        if (request.method == "GET") {
            request.getIndex = 0;
            for (const Request& earlier : m_requests)
                request.getIndex += earlier.method == "GET" ? 1 : 0;
        }
        m_requests.push_back(request);
        // Copied so that it runs without the lock: a responder may then call requests() or
        // setResponder() without deadlock, and a later setResponder() leaves this request alone.
        responder = m_responder;
    }
    m_changed.notify_all();

    std::optional<Answer> chosen = responder ? responder(request) : std::nullopt;
    Answer answer = chosen ? *chosen : correctAnswer(request);
    std::string head = answer.head + "\r\n\r\n";
    // The default cutAfter is npos, so the minimum is the whole body. A smaller one leaves the
    // head as it is, so a Content-Length there still promises the full size.
    size_t bodyBytes = request.method == "HEAD" ? 0 : std::min(answer.cutAfter, answer.body.size());
    if (sendAll(fd, head.data(), head.size()) && bodyBytes > 0)
        sendAll(fd, answer.body.data(), bodyBytes);
    if (answer.stall) {
        // Hold the connection until the client leaves or the server stops.
        for (;;) {
            pollfd entry {fd, POLLIN, 0};
            int ready = ::poll(&entry, 1, 50);
            if (stopping())
                break;
            char block[256];
            // Bytes that arrive are read and dropped; a result of 0 means the client has closed
            // its side.
            if (ready > 0 && ::recv(fd, block, sizeof block, 0) <= 0)
                break;
        }
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}
