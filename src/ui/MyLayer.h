// One tab page of the home page: a list (MyScrollView) of items registered with
// the home page's focus, its own NetHander, and its video tiles. It ties its
// items to the tab bar for the focus rules and picks the first focus when it
// slides in. The tab layers derive from it.
//
// The home page drives it: it calls update() every frame and clear() before
// dropping it. Items and tiles are owned by the scene graph; the lists here
// only refer to them.
#pragma once

#include "net/Callback.h"

#include "stage/Layer.h"

#include <string>
#include <vector>

class MyScrollView;
class MySprite;
class NetHander;
class Screen;
class VideoTile;

class MyLayer : public stage::Layer, public Callback {
public:
    enum DefaultFocusType { FOCUS_NONE = 0, FOCUS_LEFT_TOP = 1, FOCUS_RIGHT_TOP = 2 };

    MyLayer();
    ~MyLayer() override;

    using stage::Layer::init;
    // The creation step: the layer's NetHander and its full-window list.
    virtual bool init(Screen* screen);
    // Called by the home page every frame (the layer schedules nothing itself).
    void update(float dt) override;
    virtual void clear();
    // An empty answer opens the network-error dialog over the home page.
    void call(const std::string& data, const std::string& tag) override;
    virtual void setVideoVisible(bool visible);
    virtual void setLayerEnabled(bool enabled);
    virtual void recordScrollViewPos();

    virtual int getLayerId() const { return layerId; }
    virtual void setLayerId(int value) { layerId = value; }
    virtual DefaultFocusType getDefaultFocusType() const { return defaultFocusType; }
    virtual void setDefaultFocusType(DefaultFocusType value) { defaultFocusType = value; }
    virtual bool getIsSetParent() const { return isSetParent; }
    virtual void setIsSetParent(bool value) { isSetParent = value; }
    virtual Screen* getCurScreen() const { return curScreen; }
    virtual void setCurScreen(Screen* value) { curScreen = value; }
    virtual NetHander* getNetHander() const { return netHander; }
    virtual void setNetHander(NetHander* value) { netHander = value; }
    virtual std::vector<MySprite*> getTabSpriteVec() const { return tabSprites; }
    virtual void setTabSpriteVec(std::vector<MySprite*> tabs) { tabSprites = std::move(tabs); }

    // Registers the item with the screen's focus and lists it here.
    void addMySprite(MySprite* sprite);
    void addVideo(VideoTile* tile);
    void setParentAllSprite();
    // The first focus when the layer has slid in.
    void setDefaultFocus();
    void setLeftTopFocus();
    void setRightTopFocus();
    void hideVideoPlayer();
    void resetViewPos();
    bool getIsMaxTopPos() const;

    MyScrollView* getScrollView() const { return scrollView; }
    const std::vector<MySprite*>& getItems() const { return items; }
    const std::vector<MySprite*>& getSortedItems() const { return sortedItems; }
    int getContentTopOffset() const { return contentTopOffset; }

    // Set when a layer slid in with nothing to focus and the screen has no
    // focus either: the home page then focuses the current tab
    // (HomePageScreen::s_isSwitchToAssignPage).
    static bool s_isSwitchToAssignPage;

protected:
    // Focuses the first item after sorting by x and y orders, largest sum first.
    void focusByOrders();

    std::vector<MySprite*> items;
    std::vector<VideoTile*> videos;
    std::vector<MySprite*> sortedItems;
    MyScrollView* scrollView = nullptr;
    int layerId = 0;
    DefaultFocusType defaultFocusType = FOCUS_NONE;
    bool isSetParent = false;
    Screen* curScreen = nullptr;
    NetHander* netHander = nullptr;
    std::vector<MySprite*> tabSprites;
    int contentTopOffset = -250;
};
