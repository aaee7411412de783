// The built-in tour: start, home page, every tab, a game's details and back,
// written in the script language. It goes as far as the screens exist: an
// until that is not met ends it early (see ScriptRunner::Mode::Tour).
#pragma once

#include <string>

namespace Tour {

std::string script();

}  // namespace Tour
