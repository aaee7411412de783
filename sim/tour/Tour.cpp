#include "tour/Tour.h"

#include "tour/Chapters.h"
#include "tour/TourWriter.h"

namespace Tour {

std::string script(bool embeddedService)
{
    Writer tour;
    tour << "step the start screen\n"
            "wait 0.5\n";
    tour.screenshot("start");
    tour << "step the home page\n"
            "until screen 1 8\n";

    // A tourist's first visit offers the phone login; playing on as tourist
    // brings the greeting. Each step is skipped when its dialog does not come.
    tour << "step the phone-login offer\n"
            "until dialog 13 3\n"
            "wait 0.5\n";
    tour.screenshot("login-offer");
    // The phone field opens the on-screen keyboard: the number pad.
    tour << "step the on-screen keyboard\n"
            "key ok\n"
            "until dialog 12 3\n"
            "wait 0.5\n"
            "key 1\nkey 3\nkey 8\nkey 0\nkey 0\n";
    tour.screenshot("keyboard");
    tour << "key back\n"
            "wait 0.5\n"
            "step play on as a tourist\n"
            "# the offer's cancel button\n"
            "tap 877 346\n"
            "step the tourist greeting\n"
            "until dialog 14 2\n"
            "wait 0.5\n";
    tour.screenshot("greeting");
    tour << "key ok\n"
            "step the recommendations\n"
            "wait 0.5\n"
            "until idle 5\n"
            "wait 0.5\n";
    tour.screenshot("home");
    // Up from the tab row reaches the top bar; the diamond balance, lit, is
    // the last item there that shows the focus frame. Down goes back to the tab.
    tour << "step the top bar\n"
            "key up\nwait 0.3\nkey right\nwait 0.3\nkey right\nwait 0.6\n";
    tour.screenshot("top-bar");
    tour << "key down\nwait 0.5\n";

    // The home page opens on tab 1 with the focus on its tab; a tab opens as
    // the focus reaches it.
    tour << "step tab 0\n"
            "key left\n"
            "wait 0.8\n"
            "until idle 5\n";
    tour.screenshot("tab-0");
    tour << "key right\n"
            "wait 0.5\n";
    const int lastTab = 7;
    for (int tab = 2; tab <= lastTab; ++tab) {
        tour << "step tab " + std::to_string(tab) + "\n"
                "key right\n"
                "wait 0.8\n"
                "until idle 5\n";
        tour.screenshot("tab-" + std::to_string(tab));
    }

    // Tab 3 is the first game list; down reaches its first game.
    for (int tab = lastTab; tab > 3; --tab)
        tour << "key left\nwait 0.4\n";
    tour << "step a game's details\n"
            "until idle 5\n"
            "key down\n"
            "wait 0.5\n"
            "key ok\n"
            "until screen 7 5\n"
            "until idle 5\n"
            "wait 1\n";
    tour.screenshot("game-details");

    // A tourist's start asks for the phone login; logging in there brings a
    // fresh home page with the welcome of a new account, and a start then
    // waits under the spinner until the host reports back. The login
    // dialog: the phone field on top, the code field below it with get-code
    // to its right, confirm below the code field.
    tour << "step the login dialog\n"
            "key ok\n"
            "until dialog 8 3\n"
            "wait 0.5\n";
    tour.screenshot("login");
    tour << "step a phone login\n"
            "key ok\nuntil dialog 12 3\nwait 0.5\n"
            "key 1\nkey 3\nkey 7\nkey 0\nkey 0\nkey 1\nkey 3\nkey 7\nkey 0\nkey 0\nkey 0\n"
            "key ok\nwait 0.5\n";
    // The number typed stays in sight in its field, which has the focus again.
    tour.screenshot("login-typed");
    tour << "key down\nkey right\nkey ok\nwait 0.5\n"
            "key left\nkey ok\nuntil dialog 12 3\nwait 0.5\n"
            "key 1\nkey 2\nkey 3\nkey 4\nkey 5\nkey 6\n"
            "key ok\nwait 0.5\n"
            "key down\nkey ok\n"
            "until dialog 14 10\n"
            "wait 0.5\n";
    tour.screenshot("welcome");
    tour << "key ok\n"
            "wait 1\n"
            "step a game start\n"
            "key right\nwait 1\nkey right\nwait 2\n"
            "until idle 5\n"
            "key down\nwait 0.5\nkey ok\n"
            "until screen 7 5\n"
            "until idle 5\n"
            "wait 1\n"
            "key ok\n"
            "wait 0.5\n";
    tour.screenshot("game-start");
    tour << "# the simulated host reports back after 3 s\n"
            "wait 3.5\n"
            "until idle 5\n";
    tour << "step back to the home page\n"
            "key back\n"
            "until screen 1 5\n"
            "until idle 5\n"
            "wait 1\n";
    tour.screenshot("back-home");
    // Back leaves the game for its tab and the tab for tab 1: the state every
    // chapter begins and ends in.
    tour << "key back\n"
            "wait 0.4\n"
            "key back\n"
            "wait 0.8\n"
            "until idle 5\n";

    storeChapter(tour, embeddedService);
    accountChapter(tour, embeddedService);
    collectionsChapter(tour, embeddedService);
    serviceChapter(tour, embeddedService);

    // The phone user's personal centre offers the log-out in the last cell of
    // its second row; tab 0 lies left of tab 1. Back closes the question, so
    // the tour goes on as the phone user.
    tour << "step the log-out dialog\n"
            "key left\n"
            "wait 0.8\n"
            "until idle 5\n"
            "key down\nkey down\nkey down\n"
            "key right\nkey right\nkey right\nkey right\n"
            "key down\n"
            "wait 0.3\n"
            "key ok\n"
            "until dialog 9 3\n"
            "wait 0.5\n";
    tour.screenshot("log-out");
    tour << "key back\n"
            "wait 0.5\n";

    // Tab 3 asks for its game list as it opens; with that request cut off
    // the network-error dialog comes, and its reload (OK, the only way on)
    // rebuilds the home page once the fault is gone, on tab 3 with the focus
    // where it was: on the tab. Down then reaches the tab's first game.
    // Faults need the embedded service; against another one the tour only
    // goes to that game.
    tour << "step the network-error dialog\n"
            "key back\n"
            "wait 0.4\n";
    if (embeddedService)
        tour << "fault GetGameList.ashx cut\n";
    tour << "key right\nwait 0.8\nuntil idle 5\n"
            "key right\nwait 0.8\nuntil idle 5\n"
            "key right\n";
    if (embeddedService) {
        tour << "until dialog 11 5\n"
                "wait 0.5\n";
        tour.screenshot("network-error");
        tour << "fault clear\n"
                "key ok\n"
                "wait 1\n"
                "until idle 5\n"
                "wait 0.5\n";
        tour.screenshot("reloaded");
    } else {
        tour << "wait 0.8\nuntil idle 5\n";
    }
    tour << "key down\nwait 0.5\n";

    // Back leaves the game for its tab, the tab for tab 1, and on tab 1 asks
    // whether to exit; Back closes the question again.
    tour << "step the exit dialog\n"
            "key back\n"
            "wait 0.4\n"
            "key back\n"
            "wait 0.8\n"
            "until idle 5\n"
            "key back\n"
            "until dialog 4 2\n"
            "wait 0.5\n";
    tour.screenshot("exit-dialog");
    tour << "key back\n"
            "wait 0.4\n";
    return tour.text();
}

}  // namespace Tour
