// Connections that stall: a client that connects and then sends half a
// request, or nothing, must not keep the service from answering the others,
// and the service must end such connections itself.
#include "ServiceFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace servicetest {

namespace {

// A connection to the service that sends `prefix` and then nothing more.
int stalledConnection(int port, const std::string& prefix)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    if (!prefix.empty())
        ::send(fd, prefix.data(), prefix.size(), MSG_NOSIGNAL);
    return fd;
}

// True when the server closed the connection within `bound`.
bool closedByTheServer(int fd, std::chrono::seconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd entry {fd, POLLIN, 0};
        if (::poll(&entry, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char byte;
        const ssize_t got = ::recv(fd, &byte, 1, 0);
        if (got <= 0)
            return true;
    }
}

}  // namespace

class ServiceConnections : public ServiceFixture {};

TEST_F(ServiceConnections, StalledConnectionsLeaveOtherClientsAnsweredAndAreEndedByTheService)
{
    const int port = std::stoi(m_service->origin().substr(m_service->origin().rfind(':') + 1));
    // More than a small server's workers: half a request line each, and idle
    // connections that send nothing at all.
    std::vector<int> stalled;
    for (int i = 0; i < 40; ++i) {
        const int fd = stalledConnection(port, i % 2 ? "GET /VO300_Api/Nimbarra/GetConfig.ashx?Boss" : "");
        ASSERT_GE(fd, 0);
        stalled.push_back(fd);
    }

    // Another client is answered meanwhile; its time-out is far below how long
    // the stalled connections may hold the service (they end on its own time-outs).
    httplib::Client client(m_service->origin());
    client.set_connection_timeout(8, 0);
    client.set_read_timeout(8, 0);
    auto answer = client.Get("/res/no-such-picture.png");
    ASSERT_TRUE(answer) << "no answer while connections stall";
    EXPECT_EQ(answer->status, 404);

    for (int fd : stalled) {
        EXPECT_TRUE(closedByTheServer(fd, std::chrono::seconds(30)));
        ::close(fd);
    }
}

}  // namespace servicetest
