// Runs nimbarra-sim as a separate process, headless, under a script, in a
// directory of its own, and reads back what it left: exit status, platform
// log, trace and screenshots. Fast mode unless a scenario asks for real-time
// pacing.
#pragma once

#include <json/value.h>

#include <string>
#include <vector>

class LoginSimRun {
public:
    LoginSimRun();
    ~LoginSimRun();
    LoginSimRun(const LoginSimRun&) = delete;
    LoginSimRun& operator=(const LoginSimRun&) = delete;

    const std::string& dir() const { return m_dir; }
    std::string path(const std::string& name) const { return m_dir + "/" + name; }
    void writeFile(const std::string& name, const std::string& text) const;

    // Options of the next run.
    bool fast = true;
    // Written to host.json and passed as --host-config when not empty.
    std::string hostConfig;
    // The writable directory; kept between runs of this object.
    std::string dataDir() const { return path("data"); }

    // Runs the script; returns the exit status (-1 when the run did not end
    // normally or took longer than timeoutSeconds).
    int run(const std::string& script, int timeoutSeconds = 240);

    int status() const { return m_status; }
    const std::string& log() const { return m_log; }
    const std::string& output() const { return m_output; }
    const std::vector<Json::Value>& trace() const { return m_trace; }

    std::vector<Json::Value> events(const std::string& kind) const;
    // Index of the first event of `kind` at or after `from` whose `member`
    // equals `value`; -1 when there is none.
    int find(const std::string& kind, const std::string& member, const Json::Value& value, int from = 0) const;
    int count(const std::string& kind, const std::string& member, const Json::Value& value) const;
    // Requests of one endpoint, in order.
    std::vector<Json::Value> requests(const std::string& tag) const;
    // Toast texts in order.
    std::vector<std::string> toasts() const;
    bool screenshotExists(const std::string& name) const;

private:
    std::string m_dir;
    int m_status = -1;
    std::string m_log;
    std::string m_output;
    std::vector<Json::Value> m_trace;
};
