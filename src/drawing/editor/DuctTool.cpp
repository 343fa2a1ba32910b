// The duct tool: a duct drawn as one straight run with a rubber band kept on
// the three isometric directions; a press on a crossing swaps which duct is
// drawn over the other, a press on a branch point switches branch and merge.
#include "drawing/editor/CanvasTools.h"
#include "drawing/editor/frmCanvasMain.h"

#include "drawing/edit/modEditObject.h"
#include "platform/ui/MsgBox.h"

#include <cstdlib>
#include <utility>

using namespace modCanvas;

namespace {
const QString X_ = QStringLiteral("X");
const QString Y_ = QStringLiteral("Y");
} // namespace

GridPoint DuctTool::RubberBandEnd(GridPoint start, float X, float Y)
{
    const int gx = GetGridNo(X_, X, false);
    const int gy = GetGridNo(Y_, Y, false);
    const int sx = start.X;
    const int sy = start.Y;
    const int dx = gx - sx;
    const int dy = gy - sy;
    int ex = gx;
    int ey = gy;
    if (std::abs(dy) != std::abs(dx) && gx != sx) {
        ey = dy < 0 ? sy - std::abs(dx) : sy + std::abs(dx);
        if (ey < 0) {
            ey = 0;
            ex = dx < 0 ? sx - sy : sx + sy;
        } else if (ey > GridLineCntY) {
            ey = GridLineCntY;
            ex = dx < 0 ? sx - (GridLineCntY - sy) : sx + (GridLineCntY - sy);
        }
    }
    if ((ex - ey) % 2 != 0)
        ey = ey < GridLineCntY ? ey + 1 : ey - 1;
    return {int16_t(ex), int16_t(ey)};
}

void DuctTool::hover(float X, float Y)
{
    KousaIndex = 0;
    for (int32_t i = 1; i <= gKousa.UBound(); ++i) {
        const ObjKousa &k = gKousa[i];
        if (k.Left <= X && X <= k.Right && k.Top <= Y && Y <= k.Bottom) {
            KousaIndex = i;
            m_editor.setMousePointer(10);
            m_editor.StatusText(QStringLiteral("交差するダクトの上下関係を切り替えます..."));
            return;
        }
    }
    BunkiIndex = 0;
    const float px = m_editor.PixelX();
    const float py = m_editor.PixelY();
    for (int32_t i = 1; i <= gBunki.UBound(); ++i) {
        const ObjBunki &b = gBunki[i];
        if (b.BunkiSyurui == BunkiSyuruiBox)
            continue;
        if (X - 3 * px <= b.Right && X + 3 * px >= b.Left && Y - 3 * py <= b.Bottom && Y + 3 * py >= b.Top) {
            BunkiIndex = i;
            m_editor.setMousePointer(10);
            m_editor.StatusText(QStringLiteral("分岐・合流を切り替えます..."));
            return;
        }
    }
    m_editor.setMousePointer(0);
    m_editor.StatusText(QString());
}

void DuctTool::Mouse(int16_t Button, float X, float Y, int16_t Phase)
{
    CanvasView &canvas = *m_editor.picMain;
    PreviewLine &line = canvas.linTemp;
    if (Phase == canvastool::Press) {
        if (Button == canvastool::Right) {
            m_editor.DragFlg = false;
            line.Visible = false;
            canvas.UpdatePreviews();
            return;
        }
        if (Button != canvastool::Left)
            return;
        // What lies under the pointer is found again at the press: the
        // crossing or branch point of the last hover may be gone since, or
        // belong to the drawing shown before a system switch made while the
        // pointer rested.
        hover(X, Y);
        if (KousaIndex != 0) {
            ObjKousa &k = gKousa[KousaIndex];
            k.Selected = true;
            m_editor.HighlightSelected();
            std::swap(k.LineDirection[0], k.LineDirection[1]);
            m_editor.setMousePointer(0);
            m_editor.StatusText(QString());
            m_editor.EndHighlight(true);
            return;
        }
        if (BunkiIndex != 0) {
            ObjBunki &b = gBunki[BunkiIndex];
            if (b.BunkiSyurui == BunkiSyuruiBox)
                return;
            b.Selected = true;
            m_editor.HighlightSelected();
            const bool branch = b.BunkiSyurui == 0 || b.BunkiSyurui == 1;
            const QString question =
                branch ? QStringLiteral("分岐を合流に切り替えますか?") : QStringLiteral("合流を分岐に切り替えますか?");
            if (ui::MsgBox(question, ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton1) == ui::vbYes) {
                b.BunkiSyurui = int16_t(b.BunkiSyurui + (branch ? 2 : -2));
                modEditObject::SetObjectMeisaiSyurui(Syurui::Bunki, BunkiIndex);
            }
            m_editor.EndHighlight(false);
            m_editor.setMousePointer(0);
            m_editor.StatusText(QString());
            return;
        }
        m_editor.DragFlg = true;
        const frmCanvasMain::Snapped p = frmCanvasMain::SnapGridPoint(X, Y);
        line.X1 = line.X2 = p.X;
        line.Y1 = line.Y2 = p.Y;
        line.BorderColor = LineColor[8];
        line.Visible = true;
        canvas.UpdatePreviews();
        return;
    }
    if (Phase == canvastool::Move) {
        if (!m_editor.DragFlg) {
            hover(X, Y);
            return;
        }
        const GridPoint start{GetGridNo(X_, line.X1, false), GetGridNo(Y_, line.Y1, false)};
        const GridPoint end = RubberBandEnd(start, X, Y);
        line.X2 = GetGridZahyou(X_, end.X, false);
        line.Y2 = GetGridZahyou(Y_, end.Y, false);
        canvas.UpdatePreviews();
        return;
    }
    if (Phase == canvastool::Release) {
        if (Button == canvastool::Left && m_editor.DragFlg)
            release();
        m_editor.DragFlg = false;
        line.Visible = false;
        canvas.UpdatePreviews();
    }
}

void DuctTool::release()
{
    PreviewLine &line = m_editor.picMain->linTemp;
    if (line.X1 == line.X2 && line.Y1 == line.Y2)
        return;
    float x1 = line.X1, y1 = line.Y1, x2 = line.X2, y2 = line.Y2;
    if (x1 > x2 || (x1 == x2 && y1 > y2)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    line.Visible = false;
    m_editor.picMain->UpdatePreviews();
    if (!m_editor.ConfirmKeiroClear(x1, y1, x2, y2,
                                    QStringLiteral("この位置にダクトを設定すると現在の経路が無効になります。")))
        return;
    modEditObject::DuctChamberID.Clear();
    modEditObject::HaichiDuct(x1, y1, x2, y2);
    // Chambers the new duct touches recount their duct ends; their rows
    // follow a count that passes three.
    for (const int16_t id : modEditObject::DuctChamberID) {
        const int16_t index = GetObjectIndex(Syurui::Chamber, id);
        if (index == 0)
            continue;
        const int16_t old = gChamber[index].DuctCount;
        const int16_t now = GetChamberDuctCount(index);
        gChamber[index].DuctCount = now;
        modEditObject::ResetChamberMeisai(index, old, now);
    }
    modEditObject::DuctChamberID.Clear();
    m_editor.Redraw(true);
}
