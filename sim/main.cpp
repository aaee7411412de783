// nimbarra-sim: the desktop simulator of the TV front end.
#include "SimOptions.h"
#include "Simulator.h"

#include <csignal>
#include <cstdio>

namespace {

void onSignal(int) { Simulator::requestStop(); }

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// A sanitizer's report must not pass for a script's timed-out "until" (exit
// status 1) in the scenario tests.
extern "C" __attribute__((used)) const char* __asan_default_options() { return "exitcode=23"; }
#endif

int main(int argc, char** argv)
{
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
    Simulator simulator(options);
    return simulator.run();
}
