// The two rectangle hit tests of the editor (which objects a small box
// touches, in a fixed order of kinds; which erasable objects a rubber band
// touches), the eraser that deletes what the band touched after a question,
// and the data-edit tool that opens the property dialog of the object under
// the mouse.
#include "drawing/editor/CanvasTools.h"
#include "drawing/edit/modEditObject.h"
#include "drawing/editor/frmCanvasMain.h"

#include "drawing/editor/frmCanvasTool.h"

#include <algorithm>
#include <type_traits>
#include <vector>

using namespace modCanvas;

namespace {

struct Rect
{
    float X1, Y1, X2, Y2;
    ZahyouPoint corner(int k) const
    {
        switch (k % 4) {
        case 0: return {X1, Y1};
        case 1: return {X2, Y1};
        case 2: return {X2, Y2};
        default: return {X1, Y2};
        }
    }
    bool contains(float x, float y) const { return X1 <= x && x <= X2 && Y1 <= y && y <= Y2; }
};

// A symbol's extent is stored from its first to its second end, and may run
// upwards (across a duct that falls to the right its Y1 lies below its Y2):
// the test takes the smaller and the larger of each pair.
bool overlaps(const Rect &r, float x1, float y1, float x2, float y2)
{
    return r.X1 <= std::max(x1, x2) && r.X2 >= std::min(x1, x2) && r.Y1 <= std::max(y1, y2) &&
           r.Y2 >= std::min(y1, y2);
}

bool segmentHits(const Rect &r, float x1, float y1, float x2, float y2)
{
    if (r.contains(x1, y1) || r.contains(x2, y2))
        return true;
    for (int k = 0; k < 4; ++k) {
        ZahyouPoint hit;
        bool parallel = false;
        if (CrossLineF({x1, y1}, {x2, y2}, r.corner(k), r.corner(k + 1), hit, parallel) != HitCode::None)
            return true;
    }
    return false;
}

std::vector<ZahyouPoint> hexagon(const std::array<ZahyouPoint, 8> &P)
{
    return {P.begin() + 1, P.begin() + 7};
}

bool cornerTest(const PictureScale &scale, const Rect &r, const std::array<ZahyouPoint, 8> &P)
{
    const std::vector<ZahyouPoint> outline = hexagon(P);
    for (int k = 0; k < 4; ++k)
        if (PtInPolygonPixel(scale, r.corner(k), outline))
            return true;
    return false;
}

bool fullBoxTest(const PictureScale &scale, const Rect &r, const std::array<ZahyouPoint, 8> &P)
{
    for (int j = 1; j <= 6; ++j)
        if (r.contains(P[size_t(j)].X, P[size_t(j)].Y))
            return true;
    for (int k = 0; k < 4; ++k)
        for (int j = 1; j <= 6; ++j) {
            ZahyouPoint hit;
            bool parallel = false;
            const ZahyouPoint next = P[size_t(j == 6 ? 1 : j + 1)];
            if (CrossLineF(P[size_t(j)], next, r.corner(k), r.corner(k + 1), hit, parallel) != HitCode::None)
                return true;
        }
    return cornerTest(scale, r, P);
}

int kindPriority(int16_t kind)
{
    static constexpr int priority[16] = {9999, 1, 2, 3, 4, 11, 5, 6, 9, 8, 7, 12, 13, 10, 14, 15};
    return kind >= 1 && kind <= 15 ? priority[kind] : 9999;
}

// Whether object `o` of `kind` touches the rectangle: as the pick list sees
// it, or under the erasing rules, which test a box in full, take only what
// sits on a bend or branch point, and reach the annotations as well.
template <class Obj>
bool touches(int16_t kind, const Obj &o, const Rect &r, const PictureScale &scale, bool erasing)
{
    if constexpr (std::is_same_v<Obj, ObjKuuchouki> || std::is_same_v<Obj, ObjChamber>)
        return erasing ? fullBoxTest(scale, r, o.Point) : cornerTest(scale, r, o.Point);
    else if constexpr (std::is_same_v<Obj, ObjTerminal>)
        return overlaps(r, o.X1, o.Y1, o.X2, o.Y2);
    else if constexpr (std::is_same_v<Obj, ObjDuct>)
        return segmentHits(r, o.X1, o.Y1, o.X2, o.Y2);
    else if constexpr (std::is_same_v<Obj, ObjEndMark>)
        // The omission mark is picked by its extent, erased by its stroke.
        return kind == Syurui::Syouryaku && !erasing ? overlaps(r, o.X1, o.Y1, o.X2, o.Y2)
                                                     : segmentHits(r, o.X1, o.Y1, o.X2, o.Y2);
    else if constexpr (std::is_same_v<Obj, ObjMagari>)
        return (!erasing || (o.MagariSyurui >= 1 && o.MagariSyurui <= 4)) &&
               overlaps(r, o.Left, o.Top, o.Right, o.Bottom);
    else if constexpr (std::is_same_v<Obj, ObjBunki>)
        return (!erasing || o.BunkiSyurui == BunkiSyuruiBox) && overlaps(r, o.Left, o.Top, o.Right, o.Bottom);
    else if constexpr (std::is_same_v<Obj, ObjKyokubuTeikou> || std::is_same_v<Obj, ObjText>)
        return overlaps(r, o.Left, o.Top, o.Right, o.Bottom);
    else if constexpr (std::is_same_v<Obj, ObjSunpou>)
        return erasing && (overlaps(r, o.TextLeft, o.TextTop, o.TextRight, o.TextBottom) ||
                           segmentHits(r, o.X1, o.Y1, o.X2, o.Y2));
    else if constexpr (std::is_same_v<Obj, ObjKukanKigou>)
        // The first and the last mark of the route are never erased.
        return erasing && KigouDispFlg && overlaps(r, o.Left, o.Top, o.Right, o.Bottom) && 1 < o.KigouBangou &&
               o.KigouBangou < KigouMaxBangou;
    else if constexpr (std::is_same_v<Obj, ObjIppanSen>)
        return erasing && segmentHits(r, o.X1, o.Y1, o.X2, o.Y2);
    else
        return false; // crossings are neither picked nor erased
}

} // namespace

void frmCanvasMain::GetObjectInRect(float X1, float Y1, float X2, float Y2, VbArray<HitObject> &Hits)
{
    Hits.Clear();
    const Rect r{X1, Y1, X2, Y2};
    const PictureScale scale = CanvasScale();
    for (const int16_t kind : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15})
        ForKind(kind, [&](const auto &array) {
            for (const auto &o : array)
                if (touches(kind, o, r, scale, false)) {
                    HitObject &h = Hits.Append();
                    h.ObjectSyurui = kind;
                    h.ObjectID = o.ObjectID;
                }
        });
    // Boxes first, then terminals, marks and fittings, ducts late; hits of
    // one priority keep their order.
    const int n = Hits.UBound();
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j)
            if (kindPriority(Hits[i].ObjectSyurui) > kindPriority(Hits[j].ObjectSyurui))
                std::swap(Hits[i], Hits[j]);
}

void frmCanvasMain::SelectObjectInRect(float X1, float Y1, float X2, float Y2)
{
    const Rect r{X1, Y1, X2, Y2};
    const PictureScale scale = CanvasScale();
    bool any = false;
    for (const int16_t kind : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15})
        ForKind(kind, [&](auto &array) {
            // An object already selected stays so without a second test.
            for (auto &o : array)
                if (!o.Selected && touches(kind, o, r, scale, true)) {
                    o.Selected = true;
                    any = true;
                }
        });
    if (any)
        setSelectModeFlg(true);
}

void EraseTool::Mouse(int16_t Button, float X, float Y, int16_t Phase)
{
    PreviewRect &band = m_editor.picMain->shpTemp;
    if (Phase == canvastool::Press) {
        if (Button == canvastool::Left) {
            m_editor.DragFlg = true;
            EraseStartPoint = EraseEndPoint = {X, Y};
            band = {true, X, Y, 0, 0, LineColor[8]};
        } else if (Button == canvastool::Right) {
            m_editor.DragFlg = false;
            band.Visible = false;
            if (m_editor.SelectModeFlg()) {
                m_editor.setSelectModeFlg(false);
                m_editor.Redraw(true);
            }
        }
        m_editor.picMain->UpdatePreviews();
        return;
    }
    if (Phase == canvastool::Move) {
        if (!m_editor.DragFlg)
            return;
        EraseEndPoint = {X, Y};
        band.Left = std::min(EraseStartPoint.X, EraseEndPoint.X);
        band.Width = std::abs(EraseStartPoint.X - EraseEndPoint.X);
        band.Top = std::min(EraseStartPoint.Y, EraseEndPoint.Y);
        band.Height = std::abs(EraseStartPoint.Y - EraseEndPoint.Y);
        m_editor.picMain->UpdatePreviews();
        return;
    }
    if (Phase != canvastool::Release)
        return;
    band.Visible = false;
    m_editor.picMain->UpdatePreviews();
    if (Button == canvastool::Left && m_editor.DragFlg) {
        // Settled before the question: a focus change while it is open
        // finds no gesture under way.
        m_editor.DragFlg = false;
        m_editor.SelectObjectInRect(band.Left, band.Top, band.Left + band.Width, band.Top + band.Height);
        if (m_editor.SelectModeFlg()) {
            m_editor.HighlightSelected();
            m_editor.EndHighlight(DeleteSelectObject());
        }
    }
    m_editor.DragFlg = false;
}

void DataEditTool::Mouse(int16_t Button, float X, float Y, int16_t Phase)
{
    if (Phase != canvastool::Press || Button != canvastool::Left)
        return;
    const float px = 3 * m_editor.PixelX();
    const float py = 3 * m_editor.PixelY();
    VbArray<HitObject> hits;
    m_editor.GetObjectInRect(X - px, Y - py, X + px, Y + py, hits);
    // The first object with data behind it; the others are passed over.
    for (const HitObject &h : hits)
        if (modEditObject::EditObject(h.ObjectSyurui, h.ObjectID))
            return;
}
