#include "ui/MyPageView.h"

#include "ui/MyLayer.h"
#include "ui/Screen.h"

#include "stage/CallFunc.h"
#include "stage/Director.h"
#include "stage/Ease.h"
#include "stage/Move.h"
#include "stage/Sequence.h"

#include <algorithm>
#include <cmath>

bool MyPageView::s_isMoveHor = false;

namespace {

// A quarter of the design area: the furthest a page follows the finger, and
// where a new page starts sliding in.
constexpr float kQuarterWidth = 1920.0f / 4;
constexpr float kQuarterHeight = 1080.0f / 4;
// A drag shorter than a tenth of the width springs back.
constexpr float kTurnThreshold = 1920.0f / 10;
// Movement below this does not decide the drag's direction yet.
constexpr float kDecideDistance = 10;
constexpr float kSlideSeconds = 0.3f;

}  // namespace

stage::RefPtr<MyPageView> MyPageView::create()
{
    stage::RefPtr<MyPageView> view = stage::make<MyPageView>();
    return view->init() ? view : nullptr;
}

MyPageView::MyPageView() = default;

MyPageView::~MyPageView() = default;

bool MyPageView::init()
{
    if (!stage::Layer::init())
        return false;
    const stage::Director& director = stage::Director::getInstance();
    pageViewRect = stage::Rect(director.getVisibleOrigin(), director.getVisibleSize());
    return true;
}

void MyPageView::setCurScreen(Screen* screen)
{
    if (screen == curScreen)
        return;
    // Held by the old screen's follower list: this call may drop the last
    // reference, so keep one until the end.
    stage::RefPtr<MyPageView> keep(this);
    if (curScreen)
        curScreen->removeTouchFollower(this);
    curScreen = screen;
    if (curScreen)
        curScreen->addTouchFollower(this);
}

bool MyPageView::accepts() const { return pageViewRect.containsPoint(beganPoint) && isReset; }

bool MyPageView::onTouchBegan(const stage::Touch& touch)
{
    beganPoint = touch.getLocation();
    if (accepts() && fatherNode) {
        beganLayerPoint = fatherNode->getPosition();
        s_isMoveHor = turnType == TURN_HORIZONTAL;
        isMove = false;
    }
    return true;
}

void MyPageView::onTouchMoved(const stage::Touch& touch)
{
    if (!accepts() || !fatherNode)
        return;
    const stage::Vec2 point = touch.getLocation();
    float dx = beganPoint.x - point.x;
    float dy = beganPoint.y - point.y;
    if (!isMove) {
        if (std::fabs(dx) > kDecideDistance || std::fabs(dy) > kDecideDistance) {
            if (std::fabs(dx) < std::fabs(dy))
                s_isMoveHor = false;
            beganPoint = point;
            isMove = true;
        }
        return;
    }
    dx = std::clamp(dx, -kQuarterWidth, kQuarterWidth);
    dy = std::clamp(dy, -kQuarterHeight, kQuarterHeight);
    if (turnType == TURN_HORIZONTAL && s_isMoveHor)
        fatherNode->setPositionX(beganLayerPoint.x - dx);
    else if (turnType == TURN_VERTICAL && !s_isMoveHor)
        fatherNode->setPositionY(beganLayerPoint.y - dy);
}

void MyPageView::onTouchEnded(const stage::Touch& touch)
{
    if (!accepts())
        return;
    isReset = false;
    const float dx = beganPoint.x - touch.getLocation().x;
    if (turnType == TURN_HORIZONTAL) {
        if (!s_isMoveHor) {
            isReset = true;
            return;
        }
        const bool beforeFirst = dx < 0 && curIndex == 0;
        const bool afterLast = dx > 0 && maxIndex == curIndex + 1;
        // Without an owner to switch pages the drag can only spring back.
        if (std::fabs(dx) >= kTurnThreshold && !beforeFirst && !afterLast && callBack) {
            curIndex += dx > 0 ? 1 : -1;
            callBack(curIndex);
            return;
        }
        moveAction();
        return;
    }
    if (s_isMoveHor) {
        isReset = true;
        return;
    }
    // Vertical paging switches nothing: the page springs back.
    moveAction();
}

void MyPageView::onTouchCancelled(const stage::Touch& touch)
{
    (void)touch;
    if (accepts() && isMove)
        moveAction();
}

void MyPageView::moveIn(int direction)
{
    if (!fatherNode)
        return;
    // Only the two sides slide a page in; anything else leaves the pager as
    // it is, still accepting touches.
    if (direction == 2)
        fatherNode->setPositionX(-kQuarterWidth);
    else if (direction == 3)
        fatherNode->setPositionX(kQuarterWidth);
    else
        return;
    isReset = false;
    moveAction();
}

void MyPageView::moveAction()
{
    if (!fatherNode) {
        isReset = true;
        return;
    }
    fatherNode->stopAllActions();
    // The slide runs on the father node; it keeps the pager alive until it ends.
    stage::RefPtr<MyPageView> self(this);
    stage::RefPtr<stage::CallFunc> done = stage::CallFunc::create([self] {
        self->isReset = true;
        if (self->curLayer)
            self->curLayer->setDefaultFocus();
    });
    fatherNode->runAction(
        stage::Sequence::create({stage::Ease::exponentialOut(stage::Move::to(kSlideSeconds, stage::Vec2(0, 0)).get()),
                                 done}));
}

void MyPageView::reset()
{
    if (fatherNode)
        fatherNode->setPosition(0, 0);
    isReset = true;
}
