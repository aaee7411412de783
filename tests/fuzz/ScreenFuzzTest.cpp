// The screens' answer handlers under mutated answers, in the tests: a fixed
// number of seeded inputs for every endpoint of every target (the same inputs
// on every run), and the kept inputs of tests/fuzz/screen-corpus/. The
// libFuzzer program (FuzzScreens.cpp) runs the same harness for long runs.
// A crash or a sanitizer report ends the program; the input that did it is
// printed first.
//
// NIMBARRA_SCREEN_FUZZ_INPUTS sets the number of inputs per endpoint, for a
// longer run of this program alone.
#include "ScreenFuzzer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using screenfuzz::ScreenFuzzer;
using screenfuzz::Target;

constexpr int kInputsPerEndpoint = 20;
// Long enough for every choice of a few mutations.
constexpr size_t kInputBytes = 48;

int inputsPerEndpoint()
{
    if (const char* value = std::getenv("NIMBARRA_SCREEN_FUZZ_INPUTS"))
        return std::max(1, std::atoi(value));
    return kInputsPerEndpoint;
}

std::string hex(const std::vector<uint8_t>& bytes)
{
    std::string out;
    char digits[4];
    for (uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        out += digits;
    }
    return out;
}

class ScreenAnswerFuzz : public ScreenFuzzer {
protected:
    // Every endpoint of every target of `group`, each with inputs from its
    // own seed.
    void runGroup(const std::string& group)
    {
        const std::vector<Target>& table = targets();
        const int count = inputsPerEndpoint();
        int targetsRun = 0;
        for (size_t index = 0; index < table.size(); ++index) {
            const Target& target = table[index];
            if (group != target.group)
                continue;
            ++targetsRun;
            int built = 0;
            for (size_t tag = 0; tag < target.tags.size(); ++tag) {
                std::mt19937 random(uint32_t(index * 1000 + tag));
                for (int i = 0; i < count; ++i) {
                    std::vector<uint8_t> input(kInputBytes);
                    for (uint8_t& byte : input)
                        byte = uint8_t(random());
                    input[0] = uint8_t(index);
                    // The endpoint, and a variant of the target above it.
                    input[1] = uint8_t(tag + target.tags.size() * (random() % 6));
                    // Printed before the run: a crash ends the program.
                    std::fprintf(stderr, "screen fuzz: %s %s %s\n", target.name, target.tags[tag].c_str(),
                                 hex(input).c_str());
                    built += runOne(input.data(), input.size()) ? 1 : 0;
                    ASSERT_FALSE(HasFatalFailure());
                }
            }
            // A target that cannot be built would be skipped without a word.
            EXPECT_GT(built, 0) << target.name << " was never built";
        }
        EXPECT_GT(targetsRun, 0) << group;
    }
};

TEST_F(ScreenAnswerFuzz, TheHomeScreensTabsAndLoginDialogsTakeMutatedAnswers) { runGroup("home"); }
TEST_F(ScreenAnswerFuzz, TheDetailsAndServerChoiceTakeMutatedAnswers) { runGroup("launch"); }
TEST_F(ScreenAnswerFuzz, TheStoreScreensTakeMutatedAnswers) { runGroup("store"); }
TEST_F(ScreenAnswerFuzz, TheAccountScreensTakeMutatedAnswers) { runGroup("account"); }
TEST_F(ScreenAnswerFuzz, TheContentScreensTakeMutatedAnswers) { runGroup("content"); }

TEST_F(ScreenAnswerFuzz, EveryKeptInputRunsWithoutCrashing)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(NIMBARRA_SOURCE_DIR "/tests/fuzz/screen-corpus")) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    for (const auto& path : files) {
        std::fprintf(stderr, "screen fuzz: %s\n", path.filename().c_str());
        std::ifstream in(path, std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        runOne(reinterpret_cast<const uint8_t*>(data.data()), data.size());
        ASSERT_FALSE(HasFatalFailure()) << path.filename();
    }
}

}  // namespace
