/*
 * Scrolls a clipped list by moving one inner node that carries its content. Listed items are both
 * children of that node and entries in a vector, and the content height is computed from the
 * vector alone. The height is refreshed on a size change and in the first update; later additions
 * or removals count only after another request. MySprite::updateScrollView reads this height and
 * the node's position to choose the delta for moveInnerAciton.
 */
#include "ui/MyScrollView.h"

#include "ui/MyLayer.h"
#include "ui/MySprite.h"

#include "stage/Ease.h"
#include "stage/Move.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kScrollSeconds = 0.5f;

// How close to the top still counts as at the top (the home page lowers its
// top bar there).
constexpr float kTopTolerance = 100;

}  // namespace

stage::RefPtr<MyScrollView> MyScrollView::create()
{
    stage::RefPtr<MyScrollView> view = stage::make<MyScrollView>();
    return view->init() ? view : nullptr;
}

MyScrollView::MyScrollView() = default;

MyScrollView::~MyScrollView() = default;

bool MyScrollView::init()
{
    if (!stage::ClippingLayout::init())
        return false;
    stage::RefPtr<stage::Node> inner = stage::Node::create();
    if (!inner)
        return false;
    innerNode = inner.get();
    stage::ClippingLayout::addChild(inner.get());
    setClippingEnabled(true);
    scheduleUpdate();
    return true;
}

void MyScrollView::update(float dt)
{
    (void)dt;
    if (needsInnerSizeUpdate) {
        needsInnerSizeUpdate = false;
        updateInnerSize();
    }
}

void MyScrollView::onContentSizeChanged()
{
    stage::ClippingLayout::onContentSizeChanged();
    // The size can change before init has made the inner node.
    if (!innerNode)
        return;
    // The items may still be coming: the first frame computes it again.
    updateInnerSize();
    resetInnerPosition();
}

void MyScrollView::setInnerNode(stage::Node* node)
{
    if (node == innerNode)
        return;
    innerNode = node;
}

void MyScrollView::addItem(MySprite* item)
{
    if (!item || !innerNode)
        return;
    innerNode->addChild(item);
    item->setFather(this);
    items.emplace_back(item);
}

void MyScrollView::addItem(stage::Node* node)
{
    if (node && innerNode)
        innerNode->addChild(node);
}

void MyScrollView::removeItem(MySprite* item)
{
    if (!item)
        return;
    // The parent and the vector may hold the last references, so this one keeps the item alive
    // until both have let go.
    stage::RefPtr<MySprite> keep(item);
    if (innerNode)
        innerNode->removeChild(item, stage::Cleanup::Yes);
    auto it = std::find_if(items.begin(), items.end(),
                           [item](const stage::RefPtr<MySprite>& listed) { return listed.get() == item; });
    if (it != items.end())
        items.erase(it);
}

void MyScrollView::removeAllItem()
{
    if (innerNode)
        innerNode->removeAllChildren(stage::Cleanup::Yes);
    items.clear();
}

void MyScrollView::resetInnerPosition()
{
    if (innerNode)
        innerNode->setPosition(0, getContentSize().height);
}

void MyScrollView::setInnerPosition(const stage::Vec2& position)
{
    if (!innerNode)
        return;
    if (viewDirection == VERTICAL)
        innerNode->setPosition(0, position.y);
    else
        innerNode->setPosition(position.x, 0);
}

stage::Vec2 MyScrollView::getInnerPosition() const { return innerNode ? innerNode->getPosition() : stage::Vec2(); }

void MyScrollView::moveInnerAciton(const stage::Vec2& delta)
{
    if (!innerNode)
        return;
    // Scrolling down: the platform video views cannot follow the move.
    if (delta.y > 0 && myLayer)
        myLayer->hideVideoPlayer();
    // The target starts from where the node is now, so an interrupted scroll loses its remainder:
    // stopped at y 700 on the way to 900, a delta of 100 ends at 800.
    innerNode->stopAllActions();
    innerNode->runAction(stage::Ease::exponentialOut(stage::Move::to(kScrollSeconds, innerNode->getPosition() + delta).get()));
}

void MyScrollView::stopInnerAllAction()
{
    if (innerNode)
        innerNode->stopAllActions();
}

bool MyScrollView::getIsMaxTopPos() const
{
    if (!innerNode)
        return true;
    return innerNode->getPositionY() - getContentSize().height < kTopTolerance;
}

void MyScrollView::updateInnerSize()
{
    // Starting at 0 keeps an empty list valid. An item at y -900 with a pressed height of 200
    // reaches -1000, giving 1100 with a padding of 100; a taller view wins, so the height is never
    // below the view's.
    float lowest = 0;
    for (const stage::RefPtr<MySprite>& item : items)
        lowest = std::min(lowest, item->getPositionY() - item->getPressedRect().size.height / 2);
    const stage::Size view = getContentSize();
    innerSize = stage::Size(view.width, std::max(std::fabs(lowest) + bottomPadding, view.height));
}
