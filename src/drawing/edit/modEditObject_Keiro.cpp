// The route search: walks the drawing from the inlet to the air-handling
// unit or fan (the suction side) and from the outlet back to it (the supply
// side), and joins the two walks into the route in flow order. On the way it
// settles what only the direction of flow decides: the type of each branch
// point, the direction of each fitting and the order of a fan's legs.
#include "drawing/edit/modEditObject.h"
#include "drawing/edit/modEditObject_p.h"

#include "platform/dao/Database.h"
#include "platform/ui/MsgBox.h"
#include "project/clsBukkenData.h"

#include <algorithm>

namespace modEditObject {

using namespace modCanvas;

namespace {

// Symbol directions.
namespace Dir {
inline constexpr int16_t NE = 1, SE = 2, NW = 3, SW = 4, N = 5, S = 6;
}

// An element of the walk's stack. A chamber keeps the point at which it was
// entered, so that backing out of nested chambers resumes at the right one.
struct StackItem
{
    KeiroItem item;
    GridPoint entry;
};

GridPoint end1(const ObjDuct &d)
{
    return ToGridPoint(d.X1, d.Y1);
}

GridPoint end2(const ObjDuct &d)
{
    return ToGridPoint(d.X2, d.Y2);
}

bool isKind(const KeiroItem &item, int16_t kind)
{
    return item.ObjectSyurui == kind;
}

class RouteSearch
{
public:
    void run()
    {
        fanGoal = gKuuchouki.empty();
        for (m_side = 1; m_side <= 2; ++m_side) {
            m_stack.clear();
            for (ObjDuct &d : gDuct)
                d.KeiroMark = -1;
            if (m_side == 1 && gSuikomiguchi.empty())
                m_side = 2;
            if (m_side == 2 && (gFukidashiguchi.empty() || m_skipSupply))
                break;
            if (m_side == 1) {
                const ObjTerminal &t = gSuikomiguchi.Last();
                start({Syurui::Suikomiguchi, t.ObjectID}, {t.GridX, t.GridY});
            } else {
                const ObjTerminal &t = gFukidashiguchi.Last();
                start({Syurui::Fukidashiguchi, t.ObjectID}, {t.GridX, t.GridY});
            }
            m_done = false;
            while (!m_done)
                step();
            if (m_stack.empty())
                continue;
            std::vector<KeiroItem> path;
            for (const StackItem &s : m_stack)
                path.push_back(s.item);
            if (m_side == 1)
                m_suction = path;
            else
                m_supply.assign(path.rbegin(), path.rend());
        }

        // Suction path in order, then the supply path without its goal when
        // the suction path already ends there.
        Keiro.Clear();
        for (const KeiroItem &item : m_suction)
            Keiro.Append(item);
        for (size_t i = m_suction.empty() ? 0 : 1; i < m_supply.size(); ++i)
            Keiro.Append(m_supply[i]);
    }

    bool conflict = false;
    bool goal = false;
    bool fanGoal = false;

private:
    void start(KeiroItem terminal, GridPoint point)
    {
        m_stack.push_back({terminal, {}});
        m_current = terminal;
        m_cur = point;
        m_curDuct = 0;
    }

    bool onStack(int16_t kind, int16_t id) const
    {
        return std::any_of(m_stack.begin(), m_stack.end(), [&](const StackItem &s) {
            return s.item.ObjectSyurui == kind && s.item.ObjectID == id;
        });
    }

    bool inSuction(int16_t kind, int16_t id) const
    {
        return std::any_of(m_suction.begin(), m_suction.end(),
                           [&](const KeiroItem &s) { return s.ObjectSyurui == kind && s.ObjectID == id; });
    }

    // One point of the walk: the objects at the current point, in hit order.
    void step()
    {
        VbArray<HitObject> hits;
        GetHitObjects(0, m_cur.X, m_cur.Y, m_cur.X, m_cur.Y, hits);
        bool moved = false;
        bool flowObjectBefore = false;
        for (int32_t i = 1; i <= hits.UBound() && !moved; ++i) {
            const HitObject h = hits[i];
            if (h.ObjectSyurui == m_current.ObjectSyurui && h.ObjectID == m_current.ObjectID)
                continue;
            if (m_side == 2 && !exemptFromConflict(h) && inSuction(h.ObjectSyurui, h.ObjectID)) {
                conflict = true;
                m_stack.clear();
                m_suction.clear();
                m_done = true;
                return;
            }
            moved = visit(h, hits, flowObjectBefore);
            if (h.ObjectSyurui == Syurui::Duct || h.ObjectSyurui == Syurui::Magari
                || h.ObjectSyurui == Syurui::Bunki || h.ObjectSyurui == Syurui::KyokubuTeikou)
                flowObjectBefore = true;
        }
        if (!moved)
            deadEnd();
    }

    static bool exemptFromConflict(const HitObject &h)
    {
        if (h.ObjectSyurui == Syurui::Kuuchouki)
            return true;
        if (h.ObjectSyurui == Syurui::Magari) {
            const int16_t i = GetObjectIndex(h.ObjectSyurui, h.ObjectID);
            return i != 0 && gMagari[i].MagariSyurui == MagariSyurui::Fan;
        }
        if (h.ObjectSyurui == Syurui::KyokubuTeikou) {
            const int16_t i = GetObjectIndex(h.ObjectSyurui, h.ObjectID);
            return i != 0 && gKyokubuTeikou[i].KyokubuTeikouSyurui == KyokubuTeikouSyuruiFan;
        }
        return false;
    }

    // Handles one object at the point; true when the point ends with it.
    bool visit(const HitObject &h, const VbArray<HitObject> &hits, bool flowObjectBefore)
    {
        const int16_t index = GetObjectIndex(h.ObjectSyurui, h.ObjectID);
        if (index == 0)
            return false;
        const bool fromDuct = isKind(m_current, Syurui::Duct);
        switch (h.ObjectSyurui) {
        case Syurui::Kuuchouki: {
            if (!fromDuct || flowObjectBefore)
                return false;
            const int16_t face = arrivalFace();
            if (face == 0 || !IsPointOnBoxFace(m_cur, face, false, gKuuchouki.UBound()))
                return false;
            push({Syurui::Kuuchouki, h.ObjectID});
            reachGoal();
            return true;
        }
        case Syurui::Chamber: return visitChamber(h.ObjectID);
        case Syurui::Fukidashiguchi:
            if (m_side != 1)
                return false;
            conflict = true;
            m_skipSupply = true;
            m_stack.clear();
            m_done = true;
            return true;
        case Syurui::Flange:
        case Syurui::Syouryaku: deadDuctAndBack(); return true;
        case Syurui::KyokubuTeikou: {
            push({Syurui::KyokubuTeikou, h.ObjectID});
            if (!fromDuct)
                return false;
            ObjKyokubuTeikou &f = gKyokubuTeikou[index];
            f.Direction = flowDirection();
            if (f.KyokubuTeikouSyurui == KyokubuTeikouSyuruiFan) {
                reachGoal();
                return true;
            }
            return false;
        }
        case Syurui::Bunki:
            if (onStack(Syurui::Bunki, h.ObjectID)) {
                deadDuctAndBack();
                return true;
            }
            push({Syurui::Bunki, h.ObjectID});
            if (gBunki[index].BunkiSyurui >= 0 && gBunki[index].BunkiSyurui <= 3)
                settleBranch(index, hits);
            return false;
        case Syurui::Magari: {
            push({Syurui::Magari, h.ObjectID});
            ObjMagari &m = gMagari[index];
            if (m.MagariSyurui != MagariSyurui::Fan)
                return false;
            if (fromDuct)
                orderFanLegs(m);
            reachGoal();
            return true;
        }
        case Syurui::Duct: {
            ObjDuct &d = gDuct[index];
            // A duct already walked on this side is not walked back.
            if (d.KeiroMark != -1 || onStack(Syurui::Duct, d.ObjectID))
                return false;
            push({Syurui::Duct, d.ObjectID});
            m_cur = end1(d) == m_cur ? end2(d) : end1(d);
            m_current = {Syurui::Duct, d.ObjectID};
            m_curDuct = index;
            return true;
        }
        default: return false;
        }
    }

    bool visitChamber(int16_t id)
    {
        if (onStack(Syurui::Chamber, id)) {
            deadDuctAndBack();
            return true;
        }
        const GridPoint entry = m_cur;
        m_stack.push_back({{Syurui::Chamber, id}, entry});
        for (const ObjDuct &d : gDuct) {
            if (d.KeiroMark == 0 || end1(d) == entry || end2(d) == entry)
                continue;
            for (const GridPoint end : {end1(d), end2(d)}) {
                VbArray<HitObject> onBox;
                GetHitObjects(Syurui::Chamber, end.X, end.Y, end.X, end.Y, onBox);
                for (const HitObject &b : onBox)
                    if (b.ObjectID == id) {
                        m_cur = end;
                        m_current = {Syurui::Chamber, id};
                        return true;
                    }
            }
        }
        deadDuctAndBack();
        return true;
    }

    void push(KeiroItem item) { m_stack.push_back({item, {}}); }

    void reachGoal()
    {
        goal = true;
        m_done = true;
    }

    // The face of the air-handling unit on which the arriving duct must end.
    int16_t arrivalFace() const
    {
        const ObjDuct &d = gDuct[m_curDuct];
        const bool first = end1(d) == m_cur;
        switch (GetDirection(end1(d), end2(d))) {
        case 3: return first ? 5 : 6;
        case 1: return first ? 4 : 1;
        case 2: return first ? 3 : 2;
        default: return 0;
        }
    }

    // The symbol direction of the flow along the arriving duct.
    int16_t flowDirection() const
    {
        const ObjDuct &d = gDuct[m_curDuct];
        GridPoint A = end1(d), B = end2(d);
        if ((m_side == 1) == (A == m_cur))
            std::swap(A, B);
        if (A.X == B.X)
            return B.Y > A.Y ? Dir::S : Dir::N;
        if (B.X > A.X)
            return B.Y > A.Y ? Dir::SE : Dir::NE;
        return B.Y > A.Y ? Dir::SW : Dir::NW;
    }

    // Leaves Direction(0) toward the supply side, Direction(1) toward the suction side.
    void orderFanLegs(ObjMagari &m) const
    {
        const int16_t d = GetDuctDirection(0, m_current.ObjectID);
        const int16_t leg = m.Direction[m_side == 1 ? 0 : 1];
        bool along = false;
        switch (d) {
        case 3: along = leg == Dir::N || leg == Dir::S; break;
        case 1: along = leg == Dir::NE || leg == Dir::SW; break;
        case 2: along = leg == Dir::SE || leg == Dir::NW; break;
        default: break;
        }
        if (along)
            std::swap(m.Direction[0], m.Direction[1]);
    }

    void settleBranch(int16_t index, const VbArray<HitObject> &hits)
    {
        ObjBunki &o = gBunki[index];
        int16_t type = o.BunkiSyurui;
        bool leaving = false;
        if (isKind(m_current, Syurui::Duct)) {
            const int16_t a = GetDuctDirection(0, m_current.ObjectID);
            for (const HitObject &h : hits) {
                if (h.ObjectSyurui != Syurui::Duct || h.ObjectID == m_current.ObjectID)
                    continue;
                const int16_t di = GetObjectIndex(Syurui::Duct, h.ObjectID);
                if (di == 0 || gDuct[di].KeiroMark != -1)
                    continue;
                const bool straight = GetDuctDirection(di, 0) == a;
                type = m_side == 1 ? (straight ? 2 : 3) : (straight ? 0 : 1);
                leaving = true;
                break;
            }
        }
        if (!leaving) {
            if (m_side == 1 && (type == 0 || type == 1))
                type = int16_t(type + 2);
            else if (m_side == 2 && (type == 2 || type == 3))
                type = int16_t(type - 2);
        }
        if (type == o.BunkiSyurui)
            return;
        clsBukkenData &b = Host().Bukken();
        const int16_t K = Host().CurrentKeitou();
        if (index != m_rememberedIndex) {
            m_rememberedIndex = index;
            m_rememberedType = o.BunkiSyurui;
            m_rememberedNo = b.KyokubuTeikouBangou(K, o.MeisaiBangou);
        }
        o.BunkiSyurui = type;
        SetObjectMeisaiSyurui(Syurui::Bunki, index);
        // A type the user chose survives a change and change back.
        if (type == m_rememberedType) {
            b.setKyokubuTeikouBangou(K, o.MeisaiBangou, m_rememberedNo);
            b.setKyokubuTeikouMeisyou(K, o.MeisaiBangou, b.SyuruiMeisyou(m_rememberedNo));
        }
    }

    void deadEnd()
    {
        if (isKind(m_current, Syurui::Duct)) {
            gDuct[m_curDuct].KeiroMark = 0;
            backtrack();
            return;
        }
        m_stack.clear();
        m_done = true;
    }

    // The way on from the current duct leads nowhere: it is closed and the
    // walk backs off. Without an arriving duct the side has no way on.
    void deadDuctAndBack()
    {
        deadEnd();
    }

    void backtrack()
    {
        size_t keep = 1;
        for (size_t k = m_stack.size(); k-- > 0;) {
            const StackItem &s = m_stack[k];
            if (isKind(s.item, Syurui::Chamber)) {
                m_cur = s.entry;
                continue;
            }
            if (isKind(s.item, Syurui::Duct)) {
                const int16_t di = GetObjectIndex(Syurui::Duct, s.item.ObjectID);
                const ObjDuct &d = gDuct[di];
                if (d.KeiroMark == 0) {
                    m_cur = end1(d) == m_cur ? end2(d) : end1(d);
                    continue;
                }
                keep = k + 1;
                m_curDuct = di;
                break;
            }
        }
        m_stack.resize(keep);
        m_current = m_stack.back().item;
    }

    int16_t m_side = 1;
    bool m_done = false;
    bool m_skipSupply = false;
    std::vector<StackItem> m_stack;
    KeiroItem m_current;
    GridPoint m_cur;
    int16_t m_curDuct = 0;
    std::vector<KeiroItem> m_suction;
    std::vector<KeiroItem> m_supply;
    int16_t m_rememberedIndex = 0;
    int16_t m_rememberedType = 0;
    int32_t m_rememberedNo = 0;
};

void warn(const QString &text)
{
    ui::MsgBox(text, ui::vbOKOnly | ui::vbExclamation);
}

} // namespace

void SearchKeiro(int16_t Report)
{
    WriteGroup transaction(Host().Bukken());
    ClearKeiro();
    if (gKuuchouki.empty() && FanCount == 0) {
        if (Report != 0)
            warn(QStringLiteral("空調機またはファンが設定されていないので経路を設定できません。"));
        return;
    }
    if (gSuikomiguchi.empty() && gFukidashiguchi.empty()) {
        if (Report != 0)
            warn(QStringLiteral("吸込口または吹出口が設定されていないので経路を設定できません。"));
        return;
    }
    CanvasHost &host = Host();
    host.BusyPointer(true);
    host.ProgressHide();
    host.StatusMessage(QStringLiteral("経路を検索しています..."), false);

    RouteSearch search;
    search.run();

    host.StatusMessage(QString(), false);
    host.BusyPointer(false);
    if (Report != 0) {
        if (search.conflict)
            warn(QStringLiteral("吸込側経路と吹出側経路の設定が正しくないので経路を設定できません。"));
        else if (!search.goal)
            warn(search.fanGoal ? QStringLiteral("ファンに接続されていないので経路を設定できません。")
                                : QStringLiteral("空調機に正しく接続されていないので経路を設定できません。"));
    }
    OptimizeMeisaiHaichi();
}

} // namespace modEditObject
