// Questions the simulator asks about what the core shows: the running screen,
// the dialogs laid over it, and every screen in the running scene. Read-only;
// user-interface thread only.
#pragma once

#include <string>
#include <vector>

class Screen;
namespace stage {
class Node;
}

namespace SceneQuery {

// The full screen of the running scene; null while a transition runs or when
// the running scene holds no screen.
Screen* runningScreen();
// The running screen and every screen below it (its dialogs), parents first.
std::vector<Screen*> screensInRunningScene();
// The id of the screen on show: the running screen, or during a transition
// the screen coming in; -1 when there is none.
int shownScreenId();
// Every screen in the subtree below `node` (not `node` itself), parents first.
void collectScreens(stage::Node* node, std::vector<Screen*>& out);
// True when the running screen has id `id`.
bool isScreenRunning(int id);
// True when a dialog with id `id` lies over the running screen.
bool isDialogOpen(int id);
// The texts of the visible labels of the running screen and its dialogs, in
// drawing order; empty while a
// transition runs.
std::vector<std::string> shownTexts();

}  // namespace SceneQuery
