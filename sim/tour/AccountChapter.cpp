#include "tour/Chapters.h"
#include "tour/ScriptLines.h"

#include <string>

namespace Tour {

void accountChapter(Writer& tour, bool embeddedService)
{
    (void)embeddedService;
    // Up from tab 1's label reaches the message line; the icon and the
    // diamond balance lie to its right.
    tour << "step the diamond records\n"
         << keys("up", 1) << keys("right", 2)
         << "key ok\n"
            "until screen 23 5\n"
            "until idle 5\n"
            "wait 0.5\n";
    tour.screenshot("my-diamond");
    tour << keys("down", 4) << "wait 0.5\n";
    tour.screenshot("my-diamond-scrolled");
    tour << "key back\n"
            "until screen 1 5\n"
            "until idle 5\n"
            "wait 0.5\n";

    // Back on the diamond balance; the icon lies left of it.
    tour << "step the profile screen\n"
         << keys("left", 1)
         << "key ok\n"
            "until screen 19 5\n"
            "until idle 5\n"
            "wait 0.5\n";
    tour.screenshot("profile");
    tour << keys("down", 3) << "wait 0.5\n";
    tour.screenshot("profile-scrolled");
    tour << keys("up", 3) << "wait 0.5\n";

    // Ten quick presses on the card open the hidden choice. The first server
    // is pinned, then the one below and right of it in its place.
    tour << "step the GPU-server choice\n"
         << repeat("key ok\n", 10)
         << "until screen 30 5\n"
            "until idle 5\n"
            "wait 0.5\n"
            "key ok\nwait 0.3\n"
         << keys("down", 1) << keys("right", 1) << "key ok\nwait 0.5\n";
    tour.screenshot("gs-choice");
    tour << keys("down", 2) << "wait 0.5\n";
    tour.screenshot("gs-choice-scrolled");
    tour << "key back\n"
            "until screen 19 5\n"
            "until idle 5\n"
            "key back\n"
            "until screen 1 5\n"
            "until idle 5\n"
            "wait 0.5\n";

    // Down from the icon comes back to tab 1; the personal centre is tab 0.
    // Its first column runs play history, favourites, store, nickname.
    tour << "step the nickname form\n"
         << keys("down", 1) << "key left\nwait 0.8\nuntil idle 5\n"
         << keys("down", 4)
         << "key ok\n"
            "until screen 2 5\n"
            "until idle 5\n"
            "wait 0.5\n";
    tour.screenshot("nickname");
    // The letter keyboard opens on "done"; t lies two left of it, o at the
    // start of that row, m at the end of the row above. The remote's digits
    // type too.
    tour << "step the letter keyboard\n"
            "key ok\n"
            "until dialog 12 3\n"
            "wait 0.5\n"
         << keys("left", 2) << keys("ok", 1) << keys("left", 5) << keys("ok", 1) << keys("up", 1) << keys("right", 5)
         << keys("ok", 1) << "key 8\nwait 0.2\nkey 8\nwait 0.3\n";
    tour.screenshot("nickname-keyboard");
    tour << keys("down", 1) << keys("right", 2) << "key ok\n"
         << "wait 0.8\n";
    tour.screenshot("nickname-typed");
    // Saved, the form goes back to the personal centre, whose account card
    // (two up, at the top of the page) shows the new name.
    tour << "step a nickname saved\n"
         << keys("down", 1) << "key ok\n"
         << "until screen 1 5\n"
            "until idle 5\n"
            "wait 0.5\n"
         << keys("up", 2) << "wait 0.5\n";
    tour.screenshot("nickname-saved");

    // From favourites: the store lies below, the picture entry ends its row.
    tour << "step the picture grid\n"
         << "wait 1.5\n"
         << keys("down", 1) << keys("right", 4)
         << "key ok\n"
            "until screen 3 5\n"
            "until idle 5\n"
            "wait 0.5\n"
         << keys("right", 1) << "wait 0.3\n";
    tour.screenshot("picture-grid");
    // The card above the picture entry and the top bar show the new picture.
    tour << "step a picture saved\n"
            "key ok\n"
            "until screen 1 5\n"
            "until idle 5\n"
            "wait 0.5\n"
         << keys("up", 1) << "wait 0.5\nuntil idle 5\n";
    tour.screenshot("picture-saved");

    // Back on a page item goes to its tab; tab 1 lies right of it.
    tour << "wait 1.5\n"
            "key back\n"
            "wait 0.4\n"
            "key right\n"
            "wait 0.8\n"
            "until idle 5\n";
}

}  // namespace Tour
