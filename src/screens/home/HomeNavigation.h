// Where the home page and its tab layers lead: full screens opened as
// children of the home page, the screens that show one record (a game, a
// topic), and the dialogs laid over the home page. Screens that this build
// does not have yet are not opened: the press is logged and changes nothing.
// User-interface thread only.
#pragma once

#include "ui/ScreenId.h"

#include <string>

class Screen;

class HomeNavigation {
public:
    // Opens `id` as a child of `from`; false, with a log line, when no such
    // screen can be built.
    static bool openChildScreen(Screen* from, SCREEN_ID id);
    // The game-details screen for one game.
    static bool openGameDetails(Screen* from, const std::string& gameId);
    // A new search: what an earlier visit typed is not brought back.
    static bool openSearch(Screen* from);
    // The details of one topic.
    static bool openSubjectDetails(Screen* from, int subjectId);

    // Dialogs over the home page.
    static void openDialog(Screen* home, Screen* dialog, int z);
    // The home page's phone-login offer (top bar, first visit of a tourist).
    static void openPhoneLoginDialog(Screen* home, int z);
    // The phone-login dialog of the personal centre.
    static void openLoginDialog(Screen* home, int z);
};
