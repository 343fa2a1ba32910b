// Placing an inlet, an outlet, a flange or an omission mark on the free end
// of a duct, and the placement frame that the placements on ducts share: the
// first object at the clicked point that a placement rule looks at decides.
#include "drawing/edit/modEditObject.h"
#include "drawing/edit/modEditObject_p.h"

#include "platform/ui/MsgBox.h"

namespace modEditObject {

using namespace modCanvas;

namespace detail {

GridPoint ClickedPoint(float X, float Y)
{
    return {GetGridNo(QStringLiteral("X"), X, false), GetGridNo(QStringLiteral("Y"), Y, false)};
}

int32_t FirstDecidingHit(const VbArray<HitObject> &hits)
{
    for (int32_t i = 1; i <= hits.UBound(); ++i) {
        const HitObject &h = hits[i];
        if (h.ObjectID <= 0)
            continue;
        if (h.ObjectSyurui == Syurui::Sunpou || h.ObjectSyurui == Syurui::KukanKigou
            || h.ObjectSyurui == Syurui::IppanSen || h.ObjectSyurui == Syurui::Text)
            continue;
        return i;
    }
    return 0;
}

Clicked ClickedAt(float X, float Y)
{
    Clicked c;
    c.P = ClickedPoint(X, Y);
    GetHitObjects(0, c.P.X, c.P.Y, c.P.X, c.P.Y, c.hits);
    c.first = FirstDecidingHit(c.hits);
    return c;
}

void Refuse(const QString &reason, const QString &hint)
{
    ui::MsgBox(hint.isEmpty() ? reason : reason + QStringLiteral("\r\n") + hint, ui::vbOKOnly | ui::vbExclamation);
}

void RefuseKind(int16_t kind, const QString &hint)
{
    switch (kind) {
    case Syurui::Kuuchouki: Refuse(QStringLiteral("空調機には設定できません。"), hint); break;
    case Syurui::Chamber: Refuse(QStringLiteral("チャンバーには設定できません。"), hint); break;
    default: Refuse(QStringLiteral("この位置には設定できません。"), hint); break;
    }
}

Extent SymbolExtent(GridPoint P, int16_t LD)
{
    const float x = GetGridZahyou(QStringLiteral("X"), P.X, false);
    const float y = GetGridZahyou(QStringLiteral("Y"), P.Y, false);
    const float h = GridPitchY / 2;
    switch (LD) {
    case 1: return {x - 7, y - h, x + 7, y + h};
    case 2: return {x - 7, y + h, x + 7, y - h};
    case 3: return {x - 7, y, x + 7, y};
    default: return {x, y - h, x, y + h};
    }
}

int16_t SymbolDirection(int16_t LD)
{
    switch (LD) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 5;
    default: return 0;
    }
}

void SelectTool(int16_t tool)
{
    CurrentToolType = tool;
    Host().ShowCurrentTool();
    Host().RefreshToolButton();
}

} // namespace detail

namespace {

// The duct tool.
inline constexpr int16_t DuctTool = 6;

const QString endHint = QStringLiteral("ダクトの端点に設定して下さい。");

// The duct whose free end is at the clicked point, or 0 after a refusal (or
// when nothing decides at the point).
int16_t freeDuctEnd(const detail::Clicked &c)
{
    const HitObject *h = c.decide();
    if (!h)
        return 0;
    switch (h->ObjectSyurui) {
    case Syurui::Suikomiguchi: detail::Refuse(QStringLiteral("既に吸込口が設定されています。"), {}); return 0;
    case Syurui::Fukidashiguchi: detail::Refuse(QStringLiteral("既に吹出口が設定されています。"), {}); return 0;
    case Syurui::Flange: detail::Refuse(QStringLiteral("既にフランジが設定されています。"), {}); return 0;
    case Syurui::Syouryaku: detail::Refuse(QStringLiteral("既に省略が設定されています。"), {}); return 0;
    case Syurui::Duct: {
        bool another = false;
        for (int32_t i = c.first + 1; i <= c.hits.UBound(); ++i)
            if (c.hits[i].ObjectSyurui == Syurui::Duct && c.hits[i].GridX == h->GridX && c.hits[i].GridY == h->GridY)
                another = true;
        if (!another && h->HitCode == HitCode::SharedEnd)
            return GetObjectIndex(Syurui::Duct, h->ObjectID);
        break;
    }
    default: break;
    }
    detail::RefuseKind(h->ObjectSyurui, endHint);
    return 0;
}

// Writes the symbol extent and the lattice point of a mark at a duct end.
template <class Mark>
void setPlace(Mark &m, GridPoint P, const detail::Extent &e)
{
    m.X1 = e.X1;
    m.Y1 = e.Y1;
    m.X2 = e.X2;
    m.Y2 = e.Y2;
    m.GridX = P.X;
    m.GridY = P.Y;
}

// The direction in which an inlet or outlet at P points away from the duct.
int16_t terminalDirection(const ObjDuct &d, GridPoint P, int16_t LD)
{
    const GridPoint A = ToGridPoint(d.X1, d.Y1);
    const bool atA = LD == 3 ? P.Y == A.Y : P == A;
    switch (LD) {
    case 1: return atA ? 4 : 1;
    case 2: return atA ? 3 : 2;
    case 3: return atA ? 5 : 6;
    default: return 0;
    }
}

void placeTerminal(int16_t kind, float X, float Y)
{
    const detail::Clicked c = detail::ClickedAt(X, Y);
    const GridPoint P = c.P;
    const int16_t di = freeDuctEnd(c);
    if (di == 0 || !AddObject(kind))
        return;
    const ObjDuct &d = gDuct[di];
    const int16_t LD = GetDirection(ToGridPoint(d.X1, d.Y1), ToGridPoint(d.X2, d.Y2));
    auto &array = kind == Syurui::Suikomiguchi ? gSuikomiguchi : gFukidashiguchi;
    ObjTerminal &t = array.Last();
    setPlace(t, P, detail::SymbolExtent(P, LD));
    t.Direction = terminalDirection(d, P, LD);
    t.RoundFlg = d.RoundFlg;
    SetObjectMeisaiSyurui(kind, array.UBound());
    detail::SelectTool(DuctTool);
}

void placeEndMark(int16_t kind, float X, float Y)
{
    const detail::Clicked c = detail::ClickedAt(X, Y);
    const GridPoint P = c.P;
    const int16_t di = freeDuctEnd(c);
    if (di == 0 || !AddObject(kind))
        return;
    const int16_t LD = GetDuctDirection(di, 0);
    ObjEndMark &m = (kind == Syurui::Flange ? gFlange : gSyouryaku).Last();
    setPlace(m, P, detail::SymbolExtent(P, LD));
    m.Direction = kind == Syurui::Syouryaku ? detail::SymbolDirection(LD) : int16_t(0);
}

} // namespace

void HaichiSuikomiguchi(float X1, float Y1, float, float)
{
    placeTerminal(Syurui::Suikomiguchi, X1, Y1);
}

void HaichiFukidashiguchi(float X1, float Y1, float, float)
{
    placeTerminal(Syurui::Fukidashiguchi, X1, Y1);
}

void HaichiFlange(float X1, float Y1, float, float)
{
    placeEndMark(Syurui::Flange, X1, Y1);
}

void HaichiSyouryaku(float X1, float Y1, float, float)
{
    placeEndMark(Syurui::Syouryaku, X1, Y1);
}

} // namespace modEditObject
