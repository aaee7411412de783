// The tour's chapters for the account, store and content screens.
//
// Each chapter begins and ends in the same state, so they can run in any
// order: the home page (screen 1) at rest, the tour's phone user logged in
// (the service's demonstration account, seeded with a past of several
// months), the focus on tab 1's label (the recommendations). A chapter opens
// its screens from the home page's entries, takes its screenshots, and
// leaves every screen and dialog it opened.
#pragma once

#include "tour/TourWriter.h"

namespace Tour {

// The store, a purchase and the redeem and shop pages.
void storeChapter(Writer& tour, bool embeddedService);
// The records, the profile screen, nickname and picture editing, the GPU-server choice.
void accountChapter(Writer& tour, bool embeddedService);
// Guides, play history, favourites and a topic.
void collectionsChapter(Writer& tour, bool embeddedService);
// Search, messages, feedback, the user notice and the phone-gamepad pairing.
void serviceChapter(Writer& tour, bool embeddedService);

}  // namespace Tour
