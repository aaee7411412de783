#include "tour/Chapters.h"
#include "tour/KeyboardPath.h"

#include <string>

namespace Tour {

void storeChapter(Writer& tour, bool embeddedService)
{
    (void)embeddedService;
    // Up from tab 1's label reaches the message line; the icon, the diamond
    // balance and the store lie to its right.
    tour << "step the store\n"
            "key up\nwait 0.2\nkey right\nkey right\nkey right\nwait 0.2\n"
            "key ok\n"
            "until screen 20 5\n"
            "until idle 5\n"
            "wait 1\n";
    tour.screenshot("store");
    // The simulated host pays half a second after the payment was handed to
    // it, and the store learns of it at its first poll, a second after.
    tour << "step a purchase\n"
            "key down\nwait 0.8\n"
            "key ok\nwait 0.3\n";
    tour.screenshot("store-paying");
    tour << "wait 1\n"
            "until idle 5\n";
    tour.screenshot("store-paid");
    tour << "key back\n"
            "until screen 1 5\n"
            "until idle 5\n"
            "wait 1\n";
    tour.screenshot("store-new-balance");

    // Back on the store entry of the top bar; down from there is tab 1's
    // label. The personal centre is tab 0; its first row of entries (store,
    // messages, shop page, diamonds, picture) lies three steps down, the
    // redeem code below the diamonds.
    tour << "step the redeem screen\n"
            "key down\nwait 0.3\n"
            "key left\nwait 0.8\nuntil idle 5\n"
            "key down\nkey down\nkey down\n"
            "key right\nkey right\nkey right\n"
            "key down\nwait 0.3\n"
            "key ok\n"
            "until screen 26 5\n"
            "until idle 5\n"
            "wait 0.5\n";
    tour.screenshot("redeem");
    tour << "step a code on the keyboard\n"
            "key ok\n"
            "until dialog 12 3\n"
            "wait 0.5\n"
         << typeOnLetterKeyboard("nimbarra2024", 0, AfterTyping::StayOpen) << "wait 0.3\n";
    tour.screenshot("redeem-keyboard");
    // Back closes the keyboard with the code in the field; the button lies
    // below it. A redeemed code goes back to the personal centre.
    tour << "key back\nwait 0.5\n"
            "key down\nwait 0.2\nkey ok\n"
            "until screen 1 5\n"
            "until idle 5\n"
            "wait 0.5\n";
    tour.screenshot("redeemed");

    // Back on the redeem entry: the shop page is two entries left of the
    // one above it.
    tour << "step the shop page\n"
            "key up\nkey left\nwait 0.3\n"
            "key ok\n"
            "until screen 22 5\n"
            "until idle 5\n"
            "wait 0.5\n";
    tour.screenshot("shop-page");
    tour << "key back\n"
            "until screen 1 5\n"
            "until idle 5\n"
            "wait 0.5\n";

    // Back on an entry returns to its tab's label, right of it lies tab 1;
    // two more to the right is the first game list, whose first game opens.
    // In the details the gamepad shop is the third button.
    tour << "step the gamepad page\n"
            "key back\nwait 0.5\n"
            "key right\nwait 1\nkey right\nwait 1\nkey right\nwait 2\n"
            "until idle 5\n"
            "key down\nwait 0.5\nkey ok\n"
            "until screen 7 5\n"
            "until idle 5\n"
            "wait 1\n"
            "key right\nkey right\nwait 0.3\n"
            "key ok\n"
            "until screen 5 5\n"
            "until idle 5\n"
            "wait 0.5\n";
    tour.screenshot("gamepad-page");
    // Back to the game, to its list, to the list's tab, and to tab 1.
    tour << "key back\n"
            "until screen 7 5\n"
            "until idle 5\n"
            "wait 0.5\n"
            "key back\n"
            "until screen 1 5\n"
            "until idle 5\n"
            "wait 1\n"
            "key back\nwait 0.4\n"
            "key back\nwait 0.8\n"
            "until idle 5\n";
}

}  // namespace Tour
