/*
 * Answers questions by walking the node tree from the Director's running scene, with dynamic_cast
 * telling screens and labels from other nodes. Apart from shownScreenId, the questions about the
 * running scene go through runningScreen, so during a transition they come back null, empty or
 * false.
 */
#include "SceneQuery.h"

#include "ui/Screen.h"

#include "stage/Director.h"
#include "stage/Label.h"
#include "stage/Scene.h"
#include "stage/Transition.h"

namespace {

// A hidden node ends the walk at that point, so labels below it are left out even when they are
// visible themselves.
void collectTexts(stage::Node* node, std::vector<std::string>& out)
{
    if (!node->isVisible())
        return;
    if (auto* label = dynamic_cast<stage::Label*>(node)) {
        if (!label->getString().empty())
            out.push_back(label->getString());
    }
    for (stage::Node* child : node->getChildren())
        collectTexts(child, out);
}

}  // namespace

namespace SceneQuery {

// Looks at direct children only; a screen nested deeper is not found.
Screen* firstScreenOf(stage::Node* scene)
{
    if (!scene)
        return nullptr;
    for (stage::Node* child : scene->getChildren()) {
        if (auto* screen = dynamic_cast<Screen*>(child))
            return screen;
    }
    return nullptr;
}

void collectScreens(stage::Node* node, std::vector<Screen*>& out)
{
    for (stage::Node* child : node->getChildren()) {
        if (auto* screen = dynamic_cast<Screen*>(child))
            out.push_back(screen);
        collectScreens(child, out);
    }
}

Screen* runningScreen()
{
    stage::Director& director = stage::Director::getInstance();
    if (director.isInTransition())
        return nullptr;
    return firstScreenOf(director.getRunningScene());
}

int shownScreenId()
{
    stage::Scene* scene = stage::Director::getInstance().getRunningScene();
    // While a transition runs it is itself the running scene, so the screen is looked up in the
    // scene it brings in.
    if (auto* transition = dynamic_cast<stage::Transition*>(scene))
        scene = transition->getInScene();
    Screen* screen = firstScreenOf(scene);
    return screen ? screen->getScreenId() : -1;
}

std::vector<Screen*> screensInRunningScene()
{
    std::vector<Screen*> screens;
    if (Screen* screen = runningScreen()) {
        screens.push_back(screen);
        collectScreens(screen, screens);
    }
    return screens;
}

bool isScreenRunning(int id)
{
    Screen* screen = runningScreen();
    return screen && screen->getScreenId() == id;
}

std::vector<std::string> shownTexts()
{
    std::vector<std::string> texts;
    if (Screen* screen = runningScreen())
        collectTexts(screen, texts);
    return texts;
}

bool isDialogOpen(int id)
{
    const std::vector<Screen*> screens = screensInRunningScene();
    // Index 0 is the running screen, whose own id must not count as a dialog.
    for (size_t i = 1; i < screens.size(); ++i) {
        if (screens[i]->getScreenId() == id && screens[i]->isRunning())
            return true;
    }
    return false;
}

}  // namespace SceneQuery
