#include "screens/home/HomeNavigation.h"

#include "ui/Screen.h"
#include "ui/ScreenManager.h"

#include "stage/Log.h"


bool HomeNavigation::openChildScreen(Screen* from, SCREEN_ID id)
{
    if (!from)
        return false;
    ScreenManager::switchToChildScreen(from, id);
    return true;
}

bool HomeNavigation::openGameDetails(Screen* from, const std::string& gameId)
{
    (void)from;
    stage::log("HomeNavigation: no game-details screen in this build; game %s not opened", gameId.c_str());
    return false;
}

bool HomeNavigation::openSubjectDetails(Screen* from, int subjectId)
{
    (void)from;
    stage::log("HomeNavigation: no topic-details screen in this build; topic %d not opened", subjectId);
    return false;
}

void HomeNavigation::openDialog(Screen* home, Screen* dialog, int z)
{
    if (!home || !dialog)
        return;
    home->addScreen(dialog, z);
}

void HomeNavigation::openPhoneLoginDialog(Screen* home, int z)
{
    (void)home;
    (void)z;
    stage::log("HomeNavigation: the home-page login dialog (%d) would open here; not in this build",
               int(HOME_PAGE_LOGIN_SCREEN));
}

void HomeNavigation::openLoginDialog(Screen* home, int z)
{
    (void)home;
    (void)z;
    stage::log("HomeNavigation: the login dialog (%d) would open here; not in this build", int(LOGIN_SCREEN));
}
