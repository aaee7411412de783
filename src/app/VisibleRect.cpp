/*
 * Copies the director's visible origin and size into a static rectangle and answers from that
 * copy.
 */
#include "app/VisibleRect.h"

#include "stage/Director.h"

stage::Rect VisibleRect::s_visibleRect;

void VisibleRect::refresh()
{
    stage::Director& director = stage::Director::getInstance();
    s_visibleRect = stage::Rect(director.getVisibleOrigin(), director.getVisibleSize());
}

stage::Rect VisibleRect::getVisibleRect()
{
    refresh();
    return s_visibleRect;
}

stage::Vec2 VisibleRect::center()
{
    refresh();
    // Half the size is added to the origin: origin 100 and width 800 give x 500.
    return {s_visibleRect.origin.x + s_visibleRect.size.width * 0.5f,
            s_visibleRect.origin.y + s_visibleRect.size.height * 0.5f};
}

float VisibleRect::getWight() { return s_visibleRect.size.width; }

float VisibleRect::getHeight() { return s_visibleRect.size.height; }
