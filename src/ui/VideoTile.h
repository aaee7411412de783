// What a tab layer needs of the video tiles it lists: their per-frame update
// and the showing and hiding of their platform video views. The video item
// implements it; the layer only refers to its tiles, the scene graph owns them.
#pragma once

class VideoTile {
public:
    virtual void updateVideoTile(float dt) = 0;
    virtual void setVideoVisible(bool visible) = 0;
    virtual void hideVideoPlayer() = 0;

protected:
    ~VideoTile() = default;
};
