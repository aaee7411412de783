// A tiny HTTP/1.1 server on loopback that serves one file correctly (size
// probe, whole file, byte ranges, 416 past the end) unless the test's
// responder hands out another answer: a wrong status, a wrong range, a body
// cut short, or a connection that stalls until the client gives up.
// Every answer is written by hand, byte for byte, one connection per request.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class FaultServer {
public:
    struct Request {
        std::string method;  // "HEAD" or "GET"
        std::string path;
        std::string range;   // the Range header's value, "" when none
        int index = 0;       // of all requests so far, from 0
        int getIndex = -1;   // of the GET requests so far, from 0; -1 for others
    };

    struct Answer {
        std::string head;  // status line and headers, without the blank line
        std::string body;
        size_t cutAfter = std::string::npos;  // body bytes sent before the connection ends
        bool stall = false;                   // after those bytes, hold the connection open
    };

    // Returns an answer for a request, or nothing for the correct one.
    using Responder = std::function<std::optional<Answer>(const Request&)>;

    explicit FaultServer(std::string content);
    ~FaultServer();
    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;

    std::string url(const std::string& path) const;
    void setResponder(Responder responder);

    std::vector<Request> requests() const;
    std::vector<std::string> getRanges() const;  // the Range of each GET, in order
    // Waits until `count` requests have arrived; false after a generous bound.
    bool waitForRequests(size_t count) const;

    // The correct answer for a request.
    Answer correctAnswer(const Request& request) const;
    const std::string& content() const { return m_content; }

    static std::string head(int status, const std::vector<std::string>& headers);

private:
    void acceptLoop();
    void serve(int fd);

    std::string m_content;
    int m_listener = -1;
    int m_port = 0;
    std::thread m_acceptor;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_stopping = false;
    Responder m_responder;
    std::vector<Request> m_requests;
    std::vector<std::thread> m_connections;
};
