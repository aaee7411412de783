/*
 * Plays a seeded list of inputs in child processes of this same program, so a crash or a hang ends
 * the child and not the monkey. run() gives a child the inputs still to play and, when the
 * application exits by itself, starts another with the rest. The first failure goes to report(),
 * which tries shorter input lists and prints a script to replay. Children are started and judged
 * in playAll(), which needs the temporary directory made by run(); the opening has to be read
 * before scripts are built.
 */
#include "Monkey.h"

#include "MonkeyReduce.h"
#include "Script.h"
#include "Simulator.h"
#include "StuckWatcher.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool writeWhole(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closed before the state is tested, so that a failure to flush the last bytes is seen too.
    out.close();
    return bool(out);
}

std::string decimal(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The trailing wait of a failure's script: long enough for the finding to
// show after the last input, whichever inputs the reduction kept.
double trailingWait(const Monkey::Outcome& outcome)
{
    const StuckWatcher::Limits limits;
    // The longest of the three limits covers whichever of them the run had reached, with 10 s to
    // spare.
    if (outcome.stuck == "wait")
        return std::max({limits.spinnerSeconds, limits.paymentPendingSeconds, limits.loadingSeconds}) + 10;
    if (outcome.stuck == "no-focus")
        return limits.focusGraceSeconds + 8;
    return 5;
}

// A run that goes on far past what its inputs take has hung (a deadlock, a
// loop that never yields): a run of the monkey takes some hundredths of a
// second of real time per input, more with delay faults, never seconds.
double runLimitSeconds(const std::string& script)
{
    // A script of 200 lines may take 120 + 5 * 200 = 1120 s. The fixed part covers starting up,
    // however short the script.
    return 120.0 + 5.0 * double(std::count(script.begin(), script.end(), '\n'));
}

// Waits for `pid` until `deadline`; past it the run is killed and false returned.
bool waitFor(pid_t pid, std::chrono::steady_clock::time_point deadline, int& wstatus)
{
    while (true) {
        // The child is asked about before the clock is read, so one that ended while an earlier
        // child was being waited for counts as ended even when its own deadline has passed.
        const pid_t done = ::waitpid(pid, &wstatus, WNOHANG);
        if (done == pid)
            return true;
        if (done < 0 && errno != EINTR)
            return true;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            // Waits without a limit, since SIGKILL cannot be caught, and collects the child so
            // that it does not stay behind as a zombie.
            while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
            }
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Candidate runs at once during a reduction: half the machine, at most four.
size_t reductionBatch()
{
    const unsigned cores = std::thread::hardware_concurrency();
    // The clamp also covers a core count of 0, which means unknown. Two cores give 1 run at a
    // time, six give 3, sixteen give 4.
    return std::clamp<size_t>(cores / 2, 1, 4);
}

std::string selfPath(const std::string& fallback)
{
    // posix_spawn does not search PATH, so a bare program name would not be found; the link gives
    // the full path of the running binary. The given name is used only when the link cannot be
    // read.
    std::error_code failure;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failure);
    return failure ? fallback : self.string();
}

}  // namespace

// Decides whether a shortened script still shows the failure being reduced. The script line is
// left out of the comparison because dropping inputs moves it. Kinds that are no failure never
// match, not even themselves: two finished runs give false.
bool Monkey::Outcome::sameFailure(const Outcome& other) const
{
    if (kind != other.kind)
        return false;
    // The signal and exit status are not compared, so a crash that ends with another signal still
    // counts as the same.
    if (kind == Kind::Crashed || kind == Kind::Hung)
        return true;
    return kind == Kind::Stuck && stuck == other.stuck && screen == other.screen;
}

Monkey::Monkey(SimOptions options, std::string program)
    : m_options(std::move(options)), m_program(selfPath(program))
{
}

std::vector<std::string> Monkey::childArguments(bool traced) const
{
    std::vector<std::string> words = {m_program, "--headless", "--fast", "--stuck-check"};
    if (m_options.noFocusFallback)
        words.push_back("--no-focus-fallback");
    // Drawn frames count in the frame limit, as a window's would.
    if (m_options.drawEveryFrame)
        words.push_back("--draw-every-frame");
    // What the runs are set up with, and (for the run that is kept) where
    // its outputs go: each given value is passed on.
    const struct {
        const char* flag;
        const std::string& value;
        bool output;
    } passed[] = {
        {"--host-config", m_options.hostConfigPath, false}, {"--resource-dir", m_options.resourceDir, false},
        {"--picture-dir", m_options.pictureDir, false},     {"--trace", m_options.tracePath, true},
        {"--log", m_options.logPath, true},                 {"--frame-stats", m_options.frameStatsPath, true},
    };
    // Output paths go only to traced runs. Candidates run side by side and would otherwise all
    // write to the same trace, log and statistics files.
    for (const auto& pass : passed) {
        if (!pass.value.empty() && (traced || !pass.output))
            words.insert(words.end(), {pass.flag, pass.value});
    }
    return words;
}

// Starts a child for every script before waiting for the first, so they run at once, then collects
// them in order: outcome i belongs to script i. The caller limits how many run together by the
// number of scripts it passes.
std::vector<Monkey::Outcome> Monkey::playAll(const std::vector<std::string>& scripts, const std::string& name,
                                             bool traced) const
{
    struct Child {
        pid_t pid = -1;
        double limitSeconds = 0;
        std::chrono::steady_clock::time_point deadline;
        std::string out;
        std::string err;
    };
    std::vector<Child> children(scripts.size());
    for (size_t i = 0; i < scripts.size(); ++i) {
        // A single script named "run" uses run.txt, run.out and run.err; several named "candidate"
        // use candidate-0.txt, candidate-1.txt and so on. A later batch with the same name
        // overwrites them, so outputs have to be read before the next call.
        const std::string base = m_dir + "/" + name + (scripts.size() > 1 ? "-" + std::to_string(i) : "");
        const std::string scriptPath = base + ".txt";
        Child& child = children[i];
        child.out = base + ".out";
        child.err = base + ".err";
        // The child's pid stays -1, which the second loop reports as a run that could not be
        // started.
        if (!writeWhole(scriptPath, scripts[i]))
            continue;
        std::vector<std::string> words = childArguments(traced);
        words.insert(words.end(), {"--script", scriptPath});
        // These pointers lead into the strings of words, so words must not change between here and
        // the spawn.
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, child.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, child.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        // After a failed spawn the stored pid is unspecified, so it is set back to -1 for the test
        // in the second loop.
        if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            child.pid = -1;
        child.limitSeconds = runLimitSeconds(scripts[i]);
        // The deadline counts from this child's own start, not from when its turn to be waited for
        // comes.
        child.deadline = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(static_cast<long long>(child.limitSeconds * 1000));
        posix_spawn_file_actions_destroy(&actions);
    }
    std::vector<Outcome> outcomes(scripts.size());
    static const std::regex exitLine("the application asked the host to exit at .* line ([0-9]+)");
    static const std::regex stuckLine(
        "nimbarra-sim: stuck \\(([a-z-]+)\\) on screen (-?[0-9]+) at [0-9.]+ s(?: at .* line ([0-9]+))?: ");
    for (size_t i = 0; i < children.size(); ++i) {
        Outcome& outcome = outcomes[i];
        const Child& child = children[i];
        if (child.pid < 0) {
            outcome.message = "cannot start " + m_program;
            continue;
        }
        int wstatus = 0;
        if (!waitFor(child.pid, child.deadline, wstatus)) {
            outcome.kind = Outcome::Kind::Hung;
            outcome.message = "the run did not end within " + decimal(child.limitSeconds) + " s of real time\n";
            continue;
        }
        const std::string out = readWhole(child.out);
        const std::string err = readWhole(child.err);
        outcome.message = err;
        std::smatch match;
        if (WIFSIGNALED(wstatus)) {
            outcome.kind = Outcome::Kind::Crashed;
            outcome.signal = WTERMSIG(wstatus);
            continue;
        }
        outcome.status = WEXITSTATUS(wstatus);
        if (outcome.status == Simulator::kOk) {
            outcome.kind = Outcome::Kind::Finished;
            // A successful status has two meanings: the whole script was played, or the
            // application asked to exit on the way. Only the printed line tells them apart, and it
            // gives the place from which run() continues.
            if (std::regex_search(out, match, exitLine)) {
                outcome.kind = Outcome::Kind::Exited;
                outcome.line = std::atoi(match[1].str().c_str());
            }
        } else if (outcome.status == Simulator::kStuck && std::regex_search(err, match, stuckLine)) {
            outcome.kind = Outcome::Kind::Stuck;
            outcome.stuck = match[1].str();
            outcome.screen = std::atoi(match[2].str().c_str());
            outcome.line = match[3].matched ? std::atoi(match[3].str().c_str()) : 0;
            const size_t from = size_t(match.position(0));
            // Keeps just the line that tells of the stuck state. If no line feed follows, the
            // count is larger than the rest of the text and substr stops at its end.
            outcome.message = err.substr(from, err.find('\n', from) - from);
        } else if (outcome.status == Simulator::kScriptFailed || outcome.status == Simulator::kSetupFailed ||
                   outcome.status == Simulator::kOutputFailed || outcome.status == Simulator::kInterrupted) {
            outcome.kind = Outcome::Kind::Failed;
        } else {
            // Anything else is the run dying on its own: a sanitizer report,
            // an uncaught exception's abort status, a stuck line it could not say.
            outcome.kind = Outcome::Kind::Crashed;
        }
    }
    return outcomes;
}

Monkey::Outcome Monkey::play(const std::string& scriptText, const std::string& name, bool traced) const
{
    // playAll() returns one outcome for each script, so front() has something to return.
    return playAll({scriptText}, name, traced).front();
}

std::string Monkey::failureScript(const std::vector<MonkeyInput>& inputs, const Outcome& outcome) const
{
    // The opening comes first in every script, so a reduced one starts from the same state as the
    // run that failed.
    return m_opening + MonkeyInputs::script(inputs) + "wait " + decimal(trailingWait(outcome)) + "\n";
}

bool Monkey::readOpening()
{
    if (m_options.scriptFile.empty())
        return true;
    std::ifstream in(m_options.scriptFile, std::ios::binary);
    std::string text;
    std::ostringstream whole;
    if (in)
        whole << in.rdbuf();
    text = whole.str();
    // Checked here, so a mistake in it is told once and not by every run.
    Script parsed;
    std::string error;
    // The length is tested before parsing, so an oversized file is turned away unparsed.
    if (!in || text.size() > Simulator::kMaxScriptBytes) {
        std::fprintf(stderr, "nimbarra-sim: cannot read the script %s\n", m_options.scriptFile.c_str());
        return false;
    }
    if (!ScriptParser::parse(text, m_options.scriptFile, parsed, error)) {
        std::fprintf(stderr, "nimbarra-sim: %s\n", error.c_str());
        return false;
    }
    // Without this line feed the first generated input would be joined to the opening's last line,
    // and the count below would be one short.
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    m_opening = text;
    m_openingLines = int(std::count(text.begin(), text.end(), '\n'));
    return true;
}

// Tells the failure, shortens its inputs within the limit of reduceRuns replays, then replays the
// result once more and prints it. firstInput is the zero-based position of these inputs in the
// whole list. The return value is the monkey's exit status, where a hang counts as a crash.
int Monkey::report(const std::vector<MonkeyInput>& inputs, size_t firstInput, const Outcome& outcome)
{
    std::string what = "stuck (" + outcome.stuck + ") on screen " + std::to_string(outcome.screen);
    if (outcome.kind == Outcome::Kind::Hung)
        what = "hung";
    else if (outcome.kind == Outcome::Kind::Crashed)
        what = outcome.signal ? "crashed (signal " + std::to_string(outcome.signal) + ")"
                              : "crashed (exit status " + std::to_string(outcome.status) + ")";
    std::printf("monkey: %s after inputs %zu to %zu of seed %llu\n", what.c_str(), firstInput + 1,
                firstInput + inputs.size(), m_options.seed);
    if (!outcome.message.empty())
        std::printf("%s%s", outcome.message.c_str(), outcome.message.back() == '\n' ? "" : "\n");
    std::fflush(stdout);

    std::vector<MonkeyInput> base = inputs;
    std::vector<MonkeyInput> kept = inputs;
    size_t tests = 0;
    // Candidates are lists of indices into base, which is captured by reference: once base has
    // been cut to a prefix, the same tester works on that prefix. base must therefore not change
    // while a search is running.
    const MonkeyReduce::Tester tester = [&](const std::vector<MonkeyReduce::Candidate>& candidates) {
        std::vector<std::string> scripts;
        for (const MonkeyReduce::Candidate& candidate : candidates) {
            std::vector<MonkeyInput> subset;
            for (size_t index : candidate)
                subset.push_back(base[index]);
            scripts.push_back(failureScript(subset, outcome));
        }
        std::vector<bool> failed;
        for (const Outcome& tried : playAll(scripts, "candidate", false))
            failed.push_back(tried.sameFailure(outcome));
        return failed;
    };
    // A crash or a hang does not say where it was: the shortest prefix
    // that still fails comes first.
    if (outcome.line == 0 && m_options.reduceRuns > 0 && base.size() > 1) {
        base.resize(MonkeyReduce::shortestFailingPrefix(base.size(), tester, m_options.reduceRuns,
                                                        reductionBatch(), &tests));
        kept = base;
    }
    // The second search gets what the first left over: with reduceRuns at 60 and 10 replays used,
    // it may make 50.
    if (m_options.reduceRuns > tests && base.size() > 1) {
        size_t more = 0;
        const MonkeyReduce::Candidate reduced =
            MonkeyReduce::reduce(base.size(), tester, m_options.reduceRuns - tests, reductionBatch(), &more);
        tests += more;
        kept.clear();
        for (size_t index : reduced)
            kept.push_back(base[index]);
    }
    // The script printed is the one that was seen to fail last: the reduced
    // one, or the whole stretch when the reduction's result does not replay.
    std::string script = failureScript(kept, outcome);
    Outcome replayed = play(script, "replay", true);
    // If no input was dropped, there is no longer script to go back to, and the result of this
    // replay stands.
    if (!replayed.sameFailure(outcome) && kept.size() != inputs.size()) {
        std::printf("monkey: the reduced script did not fail the same way again; printing the whole stretch\n");
        kept = inputs;
        script = failureScript(kept, outcome);
        replayed = play(script, "replay", true);
    }
    std::printf("monkey: %zu of %zu inputs kept after %zu replays; the script %s\n", kept.size(), inputs.size(), tests,
                replayed.sameFailure(outcome) ? "replays to the same failure" : "did NOT fail again when replayed");
    std::string replay = "nimbarra-sim";
    // The program's full path is left out, as the printed command already starts with its plain
    // name. Asking for untraced arguments keeps this run's output paths out of the command.
    for (const std::string& word : childArguments(false))
        replay += word == m_program ? "" : " " + word;
    std::printf("monkey: replay with %s --script FILE\n", replay.c_str());
    const std::string header = "# nimbarra-sim --monkey, seed " + std::to_string(m_options.seed) + ": " + what + "\n";
    std::printf("# --- the script ---\n%s%s# --- end of the script ---\n", header.c_str(), script.c_str());
    if (!m_options.outDir.empty())
        writeWhole(m_options.outDir + "/monkey-script.txt", header + script);
    return outcome.kind == Outcome::Kind::Stuck ? Simulator::kStuck : Simulator::kCrashed;
}

int Monkey::run()
{
    const auto started = std::chrono::steady_clock::now();
    // A TMPDIR that is set but empty is treated as unset.
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/nimbarra-monkey-XXXXXX";
    // mkdtemp writes the chosen name over the X characters, so it needs a writable buffer with a
    // terminating zero.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) {
        std::fprintf(stderr, "nimbarra-sim: cannot create a temporary directory from %s\n", pattern.c_str());
        return Simulator::kSetupFailed;
    }
    m_dir = buffer.data();
    if (!m_options.outDir.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(m_options.outDir, ignored);
    }

    if (!readOpening())
        return Simulator::kSetupFailed;
    const std::vector<MonkeyInput> inputs = MonkeyInputs::generate(m_options.seed, m_options.monkey);
    size_t next = 0;
    int runs = 0;
    int status = Simulator::kOk;
    while (next < inputs.size()) {
        ++runs;
        const std::vector<MonkeyInput> rest(inputs.begin() + std::ptrdiff_t(next), inputs.end());
        std::vector<int> lines;
        // Each restart plays the opening again before the inputs that remain. lines receives the
        // script lines of those inputs, counted without the opening.
        const std::string script = m_opening + MonkeyInputs::script(rest, &lines);
        const Outcome outcome = play(script, "run", true);
        // The inputs this run played: up to the line where it stopped.
        size_t played = rest.size();
        if (outcome.line > 0)
            played = size_t(std::upper_bound(lines.begin(), lines.end(), outcome.line - m_openingLines) - lines.begin());
        if (outcome.kind == Outcome::Kind::Exited) {
            std::printf("monkey: run %d played inputs %zu to %zu; the application exited\n", runs, next + 1,
                        next + std::max<size_t>(played, 1));
            std::fflush(stdout);
            // At least one input is used up. A stop inside the opening gives 0 played, and without
            // the minimum the loop would start the same run for ever.
            next += std::max<size_t>(played, 1);
            continue;
        }
        if (outcome.kind == Outcome::Kind::Finished) {
            std::printf("monkey: run %d played inputs %zu to %zu\n", runs, next + 1, inputs.size());
            next = inputs.size();
            break;
        }
        if (outcome.kind == Outcome::Kind::Failed) {
            std::fprintf(stderr, "nimbarra-sim: the monkey's run %d failed (exit status %d):\n%s", runs,
                         outcome.status, outcome.message.c_str());
            status = outcome.status > 0 ? outcome.status : Simulator::kSetupFailed;
            break;
        }
        // The same minimum gives report() at least one input to work with; rest is not empty while
        // the loop runs.
        const std::vector<MonkeyInput> failing(rest.begin(), rest.begin() + std::ptrdiff_t(std::max<size_t>(played, 1)));
        status = report(failing, next, outcome);
        break;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (status == Simulator::kOk)
        std::printf("monkey: seed %llu, %zu inputs in %d runs (%d restarts after an exit), %s s: no stuck state, no "
                    "crash\n",
                    m_options.seed, inputs.size(), runs, runs - 1, decimal(seconds).c_str());
    else
        std::printf("monkey: seed %llu, stopped after %s s\n", m_options.seed, decimal(seconds).c_str());
    // The error code overload does not throw for a file that cannot be removed, so the status
    // found above is still returned.
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
    return status;
}
