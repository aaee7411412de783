// The simulator's window (SDL2): shows the director's frames stretched over
// the window, which opens at a size that fits the display, and turns the
// desktop's keys and mouse into the remote's keys and touches.
//   arrows -> direction keys, Enter -> OK, Escape or Backspace -> Back,
//   0-9 -> digits, left mouse button -> touch.
// Only the simulator links SDL2; nothing of it shows in this header.
#pragma once

#include <memory>
#include <string>

namespace stage {
class Renderer;
}

class SimWindow {
public:
    // Null with `error` set when there is no display or SDL cannot open one.
    static std::unique_ptr<SimWindow> open(std::string& error);
    ~SimWindow();
    SimWindow(const SimWindow&) = delete;
    SimWindow& operator=(const SimWindow&) = delete;

    // Hands pending desktop events to the director; false once the window
    // has been closed.
    bool pollEvents();
    // Draws the director's frame into the window.
    void present();
    // Share of the window's pixels the last present painted anew (0 to 1).
    double lastPaintedShare() const;

private:
    SimWindow();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
