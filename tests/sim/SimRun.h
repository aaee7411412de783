// Runs nimbarra-sim as a separate process, headless and fast, in a fresh
// directory of its own, and reads back what it left: exit status, output,
// trace lines and files.
#pragma once

#include <json/value.h>

#include <string>
#include <vector>

class SimRun {
public:
    SimRun();
    ~SimRun();
    SimRun(const SimRun&) = delete;
    SimRun& operator=(const SimRun&) = delete;

    // The run's own directory (removed afterwards); scripts and configs go here.
    const std::string& dir() const { return m_dir; }
    std::string path(const std::string& name) const { return m_dir + "/" + name; }
    void writeFile(const std::string& name, const std::string& text) const;

    // How the next run starts: without --headless or --fast, and under a
    // wrapper command (whose last word receives the simulator's command line
    // as its arguments, as `sh -c SCRIPT sh ARGS...` does).
    void setHeadless(bool headless) { m_headless = headless; }
    void setFast(bool fast) { m_fast = fast; }
    void setWrapper(std::vector<std::string> wrapper) { m_wrapper = std::move(wrapper); }

    // Runs `--headless --fast --data-dir … --picture-dir …` plus `arguments`,
    // with `--trace trace.jsonl --log sim.log` unless they name an --out
    // directory (whose trace and log are read then); returns the exit status
    // (-1 if it did not end normally).
    int run(const std::vector<std::string>& arguments);
    // The same with `script` written to script.txt and passed as --script.
    int runScript(const std::string& script, std::vector<std::string> arguments = {});

    int status() const { return m_status; }
    const std::string& out() const { return m_out; }
    const std::string& err() const { return m_err; }
    // The platform log of the run.
    const std::string& log() const { return m_log; }
    // The raw trace and its lines parsed; a line that is not a JSON object
    // fails the calling test.
    const std::string& traceText() const { return m_traceText; }
    const std::vector<Json::Value>& trace() const { return m_trace; }
    bool traceExists() const { return m_traceExists; }

    // Trace lines of one kind, and the first one matching a member value.
    std::vector<Json::Value> events(const std::string& kind) const;
    // Index of the first event of `kind` whose `member` equals `value`; -1 when none.
    int find(const std::string& kind, const std::string& member, const Json::Value& value, int from = 0) const;

    static bool fileExists(const std::string& path);
    // Script lines for the remote keys named in `names` ("up right ok"),
    // each after the pause the key filter wants.
    static std::string keys(const std::string& names);

    // Readings of trace events: a focus event's rectangle (x, y, width,
    // height, y up), a value in a request URL's query ("" when absent).
    static std::vector<int> rectOf(const Json::Value& event);
    static std::string queryValue(const std::string& url, const std::string& name);
    // Script lines: playing on as tourist in the home page's login offer,
    // then closing the greeting of the new tourist account.
    static const char* const kDismissTouristOffer;
    // From the home page's first tab at rest: Right twice to tab 3, the first
    // game's details opened and left with Back, the home page at rest again.
    static const std::string kFirstGameOfTab3AndBack;
    // From a focused game tile on the home page: OK into its details, and
    // Back to the home page at rest.
    static const char* const kIntoTheGameAndBack;

private:
    std::string m_dir;
    bool m_headless = true;
    bool m_fast = true;
    std::vector<std::string> m_wrapper;
    int m_status = -1;
    std::string m_out;
    std::string m_err;
    std::string m_log;
    std::string m_traceText;
    std::vector<Json::Value> m_trace;
    bool m_traceExists = false;
};
