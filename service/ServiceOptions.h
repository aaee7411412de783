// How a nimbarra-service instance is started: by the command line, or in
// process by the simulator and the tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace nimbarra::service {

struct ServiceOptions {
    // Loopback only by default; the service is a development stand-in.
    std::string host = "127.0.0.1";
    // 0 picks a free port; Service::start() returns the one bound.
    int port = 0;
    // The database lives here, and the pictures unless pictureDir is set.
    std::string dataDir;
    // Pictures are drawn once into this directory and reused while their
    // description is unchanged; tests share one to draw them only once.
    std::string pictureDir;
    // Empty: the catalogue.json that comes with the sources.
    std::string cataloguePath;
    // The trailer clips; empty means the ones the build made.
    std::string trailerDir;
    // Answers name simulated videos ("sim-video://") instead of the clips,
    // for clients that are to play without decoding.
    bool simulatedVideos = false;
    // Empty: the build's signing key, the same setting the client signs with.
    std::string signKey;
    // Development setting: every SMS code is this one instead of a random one.
    std::string demoSmsCode;
    // Opens /control/ for switching faults on and reading SMS codes.
    bool testControl = false;
    // Seconds since the epoch; empty means the system clock. Tests pass their own.
    std::function<int64_t()> clock;
    // One line per call; empty means standard error.
    std::function<void(const std::string&)> logSink;
};

}  // namespace nimbarra::service
