// Placing the air-handling unit and chambers: an isometric box around its
// front corner, kept only where the drawing's box rules allow it. The place
// is tried on the drawing before the box is added, so that a refused box
// leaves the drawing exactly as it was, its route and section marks included
// (adding a box clears the route).
#include "drawing/edit/modEditObject.h"
#include "drawing/edit/modEditObject_p.h"

#include "project/clsBukkenData.h"

namespace modEditObject {

using namespace modCanvas;

namespace {

// The corners of a box with its front corner at (gx, gy).
template <class Box>
void placeCorners(Box &box, int16_t gx, int16_t gy)
{
    static constexpr int16_t dc[8] = {0, 0, 2, 2, 0, -2, -2, 0};
    static constexpr int16_t dr[8] = {0, -4, -2, 2, 4, 2, -2, 0};
    for (size_t n = 0; n < 8; ++n)
        box.Point[n] = detail::GridCoord({int16_t(gx + dc[n]), int16_t(gy + dr[n])});
}

// Whether a box with its front corner at (gx, gy) may stand in the drawing;
// the drawing is left unchanged either way.
template <class Box>
bool boxFits(VbArray<Box> &array, int16_t gx, int16_t gy)
{
    const CanvasState before = State;
    placeCorners(array.Append(), gx, gy);
    const bool fits = CheckBoxPlace();
    State = before;
    return fits;
}

} // namespace

void HaichiKuuchouki(int16_t GridX, int16_t GridY)
{
    if (!RoomForObjects(1, 1))
        return;
    if (!boxFits(gKuuchouki, GridX, GridY)) {
        detail::Refuse(QStringLiteral("空調機の接続が正しくないので空調機を設定できません。"), {});
        Host().RefreshToolButton();
        return;
    }
    if (!AddObject(Syurui::Kuuchouki))
        return;
    placeCorners(gKuuchouki.Last(), GridX, GridY);
    SetObjectMeisaiSyurui(Syurui::Kuuchouki, gKuuchouki.UBound());
    CheckBoxPlace();
    Host().RefreshToolButton();
}

void HaichiChamber(int16_t GridX, int16_t GridY)
{
    if (!RoomForObjects(1, 3))
        return;
    if (!boxFits(gChamber, GridX, GridY)) {
        detail::Refuse(QStringLiteral("チャンバーの接続が正しくないのでチャンバーを設定できません。"), {});
        Host().RefreshToolButton();
        return;
    }
    if (!AddObject(Syurui::Chamber))
        return;
    const int16_t index = gChamber.UBound();
    ObjChamber &c = gChamber[index];
    placeCorners(c, GridX, GridY);
    c.LiningFlg = false;
    c.BoxCalcProcessID = Host().Bukken().BoxCalcProcessChamber();
    c.InnerChamberThicknessID = 0;
    c.DuctCount = GetChamberDuctCount(index);
    SetObjectMeisaiSyurui(Syurui::Chamber, index);
    CheckBoxPlace();
    Host().RefreshToolButton();
}

} // namespace modEditObject
