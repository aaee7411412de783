// The platform log: printf-style, one line per call, no levels. Lines go to
// standard error and to every installed sink (the simulator's trace, tests).
#pragma once

#include <functional>
#include <string>

namespace stage {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string& line)>;
// Returns an id for removeLogSink. Sinks are called on the logging thread.
int addLogSink(LogSink sink);
void removeLogSink(int id);
// Standard error output can be silenced (tests, fast headless runs).
void setLogToStderr(bool enabled);

}  // namespace stage
