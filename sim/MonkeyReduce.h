// Delta debugging over a failing input sequence: the smallest subsequence
// (one-minimal, as far as the budget allows) that still fails. Candidates of
// one round are tried in batches, and the first failing one in order is kept,
// so the result does not depend on how many are tried at once.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

class MonkeyReduce {
public:
    // Indices into the original sequence, in order.
    using Candidate = std::vector<size_t>;
    // Tries each candidate (in fresh runs, at once or one after another) and
    // tells for each whether it still fails the same way.
    using Tester = std::function<std::vector<bool>(const std::vector<Candidate>& candidates)>;

    // Reduces the sequence 0 .. count-1, which fails; at most `maxTests`
    // candidates are tried, `batch` at a time. Returns the smallest failing
    // candidate found (the whole sequence when none smaller fails).
    static Candidate reduce(size_t count, const Tester& test, size_t maxTests, size_t batch, size_t* testsRun = nullptr);

    // The length of the shortest prefix of 0 .. count-1 that fails, when the
    // whole sequence fails and where it failed is not known (a crash): a
    // failure that needs the first k inputs fails with any longer prefix, so
    // a binary search finds k, trying `batch` lengths a round. At most
    // `maxTests` candidates; the shortest prefix seen to fail is returned.
    static size_t shortestFailingPrefix(size_t count, const Tester& test, size_t maxTests, size_t batch,
                                        size_t* testsRun = nullptr);
};
