// Construction, the property cursor and cell settings, lines, scrolling,
// actions and geometry of the grid control. Keys, mouse, editing and the
// clipboard are in SpreadInteraction.cpp.
#include "platform/spread/Spread.h"

#include "platform/spread/SpreadTableModel.h"
#include "platform/spread/SpreadView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace spread {

namespace {

// A twip is 1/1440 inch, so this is the factor for 96 dpi. It is constant and does not follow the
// screen's real density.
constexpr int kTwipsPerPixel = 15;

// Rounds sizes of zero and up to the nearest pixel: 22 twips give (22 + 7) / 15 = 1 and 23 give 2.
// The sum is 64-bit because a width near the int32 maximum would overflow.
int toPixels(int32_t twips)
{
    return int((int64_t(twips) + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

// A whole pixel survives the trip to twips and back, but twips that are no multiple of 15 do not
// survive the trip to pixels.
int32_t toTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

// Writes a cell's text by its type: a combo box that cannot be typed into
// takes the entry of that text (or none), a check box keeps "0" or "1".
void writeText(SpreadCell &cell, const QString &text)
{
    if (cell.cellType == CellType::ComboBox) {
        const QStringList entries = comboEntries(cell.comboList);
        // The match is exact, including case, and the first of equal entries wins. A text not in
        // the list stores -1, even where an editable box keeps the text.
        const auto found = entries.indexOf(text);
        cell.comboCurSel = static_cast<int16_t>(found);
        if (cell.comboEditable)
            cell.text = text;
        else
            cell.text = found >= 0 ? text : QString();
        return;
    }
    cell.text = text;
}

} // namespace

// Built from the inside out: the model over m_data, the view with its headers and delegate, then
// the signal connections. The line sizes are copied to the view last.
Spread::Spread(QWidget *parent) : QWidget(parent), m_data(10, 100)
{
    m_model = std::make_unique<SpreadTableModel>(m_data);
    // When the model reports changed lines, syncLines copies their sizes and hidden flags from
    // m_data to the view. The setters for widths, heights and hiding below write m_data alone.
    m_model->setLinesChangedHandler(
        [this](bool rows, int32_t first, int32_t last) { syncLines(rows, first, last); });

    m_view = new SpreadView(this);
    m_hHeader = new SpreadHeader(Qt::Horizontal, this, m_view);
    m_vHeader = new SpreadHeader(Qt::Vertical, this, m_view);
    m_view->setHorizontalHeader(m_hHeader);
    m_view->setVerticalHeader(m_vHeader);
    m_delegate = new SpreadDelegate(this);
    m_view->setItemDelegate(m_delegate);
    m_view->setModel(m_model.get());
    m_hHeader->setDefaultSectionSize(defaultColWidthPx());
    m_vHeader->setDefaultSectionSize(defaultRowHeightPx());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // Focus given to the control goes to the view, which takes the keys.
    setFocusProxy(m_view);

    // The corner cell (0, 0) is painted and clicked like the other headers.
    if (auto *corner = m_view->findChild<QAbstractButton *>())
        corner->installEventFilter(this);

    // Stores a width the user dragged. Resizes made by syncLines also arrive here and are skipped
    // through m_syncing; otherwise a column on its default width would get a fixed one and
    // ColWidthChange would be raised for it.
    connect(m_hHeader, &QHeaderView::sectionResized, this, [this](int logical, int, int newSize) {
        if (m_syncing)
            return;
        // Stays set while the width is stored, so a resize that follows from the storing does not
        // enter this handler again. Sections count from 0 and grid columns from 1.
        m_syncing = true;
        m_data.setColSize(logical + 1, toTwips(newSize));
        m_syncing = false;
        Q_EMIT ColWidthChange(logical + 1, logical + 1);
    });
    connect(m_model.get(), &QAbstractItemModel::modelReset, this, [this] {
        syncLines(true, 0, m_data.maxRows());
        syncLines(false, 0, m_data.maxCols());
    });
    connect(m_model.get(), &QAbstractItemModel::headerDataChanged, this, [this] { updateHeaderSizes(); });
    connect(qApp, &QApplication::focusChanged, this, &Spread::focusChanged);
    // First copy of the lines. syncLines holds m_syncing meanwhile, so no ColWidthChange is raised
    // for it.
    syncLines(true, 0, m_data.maxRows());
    syncLines(false, 0, m_data.maxCols());
}

Spread::~Spread()
{
    // No focus reports while the widgets inside go away, and the view must go
    // before the model it shows.
    disconnect(qApp, nullptr, this, nullptr);
    m_editor = nullptr;
    delete m_view;
    // syncLines, updateHeaderSizes and refresh return at once on a null m_view, which covers late
    // calls during the rest of the teardown.
    m_view = nullptr;
}

QTableView *Spread::view() const
{
    return m_view;
}

// Follows the control's font, so the height of rows without a size of their own depends on it.
int Spread::defaultRowHeightPx() const
{
    return QFontMetrics(font()).height() + 4;
}

int Spread::defaultColWidthPx() const
{
    return 64;
}

// ---------------------------------------------------------------- size

int32_t Spread::MaxCols() const
{
    return m_data.maxCols();
}

void Spread::setMaxCols(int32_t value)
{
    // The open edit ends while its cell still exists, before the columns are cut.
    if (m_editing)
        endEdit(true);
    m_data.setMaxCols(value);
    // Keeps the active column inside the grid: column 8 becomes 5 when the grid shrinks to 5
    // columns. It stays 1 with no columns left. The selected blocks are dropped because they may
    // name removed columns.
    m_activeCol = std::clamp<int32_t>(m_activeCol, 1, std::max<int32_t>(1, m_data.maxCols()));
    m_blocks.clear();
}

int32_t Spread::MaxRows() const
{
    return m_data.maxRows();
}

// Same order as setMaxCols: end the edit, resize, pull the active row back in, drop the blocks.
// The headers are then laid out again.
void Spread::setMaxRows(int32_t value)
{
    if (m_editing)
        endEdit(true);
    m_data.setMaxRows(value);
    m_activeRow = std::clamp<int32_t>(m_activeRow, 1, std::max<int32_t>(1, m_data.maxRows()));
    m_blocks.clear();
    updateHeaderSizes();
}

// ---------------------------------------------------------------- cursor

Spread::Range Spread::cursorRange() const
{
    Range range{m_col, m_row, m_blockMode ? m_col2 : m_col, m_blockMode ? m_row2 : m_row, false, false};
    range.allCols = range.c1 == kAll || range.c2 == kAll;
    range.allRows = range.r1 == kAll || range.r2 == kAll;
    if (range.allCols) {
        range.c1 = 1;
        range.c2 = m_data.maxCols();
    } else if (range.c1 > range.c2) {
        std::swap(range.c1, range.c2);
    }
    if (range.allRows) {
        range.r1 = 1;
        range.r2 = m_data.maxRows();
    } else if (range.r1 > range.r2) {
        std::swap(range.r1, range.r2);
    }
    range.c1 = std::max<int32_t>(range.c1, 0);
    range.r1 = std::max<int32_t>(range.r1, 0);
    range.c2 = std::min(range.c2, m_data.maxCols());
    range.r2 = std::min(range.r2, m_data.maxRows());
    return range;
}

// The cell that property getters read. A block is read by its first corner (m_col, m_row) alone,
// although setters write the whole block. Over all rows the answer is a template, over all columns
// the cell in column 1.
const SpreadCell &Spread::cursorCell() const
{
    if (m_col == kAll && m_row == kAll)
        return m_data.sheetTemplate();
    if (m_row == kAll)
        return m_data.columnTemplate(m_col);
    if (m_col == kAll)
        return m_data.cell(1, m_row);
    return m_data.cell(m_col, m_row);
}

// Applies a change to every cell of the cursor; a cursor over every row also
// changes the templates that later inserted rows (and columns) take.
template <typename Apply> void Spread::applyToCursor(Apply apply, bool touchesTemplates)
{
    // Setters of content pass false for touchesTemplates, so text and selections reach existing
    // cells but are not inherited by lines added later.
    const Range range = cursorRange();
    // The templates take the change even while the grid has no rows: the
    // rows added later are made from them.
    if (touchesTemplates && range.allRows) {
        // Starts at column 1: the header column takes the change in its cells, not through a
        // template.
        for (int32_t c = std::max<int32_t>(range.c1, 1); c <= range.c2; ++c)
            apply(m_data.columnTemplateForWrite(c));
        if (range.allCols)
            apply(m_data.sheetTemplateForWrite());
    }
    // Keeps an empty range from being reported to cellsChanged with its corners reversed.
    if (range.c1 > range.c2 || range.r1 > range.r2)
        return;
    for (int32_t r = range.r1; r <= range.r2; ++r)
        for (int32_t c = range.c1; c <= range.c2; ++c)
            apply(m_data.cellForWrite(c, r));
    // One report covers the whole range instead of one for each cell.
    m_data.cellsChanged(range.c1, range.r1, range.c2, range.r2);
    // An open editor inside the range is reloaded. Otherwise it would still show the old text, and
    // cellText, which reads the editor first, would return it.
    if (m_editing && m_editor && m_editCol >= range.c1 && m_editCol <= range.c2 && m_editRow >= range.r1 &&
        m_editRow <= range.r2)
        syncEditorFromCell();
}

// While a cell is being edited, its text is what the editor shows, including typing not yet
// stored. Editors other than a line edit or a combo box fall through to the stored text.
QString Spread::cellText(int32_t col, int32_t row) const
{
    if (m_editing && m_editor && col == m_editCol && row == m_editRow) {
        if (auto *line = qobject_cast<QLineEdit *>(m_editor.data()))
            return line->text();
        if (auto *box = qobject_cast<QComboBox *>(m_editor.data()))
            return box->currentText();
    }
    return m_data.cell(col, row).text;
}

// Stores without reporting the change or touching an open editor; the caller has to do both, as
// SetText does.
void Spread::setCellText(int32_t col, int32_t row, const QString &text)
{
    writeText(m_data.cellForWrite(col, row), text);
}

QString Spread::GetText(int32_t col, int32_t row) const
{
    return cellText(col, row);
}

// Unlike the Text property this ignores the cursor and writes the one cell named. A position
// outside the grid is ignored.
void Spread::SetText(int32_t col, int32_t row, const QString &text)
{
    if (!m_data.contains(col, row))
        return;
    setCellText(col, row, text);
    m_data.cellsChanged(col, row, col, row);
    if (m_editing && m_editor && col == m_editCol && row == m_editRow)
        syncEditorFromCell();
}

QString Spread::Text() const
{
    // A cursor over a whole line has no single text, so the result is empty rather than the
    // template's text.
    if (m_col == kAll || m_row == kAll)
        return {};
    return cellText(m_col, m_row);
}

void Spread::setText(const QString &value)
{
    applyToCursor([&](SpreadCell &cell) { writeText(cell, value); }, false);
}

// A check box reads as "0" when its stored text is blank or "0", and as "1" for other text. Other
// cell types give the same as Text.
QString Spread::Value() const
{
    const SpreadCell &cell = cursorCell();
    if (cell.cellType == CellType::CheckBox) {
        const QString text = cell.text.trimmed();
        return text.isEmpty() || text == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1");
    }
    return Text();
}

void Spread::setValue(const QString &value)
{
    applyToCursor(
        [&](SpreadCell &cell) {
            if (cell.cellType == CellType::CheckBox) {
                const QString text = value.trimmed();
                // The text is judged as a number: "-1" and "2" both store "1", while text that is
                // no number converts to 0 and stores "0".
                cell.text =
                    text.isEmpty() || text.toDouble() == 0.0 ? QStringLiteral("0") : QStringLiteral("1");
            } else {
                writeText(cell, value);
            }
        },
        false);
}

// Makes a getter and setter pair over one SpreadCell field. The getter reads cursorCell; the
// setter writes the cursor's whole range and, over all rows, the templates, since touchesTemplates
// keeps its default.
#define SPREAD_CELL_PROPERTY(Type, Name, field)                                                              \
    Type Spread::Name() const                                                                                \
    {                                                                                                        \
        return cursorCell().field;                                                                           \
    }                                                                                                        \
    void Spread::set##Name(Type value)                                                                       \
    {                                                                                                        \
        applyToCursor([&](SpreadCell &cell) { cell.field = value; });                                        \
    }

SPREAD_CELL_PROPERTY(bool, Lock, lock)
SPREAD_CELL_PROPERTY(OleColor, BackColor, backColor)
SPREAD_CELL_PROPERTY(OleColor, ForeColor, foreColor)
SPREAD_CELL_PROPERTY(OleColor, LockBackColor, lockBackColor)
SPREAD_CELL_PROPERTY(OleColor, LockForeColor, lockForeColor)
SPREAD_CELL_PROPERTY(int16_t, TypeHAlign, hAlign)
SPREAD_CELL_PROPERTY(int32_t, TypeMaxEditLen, maxEditLen)
SPREAD_CELL_PROPERTY(int16_t, TypeEditCharCase, editCharCase)
SPREAD_CELL_PROPERTY(int16_t, TypeEditCharSet, editCharSet)
SPREAD_CELL_PROPERTY(bool, TypeEditMultiLine, editMultiLine)
SPREAD_CELL_PROPERTY(bool, TypeEditPassword, editPassword)
SPREAD_CELL_PROPERTY(int16_t, TypeTextAlignVert, textAlignVert)
SPREAD_CELL_PROPERTY(bool, TypeTextPrefix, textPrefix)
SPREAD_CELL_PROPERTY(bool, TypeTextShadow, textShadow)
SPREAD_CELL_PROPERTY(bool, TypeTextShadowIn, textShadowIn)
SPREAD_CELL_PROPERTY(bool, TypeTextWordWrap, textWordWrap)
SPREAD_CELL_PROPERTY(int16_t, TypeButtonAlign, buttonAlign)
SPREAD_CELL_PROPERTY(OleColor, TypeButtonBorderColor, buttonBorderColor)
SPREAD_CELL_PROPERTY(OleColor, TypeButtonColor, buttonColor)
SPREAD_CELL_PROPERTY(OleColor, TypeButtonDarkColor, buttonDarkColor)
SPREAD_CELL_PROPERTY(OleColor, TypeButtonLightColor, buttonLightColor)
SPREAD_CELL_PROPERTY(int16_t, TypeButtonShadowSize, buttonShadowSize)
SPREAD_CELL_PROPERTY(OleColor, TypeButtonTextColor, buttonTextColor)
SPREAD_CELL_PROPERTY(int16_t, TypeButtonType, buttonType)
SPREAD_CELL_PROPERTY(bool, TypeCheckCenter, checkCenter)
SPREAD_CELL_PROPERTY(int16_t, TypeCheckTextAlign, checkTextAlign)
SPREAD_CELL_PROPERTY(bool, TypeComboBoxEditable, comboEditable)
SPREAD_CELL_PROPERTY(int16_t, TypeComboBoxWidth, comboWidth)

#undef SPREAD_CELL_PROPERTY

int16_t Spread::CellType() const
{
    return cursorCell().cellType;
}

void Spread::setCellType(int16_t value)
{
    applyToCursor([&](SpreadCell &cell) {
        // A cell that already has the type is left alone, so setting the type again does not
        // disturb its text or selection.
        if (cell.cellType == value)
            return;
        cell.cellType = value;
        // A new combo box matches its present text against its list, and one that is not editable
        // loses text it cannot find. To keep the text, set TypeComboBoxList before the type.
        if (value == CellType::ComboBox)
            writeText(cell, cell.text);
    });
}

QString Spread::TypeButtonText() const
{
    return cursorCell().buttonText;
}

void Spread::setTypeButtonText(const QString &value)
{
    applyToCursor([&](SpreadCell &cell) { cell.buttonText = value; });
}

QString Spread::TypeCheckText() const
{
    return cursorCell().checkText;
}

void Spread::setTypeCheckText(const QString &value)
{
    applyToCursor([&](SpreadCell &cell) { cell.checkText = value; });
}

int16_t Spread::TypeComboBoxCurSel() const
{
    return cursorCell().comboCurSel;
}

// Picks an entry by its position from 0. Each cell looks in its own list, so cells of one block
// may get different texts. A position outside the list clears both selection and text, in editable
// boxes too.
void Spread::setTypeComboBoxCurSel(int16_t value)
{
    applyToCursor(
        [&](SpreadCell &cell) {
            const QStringList entries = comboEntries(cell.comboList);
            if (value >= 0 && value < entries.size()) {
                cell.comboCurSel = value;
                cell.text = entries.at(value);
            } else {
                cell.comboCurSel = -1;
                cell.text.clear();
            }
        },
        false);
}

QString Spread::TypeComboBoxList() const
{
    return cursorCell().comboList;
}

void Spread::setTypeComboBoxList(const QString &value)
{
    // Every cell of a column usually gets the same list: split it once.
    const QStringList entries = comboEntries(value);
    applyToCursor([&](SpreadCell &cell) {
        cell.comboList = value;
        // Cells of other types just keep the list; it is matched against their text once they
        // become combo boxes.
        if (cell.cellType != CellType::ComboBox)
            return;
        // The selection is found again by text, because the old position may name another entry in
        // the new list. An empty text selects nothing, even if the list has an empty entry.
        // Without a match an editable box keeps its text and the others are cleared.
        const auto found = entries.indexOf(cell.text);
        if (found >= 0 && !cell.text.isEmpty()) {
            cell.comboCurSel = static_cast<int16_t>(found);
        } else if (!cell.comboEditable) {
            cell.comboCurSel = -1;
            cell.text.clear();
        } else {
            cell.comboCurSel = -1;
        }
    });
}

int16_t Spread::TypeComboBoxCount() const
{
    return static_cast<int16_t>(comboEntries(cursorCell().comboList).size());
}

// ---------------------------------------------------------------- lines

int32_t Spread::ColWidth(int32_t col) const
{
    if (col == kAll)
        col = 1;
    // A negative size means none was set. The header column then reports its size hint and other
    // columns the default of 64 pixels, 960 twips. kAll is answered by column 1.
    const int32_t twips = m_data.col(col).size;
    if (twips >= 0)
        return twips;
    if (col == 0)
        return toTwips(m_vHeader->sizeHint().width());
    return toTwips(defaultColWidthPx());
}

int32_t Spread::WidestColWidth() const
{
    const QScreen *shown = screen();
    if (!shown)
        shown = QGuiApplication::primaryScreen();
    // Without a screen there is no limit: setColWidth takes the smaller of the two, and the int32
    // maximum never wins.
    return shown ? toTwips(shown->availableGeometry().width()) : std::numeric_limits<int32_t>::max();
}

void Spread::setColWidth(int32_t col, int32_t twips)
{
    // No column is wider than the work area of the grid's screen: a column
    // beyond the screen can neither be seen whole nor be narrowed by its
    // edge.
    twips = std::min(twips, WidestColWidth());
    // kAll means the body columns 1 to MaxCols; the header column 0 has to be set by itself.
    if (col == kAll) {
        for (int32_t c = 1; c <= m_data.maxCols(); ++c)
            m_data.setColSize(c, twips);
        return;
    }
    m_data.setColSize(col, twips);
}

// Works as ColWidth does, with the column header's size hint for row 0 and the font-based default
// for the others.
int32_t Spread::RowHeight(int32_t row) const
{
    if (row == kAll)
        row = 1;
    const int32_t twips = m_data.row(row).size;
    if (twips >= 0)
        return twips;
    if (row == 0)
        return toTwips(m_hHeader->sizeHint().height());
    return toTwips(defaultRowHeightPx());
}

// Heights are stored as given, without the screen limit that setColWidth applies.
void Spread::setRowHeight(int32_t row, int32_t twips)
{
    if (row == kAll) {
        for (int32_t r = 1; r <= m_data.maxRows(); ++r)
            m_data.setRowSize(r, twips);
        return;
    }
    m_data.setRowSize(row, twips);
}

bool Spread::ColHidden(int32_t col) const
{
    return m_data.col(col).hidden;
}

// kAll again leaves the header column out. RowHidden follows the same rule.
void Spread::setColHidden(int32_t col, bool hidden)
{
    if (col == kAll) {
        for (int32_t c = 1; c <= m_data.maxCols(); ++c)
            m_data.setColHidden(c, hidden);
        return;
    }
    m_data.setColHidden(col, hidden);
}

bool Spread::RowHidden(int32_t row) const
{
    return m_data.row(row).hidden;
}

void Spread::setRowHidden(int32_t row, bool hidden)
{
    if (row == kAll) {
        for (int32_t r = 1; r <= m_data.maxRows(); ++r)
            m_data.setRowHidden(r, hidden);
        return;
    }
    m_data.setRowHidden(row, hidden);
}

int32_t Spread::GetRowItemData(int32_t row) const
{
    return m_data.row(row).itemData;
}

void Spread::SetRowItemData(int32_t row, int32_t value)
{
    m_data.setRowItemData(row, value);
}

int32_t Spread::GetColItemData(int32_t col) const
{
    return m_data.col(col).itemData;
}

void Spread::SetColItemData(int32_t col, int32_t value)
{
    m_data.setColItemData(col, value);
}

// The width that fits a column's widest text, measured as the model displays it rather than as
// stored. The header row is not measured. With no rows the result is just the margin, 6 pixels or
// 90 twips.
int32_t Spread::MaxTextColWidth(int32_t col) const
{
    const QFontMetrics metrics(font());
    int widest = 0;
    for (int32_t r = 1; r <= m_data.maxRows(); ++r) {
        const SpreadCell &cell = m_data.cell(col, r);
        widest = std::max(widest, metrics.horizontalAdvance(m_model->displayText(col, r)));
        // The entries of a list are measured for row 1 only, as cells of a column usually share
        // one; a longer entry in another row's list is not counted.
        if (cell.cellType == CellType::ComboBox && r == 1)
            for (const QString &entry : comboEntries(cell.comboList))
                widest = std::max(widest, metrics.horizontalAdvance(entry));
    }
    return toTwips(widest + 6);
}

// Copies lines first to last of one axis from m_data to the view. It is the way from data to view,
// while the sectionResized handler is the way back, and m_syncing keeps the two from feeding each
// other.
void Spread::syncLines(bool rows, int32_t first, int32_t last)
{
    if (!m_view)
        return;
    // The old value is put back at the end, not simply false, because this can run while the
    // sectionResized handler already holds the flag.
    const bool wasSyncing = m_syncing;
    m_syncing = true;
    for (int32_t i = first; i <= last; ++i) {
        if (rows) {
            const SpreadLine &line = m_data.row(i);
            // Row 0 is the column header, not a section of the view, so its height is set on the
            // header itself. Without a size of its own the extent passed is 0.
            if (i == 0) {
                m_hHeader->setExtent(line.size >= 0 ? toPixels(line.size) : 0);
                m_view->relayout();
                continue;
            }
            const int px = line.size >= 0 ? toPixels(line.size) : defaultRowHeightPx();
            // Qt reports a hidden section as size 0, so the comparison is left out for hidden
            // lines. For a row about to be shown the height is set first; Qt keeps it for the
            // hidden section and uses it once the section appears.
            if (m_vHeader->sectionSize(i - 1) != px && !line.hidden)
                m_view->setRowHeight(i - 1, px);
            // Calls the view only on a real difference, which spares needless layout work in long
            // grids.
            if (m_view->isRowHidden(i - 1) != line.hidden)
                m_view->setRowHidden(i - 1, line.hidden);
        } else {
            // The same steps for columns; column 0 is the row header and takes a width.
            const SpreadLine &line = m_data.col(i);
            if (i == 0) {
                m_vHeader->setExtent(line.size >= 0 ? toPixels(line.size) : 0);
                m_view->relayout();
                continue;
            }
            const int px = line.size >= 0 ? toPixels(line.size) : defaultColWidthPx();
            if (m_hHeader->sectionSize(i - 1) != px && !line.hidden)
                m_view->setColumnWidth(i - 1, px);
            if (m_view->isColumnHidden(i - 1) != line.hidden)
                m_view->setColumnHidden(i - 1, line.hidden);
        }
    }
    m_syncing = wasSyncing;
    // Sizes and hidden flags above or left of an edited cell move it, so the editor has to follow.
    placeEditor();
}

void Spread::updateHeaderSizes()
{
    if (!m_view)
        return;
    m_hHeader->updateGeometry();
    m_vHeader->updateGeometry();
    m_view->relayout();
}

// ---------------------------------------------------------------- scrolling

int32_t Spread::TopRow() const
{
    // rowAt(0) is the row at the viewport's upper edge, even when partly scrolled off. It is -1
    // when no row is there, which reads as row 1.
    const int row = m_view->rowAt(0);
    return row < 0 ? 1 : row + 1;
}

void Spread::setTopRow(int32_t row)
{
    if (row < 1 || row > m_data.maxRows())
        return;
    // The layout is brought up to date first: a scroll bar still holding its old range would cut
    // the new value off. The value is a position in pixels, so this relies on the view scrolling
    // by pixel.
    m_view->relayout();
    m_view->verticalScrollBar()->setValue(m_vHeader->sectionPosition(row - 1));
}

int32_t Spread::LeftCol() const
{
    const int col = m_view->columnAt(0);
    return col < 0 ? 1 : col + 1;
}

void Spread::setLeftCol(int32_t col)
{
    if (col < 1 || col > m_data.maxCols())
        return;
    // As in setTopRow, the scroll range must be current before the value is set.
    m_view->relayout();
    m_view->horizontalScrollBar()->setValue(m_hHeader->sectionPosition(col - 1));
}

int32_t Spread::ViewWidth() const
{
    return toTwips(m_view->viewport()->width());
}

int32_t Spread::VisibleRows() const
{
    const int height = m_view->viewport()->height();
    int32_t count = 0;
    for (int32_t r = TopRow(); r <= m_data.maxRows(); ++r) {
        if (m_view->isRowHidden(r - 1))
            continue;
        // Only rows whose lower edge fits are counted. With rows of 30 pixels in a viewport of
        // 100, the edges lie at 30, 60, 90 and 120, which gives 3.
        if (m_view->rowViewportPosition(r - 1) + m_view->rowHeight(r - 1) > height)
            break;
        ++count;
    }
    return count;
}

// ---------------------------------------------------------------- redraw and look

void Spread::setReDraw(bool value)
{
    if (m_redraw == value)
        return;
    // The flag changes before the refresh below, since refresh does nothing while m_redraw is
    // false. Painting and the model's reports stop and start together.
    m_redraw = value;
    m_view->setUpdatesEnabled(value);
    m_model->setSuspended(!value);
    if (value)
        refresh();
}

void Spread::refresh()
{
    if (!m_redraw || !m_view)
        return;
    // The view and both headers are scroll areas that paint on their viewports, so updating the
    // outer widgets would not repaint the content. The corner button is a separate widget.
    m_view->viewport()->update();
    m_hHeader->viewport()->update();
    m_vHeader->viewport()->update();
    if (auto *corner = m_view->findChild<QAbstractButton *>())
        corner->update();
}

void Spread::setShadowText(OleColor value)
{
    m_shadowText = value;
    refresh();
}

void Spread::setGridColor(OleColor value)
{
    m_gridColor = value;
    refresh();
}

void Spread::setStartingRowNumber(int32_t value)
{
    // New row numbers can need a different header width, so the layout comes before the repaint.
    m_model->setStartingRowNumber(value);
    updateHeaderSizes();
    refresh();
}

void Spread::setOperationMode(int16_t value)
{
    // Leaving Normal mode ends an open edit first.
    if (value != OperationMode::Normal && m_editing)
        endEdit(true);
    m_operationMode = value;
    refresh();
}

// ---------------------------------------------------------------- selection

int32_t Spread::SelBlockCol() const
{
    // With no block the active cell stands in as a block of one cell, here and in the next three
    // getters. A block over whole lines gives kAll.
    return m_blocks.empty() ? m_activeCol : m_blocks.front().col;
}

int32_t Spread::SelBlockCol2() const
{
    return m_blocks.empty() ? m_activeCol : m_blocks.front().col2;
}

int32_t Spread::SelBlockRow() const
{
    return m_blocks.empty() ? m_activeRow : m_blocks.front().row;
}

int32_t Spread::SelBlockRow2() const
{
    return m_blocks.empty() ? m_activeRow : m_blocks.front().row2;
}

int32_t Spread::SelectionCount() const
{
    return static_cast<int32_t>(m_blocks.size());
}

bool Spread::GetSelection(int32_t index, int32_t &col, int32_t &row, int32_t &col2, int32_t &row2) const
{
    // Blocks count from 0. A bad index returns false and leaves the output arguments untouched.
    if (index < 0 || index >= SelectionCount())
        return false;
    const Block &block = m_blocks[index];
    col = block.col;
    row = block.row;
    col2 = block.col2;
    row2 = block.row2;
    return true;
}

Spread::Block Spread::normalisedBlock(int32_t col, int32_t row, int32_t col2, int32_t row2) const
{
    Block block{col, row, col2, row2};
    if (block.col == kAll || block.col2 == kAll) {
        block.col = block.col2 = kAll;
    } else {
        if (block.col > block.col2)
            std::swap(block.col, block.col2);
        block.col = std::clamp<int32_t>(block.col, 1, m_data.maxCols());
        block.col2 = std::clamp<int32_t>(block.col2, 1, m_data.maxCols());
    }
    if (block.row == kAll || block.row2 == kAll) {
        block.row = block.row2 = kAll;
    } else {
        if (block.row > block.row2)
            std::swap(block.row, block.row2);
        block.row = std::clamp<int32_t>(block.row, 1, m_data.maxRows());
        block.row2 = std::clamp<int32_t>(block.row2, 1, m_data.maxRows());
    }
    return block;
}

void Spread::SetSelection(int32_t col, int32_t row, int32_t col2, int32_t row2)
{
    // Replaces the existing blocks with this one; the active cell is not moved.
    m_blocks.assign(1, normalisedBlock(col, row, col2, row2));
    selectionChanged(false);
}

bool Spread::IsCellSelected(int32_t col, int32_t row) const
{
    for (const Block &block : m_blocks) {
        // The names look crosswise at the code: a block over kAll columns consists of whole rows,
        // and one over kAll rows of whole columns.
        const bool wholeRows = block.col == kAll;
        const bool wholeCols = block.row == kAll;
        const bool inCols = wholeRows || (col >= block.col && col <= block.col2);
        const bool inRows = wholeCols || (row >= block.row && row <= block.row2);
        // A header cell counts as selected only when its whole row or column is in a block; a
        // partial block leaves the header plain. The corner (0, 0) matches no branch and is never
        // selected.
        if (col == 0 && row > 0) {
            if (wholeRows && inRows)
                return true;
        } else if (row == 0 && col > 0) {
            if (wholeCols && inCols)
                return true;
        } else if (col > 0 && row > 0 && inCols && inRows) {
            return true;
        }
    }
    return false;
}

void Spread::setSelectBlockOptions(int16_t value)
{
    m_blockOptions = value;
}

// ---------------------------------------------------------------- actions

void Spread::setAction(int16_t value)
{
    m_lastAction = value;
    switch (value) {
    case Action::ActiveCell:
    {
        // The active cell must be a body cell, so a cursor on a header or outside the grid changes
        // nothing and leaves an open edit alone.
        if (m_col < 1 || m_row < 1 || m_col > m_data.maxCols() || m_row > m_data.maxRows())
            return;
        // The target is taken before the open edit ends: the handler of that
        // end commits the cell and may move the property cursor, and the
        // move must still go where it was asked to.
        const int32_t col = m_col;
        const int32_t row = m_row;
        if (m_editing)
            endEdit(true);
        m_blocks.clear();
        setActiveCell(col, row);
        selectionChanged(false);
        return;
    }
    case Action::GotoCell:
        // The model counts from 0 and holds body cells, so a header position cannot be scrolled
        // to.
        if (m_col >= 1 && m_row >= 1 && m_data.contains(m_col, m_row))
            m_view->scrollTo(m_model->index(m_row - 1, m_col - 1));
        return;
    case Action::SelectBlock:
        // Uses the second corner whether or not block mode is on.
        m_blocks.assign(1, normalisedBlock(m_col, m_row, m_col2, m_row2));
        selectionChanged(false);
        return;
    case Action::DeselectBlock:
        m_blocks.clear();
        selectionChanged(false);
        return;
    case Action::Clear:
        // Locked cells are cleared as well: the last argument would spare them.
        clearRange(cursorRange(), false, false);
        return;
    case Action::ClearText:
        clearRange(cursorRange(), true, false);
        return;
    case Action::DeleteRow:
    case Action::InsertRow: {
        if (m_row < 1 || m_row > m_data.maxRows())
            return;
        if (m_editing)
            endEdit(true);
        // In block mode the rows m_row to m_row2 are handled, cut at the last row. A second corner
        // above the first counts as a single row.
        const int32_t last = m_blockMode && m_row2 >= m_row ? std::min(m_row2, m_data.maxRows()) : m_row;
        // The same row number is used each time: after a delete the next row moves up into its
        // place. Deleting rows 3 to 5 is deleting row 3 three times, and inserting puts three new
        // rows at 3.
        for (int32_t i = m_row; i <= last; ++i) {
            if (value == Action::DeleteRow)
                m_data.deleteRow(m_row);
            else
                m_data.insertRow(m_row);
        }
        refresh();
        return;
    }
    case Action::DeleteCol:
    case Action::InsertCol: {
        if (m_col < 1 || m_col > m_data.maxCols())
            return;
        if (m_editing)
            endEdit(true);
        // Columns work as rows do above, with column m_col used for each step.
        const int32_t last = m_blockMode && m_col2 >= m_col ? std::min(m_col2, m_data.maxCols()) : m_col;
        for (int32_t i = m_col; i <= last; ++i) {
            if (value == Action::DeleteCol)
                m_data.deleteCol(m_col);
            else
                m_data.insertCol(m_col);
        }
        refresh();
        return;
    }
    case Action::ClipboardCopy:
        copySelection(false);
        return;
    case Action::ClipboardCut:
        copySelection(true);
        return;
    case Action::ClipboardPaste:
        pasteClipboard();
        return;
    case Action::SetBorder: {
        const Range range = cursorRange();
        for (int32_t r = range.r1; r <= range.r2; ++r) {
            for (int32_t c = range.c1; c <= range.c2; ++c) {
                SpreadCell &cell = m_data.cellForWrite(c, r);
                int16_t edges = m_borderType;
                // Outline is resolved per cell into real edges and is not stored itself. In a
                // block of 3 by 3 the corner cells get two edges, the other rim cells one and the
                // middle none; a single cell gets all four.
                if (edges & Border::Outline) {
                    edges = static_cast<int16_t>(edges & ~Border::Outline);
                    if (c == range.c1)
                        edges |= Border::Left;
                    if (c == range.c2)
                        edges |= Border::Right;
                    if (r == range.r1)
                        edges |= Border::Top;
                    if (r == range.r2)
                        edges |= Border::Bottom;
                }
                // The old border is replaced, not added to, so inner cells of an outline lose the
                // edges they had.
                cell.borderType = edges;
                cell.borderStyle = m_borderStyle;
                cell.borderColor = m_borderColor;
            }
        }
        m_data.cellsChanged(range.c1, range.r1, range.c2, range.r2);
        refresh();
        return;
    }
    default:
        return;
    }
}

// Empties a range, sparing locked cells when unlockedOnly is set. With textOnly the format stays;
// otherwise body cells go back to their column's template.
void Spread::clearRange(const Range &range, bool textOnly, bool unlockedOnly)
{
    for (int32_t r = range.r1; r <= range.r2; ++r) {
        for (int32_t c = range.c1; c <= range.c2; ++c) {
            SpreadCell &cell = m_data.cellForWrite(c, r);
            if (unlockedOnly && cell.lock)
                continue;
            // Header cells lose just their text even in a full clear, so their format survives.
            // The combo selection is reset with the text so that it does not point at an entry no
            // longer shown.
            if (textOnly || c == 0 || r == 0) {
                cell.text.clear();
                cell.comboCurSel = -1;
            } else {
                // Copies the whole template, so type, colours, lock and the rest are replaced
                // along with the text.
                cell = m_data.columnTemplate(c);
            }
        }
    }
    m_data.cellsChanged(range.c1, range.r1, range.c2, range.r2);
    if (m_editing && m_editor && m_editCol >= range.c1 && m_editCol <= range.c2 && m_editRow >= range.r1 &&
        m_editRow <= range.r2)
        syncEditorFromCell();
}

// ---------------------------------------------------------------- geometry

bool Spread::GetCellPos(int32_t col, int32_t row, int32_t &x, int32_t &y, int32_t &width,
                        int32_t &height) const
{
    if (!m_data.contains(col, row))
        return false;
    if ((col > 0 && m_view->isColumnHidden(col - 1)) || (row > 0 && m_view->isRowHidden(row - 1)))
        return false;
    // The view reports cell positions relative to its viewport, so this offset is added to reach
    // the control's coordinates.
    const QPoint viewportOrigin = m_view->viewport()->mapTo(this, QPoint(0, 0));
    QRect rect;
    if (col > 0) {
        rect.setLeft(viewportOrigin.x() + m_view->columnViewportPosition(col - 1));
        rect.setWidth(m_view->columnWidth(col - 1));
    } else {
        if (m_vHeader->isHidden())
            return false;
        rect.setLeft(m_vHeader->mapTo(this, QPoint(0, 0)).x());
        rect.setWidth(m_vHeader->width());
    }
    if (row > 0) {
        rect.setTop(viewportOrigin.y() + m_view->rowViewportPosition(row - 1));
        rect.setHeight(m_view->rowHeight(row - 1));
    } else {
        if (m_hHeader->isHidden())
            return false;
        rect.setTop(m_hHeader->mapTo(this, QPoint(0, 0)).y());
        rect.setHeight(m_hHeader->height());
    }
    // Cells scrolled out of the viewport (header cells out of their header) are not on screen.
    QRect visible(viewportOrigin, m_view->viewport()->size());
    // A header cell lies outside the viewport, so the visible area is moved over the header on
    // that axis. The other axis keeps the viewport's limits, which is how a scrolled-away header
    // cell is found.
    if (col == 0)
        visible.setLeft(rect.left()), visible.setWidth(rect.width());
    if (row == 0)
        visible.setTop(rect.top()), visible.setHeight(rect.height());
    // A partly visible cell passes and gets its full rectangle, so x or y can lie before the
    // viewport's edge.
    if (!visible.intersects(rect))
        return false;
    x = rect.x();
    y = rect.y();
    width = rect.width();
    height = rect.height();
    return true;
}

// The reverse of GetCellPos: finds the cell at a pixel of the control. The viewport is tried
// first, then the column header, the row header and the corner. col and row are written only when
// a cell is found.
bool Spread::GetCellFromPoint(int32_t x, int32_t y, int32_t &col, int32_t &row) const
{
    const QPoint point(x, y);
    const QRect viewportRect(m_view->viewport()->mapTo(this, QPoint(0, 0)), m_view->viewport()->size());
    const QRect hRect(m_hHeader->mapTo(this, QPoint(0, 0)), m_hHeader->size());
    const QRect vRect(m_vHeader->mapTo(this, QPoint(0, 0)), m_vHeader->size());
    int c = -1, r = -1;
    if (viewportRect.contains(point)) {
        c = m_view->columnAt(x - viewportRect.left());
        r = m_view->rowAt(y - viewportRect.top());
        // The point can be inside the viewport but past the last column or row, where there is no
        // cell.
        if (c < 0 || r < 0)
            return false;
        col = c + 1;
        row = r + 1;
        return true;
    }
    if (!m_hHeader->isHidden() && hRect.contains(point)) {
        // The x is taken from the viewport's left edge, not the header's, so header and body use
        // the same scrolled column positions.
        c = m_view->columnAt(x - viewportRect.left());
        if (c < 0)
            return false;
        col = c + 1;
        row = 0;
        return true;
    }
    if (!m_vHeader->isHidden() && vRect.contains(point)) {
        r = m_view->rowAt(y - viewportRect.top());
        if (r < 0)
            return false;
        col = 0;
        row = r + 1;
        return true;
    }
    // The corner is where the row header's width and the column header's height cross, so it
    // exists only while both are shown.
    if (!m_hHeader->isHidden() && !m_vHeader->isHidden() && x >= vRect.left() && x < vRect.right() &&
        y >= hRect.top() && y < hRect.bottom()) {
        col = 0;
        row = 0;
        return true;
    }
    return false;
}

} // namespace spread
