// What a screen leaves behind when it opens a child: the rectangle of its
// focused item and its scroll position, keyed by screen id, so that the
// rebuilt screen shows itself as the user left it when Back returns to it.
#include "ui/Screen.h"

#include "ui/MyButton.h"

std::map<int, stage::Rect> Screen::s_recordFocusRect;
std::map<int, stage::Vec2> Screen::s_recordScrollViewPos;

void Screen::takeOverRecordedState()
{
    auto focusRecord = s_recordFocusRect.find(screenId);
    if (focusRecord != s_recordFocusRect.end())
        pressedFocusBuf = focusRecord->second;
    auto scrollRecord = s_recordScrollViewPos.find(screenId);
    if (scrollRecord != s_recordScrollViewPos.end())
        scrollViewPos = scrollRecord->second;
}

void Screen::saveFocus()
{
    if (!needSaveDefaultFocas)
        return;
    if (MyButton* button = getFocusButton()) {
        s_recordFocusRect[screenId] = button->getPressedRect();
        return;
    }
    // Without a focused item, an older record stays only while this screen
    // still waits to apply it (left, or reloaded, before its items came).
    // Otherwise it tells of a place the user has left since: another tab or
    // list position, recorded again with this leaving. Restoring it would
    // match no rebuilt item, or the wrong one, and a restored focus that
    // matches nothing holds off every default focus.
    if (pressedFocusBuf == stage::Rect::zero())
        s_recordFocusRect.erase(screenId);
}

void Screen::recordScreenData()
{
    saveFocus();
    updateScrollViewPos();
    s_recordScrollViewPos[screenId] = scrollViewPos;
}

void Screen::clearScreenData() { clearRecordById(static_cast<SCREEN_ID>(screenId)); }

void Screen::clearRecordById(SCREEN_ID id)
{
    s_recordFocusRect.erase(id);
    s_recordScrollViewPos.erase(id);
}

void Screen::clearAllRecordData()
{
    s_recordFocusRect.clear();
    s_recordScrollViewPos.clear();
}
