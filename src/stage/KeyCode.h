// Key codes of the TV remote (and the desktop keys the simulator maps onto them).
#pragma once

namespace stage {

enum class KeyCode {
    Other,
    Back,
    Left,
    Right,
    Up,
    Down,
    DpadLeft,
    DpadRight,
    DpadUp,
    DpadDown,
    DpadCenter,
    Enter,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
};

inline bool isDigitKey(KeyCode code) { return code >= KeyCode::Digit0 && code <= KeyCode::Digit9; }
// 0 to 9 for a digit key, -1 otherwise.
inline int digitOfKey(KeyCode code) { return isDigitKey(code) ? int(code) - int(KeyCode::Digit0) : -1; }
inline KeyCode keyForDigit(int digit)
{
    return digit >= 0 && digit <= 9 ? KeyCode(int(KeyCode::Digit0) + digit) : KeyCode::Other;
}

// Short names for scripts and traces: "back", "left", ..., "dpad-center", "enter", "0".."9", "other".
const char* keyCodeName(KeyCode code);
// The inverse of keyCodeName; also "ok" for D-pad centre. false for an unknown name.
bool keyCodeFromName(const char* name, KeyCode& code);

}  // namespace stage
