/*
 * Turns a screen id into a running scene and remembers which screen opened which. Both switches
 * take the same path: refuse an id that cannot be built, settle what is remembered of the screen
 * being left, then let getScene build the new screen and replaceWith fade it in. Back is a lookup
 * in s_saveScreenMap followed by a switch to the father. The order matters: getScene changes
 * s_curScreenId at once, so the refusal has to come before it, and the old screen has to be read
 * before its scene is replaced.
 */
#include "ui/ScreenManager.h"

#include "screens/account/ChangeIconScreen.h"
#include "screens/account/ChangeNickNameScreen.h"
#include "screens/account/MyDiamondScreen.h"
#include "screens/account/MyInformationScreen.h"
#include "screens/content/CollectScreen.h"
#include "screens/content/ExplainScreen.h"
#include "screens/content/FeedBackScreen.h"
#include "screens/content/HistoryScreen.h"
#include "screens/content/MessageScreen.h"
#include "screens/content/SearchScreen.h"
#include "screens/content/StrategyDetailsScreen.h"
#include "screens/content/SubjectDetailsScreen.h"
#include "screens/content/VirtualGamePadScreen.h"
#include "screens/home/HomePageScreen.h"
#include "screens/home/StartScreen.h"
#include "screens/launch/GSChoiceScreen.h"
#include "screens/launch/GameDetailsScreen.h"
#include "screens/store/BuyGamePadScreen.h"
#include "screens/store/ConversionScreen.h"
#include "screens/store/StoreScreen.h"
#include "screens/store/TaoBaoScreen.h"
#include "ui/Screen.h"

#include "stage/BuildPictures.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/Transition.h"

// Set by getScene before it builds anything; reloadScreen rebuilds this id, which is the start
// screen until getScene has run.
int ScreenManager::s_curScreenId = START_SCREEN;
// Child id to the id of the screen that last opened it. Going back leaves the entry in place; the
// next opener overwrites it.
std::map<int, int> ScreenManager::s_saveScreenMap;

namespace {

// A function-local static is constructed on first use, so a factory may be registered during
// static initialisation of another source file, whatever the order.
std::map<int, ScreenManager::Factory>& factories()
{
    static std::map<int, ScreenManager::Factory> map;
    return map;
}

}  // namespace

// An empty factory removes the registration, which brings the built-in class for that id back.
void ScreenManager::setScreenFactory(SCREEN_ID id, Factory factory)
{
    if (factory)
        factories()[id] = std::move(factory);
    else
        factories().erase(id);
}

void ScreenManager::clearScreenFactories() { factories().clear(); }

Screen* ScreenManager::createScreen(SCREEN_ID id)
{
    auto found = factories().find(id);
    // The factory's result is final: when it returns null, the built-in class is not tried and the
    // id counts as one that cannot be built. A factory can also supply an id the switch below has
    // no case for.
    if (found != factories().end())
        return found->second();
    switch (id) {
    case START_SCREEN:
        return new StartScreen();
    case HOME_PAGE_SCREEN:
        return new HomePageScreen();
    case GAME_DETAILS_SCREEN:
        return new GameDetailsScreen();
    case CHANGE_NICK_NAME_SCREEN:
        return new ChangeNickNameScreen();
    case CHANGE_ICON_SCREEN:
        return new ChangeIconScreen();
    case MY_INFORMATION_SCREEN:
        return new MyInformationScreen();
    case MY_DIAMOND_SCREEN:
        return new MyDiamondScreen();
    case GS_CHOICE_SCREEN:
        return new GSChoiceScreen();
    case HISTORY_SCREEN:
        return new HistoryScreen();
    case COLLECT_SCREEN:
        return new CollectScreen();
    case SUBJECT_DETAILS_SCREEN:
        return new SubjectDetailsScreen();
    case STRATEGY_DETAILS_SCREEN:
        return new StrategyDetailsScreen();
    case STORE_SCREEN:
        return new StoreScreen();
    case CONVERSION_SCREEN:
        return new ConversionScreen();
    case BUY_GAME_PAD_SCREEN:
        return new BuyGamePadScreen();
    case TAO_BAO_SCREEN:
        return new TaoBaoScreen();
    case SEARCH_SCREEN:
        return new SearchScreen();
    case MESSAGE_SCREEN:
        return new MessageScreen();
    case FEED_BACK_SCREEN:
        return new FeedBackScreen();
    case EXPLAIN_SCREEN:
        return new ExplainScreen();
    case VIRTUAL_GAME_PAD_SCREEN:
        return new VirtualGamePadScreen();
    default:
        // Full screens not in this build yet, the dialogs (4, 8, 9, 11, 12,
        // 13, 14) and the unused ids.
        return nullptr;
    }
}

// Null means that no screen or no scene could be made, and replaceWith then keeps the running
// scene. The screen's init runs before it is added, so the scene receives it with its creation
// step done.
stage::RefPtr<stage::Scene> ScreenManager::getScene(SCREEN_ID id)
{
    s_curScreenId = id;
    Screen* made = createScreen(id);
    if (!made) {
        stage::log("ScreenManager::getScene: no screen is built for id %d", int(id));
        return nullptr;
    }
    // Held here until the scene takes it; a screen whose creation step fails
    // is destroyed with this reference.
    stage::RefPtr<Screen> screen(made);
    stage::RefPtr<stage::Scene> scene = stage::Scene::create();
    if (!scene)
        return nullptr;
    bool built = false;
    stage::BuildPictures::build("screen " + std::to_string(int(id)), [&] { built = screen->init(); });
    if (built)
        scene->addChild(screen.get());
    else
        stage::log("ScreenManager::getScene: screen %d failed to build", int(id));
    return scene;
}

void ScreenManager::replaceWith(stage::RefPtr<stage::Scene> scene, bool crossFade)
{
    // Without a scene the running one stays: an empty screen would be a dead end.
    if (!scene)
        return;
    stage::RefPtr<stage::Transition> transition =
        crossFade ? stage::Transition::createCrossFade(kTransitionSeconds, scene.get())
                  : stage::Transition::createFade(kTransitionSeconds, scene.get(), stage::Color3B::black());
    stage::Director& director = stage::Director::getInstance();
    // Without a transition object the scene is still replaced, just with no fade.
    if (transition)
        director.replaceScene(transition.get());
    else
        director.replaceScene(scene.get());
}

// Builds a real screen and drops it at the end of the function. A switch therefore calls a
// registered factory twice, here and in getScene, and the factory must cope with a screen that is
// destroyed without its init having run.
bool ScreenManager::canBuild(SCREEN_ID id)
{
    // An unbuilt screen object costs nothing: its creation step does the work.
    stage::RefPtr<Screen> probe(createScreen(id));
    return probe != nullptr;
}

namespace {

// A switch to a screen this build lacks must leave the current one as it is:
// its videos shown, its pictures arriving, and the id a reload rebuilds.
bool refuseUnbuilt(SCREEN_ID id)
{
    if (ScreenManager::canBuild(id))
        return false;
    // Not getScene's "no screen is built" line: runs are read for that line
    // to learn that a scene is missing, and a refused press is no such case.
    stage::log("ScreenManager: screen %d is not in this build; staying where we are", int(id));
    return true;
}

}  // namespace

bool ScreenManager::switchToChildScreen(Screen* current, SCREEN_ID id)
{
    if (refuseUnbuilt(id))
        return false;
    if (current) {
        // Opening game details (7) from the home page (1) stores map[7] = 1; opening it later from
        // the history (15) makes that 15, and Back from 7 then leads to 15. With no current screen
        // nothing is stored, so an older entry for the id stays in force.
        s_saveScreenMap[id] = current->getScreenId();
        current->setVideoVisible(false);
        // Reads the focused item and the list position from the live screen, so it must run before
        // replaceWith lets that screen go.
        current->recordScreenData();
    }
    Screen::clearDownLoadSprite(nullptr);
    replaceWith(getScene(id), true);
    return true;
}

bool ScreenManager::switchToFatherScreen(Screen* current, SCREEN_ID id)
{
    if (refuseUnbuilt(id))
        return false;
    if (current) {
        current->setVideoVisible(false);
        // Erases just the records of the screen being left. Those of the father stay, and the
        // rebuilt father takes them over.
        current->clearScreenData();
    }
    Screen::clearDownLoadSprite(nullptr);
    replaceWith(getScene(id), false);
    return true;
}

void ScreenManager::backToPreviousScreen(Screen* current)
{
    if (!current)
        return;
    auto parent = s_saveScreenMap.find(current->getScreenId());
    if (parent == s_saveScreenMap.end()) {
        stage::log("ScreenManager::backToPreviousScreen: screen %d was not opened as a child; going home",
                   current->getScreenId());
        switchToFatherScreen(current, HOME_PAGE_SCREEN);
        return;
    }
    switchToFatherScreen(current, static_cast<SCREEN_ID>(parent->second));
}

// No screen is passed in, so nothing is recorded here: the rebuilt screen starts from what was
// already stored for its id. The history is untouched, and Back still leads to the same place.
void ScreenManager::reloadScreen()
{
    Screen::clearDownLoadSprite(nullptr);
    replaceWith(getScene(static_cast<SCREEN_ID>(s_curScreenId)), true);
}
