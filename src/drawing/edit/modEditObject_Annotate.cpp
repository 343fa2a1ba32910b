// Annotating the drawing by hand: a section mark on a point of the route,
// and a dimension label dragged out from an object that carries a row (with
// a question for each candidate when several lie under the point).
#include "drawing/edit/modEditObject.h"
#include "drawing/edit/modEditObject_p.h"

#include "platform/ui/MsgBox.h"

namespace modEditObject {

using namespace modCanvas;

namespace {

void warn(const QString &text)
{
    ui::MsgBox(text, ui::vbOKOnly | ui::vbExclamation);
}

// Where a section mark stands for a hit: a box's top vertex, the point of a
// terminal, bend, branch or fitting; false for every other kind.
bool markPoint(const HitObject &h, GridPoint &P)
{
    switch (h.ObjectSyurui) {
    case Syurui::Kuuchouki:
    case Syurui::Chamber: {
        const int16_t index = GetObjectIndex(h.ObjectSyurui, h.ObjectID);
        const ZahyouPoint top =
            h.ObjectSyurui == Syurui::Kuuchouki ? gKuuchouki[index].Point[1] : gChamber[index].Point[1];
        P = {GetGridNo(QStringLiteral("X"), top.X, true), GetGridNo(QStringLiteral("Y"), top.Y, true)};
        return true;
    }
    case Syurui::Suikomiguchi:
    case Syurui::Fukidashiguchi:
    case Syurui::Magari:
    case Syurui::Bunki:
    case Syurui::KyokubuTeikou: P = {h.GridX, h.GridY}; return true;
    default: return false;
    }
}

// Labels the object from (X1, Y1) to (X2, Y2): its label moves there, or a
// new one is added. False when the drawing has no room for a label.
bool label(int16_t kind, int16_t ObjectID, float X1, float Y1, float X2, float Y2)
{
    ObjSunpou *s = nullptr;
    for (ObjSunpou &o : gSunpou)
        if (o.TargetSyurui == kind && o.TargetObjectID == ObjectID) {
            s = &o;
            break;
        }
    if (!s) {
        if (!AddObject(Syurui::Sunpou))
            return false;
        s = &gSunpou.Last();
    }
    ZahyouPoint anchor{X1, Y1};
    if (kind == Syurui::Duct) {
        const ObjDuct &d = gDuct[GetObjectIndex(Syurui::Duct, ObjectID)];
        anchor = GetNearestPointOnLine({d.X1, d.Y1}, {d.X2, d.Y2}, anchor);
    }
    s->X1 = anchor.X;
    s->Y1 = anchor.Y;
    s->X2 = X2;
    s->Y2 = Y2;
    s->TargetSyurui = kind;
    s->TargetObjectID = ObjectID;
    Host().MakeSunpouText(kind, ObjectID);
    return true;
}

} // namespace

bool HaichiKukanKigou(float X1, float Y1, float, float)
{
    if (Keiro.empty())
        return false;
    CanvasHost &host = Host();
    host.BusyPointer(true);
    const GridPoint C = detail::ClickedPoint(X1, Y1);
    VbArray<HitObject> hits;
    GetHitObjects(0, C.X, C.Y, C.X, C.Y, hits);
    bool added = false;
    for (const HitObject &h : hits) {
        GridPoint P;
        if (h.ObjectID <= 0 || !markPoint(h, P))
            continue;
        bool taken = false;
        for (const ObjKukanKigou &m : gKukanKigou)
            taken = taken || (m.GridX == P.X && m.GridY == P.Y);
        if (taken) {
            warn(QStringLiteral("このグリッドには既に区間記号が設定されています。"));
        } else if (!IsKeiroObject(h.ObjectSyurui, h.ObjectID)) {
            warn(QStringLiteral("経路内のグリッドしか設定できません。"));
        } else {
            ++KigouMaxBangou;
            if (AddObject(Syurui::KukanKigou)) {
                ObjKukanKigou &m = gKukanKigou.Last();
                m.Left = -1;
                m.Top = -1;
                m.KigouBangou = KigouMaxBangou;
                m.GridX = P.X;
                m.GridY = P.Y;
                RenumberKukanKigou();
                added = true;
            }
        }
        break;
    }
    if (added)
        host.Redraw();
    host.BusyPointer(false);
    return added;
}

bool HaichiSunpou(float X1, float Y1, float X2, float Y2, const VbArray<HitObject> &Hits)
{
    int32_t count = 0;
    for (const HitObject &h : Hits)
        if (Syurui::HasRow(h.ObjectSyurui))
            ++count;
    CanvasHost &host = Host();
    bool placed = false;
    for (const HitObject &h : Hits) {
        if (!Syurui::HasRow(h.ObjectSyurui))
            continue;
        if (count == 1) {
            placed = label(h.ObjectSyurui, h.ObjectID, X1, Y1, X2, Y2);
            if (placed)
                host.Redraw();
            break;
        }
        const int16_t index = GetObjectIndex(h.ObjectSyurui, h.ObjectID);
        ForKind(h.ObjectSyurui, [&](auto &array) {
            if (index != 0)
                array[index].Selected = true;
        });
        host.HighlightSelected();
        const int32_t answer = ui::MsgBox(QStringLiteral("指定されたポイントに複数の種類が存在します。\r\n"
                                                         "反転している種類の寸法を表示しますか?\r\n\r\n"
                                                         "反転している種類でよろしければ ［はい］、\r\n"
                                                         "違う種類であれば ［いいえ］、\r\n"
                                                         "中止する場合は ［キャンセル］をクリックして下さい。"),
                                          ui::vbYesNoCancel | ui::vbExclamation | ui::vbDefaultButton1);
        if (answer == ui::vbYes)
            placed = label(h.ObjectSyurui, h.ObjectID, X1, Y1, X2, Y2);
        ClearSelected();
        host.EndHighlight(placed);
        if (answer != ui::vbNo)
            break;
    }
    return placed;
}

} // namespace modEditObject
