// Open duct ends off the route get an omission mark; and the whole drawing
// can be shifted on the paper.
#include "drawing/edit/modEditObject.h"

namespace modEditObject {

using namespace modCanvas;

namespace {

// Kinds that lie on a point without closing a duct end there.
bool leavesEndOpen(int16_t kind)
{
    return kind == Syurui::Sunpou || kind == Syurui::KukanKigou || kind == Syurui::IppanSen
           || kind == Syurui::Text;
}

bool isOpenEnd(int16_t ductID, float x, float y)
{
    const int16_t gx = GetGridNo(QStringLiteral("X"), x, false);
    const int16_t gy = GetGridNo(QStringLiteral("Y"), y, false);
    VbArray<HitObject> hits;
    GetHitObjects(0, gx, gy, gx, gy, hits);
    for (const HitObject &h : hits) {
        if (h.ObjectSyurui == Syurui::Duct && h.ObjectID == ductID)
            continue;
        if (!leavesEndOpen(h.ObjectSyurui))
            return false;
    }
    return true;
}

} // namespace

void CheckTogireDuct()
{
    if (Keiro.empty())
        return;
    CanvasHost &host = Host();
    host.BusyPointer(true);
    host.StatusMessage(QStringLiteral("途切れたダクトをチェックしています..."), true);
    host.ProgressShow(gDuct.UBound() + 1);
    // Placing marks does not touch the duct array, so indexes stay valid.
    for (int32_t i = 1; i <= gDuct.UBound(); ++i) {
        host.ProgressStep();
        const ObjDuct d = gDuct[i];
        if (IsKeiroObject(Syurui::Duct, d.ObjectID))
            continue;
        if (isOpenEnd(d.ObjectID, d.X1, d.Y1))
            HaichiSyouryaku(d.X1, d.Y1, d.X1, d.Y1);
        if (isOpenEnd(d.ObjectID, d.X2, d.Y2))
            HaichiSyouryaku(d.X2, d.Y2, d.X2, d.Y2);
    }
    host.ProgressStep();
    host.ProgressHide();
    host.StatusMessage(QString(), false);
    host.BusyPointer(false);
}

void MoveAisomeZu(const GridPoint &g, const ZahyouPoint &c)
{
    Host().BusyPointer(true);
    auto xy = [&](float &x, float &y) {
        x += c.X;
        y += c.Y;
    };
    auto grid = [&](int16_t &x, int16_t &y) {
        x = int16_t(x + g.X);
        y = int16_t(y + g.Y);
    };
    auto rect = [&](auto &o) {
        xy(o.Left, o.Top);
        xy(o.Right, o.Bottom);
    };
    auto segment = [&](auto &o) {
        xy(o.X1, o.Y1);
        xy(o.X2, o.Y2);
    };
    for (ObjKuuchouki &o : gKuuchouki)
        for (ZahyouPoint &p : o.Point)
            xy(p.X, p.Y);
    for (ObjChamber &o : gChamber)
        for (ZahyouPoint &p : o.Point)
            xy(p.X, p.Y);
    for (auto *terminals : {&gSuikomiguchi, &gFukidashiguchi})
        for (ObjTerminal &o : *terminals) {
            segment(o);
            grid(o.GridX, o.GridY);
        }
    for (ObjDuct &o : gDuct)
        segment(o);
    for (auto *marks : {&gFlange, &gSyouryaku})
        for (ObjEndMark &o : *marks) {
            segment(o);
            grid(o.GridX, o.GridY);
        }
    auto point = [&](auto &array) {
        for (auto &o : array) {
            rect(o);
            grid(o.GridX, o.GridY);
        }
    };
    point(gMagari);
    point(gBunki);
    point(gKyokubuTeikou);
    for (ObjSunpou &o : gSunpou) {
        segment(o);
        xy(o.TextLeft, o.TextTop);
        xy(o.TextRight, o.TextBottom);
    }
    for (ObjKukanKigou &o : gKukanKigou) {
        rect(o);
        xy(o.TextX, o.TextY);
        grid(o.GridX, o.GridY);
    }
    point(gKousa);
    for (ObjIppanSen &o : gIppanSen)
        segment(o);
    for (ObjText &o : gText)
        rect(o);
    Host().BusyPointer(false);
}

} // namespace modEditObject
