// Writes the trace: one JSON object a line, each starting with "t" (whole
// milliseconds on the director's clock) and "ev", then the event's members in
// name order. Texts are written as UTF-8, not escaped, so a person can read
// the toasts. Every line is flushed, so a run that dies leaves its trace.
//
// The embedded service listens on whatever loopback port is free and the
// data directory is a fresh one, so their names differ from run to run; the
// trace names them by stand-ins (see setAlias), which keeps the traces of two
// runs comparable line by line. Secrets that travel in addresses (a payment's
// notify key) are left out (see hideQueryValue): they differ every run and
// have no place in a file that is kept and compared.
#pragma once

#include <json/value.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Json {
class StreamWriter;
}

class TraceWriter {
public:
    TraceWriter();
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    // Opens (truncates) the file and installs the trace sink.
    bool open(const std::string& path, std::string& error);
    // Removes the sink and closes the file.
    void close();
    // True once a line (or the closing) could not be written: the trace on
    // disk is not the whole run.
    bool failed() const { return m_failed; }
    // From now on every occurrence of `text` in an event's texts is written as
    // `alias`. Several aliases apply in the order they were set.
    void setAlias(const std::string& text, const std::string& alias);
    // From now on the value of every query parameter `name` ("name=value" up
    // to the next character that cannot be in a query value) is written as
    // kHidden.
    void hideQueryValue(const std::string& name);
    static constexpr const char* kHidden = "<hidden>";

    // One trace line for an event; public for tests of the format.
    std::string line(const Json::Value& event, long long timeMs) const;

private:
    void write(const Json::Value& event);
    void applyAliases(Json::Value& value) const;
    std::string aliased(std::string text) const;

    struct Alias {
        std::string text;
        std::string alias;
    };

    std::ofstream m_out;
    bool m_failed = false;
    std::unique_ptr<Json::StreamWriter> m_writer;
    std::vector<Alias> m_aliases;
    std::vector<std::string> m_hiddenParameters;  // each with its "=" appended
};
