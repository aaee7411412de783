// A clipped list whose content moves only under program control: it scrolls
// so that the focused item stays in view, never by dragging.
//
// Content coordinates: inside the inner node y = 0 is the list's top edge and
// the content lies at negative y. With H the view's height, the inner node
// sits at y = H when the list is at its top and at y = the inner height at
// its bottom.
#pragma once

#include "stage/ClippingLayout.h"

#include <vector>

class MyLayer;
class MySprite;

class MyScrollView : public stage::ClippingLayout {
public:
    enum ViewDirection { HORIZONTAL = 0, VERTICAL = 1 };

    static stage::RefPtr<MyScrollView> create();
    MyScrollView();
    ~MyScrollView() override;
    bool init() override;
    // Recomputes the inner size when asked to (first frame, after loading).
    void update(float dt) override;

    // The list keeps a reference to each listed item.
    void addItem(MySprite* item);
    // Content that is not a listed item.
    void addItem(stage::Node* node);
    void removeItem(MySprite* item);
    void removeAllItem();
    const std::vector<stage::RefPtr<MySprite>>& getItems() const { return items; }

    void resetInnerPosition();
    void setInnerPosition(const stage::Vec2& position);
    stage::Vec2 getInnerPosition() const;
    // Scrolls by delta in 0.5 s, easing out.
    void moveInnerAciton(const stage::Vec2& delta);
    void stopInnerAllAction();
    // At or near (less than 100 units from) the top.
    bool getIsMaxTopPos() const;
    void updateInnerSize();

    virtual stage::Rect getVideoVisibleRect() const { return videoVisibleRect; }
    virtual void setVideoVisibleRect(stage::Rect value) { videoVisibleRect = value; }
    virtual stage::Node* getInnerNode() const { return innerNode; }
    virtual void setInnerNode(stage::Node* node);
    virtual ViewDirection getViewDirection() const { return viewDirection; }
    virtual void setViewDirection(ViewDirection value) { viewDirection = value; }
    virtual stage::Size getInnerSize() const { return innerSize; }
    virtual void setInnerSize(stage::Size value) { innerSize = value; }
    virtual float getBottomPadding() const { return bottomPadding; }
    virtual void setBottomPadding(float value) { bottomPadding = value; }
    virtual bool getUpdateInnerSize() const { return needsInnerSizeUpdate; }
    virtual void setUpdateInnerSize(bool value) { needsInnerSizeUpdate = value; }
    virtual MyLayer* getMyLayer() const { return myLayer; }
    virtual void setMyLayer(MyLayer* value) { myLayer = value; }

protected:
    // A new view size recomputes the content size and returns to the top.
    void onContentSizeChanged() override;

private:
    std::vector<stage::RefPtr<MySprite>> items;
    stage::Rect videoVisibleRect;
    stage::Node* innerNode = nullptr;
    ViewDirection viewDirection = VERTICAL;
    stage::Size innerSize;
    float bottomPadding = 100;
    bool needsInnerSizeUpdate = true;
    MyLayer* myLayer = nullptr;
};
