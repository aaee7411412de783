#include "tour/Chapters.h"
#include "tour/ScriptLines.h"

#include <string>

namespace Tour {

void serviceChapter(Writer& tour, bool embeddedService)
{
    (void)embeddedService;
    // Up from tab 1's label reaches the message line, the first of the top
    // bar; the search is its last item.
    tour << "step the search\n" << keys("up", 1) << keys("right", 4) << "key ok\n" << opened(29);
    // X lies on the fourth row of keys, in the last column.
    tour << keys("down", 3) << keys("right", 5) << "key ok\nwait 0.5\nuntil idle 5\n";
    tour.screenshot("search");
    // Right of the keys lie the results: the one beside X opens its game, and
    // Back brings the search back as it was, the game on top of the history.
    tour << keys("right", 1) << "key ok\n"
         << opened(7) << "key back\n"
         << opened(29);
    tour.screenshot("search-history");
    tour << "key back\n" << opened(1);

    tour << "step the messages\n" << keys("left", 4) << "key ok\n" << opened(21);
    tour.screenshot("messages");
    tour << keys("down", 5) << "wait 0.5\n";
    tour.screenshot("messages-scrolled");
    tour << "key back\n" << opened(1);

    // Down from the message line comes back to tab 1; the personal centre is
    // tab 0. Its nickname entry is the fourth down its first column, the
    // feedback and the notice lie right of it, the pairing below it.
    tour << "step the feedback page\n"
         << keys("down", 1) << "key left\nwait 0.8\nuntil idle 5\n"
         << keys("down", 4) << keys("right", 1) << "key ok\n"
         << opened(24) << "until idle 5\nwait 0.5\n";
    tour.screenshot("feedback");
    tour << "key back\n" << opened(1);

    tour << "step the user notice\n" << keys("right", 1) << "key ok\n" << opened(25);
    tour.screenshot("notice");
    tour << keys("down", 8) << "wait 0.5\n";
    tour.screenshot("notice-scrolled");
    tour << "key back\n" << opened(1);

    tour << "step the phone-gamepad pairing\n" << keys("left", 2) << keys("down", 1) << "key ok\n" << opened(6);
    tour.screenshot("pairing");
    // Back goes to the home page, on the pairing entry; Back again leaves the
    // entry for its tab, and the tab for tab 1.
    tour << "key back\n"
         << opened(1) << "key back\nwait 0.4\nkey back\nwait 0.8\nuntil idle 5\n";
}

}  // namespace Tour
