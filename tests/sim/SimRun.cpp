/*
 * Each call of run() builds a command line, spawns the simulator, polls until it ends or the limit
 * passes, and then loads status, output, log and trace into the members. runScript() only saves
 * the script and hands over to run(). The lookups events() and find() work on the parsed trace of
 * the latest run, so they need a run first. One object can run several times: the directory and
 * the data in it stay, while the results are replaced.
 */
#include "SimRun.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves this declaration to the program; it is passed on so that the child inherits the
// test's environment.
extern char** environ;

namespace {

// A hung simulator must not hang the suite; this is a watchdog, not a timing.
constexpr std::chrono::seconds kRunLimit{240};

// A file that cannot be opened reads as an empty string, so a missing log is no error here.
std::string readWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

SimRun::SimRun()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "nimbarra-simtest-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp writes the chosen name over the X's in place, hence the writable, zero-terminated
    // copy of the pattern.
    if (::mkdtemp(buffer.data()))
        m_dir = buffer.data();
    EXPECT_FALSE(m_dir.empty()) << "no temporary directory";
}

SimRun::~SimRun()
{
    if (m_dir.empty())
        return;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

bool SimRun::fileExists(const std::string& path) { return std::filesystem::is_regular_file(path); }

const char* const SimRun::kDismissTouristOffer =
    "until dialog 13 10\n"
    "tap 877 346\n"
    "until dialog 14 3\n"
    "wait 0.2\n"
    "key ok\n"
    "wait 0.3\n";

// The last number of an until line is its limit in seconds: screen 7 has 5 s to appear.
const char* const SimRun::kIntoTheGameAndBack =
    "key ok\n"
    "until screen 7 5\n"
    "until idle 5\n"
    "key back\n"
    "until screen 1 5\n"
    "until idle 5\n"
    "wait 0.5\n";

const std::string SimRun::kFirstGameOfTab3AndBack = std::string("key right\nwait 0.8\nuntil idle 5\n"
                                                                "key right\nwait 0.8\nuntil idle 5\n"
                                                                "key down\nwait 0.5\n") +
                                                    SimRun::kIntoTheGameAndBack;

// An event without a "rect" gives an empty vector.
std::vector<int> SimRun::rectOf(const Json::Value& event)
{
    std::vector<int> rect;
    for (const Json::Value& v : event["rect"])
        rect.push_back(v.asInt());
    return rect;
}

// The name must follow "?" or "&", so asking for "id" does not hit "userid=". In "h?x=1&id=42&y=2"
// the marker "&id=" is at 5, the value starts at 5 + 3 + 1 = 9 and ends before the "&" at 11:
// "42". The value is not URL-decoded.
std::string SimRun::queryValue(const std::string& url, const std::string& name)
{
    const std::string marker = name + "=";
    size_t at = url.find("?" + marker);
    if (at == std::string::npos)
        at = url.find("&" + marker);
    if (at == std::string::npos)
        return "";
    at += marker.size() + 1;
    // For the last parameter find() gives npos; the count is then huge and substr stops at the end
    // of the string.
    return url.substr(at, url.find('&', at) - at);
}

void SimRun::writeFile(const std::string& name, const std::string& text) const
{
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out << text;
}

int SimRun::runScript(const std::string& script, std::vector<std::string> arguments)
{
    writeFile("script.txt", script);
    arguments.insert(arguments.begin(), {"--script", path("script.txt")});
    return run(arguments);
}

int SimRun::run(const std::vector<std::string>& arguments)
{
    // The wrapper comes first, so its first word, if there is one, becomes the program started.
    std::vector<std::string> words = m_wrapper;
    words.insert(words.end(), {NIMBARRA_SIM_BINARY, "--data-dir", path("data"), "--picture-dir",
                               NIMBARRA_SIM_PICTURE_DIR});
    if (m_headless)
        words.push_back("--headless");
    if (m_fast)
        words.push_back("--fast");
    // With --out the trace goes there; otherwise into the run's directory.
    std::string tracePath = path("trace.jsonl");
    // Stopping one short of the end keeps arguments[i + 1] valid; the last --out wins.
    for (size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "--out")
            tracePath = arguments[i + 1] + "/trace.jsonl";
    }
    // Cuts the file name off and keeps the slash: "/x/out/trace.jsonl" becomes "/x/out/sim.log".
    std::string logPath = tracePath.substr(0, tracePath.size() - std::string("trace.jsonl").size()) + "sim.log";
    if (tracePath == path("trace.jsonl"))
        words.insert(words.end(), {"--trace", tracePath, "--log", logPath});
    words.insert(words.end(), arguments.begin(), arguments.end());
    // The pointers lead into the strings of words, which must not change from here until the
    // spawn.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const std::string outPath = path("stdout.txt");
    const std::string errPath = path("stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Files instead of pipes: the child cannot block on a full pipe while the loop below only
    // waits.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    // The error comes back as the result, and a program without a slash is looked up in PATH.
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        return m_status = -1;
    }

    int wstatus = 0;
    const auto limit = std::chrono::steady_clock::now() + kRunLimit;
    while (true) {
        const pid_t done = ::waitpid(child, &wstatus, WNOHANG);
        if (done == child)
            break;
        // After the kill a blocking waitpid collects the child, so no zombie stays behind.
        if (std::chrono::steady_clock::now() > limit) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &wstatus, 0);
            ADD_FAILURE() << "nimbarra-sim did not end within " << kRunLimit.count() << " s";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // An end by a signal, the watchdog's included, counts as -1.
    m_status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    m_out = readWhole(outPath);
    m_err = readWhole(errPath);
    m_log = readWhole(logPath);

    m_trace.clear();
    m_traceExists = fileExists(tracePath);
    m_traceText = m_traceExists ? readWhole(tracePath) : std::string();
    std::istringstream lines(m_traceText);
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    for (std::string line; std::getline(lines, line);) {
        Json::Value event;
        std::string errors;
        const bool parsed = reader->parse(line.data(), line.data() + line.size(), &event, &errors);
        // A bad line is still stored, so index i stays line i + 1 of the trace.
        EXPECT_TRUE(parsed && event.isObject()) << "trace line is no JSON object: " << line;
        m_trace.push_back(event);
    }
    return m_status;
}

std::vector<Json::Value> SimRun::events(const std::string& kind) const
{
    std::vector<Json::Value> found;
    for (const Json::Value& event : m_trace) {
        if (event["ev"] == kind)
            found.push_back(event);
    }
    return found;
}

// The search includes `from` itself, and a negative `from` starts at the beginning. Values compare
// by type too: the number 1 does not match the text "1".
int SimRun::find(const std::string& kind, const std::string& member, const Json::Value& value, int from) const
{
    for (size_t i = size_t(std::max(from, 0)); i < m_trace.size(); ++i) {
        if (m_trace[i]["ev"] == kind && m_trace[i][member] == value)
            return int(i);
    }
    return -1;
}

// "up ok" becomes "wait 0.2", "key up", "wait 0.2", "key ok", one command a line.
std::string SimRun::keys(const std::string& names)
{
    std::istringstream words(names);
    std::string script;
    for (std::string name; words >> name;)
        script += "wait 0.2\nkey " + name + "\n";
    return script;
}
