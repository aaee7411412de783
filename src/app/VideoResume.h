// Set when the application comes back to the foreground, so that a shown
// video item resumes playback on the next frame; the per-frame update of the
// screens clears it. Kept here until the video item class carries it as its
// own static. User-interface thread only.
#pragma once

struct VideoResume {
    static bool s_isUpdateVideo;
};
