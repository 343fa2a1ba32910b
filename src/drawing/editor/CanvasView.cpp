#include "drawing/editor/CanvasView.h"

#include "drawing/editor/CanvasTool.h"
#include "drawing/editor/frmCanvasMain.h"
#include "platform/ui/Application.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

// The pen of feedback drawn in the "not copy pen" mode: every pixel takes
// the inverse of the pen colour, whatever lies under it.
QPen inversePen(int32_t colorRef)
{
    const QColor color(255 - (colorRef & 0xFF), 255 - ((colorRef >> 8) & 0xFF), 255 - ((colorRef >> 16) & 0xFF));
    QPen pen(color, 1, Qt::DotLine);
    pen.setCosmetic(true);
    return pen;
}

} // namespace

int16_t ButtonMask(Qt::MouseButtons buttons)
{
    int16_t mask = 0;
    if (buttons & Qt::LeftButton)
        mask |= canvastool::Left;
    if (buttons & Qt::RightButton)
        mask |= canvastool::Right;
    if (buttons & Qt::MiddleButton)
        mask |= canvastool::Middle;
    return mask;
}

CanvasView::CanvasView(frmCanvasMain &editor, QWidget *parent) : QWidget(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("picMain"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    Picture.setRefreshHandler([this] {
        m_painted = QRect();
        update();
    });
}

QPointF CanvasView::toDrawing(QPointF pixel) const
{
    return {Picture.ScaleLeft() + pixel.x() * Picture.PixelX(), Picture.ScaleTop() + pixel.y() * Picture.PixelY()};
}

QRect CanvasView::lineBounds(const PreviewLine &line) const
{
    if (!line.Visible)
        return {};
    const QPoint a = Picture.toDevice({line.X1, line.Y1});
    const QPoint b = Picture.toDevice({line.X2, line.Y2});
    return QRect(a, b).normalized().adjusted(-2, -2, 2, 2);
}

QRect CanvasView::previewBounds() const
{
    QRect r = lineBounds(linTemp);
    if (shpTemp.Visible) {
        const QPoint a = Picture.toDevice({shpTemp.Left, shpTemp.Top});
        const QPoint b = Picture.toDevice({shpTemp.Left + shpTemp.Width, shpTemp.Top + shpTemp.Height});
        r |= QRect(a, b).normalized().adjusted(-2, -2, 2, 2);
    }
    for (const PreviewLine &line : linKuuchouki)
        r |= lineBounds(line);
    return r;
}

void CanvasView::UpdatePreviews()
{
    const QRect now = previewBounds();
    const QRect dirty = now | m_painted;
    m_painted = now;
    if (!dirty.isEmpty())
        update(dirty);
}

void CanvasView::HidePreviews()
{
    linTemp.Visible = false;
    shpTemp.Visible = false;
    for (PreviewLine &line : linKuuchouki)
        line.Visible = false;
    UpdatePreviews();
}

void CanvasView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect r = event->rect();
    painter.drawImage(r, Picture.image(), r);
    auto drawLine = [&](const PreviewLine &line) {
        if (!line.Visible)
            return;
        painter.setPen(inversePen(line.BorderColor));
        painter.drawLine(Picture.toDevice({line.X1, line.Y1}), Picture.toDevice({line.X2, line.Y2}));
    };
    drawLine(linTemp);
    for (const PreviewLine &line : linKuuchouki)
        drawLine(line);
    if (shpTemp.Visible) {
        painter.setPen(inversePen(shpTemp.BorderColor));
        painter.setBrush(Qt::NoBrush);
        const QPoint a = Picture.toDevice({shpTemp.Left, shpTemp.Top});
        const QPoint b = Picture.toDevice({shpTemp.Left + shpTemp.Width, shpTemp.Top + shpTemp.Height});
        painter.drawRect(QRect(a, b).normalized());
    }
}

// Qt calls the event handlers below itself, not through a connection: each
// runs the editor's procedure inside the error guard, so an error of a
// gesture (a placement that cannot be stored) is reported here and never
// passes through Qt's event delivery.
void CanvasView::mousePressEvent(QMouseEvent *event)
{
    m_eventScreenPos = event->globalPosition().toPoint();
    const QPointF p = toDrawing(event->position());
    ui::guarded([&] {
        m_editor.picMain_Mouse(ButtonMask(event->button()), float(p.x()), float(p.y()), canvastool::Press);
    })();
}

void CanvasView::mouseMoveEvent(QMouseEvent *event)
{
    m_eventScreenPos = event->globalPosition().toPoint();
    const QPointF p = toDrawing(event->position());
    ui::guarded([&] {
        m_editor.picMain_Mouse(ButtonMask(event->buttons()), float(p.x()), float(p.y()), canvastool::Move);
    })();
}

void CanvasView::mouseReleaseEvent(QMouseEvent *event)
{
    m_eventScreenPos = event->globalPosition().toPoint();
    const QPointF p = toDrawing(event->position());
    ui::guarded([&] {
        m_editor.picMain_Mouse(ButtonMask(event->button()), float(p.x()), float(p.y()), canvastool::Release);
    })();
}

void CanvasView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        ui::guarded([this] { m_editor.picMain_Mouse(canvastool::Right, 0, 0, canvastool::Press); })();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CanvasView::focusOutEvent(QFocusEvent *event)
{
    // A gesture the canvas can no longer follow (another window took the
    // focus) ends as Escape ends it, so nothing is left half placed.
    ui::guarded([this] { m_editor.EndGesture(); })();
    QWidget::focusOutEvent(event);
}
