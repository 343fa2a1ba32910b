// The white input panel of the fitting dialog. Besides holding the cells'
// captions and the figure, it draws the read-only cells: a black frame filled
// light yellow with the cell's value, in place of the hidden entry box.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

#include <array>

namespace fitting {

class InputPanel : public QWidget
{
    Q_OBJECT

public:
    explicit InputPanel(QWidget *parent = nullptr);

    // Draws cell i as a read-only box at rect (panel coordinates) with text,
    // centred over textWidth pixels or right-aligned in it.
    void setBox(int i, const QRect &rect, const QString &text, bool centred, int textWidth);
    void clearBox(int i);
    // Clears every drawn box.
    void clearDrawing();
    bool hasBox(int i) const { return m_boxes[size_t(i)].drawn; }
    QString boxText(int i) const { return m_boxes[size_t(i)].text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Box
    {
        bool drawn = false;
        QRect rect;
        QString text;
        bool centred = false;
        int textWidth = 0;
    };
    std::array<Box, 16> m_boxes;
};

} // namespace fitting
