#include "MonkeyInputs.h"

#include <cstdio>

namespace {

// splitmix64: small, fast, and fully defined by its few lines.
class Generator {
public:
    explicit Generator(uint64_t seed) : m_state(seed) {}
    uint64_t next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 to below `bound`; the tiny bias of a modulo does not matter here.
    uint64_t below(uint64_t bound) { return next() % bound; }
    // In [low, high), to the millisecond.
    double between(double low, double high)
    {
        const uint64_t steps = uint64_t((high - low) * 1000.0);
        return low + double(below(steps ? steps : 1)) / 1000.0;
    }

private:
    uint64_t m_state;
};

// What a remote user does most: move, then choose; Back less often (it
// leaves screens and, on the home page, asks whether to quit), digits and
// touches now and then. Weights out of 1000.
struct Weighted {
    const char* key;  // null: a tap
    int weight;
};
constexpr Weighted kInputs[] = {
    {"up", 165}, {"down", 185}, {"left", 165}, {"right", 185}, {"ok", 150}, {"back", 80}, {"digit", 40}, {nullptr, 30},
};

// Mostly a quick hand, sometimes a look at the screen, rarely a long pause
// that lets pictures and pages finish coming in.
double drawPause(Generator& random)
{
    const uint64_t roll = random.below(100);
    if (roll < 70)
        return random.between(0.0, 0.5);
    if (roll < 95)
        return random.between(0.5, 2.5);
    return random.between(2.5, 8.0);
}

}  // namespace

std::vector<MonkeyInput> MonkeyInputs::generate(uint64_t seed, size_t count)
{
    Generator random(seed);
    std::vector<MonkeyInput> inputs;
    inputs.reserve(count);
    int total = 0;
    for (const Weighted& input : kInputs)
        total += input.weight;
    while (inputs.size() < count) {
        MonkeyInput input;
        input.pause = drawPause(random);
        int roll = int(random.below(uint64_t(total)));
        const Weighted* chosen = &kInputs[0];
        for (const Weighted& candidate : kInputs) {
            if (roll < candidate.weight) {
                chosen = &candidate;
                break;
            }
            roll -= candidate.weight;
        }
        if (!chosen->key) {
            input.kind = MonkeyInput::Kind::Tap;
            input.x = int(random.below(1920));
            input.y = int(random.below(1080));
        } else if (std::string(chosen->key) == "digit") {
            input.key = std::string(1, char('0' + random.below(10)));
        } else {
            input.key = chosen->key;
        }
        inputs.push_back(input);
    }
    return inputs;
}

std::string MonkeyInputs::script(const std::vector<MonkeyInput>& inputs, std::vector<int>* lineOfInput)
{
    std::string text;
    int line = 0;
    if (lineOfInput)
        lineOfInput->clear();
    for (const MonkeyInput& input : inputs) {
        if (input.pause > 0) {
            char wait[32];
            std::snprintf(wait, sizeof wait, "wait %.3f\n", input.pause);
            text += wait;
            ++line;
        }
        if (input.kind == MonkeyInput::Kind::Tap)
            text += "tap " + std::to_string(input.x) + " " + std::to_string(input.y) + "\n";
        else
            text += "key " + input.key + "\n";
        ++line;
        if (lineOfInput)
            lineOfInput->push_back(line);
    }
    return text;
}
