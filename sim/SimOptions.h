// The simulator's command line.
#pragma once

#include <string>

struct SimOptions {
    bool headless = false;
    bool fast = false;
    bool tour = false;
    bool verbose = false;
    // Headless runs draw only their screenshots unless told to draw every
    // frame, as a window does.
    bool drawEveryFrame = false;
    // The layout check of every screenshot; strict makes a finding fail the run.
    bool checkLayout = false;
    bool strict = false;
    std::string allowancesPath;
    // Script sources; at most one of them is used (--script wins over --keys).
    std::string scriptFile;
    std::string keys;
    bool keysGiven = false;
    // Outputs. --out DIR fills the ones not given explicitly.
    std::string outDir;
    std::string screenshotDir;
    std::string tracePath;
    std::string logPath;
    std::string frameStatsPath;
    // Set-up.
    std::string hostConfigPath;
    std::string dataDir;
    std::string resourceDir;
    std::string pictureDir;
    // Stuck-state detection on the run (StuckWatcher): a finding ends it
    // with exit status 5.
    bool stuckCheck = false;
    // Test only: screens no longer fall back to a focus of their own.
    bool noFocusFallback = false;
    // The monkey: this many random inputs from the seed, in runs of their
    // own that restart after an exit; 0 runs no monkey.
    unsigned long monkey = 0;
    unsigned long long seed = 1;
    // How many candidate runs the reduction of a finding may take; 0 prints
    // the inputs as they were.
    unsigned long reduceRuns = 300;
};

class SimOptionsParser {
public:
    // Fills `options`; false with `error` set for a usage mistake.
    // `helpRequested` is set for --help (then the result is true).
    static bool parse(int argc, char** argv, SimOptions& options, bool& helpRequested, std::string& error);
    static const char* usage();
};
