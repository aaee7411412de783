#include "tour/Chapters.h"

#include <string>

namespace Tour {

namespace {

// Back from a screen opened on the home page comes to the item that opened
// it; Back there goes to its tab's label and Back again to tab 1's.
const char* const kBackToTabOne =
    "key back\n"
    "until screen 1 5\n"
    "until idle 5\n"
    "wait 0.5\n"
    "key back\n"
    "wait 0.4\n"
    "key back\n"
    "wait 0.8\n"
    "until idle 5\n";

// From a guide: Back to the details, the next guide button, and `keys` there.
std::string nextGuide(const std::string& step, const std::string& keys)
{
    return "step " + step +
           "\n"
           "key back\n"
           "until screen 7 5\n"
           "wait 0.5\n"
           "key right\n"
           "key ok\n"
           "until screen 28 5\n"
           "until idle 5\n"
           "wait 0.5\n" +
           keys + "wait 0.7\nuntil idle 5\nwait 0.3\n";
}

}  // namespace

void collectionsChapter(Writer& tour, bool embeddedService)
{
    (void)embeddedService;

    // The first game list (tab 3); Down lands on its second game, Left on
    // the first, whose guides have every kind of entry. The guide buttons
    // are the last three of the details' row.
    tour << "step the video guides\n"
            "key right\nwait 0.8\nuntil idle 5\n"
            "key right\nwait 0.8\nuntil idle 5\n"
            "key down\nwait 0.5\nkey left\nwait 0.5\n"
            "key ok\n"
            "until screen 7 5\n"
            "until idle 5\n"
            "wait 0.5\n"
            "key right\nkey right\nkey right\nkey right\n"
            "key ok\n"
            "until screen 28 5\n"
            "until idle 5\n"
            "wait 0.5\n";
    tour.screenshot("guide-videos");
    // Down reaches the guide, Left its title, Down the next title: a guide
    // with two videos. Right reaches the first, four times Down the second
    // (past the three paragraphs between them), which plays on OK.
    tour << "step a guide's second video\n"
            "key down\nkey left\nkey down\n"
            "wait 0.5\nuntil idle 5\n"
            "key right\nkey down\nkey down\nkey down\nkey down\n"
            "wait 0.7\n"
            "key ok\n"
            "wait 1.5\n";
    tour.screenshot("guide-video-playing");
    tour << nextGuide("the tips",
                      "# down the titles, past the end of the column\n"
                      "key down\nkey left\n"
                      "key down\nkey down\nkey down\nkey down\nkey down\nkey down\nkey down\n");
    tour.screenshot("guide-tips");
    tour << nextGuide("the reviews",
                      "# down a review longer than the column\n"
                      "key down\nkey down\nkey down\nkey down\n");
    tour.screenshot("guide-review");
    tour << "key back\n"
            "until screen 7 5\n"
            "wait 0.5\n"
         << kBackToTabOne;

    // The personal centre (tab 0): its first entry is the play history, the
    // one below it the favourites.
    tour << "step the play history\n"
            "key left\nwait 0.8\nuntil idle 5\n"
            "key down\nwait 0.5\n"
            "key ok\n"
            "until screen 15 5\n"
            "until idle 5\n"
            "wait 0.5\n";
    tour.screenshot("history");
    tour << "step the favourites\n"
            "key back\n"
            "until screen 1 5\n"
            "until idle 5\n"
            "wait 0.5\n"
            "key down\nwait 0.5\n"
            "key ok\n"
            "until screen 16 5\n"
            "until idle 5\n"
            "wait 0.5\n";
    tour.screenshot("favourites");
    // Back to the entry, its tab, then tab 1 to the right of it.
    tour << "key back\n"
            "until screen 1 5\n"
            "until idle 5\n"
            "wait 0.5\n"
            "key back\n"
            "wait 0.4\n"
            "key right\n"
            "wait 0.8\n"
            "until idle 5\n";

    // The topic tab (tab 2): Down reaches its first recommendation, a topic.
    tour << "step a topic\n"
            "key right\nwait 0.8\nuntil idle 5\n"
            "key down\nwait 0.5\n"
            "key ok\n"
            "until screen 27 5\n"
            "until idle 5\n"
            "wait 0.5\n";
    tour.screenshot("topic");
    tour << kBackToTabOne;
}

}  // namespace Tour
