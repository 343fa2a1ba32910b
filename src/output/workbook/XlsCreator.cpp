/*
 * Fills in a workbook held in memory between Open and Close: cells are reached by position or by
 * marker, written, copied, merged and set up for printing, and Close writes the book back to its
 * path when asked. Open takes the marker texts out of the cells and keeps their positions in
 * m_markers, which runs parallel to m_book.sheets, so adding, deleting or copying a sheet must
 * change both at the same index. An XlsRange holds its owner, a sheet index and a zero-based
 * Range, and looks the sheet up again at each use. The creator's methods take the column before
 * the row, while Range lists the row first.
 */
#include "output/workbook/XlsCreator.h"

#include "output/workbook/XlsxFile.h"
#include "platform/VbError.h"
#include "platform/ZelAssert.h"

#include <algorithm>

using xlsx::Range;
using xlsx::Sheet;

namespace {

// "#21": the prefix and a whole number without blanks or leading zeros.
bool isMarkerText(const QString &text, const QString &prefix)
{
    // The prefix alone is no marker, and an empty prefix turns marker collection off; the size
    // check also keeps digits.front() below from reading an empty view.
    if (prefix.isEmpty() || !text.startsWith(prefix) || text.size() == prefix.size())
        return false;
    const QStringView digits = QStringView(text).mid(prefix.size());
    // A single zero passes: with the prefix "#", "#0" is a marker and "#07" is not.
    if (digits.front() == u'0' && digits.size() > 1)
        return false;
    // Compared with the ASCII digits on purpose of range: QChar::isDigit would also accept
    // full-width digits.
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

VbError controlError(const QString &description)
{
    return VbError(VbErr::InvalidProcedureCall, description);
}

} // namespace

// ---- XlsRange ----------------------------------------------------------------

Sheet &XlsRange::sheet() const
{
    // Found by index at each call, so a range kept after its book is closed throws, and one kept
    // after sheets are deleted or inserted means whichever sheet now has that index.
    return m_owner->sheet(m_sheet);
}

// Writes one value into every cell of the range; an invalid QVariant clears them instead.
void XlsRange::setAll(const QVariant &value)
{
    Sheet &s = sheet();
    for (int row = m_range.row1; row <= m_range.row2; ++row)
        for (int col = m_range.col1; col <= m_range.col2; ++col) {
            if (value.isValid()) {
                s.setValue(row, col, value);
            } else if (const xlsx::Cell *found = s.cell(row, col)) {
                // Clearing keeps a formatted cell, emptied, so that its borders and fonts still
                // print; a cell with format 0 has nothing left to hold and is removed from its
                // row.
                if (found->format == 0)
                    s.eraseCells(row, col, col);
                else
                    s.setValue(row, col, QVariant());
            }
        }
}

void XlsRange::Long(int32_t value)
{
    setAll(double(value));
}

void XlsRange::Double(double value)
{
    setAll(value);
}

void XlsRange::Str(const QString &value)
{
    setAll(value);
}

void XlsRange::setValueV(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        setAll(QVariant());
        break;
    case QMetaType::QString:
        setAll(value.toString());
        break;
    case QMetaType::Bool:
        setAll(value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        break;
    default: {
        // Numeric types of any width end up as double; what QVariant cannot convert to a number
        // goes in as its text.
        bool ok = false;
        const double number = value.toDouble(&ok);
        setAll(ok ? QVariant(number) : QVariant(value.toString()));
    }
    }
}

QVariant XlsRange::ValueV() const
{
    return sheet().value(m_range.row1, m_range.col1);
}

void XlsRange::FontULine(int style)
{
    Sheet &s = sheet();
    xlsx::Workbook &book = m_owner->book();
    for (int row = m_range.row1; row <= m_range.row2; ++row)
        for (int col = m_range.col1; col <= m_range.col2; ++col) {
            // Works on a copy because cells refer to the book's formats by index and other cells
            // may use the same one; formatIndex then supplies the index for the changed copy. A
            // cell that does not exist counts as format 0, and is left alone when that already has
            // the style.
            xlsx::CellFormat format = book.format(s.cell(row, col) ? s.cell(row, col)->format : 0);
            if (format.underline == style)
                continue;
            format.underline = style;
            s.cellAt(row, col).format = book.formatIndex(format);
        }
}

double XlsRange::RowHeight2() const
{
    // The range's first row stands for all of it, here and in setRowHeight2.
    return sheet().rowHeight(m_range.row1);
}

void XlsRange::setRowHeight2(double points)
{
    sheet().setRowHeight(m_range.row1, points);
}

void XlsRange::Merge()
{
    if (m_range.row1 != m_range.row2 || m_range.col1 != m_range.col2)
        sheet().merges.push_back(m_range);
}

void XlsRange::setBreak(bool on)
{
    if (m_range.row1 == 0)
        return; // nothing stands in front of the first row
    // The number stored is that of the row that starts the new page: a break at row 5 leaves rows
    // 0 to 4 in front of it.
    if (on)
        sheet().page.rowBreaks.insert(m_range.row1);
    else
        sheet().page.rowBreaks.erase(m_range.row1);
}

// Makes a clip that stands apart from the sheet: columns, rows and merges count from the range's
// corner, and the texts are its own list, so later edits to the sheet do not change it. Format
// indexes are taken over as they are and hold only for this book. Row heights and breaks are not
// part of a clip.
void XlsRange::Copy()
{
    const Sheet &s = sheet();
    XlsClip clip;
    clip.rows = m_range.row2 - m_range.row1 + 1;
    clip.cols = m_range.col2 - m_range.col1 + 1;
    clip.cellRows.resize(size_t(clip.rows));
    // Starts at -1 for "not yet in the clip", so a text used by many cells is stored once.
    std::vector<int> textOfClip(s.texts().size(), -1); // the sheet's text index to the clip's
    for (int row = m_range.row1; row <= m_range.row2; ++row) {
        xlsx::CellRow &cells = clip.cellRows[size_t(row - m_range.row1)];
        const std::span<const xlsx::Cell> from = s.cellsIn(row, m_range.col1, m_range.col2);
        cells.assign(from.begin(), from.end());
        for (xlsx::Cell &c : cells) {
            c.col = uint16_t(c.col - m_range.col1);
            if (!c.isText())
                continue;
            int &index = textOfClip[c.textIndex()];
            if (index < 0) {
                index = int(clip.texts.size());
                clip.texts.push_back(s.text(c));
            }
            // A text cell keeps its text's index in number, so from here on textIndex() counts in
            // the clip's list.
            c.number = index;
        }
    }
    // Only merges lying wholly inside the range are copied; one that crosses its edge is left out.
    for (const Range &m : s.merges)
        if (m_range.contains(m.row1, m.col1) && m_range.contains(m.row2, m.col2))
            clip.merges.push_back(
                {m.row1 - m_range.row1, m.col1 - m_range.col1, m.row2 - m_range.row1, m.col2 - m_range.col1});
    m_owner->m_clipboard = std::move(clip);
}

void XlsRange::Paste()
{
    if (!m_owner->m_clipboard)
        throw controlError(QStringLiteral("貼り付ける範囲がコピーされていません。"));
    // The clipboard is kept, so one Copy serves several pastes.
    PasteFrom(*m_owner->m_clipboard);
}

void XlsRange::PasteFrom(const XlsClip &clip)
{
    Sheet &s = sheet();
    // Only the top left corner of this range counts; the size comes from the clip. A clip of 3
    // rows and 2 columns pasted at row 10, column 4 covers rows 10 to 12 and columns 4 to 5.
    const Range target{m_range.row1, m_range.col1, m_range.row1 + clip.rows - 1,
                       m_range.col1 + clip.cols - 1};
    // Pasted where no output comes near the limits of a sheet (see Sheet::cellAt).
    ZEL_ASSERT(target.row2 < xlsx::kMaxRows && target.col2 < xlsx::kMaxColumns, return);
    // Drops each merge that shares even one cell with the target, since merges must not overlap
    // and the clip brings its own.
    std::erase_if(s.merges, [&target](const Range &m) {
        return !(m.row2 < target.row1 || m.row1 > target.row2 || m.col2 < target.col1 || m.col1 > target.col2);
    });
    std::vector<uint32_t> textOfSheet; // the clip's text index to the sheet's
    textOfSheet.reserve(clip.texts.size());
    for (const QString &text : clip.texts)
        textOfSheet.push_back(s.textIndex(text));
    // Must come before the loop, which indexes cellRows up to the target's last row.
    if (s.cellRows.size() < size_t(target.row2) + 1)
        s.cellRows.resize(size_t(target.row2) + 1);
    for (int row = target.row1; row <= target.row2; ++row) {
        xlsx::CellRow &cells = s.cellRows[size_t(row)];
        const xlsx::CellRow &from = clip.cellRows[size_t(row - target.row1)];
        // The row's cells left and right of the target stay; the target's
        // part of the row is the clip's.
        const auto first = std::lower_bound(cells.begin(), cells.end(), target.col1,
                                            [](const xlsx::Cell &c, int col) { return c.col < col; });
        // Both searches rely on the row's cells being sorted by column. An empty clip row still
        // erases what stood in the target.
        const auto last = std::lower_bound(first, cells.end(), target.col2 + 1,
                                           [](const xlsx::Cell &c, int col) { return c.col < col; });
        const auto at = cells.erase(first, last);
        const auto put = cells.insert(at, from.begin(), from.end());
        // The inserted cells still carry the clip's columns and text indexes; until both are
        // translated the row is out of order. insert may have moved the row's storage, so the loop
        // starts from the iterator it returned.
        for (auto c = put; c != put + qsizetype(from.size()); ++c) {
            c->col = uint16_t(c->col + target.col1);
            if (c->isText())
                c->number = textOfSheet[c->textIndex()];
        }
    }
    for (const Range &m : clip.merges)
        s.merges.push_back({m.row1 + target.row1, m.col1 + target.col1, m.row2 + target.row1, m.col2 + target.col1});
}

// ---- XlsCreator --------------------------------------------------------------

void XlsCreator::requireOpen() const
{
    if (!m_open)
        throw VbError(VbErr::ObjectNotSet, QStringLiteral("ブックが開かれていません。"));
}

Sheet &XlsCreator::sheet(int index)
{
    requireOpen();
    if (index < 0 || index >= int(m_book.sheets.size()))
        throw VbError(VbErr::SubscriptOutOfRange);
    return m_book.sheets[size_t(index)];
}

Sheet &XlsCreator::current()
{
    return sheet(m_current);
}

const Sheet &XlsCreator::current() const
{
    // The cast only reuses the checks of sheet(), which changes nothing itself.
    return const_cast<XlsCreator *>(this)->sheet(m_current);
}

void XlsCreator::collectMarkers(int index)
{
    Sheet &s = m_book.sheets[size_t(index)];
    QHash<QString, QPoint> &markers = m_markers[size_t(index)];
    markers.clear();
    for (size_t row = 0; row < s.cellRows.size(); ++row) {
        xlsx::CellRow &cells = s.cellRows[row];
        for (auto it = cells.begin(); it != cells.end();) {
            if (it->isText() && isMarkerText(s.text(*it), m_prefix)) {
                const QString &text = s.text(*it);
                // The first place in row order wins; a repeated marker is blanked as well but not
                // recorded. QPoint holds the column as x and the row as y.
                if (!markers.contains(text))
                    markers.insert(text, QPoint(it->col, int(row)));
                // The text has to be in the hash before this line, because its cell loses it here.
                s.setValue(*it, QVariant());
                if (it->format == 0) {
                    it = cells.erase(it);
                    continue;
                }
            }
            ++it;
        }
    }
}

void XlsCreator::Open(const QString &path)
{
    // Whatever was open is dropped unsaved. m_open is set only after the read, so when reading
    // throws, the creator stays closed.
    Close(false);
    m_book = xlsx::readWorkbook(path);
    m_path = path;
    m_open = true;
    m_current = 0;
    m_markers.assign(m_book.sheets.size(), {});
    for (int i = 0; i < int(m_book.sheets.size()); ++i)
        collectMarkers(i);
}

void XlsCreator::Close(bool save)
{
    if (!m_open)
        return;
    // Written before anything is cleared: if writing throws, the book is still open with its
    // contents.
    if (save)
        xlsx::writeWorkbook(m_book, m_path);
    m_open = false;
    m_book = xlsx::Workbook();
    m_markers.clear();
    // The clip's format indexes belong to the book being closed.
    m_clipboard.reset();
    m_current = 0;
}

void XlsCreator::setCurrentSheet(int index)
{
    requireOpen();
    if (index < 0 || index >= SheetCount())
        throw VbError(VbErr::SubscriptOutOfRange);
    m_current = index;
}

QString XlsCreator::SheetName() const
{
    return current().name;
}

void XlsCreator::setSheetName(const QString &name)
{
    const int other = m_book.sheetIndex(name);
    // Giving the current sheet the name it already has is allowed.
    if (other >= 0 && other != m_current)
        throw controlError(QStringLiteral("シート名 '%1' は既に使われています。").arg(name));
    if (name.isEmpty() || name.size() > 31)
        throw controlError(QStringLiteral("シート名 '%1' は使えません。").arg(name));
    current().name = name;
}

int XlsCreator::SheetCount() const
{
    requireOpen();
    return int(m_book.sheets.size());
}

int XlsCreator::SheetIndex(const QString &name) const
{
    requireOpen();
    const int index = m_book.sheetIndex(name);
    if (index < 0)
        throw VbError(VbErr::SubscriptOutOfRange);
    return index;
}

QString XlsCreator::freeSheetName(const QString &base) const
{
    // Counts from 2, as the sheet itself is the first: "Form" gives "Form (2)", then "Form (3)" if
    // that is taken.
    for (int n = 2;; ++n) {
        const QString name = base + QStringLiteral(" (%1)").arg(n);
        if (m_book.sheetIndex(name) < 0)
            return name;
    }
}

void XlsCreator::AddSheets(int count)
{
    requireOpen();
    for (int i = 0; i < count; ++i) {
        Sheet sheet;
        // Starts at the next position and moves past names in use: with three sheets it tries
        // Sheet4, then Sheet5.
        for (int n = int(m_book.sheets.size()) + 1;; ++n) {
            sheet.name = QStringLiteral("Sheet%1").arg(n);
            if (m_book.sheetIndex(sheet.name) < 0)
                break;
        }
        m_book.sheets.push_back(std::move(sheet));
        m_markers.emplace_back();
    }
}

void XlsCreator::DeleteSheets(int index, int count)
{
    requireOpen();
    if (index < 0 || count < 1 || index + count > SheetCount())
        throw VbError(VbErr::SubscriptOutOfRange);
    m_book.sheets.erase(m_book.sheets.begin() + index, m_book.sheets.begin() + index + count);
    m_markers.erase(m_markers.begin() + index, m_markers.begin() + index + count);
    // The index is only brought back into range, not shifted with the sheets. With no sheet left
    // it is 0, and current() throws.
    m_current = std::clamp(m_current, 0, std::max(0, SheetCount() - 1));
}

void XlsCreator::CopySheet(int source, int destination)
{
    requireOpen();
    // A destination equal to the sheet count appends the copy.
    if (source < 0 || source >= SheetCount() || destination < 0 || destination > SheetCount())
        throw VbError(VbErr::SubscriptOutOfRange);
    Sheet copy = m_book.sheets[size_t(source)];
    // A name of at most 31 characters, as sheet names are.
    QString base = copy.name;
    copy.name = freeSheetName(base);
    // The suffix counts towards the 31: a base of 30 characters with " (2)" makes 34, so three are
    // chopped. Each shorter base is searched anew, since its free number may differ.
    while (copy.name.size() > 31 && !base.isEmpty()) {
        base.chop(1);
        copy.name = freeSheetName(base);
    }
    // The source's cells lost their marker texts when the book was opened, so the copy cannot be
    // scanned for them and takes over the recorded positions.
    const QHash<QString, QPoint> markers = m_markers[size_t(source)];
    m_book.sheets.insert(m_book.sheets.begin() + destination, std::move(copy));
    m_markers.insert(m_markers.begin() + destination, markers);
}

void XlsCreator::UsedRange(int &lastCol, int &lastRow) const
{
    const Sheet &s = current();
    std::optional<Range> used = s.usedRange();
    // Marker cells count as used although they were blanked and perhaps erased: with values down
    // to row 10 and a marker in row 14, the last row is 14.
    for (const QPoint &p : m_markers[size_t(m_current)]) {
        if (!used)
            used = Range{0, 0, p.y(), p.x()};
        used->row2 = std::max(used->row2, p.y());
        used->col2 = std::max(used->col2, p.x());
    }
    if (!used)
        throw controlError(QStringLiteral("シート '%1' は空です。").arg(s.name));
    lastCol = used->col2;
    lastRow = used->row2;
}

void XlsCreator::FindMarker(const QString &marker, int *col, int *row) const
{
    // Also checks that a book is open and the index valid, before m_markers is indexed.
    const Sheet &s = current();
    const auto found = m_markers[size_t(m_current)].constFind(marker);
    if (found == m_markers[size_t(m_current)].constEnd())
        throw controlError(QStringLiteral("シート '%1' にマーカー %2 がありません。").arg(s.name, marker));
    // Either pointer may be null when the caller needs only the other.
    if (col)
        *col = found->x();
    if (row)
        *row = found->y();
}

XlsRange XlsCreator::MarkerCell(const QString &marker, int colOffset, int rowOffset)
{
    int col = 0, row = 0;
    FindMarker(marker, &col, &row);
    // Offsets may be negative; a cell that falls outside the sheet is refused by CellRange.
    return Cell(col + colOffset, row + rowOffset);
}

XlsRange XlsCreator::Cell(int col, int row)
{
    return CellRange(col, row, col, row);
}

XlsRange XlsCreator::CellRange(int col1, int row1, int col2, int row2)
{
    // Called only for its checks. The range returned stays with this sheet index, even when
    // another sheet becomes current later.
    current();
    if (col1 < 0 || row1 < 0 || col2 < col1 || row2 < row1 || col2 >= xlsx::kMaxColumns || row2 >= xlsx::kMaxRows)
        throw VbError(VbErr::InvalidProcedureCall);
    return XlsRange(this, m_current, Range{row1, col1, row2, col2});
}

void XlsCreator::PrintArea(int col1, int row1, int col2, int row2)
{
    if (col1 < 0 || row1 < 0 || col2 < col1 || row2 < row1)
        throw VbError(VbErr::InvalidProcedureCall);
    current().page.printArea = Range{row1, col1, row2, col2};
}

void XlsCreator::Margins(int left, int right, int top, int bottom)
{
    xlsx::PageSetup &page = current().page;
    page.left = left;
    page.right = right;
    page.top = top;
    page.bottom = bottom;
}

void XlsCreator::Header(const QStringList &sections)
{
    xlsx::PageSetup &page = current().page;
    // Sections past the third are ignored, and with fewer than three the remaining ones keep their
    // text; Footer does the same.
    for (int i = 0; i < std::min<int>(3, int(sections.size())); ++i)
        page.header3[size_t(i)] = sections[i];
}

void XlsCreator::Footer(const QStringList &sections)
{
    xlsx::PageSetup &page = current().page;
    for (int i = 0; i < std::min<int>(3, int(sections.size())); ++i)
        page.footer3[size_t(i)] = sections[i];
}

void XlsCreator::PageSetup(std::optional<int> orientation, std::optional<int> paper, std::optional<int> zoom)
{
    xlsx::PageSetup &page = current().page;
    // 2 is portrait and 0 is landscape; any other value, or none, leaves the orientation as the
    // file had it.
    if (orientation == 2)
        page.orientation = xlsx::Orientation::Portrait;
    else if (orientation == 0)
        page.orientation = xlsx::Orientation::Landscape;
    if (paper)
        page.paperSize = *paper;
    // A zoom outside 10 to 400 is ignored rather than clamped, so 500 leaves the sheet's own zoom
    // in place.
    if (zoom && *zoom >= 10 && *zoom <= 400)
        page.zoom = *zoom;
}
