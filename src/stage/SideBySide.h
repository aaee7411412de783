// Short bursts of independent work spread over the cores: the calling
// thread and a few threads started for the burst each take the next job
// until none is left, and the call returns when every job has run. Meant for
// work a frame waits for (the picture copies a new screen's first frame
// needs); a job must touch nothing another job or the caller touches
// meanwhile.
#pragma once

#include <cstddef>
#include <functional>

namespace stage {

// How many threads may help the caller: a core is left to the rest of the
// process, and a few are enough for a frame's copies.
unsigned sideBySideHelpers();

// Runs job(0) to job(count - 1) with up to `helpers` threads besides the
// caller. Should no thread start, the caller runs every job itself.
void runSideBySide(size_t count, unsigned helpers, const std::function<void(size_t)>& job);

}  // namespace stage
