// The platform log: printf-style, one line per call, no levels. Lines go to
// standard error and to every installed sink (the simulator's trace, tests).
#pragma once

#include <functional>
#include <string>

namespace stage {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string& line)>;
// Returns an id for removeLogSink. Sinks are called on the logging thread, one
// at a time, under the log's mutex: a sink must not add or remove sinks, and
// what it logs itself goes to standard error only. Once removeLogSink returns,
// the sink is no longer running anywhere.
int addLogSink(LogSink sink);
void removeLogSink(int id);
// Standard error output can be silenced (tests, fast headless runs).
void setLogToStderr(bool enabled);

}  // namespace stage
