// Hit tests: which objects lie at a lattice point or along a lattice segment,
// how each meets it, sorted so that the hits at one point stand together with
// the object that matters most first.
#include "drawing/model/modCanvas.h"
#include "drawing/model/modCanvas_p.h"

namespace modCanvas {

using detail::gridNoX;
using detail::gridNoY;

namespace {

int16_t kindRank(int16_t kind)
{
    // Boxes, terminals, end marks, fittings, branch and bend points and
    // crossings before ducts; ducts before labels, marks, lines and texts.
    static constexpr int16_t rank[16] = {0, 1, 2, 3, 4, 11, 5, 6, 9, 8, 7, 12, 13, 10, 14, 15};
    return rank[kind];
}

int16_t codeRank(int16_t code)
{
    switch (code) {
    case HitCode::Overlap: return 1;
    case HitCode::Cross: return 2;
    case HitCode::EndOfFirst: return 3;
    case HitCode::SharedEnd: return 4;
    default: return 5;
    }
}

bool sortsBefore(const HitObject &a, const HitObject &b)
{
    if (a.GridX != b.GridX)
        return a.GridX < b.GridX;
    if (a.GridY != b.GridY)
        return a.GridY < b.GridY;
    if (kindRank(a.ObjectSyurui) != kindRank(b.ObjectSyurui))
        return kindRank(a.ObjectSyurui) < kindRank(b.ObjectSyurui);
    return codeRank(a.HitCode) < codeRank(b.HitCode);
}

class Tester
{
public:
    Tester(GridPoint start, GridPoint end, VbArray<HitObject> &hits)
        : m_start(start), m_end(end), m_point(start == end), m_list(hits)
    {
    }

    // A box outline C1..C6.
    void box(int16_t kind, int16_t id, const std::vector<GridPoint> &C)
    {
        GridPoint hit;
        bool heikou = false;
        for (size_t k = 0; k < 6; ++k) {
            const GridPoint a = C[k], b = C[(k + 1) % 6];
            const int16_t code =
                m_point ? PtOnLine(m_start, a, b, hit) : CrossLine(m_start, m_end, a, b, hit, heikou);
            if (code != HitCode::None) {
                append(kind, id, code, m_point ? false : heikou, hit);
                return;
            }
        }
        if (PtInPolygon(m_start, C))
            append(kind, id, HitCode::Overlap, false, m_start);
        else if (!m_point && PtInPolygon(m_end, C))
            append(kind, id, HitCode::Overlap, false, m_end);
    }

    // A symbol at one lattice point (terminals, end marks, marks, crossings, labels).
    void symbol(int16_t kind, int16_t id, GridPoint P)
    {
        GridPoint hit;
        const int16_t code =
            m_point ? (m_start == P ? HitCode::SharedEnd : HitCode::None) : PtOnLine(P, m_start, m_end, hit);
        if (code != HitCode::None)
            append(kind, id, code, false, P);
    }

    // A point on the duct network (bend, branch, fitting), a segment of length 0.
    void junction(int16_t kind, int16_t id, GridPoint P)
    {
        GridPoint hit;
        bool heikou = false;
        if (m_point) {
            if (PtOnLine(m_start, P, P, hit) != HitCode::None)
                append(kind, id, HitCode::SharedEnd, false, m_start);
            return;
        }
        const int16_t code = CrossLine(m_start, m_end, P, P, hit, heikou);
        if (code != HitCode::None)
            append(kind, id, code, heikou, hit);
    }

    // A segment from A1 to A2 (ducts, lines, the diagonal of a text).
    void segment(int16_t kind, int16_t id, GridPoint A1, GridPoint A2)
    {
        GridPoint hit;
        bool heikou = false;
        const int16_t code =
            m_point ? PtOnLine(m_start, A1, A2, hit) : CrossLine(m_start, m_end, A1, A2, hit, heikou);
        if (code != HitCode::None)
            append(kind, id, code, m_point ? false : heikou, hit);
    }

private:
    void append(int16_t kind, int16_t id, int16_t code, bool heikou, GridPoint at)
    {
        m_list.Append({kind, id, code, heikou, at.X, at.Y});
    }

    GridPoint m_start, m_end;
    bool m_point;
    VbArray<HitObject> &m_list;
};

} // namespace

void GetHitObjects(int16_t kind, int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, VbArray<HitObject> &list)
{
    list.Clear();
    if (kind < 0 || kind > Syurui::Last)
        return;
    Tester t({X1, Y1}, {X2, Y2}, list);
    auto wanted = [&](int16_t k) { return kind == 0 || kind == k; };

    if (wanted(Syurui::Kuuchouki))
        for (const ObjKuuchouki &o : gKuuchouki)
            t.box(Syurui::Kuuchouki, o.ObjectID, detail::outline(o));
    if (wanted(Syurui::Chamber))
        for (const ObjChamber &o : gChamber)
            t.box(Syurui::Chamber, o.ObjectID, detail::outline(o));
    if (wanted(Syurui::Suikomiguchi))
        for (const ObjTerminal &o : gSuikomiguchi)
            t.symbol(Syurui::Suikomiguchi, o.ObjectID, {o.GridX, o.GridY});
    if (wanted(Syurui::Fukidashiguchi))
        for (const ObjTerminal &o : gFukidashiguchi)
            t.symbol(Syurui::Fukidashiguchi, o.ObjectID, {o.GridX, o.GridY});
    if (wanted(Syurui::Duct))
        for (const ObjDuct &o : gDuct)
            t.segment(Syurui::Duct, o.ObjectID, {gridNoX(o.X1), gridNoY(o.Y1)}, {gridNoX(o.X2), gridNoY(o.Y2)});
    if (wanted(Syurui::Flange))
        for (const ObjEndMark &o : gFlange)
            t.symbol(Syurui::Flange, o.ObjectID, {o.GridX, o.GridY});
    if (wanted(Syurui::Syouryaku))
        for (const ObjEndMark &o : gSyouryaku)
            t.symbol(Syurui::Syouryaku, o.ObjectID, {o.GridX, o.GridY});
    if (wanted(Syurui::Magari))
        for (const ObjMagari &o : gMagari)
            t.junction(Syurui::Magari, o.ObjectID, {o.GridX, o.GridY});
    if (wanted(Syurui::Bunki))
        for (const ObjBunki &o : gBunki)
            t.junction(Syurui::Bunki, o.ObjectID, {o.GridX, o.GridY});
    if (wanted(Syurui::KyokubuTeikou))
        for (const ObjKyokubuTeikou &o : gKyokubuTeikou)
            t.junction(Syurui::KyokubuTeikou, o.ObjectID, {o.GridX, o.GridY});
    if (wanted(Syurui::Sunpou))
        for (const ObjSunpou &o : gSunpou)
            t.symbol(Syurui::Sunpou, o.ObjectID, {gridNoX(o.X1), gridNoY(o.Y1)});
    if (wanted(Syurui::KukanKigou))
        for (const ObjKukanKigou &o : gKukanKigou)
            t.symbol(Syurui::KukanKigou, o.ObjectID, {o.GridX, o.GridY});
    if (wanted(Syurui::Kousa))
        for (const ObjKousa &o : gKousa)
            t.symbol(Syurui::Kousa, o.ObjectID, {o.GridX, o.GridY});
    if (wanted(Syurui::IppanSen))
        for (const ObjIppanSen &o : gIppanSen)
            t.segment(Syurui::IppanSen, o.ObjectID, {gridNoX(o.X1), gridNoY(o.Y1)}, {gridNoX(o.X2), gridNoY(o.Y2)});
    if (wanted(Syurui::Text))
        for (const ObjText &o : gText)
            t.segment(Syurui::Text, o.ObjectID, {gridNoX(o.Left), gridNoY(o.Top)}, {gridNoX(o.Right), gridNoY(o.Bottom)});

    // An exchange sort; callers rely on the order exactly these exchanges
    // give among hits that are equal in every key.
    const int32_t n = list.UBound();
    for (int32_t i = 1; i < n; ++i)
        for (int32_t j = i + 1; j <= n; ++j)
            if (sortsBefore(list[j], list[i]))
                std::swap(list[i], list[j]);
}

bool IsKeiroCrossed(GridPoint P1, GridPoint P2)
{
    if (Keiro.empty())
        return false;
    VbArray<HitObject> hits;
    GetHitObjects(0, P1.X, P1.Y, P2.X, P2.Y, hits);
    for (const HitObject &h : hits) {
        switch (h.ObjectSyurui) {
        case Syurui::Suikomiguchi:
        case Syurui::Fukidashiguchi: return true;
        case Syurui::Duct:
        case Syurui::Magari:
        case Syurui::Bunki:
        case Syurui::KyokubuTeikou:
            if (IsKeiroObject(h.ObjectSyurui, h.ObjectID))
                return true;
            break;
        default: break;
        }
    }
    return false;
}

} // namespace modCanvas
