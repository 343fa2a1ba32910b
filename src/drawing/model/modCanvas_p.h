// Helpers shared by the model's source files.
#pragma once

#include "drawing/model/modCanvas.h"

namespace modCanvas::detail {

// GetGridNo("X" / "Y", coordinate, unbounded) without the axis text.
int16_t gridNoX(float x);
int16_t gridNoY(float y);

// IsDuctDataComplete for the rows of system K.
bool ductDataComplete(int16_t K, int16_t index);

// Whether `rows` new rows of system K can take free parked numbers and still
// leave one for every row now in the visible range.
bool roomForRows(int16_t K, int32_t rows);

// The outline corners 1..6 of a box as lattice points.
template <class Box>
std::vector<GridPoint> outline(const Box &box)
{
    std::vector<GridPoint> c;
    c.reserve(6);
    for (size_t n = 1; n <= 6; ++n)
        c.push_back({gridNoX(box.Point[n].X), gridNoY(box.Point[n].Y)});
    return c;
}

} // namespace modCanvas::detail
