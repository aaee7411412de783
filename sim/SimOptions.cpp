#include "SimOptions.h"

#include <map>

const char* SimOptionsParser::usage()
{
    return "usage: nimbarra-sim [options]\n"
           "  --headless             no window, even when a display is there\n"
           "  --script FILE          run the script in FILE\n"
           "  --keys \"down ok\"       a short script of key lines\n"
           "  --tour                 run the built-in tour\n"
           "  --fast                 virtual time as fast as the work allows (default: real time)\n"
           "  --out DIR              screenshots, contact sheet, trace and log go to DIR\n"
           "  --screenshot-dir DIR   where screenshot lines write their pictures\n"
           "  --trace FILE           the trace, one JSON object a line\n"
           "  --log FILE             the platform log (otherwise only shown with --verbose)\n"
           "  --frame-stats FILE     per frame: update and drawing times and resident memory, one JSON\n"
           "                         object a line\n"
           "  --draw-every-frame     headless, draw every frame as a window would (default: only screenshots)\n"
           "  --host-config FILE     replies and settings of the simulated host\n"
           "  --data-dir DIR         writable directory and settings (default: a fresh temporary one)\n"
           "  --resource-dir DIR     the picture pack (default: the one built with the simulator)\n"
           "  --picture-dir DIR      the embedded service's picture cache\n"
           "  --verbose              the platform log on standard error\n"
           "  --check-layout         check every screenshot's layout (contrast, overflow, overlaps,\n"
           "                         focus frames, text size) and print what is wrong\n"
           "  --strict               with --check-layout, a finding fails the run (exit status 4)\n"
           "  --layout-allowances FILE  the findings the check accepts, with their reasons\n"
           "                         (default: the source tree's sim/layout/allowances.tsv)\n"
           "\n"
           "With a display and no script the window stays until it is closed; a script (or the\n"
           "tour) ends the run when it ends. Headless without a script runs the tour.\n"
           "\n"
           "Script lines (# starts a comment):\n"
           "  wait SECONDS | key up|down|left|right|ok|back|0..9 | tap X Y | action NAME [DATA]\n"
           "  screenshot NAME.png | step TEXT | until screen ID [SECONDS] | until dialog ID [SECONDS]\n"
           "  until idle [SECONDS] | fault TARGET cut|garbage|endless|status CODE|delay MS|clear | fault clear\n"
           "  texts (the running screen's visible texts into the trace)\n"
           "Fault lines act on the embedded service (TARGET: an endpoint such as GetMenu.ashx, a\n"
           "picture file name, or *); a script with them is refused when --host-config names another service.\n"
           "Taps are in design coordinates (1920 x 1080, origin bottom left), like the trace's rectangles.\n"
           "Fault lines at the very start of a script act before the core sends its first requests.\n"
           "\n"
           "Exit status: 0 the run went through; 1 the script failed (a timed-out until, a screenshot\n"
           "not written); 2 a bad option, script or host configuration; 3 the trace, the log, the\n"
           "frame statistics or the contact sheet could not be written whole; 130 interrupted.\n";
}

bool SimOptionsParser::parse(int argc, char** argv, SimOptions& options, bool& helpRequested, std::string& error)
{
    helpRequested = false;
    std::map<std::string, bool*> flags = {
        {"--headless", &options.headless}, {"--fast", &options.fast},
        {"--tour", &options.tour},         {"--verbose", &options.verbose},
        {"--draw-every-frame", &options.drawEveryFrame},
        {"--check-layout", &options.checkLayout}, {"--strict", &options.strict},
    };
    std::map<std::string, std::string*> values = {
        {"--script", &options.scriptFile},       {"--keys", &options.keys},
        {"--out", &options.outDir},              {"--screenshot-dir", &options.screenshotDir},
        {"--trace", &options.tracePath},         {"--log", &options.logPath},
        {"--frame-stats", &options.frameStatsPath},
        {"--host-config", &options.hostConfigPath}, {"--data-dir", &options.dataDir},
        {"--resource-dir", &options.resourceDir}, {"--picture-dir", &options.pictureDir},
        {"--layout-allowances", &options.allowancesPath},
    };
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            helpRequested = true;
            return true;
        }
        if (auto flag = flags.find(argument); flag != flags.end()) {
            *flag->second = true;
            continue;
        }
        auto value = values.find(argument);
        if (value == values.end()) {
            error = "unknown option " + argument;
            return false;
        }
        if (i + 1 >= argc) {
            error = argument + " needs a value";
            return false;
        }
        *value->second = argv[++i];
        if (argument == "--keys")
            options.keysGiven = true;
        else if (value->second->empty()) {
            error = argument + " needs a value";
            return false;
        }
    }
    const int sources = int(!options.scriptFile.empty()) + int(options.keysGiven) + int(options.tour);
    if (sources > 1) {
        error = "--script, --keys and --tour exclude each other";
        return false;
    }
    if (options.strict && !options.checkLayout) {
        error = "--strict needs --check-layout";
        return false;
    }
    if (!options.allowancesPath.empty() && !options.checkLayout) {
        error = "--layout-allowances needs --check-layout";
        return false;
    }
    if (!options.outDir.empty()) {
        if (options.screenshotDir.empty())
            options.screenshotDir = options.outDir;
        if (options.tracePath.empty())
            options.tracePath = options.outDir + "/trace.jsonl";
        if (options.logPath.empty())
            options.logPath = options.outDir + "/sim.log";
    }
    return true;
}
