// The simulator runs of the login and game-start scenarios: a SimRun
// (headless, in a directory of its own, read back afterwards) with its
// screenshots kept in "shots", an optional host configuration, and the trace
// readers these scenarios use. Fast mode unless a scenario asks for
// real-time pacing.
#pragma once

#include "SimRun.h"

#include <json/value.h>

#include <string>
#include <vector>

class LoginSimRun {
public:
    LoginSimRun();

    const std::string& dir() const { return m_run.dir(); }
    std::string path(const std::string& name) const { return m_run.path(name); }
    void writeFile(const std::string& name, const std::string& text) const { m_run.writeFile(name, text); }

    // Options of the next run.
    bool fast = true;
    // Written to host.json and passed as --host-config when not empty.
    std::string hostConfig;
    // The writable directory; kept between runs of this object.
    std::string dataDir() const { return path("data"); }

    // Runs the script; returns the exit status (-1 when the run did not end
    // normally or outlived SimRun's watchdog).
    int run(const std::string& script);

    int status() const { return m_run.status(); }
    const std::string& log() const { return m_run.log(); }
    // What the simulator wrote to its standard output, then to its standard error.
    std::string output() const { return m_run.out() + m_run.err(); }
    const std::vector<Json::Value>& trace() const { return m_run.trace(); }

    std::vector<Json::Value> events(const std::string& kind) const { return m_run.events(kind); }
    // Index of the first event of `kind` at or after `from` whose `member`
    // equals `value`; -1 when there is none.
    int find(const std::string& kind, const std::string& member, const Json::Value& value, int from = 0) const
    {
        return m_run.find(kind, member, value, from);
    }
    int count(const std::string& kind, const std::string& member, const Json::Value& value) const;
    // Requests of one endpoint, in order.
    std::vector<Json::Value> requests(const std::string& tag) const;
    // Toast texts in order.
    std::vector<std::string> toasts() const;
    bool screenshotExists(const std::string& name) const;

private:
    SimRun m_run;
};
