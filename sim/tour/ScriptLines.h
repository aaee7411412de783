// Script lines the chapters share: keys pressed at the remote's pace and the
// wait for a screen to open and settle. Header-only.
#pragma once

#include <string>

namespace Tour {

inline std::string repeat(const std::string& line, int times)
{
    std::string lines;
    for (int i = 0; i < times; ++i)
        lines += line;
    return lines;
}

// `key` pressed `times` times, each after the pause the key filter wants.
inline std::string keys(const std::string& key, int times) { return repeat("key " + key + "\nwait 0.2\n", times); }

// Waits for screen `id` to open and settle.
inline std::string opened(int id) { return "until screen " + std::to_string(id) + " 5\nuntil idle 5\nwait 0.5\n"; }

}  // namespace Tour
