/*
 * Builds the text of a fixed script that walks from the start screen through the home page's tabs
 * to one game's details and back, taking eleven numbered screenshots on the way.
 */
#include "Tour.h"

namespace Tour {

std::string script()
{
    // The home page opens on tab 1 with the focus on its tab; tabs open as
    // the focus reaches them. Tab 3 is the first game list.
    std::string text =
        "step the start screen\n"
        "wait 0.5\n"
        "screenshot 01-start.png\n"
        "step the home page\n"
        "until screen 1 8\n"
        "until idle 5\n"
        "wait 1\n"
        "screenshot 02-home.png\n"
        "step tab 0\n"
        "key left\n"
        "wait 0.8\n"
        "until idle 5\n"
        "screenshot 03-tab-0.png\n"
        "key right\n"
        "wait 0.5\n";
    // The presses above went left to tab 0 and right again to tab 1, so the loop's first right
    // lands on tab 2.
    const int lastTab = 7;
    for (int tab = 2; tab <= lastTab; ++tab) {
        const std::string number = std::to_string(tab);
        // Shot numbers run on from 03: tab 2 gives "04" and tab 7 gives "09". An eighth tab would
        // take 10, which the details shot below uses.
        const std::string shot = (tab + 2 < 10 ? "0" : "") + std::to_string(tab + 2);
        text += "step tab " + number + "\n"
                "key right\n"
                "wait 0.8\n"
                "until idle 5\n"
                "screenshot " + shot + "-tab-" + number + ".png\n";
    }
    // Four presses, for tabs 7 to 4, end on tab 3, whose list holds the game opened next.
    for (int tab = lastTab; tab > 3; --tab)
        text += "key left\nwait 0.4\n";
    text +=
        "step a game's details\n"
        "until idle 5\n"
        "key down\n"
        "wait 0.5\n"
        "key ok\n"
        "until screen 7 5\n"
        "until idle 5\n"
        "wait 1\n"
        "screenshot 10-game-details.png\n"
        "step back to the home page\n"
        "key back\n"
        "until screen 1 5\n"
        "until idle 5\n"
        "wait 1\n"
        "screenshot 11-back-home.png\n";
    return text;
}

}  // namespace Tour
