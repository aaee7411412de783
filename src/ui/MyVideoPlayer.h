// A focusable video tile: a poster picture with a platform video view laid
// over it, playing one video or a playlist (optionally chosen with buttons).
//
// The platform view is drawn by the system above everything the engine draws,
// so it can be neither clipped nor covered. The tile therefore shows it only
// while the tile lies entirely inside its list's video area, the list is at
// rest and the screen is not covered; otherwise the view is hidden (the
// video runs on behind it) and comes back once the tile is fully in view.
//
// The owner drives the tile: it calls update() (updateVideoTile) once per
// frame, before the screen's own per-frame update. User-interface thread only.
#pragma once

#include "ui/MySprite.h"
#include "ui/VideoTile.h"

#include "stage/VideoView.h"

#include <string>
#include <vector>

class MyVideoPlayer : public MySprite, public VideoTile {
public:
    // Null, with a log line, when the poster placeholder cannot be loaded.
    static stage::RefPtr<MyVideoPlayer> create(const std::string& file);

    MyVideoPlayer();
    ~MyVideoPlayer() override;

    using MySprite::initWithFile;
    bool initWithFile(const std::string& file) override;

    void addVideoUrl(const std::string& url);
    // One selection button per playlist entry; the button is not owned.
    void addVideoBtn(const std::string& url, MySprite* button);
    // Ignored for an index outside the playlist.
    void playVideoByIndex(int index);
    // Waits for the poster when it is still on its way.
    void playVideoByUrl(const std::string& url);
    void setVideoPlayer(const std::string& url);
    // Plays, or pauses a playing video. True when playback was started.
    bool playVideo();
    void updateCurBtn();
    bool isFullVisible();

    // VideoTile.
    void setVideoVisible(bool visible) override;
    void hideVideoPlayer() override;
    void updateVideoTile(float dt) override { update(dt); }

    // The per-frame visibility logic (called by the owner, not scheduled).
    void update(float dt) override;
    void autoPlayVideo();
    void autoPauseVideo();
    void updateViewMove();

    void videoEventCallback(stage::VideoView* sender, stage::VideoEventType event);
    void videoPlayerOverCallBack();
    // The poster arrived: lay out the play icon and start a waiting play request.
    void changeRect(const stage::Rect& rect) override;
    // A poster that cannot be shown: the video plays over the placeholder.
    void pictureFailed() override;

    stage::VideoView* getVideoView() const { return videoView; }

    virtual int getVideoIndex() const { return videoIndex; }
    virtual void setVideoIndex(int value) { videoIndex = value; }
    virtual bool getIsHaveBtn() const { return isHaveBtn; }
    virtual void setIsHaveBtn(bool value) { isHaveBtn = value; }
    virtual bool getIsListLoop() const { return isListLoop; }
    virtual void setIsListLoop(bool value) { isListLoop = value; }
    virtual bool getIsVideoVisible() const { return isVideoVisible; }
    virtual void setIsVideoVisible(bool value) { isVideoVisible = value; }
    virtual bool getIsPlay() const { return isPlay; }
    virtual void setIsPlay(bool value) { isPlay = value; }
    virtual bool getIsDefaultPlay() const { return isDefaultPlay; }
    virtual void setIsDefaultPlay(bool value) { isDefaultPlay = value; }
    virtual bool getIsAutoPause() const { return isAutoPause; }
    virtual void setIsAutoPause(bool value) { isAutoPause = value; }
    virtual std::string getVideoUrl() const { return videoUrl; }
    virtual void setVideoUrl(std::string value) { videoUrl = std::move(value); }
    virtual std::vector<std::string> getVideoUrlVec() const { return videoUrlVec; }
    virtual void setVideoUrlVec(std::vector<std::string> value) { videoUrlVec = std::move(value); }
    virtual std::vector<MySprite*> getVideoBtnVec() const { return videoBtnVec; }
    virtual void setVideoBtnVec(std::vector<MySprite*> value) { videoBtnVec = std::move(value); }
    virtual MySprite* getPlayImg() const { return playImg; }
    virtual void setPlayImg(MySprite* value) { playImg = value; }
    virtual bool getIsNeedLoadBg() const { return isNeedLoadBg; }
    virtual void setIsNeedLoadBg(bool value) { isNeedLoadBg = value; }

    // Set when the application comes back to the foreground: a tile whose
    // update runs in the next frame resumes its view. Screen's per-frame
    // update clears it at the end of that frame.
    static bool s_isUpdateVideo;

private:
    // Hides the view and gives the platform time to take it off the screen.
    void hideView();
    // True while the list the tile sits in is scrolling.
    bool isListMoving() const;

    stage::VideoView* videoView = nullptr;
    int videoIndex = 0;
    bool isHaveBtn = false;
    bool isListLoop = false;
    bool isVideoVisible = true;
    bool isPlay = false;
    bool isDefaultPlay = true;
    bool isAutoPause = false;
    std::string videoUrl;
    std::vector<std::string> videoUrlVec;
    std::vector<MySprite*> videoBtnVec;
    MySprite* playImg = nullptr;
    bool isNeedLoadBg = false;
};
