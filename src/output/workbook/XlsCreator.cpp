#include "output/workbook/XlsCreator.h"

#include "output/workbook/XlsxFile.h"
#include "platform/VbError.h"

#include <algorithm>

using xlsx::Range;
using xlsx::Sheet;

namespace {

// "#21": the prefix and a whole number without blanks or leading zeros.
bool isMarkerText(const QString &text, const QString &prefix)
{
    if (prefix.isEmpty() || !text.startsWith(prefix) || text.size() == prefix.size())
        return false;
    const QStringView digits = QStringView(text).mid(prefix.size());
    if (digits.front() == u'0' && digits.size() > 1)
        return false;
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
    return mOwner->sheet(mSheet);
}

void XlsRange::setAll(const QVariant &value)
{
    Sheet &s = sheet();
    for (int row = mRange.row1; row <= mRange.row2; ++row)
        for (int col = mRange.col1; col <= mRange.col2; ++col) {
            if (value.isValid()) {
                s.cellAt(row, col).value = value;
            } else if (auto found = s.cells.find(Sheet::cellKey(row, col)); found != s.cells.end()) {
                found->second.value = QVariant();
                if (found->second.format == 0)
                    s.cells.erase(found);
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
        bool ok = false;
        const double number = value.toDouble(&ok);
        setAll(ok ? QVariant(number) : QVariant(value.toString()));
    }
    }
}

QVariant XlsRange::ValueV() const
{
    return sheet().value(mRange.row1, mRange.col1);
}

void XlsRange::FontULine(int style)
{
    Sheet &s = sheet();
    xlsx::Workbook &book = mOwner->book();
    for (int row = mRange.row1; row <= mRange.row2; ++row)
        for (int col = mRange.col1; col <= mRange.col2; ++col) {
            xlsx::CellFormat format = book.format(s.cell(row, col) ? s.cell(row, col)->format : 0);
            if (format.underline == style)
                continue;
            format.underline = style;
            s.cellAt(row, col).format = book.formatIndex(format);
        }
}

double XlsRange::RowHeight2() const
{
    return sheet().rowHeight(mRange.row1);
}

void XlsRange::setRowHeight2(double points)
{
    sheet().setRowHeight(mRange.row1, points);
}

void XlsRange::setBreak(bool on)
{
    if (mRange.row1 == 0)
        return; // nothing stands in front of the first row
    if (on)
        sheet().page.rowBreaks.insert(mRange.row1);
    else
        sheet().page.rowBreaks.erase(mRange.row1);
}

void XlsRange::Copy()
{
    const Sheet &s = sheet();
    XlsClip clip;
    clip.rows = mRange.row2 - mRange.row1 + 1;
    clip.cols = mRange.col2 - mRange.col1 + 1;
    for (int row = mRange.row1; row <= mRange.row2; ++row) {
        auto it = s.cells.lower_bound(Sheet::cellKey(row, mRange.col1));
        const auto end = s.cells.upper_bound(Sheet::cellKey(row, mRange.col2));
        for (; it != end; ++it)
            clip.cells.emplace_back(QPoint(Sheet::keyCol(it->first) - mRange.col1, row - mRange.row1), it->second);
    }
    for (const Range &m : s.merges)
        if (mRange.contains(m.row1, m.col1) && mRange.contains(m.row2, m.col2))
            clip.merges.push_back({m.row1 - mRange.row1, m.col1 - mRange.col1, m.row2 - mRange.row1, m.col2 - mRange.col1});
    mOwner->mClipboard = std::move(clip);
}

void XlsRange::Paste()
{
    if (!mOwner->mClipboard)
        throw controlError(QStringLiteral("貼り付ける範囲がコピーされていません。"));
    PasteFrom(*mOwner->mClipboard);
}

void XlsRange::PasteFrom(const XlsClip &clip)
{
    Sheet &s = sheet();
    const Range target{mRange.row1, mRange.col1, mRange.row1 + clip.rows - 1, mRange.col1 + clip.cols - 1};
    for (int row = target.row1; row <= target.row2; ++row)
        s.cells.erase(s.cells.lower_bound(Sheet::cellKey(row, target.col1)),
                      s.cells.upper_bound(Sheet::cellKey(row, target.col2)));
    std::erase_if(s.merges, [&target](const Range &m) {
        return !(m.row2 < target.row1 || m.row1 > target.row2 || m.col2 < target.col1 || m.col1 > target.col2);
    });
    auto hint = s.cells.end();
    for (const auto &[offset, cell] : clip.cells)
        hint = s.cells.insert_or_assign(hint, Sheet::cellKey(target.row1 + offset.y(), target.col1 + offset.x()), cell);
    for (const Range &m : clip.merges)
        s.merges.push_back({m.row1 + target.row1, m.col1 + target.col1, m.row2 + target.row1, m.col2 + target.col1});
}

// ---- XlsCreator --------------------------------------------------------------

void XlsCreator::requireOpen() const
{
    if (!mOpen)
        throw VbError(VbErr::ObjectNotSet, QStringLiteral("ブックが開かれていません。"));
}

Sheet &XlsCreator::sheet(int index)
{
    requireOpen();
    if (index < 0 || index >= int(mBook.sheets.size()))
        throw VbError(VbErr::SubscriptOutOfRange);
    return mBook.sheets[size_t(index)];
}

Sheet &XlsCreator::current()
{
    return sheet(mCurrent);
}

const Sheet &XlsCreator::current() const
{
    return const_cast<XlsCreator *>(this)->sheet(mCurrent);
}

void XlsCreator::collectMarkers(int index)
{
    Sheet &s = mBook.sheets[size_t(index)];
    QHash<QString, QPoint> &markers = mMarkers[size_t(index)];
    markers.clear();
    for (auto it = s.cells.begin(); it != s.cells.end();) {
        const QVariant &value = it->second.value;
        if (value.typeId() == QMetaType::QString && isMarkerText(value.toString(), mPrefix)) {
            const QString text = value.toString();
            if (!markers.contains(text))
                markers.insert(text, QPoint(Sheet::keyCol(it->first), Sheet::keyRow(it->first)));
            it->second.value = QVariant();
            if (it->second.format == 0) {
                it = s.cells.erase(it);
                continue;
            }
        }
        ++it;
    }
}

void XlsCreator::Open(const QString &path)
{
    Close(false);
    mBook = xlsx::readWorkbook(path);
    mPath = path;
    mOpen = true;
    mCurrent = 0;
    mMarkers.assign(mBook.sheets.size(), {});
    for (int i = 0; i < int(mBook.sheets.size()); ++i)
        collectMarkers(i);
}

void XlsCreator::Close(bool save)
{
    if (!mOpen)
        return;
    if (save)
        xlsx::writeWorkbook(mBook, mPath);
    mOpen = false;
    mBook = xlsx::Workbook();
    mMarkers.clear();
    mClipboard.reset();
    mCurrent = 0;
}

void XlsCreator::setCurrentSheet(int index)
{
    requireOpen();
    if (index < 0 || index >= SheetCount())
        throw VbError(VbErr::SubscriptOutOfRange);
    mCurrent = index;
}

QString XlsCreator::SheetName() const
{
    return current().name;
}

void XlsCreator::setSheetName(const QString &name)
{
    const int other = mBook.sheetIndex(name);
    if (other >= 0 && other != mCurrent)
        throw controlError(QStringLiteral("シート名 '%1' は既に使われています。").arg(name));
    if (name.isEmpty() || name.size() > 31)
        throw controlError(QStringLiteral("シート名 '%1' は使えません。").arg(name));
    current().name = name;
}

int XlsCreator::SheetCount() const
{
    requireOpen();
    return int(mBook.sheets.size());
}

int XlsCreator::SheetIndex(const QString &name) const
{
    requireOpen();
    const int index = mBook.sheetIndex(name);
    if (index < 0)
        throw VbError(VbErr::SubscriptOutOfRange);
    return index;
}

QString XlsCreator::freeSheetName(const QString &base) const
{
    for (int n = 2;; ++n) {
        const QString name = base + QStringLiteral(" (%1)").arg(n);
        if (mBook.sheetIndex(name) < 0)
            return name;
    }
}

void XlsCreator::AddSheets(int count)
{
    requireOpen();
    for (int i = 0; i < count; ++i) {
        Sheet sheet;
        for (int n = int(mBook.sheets.size()) + 1;; ++n) {
            sheet.name = QStringLiteral("Sheet%1").arg(n);
            if (mBook.sheetIndex(sheet.name) < 0)
                break;
        }
        mBook.sheets.push_back(std::move(sheet));
        mMarkers.emplace_back();
    }
}

void XlsCreator::DeleteSheets(int index, int count)
{
    requireOpen();
    if (index < 0 || count < 1 || index + count > SheetCount())
        throw VbError(VbErr::SubscriptOutOfRange);
    mBook.sheets.erase(mBook.sheets.begin() + index, mBook.sheets.begin() + index + count);
    mMarkers.erase(mMarkers.begin() + index, mMarkers.begin() + index + count);
    mCurrent = std::clamp(mCurrent, 0, std::max(0, SheetCount() - 1));
}

void XlsCreator::CopySheet(int source, int destination)
{
    requireOpen();
    if (source < 0 || source >= SheetCount() || destination < 0 || destination > SheetCount())
        throw VbError(VbErr::SubscriptOutOfRange);
    Sheet copy = mBook.sheets[size_t(source)];
    // A name of at most 31 characters, as sheet names are.
    QString base = copy.name;
    copy.name = freeSheetName(base);
    while (copy.name.size() > 31 && !base.isEmpty()) {
        base.chop(1);
        copy.name = freeSheetName(base);
    }
    const QHash<QString, QPoint> markers = mMarkers[size_t(source)];
    mBook.sheets.insert(mBook.sheets.begin() + destination, std::move(copy));
    mMarkers.insert(mMarkers.begin() + destination, markers);
}

void XlsCreator::UsedRange(int &lastCol, int &lastRow) const
{
    const Sheet &s = current();
    std::optional<Range> used = s.usedRange();
    for (const QPoint &p : mMarkers[size_t(mCurrent)]) {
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
    const Sheet &s = current();
    const auto found = mMarkers[size_t(mCurrent)].constFind(marker);
    if (found == mMarkers[size_t(mCurrent)].constEnd())
        throw controlError(QStringLiteral("シート '%1' にマーカー %2 がありません。").arg(s.name, marker));
    if (col)
        *col = found->x();
    if (row)
        *row = found->y();
}

XlsRange XlsCreator::MarkerCell(const QString &marker, int colOffset, int rowOffset)
{
    int col = 0, row = 0;
    FindMarker(marker, &col, &row);
    return Cell(col + colOffset, row + rowOffset);
}

XlsRange XlsCreator::Cell(int col, int row)
{
    return CellRange(col, row, col, row);
}

XlsRange XlsCreator::CellRange(int col1, int row1, int col2, int row2)
{
    current();
    if (col1 < 0 || row1 < 0 || col2 < col1 || row2 < row1 || col2 >= 16384 || row2 >= 1048576)
        throw VbError(VbErr::InvalidProcedureCall);
    return XlsRange(this, mCurrent, Range{row1, col1, row2, col2});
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
    if (orientation == 2)
        page.orientation = xlsx::Orientation::Portrait;
    else if (orientation == 0)
        page.orientation = xlsx::Orientation::Landscape;
    if (paper)
        page.paperSize = *paper;
    if (zoom && *zoom >= 10 && *zoom <= 400)
        page.zoom = *zoom;
}
