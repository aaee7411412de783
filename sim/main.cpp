// nimbarra-sim: the desktop simulator of the TV front end.
#include "Monkey.h"
#include "SimOptions.h"
#include "Simulator.h"

#include <csignal>
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

void onSignal(int) { Simulator::requestStop(); }

// The allocator's habits on a desktop Linux, set before any thread starts:
// a few arenas, not one for each of the embedded service's many worker
// threads (each kept what it once used), and pictures and frames above half
// a megabyte given back to the system when they go, instead of staying in
// the heap of whichever thread made them.
void tuneAllocator()
{
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    mallopt(M_ARENA_MAX, 4);
    mallopt(M_MMAP_THRESHOLD, 512 * 1024);
#endif
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// A sanitizer's report must not pass for a script's timed-out "until" (exit
// status 1) in the scenario tests.
extern "C" __attribute__((used)) const char* __asan_default_options() { return "exitcode=23"; }
#endif

int main(int argc, char** argv)
{
    tuneAllocator();
    SimOptions options;
    bool help = false;
    std::string error;
    if (!SimOptionsParser::parse(argc, argv, options, help, error)) {
        std::fprintf(stderr, "nimbarra-sim: %s\n%s", error.c_str(), SimOptionsParser::usage());
        return Simulator::kSetupFailed;
    }
    if (help) {
        std::printf("%s", SimOptionsParser::usage());
        return Simulator::kOk;
    }
    // An interrupted run still ends its trace and writes its contact sheet.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    if (options.monkey > 0)
        return Monkey(options, argv[0]).run();
    Simulator simulator(options);
    return simulator.run();
}
