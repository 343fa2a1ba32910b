/*
 * Paints the grid's cells and headers and passes user input on to Spread, which holds the active
 * cell, the selection and the editor. Mouse positions are first turned into grid columns and rows
 * counted from 1, with 0 for a header and -1 for a miss. The view and the headers feed the same
 * Spread handlers, so a drag or click is treated in one place. Painting reads cells from the data
 * and texts from the model at each call. Scrolling and geometry changes end in placeEditor, so
 * that an open editor follows its cell.
 */
#include "platform/spread/SpreadView.h"

#include "platform/spread/Spread.h"
#include "platform/spread/SpreadColor.h"
#include "platform/spread/SpreadTableModel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOptionButton>

#include <algorithm>

namespace spread {

namespace {

// Captions written with CR, LF or CR LF show on several lines.
QString linesOf(QString text)
{
    // The pair must go first: replacing single CRs before it would turn one CR LF into two line
    // breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// A number as the program writes one into a cell: a sign, digits grouped
// by thousands or not, a decimal part.
bool isNumberText(const QString &text)
{
    // Every part of the pattern is optional, so it would also match an empty text or a lone sign;
    // the digit test rules those out. 1,234.50 and .5 pass, while 12,34 and 5. do not.
    static const QRegularExpression number(
        QStringLiteral("^[-+]?(\\d{1,3}(,\\d{3})+|\\d+)?(\\.\\d+)?$"));
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }) &&
           number.match(text).hasMatch();
}

Qt::PenStyle penStyleOf(int16_t style)
{
    switch (style) {
    case BorderStyle::Dash:
        return Qt::DashLine;
    case BorderStyle::Dot:
        return Qt::DotLine;
    default:
        return Qt::SolidLine;
    }
}

void paintBorders(QPainter *painter, const QRect &rect, const SpreadCell &cell)
{
    // The edges are independent bits, so 5 draws left and top. The lines lie on the outermost
    // pixels inside the given rectangle.
    if (cell.borderType == Border::None)
        return;
    QPen pen(toQColor(cell.borderColor));
    pen.setStyle(penStyleOf(cell.borderStyle));
    pen.setWidth(1);
    painter->save();
    painter->setPen(pen);
    const int left = rect.left(), right = rect.right(), top = rect.top(), bottom = rect.bottom();
    if (cell.borderType & Border::Left)
        painter->drawLine(left, top, left, bottom);
    if (cell.borderType & Border::Right)
        painter->drawLine(right, top, right, bottom);
    if (cell.borderType & Border::Top)
        painter->drawLine(left, top, right, top);
    if (cell.borderType & Border::Bottom)
        painter->drawLine(left, bottom, right, bottom);
    painter->restore();
}

Qt::Alignment horizontalAlignment(int16_t hAlign)
{
    if (hAlign == HAlign::Right)
        return Qt::AlignRight;
    if (hAlign == HAlign::Center)
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

Qt::Alignment verticalAlignment(const SpreadCell &cell)
{
    // Only static text cells have a vertical setting of their own: 1 is centred, 2 is bottom, and
    // other values mean top. The remaining types are centred.
    if (cell.cellType != CellType::StaticText)
        return Qt::AlignVCenter;
    if (cell.textAlignVert == 1)
        return Qt::AlignVCenter;
    if (cell.textAlignVert == 2)
        return Qt::AlignBottom;
    return Qt::AlignTop;
}

} // namespace

// ---------------------------------------------------------------- view

SpreadView::SpreadView(Spread *grid) : QTableView(grid), m_grid(grid)
{
    // Qt's own selection, editing and Tab handling are off because Spread does this work itself;
    // left on, both would react to the same key or click.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // The delegate draws the grid lines, in the grid's own colour.
    setShowGrid(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFocusPolicy(Qt::StrongFocus);
    setAutoScroll(false);
}

void SpreadView::cellAt(const QPoint &viewportPos, int32_t &col, int32_t &row) const
{
    const int c = columnAt(viewportPos.x());
    const int r = rowAt(viewportPos.y());
    col = c < 0 ? -1 : c + 1;
    row = r < 0 ? -1 : r + 1;
    // A point beside the last column or below the last row hits no cell, so both numbers become -1
    // and callers never see half a position.
    if (col < 0 || row < 0)
        col = row = -1;
}

bool SpreadView::event(QEvent *event)
{
    // Accepting this event makes Qt deliver the key as an ordinary key press instead of firing a
    // shortcut bound to it. Spread decides which keys the grid claims.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        if (m_grid->viewShortcutOverride(keyEvent)) {
            event->accept();
            return true;
        }
        event->ignore();
        return false;
    }
    return QTableView::event(event);
}

void SpreadView::keyPressEvent(QKeyEvent *event)
{
    m_grid->viewKeyPress(event);
}

// Gives the area of a combo cell's drop button for both painting and hit testing, so that the
// click area matches the picture. The last pixel column and row are left to the grid lines. The
// button takes at most half of the rest: in a cell 21 pixels wide, half of 20 is 10, and the one
// pixel gap leaves a button no wider than 9.
QRect comboButtonRect(const QRect &cellRect)
{
    const QRect rect = cellRect.adjusted(0, 0, -1, -1);
    const int buttonWidth = std::min(Spread::ComboButtonWidth, rect.width() / 2);
    return QRect(rect.right() - buttonWidth + 1, rect.top() + 1, buttonWidth - 1, rect.height() - 2);
}

void SpreadView::mousePressEvent(QMouseEvent *event)
{
    // Keys are handled by the view, so it takes the focus before Spread reacts to the press.
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    int32_t col, row;
    const QPoint point = event->position().toPoint();
    cellAt(point, col, row);
    // Only the position is tested, not the cell type, so this can be true for a cell without a
    // button. The checks on col and row come first because -1 would give no usable model index.
    const bool onComboButton =
        col > 0 && row > 0 && comboButtonRect(visualRect(model()->index(row - 1, col - 1))).contains(point);
    m_grid->viewMousePress(event, col, row, onComboButton);
}

void SpreadView::mouseMoveEvent(QMouseEvent *event)
{
    int32_t col, row;
    cellAt(event->position().toPoint(), col, row);
    m_grid->viewMouseMove(event, col, row);
}

void SpreadView::mouseReleaseEvent(QMouseEvent *event)
{
    int32_t col, row;
    cellAt(event->position().toPoint(), col, row);
    m_grid->viewMouseRelease(event, col, row);
}

void SpreadView::mouseDoubleClickEvent(QMouseEvent *event)
{
    int32_t col, row;
    cellAt(event->position().toPoint(), col, row);
    m_grid->viewDoubleClick(event, col, row);
}

void SpreadView::scrollContentsBy(int dx, int dy)
{
    // The base class has to scroll first; the editor is then placed by the new cell positions.
    QTableView::scrollContentsBy(dx, dy);
    m_grid->placeEditor();
}

void SpreadView::updateGeometries()
{
    QTableView::updateGeometries();
    m_grid->placeEditor();
}

bool SpreadView::focusNextPrevChild(bool next)
{
    // With ProcessTab on, Tab and Shift+Tab move one column right or left, and returning true
    // tells Qt that the focus has been dealt with. Otherwise the focus leaves the grid as usual.
    if (m_grid->ProcessTab()) {
        m_grid->moveActiveBy(next ? 1 : -1, 0, false, next ? Key::Tab : Key::Tab);
        return true;
    }
    return QTableView::focusNextPrevChild(next);
}

void SpreadView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    m_grid->placeEditor();
    Q_EMIT m_grid->ViewResize();
}

// ---------------------------------------------------------------- header

SpreadHeader::SpreadHeader(Qt::Orientation orientation, Spread *grid, QWidget *parent)
    : QHeaderView(orientation, parent), m_grid(grid)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    // Only column widths can be dragged. The minimum size of 0 below lets a section shrink to
    // nothing instead of stopping at the style's minimum.
    setSectionResizeMode(orientation == Qt::Horizontal ? QHeaderView::Interactive : QHeaderView::Fixed);
    setMinimumSectionSize(0);
}

void SpreadHeader::setExtent(int pixels)
{
    // A positive value fixes the header's height or width; 0 or less returns to the computed size
    // in sizeHint.
    m_extent = pixels;
    updateGeometry();
}

int SpreadHeader::computedExtent() const
{
    const QFontMetrics metrics(font());
    const SpreadData &grid = m_grid->data();
    if (orientation() == Qt::Horizontal) {
        // The caption with the most lines sets the height, the corner cell included: two lines in
        // a font 15 pixels high give 2 * 15 + 6 = 36.
        int lines = 1;
        for (int32_t c = 0; c <= grid.maxCols(); ++c)
            lines = std::max<int>(lines, linesOf(grid.cell(c, 0).text).count(QLatin1Char('\n')) + 1);
        return lines * metrics.height() + 6;
    }
    // The text of the last row stands in for all the row numbers, as the one taken to be widest.
    // Captions are then measured line by line, and the result is never below 32. The loop visits
    // every row, so the cost grows with the grid.
    int width = metrics.horizontalAdvance(m_grid->m_model->displayText(0, grid.maxRows())) + 12;
    for (int32_t r = 0; r <= grid.maxRows(); ++r) {
        const QString &caption = grid.cell(0, r).text;
        if (!caption.isEmpty())
            for (const QString &line : linesOf(caption).split(QLatin1Char('\n')))
                width = std::max(width, metrics.horizontalAdvance(line) + 12);
    }
    return std::max(width, 32);
}

QSize SpreadHeader::sizeHint() const
{
    QSize hint = QHeaderView::sizeHint();
    const int extent = m_extent > 0 ? m_extent : computedExtent();
    if (orientation() == Qt::Horizontal)
        hint.setHeight(extent);
    else
        hint.setWidth(extent);
    return hint;
}

void SpreadHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (orientation() == Qt::Horizontal)
        paintHeaderCell(m_grid, painter, rect, logicalIndex + 1, 0);
    else
        paintHeaderCell(m_grid, painter, rect, 0, logicalIndex + 1);
}

bool SpreadHeader::onResizeHandle(const QPoint &pos) const
{
    // The mode of section 0 is taken as the mode of all the columns.
    if (orientation() != Qt::Horizontal || sectionResizeMode(0) == QHeaderView::Fixed)
        return false;
    const int index = logicalIndexAt(pos);
    if (index < 0)
        return false;
    const int start = sectionViewportPosition(index);
    const int end = start + sectionSize(index);
    // A border can be gripped from both sides. With columns meeting at x = 50, x = 48 is near the
    // end of the first and x = 52 near the start of the second. The left edge of the first column
    // is no handle, as no column lies before it.
    return std::abs(pos.x() - end) <= 3 || (index > 0 && std::abs(pos.x() - start) <= 3);
}

void SpreadHeader::cellOf(const QPoint &pos, int32_t &col, int32_t &row) const
{
    const int index = logicalIndexAt(pos);
    if (orientation() == Qt::Horizontal) {
        col = index < 0 ? -1 : index + 1;
        row = index < 0 ? -1 : 0;
    } else {
        row = index < 0 ? -1 : index + 1;
        col = index < 0 ? -1 : 0;
    }
}

void SpreadHeader::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && onResizeHandle(event->position().toPoint())) {
        // The flag sends the following moves and the release to the base class as well, so that Qt
        // sees the whole resize and Spread sees none of it.
        m_resizing = true;
        QHeaderView::mousePressEvent(event);
        return;
    }
    // The focus goes to the view, not the header, because the view passes the keys on to Spread.
    if (!m_grid->m_view->hasFocus())
        m_grid->m_view->setFocus(Qt::MouseFocusReason);
    int32_t col, row;
    cellOf(event->position().toPoint(), col, row);
    m_grid->viewMousePress(event, col, row);
}

void SpreadHeader::mouseMoveEvent(QMouseEvent *event)
{
    // Moves without a button also go to the base class in the column header, which lets Qt show
    // the resize cursor over a border.
    if (m_resizing || (event->buttons() == Qt::NoButton && orientation() == Qt::Horizontal)) {
        QHeaderView::mouseMoveEvent(event);
        return;
    }
    int32_t col, row;
    cellOf(event->position().toPoint(), col, row);
    m_grid->viewMouseMove(event, col, row);
}

void SpreadHeader::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_resizing) {
        m_resizing = false;
        QHeaderView::mouseReleaseEvent(event);
        return;
    }
    int32_t col, row;
    cellOf(event->position().toPoint(), col, row);
    m_grid->viewMouseRelease(event, col, row);
}

void SpreadHeader::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click on a border is dropped, so it neither resizes the column nor reaches Spread
    // as a click on a header.
    if (onResizeHandle(event->position().toPoint()))
        return;
    int32_t col, row;
    cellOf(event->position().toPoint(), col, row);
    m_grid->viewDoubleClick(event, col, row);
}

// Returns the text to show in the given width. A number cut off at the edge would read as a
// different number, so one that is too wide becomes a row of # marks; other texts come back
// unchanged and may be clipped. With a width of 50 and a mark 8 pixels wide, 50 / 8 gives 6 marks.
// At least one mark is returned, even where the width is zero or negative.
QString fitNumberToCell(const QString &text, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString number = text.trimmed();
    // A format's overflow mark ("<<<<") is already a sign that the number
    // did not fit: it is shown in as many whole marks as the cell holds.
    const bool overflowMark =
        !number.isEmpty() && std::all_of(number.begin(), number.end(), [](QChar c) { return c == u'<'; });
    if (!overflowMark && !isNumberText(number))
        return text;
    // The surrounding blanks alone may have made it too wide, so the trimmed number gets a second
    // try.
    if (metrics.horizontalAdvance(number) <= width)
        return number;
    const QChar markChar = overflowMark ? QLatin1Char('<') : QLatin1Char('#');
    const int mark = std::max(1, metrics.horizontalAdvance(markChar));
    return QString(std::max(1, width / mark), markChar);
}

QString Spread::ShownText(int32_t col, int32_t row) const
{
    const QString text = m_model->displayText(col, row);
    if (col < 1 || row < 1 || !m_view)
        return text;
    // These cells are painted without fitting, so their text is returned as it is. For the others
    // the width must agree with the delegate's text area, which is the column width less 1 for the
    // grid line and 3 on each side; kCellTextInset is the matching deduction here.
    const SpreadCell &cell = m_data.cell(col, row);
    if (cell.cellType == CellType::CheckBox || cell.cellType == CellType::Button ||
        cell.cellType == CellType::ComboBox || cell.textWordWrap || cell.editMultiLine)
        return text;
    return fitNumberToCell(text, QFontMetrics(m_view->viewport()->font()),
                           m_view->columnWidth(col - 1) - kCellTextInset);
}

void paintHeaderCell(const Spread *grid, QPainter *painter, const QRect &rect, int32_t col, int32_t row)
{
    painter->save();
    QColor back = toQColor(grid->ShadowColor());
    // The corner cell is left out, so it keeps its plain colour whatever is selected.
    if ((col > 0 || row > 0) && grid->IsCellSelected(col, row))
        back = back.darker(115);
    painter->fillRect(rect, back);
    painter->setPen(toQColor(SysColor::ButtonShadow));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->setPen(toQColor(grid->ShadowText()));
    painter->setFont(grid->font());
    painter->drawText(rect.adjusted(2, 1, -2, -1), Qt::AlignCenter,
                      linesOf(grid->m_model->displayText(col, row)));
    paintBorders(painter, rect, grid->data().cell(col, row));
    painter->restore();
}

// ---------------------------------------------------------------- delegate

SpreadDelegate::SpreadDelegate(Spread *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

// Paints one cell in layers, and the order matters: background, selection tint, content, grid
// lines, the cell's own borders, then the frame of the active cell. A later layer covers an
// earlier one, so the tint must come before the text and the frame last.
void SpreadDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    const int32_t col = index.column() + 1;
    const int32_t row = index.row() + 1;
    const SpreadCell &cell = m_grid->data().cell(col, row);
    // The last pixel column and row of a cell carry the grid lines.
    const QRect full = option.rect;
    // In a cell of 100 by 20 pixels at the origin, the grid lines run at x = 99 and y = 19, and
    // the cell's own right border at x = 98, so neither hides the other.
    const QRect rect = full.adjusted(0, 0, -1, -1);
    painter->save();
    painter->setClipRect(full);
    painter->fillRect(rect, toQColor(shownBackColor(cell)));
    const bool active = col == m_grid->m_activeCol && row == m_grid->m_activeRow;
    // The active cell keeps its own background even inside a selection, which makes it stand out.
    // The tint is translucent, so the cell colours still show through.
    if (!active && m_grid->IsCellSelected(col, row)) {
        QColor highlight = toQColor(SysColor::Highlight);
        highlight.setAlpha(80);
        painter->fillRect(rect, highlight);
    }
    const QColor fore = toQColor(shownForeColor(cell));
    const QString text = m_grid->m_model->displayText(col, row);
    QRect textRect = rect.adjusted(3, 1, -3, -1);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();

    switch (cell.cellType) {
    case CellType::CheckBox: {
        QStyleOptionButton box;
        box.initFrom(widget);
        // The box shrinks in low rows: a row 12 pixels high leaves 11, so the box gets 9.
        const int size = std::min(13, rect.height() - 2);
        int left = rect.left() + 3;
        // Centring applies only without a caption, which would otherwise have no fixed side to
        // stand on. With checkTextAlign 1 the box goes to the right and the caption to its left.
        if (cell.checkCenter && cell.checkText.isEmpty())
            left = rect.left() + (rect.width() - size) / 2;
        else if (cell.checkTextAlign == 1)
            left = rect.right() - 3 - size;
        box.rect = QRect(left, rect.top() + (rect.height() - size) / 2, size, size);
        const QString value = cell.text.trimmed();
        box.state = QStyle::State_Enabled |
                    (value.isEmpty() || value == QLatin1String("0") ? QStyle::State_Off : QStyle::State_On);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
        if (!text.isEmpty()) {
            painter->setPen(fore);
            QRect captionRect = cell.checkTextAlign == 1
                                    ? QRect(textRect.left(), textRect.top(),
                                            box.rect.left() - 3 - textRect.left(), textRect.height())
                                    : QRect(box.rect.right() + 4, textRect.top(),
                                            textRect.right() - box.rect.right() - 4, textRect.height());
            painter->drawText(captionRect, Qt::AlignVCenter | Qt::AlignLeft, text);
        }
        break;
    }
    case CellType::Button: {
        QStyleOptionButton button;
        button.initFrom(widget);
        button.rect = rect.adjusted(1, 1, -1, -1);
        button.text = text;
        // This replaces the state taken over by initFrom, so the button looks raised and enabled
        // whatever state the view is in.
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        button.palette.setColor(QPalette::Button, toQColor(cell.buttonColor));
        button.palette.setColor(QPalette::ButtonText, toQColor(cell.buttonTextColor));
        style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
        break;
    }
    case CellType::ComboBox: {
        const QRect buttonRect = comboButtonRect(full);
        // The extra pixel is the gap that comboButtonRect leaves, so the text area ends where the
        // button's share begins.
        const int buttonWidth = buttonRect.width() + 1;
        painter->setPen(fore);
        painter->drawText(textRect.adjusted(0, 0, -buttonWidth, 0),
                          horizontalAlignment(cell.hAlign) | Qt::AlignVCenter, text);
        painter->fillRect(buttonRect, toQColor(SysColor::ButtonFace));
        painter->setPen(toQColor(SysColor::ButtonShadow));
        painter->drawRect(buttonRect.adjusted(0, 0, -1, -1));
        const QPoint centre = buttonRect.center();
        const QPoint arrow[3] = {QPoint(centre.x() - 3, centre.y() - 1),
                                 QPoint(centre.x() + 3, centre.y() - 1), QPoint(centre.x(), centre.y() + 2)};
        painter->setPen(Qt::NoPen);
        painter->setBrush(toQColor(SysColor::ButtonText));
        painter->drawPolygon(arrow, 3);
        break;
    }
    default: {
        painter->setPen(fore);
        int flags = static_cast<int>(horizontalAlignment(cell.hAlign) | verticalAlignment(cell));
        QString shown = text;
        // Text with line breaks skips the number fitting. Multi-line cells break only where the
        // text does; wrapping at the cell width needs textWordWrap.
        if (cell.textWordWrap || cell.editMultiLine || shown.contains(QLatin1Char('\r')) ||
            shown.contains(QLatin1Char('\n'))) {
            shown = linesOf(shown);
            if (cell.textWordWrap)
                flags |= Qt::TextWordWrap;
        } else {
            // A number is shown whole or not at all.
            shown = fitNumberToCell(shown, painter->fontMetrics(), textRect.width());
        }
        painter->drawText(textRect, flags, shown);
        break;
    }
    }

    painter->setPen(toQColor(m_grid->GridColor()));
    painter->drawLine(full.topRight(), full.bottomRight());
    painter->drawLine(full.bottomLeft(), full.bottomRight());
    paintBorders(painter, rect, cell);
    // The frame is hidden in read-only mode and while this very cell is being edited.
    if (active && m_grid->OperationMode() == OperationMode::Normal &&
        !(m_grid->EditMode() && m_grid->m_editCol == col && m_grid->m_editRow == row)) {
        QPen pen(Qt::black);
        pen.setWidth(2);
        painter->setPen(pen);
        // The combo branch leaves its arrow brush set; without this reset the frame would be
        // filled and cover the cell.
        painter->setBrush(Qt::NoBrush);
        // The frame is inset by one pixel so that its two pixel line stays off the grid lines.
        painter->drawRect(rect.adjusted(1, 1, -1, -1));
    }
    painter->restore();
}

} // namespace spread
