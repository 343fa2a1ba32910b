// A drawing of a given number of objects for the benchmarks of the
// renderer and the editor: repeating cells of a duct network on a landscape
// page of 150 columns, every layer with its share of the objects.
#pragma once

#include "drawing/model/modCanvas.h"

#include <QString>

#include <algorithm>

namespace benchdrawing {

using namespace modCanvas;

inline float gx(int i)
{
    return GetGridZahyou(QStringLiteral("X"), int16_t(i), true);
}
inline float gy(int j)
{
    return GetGridZahyou(QStringLiteral("Y"), int16_t(j), true);
}

// A landscape page of 150 columns filled with repeating cells of a duct
// network: every cell holds ducts, a bend with a silencer elbow, a branch
// box, a fitting, an inlet, an outlet, a crossing, a label and a text, so
// that every layer has its share of the objects.
inline void makeDrawing(int objects)
{
    ResetCanvasState();
    ScaleYLongMode = false;
    GridLineCnt = 150;
    SetPaperLayout();
    int count = 0;
    int cell = 0;
    const int columns = GridLineCnt / 6;
    while (GetObjectCount() < objects) {
        const int ci = (cell % columns) * 6 + 1;
        const int cj = ((cell / columns) % std::max(1, (GridLineCntY - 12) / 12)) * 12 + 6;
        ++cell;
        auto duct = [&](int i1, int j1, int i2, int j2, bool complete) -> ObjDuct & {
            ObjDuct &d = gDuct.Append();
            d.ObjectID = int16_t(gDuct.UBound());
            d.X1 = gx(i1);
            d.Y1 = gy(j1);
            d.X2 = gx(i2);
            d.Y2 = gy(j2);
            d.CompleteFlg = complete;
            ++count;
            return d;
        };
        const int16_t labelled = duct(ci, cj, ci, cj + 4, true).ObjectID;
        duct(ci, cj + 4, ci + 2, cj + 2, true);
        duct(ci + 2, cj + 2, ci + 4, cj, false);
        duct(ci, cj + 2, ci + 2, cj + 4, true);
        ObjMagari &m = gMagari.Append();
        m.ObjectID = int16_t(gMagari.UBound());
        m.GridX = int16_t(ci);
        m.GridY = int16_t(cj + 4);
        m.Direction = {5, 1};
        m.MagariSyurui = 1;
        ObjBunki &b = gBunki.Append();
        b.ObjectID = int16_t(gBunki.UBound());
        b.GridX = int16_t(ci + 2);
        b.GridY = int16_t(cj + 2);
        b.BunkiSyurui = 4;
        ObjKyokubuTeikou &k = gKyokubuTeikou.Append();
        k.ObjectID = int16_t(gKyokubuTeikou.UBound());
        k.GridX = int16_t(ci);
        k.GridY = int16_t(cj + 2);
        k.Direction = 5;
        k.KyokubuTeikouSyurui = 4;
        ObjTerminal &in = gSuikomiguchi.Append();
        in.ObjectID = int16_t(gSuikomiguchi.UBound());
        in.GridX = int16_t(ci);
        in.GridY = int16_t(cj);
        in.Direction = 5;
        in.KyokubuTeikouBangou = 70;
        ObjTerminal &out = gFukidashiguchi.Append();
        out.ObjectID = int16_t(gFukidashiguchi.UBound());
        out.GridX = int16_t(ci + 4);
        out.GridY = int16_t(cj);
        out.Direction = 1;
        out.KyokubuTeikouBangou = 88;
        ObjKousa &x = gKousa.Append();
        x.ObjectID = int16_t(gKousa.UBound());
        x.GridX = int16_t(ci + 1);
        x.GridY = int16_t(cj + 3);
        x.LineDirection = {1, 2};
        ObjSunpou &s = gSunpou.Append();
        s.ObjectID = int16_t(gSunpou.UBound());
        s.X1 = gx(ci + 3);
        s.Y1 = gy(cj + 1);
        s.X2 = gx(ci + 5);
        s.Y2 = gy(cj - 1);
        s.Text1 = QStringLiteral("400×300mm ");
        s.Text2 = QStringLiteral("1,200CMH ");
        // A label belongs to the object it measures: the save refuses one
        // that measures nothing.
        s.TargetSyurui = Syurui::Duct;
        s.TargetObjectID = labelled;
        ObjText &t = gText.Append();
        t.ObjectID = int16_t(gText.UBound());
        t.Left = gx(ci + 3);
        t.Top = gy(cj + 5);
        t.Text = QStringLiteral("系統");
        count += 9;
    }
}

} // namespace benchdrawing
