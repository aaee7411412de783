// A colour with float channels from 0 to 1, as drawing calls take it.
#pragma once

#include "stage/Geometry.h"

#include <algorithm>

namespace stage {

struct Color4F {
    // A default colour is opaque white.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    explicit Color4F(Color4B c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    Color4B toColor4B() const
    {
        // Clamping comes first so the result fits a byte, and adding 0.5 rounds to nearest: 0.5
        // becomes 128, 1 becomes 255.5 and is cut to 255, and 1.7 also ends at 255.
        auto channel = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        return Color4B(channel(r), channel(g), channel(b), channel(a));
    }
    // Compares the floats exactly, so colours that round to the same bytes can still differ.
    constexpr bool operator==(Color4F o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(Color4F o) const { return !(*this == o); }

    static constexpr Color4F white() { return {1, 1, 1, 1}; }
    static constexpr Color4F black() { return {0, 0, 0, 1}; }
};

}  // namespace stage
