// Placing a duct drawn between two lattice points: it lengthens a duct it
// continues, joins the ducts it meets with bend and branch points, cuts the
// ducts it meets on their inside, marks the ducts it crosses, and refuses to
// run into terminals, fittings, marks and boxes the wrong way.
//
// The new duct is laid piece by piece from its first end. Junctions whose
// place depends on what follows are kept pending and made at the next flush;
// every pending junction is made there, in the order merge, split, branch,
// bend, so that no junction is lost when two are pending at once.
#include "drawing/edit/modEditObject.h"
#include "drawing/edit/modEditObject_p.h"

#include <algorithm>
#include <vector>

namespace modEditObject {

using namespace modCanvas;

namespace detail {

ZahyouPoint GridCoord(GridPoint P)
{
    return {GetGridZahyou(QStringLiteral("X"), P.X, false), GetGridZahyou(QStringLiteral("Y"), P.Y, false)};
}

bool SplitDuctAt(int16_t ductIndex, GridPoint H)
{
    const ZahyouPoint at = GridCoord(H);
    const float keptX = gDuct[ductIndex].X2, keptY = gDuct[ductIndex].Y2;
    if (!AddObject(Syurui::Duct))
        return false;
    ObjDuct &first = gDuct[ductIndex];
    first.X2 = at.X;
    first.Y2 = at.Y;
    CenterDuctSunpou(ductIndex);
    ObjDuct &second = gDuct.Last();
    second.X1 = at.X;
    second.Y1 = at.Y;
    second.X2 = keptX;
    second.Y2 = keptY;
    SetObjectMeisaiSyurui(Syurui::Duct, gDuct.UBound());
    return true;
}

void AssignBoxRows(std::array<int16_t, 3> &box, int16_t own)
{
    const int16_t K = Host().CurrentKeitou();
    box[0] = own;
    for (size_t slot = 1; slot <= 2; ++slot) {
        box[slot] = GetFreeMeisaiBangou(K);
        AddMeisaiBangou(K, box[slot], true);
    }
}

} // namespace detail

namespace {

const QString R1 = QStringLiteral("空調機・チャンバーへの接続が正しくありません。\r\n再度設定して下さい。");
const QString R2 = QStringLiteral("ダクトの設定に誤りがあります。\r\n再度設定して下さい。");
const QString R3 = QStringLiteral("既にダクトが設定されています。");

// Pending junctions, in the order a flush makes them.
enum class Pending { Merge, Split, Branch, Bend };

struct PendingAction
{
    Pending what;
    HitObject hit;    // the hit whose point and duct the action uses
    bool box = false; // a branch: to be a box
};

GridPoint pointOf(const HitObject &h)
{
    return {h.GridX, h.GridY};
}

void warn(const QString &text)
{
    detail::Refuse(text, {});
}

class DuctPlacement
{
public:
    DuctPlacement(GridPoint from, GridPoint to) : m_p1(from), m_p2(to), m_w1(from) {}

    // False when the placement stopped.
    bool run();

private:
    bool walkHit(VbArray<HitObject> &hits, int32_t i);
    bool sharedEnd(VbArray<HitObject> &hits, int32_t i);
    bool endOfExisting(const VbArray<HitObject> &hits, int32_t i);
    bool endOfNew(const VbArray<HitObject> &hits, int32_t i);

    bool roomFor(int32_t objects, int32_t rows);
    bool AddDuctPiece(GridPoint A, GridPoint B);
    bool AddMagariPoint(GridPoint H);
    bool AddBunkiPoint(GridPoint H, bool SplitBranch, bool box);
    bool SplitDuct(int16_t DuctID, GridPoint H);
    bool merge(int16_t DuctID);
    bool AddKousaPoints();
    bool FlushPendingDuct();

    GridPoint m_p1, m_p2, m_w1;
    std::vector<PendingAction> m_pending;
    std::vector<HitObject> m_kousaList;
};

bool DuctPlacement::run()
{
    VbArray<HitObject> hits;
    GetHitObjects(0, m_p1.X, m_p1.Y, m_p2.X, m_p2.Y, hits);
    for (int32_t i = 1; i <= hits.UBound(); ++i)
        if (hits[i].ObjectID > 0 && !walkHit(hits, i))
            return false;
    if (m_w1 == m_p2)
        return true;
    if (!roomFor(1, 1) || !AddDuctPiece(m_w1, m_p2) || !FlushPendingDuct())
        return false;
    Host().RefreshToolButton();
    return true;
}

bool DuctPlacement::walkHit(VbArray<HitObject> &hits, int32_t i)
{
    const HitObject &h = hits[i];
    switch (h.ObjectSyurui) {
    case Syurui::Chamber: DuctChamberID.Append(h.ObjectID); return true;
    case Syurui::Suikomiguchi:
    case Syurui::Fukidashiguchi:
    case Syurui::Flange:
    case Syurui::Syouryaku:
    case Syurui::KyokubuTeikou:
    case Syurui::Kousa: warn(R2); return false;
    case Syurui::Magari: {
        const int16_t s = gMagari[GetObjectIndex(Syurui::Magari, h.ObjectID)].MagariSyurui;
        if (s == MagariSyurui::SilentElbow || s == MagariSyurui::Fan || s == MagariSyurui::InletChamber) {
            warn(R2);
            return false;
        }
        return true;
    }
    case Syurui::Duct:
        switch (h.HitCode) {
        case HitCode::SharedEnd: return sharedEnd(hits, i);
        case HitCode::EndOfSecond: return endOfExisting(hits, i);
        case HitCode::EndOfFirst: return endOfNew(hits, i);
        case HitCode::Cross:
            m_kousaList.push_back(h);
            return true;
        case HitCode::Overlap: warn(R3); return false;
        default: return true;
        }
    default: return true;
    }
}

// The new duct ends where one or two existing ducts end.
bool DuctPlacement::sharedEnd(VbArray<HitObject> &hits, int32_t i)
{
    const HitObject h = hits[i];
    const GridPoint H = pointOf(h);
    int32_t n = 1, m = h.HeikouFlg ? 0 : 1;
    for (int32_t j = i + 1; j <= hits.UBound(); ++j)
        if (hits[j].ObjectSyurui == Syurui::Duct && pointOf(hits[j]) == H) {
            ++n;
            if (!hits[j].HeikouFlg)
                ++m;
            hits[j].ObjectID = 0;
        }
    if (n > 2) {
        warn(R2);
        return false;
    }
    if (!FlushPendingDuct())
        return false;

    const bool last = i == hits.UBound();
    if (n == 1 && h.HeikouFlg) {
        ObjDuct &E = gDuct[GetObjectIndex(Syurui::Duct, h.ObjectID)];
        if (H == m_w1 && last) {
            // Continues E from its second end: E reaches P2.
            const ZahyouPoint to = detail::GridCoord(m_p2);
            E.X2 = to.X;
            E.Y2 = to.Y;
            m_w1 = m_p2;
        } else if (H == m_w1) {
            // Continues E but meets more on the way: E is laid again in
            // pieces from its first end.
            m_w1 = ToGridPoint(E.X1, E.Y1);
            m_pending.push_back({Pending::Merge, h});
        } else {
            // Runs up to E's first end: E reaches back to W1.
            const ZahyouPoint from = detail::GridCoord(m_w1);
            E.X1 = from.X;
            E.Y1 = from.Y;
            m_w1 = m_p2;
        }
        return true;
    }
    if (H == m_w1) {
        m_pending.push_back({n == 1 ? Pending::Bend : Pending::Branch, h, m > 1});
        return true;
    }
    if (!roomFor(2, n == 1 ? 1 : 3) || !AddDuctPiece(m_w1, H))
        return false;
    m_w1 = H;
    return n == 1 ? AddMagariPoint(H) : AddBunkiPoint(H, false, m > 1);
}

// An existing duct ends on the inside of the new duct.
bool DuctPlacement::endOfExisting(const VbArray<HitObject> &hits, int32_t i)
{
    const HitObject &h = hits[i];
    const GridPoint H = pointOf(h);
    bool another = false;
    for (int32_t j = i + 1; j <= hits.UBound(); ++j)
        if (hits[j].ObjectSyurui == Syurui::Duct && pointOf(hits[j]) == H && hits[j].HeikouFlg == h.HeikouFlg)
            another = true;
    if (SegmentInBox(H, H) || another) {
        warn(R2);
        return false;
    }
    if (!FlushPendingDuct() || !roomFor(2, 2) || !AddDuctPiece(m_w1, H) || !AddMagariPoint(H))
        return false;
    // The branch replaces the bend once the piece beyond H is laid.
    m_pending.push_back({Pending::Branch, h});
    m_w1 = H;
    return true;
}

// An end of the new duct lies on the inside of an existing duct.
bool DuctPlacement::endOfNew(const VbArray<HitObject> &hits, int32_t i)
{
    const HitObject &h = hits[i];
    const GridPoint H = pointOf(h);
    if (SegmentInBox(H, H)) {
        warn(R2);
        return false;
    }
    if (i < hits.UBound()) {
        m_pending.push_back({Pending::Split, h});
        return true;
    }
    if (!FlushPendingDuct())
        return false;
    // The second part, the last piece and the branch: room for all three
    // before the duct is cut.
    if (!roomFor(3, 3))
        return false;
    if (!SplitDuct(h.ObjectID, H) || !AddDuctPiece(m_w1, m_p2) || !AddBunkiPoint(H, true, false))
        return false;
    m_w1 = m_p2;
    return true;
}

// Whether the objects and rows about to be made, with every pending junction
// and crossing, fit into the drawing: a placement stops before a step it
// cannot finish, not half-way through it.
bool DuctPlacement::roomFor(int32_t objects, int32_t rows)
{
    for (const PendingAction &a : m_pending) {
        // A merge only deletes; a split adds the second part and a branch.
        static constexpr int32_t addedObjects[] = {0, 2, 1, 1};
        static constexpr int32_t addedRows[] = {0, 2, 3, 1};
        objects += addedObjects[int(a.what)];
        rows += addedRows[int(a.what)];
    }
    return RoomForObjects(objects + int32_t(m_kousaList.size()), rows);
}

bool DuctPlacement::AddDuctPiece(GridPoint A, GridPoint B)
{
    if (!AddObject(Syurui::Duct))
        return false;
    const ZahyouPoint a = detail::GridCoord(A), b = detail::GridCoord(B);
    ObjDuct &d = gDuct.Last();
    d.X1 = a.X;
    d.Y1 = a.Y;
    d.X2 = b.X;
    d.Y2 = b.Y;
    SetObjectMeisaiSyurui(Syurui::Duct, gDuct.UBound());
    return true;
}

template <class Point>
void placeAt(Point &o, GridPoint H)
{
    const ZahyouPoint at = detail::GridCoord(H);
    o.Left = o.Right = at.X;
    o.Top = o.Bottom = at.Y;
    o.GridX = H.X;
    o.GridY = H.Y;
}

bool DuctPlacement::AddMagariPoint(GridPoint H)
{
    if (!AddObject(Syurui::Magari))
        return false;
    ObjMagari &o = gMagari.Last();
    placeAt(o, H);
    o.MagariSyurui = MagariSyurui::Plain;
    SetObjectMeisaiSyurui(Syurui::Magari, gMagari.UBound());
    return true;
}

bool DuctPlacement::AddBunkiPoint(GridPoint H, bool SplitBranch, bool box)
{
    // The branch replaces the bend at H (the latest one there); a box bend
    // makes it a box.
    int16_t bendID = 0;
    bool boxBend = false;
    if (!SplitBranch) {
        VbArray<HitObject> bends;
        GetHitObjects(Syurui::Magari, H.X, H.Y, H.X, H.Y, bends);
        if (!bends.empty()) {
            bendID = bends.Last().ObjectID;
            boxBend = gMagari[GetObjectIndex(Syurui::Magari, bendID)].MagariSyurui == MagariSyurui::Box;
        }
    }
    box = (box || boxBend) && !SplitBranch;
    // All rows of the branch need numbers before the bend goes.
    if (!RoomForObjects(bendID != 0 ? 0 : 1, box ? 3 : 1))
        return false;

    // A box on the bend goes over to the branch with its rows, method and
    // lining: what the user entered for it stays. Its rows leave the bend
    // first, parked, so that deleting the bend does not delete them.
    std::array<int16_t, 3> boxRows{};
    int16_t method = 0, thickness = 0;
    if (boxBend) {
        if (IsKeiroObject(Syurui::Magari, bendID))
            ClearKeiro();
        ObjMagari &m = gMagari[GetObjectIndex(Syurui::Magari, bendID)];
        boxRows = m.BoxMeisaiBangou;
        boxRows[0] = m.MeisaiBangou;
        method = m.BoxCalcProcessID;
        thickness = m.InnerChamberThicknessID;
        m.MagariSyurui = MagariSyurui::Plain;
        m.MeisaiBangou = 0;
        m.BoxMeisaiBangou = {};
    }
    if (bendID != 0)
        DeleteObject(Syurui::Magari, bendID);
    if (!AddObject(Syurui::Bunki))
        return false;
    ObjBunki &o = gBunki.Last();
    placeAt(o, H);
    if (boxBend) {
        DeleteMeisaiBangou(Host().CurrentKeitou(), o.MeisaiBangou, true);
        o.BunkiSyurui = BunkiSyuruiBox;
        // A slot without a row gets one, as a new box's does.
        for (size_t n = 1; n <= 2; ++n)
            if (boxRows[n] == 0) {
                boxRows[n] = GetFreeMeisaiBangou(Host().CurrentKeitou());
                AddMeisaiBangou(Host().CurrentKeitou(), boxRows[n], true);
            }
        o.MeisaiBangou = boxRows[0];
        o.BoxMeisaiBangou = boxRows;
        o.BoxCalcProcessID = method;
        o.InnerChamberThicknessID = thickness;
    } else if (box) {
        o.BunkiSyurui = BunkiSyuruiBox;
        detail::AssignBoxRows(o.BoxMeisaiBangou, o.MeisaiBangou);
    } else {
        o.BunkiSyurui = 0;
    }
    SetObjectMeisaiSyurui(Syurui::Bunki, gBunki.UBound());
    return true;
}

bool DuctPlacement::SplitDuct(int16_t DuctID, GridPoint H)
{
    const int16_t index = GetObjectIndex(Syurui::Duct, DuctID);
    return index == 0 || detail::SplitDuctAt(index, H);
}

bool DuctPlacement::merge(int16_t DuctID)
{
    if (GetObjectIndex(Syurui::Duct, DuctID) != 0)
        DeleteObject(Syurui::Duct, DuctID);
    DeleteObjectSunpou(Syurui::Duct, DuctID);
    return true;
}

bool DuctPlacement::AddKousaPoints()
{
    const int16_t D = GetDirection(m_p1, m_p2);
    for (const HitObject &h : m_kousaList) {
        if (!AddObject(Syurui::Kousa))
            return false;
        ObjKousa &o = gKousa.Last();
        placeAt(o, pointOf(h));
        o.LineDirection[0] = D;
        o.LineDirection[1] = GetDuctDirection(0, h.ObjectID);
    }
    m_kousaList.clear();
    return true;
}

bool DuctPlacement::FlushPendingDuct()
{
    if (!roomFor(0, 0))
        return false;
    std::vector<PendingAction> actions;
    actions.swap(m_pending);
    std::stable_sort(actions.begin(), actions.end(),
                     [](const PendingAction &a, const PendingAction &b) { return a.what < b.what; });
    for (const PendingAction &a : actions) {
        const GridPoint H = pointOf(a.hit);
        bool done = true;
        switch (a.what) {
        case Pending::Merge: done = merge(a.hit.ObjectID); break;
        case Pending::Split:
            done = SplitDuct(a.hit.ObjectID, H) && AddBunkiPoint(H, true, false);
            break;
        case Pending::Branch: done = AddBunkiPoint(H, false, a.box); break;
        case Pending::Bend: done = AddMagariPoint(H); break;
        }
        if (!done)
            return false;
    }
    return m_kousaList.empty() || AddKousaPoints();
}

} // namespace

void HaichiDuct(float X1, float Y1, float X2, float Y2)
{
    DuctChamberID.Clear();
    GridPoint P1 = detail::ClickedPoint(X1, Y1), P2 = detail::ClickedPoint(X2, Y2);
    bool touchesChamber = false;
    if (!CheckDuctBoxConnection(P1, P2, touchesChamber)) {
        warn(R1);
        return;
    }
    DuctPlacement(P1, P2).run();
}

} // namespace modEditObject
