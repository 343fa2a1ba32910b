// Small operations that keep the drawing and its rows consistent after
// placements and edits: a chamber's inputs when its outlet count changes, a
// duct's label on the duct, an object's label deleted with it, and whether
// the route still reaches a box that moved.
#include "drawing/edit/modEditObject.h"
#include "drawing/edit/modEditObject_p.h"

#include "project/clsBukkenData.h"

namespace modEditObject {

using namespace modCanvas;

void ResetChamberMeisai(int16_t chamberIndex, int16_t oldCount, int16_t newCount)
{
    const bool toTwo = oldCount <= 2 && newCount > 2;
    const bool toOne = oldCount > 2 && newCount <= 2;
    if (!toTwo && !toOne)
        return;
    clsBukkenData &b = Host().Bukken();
    const int16_t K = Host().CurrentKeitou();
    const ObjChamber &o = gChamber[chamberIndex];
    const int16_t R[3] = {o.MeisaiBangou[0], o.MeisaiBangou[1], o.MeisaiBangou[2]};
    auto get = [&](int r, int j, int i) { return b.KyokubuTeikouNyuuryokuchi(K, R[r], j, i); };
    auto set = [&](int r, int j, int i, double v) { b.setKyokubuTeikouNyuuryokuchi(K, R[r], j, i, v); };
    auto setType = [&](int r, int32_t t) {
        b.setKyokubuTeikouBangou(K, R[r], t);
        b.setKyokubuTeikouMeisyou(K, R[r], b.SyuruiMeisyou(t));
    };
    const bool lined = o.InnerChamberThicknessID != 0;
    if (o.BoxCalcProcessID == 0) {
        setType(0, toTwo ? (lined ? 63 : 61) : (lined ? 62 : 60));
        if (toTwo) {
            set(0, 1, 0, get(1, 1, 1));
            set(0, 1, 1, 0);
            set(1, 1, 2, get(0, 2, 3));
            set(0, 2, 3, get(0, 0, 0));
            set(1, 1, 3, get(0, 2, 2));
            set(1, 1, 1, -1);
            set(0, 2, 2, -1);
        } else {
            set(0, 2, 2, get(1, 1, 3));
            set(0, 2, 3, get(1, 1, 2));
            set(1, 1, 1, get(0, 1, 0));
            set(1, 1, 3, -1);
            set(1, 1, 2, -1);
            set(0, 1, 0, -1);
            set(0, 1, 1, -1);
        }
    } else if (o.BoxCalcProcessID >= 2) {
        setType(1, toTwo ? 20 : 4);
        for (int j = 0; j <= 3; ++j)
            for (int i = 0; i <= 3; ++i)
                set(1, j, i, -1);
        if (toTwo) {
            set(1, 1, 0, get(0, 2, 0));
            set(1, 1, 1, get(0, 1, 2));
            set(1, 1, 2, get(0, 1, 1));
            set(1, 2, 0, 0);
            set(1, 3, 0, get(0, 2, 0));
            set(1, 3, 1, get(2, 3, 2));
            set(1, 3, 2, get(2, 3, 1));
        } else {
            set(1, 1, 0, get(0, 2, 0));
            set(1, 1, 1, get(0, 2, 2));
            set(1, 1, 2, get(0, 2, 1));
            set(1, 2, 1, get(2, 0, 2));
            set(1, 2, 2, get(0, 2, 1));
            set(2, 3, 0, get(0, 2, 0));
        }
    }
}

void CenterDuctSunpou(int16_t ductIndex)
{
    const ObjDuct &d = gDuct[ductIndex];
    for (ObjSunpou &s : gSunpou) {
        if (s.TargetSyurui != Syurui::Duct || s.TargetObjectID != d.ObjectID)
            continue;
        switch (GetDuctDirection(ductIndex, 0)) {
        case 1:
            if (s.X1 < d.X1 || s.X1 > d.X2 || s.Y1 < d.Y2 || s.Y1 > d.Y1) {
                s.X1 = (d.X2 - d.X1) / 2 + d.X1;
                s.Y1 = (d.Y1 - d.Y2) / 2 + d.Y2;
            }
            break;
        case 2:
            if (s.X1 < d.X1 || s.X1 > d.X2 || s.Y1 < d.Y1 || s.Y1 > d.Y2) {
                s.X1 = (d.X2 - d.X1) / 2 + d.X1;
                s.Y1 = (d.Y2 - d.Y1) / 2 + d.Y1;
            }
            break;
        case 3:
            if (s.Y1 < d.Y1 || s.Y1 > d.Y2)
                s.Y1 = (d.Y2 - d.Y1) / 2 + d.Y1;
            break;
        default: break;
        }
        return;
    }
}

int16_t DeleteObjectSunpou(int16_t kind, int16_t ObjectID)
{
    for (const ObjSunpou &s : gSunpou)
        if (s.TargetSyurui == kind && s.TargetObjectID == ObjectID) {
            const int16_t id = s.ObjectID;
            DeleteObject(Syurui::Sunpou, id);
            return id;
        }
    return 0;
}

bool CheckKeiroConnect(bool chamber, int16_t index)
{
    if (Keiro.empty())
        return false;
    const int16_t kind = chamber ? Syurui::Chamber : Syurui::Kuuchouki;
    const int16_t id = chamber ? gChamber[index].ObjectID : gKuuchouki[index].ObjectID;
    int32_t at = 0;
    for (int32_t i = 1; i <= Keiro.UBound(); ++i)
        if (Keiro[i].ObjectSyurui == kind && Keiro[i].ObjectID == id) {
            at = i;
            break;
        }
    if (at == 0)
        return true;
    for (int32_t n : {at - 1, at + 1}) {
        if (n < 1 || n > Keiro.UBound())
            continue;
        const int16_t di = GetObjectIndex(Keiro[n].ObjectSyurui, Keiro[n].ObjectID);
        if (Keiro[n].ObjectSyurui != Syurui::Duct || di == 0)
            continue;
        const ObjDuct &d = gDuct[di];
        const int16_t x1 = GetGridNo(QStringLiteral("X"), d.X1, false);
        const int16_t y1 = GetGridNo(QStringLiteral("Y"), d.Y1, false);
        const int16_t x2 = GetGridNo(QStringLiteral("X"), d.X2, false);
        const int16_t y2 = GetGridNo(QStringLiteral("Y"), d.Y2, false);
        VbArray<HitObject> hits;
        GetHitObjects(kind, x1, y1, x2, y2, hits);
        if (hits.empty())
            return false;
    }
    return true;
}

namespace detail {

int16_t *OwnRow(int16_t kind, int16_t index)
{
    switch (kind) {
    case Syurui::Kuuchouki: return &gKuuchouki[index].MeisaiBangou;
    case Syurui::Suikomiguchi: return &gSuikomiguchi[index].MeisaiBangou;
    case Syurui::Fukidashiguchi: return &gFukidashiguchi[index].MeisaiBangou;
    case Syurui::Duct: return &gDuct[index].MeisaiBangou;
    case Syurui::Magari: return &gMagari[index].MeisaiBangou;
    case Syurui::Bunki: return &gBunki[index].MeisaiBangou;
    case Syurui::KyokubuTeikou: return &gKyokubuTeikou[index].MeisaiBangou;
    default: return nullptr;
    }
}

} // namespace detail

} // namespace modEditObject
