/*
 * Sets PicturePage up for the feedback picture, requested with getMiscellaneous(2) and recognised
 * by the tag GetMiscellaneous.ashx.
 */
#include "screens/content/FeedBackScreen.h"

#include "app/Globe.h"
#include "net/NetHander.h"

FeedBackScreen::FeedBackScreen()
    : PicturePage(FEED_BACK_SCREEN, {TextId::Feedback, "GetMiscellaneous.ashx",
                                     [](NetHander& net) { net.getMiscellaneous(2); }, &Globe::gameLayerSavePath})
{
}
