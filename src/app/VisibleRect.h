// The visible rectangle of the view, in design coordinates, kept in one static
// rectangle. getVisibleRect() and center() refresh it from the director;
// getWight() and getHeight() read what was stored last.
#pragma once

#include "stage/Geometry.h"

class VisibleRect {
public:
    static stage::Rect getVisibleRect();
    static stage::Vec2 center();
    static float getWight();
    static float getHeight();

private:
    static void refresh();
    static stage::Rect s_visibleRect;
};
