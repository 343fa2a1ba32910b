// The canvas of the editor: the view laid out for the window, the page and
// the zoom level, scrolling, the mouse dispatch to the current tool, the
// selection mode with its back buffer, and the steps the tools share.
#include "drawing/editor/frmCanvasMain.h"

#include "drawing/editor/CanvasTool.h"
#include "drawing/editor/frmCanvasTool.h"
#include "drawing/render/clsCanvas.h"
#include "grid/modPublic_Controls.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TextEntry.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

using namespace modCanvas;

namespace {

// The nearest whole number, a half to the even one.
int R(double value)
{
    return int(std::nearbyint(value));
}

const QString X = QStringLiteral("X");
const QString Y = QStringLiteral("Y");

} // namespace

void frmCanvasMain::ResizeCanvas()
{
    const double Z = std::pow(2.0, ZoomLevel);
    const int zw = R(Z * R(PaperWidth));
    const int zh = R(Z * R(PaperHeight));
    // The two lines above the status bar take the area's last two rows
    // that the status bar leaves visible.
    const int areaHeight =
        std::min(m_canvasArea->height(), m_canvasArea->mapFrom(this, QPoint(0, StBarMain->y())).y());
    linStatusBlack->setGeometry(0, areaHeight - 2, m_canvasArea->width(), 1);
    linStatusWhite->setGeometry(0, areaHeight - 1, m_canvasArea->width(), 1);
    int aw = m_canvasArea->width();
    int ah = areaHeight - 2;
    const int sw = sclvMain->sizeHint().width();
    const int sh = sclhMain->sizeHint().height();
    int cw = 0;
    int ch = 0;
    if (ah < zh) {
        aw -= sw;
        if (aw < zw) {
            cw = aw;
            ah -= sh;
        } else {
            cw = zw;
        }
        ch = ah;
    } else if (aw < zw) {
        ah -= sh;
        if (ah < zh) {
            aw -= sw;
            ch = ah;
        } else {
            ch = zh;
        }
        cw = aw;
    } else {
        cw = zw;
        ch = zh;
    }
    cw = std::max(cw, 0);
    ch = std::max(ch, 0);
    picMain->setGeometry(0, 0, cw, ch);
    sclvMain->setGeometry(cw, 0, sw, ch);
    sclhMain->setGeometry(0, ch, cw, sh);

    const int vw = cw;
    const int vh = ch;
    const double unitsPerPixelX = double(PaperWidth) / zw;
    const double unitsPerPixelY = double(PaperHeight) / zh;

    // The bars keep their relative place when the range changes; writing
    // their range must not scroll (the flag stands in for the bar's Tag).
    m_layingOut = true;
    double top = 0;
    if (vh < zh) {
        const int oldMax = sclvMain->maximum();
        const int oldValue = sclvMain->value();
        sclvMain->setSingleStep(R(GridPitchY * Z));
        sclvMain->setPageStep(std::max(1, R(vh / 2.0)));
        sclvMain->setMaximum(zh - vh);
        if (oldMax != 0)
            sclvMain->setValue(R(double(sclvMain->maximum()) * oldValue / oldMax));
        top = sclvMain->value() * unitsPerPixelY;
        sclvMain->show();
    } else {
        sclvMain->hide();
    }
    double left = 0;
    if (vw < zw) {
        const int oldMax = sclhMain->maximum();
        const int oldValue = sclhMain->value();
        sclhMain->setSingleStep(R(14 * Z));
        sclhMain->setPageStep(std::max(1, R(vw / 2.0)));
        sclhMain->setMaximum(zw - vw);
        if (oldMax != 0)
            sclhMain->setValue(R(double(sclhMain->maximum()) * oldValue / oldMax));
        left = sclhMain->value() * unitsPerPixelX;
        sclhMain->show();
    } else {
        sclhMain->hide();
    }
    m_layingOut = false;

    CanvasSurface &picture = picMain->Picture;
    picture.resize(std::max(vw, 1), std::max(vh, 1));
    picture.setScale(left, top, std::max(vw, 1) * unitsPerPixelX, std::max(vh, 1) * unitsPerPixelY);
    const CanvasFont &font = gCanvas().Font;
    picture.setFont(font.Name, font.Size * Z, font.Bold, font.Italic);
}

void frmCanvasMain::scrollChanged(QScrollBar *bar)
{
    if (m_layingOut)
        return;
    CanvasSurface &picture = picMain->Picture;
    const double Z = std::pow(2.0, ZoomLevel);
    if (bar == sclhMain)
        picture.setScale(bar->value() * double(PaperWidth) / R(Z * R(PaperWidth)), picture.ScaleTop(),
                         picture.ScaleWidth(), picture.ScaleHeight());
    else
        picture.setScale(picture.ScaleLeft(), bar->value() * double(PaperHeight) / R(Z * R(PaperHeight)),
                         picture.ScaleWidth(), picture.ScaleHeight());
    Redraw(false);
    RedrawPendingFlg = false;
}

void frmCanvasMain::scrollMoved(QScrollBar *bar)
{
    if (m_layingOut)
        return;
    // While the thumb is dragged the quick picture follows it; the full one
    // comes with the next mouse move or when the thumb is let go.
    QuickDrawFlg = true;
    scrollChanged(bar);
    RedrawPendingFlg = true;
}

void frmCanvasMain::sclMain_GotFocus()
{
    // A free text belongs where its box was opened in the drawing; once the
    // drawing scrolls under the box, Enter would store it out of sight. The
    // bar ends the box as leaving it does: the entry is dropped and the box
    // keeps its text for its next opening.
    if (txtTemp->isVisible())
        txtTemp->hide();
}

void frmCanvasMain::Redraw(bool busyPointer)
{
    gCanvas().Redraw(picMain->Picture, true, busyPointer);
}

CanvasTool *frmCanvasMain::Tool(int16_t type) const
{
    if (type < 0 || type >= int16_t(m_tools.size()))
        return nullptr;
    return m_tools[size_t(type)].get();
}

void frmCanvasMain::picMain_Mouse(int16_t Button, float X_, float Y_, int16_t Phase)
{
    if (Phase == canvastool::Move) {
        TakeActivationFromPalette();
        StBarMain->setPanelText(QStringLiteral("Zahyou"), QStringLiteral("X=%1,Y=%2")
                                                              .arg(GetGridNo(X, X_, false))
                                                              .arg(GetGridNo(Y, Y_, false)));
        if (RedrawPendingFlg) {
            Redraw(true);
            RedrawPendingFlg = false;
        }
    }
    CanvasTool *tool = Tool(CurrentToolType);
    if (!tool || m_dispatching)
        return;
    struct Dispatching
    {
        bool &flag;
        ~Dispatching() { flag = false; }
    } dispatching{m_dispatching};
    m_dispatching = true;
    // A press or a release ends what a tool does to the drawing and its rows;
    // a move only shows the gesture under way.
    if (Phase == canvastool::Move)
        tool->Mouse(Button, X_, Y_, Phase);
    else
        Act([&] { tool->Mouse(Button, X_, Y_, Phase); });
}

void frmCanvasMain::EndGesture()
{
    if (DragFlg && !m_dispatching)
        picMain_Mouse(canvastool::Right, 0, 0, canvastool::Press);
}

void frmCanvasMain::TakeActivationFromPalette()
{
    if (m_palette && QApplication::activeWindow() == m_palette)
        activateWindow();
}

void frmCanvasMain::DispToolName()
{
    StBarMain->setPanelText(QStringLiteral("Temp"), frmCanvasTool::ToolName(CurrentToolType));
    StBarMain->Refresh();
}

void frmCanvasMain::setSelectModeFlg(bool value)
{
    if (!value)
        ClearSelected();
    m_selectMode = value;
    gCanvas().SelectModeFlg = value;
}

void frmCanvasMain::SaveCanvas()
{
    m_picSave = picMain->Picture.image().copy();
}

void frmCanvasMain::RestoreCanvas()
{
    if (m_picSave.size() == picMain->Picture.image().size())
        picMain->Picture.setImage(m_picSave);
    picMain->Picture.Refresh();
}

void frmCanvasMain::HighlightSelected()
{
    setSelectModeFlg(true);
    SaveCanvas();
    Redraw(true);
}

void frmCanvasMain::EndHighlight(bool changed)
{
    setSelectModeFlg(false);
    if (changed)
        Redraw(true);
    else
        RestoreCanvas();
}

void frmCanvasMain::setMousePointer(int16_t code)
{
    m_pointer = code;
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (code) {
    case 5: shape = Qt::SizeAllCursor; break;
    case 6: shape = Qt::SizeBDiagCursor; break;
    case 7: shape = Qt::SizeVerCursor; break;
    case 8: shape = Qt::SizeFDiagCursor; break;
    case 10: shape = Qt::UpArrowCursor; break;
    case 11: shape = Qt::WaitCursor; break;
    default: break;
    }
    picMain->setCursor(shape);
}

void frmCanvasMain::StatusText(const QString &text)
{
    prgCanvasMain->hide();
    modPublic::StatusMessage(text, this, StBarMain, nullptr);
}

frmCanvasMain::Snapped frmCanvasMain::SnapGridPoint(float X_, float Y_)
{
    Snapped s;
    s.Grid.X = GetGridNo(X, X_, false);
    s.Grid.Y = GetGridNo(Y, Y_, false);
    if ((s.Grid.X - s.Grid.Y) % 2 != 0)
        s.Grid.Y = s.Grid.Y < GridLineCntY ? int16_t(s.Grid.Y + 1) : int16_t(s.Grid.Y - 1);
    s.X = GetGridZahyou(X, s.Grid.X, false);
    s.Y = GetGridZahyou(Y, s.Grid.Y, false);
    return s;
}

bool frmCanvasMain::ConfirmKeiroClear(float X1, float Y1, float X2, float Y2, const QString &firstLine)
{
    if (Keiro.empty())
        return true;
    const GridPoint P1{GetGridNo(X, X1, false), GetGridNo(Y, Y1, false)};
    const GridPoint P2{GetGridNo(X, X2, false), GetGridNo(Y, Y2, false)};
    if (!IsKeiroCrossed(P1, P2))
        return true;
    if (ui::MsgBox(firstLine + QStringLiteral("\r\nこのまま処理を続けますか?"),
                   ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2) != ui::vbYes)
        return false;
    ClearKeiro();
    return true;
}

float frmCanvasMain::PixelX() const
{
    return float(picMain->Picture.PixelX());
}

float frmCanvasMain::PixelY() const
{
    return float(picMain->Picture.PixelY());
}

float frmCanvasMain::TextWidth(const QString &text)
{
    return float(picMain->Picture.TextWidth(text));
}

float frmCanvasMain::TextHeight(const QString &text)
{
    return float(picMain->Picture.TextHeight(text));
}

QSize frmCanvasMain::FitTextBox(QLineEdit *box)
{
    const CanvasFont &font = gCanvas().Font;
    box->setFont(MapCanvasFont(font.Name, font.Size * std::pow(2.0, ZoomLevel), font.Bold, font.Italic));
    const float W = TextWidth(QStringLiteral("W"));
    const float f = TextHeight(QStringLiteral("f"));
    // Room for the box's byte limit and two more widths of "W"; the box's
    // frame comes on top of the text's height.
    const int32_t limit = ui::textEntryByteLimit(box);
    const int32_t places = limit > 0 ? limit : box->maxLength();
    return {int(std::ceil(W * float(places + 2) / PixelX())), int(std::ceil(f / PixelY())) + 4};
}

PictureScale frmCanvasMain::CanvasScale() const
{
    const CanvasSurface &picture = picMain->Picture;
    return {float(picture.ScaleLeft()), float(picture.ScaleTop()), 1.0 / picture.PixelX(), 1.0 / picture.PixelY()};
}
