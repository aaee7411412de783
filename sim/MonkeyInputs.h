// The monkey's inputs: a stream of remote keys and taps drawn from a seed,
// each after a pause, written as script lines the simulator replays. The
// stream depends on the seed alone (its own generator and its own mapping to
// ranges, not the standard library's distributions, whose results differ
// between library versions), so the same seed gives the same inputs on
// every machine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MonkeyInput {
    enum class Kind { Key, Tap };
    Kind kind = Kind::Key;
    // Seconds of waiting before the input, on the run's clock.
    double pause = 0;
    std::string key;  // a script key name: up, down, left, right, ok, back, 0 to 9
    int x = 0;        // a tap, in design coordinates
    int y = 0;
};

class MonkeyInputs {
public:
    // The first `count` inputs of the stream of `seed`.
    static std::vector<MonkeyInput> generate(uint64_t seed, size_t count);

    // Script text for `inputs`: a "wait" line (when there is a pause) and a
    // key or tap line per input. lineOfInput receives, for each input, the
    // number of its key or tap line, so a run that stops at a line tells how
    // many inputs it played.
    static std::string script(const std::vector<MonkeyInput>& inputs, std::vector<int>* lineOfInput = nullptr);
};
