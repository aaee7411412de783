/*
 * Builds a page's list and network helper, then ties its items to the tab bar and the screen's
 * focus. Items enter through addMySprite; once tabs are set and isSetParent is raised, the next
 * update() runs setParentAllSprite, which fills sortedItems. setDefaultFocus chooses from that
 * list, so it needs this pass first. clear() takes the items off the screen and empties the lists
 * that point to them.
 */
#include "ui/MyLayer.h"

#include "app/VisibleRect.h"
#include "net/NetHander.h"
#include "ui/MyScrollView.h"
#include "ui/MySprite.h"
#include "ui/Screen.h"
#include "ui/VideoTile.h"

#include "stage/Log.h"

#include <algorithm>

bool MyLayer::s_isSwitchToAssignPage = false;

namespace {

// The list ends this far above the bottom edge for video views.
constexpr float kVideoBottomMargin = 220;

}  // namespace

MyLayer::MyLayer() = default;

MyLayer::~MyLayer()
{
    // Late answers must not reach a layer that is gone.
    if (netHander)
        netHander->close();
}

bool MyLayer::init(Screen* screen)
{
    if (!stage::Layer::init() || !screen)
        return false;
    curScreen = screen;

    stage::RefPtr<NetHander> hander = NetHander::create();
    if (!hander)
        return false;
    hander->setCallBack(this);
    netHander = hander.get();
    addChild(hander.get());

    const stage::Size visible = VisibleRect::getVisibleRect().size;
    stage::RefPtr<MyScrollView> list = MyScrollView::create();
    if (!list)
        return false;
    list->setContentSize(visible);
    // Anchored at its top left corner and placed at the window's height, the list lines up with
    // the top edge.
    list->setAnchorPoint(stage::Vec2(0, 1));
    list->setPosition(0, visible.height);
    list->setVideoVisibleRect(stage::Rect(0, 0, visible.width, visible.height - kVideoBottomMargin));
    list->setMyLayer(this);
    scrollView = list.get();
    addChild(list.get());

    // Coming back from a child screen: the list where it was left.
    if (screen->getScrollViewPos() != stage::Vec2(0, 0))
        scrollView->setInnerPosition(screen->getScrollViewPos());
    return true;
}

void MyLayer::update(float dt)
{
    // A request raised before the tabs arrive stays pending until they do; clearing the flag first
    // makes each request run once.
    if (isSetParent && !tabSprites.empty()) {
        isSetParent = false;
        setParentAllSprite();
    }
    for (VideoTile* tile : videos)
        tile->updateVideoTile(dt);
}

void MyLayer::clear()
{
    setVideoVisible(false);
    for (MySprite* item : items) {
        if (curScreen)
            curScreen->removeChild(item);
        Screen::clearDownLoadSprite(item);
    }
    items.clear();
    sortedItems.clear();
    videos.clear();
    if (netHander)
        netHander->close();
    // init() takes (0, 0) as nothing to restore, so a layer created after this starts at its
    // list's normal position.
    if (curScreen)
        curScreen->setScrollViewPos(stage::Vec2(0, 0));
}

void MyLayer::call(const std::string& data, const std::string& tag)
{
    (void)tag;
    if (data.empty() && curScreen)
        curScreen->openErrorHint(200);
}

void MyLayer::setVideoVisible(bool visible)
{
    for (VideoTile* tile : videos)
        tile->setVideoVisible(visible);
}

void MyLayer::setLayerEnabled(bool enabled) { (void)enabled; }

void MyLayer::recordScrollViewPos()
{
    if (!scrollView || !curScreen)
        return;
    // Stops a scroll still in motion first, so the position saved for the next init() is the one
    // the list rests at.
    scrollView->stopInnerAllAction();
    curScreen->setScrollViewPos(scrollView->getInnerPosition());
}

void MyLayer::addMySprite(MySprite* sprite)
{
    if (!sprite)
        return;
    if (curScreen)
        curScreen->addMySprite(sprite);
    items.push_back(sprite);
}

void MyLayer::addVideo(VideoTile* tile)
{
    if (tile)
        videos.push_back(tile);
}

void MyLayer::setParentAllSprite()
{
    if (tabSprites.empty())
        return;
    sortedItems.clear();
    MySprite* ownTab = nullptr;
    // The layer id doubles as the index of its own tab: id 2 needs at least three tabs.
    if (layerId >= 0 && size_t(layerId) < tabSprites.size())
        ownTab = tabSprites[size_t(layerId)];
    else
        stage::log("MyLayer: layer id %d has no tab among %zu; its items get no self parent", layerId,
                   tabSprites.size());
    for (size_t i = 0; i < items.size(); ++i) {
        MySprite* item = items[i];
        // Ids follow the order of registration; the later sorts rearrange sortedItems but leave
        // the ids alone.
        item->setSpriteId(int(i));
        sortedItems.push_back(item);
        for (MySprite* tab : tabSprites)
            item->setMyParents(tab);
        if (ownTab)
            item->setMySelfParent(ownTab);
    }
}

void MyLayer::setDefaultFocus()
{
    // With tabs and sorted items present, FOCUS_NONE leaves the focus untouched and does not raise
    // the switch flag either.
    if (!tabSprites.empty() && !sortedItems.empty()) {
        if (defaultFocusType == FOCUS_LEFT_TOP)
            setLeftTopFocus();
        else if (defaultFocusType == FOCUS_RIGHT_TOP)
            setRightTopFocus();
        return;
    }
    if (curScreen && !curScreen->getFocusButton())
        s_isSwitchToAssignPage = true;
}

// Ranks items by left edge, then lets focusByOrders add the height rank. Take A (left 100, top
// 900), B (500, 900) and C (100, 300), listed in that order: x orders are B 0, A 1, C 2 and y
// orders C 0, B 1, A 2. The sums are A 3, C 2, B 1, so A gets the focus.
void MyLayer::setLeftTopFocus()
{
    // The rightmost item gets x order 0.
    std::stable_sort(sortedItems.begin(), sortedItems.end(), [](MySprite* a, MySprite* b) {
        return a->getBoundingBox().getMinX() > b->getBoundingBox().getMinX();
    });
    for (size_t i = 0; i < sortedItems.size(); ++i)
        sortedItems[i]->setXOrder(int(i));
    focusByOrders();
}

// Mirror of setLeftTopFocus: it compares right edges, and the item reaching furthest right gets
// the highest x order.
void MyLayer::setRightTopFocus()
{
    // The leftmost item gets x order 0.
    std::stable_sort(sortedItems.begin(), sortedItems.end(), [](MySprite* a, MySprite* b) {
        return a->getBoundingBox().getMaxX() < b->getBoundingBox().getMaxX();
    });
    for (size_t i = 0; i < sortedItems.size(); ++i)
        sortedItems[i]->setXOrder(int(i));
    focusByOrders();
}

void MyLayer::focusByOrders()
{
    // The lowest item gets y order 0.
    std::stable_sort(sortedItems.begin(), sortedItems.end(), [](MySprite* a, MySprite* b) {
        return a->getBoundingBox().getMaxY() < b->getBoundingBox().getMaxY();
    });
    for (size_t i = 0; i < sortedItems.size(); ++i)
        sortedItems[i]->setYOrder(int(i));
    // Equal sums keep the order of the height sort, so the lower item wins: orders 2 + 0 come
    // before 0 + 2.
    std::stable_sort(sortedItems.begin(), sortedItems.end(), [](MySprite* a, MySprite* b) {
        return a->getXOrder() + a->getYOrder() > b->getXOrder() + b->getYOrder();
    });
    if (!sortedItems.empty() && curScreen)
        curScreen->changeFocus(sortedItems.front());
}

void MyLayer::hideVideoPlayer()
{
    for (VideoTile* tile : videos)
        tile->hideVideoPlayer();
}

void MyLayer::resetViewPos()
{
    if (scrollView)
        scrollView->resetInnerPosition();
}

// Without a list the layer counts as scrolled to the top.
bool MyLayer::getIsMaxTopPos() const { return scrollView ? scrollView->getIsMaxTopPos() : true; }
