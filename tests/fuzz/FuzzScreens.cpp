// The libFuzzer program over the screens' answer handlers (ScreenFuzzer.h):
// the fixture is set up once for the whole run, then every input builds its
// screen, plays it the answer and takes it down again. Built with clang in
// the fuzz preset (scripts/build fuzz); the tests run the same harness with
// seeded inputs.
#include "ScreenFuzzer.h"

#include <cstddef>
#include <cstdint>

namespace {

screenfuzz::ScreenFuzzer* fuzzer = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    screenfuzz::ScreenFuzzer::SetUpTestSuite();
    // Lives for the whole run: the service and the host stop with the process.
    fuzzer = new screenfuzz::ScreenFuzzer();
    fuzzer->SetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzer->runOne(data, size);
    return 0;
}
