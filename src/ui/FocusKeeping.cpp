// The guarantee that the remote always has something to act on: a screen
// that takes keys and has items to focus does not stay without a focused
// item. Such a state is reached when a restored focus matches none of the
// rebuilt items, when the focused item goes away with its list (a tab layer
// replaced by another), or when a default focus was never asked for; with no
// focused item every direction key and OK does nothing, and a remote-only
// user is stuck for good.
//
// The screen waits while anything it asked for is in flight (an answer may
// still bring its items and their focus) and for a short grace after that
// (the home page's layer picks its focus at the end of a 0.3 s slide).
#include "ui/Screen.h"

#include "app/Globe.h"
#include "ui/MySprite.h"

#include "stage/HttpClient.h"
#include "stage/Log.h"

#include <algorithm>

namespace {

// Shown on screen: the item and every ancestor up to the screen visible.
bool isShown(const stage::Node* node, const stage::Node* screen)
{
    for (; node && node != screen; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    return node == screen;
}

}  // namespace

void Screen::noteDefaultFocusRequest(MyButton* button)
{
    if (button)
        pendingDefaultFocus = button;
}

bool Screen::canTakeFocus(MyButton* button) const
{
    if (!button || std::find(canTouchPoints.begin(), canTouchPoints.end(), button) == canTouchPoints.end())
        return false;
    if (!isFocusCandidate(button, nullptr))
        return false;
    MySprite* sprite = button->asMySprite();
    return sprite && isShown(sprite, this);
}

MyButton* Screen::fallbackFocus()
{
    if (canTakeFocus(pendingDefaultFocus))
        return pendingDefaultFocus;
    for (MyButton* button : canTouchPoints) {
        if (canTakeFocus(button))
            return button;
    }
    return nullptr;
}

bool Screen::s_focusFallback = true;

void Screen::keepAFocus(float dt)
{
    // A touch build shows no focus and gives none by default.
    if (!s_focusFallback || Globe::isTouchVersion || getFocusButton() || canTouchPoints.empty()) {
        focuslessSeconds = 0;
        return;
    }
    // An answer still on its way may bring the items and their focus.
    if (stage::HttpClient::getInstance().pendingCount() > 0)
        return;
    focuslessSeconds += dt;
    if (focuslessSeconds < kFocusGraceSeconds)
        return;
    MyButton* fallback = fallbackFocus();
    if (!fallback)
        return;
    focuslessSeconds = 0;
    if (pressedFocusBuf != stage::Rect::zero())
        stage::log("Screen %d: the restored focus matches no item; taking the fallback focus", screenId);
    dropUnmatchedFocusRecord();
    pendingDefaultFocus = nullptr;
    if (changeFocus(fallback))
        fallbackFocused = fallback;
}
