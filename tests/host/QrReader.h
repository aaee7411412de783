// Reads a QR picture back with an independent decoder (zbarimg, from the
// setup's zbar-tools), for the tests of the pictures the simulated host makes.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace qrreader {

// What the tests compare with when the decoder is not installed.
inline const char* const kNoReader = "<no reader>";

// The text the picture holds; "" when it holds no code, kNoReader without a decoder.
inline std::string decode(const std::string& file)
{
    if (std::system("command -v zbarimg >/dev/null 2>&1") != 0)
        return kNoReader;
    const std::string command = "zbarimg --raw -q '" + file + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return kNoReader;
    std::string out;
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    ::pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

}  // namespace qrreader
