// nimbarra-service on its own: serves the request catalogue on loopback until
// interrupted.
#include "Service.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <string>

namespace {

// Reads the command line into ServiceOptions, runs one Service and keeps it up until SIGINT or
// SIGTERM arrives. The stop signals are blocked first, then the service starts, its address is
// printed, and the main thread waits until it is time to stop. The exit status is 2 for unusable
// arguments, 1 when the service cannot start and 0 after a normal stop or a request for help.
void usage()
{
    std::fprintf(stderr,
                 "usage: nimbarra-service [--port N] [--host ADDRESS] --data-dir DIR [--picture-dir DIR]\n"
                 "                        [--catalogue FILE] [--demo-sms-code CODE] [--test-control]\n");
}

}  // namespace

int main(int argc, char** argv)
{
    nimbarra::service::ServiceOptions options;
    options.port = 8500;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Takes the word after the option and moves i past it, so the loop does not read it as an
        // option. The word is taken as it is: "--host --port" makes "--port" the host.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (argument == "--port") {
            const std::string text = value();
            char* end = nullptr;
            const long port = std::strtol(text.c_str(), &end, 10);
            // strtol stops at the first character it cannot use, so "80x" leaves end at the "x"
            // and is refused.
            if (!end || *end || port < 0 || port > 65535) {
                std::fprintf(stderr, "nimbarra-service: not a port: %s\n", text.c_str());
                return 2;
            }
            options.port = int(port);
        } else if (argument == "--host") {
            options.host = value();
        } else if (argument == "--data-dir") {
            options.dataDir = value();
        } else if (argument == "--picture-dir") {
            options.pictureDir = value();
        } else if (argument == "--catalogue") {
            options.cataloguePath = value();
        } else if (argument == "--demo-sms-code") {
            options.demoSmsCode = value();
        } else if (argument == "--test-control") {
            options.testControl = true;
        } else if (argument == "--help" || argument == "-h") {
            usage();
            return 0;
        } else {
            usage();
            return 2;
        }
    }
    // The data directory is the one option that must be given.
    if (options.dataDir.empty()) {
        usage();
        return 2;
    }

    // Blocked before the server's threads exist, so they inherit the mask and
    // the signals wait for the main thread's sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    nimbarra::service::Service service(options);
    if (service.start() < 0) {
        std::fprintf(stderr, "nimbarra-service: %s\n", service.lastError().c_str());
        return 1;
    }
    // Printed on its own line so a script can read the port it asked 0 for.
    std::printf("%s\n", service.baseUrl().c_str());
    // Output to a pipe is held in a buffer, so without the flush a waiting script would not see
    // the address while the service runs.
    std::fflush(stdout);
    int received = 0;
    // A signal that came in during the start is still pending and is taken here at once.
    sigwait(&stopSignals, &received);
    service.stop();
    return 0;
}
