// Starts a cpp-httplib server's loop on a thread of its own and returns once
// the server runs. A stop() that comes before the loop has started is lost,
// and joining the thread then waits for ever (a test that never touched the
// server hung in its tear-down).
#pragma once

#include <httplib.h>

#include <chrono>
#include <thread>

namespace testserver {

inline std::thread listenAfterBind(httplib::Server& server)
{
    std::thread thread([&server] { server.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!server.is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return thread;
}

}  // namespace testserver
