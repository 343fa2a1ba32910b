// The tools that put one object on one lattice point with one click, and the
// fan tool, which also turns the symbol of the fan already drawn.
#include "drawing/editor/CanvasTools.h"
#include "drawing/editor/frmCanvasMain.h"

#include "drawing/edit/modEditObject.h"
#include "platform/ui/MsgBox.h"

#include <utility>

using namespace modCanvas;

PointTool::PointTool(frmCanvasMain &editor, Place place, QString firstLine)
    : CanvasTool(editor), m_place(std::move(place)), m_firstLine(std::move(firstLine))
{
}

void PointTool::Mouse(int16_t Button, float X, float Y, int16_t Phase)
{
    if (Phase != canvastool::Press || Button != canvastool::Left)
        return;
    const frmCanvasMain::Snapped p = frmCanvasMain::SnapGridPoint(X, Y);
    if (!m_firstLine.isEmpty() && !m_editor.ConfirmKeiroClear(p.X, p.Y, p.X, p.Y, m_firstLine))
        return;
    m_place(p.X, p.Y, p.X, p.Y);
    m_editor.Redraw(true);
}

namespace {

bool askTurn()
{
    return ui::MsgBox(QStringLiteral("シンボルの向きを変更しますか?"),
                      ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton1) == ui::vbYes;
}

template <class Obj>
bool inBox(const Obj &o, float X, float Y)
{
    return o.Left <= X && X <= o.Right && o.Top <= Y && Y <= o.Bottom;
}

} // namespace

void FanTool::Mouse(int16_t Button, float X, float Y, int16_t Phase)
{
    if (Phase == canvastool::Move) {
        FanMagariIndex = 0;
        FanKyokubuIndex = 0;
        if (FanCount < 1)
            return;
        for (int32_t i = 1; i <= gMagari.UBound(); ++i)
            if (gMagari[i].MagariSyurui == MagariSyurui::Fan && inBox(gMagari[i], X, Y)) {
                FanMagariIndex = i;
                return;
            }
        for (int32_t i = 1; i <= gKyokubuTeikou.UBound(); ++i)
            if (gKyokubuTeikou[i].KyokubuTeikouSyurui == KyokubuTeikouSyuruiFan && inBox(gKyokubuTeikou[i], X, Y)) {
                FanKyokubuIndex = i;
                return;
            }
        return;
    }
    if (Phase != canvastool::Press || Button != canvastool::Left)
        return;
    // The hover indices may be stale after an edit by another tool.
    if (FanMagariIndex > gMagari.UBound())
        FanMagariIndex = 0;
    if (FanKyokubuIndex > gKyokubuTeikou.UBound())
        FanKyokubuIndex = 0;
    if (FanMagariIndex != 0) {
        if (askTurn()) {
            std::swap(gMagari[FanMagariIndex].Direction[0], gMagari[FanMagariIndex].Direction[1]);
            m_editor.Redraw(true);
        }
        return;
    }
    if (FanKyokubuIndex != 0) {
        if (askTurn()) {
            int16_t &d = gKyokubuTeikou[FanKyokubuIndex].Direction;
            static constexpr int16_t turned[7] = {0, 4, 3, 2, 1, 6, 5};
            if (d >= 1 && d <= 6)
                d = turned[d];
            m_editor.Redraw(true);
        }
        return;
    }
    const frmCanvasMain::Snapped p = frmCanvasMain::SnapGridPoint(X, Y);
    if (!m_editor.ConfirmKeiroClear(p.X, p.Y, p.X, p.Y,
                                    QStringLiteral("この位置にファンを設定すると現在の経路が無効になります。")))
        return;
    modEditObject::HaichiFan(p.X, p.Y, p.X, p.Y);
    m_editor.Redraw(true);
}
