// How to give feedback: one picture the service supplies, under the title.
// Opened from the personal centre's "feedBack". User-interface thread only.
#pragma once

#include "screens/common/PicturePage.h"

class FeedBackScreen : public PicturePage {
public:
    FeedBackScreen();
};
