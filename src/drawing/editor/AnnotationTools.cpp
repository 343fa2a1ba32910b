// The annotation tools: section marks (added by a click, their text moved
// with a leader line), dimension labels (dragged out from an object, their
// text moved), free texts (typed in place, moved) and general lines.
#include "drawing/editor/CanvasTools.h"
#include "drawing/editor/frmCanvasMain.h"
#include "drawing/editor/frmCanvasTool.h"

#include "drawing/edit/modEditObject.h"
#include "drawing/render/clsCanvas.h"
#include "foundation/modPublic.h"
#include "platform/ui/Application.h"
#include "platform/ui/TextEntry.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

using namespace modCanvas;

namespace {

const QString X_ = QStringLiteral("X");
const QString Y_ = QStringLiteral("Y");

template <class Obj>
bool inBox(const Obj &o, float X, float Y)
{
    return o.Left <= X && X <= o.Right && o.Top <= Y && Y <= o.Bottom;
}

// The first object whose box holds the pointer (`inside`), 0 for none.
template <class Array, class Inside>
int16_t boxUnder(const Array &array, Inside inside)
{
    for (int32_t i = 1; i <= array.UBound(); ++i)
        if (inside(array[i]))
            return int16_t(i);
    return 0;
}

// The hover of the tools that move a text box: `index` becomes the first
// object whose box holds the pointer (0: none), shown with the four-way
// pointer and `text`, or the default pointer and no text. It acts on moves
// outside a drag only, and says so; at every call an index that the array
// has lost since (it shrank) counts as none.
template <class Array, class Inside>
bool hoverBox(frmCanvasMain &editor, int16_t &index, const Array &array, int16_t Phase, Inside inside,
              const QString &text)
{
    if (index > array.UBound())
        index = 0;
    if (Phase != canvastool::Move || editor.DragFlg)
        return false;
    index = boxUnder(array, inside);
    editor.setMousePointer(index ? 5 : 0);
    editor.StatusText(index ? text : QString());
    return true;
}

// The drag of an object's box (a section mark's, a free text's) starts: the
// frame on the box, `offset` from the press to its top-left corner.
template <class Obj>
void grabBox(frmCanvasMain &editor, const Obj &o, float X, float Y, ZahyouPoint &offset)
{
    editor.DragFlg = true;
    offset = {o.Left - X, o.Top - Y};
    editor.picMain->shpTemp = {true, o.Left, o.Top, o.Right - o.Left, o.Bottom - o.Top, LineColor[8]};
}

// A right press or Escape during the drag: the previews go and the object
// stays where it was. False when no drag was under way.
bool cancelDrag(frmCanvasMain &editor)
{
    if (!editor.DragFlg)
        return false;
    editor.picMain->HidePreviews();
    editor.DragFlg = false;
    editor.setMousePointer(0);
    return true;
}

// The box takes the frame's place; its size stays.
template <class Obj>
void dropBox(Obj &o, const PreviewRect &frame)
{
    o.Left = frame.Left;
    o.Top = frame.Top;
    o.Right = frame.Left + frame.Width;
    o.Bottom = frame.Top + frame.Height;
}

void endFeedback(frmCanvasMain &editor)
{
    editor.picMain->HidePreviews();
    editor.DragFlg = false;
    editor.StatusText(QString());
    editor.setMousePointer(0);
}

} // namespace

// ---------------------------------------------------------------- section marks

void KukanKigouTool::Mouse(int16_t Button, float X, float Y, int16_t Phase)
{
    CanvasView &canvas = *m_editor.picMain;
    if (hoverBox(
            m_editor, KukanKigouIndex, gKukanKigou, Phase,
            [&](const ObjKukanKigou &o) { return inBox(o, X, Y); },
            QStringLiteral("区間記号を移動します...")))
        return;
    if (Phase == canvastool::Press && Button == canvastool::Left) {
        if (KukanKigouIndex == 0) {
            modEditObject::HaichiKukanKigou(X, Y, X, Y);
            return;
        }
        const ObjKukanKigou &mark = gKukanKigou[KukanKigouIndex];
        grabBox(m_editor, mark, X, Y, KukanKigouOffset);
        canvas.linTemp = {true, GetGridZahyou(X_, mark.GridX, true), GetGridZahyou(Y_, mark.GridY, true),
                          mark.Left + (mark.Right - mark.Left) / 2, mark.Top + (mark.Bottom - mark.Top) / 2,
                          LineColor[8]};
        canvas.UpdatePreviews();
        m_editor.setMousePointer(0);
        return;
    }
    if (Phase == canvastool::Press && Button == canvastool::Right) {
        cancelDrag(m_editor);
        return;
    }
    if (!m_editor.DragFlg || KukanKigouIndex == 0)
        return;
    PreviewRect &box = canvas.shpTemp;
    if (Phase == canvastool::Move) {
        const float L = X + KukanKigouOffset.X;
        const float T = Y + KukanKigouOffset.Y;
        box.Left = L < 0 ? 0 : std::min(L, PaperWidth - box.Width / 2);
        box.Top = T < 0 ? 0 : std::min(T, PaperHeight - box.Height / 2);
        canvas.linTemp.X2 = box.Left + box.Width / 2;
        canvas.linTemp.Y2 = box.Top + box.Height / 2;
        canvas.UpdatePreviews();
        return;
    }
    if (Phase == canvastool::Release) {
        ObjKukanKigou &mark = gKukanKigou[KukanKigouIndex];
        dropBox(mark, box);
        mark.TextX = mark.Left - m_editor.TextWidth(QStringLiteral("W")) / 2
                     + m_editor.TextHeight(QStringLiteral("f")) / 2;
        mark.TextY = mark.Top;
        m_editor.Redraw(true);
        endFeedback(m_editor);
    }
}

// ---------------------------------------------------------------- dimension labels

void SunpouTool::Mouse(int16_t Button, float X, float Y, int16_t Phase)
{
    CanvasView &canvas = *m_editor.picMain;
    PreviewLine &leader = canvas.linTemp;
    PreviewRect &frame = canvas.shpTemp;
    auto clampX = [](float x) { return std::clamp(x, 5.0f, PaperWidth - 5); };
    auto clampY = [](float y) { return std::clamp(y, 0.0f, PaperHeight); };
    auto onText = [&](const ObjSunpou &s) {
        return s.TextLeft <= X && X <= s.TextRight && s.TextTop <= Y && Y <= s.TextBottom;
    };
    if (hoverBox(m_editor, SunpouIndex, gSunpou, Phase, onText, QStringLiteral("文字列を移動します...")))
        return;
    if (Phase == canvastool::Press) {
        if (Button == canvastool::Right) {
            m_editor.DragFlg = false;
            canvas.HidePreviews();
            return;
        }
        if (Button != canvastool::Left)
            return;
        // The label is the one whose text lies under the pointer now: the
        // last hover's may belong to the drawing shown before a system
        // switch made while the pointer rested.
        SunpouIndex = boxUnder(gSunpou, onText);
        m_editor.DragFlg = true;
        m_grabbed = SunpouIndex != 0;
        if (!m_grabbed) {
            leader = {true, X, Y, X, Y, LineColor[8]};
            const float f = m_editor.TextHeight(QStringLiteral("f"));
            frame = {false, X, Y - f, 10 * m_editor.TextWidth(QStringLiteral("W")), 2 * f, LineColor[8]};
        } else {
            const ObjSunpou &s = gSunpou[SunpouIndex];
            SunpouOffset = {s.X2 - X, s.Y2 - Y};
            leader = {true, s.X1, s.Y1, s.X2, s.Y2, LineColor[8]};
            frame = {true, s.TextLeft, s.TextTop, s.TextRight - s.TextLeft, s.TextBottom - s.TextTop, LineColor[8]};
        }
        canvas.UpdatePreviews();
        return;
    }
    if (Phase == canvastool::Move) {
        if (m_grabbed) {
            leader.X2 = clampX(X + SunpouOffset.X);
            leader.Y2 = clampY(Y + SunpouOffset.Y);
        } else {
            leader.X2 = clampX(X);
            leader.Y2 = clampY(Y);
        }
        frame.Left = leader.X1 > leader.X2 ? leader.X2 - frame.Width : leader.X2;
        frame.Top = leader.Y2 - frame.Height / 2;
        frame.Visible = true;
        canvas.UpdatePreviews();
        return;
    }
    if (Phase != canvastool::Release)
        return;
    if (Button == canvastool::Left && m_editor.DragFlg) {
        m_editor.DragFlg = false;
        if (m_grabbed) {
            gSunpou[SunpouIndex].X2 = leader.X2;
            gSunpou[SunpouIndex].Y2 = leader.Y2;
            m_editor.Redraw(true);
        } else if (leader.X1 != leader.X2 || leader.Y1 != leader.Y2) {
            VbArray<HitObject> hits;
            m_editor.GetObjectInRect(leader.X1 - 7, leader.Y1 - GridPitchY / 2, leader.X1 + 7,
                                     leader.Y1 + GridPitchY / 2, hits);
            const PreviewLine placed = leader;
            canvas.HidePreviews();
            modEditObject::HaichiSunpou(placed.X1, placed.Y1, placed.X2, placed.Y2, hits);
        }
    }
    endFeedback(m_editor);
}

// ---------------------------------------------------------------- free texts

TextTool::TextTool(frmCanvasMain &editor) : CanvasTool(editor)
{
    m_editor.txtTemp->installEventFilter(this);
}

void TextTool::Mouse(int16_t Button, float X, float Y, int16_t Phase)
{
    CanvasView &canvas = *m_editor.picMain;
    PreviewRect &frame = canvas.shpTemp;
    if (hoverBox(m_editor, TextIndex, gText, Phase, [&](const ObjText &o) { return inBox(o, X, Y); },
                 QStringLiteral("文字列を移動します...")))
        return;
    if (Phase == canvastool::Press && Button == canvastool::Left) {
        if (TextIndex != 0) {
            grabBox(m_editor, gText[TextIndex], X, Y, TextOffset);
            canvas.UpdatePreviews();
            m_editor.setMousePointer(0);
            return;
        }
        // The box at the press, kept one "W" from the right edge and one
        // "f" from the bottom.
        QLineEdit *box = m_editor.txtTemp;
        const QSize size = m_editor.FitTextBox(box);
        X = std::min(X, PaperWidth - m_editor.TextWidth(QStringLiteral("W")));
        Y = std::min(Y, PaperHeight - m_editor.TextHeight(QStringLiteral("f")));
        m_boxAt = {X, Y};
        box->setGeometry(QRect(canvas.Picture.toDevice({X, Y}), size));
        QCoreApplication::processEvents();
        box->show();
        box->setFocus();
        return;
    }
    if (Phase == canvastool::Press && Button == canvastool::Right) {
        if (!cancelDrag(m_editor))
            m_editor.txtTemp->hide();
        return;
    }
    if (!m_editor.DragFlg)
        return;
    if (Phase == canvastool::Move) {
        frame.Left = std::clamp(X + TextOffset.X, 0.0f, PaperWidth - 5);
        frame.Top = std::clamp(Y + TextOffset.Y, 0.0f, PaperHeight - 5);
        canvas.UpdatePreviews();
        return;
    }
    if (Phase == canvastool::Release && TextIndex != 0) {
        dropBox(gText[TextIndex], frame);
        m_editor.Redraw(true);
        endFeedback(m_editor);
    }
}

void TextTool::txtTemp_Enter()
{
    QLineEdit *box = m_editor.txtTemp;
    const QString trimmed = box->text().trimmed();
    if (!trimmed.isEmpty()) {
        // The box takes no more than its limit as the user types or
        // pastes; this only guards a text that was set with more.
        const int32_t limit = ui::textEntryByteLimit(box);
        if (modPublic::AnsiLenB(trimmed) > limit)
            box->setText(modPublic::CutStringB(trimmed, limit));
        if (AddObject(Syurui::Text)) {
            const QString text = box->text().trimmed();
            ObjText &t = gText.Last();
            t.Left = float(m_boxAt.x());
            t.Top = float(m_boxAt.y());
            t.Right = t.Left + m_editor.TextWidth(text);
            t.Bottom = t.Top + m_editor.TextHeight(text);
            t.Text = text;
            m_editor.Redraw(true);
            modCanvas::Host().RefreshToolButton();
        }
    }
    box->hide();
}

bool TextTool::eventFilter(QObject *watched, QEvent *event)
{
    return ui::guardedOr(true, [&] {
        QLineEdit *box = m_editor.txtTemp;
        if (watched != box)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            box->setText(box->text().trimmed());
            box->selectAll();
            break;
        case QEvent::FocusOut:
            box->hide();
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Only an open box stores its text, at the place it was
                // opened in the drawing it was opened on.
                if (box->isVisible())
                    m_editor.Act([this] { txtTemp_Enter(); });
                return true;
            }
            if (key == Qt::Key_Escape) {
                box->hide();
                return true;
            }
            break;
        }
        default: break;
        }
        return false;
    });
}

// ---------------------------------------------------------------- general lines

void IppanSenTool::Mouse(int16_t Button, float X, float Y, int16_t Phase)
{
    CanvasView &canvas = *m_editor.picMain;
    PreviewLine &line = canvas.linTemp;
    X = std::clamp(X, 0.0f, PaperWidth);
    Y = std::clamp(Y, 0.0f, PaperHeight);
    if (Phase == canvastool::Press) {
        if (Button == canvastool::Left) {
            m_editor.DragFlg = true;
            line = {true, X, Y, X, Y, LineColor[8]};
        } else if (Button == canvastool::Right) {
            m_editor.DragFlg = false;
            line.Visible = false;
        }
        canvas.UpdatePreviews();
        return;
    }
    if (Phase == canvastool::Move) {
        if (m_editor.DragFlg) {
            line.X2 = X;
            line.Y2 = Y;
            canvas.UpdatePreviews();
        }
        return;
    }
    if (Phase != canvastool::Release)
        return;
    line.Visible = false;
    canvas.UpdatePreviews();
    if (Button == canvastool::Left && m_editor.DragFlg && (line.X1 != line.X2 || line.Y1 != line.Y2)) {
        m_editor.DragFlg = false;
        float x1 = line.X1, y1 = line.Y1, x2 = line.X2, y2 = line.Y2;
        if (x1 > x2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        } else if (x1 == x2 && y1 > y2) {
            std::swap(y1, y2);
        }
        if (AddObject(Syurui::IppanSen)) {
            ObjIppanSen &o = gIppanSen.Last();
            o.X1 = x1;
            o.Y1 = y1;
            o.X2 = x2;
            o.Y2 = y2;
            m_editor.Redraw(true);
            modCanvas::Host().RefreshToolButton();
        }
    }
    m_editor.DragFlg = false;
}
