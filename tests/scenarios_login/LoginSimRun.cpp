#include "LoginSimRun.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int removeEntry(const char* path, const struct stat*, int type, struct FTW*)
{
    return type == FTW_DP ? ::rmdir(path) : ::unlink(path);
}

}  // namespace

LoginSimRun::LoginSimRun()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/nimbarra-login-sim-XXXXXX";
    if (char* made = ::mkdtemp(&pattern[0]))
        m_dir = made;
    ::mkdir(dataDir().c_str(), 0700);
    ::mkdir(path("shots").c_str(), 0700);
}

LoginSimRun::~LoginSimRun()
{
    if (!m_dir.empty() && !std::getenv("NIMBARRA_KEEP_SIM_RUNS"))
        ::nftw(m_dir.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void LoginSimRun::writeFile(const std::string& name, const std::string& text) const
{
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out << text;
}

int LoginSimRun::run(const std::string& script, int timeoutSeconds)
{
    writeFile("script.txt", script);
    std::vector<std::string> arguments = {NIMBARRA_SIM_BINARY,
                                          "--headless",
                                          "--script",
                                          path("script.txt"),
                                          "--data-dir",
                                          dataDir(),
                                          "--picture-dir",
                                          NIMBARRA_SIM_PICTURE_DIR,
                                          "--screenshot-dir",
                                          path("shots"),
                                          "--trace",
                                          path("trace.jsonl"),
                                          "--log",
                                          path("sim.log")};
    if (fast)
        arguments.push_back("--fast");
    if (!hostConfig.empty()) {
        writeFile("host.json", hostConfig);
        arguments.push_back("--host-config");
        arguments.push_back(path("host.json"));
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string outputPath = path("output.txt");
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    m_status = -1;
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        return m_status;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int waitStatus = 0;
    bool ended = false;
    while (!ended) {
        pid_t done = ::waitpid(child, &waitStatus, WNOHANG);
        if (done == child) {
            ended = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &waitStatus, 0);
            ADD_FAILURE() << "the simulator did not end within " << timeoutSeconds << " s";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (ended && WIFEXITED(waitStatus))
        m_status = WEXITSTATUS(waitStatus);

    m_log = readFile(path("sim.log"));
    m_output = readFile(outputPath);
    m_trace.clear();
    std::istringstream lines(readFile(path("trace.jsonl")));
    std::string line;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    while (std::getline(lines, line)) {
        if (line.empty())
            continue;
        Json::Value event;
        std::string error;
        if (!reader->parse(line.data(), line.data() + line.size(), &event, &error) || !event.isObject()) {
            ADD_FAILURE() << "trace line is not a JSON object: " << line;
            continue;
        }
        m_trace.push_back(event);
    }
    return m_status;
}

std::vector<Json::Value> LoginSimRun::events(const std::string& kind) const
{
    std::vector<Json::Value> out;
    for (const Json::Value& event : m_trace) {
        if (event["ev"].asString() == kind)
            out.push_back(event);
    }
    return out;
}

int LoginSimRun::find(const std::string& kind, const std::string& member, const Json::Value& value, int from) const
{
    for (size_t i = size_t(std::max(from, 0)); i < m_trace.size(); ++i) {
        const Json::Value& event = m_trace[i];
        if (event["ev"].asString() == kind && event[member] == value)
            return int(i);
    }
    return -1;
}

int LoginSimRun::count(const std::string& kind, const std::string& member, const Json::Value& value) const
{
    int n = 0;
    for (const Json::Value& event : m_trace)
        n += event["ev"].asString() == kind && event[member] == value;
    return n;
}

std::vector<Json::Value> LoginSimRun::requests(const std::string& tag) const
{
    std::vector<Json::Value> out;
    for (const Json::Value& event : m_trace) {
        if (event["ev"].asString() == "request" && event["tag"].asString() == tag)
            out.push_back(event);
    }
    return out;
}

std::vector<std::string> LoginSimRun::toasts() const
{
    std::vector<std::string> out;
    for (const Json::Value& event : m_trace) {
        if (event["ev"].asString() == "toast")
            out.push_back(event["text"].asString());
    }
    return out;
}

bool LoginSimRun::screenshotExists(const std::string& name) const
{
    struct stat info {};
    return ::stat((m_dir + "/shots/" + name).c_str(), &info) == 0 && info.st_size > 0;
}
