// The horizontal pager of a paged screen: drags the node that holds the
// current layer with the finger and, past a threshold, asks its owner to
// switch to the neighbouring page; it also slides a new layer in.
//
// Touches: the page view is never handed touches by the director. The screen
// set with setCurScreen forwards every touch it gets (after its own item
// dispatch), so the items under the finger and the pager both see the drag.
// setTouchEnabled here switches that forwarding, not the director's delivery.
#pragma once

#include "stage/Layer.h"

#include <functional>

class MyLayer;
class Screen;

class MyPageView : public stage::Layer {
public:
    enum TurnType { TURN_HORIZONTAL = 0, TURN_VERTICAL = 1 };
    using CallBack = std::function<void(int pageIndex)>;

    static stage::RefPtr<MyPageView> create();
    MyPageView();
    ~MyPageView() override;
    bool init() override;

    void setTouchEnabled(bool enabled) { touchForwarded = enabled; }
    bool isTouchEnabled() const { return touchForwarded; }

    bool onTouchBegan(const stage::Touch& touch) override;
    void onTouchMoved(const stage::Touch& touch) override;
    void onTouchEnded(const stage::Touch& touch) override;
    void onTouchCancelled(const stage::Touch& touch) override;

    // A new page comes in from the left (2) or the right (3).
    void moveIn(int direction);
    // Slides the father node home; then touches are accepted again and the
    // current layer picks its first focus.
    void moveAction();
    void reset();

    virtual CallBack getCallBack() const { return callBack; }
    virtual void setCallBack(CallBack value) { callBack = std::move(value); }
    virtual Screen* getCurScreen() const { return curScreen; }
    // Also makes that screen forward its touches here.
    virtual void setCurScreen(Screen* screen);
    virtual MyLayer* getCurLayer() const { return curLayer; }
    virtual void setCurLayer(MyLayer* value) { curLayer = value; }
    virtual stage::Node* getFatherNode() const { return fatherNode; }
    virtual void setFatherNode(stage::Node* value) { fatherNode = value; }
    virtual stage::Rect getPageViewRect() const { return pageViewRect; }
    virtual void setPageViewRect(stage::Rect value) { pageViewRect = value; }
    virtual TurnType getTurnType() const { return turnType; }
    virtual void setTurnType(TurnType value) { turnType = value; }
    virtual stage::Vec2 getBeganLayerPoint() const { return beganLayerPoint; }
    virtual void setBeganLayerPoint(stage::Vec2 value) { beganLayerPoint = value; }
    virtual stage::Vec2 getBeganPoint() const { return beganPoint; }
    virtual void setBeganPoint(stage::Vec2 value) { beganPoint = value; }
    virtual int getCurIndex() const { return curIndex; }
    virtual void setCurIndex(int value) { curIndex = value; }
    virtual int getMaxIndex() const { return maxIndex; }
    virtual void setMaxIndex(int value) { maxIndex = value; }
    virtual bool getIsReset() const { return isReset; }
    virtual void setIsReset(bool value) { isReset = value; }
    virtual bool getIsMove() const { return isMove; }
    virtual void setIsMove(bool value) { isMove = value; }

    // The current drag is horizontal.
    static bool s_isMoveHor;

private:
    bool accepts() const;

    stage::Rect pageViewRect;
    stage::Vec2 beganLayerPoint;
    stage::Vec2 beganPoint;
    TurnType turnType = TURN_HORIZONTAL;
    CallBack callBack;
    int curIndex = 0;
    int maxIndex = 0;
    bool isReset = true;
    bool isMove = false;
    Screen* curScreen = nullptr;
    MyLayer* curLayer = nullptr;
    stage::Node* fatherNode = nullptr;
    bool touchForwarded = true;
};
