// The Qt parts inside the grid control (private to it): the table view that
// scrolls and hosts the cell editor, the header that paints header cells with
// their captions and borders, and the delegate that paints data cells by
// their type. All interaction is passed on to Spread, which owns the state.
#pragma once

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

namespace spread {

class Spread;

// The drop-down button at the right end of a combo cell, for the cell's
// rectangle in the view (its last pixel column and row carry the grid lines).
QRect comboButtonRect(const QRect &cellRect);

class SpreadView : public QTableView
{
    Q_OBJECT
public:
    explicit SpreadView(Spread *grid);

    // Recomputes header sizes and scroll ranges now.
    void relayout() { updateGeometries(); }
    // (col, row) of a viewport point; -1 outside the cells.
    void cellAt(const QPoint &viewportPos, int32_t &col, int32_t &row) const;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Spread *m_grid;
};

class SpreadHeader : public QHeaderView
{
    Q_OBJECT
public:
    SpreadHeader(Qt::Orientation orientation, Spread *grid, QWidget *parent);

    // Height of the column headers / width of the row headers; 0 computes it
    // from the captions.
    void setExtent(int pixels);
    int computedExtent() const;
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool onResizeHandle(const QPoint &pos) const;
    void cellOf(const QPoint &pos, int32_t &col, int32_t &row) const;

    Spread *m_grid;
    int m_extent = 0;
    bool m_resizing = false;
};

class SpreadDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit SpreadDelegate(Spread *grid);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    Spread *m_grid;
};

// Paints a header cell (also the corner) as the grid shows it.
void paintHeaderCell(const Spread *grid, QPainter *painter, const QRect &rect, int32_t col, int32_t row);

// The text a cell whose text area is `width` pixels wide shows of `text`: a
// number wider than that area becomes "#" marks that fill it (at least one);
// a number that fits only without its padding blanks loses them; any other
// text is kept, and clipped by the cell as text is.
QString fitNumberToCell(const QString &text, const QFontMetrics &metrics, int width);

// Pixels between a cell's edges (with its grid line) and its text area.
inline constexpr int kCellTextInset = 7;

} // namespace spread
