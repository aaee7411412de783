// A minimal HTTP/1.1 server on 127.0.0.1 for transport tests: it answers each
// connection with the next canned reply and records what arrived on the wire
// (method, raw request target, body). One connection at a time, then closed.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The test thread and the server thread share the replies and the received requests, both guarded
// by m_mutex. Queue a reply before sending the request it is meant for, because the server does
// not wait for one.
class LoopbackServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
    };
    struct Received {
        std::string method;
        std::string target;
        std::string body;
    };

    // The port in the address stays 0, so the system picks a free one and getsockname reads it
    // back after bind. If a step fails, port() remains 0 and no thread runs, which a test can
    // check before using the server.
    LoopbackServer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_listener, 8) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        // Started last, when the port is known and the members declared after m_thread are
        // constructed too.
        m_thread = std::thread([this] { serve(); });
    }

    ~LoopbackServer()
    {
        // Set before the listener is shut down, so the loop ends whether it is waiting in accept,
        // which shutdown wakes on Linux, or finishing a connection. The join keeps the members
        // alive until the thread is done with them.
        m_stopping = true;
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        if (m_thread.joinable())
            m_thread.join();
    }

    int port() const { return m_port; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

    void addReply(Reply reply)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_replies.push_back(std::move(reply));
    }
    // Returns a copy, so the caller can inspect it without holding the lock.
    std::vector<Received> received() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_received;
    }

private:
    void serve()
    {
        while (!m_stopping) {
            int connection = ::accept(m_listener, nullptr, nullptr);
            if (connection < 0)
                return;
            handle(connection);
            ::close(connection);
        }
    }

    void handle(int connection)
    {
        std::string data;
        char buffer[4096];
        size_t headerEnd;
        // Searches the collected data, not the latest chunk, so a blank line split over two reads
        // is still found. A peer that closes before it leaves no record and uses up no reply.
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0)
                return;
            data.append(buffer, static_cast<size_t>(got));
        }
        Received request;
        size_t firstSpace = data.find(' ');
        size_t secondSpace = data.find(' ', firstSpace + 1);
        request.method = data.substr(0, firstSpace);
        // For "GET /a HTTP/1.1" the spaces are at 3 and 6, giving the two characters from index 4:
        // "/a".
        request.target = data.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        size_t bodyLength = 0;
        std::string headers = data.substr(0, headerEnd);
        for (const char* name : {"Content-Length: ", "content-length: "}) {
            size_t at = headers.find(name);
            if (at != std::string::npos)
                bodyLength = std::stoul(headers.substr(at + std::string(name).size()));
        }
        // Reading the headers may already have brought part of the body, so the loop below fetches
        // just the rest. If the peer closes early, the shorter body is recorded.
        std::string body = data.substr(headerEnd + 4);
        while (body.size() < bodyLength) {
            ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            body.append(buffer, static_cast<size_t>(got));
        }
        request.body = body;

        Reply reply;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Recorded before the response is sent, so a client that has its answer can rely on
            // received() containing the request. With no reply queued, the default one goes out:
            // status 200 and an empty body.
            m_received.push_back(request);
            if (!m_replies.empty()) {
                reply = m_replies.front();
                m_replies.pop_front();
            }
        }
        std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " Canned\r\nContent-Type: application/json\r\n"
                               "Content-Length: " + std::to_string(reply.body.size()) +
                               "\r\nConnection: close\r\n\r\n" + reply.body;
        ::send(connection, response.data(), response.size(), MSG_NOSIGNAL);
    }

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::deque<Reply> m_replies;
    std::vector<Received> m_received;
};
