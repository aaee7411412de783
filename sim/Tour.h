// The built-in tour: start, home page (with the offers a tourist's first
// visit brings), every tab, a game's details and back, written in the script
// language. It goes as far as the screens exist: a screen that does not come
// ends it early, a dialog that does not come skips its step (see
// ScriptRunner::Mode::Tour).
#pragma once

#include <string>

namespace Tour {

std::string script();

}  // namespace Tour
