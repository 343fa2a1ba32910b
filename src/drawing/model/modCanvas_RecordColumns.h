// The columns of each kind of stored drawing record, in column order: where
// each value stands, how it is written and the range the editor can give it.
// One list serves the saver, the loader and the check of stored records, so
// that the three cannot come to disagree on a column.
//
// columnsOf(v, o) hands each stored value of o to the visitor v, which has
//   coord(column, value, min, max, what)        a coordinate, ten bytes
//   whole(column, width, value, min, max, what) a whole number; one more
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

// The largest page: 150 landscape columns (2128 units wide), 249 portrait rows.
inline constexpr int32_t PageColumns = 150;
inline constexpr int32_t PageRows = 249;
inline constexpr double PageExtent = 2128;

// Whether the loader reads a value back.
enum class Load { Yes, No };

namespace columns {

// Where the four coordinates of columns 1..40 may lie: the ends of a duct are
// points of the page; frames of symbols and texts may reach past its edge by
// their own size.
enum class Extent { Page, Beyond };

template <class V, class F>
void four(V &v, F &a, F &b, F &c, F &d, Extent extent = Extent::Beyond)
{
    const double lo = extent == Extent::Page ? 0 : -PageExtent;
    const double hi = extent == Extent::Page ? PageExtent : 2 * PageExtent;
    v.coord(1, a, lo, hi, "座標");
    v.coord(11, b, lo, hi, "座標");
    v.coord(21, c, lo, hi, "座標");
    v.coord(31, d, lo, hi, "座標");
}

// Columns 41..50: a lattice point.
template <class V, class I>
void grid(V &v, I &x, I &y)
{
    v.whole(41, 5, x, 0, PageColumns, "格子の列");
    v.whole(46, 5, y, 0, PageRows, "格子の行");
}

// A row number: -1 for none, up to the last parked row.
template <class V, class I>
void row(V &v, int column, I &value)
{
    v.whole(column, 5, value, -1, LastParkedMeisai, "明細番号");
}

// A two-digit code.
template <class V, class I>
void code(V &v, int column, I &value, double max, const char *what)
{
    v.whole(column, 2, value, 0, max, what);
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
            code(v, 97, o.BoxCalcProcessID, 99, "計算方法");
            code(v, 99, o.InnerChamberThicknessID, 99, "内張り厚さ");
            v.whole(101, 5, o.DuctCount, 0, MaxObjectCount, "ダクト数");
        }
    } else if constexpr (is<O, ObjTerminal>) {
        four(v, o.X1, o.Y1, o.X2, o.Y2);
        grid(v, o.GridX, o.GridY);
        code(v, 51, o.Direction, 99, "向き");
        // The stored type is not read back: the type is the row's present one.
        v.whole(53, 3, o.KyokubuTeikouBangou, 0, 300, "種類番号", Load::No);
    } else if constexpr (is<O, ObjDuct>) {
        four(v, o.X1, o.Y1, o.X2, o.Y2, Extent::Page);
    } else if constexpr (is<O, ObjEndMark>) {
        four(v, o.X1, o.Y1, o.X2, o.Y2);
        grid(v, o.GridX, o.GridY);
        code(v, 51, o.Direction, 99, "向き");
    } else if constexpr (is<O, ObjMagari>) {
        four(v, o.Left, o.Top, o.Right, o.Bottom);
        grid(v, o.GridX, o.GridY);
        code(v, 51, o.Direction[0], 99, "向き");
        code(v, 53, o.Direction[1], 99, "向き");
        code(v, 55, o.MagariSyurui, MagariSyurui::InletChamber, "曲がりの種類");
        row(v, 57, o.BoxMeisaiBangou[0]);
        row(v, 62, o.BoxMeisaiBangou[1]);
        row(v, 67, o.BoxMeisaiBangou[2]);
        code(v, 72, o.BoxCalcProcessID, 99, "計算方法");
        code(v, 74, o.InnerChamberThicknessID, 99, "内張り厚さ");
    } else if constexpr (is<O, ObjBunki>) {
        four(v, o.Left, o.Top, o.Right, o.Bottom);
        grid(v, o.GridX, o.GridY);
        code(v, 51, o.BunkiSyurui, BunkiSyuruiBox, "分岐の種類");
        row(v, 53, o.BoxMeisaiBangou[0]);
        row(v, 58, o.BoxMeisaiBangou[1]);
        row(v, 63, o.BoxMeisaiBangou[2]);
        code(v, 68, o.BoxCalcProcessID, 99, "計算方法");
        code(v, 70, o.InnerChamberThicknessID, 99, "内張り厚さ");
    } else if constexpr (is<O, ObjKyokubuTeikou>) {
        four(v, o.Left, o.Top, o.Right, o.Bottom);
        grid(v, o.GridX, o.GridY);
        code(v, 51, o.Direction, 99, "向き");
        code(v, 53, o.KyokubuTeikouSyurui, 99, "局部抵抗の種類");
    } else if constexpr (is<O, ObjSunpou>) {
        four(v, o.X1, o.Y1, o.X2, o.Y2);
        v.whole(41, 5, o.TargetSyurui, Syurui::First, Syurui::Last, "寸法を付けた図形の種類");
        v.whole(46, 5, o.TargetObjectID, 1, 32767, "寸法を付けた図形の番号");
    } else if constexpr (is<O, ObjKukanKigou>) {
        four(v, o.Left, o.Top, o.Right, o.Bottom);
        grid(v, o.GridX, o.GridY);
        v.coord(51, o.TextX, -PageExtent, 2 * PageExtent, "文字の位置");
        v.coord(61, o.TextY, -PageExtent, 2 * PageExtent, "文字の位置");
        v.whole(71, 4, o.KigouBangou, 0, 9999, "区間記号の番号");
    } else if constexpr (is<O, ObjKousa>) {
        four(v, o.Left, o.Top, o.Right, o.Bottom);
        grid(v, o.GridX, o.GridY);
        code(v, 51, o.LineDirection[0], 4, "線の向き");
        code(v, 53, o.LineDirection[1], 4, "線の向き");
    } else if constexpr (is<O, ObjIppanSen>) {
        four(v, o.X1, o.Y1, o.X2, o.Y2);
    } else if constexpr (is<O, ObjText>) {
        four(v, o.Left, o.Top, o.Right, o.Bottom);
        // From column 41: at most 40 bytes.
        v.text(41, 40, o.Text);
    } else {
        static_assert(is<O, KeiroItem>, "a kind without stored columns");
        v.whole(1, 5, o.ObjectSyurui, Syurui::First, Syurui::Last, "図形の種類");
        v.whole(6, 5, o.ObjectID, 1, 32767, "図形の番号");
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
