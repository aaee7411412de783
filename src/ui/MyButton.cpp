#include "ui/MyButton.h"

#include "stage/Node.h"

#include <algorithm>
#include <cmath>

void MyButton::init(int type)
{
    itemType = type;
    touchDownState = -1;
    touchUpState = -1;
    select = false;
    pressed = false;
    changeFlag = 0;
}

void MyButton::reset()
{
    touchDownState = -1;
    touchUpState = -1;
    pressed = false;
    changeFlag = 0;
}

bool MyButton::isPress()
{
    if (!getIsEnabled()) {
        reset();
        return false;
    }
    if (pressed) {
        reset();
        return true;
    }
    if (hasCompletedTap()) {
        isTouch = true;
        reset();
        return true;
    }
    return false;
}

void MyButton::setSelect(bool on)
{
    if (on && !getIsEnabled())
        return;
    if (!select) {
        // Unselecting an unselected item keeps a pending loss (flag 2): the
        // focus update must still shrink it and put back its z-order.
        if (on) {
            changeFlag = 1;
            select = true;
        }
        return;
    }
    if (!on) {
        changeFlag = 2;
        select = false;
    }
}

void MyButton::setPressedRect(const stage::Rect& rect, const stage::Node* node)
{
    if (!node) {
        pressedRect = rect;
        return;
    }
    stage::Vec2 world = node->convertToWorldSpace(rect.origin);
    pressedRect = stage::Rect(std::trunc(world.x), std::trunc(world.y), rect.size.width, rect.size.height);
}

bool MyButton::isMyParents(const MyButton* item) const
{
    return std::find(myParents.begin(), myParents.end(), item) != myParents.end();
}

bool MyButton::isSibling(const MyButton* item) const
{
    int own = getZValue();
    return own == -1 || own == item->getZValue();
}
