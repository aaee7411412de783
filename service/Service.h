// nimbarra-service: a working implementation of the service's HTTP interface
// for development and tests. It serves every endpoint of the request catalogue
// under "/VO300_Api/Nimbarra/", checks every signature with the client's key
// setting, keeps its state in SQLite and serves the pictures and trailer clips
// its answers name, with Range support so that downloads can resume and
// videos can be streamed.
//
// Threads: the HTTP server answers on its own worker threads. All mutable state
// (the database, the fault table, the SMS codes) sits behind the one state lock
// of this class; the catalogue, the pictures and the trailers are read-only
// once started.
#pragma once

#include "ServiceOptions.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace nimbarra::service {

class Catalogue;
class Endpoints;
class FaultTable;
class PictureStore;
class ServiceState;
class TrailerStore;
struct Fault;

class Service {
public:
    explicit Service(ServiceOptions options);
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Loads the catalogue, prepares the pictures, opens the database and starts
    // listening. Returns the bound port, or -1 with lastError() set.
    int start();
    // Stops listening and waits for the server thread; safe to call twice.
    void stop();
    bool isRunning() const { return m_running; }
    const std::string& lastError() const { return m_lastError; }

    int port() const { return m_port; }
    // "http://127.0.0.1:PORT/VO300_Api/Nimbarra/", what a client's serverUrl is set to.
    std::string baseUrl() const;
    // "http://127.0.0.1:PORT".
    std::string origin() const;

    // Test support, also reachable through /control/ with testControl set.
    std::string lastSmsCode(const std::string& phone) const;
    void setFault(const std::string& target, const Fault& fault);
    void clearFaults();
    // Answers that are waiting out a fault's delay right now.
    int delayedAnswers() const { return m_delayed; }
    // The pictures prepared at start: how many there are, how many were drawn.
    size_t pictureCount() const;
    size_t picturesDrawn() const;
    // The trailer clips found at start.
    size_t trailerCount() const;

private:
    void installRoutes();
    void handleApi(const httplib::Request& request, httplib::Response& response, const std::string& endpoint);
    void handlePicture(const httplib::Request& request, httplib::Response& response, const std::string& fileName);
    void handleVideo(const httplib::Request& request, httplib::Response& response, const std::string& fileName);
    // A file's bytes with the fault switched on for it (if any); Range is
    // answered by the server library.
    void serveFile(const httplib::Request& request, httplib::Response& response, std::string bytes,
                   const std::string& contentType, const std::optional<Fault>& fault);
    void handleControl(const httplib::Request& request, httplib::Response& response, const std::string& action);
    // Sleeps for a fault's delay, ending early when the service stops.
    void waitFor(int milliseconds);
    void log(const std::string& line) const;
    int64_t now() const;

    ServiceOptions m_options;
    std::unique_ptr<Catalogue> m_catalogue;
    std::unique_ptr<PictureStore> m_pictures;
    std::unique_ptr<TrailerStore> m_trailers;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    bool m_running = false;
    int m_port = -1;
    std::string m_lastError;

    // The state lock: guards m_state, m_endpoints and m_faults.
    mutable std::mutex m_lock;
    std::unique_ptr<ServiceState> m_state;
    std::unique_ptr<Endpoints> m_endpoints;
    std::unique_ptr<FaultTable> m_faults;

    // Wakes delayed answers when the service stops.
    std::mutex m_stopLock;
    std::condition_variable m_stopSignal;
    bool m_stopping = false;
    std::atomic<int> m_delayed{0};
};

}  // namespace nimbarra::service
