// Where the cells of a grid of items lie: `columns` cells a row from the
// first cell's centre, each `step.x` further right, each row `step.y` further
// down (y grows upwards, so rows go to smaller y). Used for lists laid out
// in list coordinates (y = 0 at the top edge) and for grids on a screen.
//
//     const Grid favourites{4, stage::Vec2(427, -260), stage::Vec2(355, 540)};
//     list->addRecord(tile, favourites.cell(i));   // i = 4 -> (427, -800)
#pragma once

#include "stage/Geometry.h"

struct Grid {
    int columns = 1;
    stage::Vec2 first;
    stage::Vec2 step;

    // The centre of cell `index` (from 0, row by row). A negative index or a
    // grid without columns gives the first cell.
    stage::Vec2 cell(int index) const
    {
        if (index < 0 || columns < 1)
            return first;
        return stage::Vec2(first.x + step.x * float(index % columns), first.y - step.y * float(index / columns));
    }
};
