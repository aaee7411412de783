/*
 * Carries a press on the home page to the screen or dialog it leads to. Full screens go through
 * openChildScreen(), dialogs through openDialog(). A screen that shows one record learns which one
 * from a static member set just before the switch.
 */
#include "screens/home/HomeNavigation.h"

#include "screens/content/SearchScreen.h"
#include "screens/content/SubjectDetailsScreen.h"
#include "screens/home/HomePageLoginScreen.h"
#include "screens/home/LoginScreen.h"
#include "screens/launch/GameDetailsScreen.h"
#include "ui/Screen.h"
#include "ui/ScreenManager.h"

#include "stage/Log.h"

bool HomeNavigation::openChildScreen(Screen* from, SCREEN_ID id)
{
    // The manager refuses, and logs, a screen this build does not make.
    return from && ScreenManager::switchToChildScreen(from, id);
}

bool HomeNavigation::openGameDetails(Screen* from, const std::string& gameId)
{
    // The switch itself passes nothing but a screen id, so the game's id has to be in place before
    // it.
    GameDetailsScreen::s_gameId = gameId;
    return openChildScreen(from, GAME_DETAILS_SCREEN);
}

bool HomeNavigation::openSearch(Screen* from)
{
    SearchScreen::forgetKeptSearch();
    return openChildScreen(from, SEARCH_SCREEN);
}

bool HomeNavigation::openSubjectDetails(Screen* from, int subjectId)
{
    SubjectDetailsScreen::s_subjectId = subjectId;
    return openChildScreen(from, SUBJECT_DETAILS_SCREEN);
}

void HomeNavigation::openDialog(Screen* home, Screen* dialog, int z)
{
    // A missing home page or dialog makes this a silent no-op.
    if (!home || !dialog)
        return;
    home->addScreen(dialog, z);
}

void HomeNavigation::openPhoneLoginDialog(Screen* home, int z)
{
    // create() yields null when the dialog's init() fails. That is logged and the home page stays
    // as it is.
    if (stage::RefPtr<HomePageLoginScreen> dialog = HomePageLoginScreen::create())
        openDialog(home, dialog.get(), z);
    else
        stage::log("HomeNavigation: the home-page login dialog could not be built");
}

void HomeNavigation::openLoginDialog(Screen* home, int z)
{
    if (stage::RefPtr<LoginScreen> dialog = LoginScreen::create())
        openDialog(home, dialog.get(), z);
    else
        stage::log("HomeNavigation: the login dialog could not be built");
}
