// Placing what carries a resistance on the duct run: the fan and the
// fittings on a straight run (the duct is cut at the point), and the silencer
// elbow, inlet chamber, box and fan on a bend, the box on a branch point.
// The first object at the clicked point that a placement rule looks at
// decides; a refusal changes nothing.
#include "drawing/edit/modEditObject.h"
#include "drawing/edit/modEditObject_p.h"

#include "platform/ui/MsgBox.h"
#include "project/clsBukkenData.h"

namespace modEditObject {

using namespace modCanvas;

namespace {

const QString NotHere = QStringLiteral("この位置には設定できません。");
const QString OneFan =
    QStringLiteral("既にファンが設定されています。\r\nファンは１つしか設定できません。シンボル方向変更のみ可能です。");

void warn(const QString &text)
{
    detail::Refuse(text, {});
}

// The refusal of a bend that carries something already.
void refuseCarried(int16_t magariSyurui)
{
    switch (magariSyurui) {
    case MagariSyurui::SilentElbow: warn(QStringLiteral("既に消音エルボが設定されています。")); break;
    case MagariSyurui::Box: warn(QStringLiteral("既に消音ボックスが設定されています。")); break;
    case MagariSyurui::InletChamber: warn(QStringLiteral("既に吸込口チャンバーが設定されています。")); break;
    default: warn(QStringLiteral("既にファンが設定されています。")); break;
    }
}

// Cuts the duct at P and puts a fitting of `syurui` there. False when the
// drawing has no room for the second part and the fitting (reported).
bool splitWithFitting(const HitObject &h, GridPoint P, int16_t syurui)
{
    if (!RoomForObjects(2, 2))
        return false;
    const int16_t di = GetObjectIndex(Syurui::Duct, h.ObjectID);
    const int16_t LD = GetDuctDirection(di, 0);
    if (!detail::SplitDuctAt(di, P) || !AddObject(Syurui::KyokubuTeikou))
        return false;
    ObjKyokubuTeikou &f = gKyokubuTeikou.Last();
    const detail::Extent e = detail::SymbolExtent(P, LD);
    f.Left = e.X1;
    f.Top = e.Y1;
    f.Right = e.X2;
    f.Bottom = e.Y2;
    f.GridX = P.X;
    f.GridY = P.Y;
    f.Direction = detail::SymbolDirection(LD);
    f.KyokubuTeikouSyurui = syurui;
    SetObjectMeisaiSyurui(Syurui::KyokubuTeikou, gKyokubuTeikou.UBound());
    return true;
}

// The compass direction from a bend at P along a duct ending there.
int16_t legDirection(const ObjDuct &d, GridPoint P)
{
    GridPoint nearEnd = ToGridPoint(d.X1, d.Y1), farEnd = ToGridPoint(d.X2, d.Y2);
    if (nearEnd != P)
        std::swap(nearEnd, farEnd);
    if (farEnd.Y < nearEnd.Y)
        return farEnd.X == nearEnd.X ? 5 : farEnd.X > nearEnd.X ? 1 : 3;
    return farEnd.X == nearEnd.X ? 6 : farEnd.X > nearEnd.X ? 2 : 4;
}

// The ducts that meet bend `mi`, when they are 1 or 2 (`oneAllowed`) or
// exactly 2; otherwise the refusal with the hint, and an empty list.
VbArray<HitObject> legDucts(int16_t mi, bool oneAllowed, const QString &hint)
{
    const ObjMagari &m = gMagari[mi];
    VbArray<HitObject> ducts;
    GetHitObjects(Syurui::Duct, m.GridX, m.GridY, m.GridX, m.GridY, ducts);
    const int16_t n = ducts.UBound();
    if (n != 2 && !(oneAllowed && n == 1)) {
        detail::Refuse(NotHere, hint);
        ducts.Clear();
    }
    return ducts;
}

// Writes the directions of the bend's legs along those ducts.
void writeLegs(int16_t mi, const VbArray<HitObject> &ducts)
{
    ObjMagari &m = gMagari[mi];
    const GridPoint P{m.GridX, m.GridY};
    for (int16_t j = 1; j <= ducts.UBound(); ++j)
        m.Direction[size_t(j - 1)] = legDirection(gDuct[GetObjectIndex(Syurui::Duct, ducts[j].ObjectID)], P);
}

// Makes bend `mi` a box of three rows (silencer box or inlet chamber); the
// caller has made sure of room for the two new rows.
void makeBendBox(int16_t mi, int16_t magariSyurui)
{
    ObjMagari &m = gMagari[mi];
    m.MagariSyurui = magariSyurui;
    // A silencer box takes the project's box method, an inlet chamber the
    // chamber method; both start without lining.
    clsBukkenData &b = Host().Bukken();
    m.BoxCalcProcessID = int16_t(magariSyurui == MagariSyurui::Box ? b.BoxCalcProcessSilentBox()
                                                                     : b.BoxCalcProcessChamber());
    m.InnerChamberThicknessID = 0;
    detail::AssignBoxRows(m.BoxMeisaiBangou, m.MeisaiBangou);
}

enum class OnBend { Elbow, InletChamber, Box };

void placeOnBend(OnBend what, float X, float Y)
{
    const QString hint = what == OnBend::Box ? QStringLiteral("曲がり・分岐部に設定して下さい。")
                                             : QStringLiteral("曲がり部に設定して下さい。");
    const detail::Clicked c = detail::ClickedAt(X, Y);
    const HitObject *h = c.decide();
    if (!h)
        return;
    if (h->ObjectSyurui == Syurui::Bunki && what == OnBend::Box) {
        const int16_t bi = GetObjectIndex(Syurui::Bunki, h->ObjectID);
        if (gBunki[bi].BunkiSyurui == BunkiSyuruiBox) {
            warn(QStringLiteral("既に消音ボックスが設定されています。"));
            return;
        }
        if (!RoomForObjects(0, 2))
            return;
        ObjBunki &b = gBunki[bi];
        b.BunkiSyurui = BunkiSyuruiBox;
        b.BoxCalcProcessID = int16_t(Host().Bukken().BoxCalcProcessSilentBox());
        b.InnerChamberThicknessID = 0;
        detail::AssignBoxRows(b.BoxMeisaiBangou, b.MeisaiBangou);
        SetObjectMeisaiSyurui(Syurui::Bunki, bi);
        Host().MakeSunpouText(Syurui::Bunki, h->ObjectID);
        return;
    }
    if (h->ObjectSyurui != Syurui::Magari) {
        detail::RefuseKind(h->ObjectSyurui, hint);
        return;
    }
    const int16_t mi = GetObjectIndex(Syurui::Magari, h->ObjectID);
    if (gMagari[mi].MagariSyurui != MagariSyurui::Plain) {
        refuseCarried(gMagari[mi].MagariSyurui);
        return;
    }
    const VbArray<HitObject> legs = legDucts(mi, what == OnBend::Elbow, hint);
    if (legs.empty())
        return;
    // A box takes two more rows: without room it is refused before the bend
    // changes.
    if (what != OnBend::Elbow && !RoomForObjects(0, 2))
        return;
    writeLegs(mi, legs);
    switch (what) {
    case OnBend::Elbow: gMagari[mi].MagariSyurui = MagariSyurui::SilentElbow; break;
    case OnBend::InletChamber: makeBendBox(mi, MagariSyurui::InletChamber); break;
    case OnBend::Box: makeBendBox(mi, MagariSyurui::Box); break;
    }
    SetObjectMeisaiSyurui(Syurui::Magari, mi);
    Host().MakeSunpouText(Syurui::Magari, h->ObjectID);
}

} // namespace

void HaichiFan(float X1, float Y1, float, float)
{
    const QString hint = QStringLiteral("ダクトのライン上・曲がり部に設定して下さい。");
    const detail::Clicked c = detail::ClickedAt(X1, Y1);
    if (c.hits.empty()) {
        warn(FanCount == 0 ? QStringLiteral("ファンはダクトのライン上または曲がり部にのみ設定可能です。") : OneFan);
        return;
    }
    const HitObject *h = c.decide();
    if (!h)
        return;
    switch (h->ObjectSyurui) {
    case Syurui::KyokubuTeikou: warn(QStringLiteral("既に局部抵抗が設定されています。")); return;
    case Syurui::Duct:
        if (h->HitCode != HitCode::EndOfFirst)
            detail::Refuse(NotHere, hint);
        else if (FanCount > 0)
            warn(OneFan);
        else if (splitWithFitting(*h, c.P, KyokubuTeikouSyuruiFan)) {
            ++FanCount;
            Host().RefreshToolButton();
        }
        return;
    case Syurui::Magari: {
        const int16_t mi = GetObjectIndex(Syurui::Magari, h->ObjectID);
        const int16_t s = gMagari[mi].MagariSyurui;
        if (s == MagariSyurui::Fan)
            warn(QStringLiteral("既にファンが設定されています。\r\nシンボル方向変更のみ可能です。"));
        else if (s != MagariSyurui::Plain)
            refuseCarried(s);
        else if (FanCount > 0)
            warn(OneFan);
        else if (const VbArray<HitObject> legs = legDucts(mi, false, hint); !legs.empty()) {
            writeLegs(mi, legs);
            gMagari[mi].MagariSyurui = MagariSyurui::Fan;
            ++FanCount;
            SetObjectMeisaiSyurui(Syurui::Magari, mi);
            Host().RefreshToolButton();
        }
        return;
    }
    default: detail::RefuseKind(h->ObjectSyurui, hint); return;
    }
}

void HaichiKyokubuTeikou(int16_t syurui, float X1, float Y1, float, float)
{
    const QString hint = QStringLiteral("ダクトのライン上に設定して下さい。");
    const detail::Clicked c = detail::ClickedAt(X1, Y1);
    const HitObject *h = c.decide();
    if (!h)
        return;
    switch (h->ObjectSyurui) {
    case Syurui::Kousa: detail::Refuse(NotHere, QStringLiteral("ダクトの交差しないライン上に設定して下さい。")); return;
    case Syurui::Duct:
        if (h->HitCode != HitCode::EndOfFirst)
            detail::Refuse(NotHere, hint);
        else
            splitWithFitting(*h, c.P, syurui);
        return;
    case Syurui::KyokubuTeikou: {
        ObjKyokubuTeikou &f = gKyokubuTeikou[GetObjectIndex(Syurui::KyokubuTeikou, h->ObjectID)];
        const bool turnable = [](int16_t s) { return s == 1 || s == 2; }(f.KyokubuTeikouSyurui);
        if ((syurui == 1 || syurui == 2) && turnable) {
            if (ui::MsgBox(QStringLiteral("シンボルの向きを変更しますか?"),
                           ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton1)
                == ui::vbYes) {
                static constexpr int16_t turned[] = {0, 4, 3, 2, 1, 6, 5};
                if (f.Direction >= 1 && f.Direction <= 6)
                    f.Direction = turned[f.Direction];
            }
        } else {
            warn(f.KyokubuTeikouSyurui == KyokubuTeikouSyuruiFan ? QStringLiteral("既にファンが設定されています。")
                                                                 : QStringLiteral("既に局部抵抗が設定されています。"));
        }
        return;
    }
    default: detail::RefuseKind(h->ObjectSyurui, hint); return;
    }
}

void HaichiSyouonElbow(float X1, float Y1, float, float)
{
    placeOnBend(OnBend::Elbow, X1, Y1);
}

void HaichiSuikomiguchiChamber(float X1, float Y1, float, float)
{
    placeOnBend(OnBend::InletChamber, X1, Y1);
}

void HaichiSyouonBox(float X1, float Y1, float, float)
{
    placeOnBend(OnBend::Box, X1, Y1);
}

} // namespace modEditObject
