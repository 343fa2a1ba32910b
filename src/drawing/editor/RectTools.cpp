// The two rectangle hit tests of the editor (which objects a small box
// touches, in a fixed order of kinds; which erasable objects a rubber band
// touches), the eraser that deletes what the band touched after a question,
// and the data-edit tool that opens the property dialog of the object under
// the mouse.
#include "drawing/editor/CanvasTools.h"
#include "drawing/edit/modEditObject.h"
#include "drawing/editor/frmCanvasMain.h"

#include "drawing/editor/frmCanvasTool.h"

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

bool overlaps(const Rect &r, float left, float top, float right, float bottom)
{
    return r.X1 <= right && r.X2 >= left && r.Y1 <= bottom && r.Y2 >= top;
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

} // namespace

void frmCanvasMain::GetObjectInRect(float X1, float Y1, float X2, float Y2, VbArray<HitObject> &Hits)
{
    Hits.Clear();
    const Rect r{X1, Y1, X2, Y2};
    const PictureScale scale = CanvasScale();
    auto add = [&](int16_t kind, int16_t id) {
        HitObject &h = Hits.Append();
        h.ObjectSyurui = kind;
        h.ObjectID = id;
    };
    if (!gKuuchouki.empty() && cornerTest(scale, r, gKuuchouki.Last().Point))
        add(Syurui::Kuuchouki, gKuuchouki.Last().ObjectID);
    for (const ObjChamber &o : gChamber)
        if (cornerTest(scale, r, o.Point))
            add(Syurui::Chamber, o.ObjectID);
    for (const ObjTerminal &o : gSuikomiguchi)
        if (overlaps(r, o.X1, o.Y1, o.X2, o.Y2))
            add(Syurui::Suikomiguchi, o.ObjectID);
    for (const ObjTerminal &o : gFukidashiguchi)
        if (overlaps(r, o.X1, o.Y1, o.X2, o.Y2))
            add(Syurui::Fukidashiguchi, o.ObjectID);
    for (const ObjDuct &o : gDuct)
        if (segmentHits(r, o.X1, o.Y1, o.X2, o.Y2))
            add(Syurui::Duct, o.ObjectID);
    for (const ObjEndMark &o : gFlange)
        if (segmentHits(r, o.X1, o.Y1, o.X2, o.Y2))
            add(Syurui::Flange, o.ObjectID);
    for (const ObjEndMark &o : gSyouryaku)
        if (overlaps(r, o.X1, o.Y1, o.X2, o.Y2))
            add(Syurui::Syouryaku, o.ObjectID);
    for (const ObjMagari &o : gMagari)
        if (overlaps(r, o.Left, o.Top, o.Right, o.Bottom))
            add(Syurui::Magari, o.ObjectID);
    for (const ObjBunki &o : gBunki)
        if (overlaps(r, o.Left, o.Top, o.Right, o.Bottom))
            add(Syurui::Bunki, o.ObjectID);
    for (const ObjKyokubuTeikou &o : gKyokubuTeikou)
        if (overlaps(r, o.Left, o.Top, o.Right, o.Bottom))
            add(Syurui::KyokubuTeikou, o.ObjectID);
    for (const ObjText &o : gText)
        if (overlaps(r, o.Left, o.Top, o.Right, o.Bottom))
            add(Syurui::Text, o.ObjectID);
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
    auto mark = [&](bool &selected, auto &&test) {
        if (selected)
            return;
        if (test()) {
            selected = true;
            any = true;
        }
    };
    for (ObjKuuchouki &o : gKuuchouki)
        mark(o.Selected, [&] { return fullBoxTest(scale, r, o.Point); });
    for (ObjChamber &o : gChamber)
        mark(o.Selected, [&] { return fullBoxTest(scale, r, o.Point); });
    for (auto *terminals : {&gSuikomiguchi, &gFukidashiguchi})
        for (ObjTerminal &o : *terminals)
            mark(o.Selected, [&] { return overlaps(r, o.X1, o.Y1, o.X2, o.Y2); });
    for (ObjDuct &o : gDuct)
        mark(o.Selected, [&] { return segmentHits(r, o.X1, o.Y1, o.X2, o.Y2); });
    for (auto *marks : {&gFlange, &gSyouryaku})
        for (ObjEndMark &o : *marks)
            mark(o.Selected, [&] { return segmentHits(r, o.X1, o.Y1, o.X2, o.Y2); });
    for (ObjMagari &o : gMagari)
        mark(o.Selected, [&] {
            return o.MagariSyurui >= 1 && o.MagariSyurui <= 4 && overlaps(r, o.Left, o.Top, o.Right, o.Bottom);
        });
    for (ObjBunki &o : gBunki)
        mark(o.Selected,
             [&] { return o.BunkiSyurui == BunkiSyuruiBox && overlaps(r, o.Left, o.Top, o.Right, o.Bottom); });
    for (ObjKyokubuTeikou &o : gKyokubuTeikou)
        mark(o.Selected, [&] { return overlaps(r, o.Left, o.Top, o.Right, o.Bottom); });
    for (ObjSunpou &o : gSunpou)
        mark(o.Selected, [&] {
            return overlaps(r, o.TextLeft, o.TextTop, o.TextRight, o.TextBottom) ||
                   segmentHits(r, o.X1, o.Y1, o.X2, o.Y2);
        });
    if (KigouDispFlg)
        for (ObjKukanKigou &o : gKukanKigou)
            mark(o.Selected, [&] {
                return overlaps(r, o.Left, o.Top, o.Right, o.Bottom) && 1 < o.KigouBangou &&
                       o.KigouBangou < KigouMaxBangou;
            });
    for (ObjIppanSen &o : gIppanSen)
        mark(o.Selected, [&] { return segmentHits(r, o.X1, o.Y1, o.X2, o.Y2); });
    for (ObjText &o : gText)
        mark(o.Selected, [&] { return overlaps(r, o.Left, o.Top, o.Right, o.Bottom); });
    if (any)
        setSelectModeFlg(true);
}

void EraseTool::Mouse(int16_t Button, float X, float Y, int16_t Phase)
{
    PreviewRect &band = m.picMain->shpTemp;
    if (Phase == canvastool::Press) {
        if (Button == canvastool::Left) {
            m.DragFlg = true;
            EraseStartPoint = EraseEndPoint = {X, Y};
            band = {true, X, Y, 0, 0, LineColor[8]};
        } else if (Button == canvastool::Right) {
            m.DragFlg = false;
            band.Visible = false;
            if (m.SelectModeFlg()) {
                m.setSelectModeFlg(false);
                m.Redraw(true);
            }
        }
        m.picMain->UpdatePreviews();
        return;
    }
    if (Phase == canvastool::Move) {
        if (!m.DragFlg)
            return;
        EraseEndPoint = {X, Y};
        band.Left = std::min(EraseStartPoint.X, EraseEndPoint.X);
        band.Width = std::abs(EraseStartPoint.X - EraseEndPoint.X);
        band.Top = std::min(EraseStartPoint.Y, EraseEndPoint.Y);
        band.Height = std::abs(EraseStartPoint.Y - EraseEndPoint.Y);
        m.picMain->UpdatePreviews();
        return;
    }
    if (Phase != canvastool::Release)
        return;
    band.Visible = false;
    m.picMain->UpdatePreviews();
    if (Button == canvastool::Left && m.DragFlg) {
        // Settled before the question: a focus change while it is open
        // finds no gesture under way.
        m.DragFlg = false;
        m.SelectObjectInRect(band.Left, band.Top, band.Left + band.Width, band.Top + band.Height);
        if (m.SelectModeFlg()) {
            m.HighlightSelected();
            m.EndHighlight(DeleteSelectObject());
        }
    }
    m.DragFlg = false;
}

void DataEditTool::Mouse(int16_t Button, float X, float Y, int16_t Phase)
{
    if (Phase != canvastool::Press || Button != canvastool::Left)
        return;
    const float px = 3 * m.PixelX();
    const float py = 3 * m.PixelY();
    VbArray<HitObject> hits;
    m.GetObjectInRect(X - px, Y - py, X + px, Y + py, hits);
    for (const HitObject &h : hits)
        switch (h.ObjectSyurui) {
        case Syurui::Kuuchouki:
        case Syurui::Chamber:
        case Syurui::Suikomiguchi:
        case Syurui::Fukidashiguchi:
        case Syurui::Duct:
        case Syurui::Magari:
        case Syurui::Bunki:
        case Syurui::KyokubuTeikou:
        case Syurui::Text: modEditObject::EditObject(h.ObjectSyurui, h.ObjectID); return;
        default: break;
        }
}
