// A system whose route has about 300 rows, the table's limit, drawn with the
// editing code as the user would draw it: an inlet, ducts zigzagging over
// bends into the air-handling unit, and the supply side out of the unit to
// the outlet. Shared by the tests of the row limit and the benchmarks of the
// route search; it needs the editing host installed and a project open.
#pragma once

#include "drawing/edit/modEditObject.h"
#include "drawing/model/modCanvas.h"

#include <QString>

#include <utility>
#include <vector>

namespace longroute {

using namespace modCanvas;

inline float X(int16_t c)
{
    return GetGridZahyou(QStringLiteral("X"), c, true);
}
inline float Y(int16_t r)
{
    return GetGridZahyou(QStringLiteral("Y"), r, true);
}

// A duct between two lattice points, stored left end first (upper end first
// on one column).
inline ObjDuct &addDuct(GridPoint a, GridPoint b)
{
    if (b.X < a.X || (b.X == a.X && b.Y < a.Y))
        std::swap(a, b);
    AddObject(Syurui::Duct);
    ObjDuct &d = gDuct.Last();
    d.X1 = X(a.X);
    d.Y1 = Y(a.Y);
    d.X2 = X(b.X);
    d.Y2 = Y(b.Y);
    return d;
}

template <class Obj>
Obj &addPoint(int16_t kind, VbArray<Obj> &array, GridPoint p)
{
    AddObject(kind);
    Obj &o = array.Last();
    o.GridX = p.X;
    o.GridY = p.Y;
    return o;
}

// The outline of a box with its front corner at (c, r).
template <class Box>
void placeBox(Box &box, int16_t c, int16_t r)
{
    const int16_t dc[8] = {0, 0, 2, 2, 0, -2, -2, 0};
    const int16_t dr[8] = {0, -4, -2, 2, 4, 2, -2, 0};
    for (int n = 0; n < 8; ++n)
        box.Point[size_t(n)] = {X(int16_t(c + dc[n])), Y(int16_t(r + dr[n]))};
}

// Inlet, 148 ducts with 146 bends zigzagging to the air-handling unit, and on
// the supply side duct, damper, duct, outlet: 300 route elements of one row
// each; without the damper one duct takes the place of the three, 298 rows.
// On a page of 130 columns; the rows below 50 are left free.
inline void draw(bool damper)
{
    GridLineCnt = 130;
    SetPaperLayout();
    // Up, down two, up, up two, down, down two, up: four columns, row kept.
    const GridPoint motif[] = {{1, -1}, {1, 1}, {2, 0}, {2, -2}, {3, -1}, {3, 1}, {4, 0}};
    std::vector<GridPoint> points{{5, 41}};
    for (int m = 0; m < 21; ++m)
        for (GridPoint d : motif)
            points.push_back({int16_t(5 + 4 * m + d.X), int16_t(41 + d.Y)});
    points.push_back({93, 37}); // into the unit's left face
    AddObject(Syurui::Kuuchouki);
    placeBox(gKuuchouki.Last(), 94, 36);
    for (size_t i = 1; i < points.size(); ++i) {
        addDuct(points[i - 1], points[i]);
        if (i >= 2 && i + 1 < points.size())
            addPoint(Syurui::Magari, gMagari, points[i]);
    }
    if (damper) {
        addDuct({95, 37}, {98, 40}); // out of the unit's right face
        addPoint(Syurui::KyokubuTeikou, gKyokubuTeikou, {98, 40}).KyokubuTeikouSyurui = 4;
        addDuct({98, 40}, {101, 43});
    } else {
        addDuct({95, 37}, {101, 43});
    }
    modEditObject::HaichiSuikomiguchi(X(5), Y(41), X(5), Y(41));
    modEditObject::HaichiFukidashiguchi(X(101), Y(43), X(101), Y(43));
}

} // namespace longroute
