#include "ui/MyButton.h"

#include "ui/Screen.h"

#include "stage/Node.h"

#include <algorithm>
#include <cmath>

MyButton::~MyButton()
{
    // An item destroyed while still listed must not stay behind in the list.
    if (focusScreen)
        focusScreen->forgetFocusItem(this);
}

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

namespace {

// Far beyond any screen, yet safe to convert to an integer: a broken scale
// must not make the focus search's arithmetic undefined.
constexpr float kCoordinateLimit = 1e8f;

float bounded(float value)
{
    if (!(value > -kCoordinateLimit))
        return value != value ? 0.0f : -kCoordinateLimit;
    return value < kCoordinateLimit ? value : kCoordinateLimit;
}

}  // namespace

void MyButton::setPressedRect(const stage::Rect& rect, const stage::Node* node)
{
    stage::Vec2 origin = rect.origin;
    if (node) {
        stage::Vec2 world = node->convertToWorldSpace(origin);
        origin = stage::Vec2(std::trunc(world.x), std::trunc(world.y));
    }
    // A mirrored item still covers its area: sizes are never negative.
    pressedRect = stage::Rect(bounded(origin.x), bounded(origin.y), std::max(0.0f, bounded(rect.size.width)),
                              std::max(0.0f, bounded(rect.size.height)));
    if (focusScreen)
        focusScreen->syncFocusRect(this);
}

bool MyButton::isSibling(const MyButton* item) const
{
    int own = getZValue();
    return own == -1 || own == item->getZValue();
}
