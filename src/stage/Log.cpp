// The platform log. Callable from any thread: download workers log too.
#include "stage/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace stage {

namespace {

// Everything below is guarded by the one mutex; sinks are called while it is
// held, so removeLogSink never returns while its sink is still running.
struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, LogSink>> sinks;
    int nextId = 1;
    bool toStderr = true;
};

LogState& state()
{
    // Never destroyed: a worker thread may still log while the program exits.
    static LogState* instance = new LogState;
    return *instance;
}

// A sink that logs would otherwise deadlock on the mutex it is called under.
thread_local bool t_insideSink = false;

std::string format(const char* fmt, va_list args)
{
    char small[512];
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (length < 0)
        return std::string("(unformattable log line: ") + fmt + ")";
    if (static_cast<size_t>(length) < sizeof small)
        return std::string(small, static_cast<size_t>(length));
    std::string line(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(&line[0], line.size(), fmt, args);
    line.resize(static_cast<size_t>(length));
    return line;
}

// One call is one line: trailing line breaks go, inner ones are made visible
// so that text from outside cannot forge further log lines.
std::string oneLine(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    std::string line;
    line.reserve(text.size());
    for (char c : text) {
        if (c == '\n')
            line += "\\n";
        else if (c == '\r')
            line += "\\r";
        else
            line += c;
    }
    return line;
}

}  // namespace

void log(const char* fmt, ...)
{
    if (!fmt)
        return;
    va_list args;
    va_start(args, fmt);
    std::string line = oneLine(format(fmt, args));
    va_end(args);

    LogState& s = state();
    if (t_insideSink) {
        // Logged from inside a sink: this thread already holds the mutex, so
        // the setting may be read, but the sinks are not called again.
        if (s.toStderr)
            std::fprintf(stderr, "%s\n", line.c_str());
        return;
    }
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.toStderr) {
        line.push_back('\n');
        std::fwrite(line.data(), 1, line.size(), stderr);
        line.pop_back();
    }
    t_insideSink = true;
    for (auto& entry : s.sinks)
        entry.second(line);
    t_insideSink = false;
}

int addLogSink(LogSink sink)
{
    if (!sink)
        return 0;
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void removeLogSink(int id)
{
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto it = s.sinks.begin(); it != s.sinks.end(); ++it) {
        if (it->first == id) {
            s.sinks.erase(it);
            return;
        }
    }
}

void setLogToStderr(bool enabled)
{
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.toStderr = enabled;
}

}  // namespace stage
