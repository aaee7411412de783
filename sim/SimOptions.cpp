/*
 * Turns the command line into a SimOptions and holds the help text. parse() goes over the
 * arguments once, looking each up in tables that map an option's name to the variable it fills;
 * numbers are kept as text at first. Only after that pass are the numbers converted, clashing
 * combinations refused and the paths implied by --out filled in, so these checks do not depend on
 * the order of the options. The first mistake found ends the parse with a message, and the options
 * may then be partly filled.
 */
#include "SimOptions.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>

namespace {

// Ten million inputs are days of a person's pressing; more is a typing mistake.
constexpr unsigned long long kMaxMonkeyInputs = 10000000;

// Takes plain decimal digits only, since strtoull by itself would skip leading blanks and accept a
// sign, turning "-1" into a huge number. The largest 64-bit value, 18446744073709551615, has 20
// digits, so longer text is refused, even when it only has leading zeros.
bool parseCount(const std::string& text, unsigned long long& number)
{
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // strtoull reports overflow through errno and leaves it alone on success, so an older error
    // has to be wiped first. 99999999999999999999 passes the length check but sets ERANGE here.
    errno = 0;
    number = std::strtoull(text.c_str(), nullptr, 10);
    return errno == 0;
}

}  // namespace

// One literal joined from its pieces, so the pointer stays valid for the whole run and nothing has
// to free it. Option names and defaults are written out by hand: a change to the tables in parse()
// or to the defaults in SimOptions has to be repeated in this text.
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
           "  --stuck-check          stop with exit status 5 at a stuck state: a screen that takes keys\n"
           "                         with items to focus but none focused for 2 s, every key (OK and\n"
           "                         Back among them) changing nothing for 8 s, a spinner, loading\n"
           "                         text or pending payment past its limit, a frame over a second\n"
           "  --monkey N             play N random remote keys and taps (headless, fast, with\n"
           "                         --stuck-check), each stretch in a run on a fresh data directory,\n"
           "                         restarted after the application quits; a stuck state or a crash\n"
           "                         prints the inputs that led there as a script, reduced (exit status\n"
           "                         5 stuck, 6 crash or hang); with --script FILE every run opens with\n"
           "                         that script (fault lines, a way to a screen); --out DIR keeps the\n"
           "                         last run's trace and log and the script found; with\n"
           "                         --draw-every-frame the frame limit counts drawing too\n"
           "  --seed S               the monkey's seed (default 1): the same seed plays the same inputs\n"
           "  --reduce-runs N        replays the reduction of a finding may take (default 300; 0: none)\n"
           "  --no-focus-fallback    for tests of the stuck check: screens left without a focused item\n"
           "                         stay so (the core otherwise focuses an item after half a second)\n"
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
           "frame statistics or the contact sheet could not be written whole; 4 layout findings with\n"
           "--strict; 5 a stuck state; 6 the monkey's run crashed; 130 interrupted.\n";
}

// Fields whose option is not given keep what the caller passed in, so the defaults come from a
// freshly constructed SimOptions. A value option given twice keeps its last value; a flag can be
// switched on but not off.
bool SimOptionsParser::parse(int argc, char** argv, SimOptions& options, bool& helpRequested, std::string& error)
{
    helpRequested = false;
    std::map<std::string, bool*> flags = {
        {"--headless", &options.headless}, {"--fast", &options.fast},
        {"--tour", &options.tour},         {"--verbose", &options.verbose},
        {"--draw-every-frame", &options.drawEveryFrame},
        {"--check-layout", &options.checkLayout}, {"--strict", &options.strict},
        {"--stuck-check", &options.stuckCheck}, {"--no-focus-fallback", &options.noFocusFallback},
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
    // These stay empty until their option is seen, which is how the code below tells a --seed that
    // was given from the default of 1.
    std::string monkey;
    std::string seed;
    std::string reduceRuns;
    std::map<std::string, std::string*> numbers = {
        {"--monkey", &monkey}, {"--seed", &seed}, {"--reduce-runs", &reduceRuns}};
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Help ends the parse at once and skips the checks below, but a mistake further left is
        // reported first. Right after an option that takes a value it is that value: "--script
        // --help" names a script file called --help.
        if (argument == "--help" || argument == "-h") {
            helpRequested = true;
            return true;
        }
        if (auto flag = flags.find(argument); flag != flags.end()) {
            *flag->second = true;
            continue;
        }
        std::string* target = nullptr;
        if (auto value = values.find(argument); value != values.end())
            target = value->second;
        else if (auto number = numbers.find(argument); number != numbers.end())
            target = number->second;
        if (!target) {
            error = "unknown option " + argument;
            return false;
        }
        if (i + 1 >= argc) {
            error = argument + " needs a value";
            return false;
        }
        *target = argv[++i];
        // An empty --keys is accepted and still counts as a script source, which keysGiven has to
        // record because the empty string alone would look unset. Other options refuse an empty
        // value, since empty means "not given" further down.
        if (argument == "--keys")
            options.keysGiven = true;
        else if (target->empty()) {
            error = argument + " needs a value";
            return false;
        }
    }
    for (auto& [name, text] : numbers) {
        if (text->empty())
            continue;
        unsigned long long number = 0;
        // Only --monkey has a range, 1 to 10000000. Refusing 0 leaves options.monkey == 0 free to
        // mean that no monkey was asked for.
        if (!parseCount(*text, number) || (name == "--monkey" && (number == 0 || number > kMaxMonkeyInputs))) {
            error = name + " needs a whole number" +
                    (name == "--monkey" ? " from 1 to " + std::to_string(kMaxMonkeyInputs) : std::string());
            return false;
        }
        // The range check above means the monkey's count fits an unsigned long of 32 bits too. A
        // seed may be any 64-bit value, while --reduce-runs is capped without an error: 5000000
        // becomes 1000000.
        if (name == "--monkey")
            options.monkey = static_cast<unsigned long>(number);
        else if (name == "--seed")
            options.seed = number;
        else
            options.reduceRuns = static_cast<unsigned long>(std::min<unsigned long long>(number, 1000000));
    }
    // The raw texts are tested, not the converted values, so "--seed 1" without --monkey is
    // refused even though it equals the default.
    if (options.monkey == 0 && (!seed.empty() || !reduceRuns.empty())) {
        error = "--seed and --reduce-runs need --monkey";
        return false;
    }
    if (options.monkey > 0 && (options.keysGiven || options.tour)) {
        error = "--monkey plays inputs of its own: no --keys or --tour (a --script is each run's opening)";
        return false;
    }
    // Each source adds 0 or 1, so --script with --tour makes 2 and is refused, while no source at
    // all passes.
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
    // Explicit paths win wherever they stand, because this runs after the whole command line is
    // read. "--out run --trace t.jsonl" puts screenshots in run, the trace in t.jsonl and the log
    // in run/sim.log. The frame statistics get no default from --out and need --frame-stats.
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
