#include "fitting/InputPanel.h"

#include <QPainter>

namespace fitting {

namespace {

// &HB3FFFF, the back colour of read-only cells and locked grid cells.
const QColor kReadOnlyBack(0xFF, 0xFF, 0xB3);

} // namespace

InputPanel::InputPanel(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void InputPanel::setBox(int i, const QRect &rect, const QString &text, bool centred, int textWidth)
{
    m_boxes[size_t(i)] = Box{true, rect, text, centred, textWidth};
    update();
}

void InputPanel::clearBox(int i)
{
    m_boxes[size_t(i)] = Box{};
    update();
}

void InputPanel::clearDrawing()
{
    m_boxes.fill(Box{});
    update();
}

void InputPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (const Box &box : m_boxes) {
        if (!box.drawn)
            continue;
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.rect.adjusted(0, 0, -1, -1));
        painter.fillRect(box.rect.adjusted(1, 1, -1, -1), kReadOnlyBack);
        if (box.text.isEmpty())
            continue;
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::Text));
        // The text starts four pixels from the box's left edge, two below its top.
        const QRect textRect(box.rect.left() + 4, box.rect.top() + 2, box.textWidth, box.rect.height() - 2);
        const Qt::Alignment align = (box.centred ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignTop;
        painter.drawText(textRect, int(align), box.text.trimmed());
    }
}

} // namespace fitting
