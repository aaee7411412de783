// The built-in tour: start, home page (with the offers a tourist's first
// visit brings), every tab, a game's details and back, a phone login and a
// game start, the log-out, network-error and exit dialogs, written in the
// script language. It goes as far as the screens exist: a screen that does not come
// ends it early, a dialog that does not come skips its step (see
// ScriptRunner::Mode::Tour).
#pragma once

#include <string>

namespace Tour {

// `embeddedService`: the run has the simulator's own service, on which the
// tour's fault lines bring the network-error dialog; without it that dialog
// is left out.
std::string script(bool embeddedService);

}  // namespace Tour
