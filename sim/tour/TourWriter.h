// The tour's script being written: lines appended in order, screenshots
// numbered in the order they are taken.
#pragma once

#include <cstdio>
#include <string>

namespace Tour {

class Writer {
public:
    Writer& operator<<(const std::string& lines)
    {
        m_text += lines;
        return *this;
    }
    Writer& screenshot(const std::string& what)
    {
        char name[64];
        std::snprintf(name, sizeof name, "screenshot %02d-%s.png\n", ++m_shots, what.c_str());
        m_text += name;
        return *this;
    }
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
    int m_shots = 0;
};

}  // namespace Tour
