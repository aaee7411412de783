/*
 * Two searches that shrink a failing sequence by asking a Tester about candidates: one drops
 * chunks of indices in ever finer cuts, the other narrows a range of prefix lengths. Both hold on
 * to a sequence that fails, at first the whole one on the caller's word, so running out of tests
 * still leaves a usable answer. A batch counts in full against maxTests, even the candidates after
 * its first failing one.
 */
#include "MonkeyReduce.h"

#include <algorithm>

namespace {

// Each chunk takes an even share of what is left, so sizes differ by at most one: 10 inputs in 4
// parts give 2, 2, 3 and 3. More parts than inputs would give empty chunks, which reduce prevents
// by capping parts.
std::vector<MonkeyReduce::Candidate> split(const MonkeyReduce::Candidate& whole, size_t parts)
{
    std::vector<MonkeyReduce::Candidate> chunks;
    size_t start = 0;
    for (size_t i = 0; i < parts; ++i) {
        const size_t end = start + (whole.size() - start) / (parts - i);
        chunks.emplace_back(whole.begin() + std::ptrdiff_t(start), whole.begin() + std::ptrdiff_t(end));
        start = end;
    }
    return chunks;
}

// set_difference needs both sides sorted, which holds because candidates keep their indices
// ascending.
MonkeyReduce::Candidate without(const MonkeyReduce::Candidate& whole, const MonkeyReduce::Candidate& part)
{
    MonkeyReduce::Candidate rest;
    std::set_difference(whole.begin(), whole.end(), part.begin(), part.end(), std::back_inserter(rest));
    return rest;
}

}  // namespace

MonkeyReduce::Candidate MonkeyReduce::reduce(size_t count, const Tester& test, size_t maxTests, size_t batch,
                                             size_t* testsRun)
{
    Candidate current(count);
    for (size_t i = 0; i < count; ++i)
        current[i] = i;
    size_t tests = 0;
    // A batch of 0 would never move `from` forward.
    batch = std::max<size_t>(batch, 1);
    // The first failing candidate of `list`, tried in batches; -1 when none fails.
    auto firstFailing = [&](const std::vector<Candidate>& list) -> long {
        for (size_t from = 0; from < list.size() && tests < maxTests; from += batch) {
            // The last batch is cut to the tests left; the loop condition keeps that subtraction
            // from wrapping below zero.
            const size_t to = std::min({list.size(), from + batch, from + (maxTests - tests)});
            const std::vector<Candidate> tried(list.begin() + std::ptrdiff_t(from), list.begin() + std::ptrdiff_t(to));
            const std::vector<bool> failed = test(tried);
            tests += tried.size();
            for (size_t i = 0; i < failed.size(); ++i) {
                if (failed[i])
                    return long(from + i);
            }
        }
        return -1;
    };
    size_t parts = 2;
    while (current.size() >= 2 && tests < maxTests) {
        parts = std::min(parts, current.size());
        const std::vector<Candidate> chunks = split(current, parts);
        // A run starts from the first screen, so the inputs that lead to a
        // state are usually most of the way there: the complements (one
        // chunk left out) come first, then the chunks alone.
        std::vector<Candidate> complements;
        for (const Candidate& chunk : chunks)
            complements.push_back(without(current, chunk));
        if (const long found = firstFailing(complements); found >= 0) {
            current = complements[size_t(found)];
            // The chunks that remain keep their size: 8 inputs in 4 parts become 6 in 3, still
            // pairs.
            parts = std::max<size_t>(parts - 1, 2);
            continue;
        }
        // With two parts each complement is the other chunk, so the chunks have been tried
        // already.
        if (parts > 2) {
            if (const long found = firstFailing(chunks); found >= 0) {
                current = chunks[size_t(found)];
                parts = 2;
                continue;
            }
        }
        // The chunks were single inputs, so no finer cut exists.
        if (parts >= current.size())
            break;
        parts = std::min(parts * 2, current.size());
    }
    if (testsRun)
        *testsRun = tests;
    return current;
}

size_t MonkeyReduce::shortestFailingPrefix(size_t count, const Tester& test, size_t maxTests, size_t batch,
                                           size_t* testsRun)
{
    // Known: a prefix of `passing` inputs does not fail (none at all is a
    // plain start), one of `failing` does.
    size_t passing = 0;
    size_t failing = count;
    size_t tests = 0;
    batch = std::max<size_t>(batch, 1);
    while (failing - passing > 1 && tests < maxTests) {
        // `batch` lengths spread evenly over the open range.
        const size_t tries = std::min({batch, failing - passing - 1, maxTests - tests});
        std::vector<size_t> lengths;
        std::vector<Candidate> candidates;
        for (size_t i = 1; i <= tries; ++i) {
            // With 0 passing, 100 failing and 3 tries the lengths are 25, 50 and 75.
            const size_t length = passing + (failing - passing) * i / (tries + 1);
            if (length <= passing || length >= failing || (!lengths.empty() && lengths.back() == length))
                continue;
            lengths.push_back(length);
            Candidate prefix(length);
            for (size_t index = 0; index < length; ++index)
                prefix[index] = index;
            candidates.push_back(std::move(prefix));
        }
        if (candidates.empty())
            break;
        const std::vector<bool> failed = test(candidates);
        tests += candidates.size();
        // Lengths ascend, so if 25 passes and 50 fails the range becomes 25 to 50, whatever 75
        // did.
        for (size_t i = 0; i < failed.size(); ++i) {
            if (failed[i]) {
                failing = lengths[i];
                break;
            }
            passing = lengths[i];
        }
    }
    if (testsRun)
        *testsRun = tests;
    return failing;
}
