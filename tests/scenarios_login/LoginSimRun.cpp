/*
 * Sets up a run's directories, passes the script and extra arguments to the wrapped SimRun, then
 * answers questions by scanning its whole trace on each call.
 */
#include "LoginSimRun.h"

#include <filesystem>

LoginSimRun::LoginSimRun()
{
    std::error_code ignored;
    std::filesystem::create_directories(dataDir(), ignored);
    std::filesystem::create_directories(path("shots"), ignored);
}

int LoginSimRun::run(const std::string& script)
{
    std::vector<std::string> arguments = {"--screenshot-dir", path("shots")};
    // Read at each call, so hostConfig must be set before run(); when empty, a host.json left by
    // an earlier run is not passed.
    if (!hostConfig.empty()) {
        writeFile("host.json", hostConfig);
        arguments.insert(arguments.end(), {"--host-config", path("host.json")});
    }
    m_run.setFast(fast);
    return m_run.runScript(script, arguments);
}

// An open and a close are separate events: a dialog shown once counts 2. An event lacking the
// member compares as null.
int LoginSimRun::count(const std::string& kind, const std::string& member, const Json::Value& value) const
{
    int n = 0;
    for (const Json::Value& event : trace())
        n += event["ev"].asString() == kind && event[member] == value;
    return n;
}

std::vector<Json::Value> LoginSimRun::requests(const std::string& tag) const
{
    std::vector<Json::Value> out;
    for (const Json::Value& event : trace()) {
        if (event["ev"].asString() == "request" && event["tag"].asString() == tag)
            out.push_back(event);
    }
    return out;
}

std::vector<std::string> LoginSimRun::toasts() const
{
    std::vector<std::string> out;
    for (const Json::Value& event : trace()) {
        if (event["ev"].asString() == "toast")
            out.push_back(event["text"].asString());
    }
    return out;
}

bool LoginSimRun::screenshotExists(const std::string& name) const
{
    std::error_code error;
    const std::string file = path("shots") + "/" + name;
    // On failure file_size returns the largest uintmax_t, which passes "> 0", so error is tested
    // last. An empty file counts as absent.
    return std::filesystem::is_regular_file(file, error) && std::filesystem::file_size(file, error) > 0 && !error;
}
