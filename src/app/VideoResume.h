// The flag a shown video tile reads to resume playback after the application
// came back to the foreground lives with the video tile now; this name stays
// for the code that still clears it under it. User-interface thread only.
#pragma once

#include "ui/MyVideoPlayer.h"

using VideoResume = MyVideoPlayer;
