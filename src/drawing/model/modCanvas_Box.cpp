// The boxes of the drawing (the air-handling unit and the chambers): on which
// face a lattice point lies, how a duct meets a box, whether boxes overlap,
// and the check of the whole drawing after a box was placed, moved or resized.
// Ducts that end on a hidden face are moved onto the outline.
#include "drawing/model/modCanvas.h"
#include "drawing/model/modCanvas_p.h"

#include <array>

namespace modCanvas {

namespace {

// The corners of each face 1..6, in order: the visible faces are
// quadrilaterals, the hidden ones the two outline edges that show.
const std::array<std::vector<int>, 7> faceCorners = {{
    {},
    {0, 4, 5, 6}, // front left
    {5, 6, 1},    // back left
    {2, 3, 4, 0}, // front right
    {1, 2, 3},    // back right
    {3, 4, 5},    // bottom
    {1, 2, 0, 6}, // top
}};

bool isVisibleFace(int16_t face)
{
    return face == 1 || face == 3 || face == 6;
}

// The box's points, or nullptr when the index names no box.
const std::array<ZahyouPoint, 8> *boxPoints(bool chamber, int16_t index)
{
    if (chamber)
        return index >= 1 && index <= gChamber.UBound() ? &gChamber[index].Point : nullptr;
    return index >= 1 && index <= gKuuchouki.UBound() ? &gKuuchouki[index].Point : nullptr;
}

GridPoint cornerOf(const std::array<ZahyouPoint, 8> &points, int n)
{
    return ToGridPoint(points[size_t(n)].X, points[size_t(n)].Y);
}

std::vector<GridPoint> outlineOf(const std::array<ZahyouPoint, 8> &points)
{
    std::vector<GridPoint> c;
    for (int n = 1; n <= 6; ++n)
        c.push_back(cornerOf(points, n));
    return c;
}

bool onOutline(GridPoint P, const std::vector<GridPoint> &C)
{
    GridPoint hit;
    for (size_t k = 0; k < C.size(); ++k)
        if (PtOnLine(P, C[k], C[(k + 1) % C.size()], hit) != HitCode::None)
            return true;
    return false;
}

// On the outline or inside it.
bool inBox(GridPoint P, const std::vector<GridPoint> &C)
{
    return onOutline(P, C) || PtInPolygon(P, C);
}

bool strictlyInside(GridPoint P, const std::vector<GridPoint> &C)
{
    return !onOutline(P, C) && PtInPolygon(P, C);
}

bool overlaps(const std::vector<GridPoint> &H1, const std::vector<GridPoint> &H2)
{
    if (H1 == H2)
        return true;
    for (GridPoint c : H2)
        if (strictlyInside(c, H1))
            return true;
    GridPoint hit;
    bool heikou;
    for (size_t i = 0; i < 6; ++i)
        for (size_t k = 0; k < 6; ++k)
            if (CrossLine(H2[i], H2[(i + 1) % 6], H1[k], H1[(k + 1) % 6], hit, heikou) == HitCode::Cross)
                return true;
    for (GridPoint c : H1)
        if (strictlyInside(c, H2))
            return true;
    return false;
}

} // namespace

// Whether a lattice segment (a point when its ends are equal) meets a box:
// the air-handling unit first, then the chambers.
bool SegmentInBox(GridPoint S, GridPoint E)
{
    VbArray<HitObject> hits;
    if (!gKuuchouki.empty()) {
        GetHitObjects(Syurui::Kuuchouki, S.X, S.Y, E.X, E.Y, hits);
        if (!hits.empty())
            return true;
    }
    if (!gChamber.empty()) {
        GetHitObjects(Syurui::Chamber, S.X, S.Y, E.X, E.Y, hits);
        if (!hits.empty())
            return true;
    }
    return false;
}

bool IsPointOnBoxFace(GridPoint P, int16_t face, bool chamber, int16_t boxIndex)
{
    const auto *points = boxPoints(chamber, boxIndex);
    if (!points || face < 1 || face > 6)
        return false;
    std::vector<GridPoint> V;
    for (int n : faceCorners[size_t(face)])
        V.push_back(cornerOf(*points, n));
    GridPoint hit;
    if (isVisibleFace(face)) {
        for (size_t k = 0; k < 4; ++k)
            if (PtOnLine(P, V[k], V[(k + 1) % 4], hit) != HitCode::None)
                return false;
        return PtInPolygon(P, V);
    }
    for (size_t k = 0; k < 2; ++k)
        if (PtOnLine(P, V[k], V[k + 1], hit) != HitCode::None && P != V[0] && P != V[2])
            return true;
    return false;
}

int16_t GetDuctBoxRelation(GridPoint &P1, GridPoint &P2, bool chamber, int16_t boxIndex, GridPoint &endPoint)
{
    endPoint = {-1, -1};
    const auto *points = boxPoints(chamber, boxIndex);
    if (!points)
        return 0;
    const std::vector<GridPoint> C = outlineOf(*points);
    const bool in1 = inBox(P1, C);
    const bool in2 = inBox(P2, C);
    if (in1 && in2)
        return 4;
    if (!in1 && !in2) {
        if (P1 == P2)
            return 0;
        GridPoint hit;
        bool heikou;
        for (size_t k = 0; k < 6; ++k)
            if (CrossLine(P1, P2, C[k], C[(k + 1) % 6], hit, heikou) != HitCode::None)
                return 5;
        return 0;
    }

    GridPoint &B = in1 ? P1 : P2;
    endPoint = B;
    int16_t face = 0;
    switch (GetDirection(P1, P2)) {
    case 1: face = in1 ? 4 : 1; break;
    case 2: face = in1 ? 3 : 2; break;
    case 3: face = in1 ? 5 : 6; break;
    default: return 6; // along a row: no face matches
    }
    if (isVisibleFace(face))
        return IsPointOnBoxFace(B, face, chamber, boxIndex) ? 1 : 3;

    const std::vector<int> &corners = faceCorners[size_t(face)];
    const GridPoint V1 = cornerOf(*points, corners[0]);
    const GridPoint V2 = cornerOf(*points, corners[1]);
    const GridPoint V3 = cornerOf(*points, corners[2]);
    GridPoint hit;
    bool heikou;
    if (CrossLine(P1, P2, V1, V2, hit, heikou) == HitCode::None
        && CrossLine(P1, P2, V2, V3, hit, heikou) == HitCode::None)
        return 0;
    if (hit == V1 || hit == V3)
        return 3;
    B = hit;
    endPoint = hit;
    return 2;
}

bool CheckDuctBoxConnection(GridPoint &P1, GridPoint &P2, bool &touchesChamber)
{
    bool result = true;
    for (int pass = 1; pass <= 2; ++pass) {
        result = true;
        touchesChamber = false;
        bool moved = false;
        GridPoint endPoint;
        if (!gKuuchouki.empty()) {
            const int16_t r = GetDuctBoxRelation(P1, P2, false, gKuuchouki.UBound(), endPoint);
            if (r < 0 || r > 2)
                return false;
        }
        for (int32_t c = 1; c <= gChamber.UBound(); ++c) {
            const int16_t r = GetDuctBoxRelation(P1, P2, true, c, endPoint);
            if (r == 0)
                continue;
            if (r == 1 || r == 2) {
                touchesChamber = true;
                moved = moved || r == 2;
                continue;
            }
            result = false;
            break;
        }
        if (!(moved && result && pass == 1))
            return result;
    }
    return result;
}

int16_t GetChamberDuctCount(int16_t chamberIndex)
{
    if (gChamber.empty())
        return 0;
    int16_t count = 0;
    GridPoint endPoint;
    for (const ObjDuct &d : gDuct) {
        GridPoint P1 = ToGridPoint(d.X1, d.Y1), P2 = ToGridPoint(d.X2, d.Y2);
        const int16_t r = GetDuctBoxRelation(P1, P2, true, chamberIndex, endPoint);
        if (r == 1 || r == 2)
            ++count;
    }
    return count;
}

bool IsBoxOverlapped()
{
    const int32_t boxes = gKuuchouki.UBound() + gChamber.UBound();
    if (gChamber.empty() || boxes < 2)
        return false;
    if (!gKuuchouki.empty()) {
        const std::vector<GridPoint> unit = detail::outline(gKuuchouki[gKuuchouki.UBound()]);
        for (const ObjChamber &c : gChamber)
            if (overlaps(unit, detail::outline(c)))
                return true;
    }
    for (int32_t i = 1; i <= gChamber.UBound(); ++i) {
        const std::vector<GridPoint> H1 = detail::outline(gChamber[i]);
        for (int32_t j = i + 1; j <= gChamber.UBound(); ++j)
            if (overlaps(H1, detail::outline(gChamber[j])))
                return true;
    }
    return false;
}

bool CheckBoxPlace()
{
    if (IsBoxOverlapped())
        return false;

    // No equipment may stand on or in a box.
    auto pointInBox = [](auto &array) {
        for (const auto &o : array)
            if (SegmentInBox({o.GridX, o.GridY}, {o.GridX, o.GridY}))
                return true;
        return false;
    };
    if (pointInBox(gSuikomiguchi) || pointInBox(gFukidashiguchi) || pointInBox(gFlange) || pointInBox(gSyouryaku)
        || pointInBox(gMagari) || pointInBox(gBunki) || pointInBox(gKyokubuTeikou) || pointInBox(gKousa))
        return false;

    struct Moved
    {
        int16_t index;
        GridPoint old1, old2, new1, new2;
    };
    std::vector<Moved> moves;
    for (int32_t i = 1; i <= gDuct.UBound(); ++i) {
        const ObjDuct &d = gDuct[i];
        const GridPoint old1 = ToGridPoint(d.X1, d.Y1), old2 = ToGridPoint(d.X2, d.Y2);
        if (!SegmentInBox(old1, old2))
            continue;
        GridPoint P1 = old1, P2 = old2;
        bool touches = false;
        if (!CheckDuctBoxConnection(P1, P2, touches))
            return false;
        if (P1 != old1 || P2 != old2)
            moves.push_back({int16_t(i), old1, old2, P1, P2});
    }

    const QString X = QStringLiteral("X"), Y = QStringLiteral("Y");
    for (const Moved &m : moves) {
        ObjDuct &d = gDuct[m.index];
        d.X1 = GetGridZahyou(X, m.new1.X, true);
        d.Y1 = GetGridZahyou(Y, m.new1.Y, true);
        d.X2 = GetGridZahyou(X, m.new2.X, true);
        d.Y2 = GetGridZahyou(Y, m.new2.Y, true);
        Host().CenterDuctSunpou(m.index);
        if (Keiro.empty())
            continue;
        // A section mark at the old end of a moved end follows it.
        for (ObjKukanKigou &mark : gKukanKigou) {
            const GridPoint at{mark.GridX, mark.GridY};
            if (m.new1 != m.old1 && at == m.old1) {
                mark.GridX = m.new1.X;
                mark.GridY = m.new1.Y;
                break;
            }
            if (m.new2 != m.old2 && at == m.old2) {
                mark.GridX = m.new2.X;
                mark.GridY = m.new2.Y;
                break;
            }
        }
    }
    return true;
}

} // namespace modCanvas
