// The duct stubs at symbol boxes: short pieces of the ducts that run into a
// symbol's rectangle from the lower left, from above, or out of it to the
// lower right, redrawn over the symbol from its side to a line a few pixels
// inside.
#include "drawing/render/clsCanvas.h"

#include "drawing/model/modCanvas.h"

#include <algorithm>
#include <cstring>

using namespace modCanvas;

namespace {

enum class Axis { Other, Rising, Falling, Vertical };

Axis axisOfDirection(int16_t lineDirection)
{
    switch (lineDirection) {
    case 1: return Axis::Rising;
    case 2: return Axis::Falling;
    case 3: return Axis::Vertical;
    default: return Axis::Other;
    }
}

// A fitting on a straight run gives its run's axis by its direction.
Axis axisOfFitting(int16_t direction)
{
    switch (direction) {
    case 1:
    case 4: return Axis::Rising;
    case 2:
    case 3: return Axis::Falling;
    case 5:
    case 6: return Axis::Vertical;
    default: return Axis::Other;
    }
}

// The meeting point of the duct with a side segment; false when they miss.
bool meet(const ObjDuct &d, ZahyouPoint a, ZahyouPoint b, ZahyouPoint &at)
{
    bool parallel = false;
    return CrossLineF({d.X1, d.Y1}, {d.X2, d.Y2}, a, b, at, parallel) != 0;
}

// The class of a fan at a bend by its legs (0 when they match no row).
int fanLegClass(int16_t leg0, int16_t leg1)
{
    static const char *const letters[] = {"", "NE", "SE", "NW", "SW", "N", "S"};
    const std::string legs = std::string(leg0 >= 1 && leg0 <= 6 ? letters[leg0] : "") +
                             (leg1 >= 1 && leg1 <= 6 ? letters[leg1] : "");
    static const struct
    {
        const char *text;
        int cls;
    } table[] = {{"NNW", 0},  {"NSE", 0},  {"NSW", 1},  {"NNE", 1},  {"SNW", 2},  {"SSE", 2},
                 {"SSW", 3},  {"SNE", 3},  {"NWN", 4},  {"NWS", 4},  {"NWSW", 4}, {"NWNE", 4},
                 {"SWN", 5},  {"SWS", 5},  {"SWNW", 5}, {"SWSE", 5}, {"NEN", 6},  {"NES", 6},
                 {"NENW", 6}, {"NESE", 6}, {"SEN", 7},  {"SES", 7},  {"SESW", 7}, {"SENE", 7}};
    for (const auto &row : table)
        if (legs == row.text)
            return row.cls;
    return 0;
}

} // namespace

void clsCanvas::DuctIndex::build()
{
    // Each duct goes into every bucket its lattice extent touches, so that a
    // point's bucket holds every duct that can pass through the point.
    buckets.clear();
    ends.assign(size_t(gDuct.UBound()) + 1, {});
    for (int i = 1; i <= gDuct.UBound(); ++i) {
        const ObjDuct &d = gDuct[i];
        const GridPoint a = ToGridPoint(d.X1, d.Y1), b = ToGridPoint(d.X2, d.Y2);
        ends[size_t(i)] = {a, b};
        for (int bx = std::min(a.X, b.X) >> Shift; bx <= std::max(a.X, b.X) >> Shift; ++bx)
            for (int by = std::min(a.Y, b.Y) >> Shift; by <= std::max(a.Y, b.Y) >> Shift; ++by)
                buckets[key(bx, by)].push_back(i);
    }
    valid = true;
}

std::vector<int> clsCanvas::DuctIndex::at(int gridX, int gridY) const
{
    // The ducts through the point in the order the drawing's hit test lists
    // them: by how they meet it (passing through before ending there), the
    // same exchange sort over the array order.
    struct Hit
    {
        int index;
        int rank;
    };
    std::vector<Hit> hits;
    const auto found = buckets.find(key(gridX >> Shift, gridY >> Shift));
    if (found == buckets.end())
        return {};
    const GridPoint P{int16_t(gridX), int16_t(gridY)};
    for (int i : found->second) {
        GridPoint hit;
        const int16_t code = PtOnLine(P, ends[size_t(i)].first, ends[size_t(i)].second, hit);
        if (code != HitCode::None)
            hits.push_back({i, code == HitCode::EndOfFirst ? 3 : 4});
    }
    for (size_t i = 0; i + 1 < hits.size(); ++i)
        for (size_t j = i + 1; j < hits.size(); ++j)
            if (hits[j].rank < hits[i].rank)
                std::swap(hits[i], hits[j]);
    std::vector<int> indexes;
    for (const Hit &h : hits)
        indexes.push_back(h.index);
    return indexes;
}

void clsCanvas::drawStub(CanvasSurface &picture, int ductIndex, double ax, double ay, double bx, double by)
{
    const ObjDuct &d = gDuct[ductIndex];
    pen(picture, CanvasSurface::CopyPen, 2, d.CompleteFlg ? LineColor[1] : LineColor[2]);
    picture.Line(ax, ay, bx, by);
    if (d.Selected) {
        picture.setDrawMode(CanvasSurface::Invert);
        picture.Line(ax, ay, bx, by);
    }
}

void clsCanvas::drawStubs(CanvasSurface &picture, int gridX, int gridY, double left, double top, double right,
                          double bottom, const StubInsets &insets, bool clampToPage, int fittingDirection)
{
    const double PX = picture.PixelX(), PY = picture.PixelY();
    if (!m_ducts.valid)
        m_ducts.build();
    const bool straightRun = fittingDirection != 0;
    for (const int index : m_ducts.at(gridX, gridY)) {
        const ObjDuct &d = gDuct[index];
        const bool unbounded = !clampToPage;
        const int end1X = GetGridNo(QStringLiteral("X"), d.X1, unbounded);
        const int end1Y = GetGridNo(QStringLiteral("Y"), d.Y1, unbounded);
        const int end2X = GetGridNo(QStringLiteral("X"), d.X2, unbounded);
        const int end2Y = GetGridNo(QStringLiteral("Y"), d.Y2, unbounded);
        const Axis axis = straightRun ? axisOfFitting(int16_t(fittingDirection))
                                      : axisOfDirection(GetDuctDirection(int16_t(index), 0));
        const bool end1Here = end1X == gridX && end1Y == gridY;
        const bool end2Here = end2X == gridX && end2Y == gridY;
        ZahyouPoint A, B;
        switch (axis) {
        case Axis::Rising:
            // From the lower left, through the left side.
            if (!end2Here)
                continue;
            if (insets.left >= 0) {
                if (!meet(d, {float(left), float(top)}, {float(left), float(bottom)}, A))
                    A = {d.X1, d.Y1};
                const float moved = float(left + insets.left * PX);
                if (meet(d, {moved, float(top)}, {moved, float(bottom)}, B))
                    drawStub(picture, index, A.X, A.Y, B.X, B.Y);
            }
            break;
        case Axis::Falling:
            // Out to the lower right, through the right side.
            if (!end1Here)
                continue;
            if (insets.right >= 0) {
                if (!meet(d, {float(right), float(top)}, {float(right), float(bottom)}, B))
                    B = {d.X2, d.Y2};
                const float moved = float(right - insets.right * PX);
                if (meet(d, {moved, float(top)}, {moved, float(bottom)}, A))
                    drawStub(picture, index, A.X, A.Y, B.X, B.Y);
            }
            break;
        case Axis::Vertical:
            // From above, through the top side.
            if (!end2Here)
                continue;
            if (insets.top >= 0) {
                if (!meet(d, {float(left), float(top)}, {float(right), float(top)}, A))
                    A = {d.X1, d.Y1};
                const float moved = float(top + insets.top * PY);
                if (meet(d, {float(left), moved}, {float(right), moved}, B))
                    drawStub(picture, index, A.X, A.Y, B.X, B.Y);
            }
            break;
        default: continue;
        }
        // A fitting on a straight run handles the first duct with its end on
        // the point only.
        if (straightRun)
            break;
    }
}

void clsCanvas::DrawDuctToSymbol(CanvasSurface &picture, int index)
{
    if (QuickDrawFlg)
        return;
    const ObjBunki &b = gBunki[index];
    if (b.BunkiSyurui != BunkiSyuruiBox)
        return;
    drawStubs(picture, b.GridX, b.GridY, b.Left, b.Top, b.Right, b.Bottom, {8, 8, 8}, true, 0);
}

void clsCanvas::DrawDuctToKyokubuTeikouSymbol(CanvasSurface &picture, int index)
{
    if (QuickDrawFlg)
        return;
    const ObjKyokubuTeikou &k = gKyokubuTeikou[index];
    StubInsets insets;
    if (k.KyokubuTeikouSyurui == 3) {
        insets = {5, 5, 4};
    } else if (k.KyokubuTeikouSyurui == KyokubuTeikouSyuruiFan) {
        insets = {k.Direction == 4 ? 12.0 : 7.0, k.Direction == 2 ? 12.0 : 7.0, k.Direction == 5 ? 8.0 : 4.0};
    } else {
        return;
    }
    if (k.Direction < 1 || k.Direction > 6)
        return;
    drawStubs(picture, k.GridX, k.GridY, k.Left, k.Top, k.Right, k.Bottom, insets, false, k.Direction);
}

void clsCanvas::DrawDuctToMagariSymbol(CanvasSurface &picture, int index)
{
    if (QuickDrawFlg)
        return;
    const ObjMagari &m = gMagari[index];
    StubInsets insets;
    switch (m.MagariSyurui) {
    case MagariSyurui::SilentElbow: insets = {5, 5, 6}; break;
    case MagariSyurui::Box:
    case MagariSyurui::InletChamber: insets = {8, 8, 8}; break;
    case MagariSyurui::Fan: DrawDuctToMagariFanSymbol(picture, index); return;
    default: return;
    }
    drawStubs(picture, m.GridX, m.GridY, m.Left, m.Top, m.Right, m.Bottom, insets, true, 0);
}

void clsCanvas::DrawDuctToMagariFanSymbol(CanvasSurface &picture, int index)
{
    if (QuickDrawFlg)
        return;
    const ObjMagari &m = gMagari[index];
    // Insets by the class of the legs: top, right, left; -1 where the class
    // has no leg on that side (the side is not moved).
    static const double byClass[8][3] = {{9, 11, -1}, {9, -1, 11}, {-1, 11, -1}, {-1, -1, 11},
                                         {9, -1, 13}, {6, 11, 13}, {9, 13, -1},  {6, 12, 11}};
    const double *row = byClass[fanLegClass(m.Direction[0], m.Direction[1])];
    StubInsets insets;
    // An unmoved side would give a stub of no length: nothing is drawn.
    insets.top = row[0];
    insets.right = row[1];
    insets.left = row[2];
    drawStubs(picture, m.GridX, m.GridY, m.Left, m.Top, m.Right, m.Bottom, insets, true, 0);
}
