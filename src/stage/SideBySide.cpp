/*
 * The caller and its helper threads draw job indices from one atomic counter, which hands out each
 * index once.
 */
#include "stage/SideBySide.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace stage {

unsigned sideBySideHelpers()
{
    const unsigned cores = std::thread::hardware_concurrency();
    // An unknown core count is reported as 0 and gives no helpers; 2 cores give 1, 8 give 3.
    return std::min(cores > 1 ? cores - 1 : 0u, 3u);
}

void runSideBySide(size_t count, unsigned helpers, const std::function<void(size_t)>& job)
{
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t index = next++; index < count; index = next++)
            job(index);
    };
    std::vector<std::thread> threads;
    // The caller takes a share, so 3 jobs start at most 2 threads.
    const size_t wanted = std::min<size_t>(helpers, count > 0 ? count - 1 : 0);
    for (size_t i = 0; i < wanted; ++i) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // the caller and those started do the rest
        }
    }
    work();
    // The threads use this call's locals by reference and must end first.
    for (std::thread& thread : threads)
        thread.join();
}

}  // namespace stage
