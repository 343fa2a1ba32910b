// The columns of each kind of stored drawing record, in column order: where
// each value stands and how it is written.
// One list serves the saver, the loader and the check of stored records, so
// that the three cannot come to disagree on a column.
//
// columnsOf(v, o) hands each stored value of o to the visitor v, which has
//   coord(column, value, what)                  a coordinate, ten bytes
//   whole(column, width, value, what)           a whole number; one more
//                                               argument Load::No for a value
//                                               that is written, not read
//   flag(column, value, what)                   1 or 0, one byte
//   corner(column, point)                       a box corner: its lattice
//                                               column and row, five bytes each
//   text(column, width, value)                  a text to the end of the line
// o is const when the values are only read (saving).
#pragma once

#include "drawing/model/modCanvas.h"

#include <cstddef>
#include <type_traits>

namespace modCanvas::record {

// Whether the loader reads a value back.
enum class Load { Yes, No };

namespace columns {

// Columns 1..40: four coordinates.
template <class V, class F>
void four(V &v, F &a, F &b, F &c, F &d)
{
    v.coord(1, a, "座標");
    v.coord(11, b, "座標");
    v.coord(21, c, "座標");
    v.coord(31, d, "座標");
}

// Columns 41..50: a lattice point.
template <class V, class I>
void grid(V &v, I &x, I &y)
{
    v.whole(41, 5, x, "格子の列");
    v.whole(46, 5, y, "格子の行");
}

// A row number (-1 for none).
template <class V, class I>
void row(V &v, int column, I &value)
{
    v.whole(column, 5, value, "明細番号");
}

// A two-digit code.
template <class V, class I>
void code(V &v, int column, I &value, const char *what)
{
    v.whole(column, 2, value, what);
}

template <class O, class T>
inline constexpr bool is = std::is_same_v<std::remove_const_t<O>, T>;

} // namespace columns

template <class V, class O>
void columnsOf(V &v, O &o)
{
    using namespace columns;
    if constexpr (is<O, ObjKuuchouki> || is<O, ObjChamber>) {
        // Box corners are lattice indexes and may lie off the page.
        for (size_t n = 0; n < o.Point.size(); ++n)
            v.corner(1 + 10 * int(n), o.Point[n]);
        if constexpr (is<O, ObjChamber>) {
            v.flag(81, o.LiningFlg, "内張り");
            row(v, 82, o.MeisaiBangou[0]);
            row(v, 87, o.MeisaiBangou[1]);
            row(v, 92, o.MeisaiBangou[2]);
            code(v, 97, o.BoxCalcProcessID, "計算方法");
            code(v, 99, o.InnerChamberThicknessID, "内張り厚さ");
            v.whole(101, 5, o.DuctCount, "ダクト数");
        }
    } else if constexpr (is<O, ObjTerminal>) {
        four(v, o.X1, o.Y1, o.X2, o.Y2);
        grid(v, o.GridX, o.GridY);
        code(v, 51, o.Direction, "向き");
        // The stored type is not read back: the type is the row's present one.
        v.whole(53, 3, o.KyokubuTeikouBangou, "種類番号", Load::No);
    } else if constexpr (is<O, ObjDuct>) {
        four(v, o.X1, o.Y1, o.X2, o.Y2);
    } else if constexpr (is<O, ObjEndMark>) {
        four(v, o.X1, o.Y1, o.X2, o.Y2);
        grid(v, o.GridX, o.GridY);
        code(v, 51, o.Direction, "向き");
    } else if constexpr (is<O, ObjMagari>) {
        four(v, o.Left, o.Top, o.Right, o.Bottom);
        grid(v, o.GridX, o.GridY);
        code(v, 51, o.Direction[0], "向き");
        code(v, 53, o.Direction[1], "向き");
        code(v, 55, o.MagariSyurui, "曲がりの種類");
        row(v, 57, o.BoxMeisaiBangou[0]);
        row(v, 62, o.BoxMeisaiBangou[1]);
        row(v, 67, o.BoxMeisaiBangou[2]);
        code(v, 72, o.BoxCalcProcessID, "計算方法");
        code(v, 74, o.InnerChamberThicknessID, "内張り厚さ");
    } else if constexpr (is<O, ObjBunki>) {
        four(v, o.Left, o.Top, o.Right, o.Bottom);
        grid(v, o.GridX, o.GridY);
        code(v, 51, o.BunkiSyurui, "分岐の種類");
        row(v, 53, o.BoxMeisaiBangou[0]);
        row(v, 58, o.BoxMeisaiBangou[1]);
        row(v, 63, o.BoxMeisaiBangou[2]);
        code(v, 68, o.BoxCalcProcessID, "計算方法");
        code(v, 70, o.InnerChamberThicknessID, "内張り厚さ");
    } else if constexpr (is<O, ObjKyokubuTeikou>) {
        four(v, o.Left, o.Top, o.Right, o.Bottom);
        grid(v, o.GridX, o.GridY);
        code(v, 51, o.Direction, "向き");
        code(v, 53, o.KyokubuTeikouSyurui, "局部抵抗の種類");
    } else if constexpr (is<O, ObjSunpou>) {
        four(v, o.X1, o.Y1, o.X2, o.Y2);
        v.whole(41, 5, o.TargetSyurui, "寸法を付けた図形の種類");
        v.whole(46, 5, o.TargetObjectID, "寸法を付けた図形の番号");
    } else if constexpr (is<O, ObjKukanKigou>) {
        four(v, o.Left, o.Top, o.Right, o.Bottom);
        grid(v, o.GridX, o.GridY);
        v.coord(51, o.TextX, "文字の位置");
        v.coord(61, o.TextY, "文字の位置");
        v.whole(71, 4, o.KigouBangou, "区間記号の番号");
    } else if constexpr (is<O, ObjKousa>) {
        four(v, o.Left, o.Top, o.Right, o.Bottom);
        grid(v, o.GridX, o.GridY);
        code(v, 51, o.LineDirection[0], "線の向き");
        code(v, 53, o.LineDirection[1], "線の向き");
    } else if constexpr (is<O, ObjIppanSen>) {
        four(v, o.X1, o.Y1, o.X2, o.Y2);
    } else if constexpr (is<O, ObjText>) {
        four(v, o.Left, o.Top, o.Right, o.Bottom);
        // From column 41: at most 40 bytes.
        v.text(41, 40, o.Text);
    } else {
        static_assert(is<O, KeiroItem>, "a kind without stored columns");
        v.whole(1, 5, o.ObjectSyurui, "図形の種類");
        v.whole(6, 5, o.ObjectID, "図形の番号");
    }
}

// Calls f with a default object of the kind's type; false for a kind without
// one (a route entry or a setting).
template <class F>
bool withObjectOf(int16_t kind, F &&f)
{
    switch (kind) {
    case Syurui::Kuuchouki: { ObjKuuchouki o; f(o); return true; }
    case Syurui::Chamber: { ObjChamber o; f(o); return true; }
    case Syurui::Suikomiguchi:
    case Syurui::Fukidashiguchi: { ObjTerminal o; f(o); return true; }
    case Syurui::Duct: { ObjDuct o; f(o); return true; }
    case Syurui::Flange:
    case Syurui::Syouryaku: { ObjEndMark o; f(o); return true; }
    case Syurui::Magari: { ObjMagari o; f(o); return true; }
    case Syurui::Bunki: { ObjBunki o; f(o); return true; }
    case Syurui::KyokubuTeikou: { ObjKyokubuTeikou o; f(o); return true; }
    case Syurui::Sunpou: { ObjSunpou o; f(o); return true; }
    case Syurui::KukanKigou: { ObjKukanKigou o; f(o); return true; }
    case Syurui::Kousa: { ObjKousa o; f(o); return true; }
    case Syurui::IppanSen: { ObjIppanSen o; f(o); return true; }
    case Syurui::Text: { ObjText o; f(o); return true; }
    default: return false;
    }
}

} // namespace modCanvas::record
