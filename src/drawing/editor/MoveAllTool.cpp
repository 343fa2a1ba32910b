// The move-all tool: the frame around the whole drawing is dragged and the
// drawing shifts with it on release. With lattice objects the shift is a
// whole number of lattice steps (column and row steps of equal parity) that
// keeps the drawing inside the grid; annotations alone move freely on the
// page.
#include "drawing/editor/CanvasTools.h"
#include "drawing/editor/frmCanvasMain.h"

#include "drawing/edit/modEditObject.h"

#include <algorithm>

using namespace modCanvas;

namespace {
const QString X_ = QStringLiteral("X");
const QString Y_ = QStringLiteral("Y");
} // namespace

void MoveAllTool::snap(int &gx, int &gy) const
{
    if ((gx - gy) % 2 == 0)
        return;
    const ObjectRangeType &r = ObjectRange;
    gy = gy + MoveGridOffset.Y + (r.MaxGridY - r.MinGridY) < r.GridLineCntY ? gy + 1 : gy - 1;
}

void MoveAllTool::Mouse(int16_t Button, float X, float Y, int16_t Phase)
{
    CanvasView &canvas = *m_editor.picMain;
    PreviewRect &frame = canvas.shpTemp;
    const ObjectRangeType &r = ObjectRange;
    if (Phase == canvastool::Move && !m_editor.DragFlg) {
        m_editor.setMousePointer(5);
        m_editor.StatusText(QStringLiteral("スケールを移動します..."));
        return;
    }
    if (Phase == canvastool::Press) {
        if (Button == canvastool::Right) {
            canvas.HidePreviews();
            m_editor.DragFlg = false;
            m_editor.setMousePointer(0);
            return;
        }
        if (Button != canvastool::Left)
            return;
        m_editor.DragFlg = true;
        if (r.ExistFlg) {
            int gx = GetGridNo(X_, X, true);
            int gy = GetGridNo(Y_, Y, true);
            // The moves snap this point with the offset taken from the row
            // the press snaps to. The press snaps with the offset of the row
            // below, which the moves then snap to as well whenever the
            // drawing lies inside the grid: a move within the lattice cell
            // of the press leaves the drawing where it is.
            MoveGridOffset.Y = int16_t(r.MinGridY - (gy + 1));
            snap(gx, gy);
            MoveGridOffset = {int16_t(r.MinGridX - gx), int16_t(r.MinGridY - gy)};
            MoveGridMin = {r.MinGridX, r.MinGridY};
        }
        MoveOffset = {r.MinX - X, r.MinY - Y};
        frame = {true, r.MinX, r.MinY, r.MaxX - r.MinX, r.MaxY - r.MinY, LineColor[8]};
        canvas.UpdatePreviews();
        m_editor.setMousePointer(0);
        return;
    }
    if (!m_editor.DragFlg)
        return;
    if (Phase == canvastool::Move) {
        if (r.ExistFlg) {
            if (X + MoveOffset.X < 0)
                X = -MoveOffset.X;
            else if (X + MoveOffset.X > r.PaperWidth - (r.MaxX - r.MinX))
                X = r.PaperWidth - (r.MaxX - r.MinX) - MoveOffset.X;
            if (Y + MoveOffset.Y < 0)
                Y = -MoveOffset.Y;
            else if (Y + MoveOffset.Y > r.PaperHeight - (r.MaxY - r.MinY))
                Y = r.PaperHeight - (r.MaxY - r.MinY) - MoveOffset.Y;
            int gx = GetGridNo(X_, X, true);
            int gy = GetGridNo(Y_, Y, true);
            snap(gx, gy);
            if (gx + MoveGridOffset.X < 0) {
                gx = -MoveGridOffset.X;
                snap(gx, gy);
            } else if (gx + MoveGridOffset.X + (r.MaxGridX - r.MinGridX) > r.GridLineCnt) {
                gx = r.GridLineCnt - MoveGridOffset.X - (r.MaxGridX - r.MinGridX);
                snap(gx, gy);
            }
            if (gy + MoveGridOffset.Y < 0) {
                gy = -MoveGridOffset.Y;
                snap(gx, gy);
            } else if (gy + MoveGridOffset.Y + (r.MaxGridY - r.MinGridY) > r.GridLineCntY) {
                gy = r.GridLineCntY - MoveGridOffset.Y - (r.MaxGridY - r.MinGridY);
                snap(gx, gy);
            }
            MoveGridMin = {int16_t(gx + MoveGridOffset.X), int16_t(gy + MoveGridOffset.Y)};
            frame.Left = GetGridZahyou(X_, MoveGridMin.X, true) - GetGridZahyou(X_, r.MinGridX, true) + r.MinX;
            frame.Top = GetGridZahyou(Y_, MoveGridMin.Y, true) - GetGridZahyou(Y_, r.MinGridY, true) + r.MinY;
        } else {
            frame.Left = std::clamp(X + MoveOffset.X, 0.0f, std::max(0.0f, r.PaperWidth - (r.MaxX - r.MinX)));
            frame.Top = std::clamp(Y + MoveOffset.Y, 0.0f, std::max(0.0f, r.PaperHeight - (r.MaxY - r.MinY)));
        }
        canvas.UpdatePreviews();
        return;
    }
    if (Phase == canvastool::Release) {
        GridPoint gridShift;
        ZahyouPoint shift;
        if (r.ExistFlg) {
            gridShift = {int16_t(MoveGridMin.X - r.MinGridX), int16_t(MoveGridMin.Y - r.MinGridY)};
            shift = {14.0f * gridShift.X, GridPitchY * gridShift.Y};
        } else {
            shift = {frame.Left - r.MinX, frame.Top - r.MinY};
        }
        canvas.HidePreviews();
        modEditObject::MoveAisomeZu(gridShift, shift);
        GetObjectRange();
        m_editor.Redraw(true);
        m_editor.DragFlg = false;
        m_editor.StatusText(QString());
        m_editor.setMousePointer(0);
    }
}
