/*
 * Translates key codes to short names and back by scanning one shared table, so both directions
 * agree. Names match exactly, including case.
 */
#include "stage/KeyCode.h"

#include <cstring>

namespace stage {

namespace {

struct KeyName {
    KeyCode code;
    const char* name;
};

// Each code appears once; a new enumerator needs a row here, or keyCodeName reports it as "other".
constexpr KeyName kNames[] = {
    {KeyCode::Other, "other"},           {KeyCode::Back, "back"},
    {KeyCode::Left, "left"},             {KeyCode::Right, "right"},
    {KeyCode::Up, "up"},                 {KeyCode::Down, "down"},
    {KeyCode::DpadLeft, "dpad-left"},    {KeyCode::DpadRight, "dpad-right"},
    {KeyCode::DpadUp, "dpad-up"},        {KeyCode::DpadDown, "dpad-down"},
    {KeyCode::DpadCenter, "dpad-center"}, {KeyCode::Enter, "enter"},
    {KeyCode::Digit0, "0"},              {KeyCode::Digit1, "1"},
    {KeyCode::Digit2, "2"},              {KeyCode::Digit3, "3"},
    {KeyCode::Digit4, "4"},              {KeyCode::Digit5, "5"},
    {KeyCode::Digit6, "6"},              {KeyCode::Digit7, "7"},
    {KeyCode::Digit8, "8"},              {KeyCode::Digit9, "9"},
};

}  // namespace

const char* keyCodeName(KeyCode code)
{
    for (const KeyName& k : kNames) {
        if (k.code == code)
            return k.name;
    }
    return "other";
}

bool keyCodeFromName(const char* name, KeyCode& code)
{
    if (!name)
        return false;
    // An alias handled outside the table: "ok" gives DpadCenter, yet that code is still named
    // "dpad-center".
    if (std::strcmp(name, "ok") == 0) {
        code = KeyCode::DpadCenter;
        return true;
    }
    for (const KeyName& k : kNames) {
        if (std::strcmp(k.name, name) == 0) {
            code = k.code;
            return true;
        }
    }
    // `code` is left untouched on failure, so callers must check the result.
    return false;
}

}  // namespace stage
