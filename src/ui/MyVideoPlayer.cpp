#include "ui/MyVideoPlayer.h"

#include "app/Globe.h"
#include "ui/MyScrollView.h"

#include "stage/Log.h"

bool MyVideoPlayer::s_isUpdateVideo = false;

namespace {

// The view overlaps the poster by a pixel on each side.
const stage::Size kViewOverlap(2, 2);
const stage::Vec2 kViewPosition(-1, -2);

// The play icon is drawn for a poster this wide and scaled with it.
constexpr float kPlayIconReferenceWidth = 1060;

// Milliseconds the platform needs to take a hidden view off the screen.
constexpr long kHideDelayMs = 200;

// A tile without its placeholder picture: the placeholder's own size.
const stage::Size kPlainPlaceholderSize(400, 300);

}  // namespace

stage::RefPtr<MyVideoPlayer> MyVideoPlayer::create(const std::string& file)
{
    stage::RefPtr<MyVideoPlayer> player = stage::make<MyVideoPlayer>();
    if (player->initWithFile(file))
        return player;
    // Without its placeholder the tile is still there, a plain panel sized
    // by its load size, and its video still plays.
    return player->initPlain(kPlainPlaceholderSize) ? player : nullptr;
}

void MyVideoPlayer::pictureFailed()
{
    MySprite::pictureFailed();
    if (isNeedLoadBg) {
        isNeedLoadBg = false;
        setVideoPlayer(videoUrl);
    }
}

MyVideoPlayer::MyVideoPlayer()
{
    setFlag("VideoPlayer");
    // The tile does not grow when focused: the platform view would not follow.
    setSelectedScale(1.0f);
}

MyVideoPlayer::~MyVideoPlayer()
{
    // The view is a child and goes with the tile; its queued events must not
    // reach a tile that is being destroyed.
    if (videoView)
        videoView->setEventListener(nullptr);
}

bool MyVideoPlayer::initWithFile(const std::string& file) { return MySprite::initWithFile(file); }

void MyVideoPlayer::addVideoUrl(const std::string& url) { videoUrlVec.push_back(url); }

void MyVideoPlayer::addVideoBtn(const std::string& url, MySprite* button)
{
    isHaveBtn = true;
    videoUrlVec.push_back(url);
    videoBtnVec.push_back(button);
}

void MyVideoPlayer::playVideoByIndex(int index)
{
    if (index < 0 || size_t(index) >= videoUrlVec.size())
        return;
    videoIndex = index;
    updateCurBtn();
    playVideoByUrl(videoUrlVec[size_t(index)]);
}

void MyVideoPlayer::playVideoByUrl(const std::string& url)
{
    videoUrl = url;
    if (getIsWaitingImage()) {
        // The view is sized from the poster: start once it is there.
        isNeedLoadBg = true;
        return;
    }
    setVideoPlayer(url);
}

void MyVideoPlayer::setVideoPlayer(const std::string& url)
{
    if (!videoView) {
        stage::RefPtr<stage::VideoView> view = stage::VideoView::create();
        if (!view) {
            stage::log("MyVideoPlayer: no video view for %s", url.c_str());
            return;
        }
        view->setColor(stage::Color3B::white());
        view->setAnchorPoint(stage::Vec2(0, 0));
        view->setPosition(kViewPosition);
        const stage::Size content = getContentSize();
        view->setContentSize(stage::Size(content.width + kViewOverlap.width, content.height + kViewOverlap.height));
        view->setKeepAspectRatioEnabled(false);
        view->setEventListener(
            [this](stage::VideoView* sender, stage::VideoEventType event) { videoEventCallback(sender, event); });
        addChild(view.get());
        videoView = view.get();
    }
    videoView->setURL(url);
    videoView->play();
}

bool MyVideoPlayer::playVideo()
{
    if (isPlay) {
        if (videoView)
            videoView->pause();
        return false;
    }
    if (!isFullVisible()) {
        stage::log("isNontFullVisible...........................");
        return false;
    }
    if (!videoView) {
        setVideoPlayer(videoUrl);
        return true;
    }
    if (videoView->getURL() != videoUrl)
        videoView->setURL(videoUrl);
    videoView->setVisible(true);
    videoView->play();
    // A view that went on playing behind its hiding announces nothing when
    // asked to play again; what it is doing is known at once.
    if (videoView->isPlaying())
        isPlay = true;
    return true;
}

void MyVideoPlayer::updateCurBtn()
{
    if (!isHaveBtn)
        return;
    for (size_t i = 0; i < videoBtnVec.size(); ++i) {
        if (videoBtnVec[i])
            videoBtnVec[i]->setShowCurrentImg(int(i) == videoIndex);
    }
}

bool MyVideoPlayer::isFullVisible()
{
    MyScrollView* list = getFather();
    if (!list)
        return true;
    const stage::Size box = list->getBoundingBox().size;
    const stage::Size content = list->getContentSize();
    const stage::Vec2 anchor = list->getAnchorPoint();
    stage::Vec2 corner = list->getPosition() - stage::Vec2(anchor.x * content.width, anchor.y * content.height);
    if (const stage::Node* parent = list->getParent())
        corner = parent->convertToWorldSpace(corner);
    const stage::Rect videoRect = list->getVideoVisibleRect();
    const stage::Rect area = videoRect == stage::Rect::zero()
                                 ? stage::Rect(corner, box)
                                 : stage::Rect(corner + videoRect.origin, videoRect.size);
    return Globe::isContainsRect(area, getPressedRect());
}

void MyVideoPlayer::setVideoVisible(bool visible)
{
    isVideoVisible = visible;
    if (!videoView || videoView->isVisible() == visible)
        return;
    if (visible && !isFullVisible()) {
        // Uncovered while scrolled out of view: it comes back by itself once
        // it is fully in view again.
        isAutoPause = true;
        return;
    }
    videoView->setVisible(visible);
    if (visible) {
        videoView->play();
        if (videoView->isPlaying())
            isPlay = true;
    } else {
        videoView->pause();
        Globe::sleep(kHideDelayMs);
    }
}

void MyVideoPlayer::hideVideoPlayer()
{
    if (!videoView || !videoView->isVisible() || !isPlay)
        return;
    // The list is about to move and the view cannot move with it; the tile
    // shows it again once the list is at rest with the tile fully in view.
    isAutoPause = true;
    isPlay = false;
    hideView();
}

void MyVideoPlayer::hideView()
{
    videoView->setVisible(false);
    Globe::sleep(kHideDelayMs);
}

void MyVideoPlayer::update(float dt)
{
    (void)dt;
    if (s_isUpdateVideo) {
        s_isUpdateVideo = false;
        if (videoView && isVideoVisible && videoView->isVisible())
            videoView->play();
    }
    updateViewMove();
}

void MyVideoPlayer::updateViewMove()
{
    if (isFullVisible()) {
        if (!isPlay)
            autoPlayVideo();
    } else if (isPlay) {
        autoPauseVideo();
    }
}

void MyVideoPlayer::autoPlayVideo()
{
    // A covered screen shows no view, and a moving list takes the tile along
    // where the view cannot follow.
    if (!isAutoPause || !isVideoVisible || isListMoving())
        return;
    if (playVideo())
        isAutoPause = false;
}

void MyVideoPlayer::autoPauseVideo()
{
    isAutoPause = true;
    if (!videoView)
        return;
    // Only hidden: the video runs on behind the view.
    isPlay = false;
    videoView->setVisible(false);
}

bool MyVideoPlayer::isListMoving() const
{
    const MyScrollView* list = getFather();
    const stage::Node* inner = list ? list->getInnerNode() : nullptr;
    return inner && inner->getNumberOfRunningActions() > 0;
}

void MyVideoPlayer::videoEventCallback(stage::VideoView* sender, stage::VideoEventType event)
{
    (void)sender;
    switch (event) {
    case stage::VideoEventType::Playing:
        isPlay = true;
        // A view that started while the screen was covered is taken off again.
        setVideoVisible(isVideoVisible);
        break;
    case stage::VideoEventType::Paused:
        isPlay = false;
        if (videoView->isVisible())
            videoView->setVisible(false);
        break;
    case stage::VideoEventType::Stopped:
        break;
    case stage::VideoEventType::Completed:
        videoPlayerOverCallBack();
        break;
    case stage::VideoEventType::Failed:
        // The view has logged why and shows nothing, so the poster does; a
        // press on the tile tries again.
        isPlay = false;
        break;
    }
}

void MyVideoPlayer::videoPlayerOverCallBack()
{
    if (isListLoop)
        videoIndex = videoUrlVec.empty() ? videoIndex + 1 : (videoIndex + 1) % int(videoUrlVec.size());
    if (videoUrlVec.empty())
        setVideoPlayer(videoUrl);
    else
        playVideoByIndex(videoIndex);
}

void MyVideoPlayer::changeRect(const stage::Rect& rect)
{
    // The base shows every child; the view keeps the visibility it has.
    const bool viewVisible = videoView && videoView->isVisible();
    MySprite::changeRect(rect);
    if (videoView)
        videoView->setVisible(viewVisible);

    if (!playImg) {
        stage::RefPtr<MySprite> icon = MySprite::create("public/a001_icon_play.png");
        if (icon) {
            icon->setScale(rect.size.width / kPlayIconReferenceWidth);
            icon->setPosition(rect.getMidX(), rect.getMidY());
            addChild(icon.get());
            playImg = icon.get();
        }
    }
    if (isNeedLoadBg) {
        isNeedLoadBg = false;
        setVideoPlayer(videoUrl);
    } else if (videoView) {
        videoView->setContentSize(
            stage::Size(rect.size.width + kViewOverlap.width, rect.size.height + kViewOverlap.height));
    }
}
