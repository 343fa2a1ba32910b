#include "output/clsPelmoExBookSheet.h"

#include "output/clsPelmoExBook.h"
#include "output/clsPelmoExBookSheets.h"
#include "output/workbook/SheetLayout.h"
#include "output/workbook/XlsCreator.h"
#include "platform/Vb.h"

#include <charconv>
#include <cmath>
#include <optional>

clsPelmoExBookSheet::clsPelmoExBookSheet() = default;

clsPelmoExBookSheet::~clsPelmoExBookSheet() = default;

XlsCreator &clsPelmoExBookSheet::creator() const
{
    if (!m_parent || !m_parent->Parent() || !m_parent->Parent()->Creator())
        throw VbError(VbErr::ObjectNotSet);
    return *m_parent->Parent()->Creator();
}

void clsPelmoExBookSheet::makeCurrent() const
{
    const int32_t index = Index();
    creator().setCurrentSheet(index - 1);
    // The book knows which sheets are being written, so that an output can
    // be shown sheet by sheet while it is made.
    if (clsPelmoExBook *book = m_parent ? m_parent->Parent() : nullptr)
        book->noteSheetUse(index);
}

void clsPelmoExBookSheet::Init(clsPelmoExBookSheets *parent, int32_t key, const QString &name)
{
    m_parent = parent;
    m_key = key;
    m_name = name;
    m_shapes.Init(this);
    m_pageRows = 0;
    m_cleanPage.reset();
    m_pageColumns = 0;
    try {
        makeCurrent();
        int lastCol = 0, lastRow = 0;
        creator().UsedRange(lastCol, lastRow);
        m_pageRows = lastRow + 1;
        m_pageColumns = lastCol + 1;
        XlsCreator &c = creator();
        const std::optional<XlsCreator::Clip> kept = c.clipboard();
        c.CellRange(0, 0, lastCol, lastRow).Copy();
        m_cleanPage = c.clipboard();
        c.setClipboard(kept);
    } catch (const VbError &) {
        m_pageRows = 0;
        m_pageColumns = 0;
    }
    m_writtenCells.clear();
    m_underlinedCells.clear();
    m_markerPlaces.clear();
    m_pageCount = 1;
    m_pageRowOffset = 0;
    m_orientation = -1;
    m_pageSetup4 = -1;
    m_pageSetup5 = -1;
    m_header = {};
    m_footer = {};
    m_zoom = 100;
}

void clsPelmoExBookSheet::Term()
{
    m_shapes.Term();
    m_parent = nullptr;
    m_writtenCells.clear();
    m_underlinedCells.clear();
}

int32_t clsPelmoExBookSheet::Index() const
{
    if (!m_parent)
        return 0;
    // Asked for at every write: the place found last is tried first.
    if (m_indexHint < 1 || m_indexHint > m_parent->Count() || m_parent->ItemByIndex(m_indexHint) != this)
        m_indexHint = m_parent->IndexOfKey(m_key);
    return m_indexHint;
}

void clsPelmoExBookSheet::setName(const QString &name)
{
    if (name == m_name)
        return;
    makeCurrent();
    creator().setSheetName(name);
    m_name = name;
}

QString clsPelmoExBookSheet::MarkerName(int32_t number)
{
    return QLatin1Char('#') + QString::number(number);
}

QVariant clsPelmoExBookSheet::CellValue(int32_t row, int32_t col)
{
    makeCurrent();
    return creator().Cell(col - 1, row - 1).ValueV();
}

void clsPelmoExBookSheet::setCellValue(int32_t row, int32_t col, const QVariant &value)
{
    makeCurrent();
    creator().Cell(col - 1, row - 1).setValueV(value);
}

bool clsPelmoExBookSheet::MarkerExists(const QString &marker)
{
    try {
        creator().FindMarker(marker, nullptr, nullptr);
        return true;
    } catch (const VbError &) {
        return false;
    }
}

QVariant clsPelmoExBookSheet::MarkerValue(int32_t number, int32_t rowOffset, int32_t colOffset)
{
    makeCurrent();
    const QString marker = MarkerName(number);
    if (!MarkerExists(marker))
        return {};
    return creator().MarkerCell(marker, colOffset, rowOffset + m_pageRowOffset).ValueV();
}

bool clsPelmoExBookSheet::markerPlace(int32_t number, int &col, int &row)
{
    // Markers keep their page-1 place while the book is open: each is looked
    // up once, for the many writes of a long output.
    const auto lookUp = [this](int32_t n) {
        MarkerPlace place;
        place.known = true;
        const QString marker = MarkerName(n);
        if (MarkerExists(marker)) {
            int c = 0, r = 0;
            creator().FindMarker(marker, &c, &r);
            place.present = true;
            place.cell = QPoint(c, r);
        }
        return place;
    };
    // Marker numbers are small; others are looked up each time.
    constexpr int32_t kKept = 4096;
    MarkerPlace other;
    MarkerPlace *place = &other;
    if (number >= 0 && number < kKept) {
        if (size_t(number) >= m_markerPlaces.size())
            m_markerPlaces.resize(size_t(number) + 1);
        place = &m_markerPlaces[size_t(number)];
    }
    if (!place->known)
        *place = lookUp(number);
    if (!place->present)
        return false;
    col = place->cell.x();
    row = place->cell.y();
    return true;
}

xlsx::Cell *clsPelmoExBookSheet::markerCell(int32_t number, int32_t rowOffset, int32_t colOffset,
                                            xlsx::Sheet *&sheet)
{
    makeCurrent();
    int col = 0, row = 0;
    if (!markerPlace(number, col, row))
        return nullptr;
    XlsCreator &c = creator();
    const xlsx::Range at = c.Cell(col + colOffset, row + rowOffset + m_pageRowOffset).range();
    sheet = &c.sheet(Index() - 1);
    if (m_pageCount == 1)
        m_writtenCells.insert({row + rowOffset + 1, col + colOffset + 1});
    return &sheet->cellAt(at.row1, at.col1);
}

void clsPelmoExBookSheet::SetMarkerValue(int32_t number, int32_t rowOffset, int32_t colOffset, const QVariant &value)
{
    xlsx::Sheet *sheet = nullptr;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Double:
        if (xlsx::Cell *cell = markerCell(number, rowOffset, colOffset, sheet))
            sheet->setNumber(*cell, value.toDouble());
        return;
    case QMetaType::QString:
        if (xlsx::Cell *cell = markerCell(number, rowOffset, colOffset, sheet))
            sheet->setText(*cell, *static_cast<const QString *>(value.constData()));
        return;
    default:
        break;
    }
    makeCurrent();
    int col = 0, row = 0;
    if (!markerPlace(number, col, row))
        return;
    creator().Cell(col + colOffset, row + rowOffset + m_pageRowOffset).setValueV(value);
    if (m_pageCount == 1)
        m_writtenCells.insert({row + rowOffset + 1, col + colOffset + 1});
}

int32_t clsPelmoExBookSheet::MarkerTextRows(int32_t number, const QString &text, int32_t maxRows)
{
    if (text.isEmpty())
        return 1;
    makeCurrent();
    int col = 0, row = 0;
    if (!markerPlace(number, col, row))
        return 1;
    XlsCreator &c = creator();
    return xlsx::rowsToHold(c.book(), c.sheet(Index() - 1), row, col, text, maxRows);
}

void clsPelmoExBookSheet::MergeMarkerRows(int32_t number, int32_t rowOffset, int32_t rows)
{
    makeCurrent();
    int col = 0, row = 0;
    if (rows < 2 || !markerPlace(number, col, row))
        return;
    const int32_t first = row + rowOffset + m_pageRowOffset;
    creator().CellRange(col, first, col, first + rows - 1).Merge();
}

double clsPelmoExBookSheet::FifteenDigits(double value)
{
    // A number whose shortest exact form has at most 15 digits reads back
    // from its 15-digit text as itself; only longer ones need the text.
    if (value == 0)
        return 0.0;
    if (std::isfinite(value)) {
        // A whole number of units, tenths ... ten-thousandths below 1e15 of
        // them has a decimal form of at most 15 digits that reads back as
        // itself (the division is exact to the nearest double), so its
        // shortest form has no more: most numbers of a sheet are found so
        // without writing them out.
        for (const double scale : {1.0, 10.0, 100.0, 1000.0, 10000.0}) {
            const double scaled = value * scale;
            if (std::fabs(scaled) < 1e15 && scaled == std::trunc(scaled) && scaled / scale == value)
                return value;
        }
        char text[32];
        const char *end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
        int digits = 0;
        for (const char *c = text; c < end && *c != 'e'; ++c)
            digits += *c >= '0' && *c <= '9';
        if (digits <= 15)
            return value;
    }
    return vb::Val(vb::CStr(value));
}

void clsPelmoExBookSheet::SetMarkerDouble(int32_t number, int32_t rowOffset, int32_t colOffset, double value)
{
    xlsx::Sheet *sheet = nullptr;
    if (xlsx::Cell *cell = markerCell(number, rowOffset, colOffset, sheet))
        sheet->setNumber(*cell, FifteenDigits(value));
}

void clsPelmoExBookSheet::SetMarkerNumberText(int32_t number, int32_t rowOffset, int32_t colOffset, const QString &text)
{
    xlsx::Sheet *sheet = nullptr;
    xlsx::Cell *cell = markerCell(number, rowOffset, colOffset, sheet);
    if (!cell)
        return;
    if (text.isEmpty())
        sheet->setText(*cell, text);
    else
        sheet->setNumber(*cell, vb::Val(text));
}

void clsPelmoExBookSheet::SetMarkerUnderline(int32_t number, int32_t rowOffset, int32_t colOffset, int32_t style)
{
    makeCurrent();
    const QString marker = MarkerName(number);
    if (MarkerExists(marker))
        creator().MarkerCell(marker, colOffset, rowOffset + m_pageRowOffset).FontULine(style);
    if (m_pageCount == 1) {
        int col = 0, row = 0;
        creator().FindMarker(marker, &col, &row);
        m_underlinedCells.insert({row + rowOffset + 1, col + colOffset + 1});
    }
}

int32_t clsPelmoExBookSheet::MarkerRow(int32_t number)
{
    makeCurrent();
    int row = 0;
    creator().FindMarker(MarkerName(number), nullptr, &row);
    return row + 1;
}

int32_t clsPelmoExBookSheet::MarkerCol(int32_t number)
{
    makeCurrent();
    int col = 0;
    creator().FindMarker(MarkerName(number), &col, nullptr);
    return col + 1;
}

QSizeF clsPelmoExBookSheet::MarkerRectangleSize(int32_t marker1, int32_t marker2)
{
    const int32_t row1 = MarkerRow(marker1) - 1, col1 = MarkerCol(marker1) - 1;
    const int32_t row2 = MarkerRow(marker2) - 1, col2 = MarkerCol(marker2) - 1;
    const xlsx::Sheet &model = creator().sheet(Index() - 1);
    QSizeF size;
    for (int32_t col = std::min(col1, col2); col <= std::max(col1, col2); ++col)
        size.rwidth() += model.columnPoints(col);
    for (int32_t row = std::min(row1, row2); row <= std::max(row1, row2); ++row)
        size.rheight() += model.rowHeight(row);
    return size;
}

void clsPelmoExBookSheet::AddPictureBetweenMarkers(int32_t marker1, int32_t marker2, const QImage &picture)
{
    m_shapes.AddPicture(MarkerRow(marker1), MarkerCol(marker1), MarkerRow(marker2), MarkerCol(marker2),
                        picture);
}

void clsPelmoExBookSheet::NewPage()
{
    makeCurrent();
    XlsCreator &c = creator();
    const int32_t p = m_pageCount, r = m_pageRows, cols = m_pageColumns;
    if (r < 1 || cols < 1)
        throw VbError(VbErr::InvalidProcedureCall, QStringLiteral("シート '%1' にページがありません。").arg(m_name));
    // A clean copy of the page block: nothing written on the pages before
    // comes with it.
    c.Cell(0, p * r).PasteFrom(*m_cleanPage);
    c.PrintArea(0, 0, cols - 1, (p + 1) * r - 1);
    for (int32_t i = 1; i <= r; ++i)
        c.Cell(0, p * r + i - 1).setRowHeight2(c.Cell(0, i - 1).RowHeight2());
    SetPageBreak(p * r + 1, 1);
    m_pageRowOffset = p * r;
    m_pageCount = p + 1;
}

void clsPelmoExBookSheet::ClearPage()
{
    makeCurrent();
    XlsCreator &c = creator();
    for (const auto &[row, col] : m_writtenCells)
        c.Cell(col - 1, m_pageRowOffset + row - 1).Value(QString());
    for (const auto &[row, col] : m_underlinedCells)
        c.Cell(col - 1, m_pageRowOffset + row - 1).FontULine(0);
}

QString clsPelmoExBookSheet::CellKey(int32_t row, int32_t col)
{
    return QString::number(row) + QLatin1Char(',') + QString::number(col);
}

void clsPelmoExBookSheet::ParseCellKey(const QString &key, int32_t &row, int32_t &col)
{
    const int comma = int(key.indexOf(QLatin1Char(',')));
    row = vb::CLng(key.left(comma < 0 ? key.size() : comma));
    col = comma < 0 ? 0 : vb::CLng(key.mid(comma + 1));
}

void clsPelmoExBookSheet::setPageSetupParam4(int32_t value)
{
    m_pageSetup4 = value;
    ApplyPageSetup(1);
}

void clsPelmoExBookSheet::setPageSetupParam5(int32_t value)
{
    m_pageSetup5 = value;
    ApplyPageSetup(2);
}

void clsPelmoExBookSheet::ApplyPageSetup(int32_t kind)
{
    if (kind < 0 || kind > 2)
        return;
    makeCurrent();
    const int32_t values[] = {m_orientation, m_pageSetup4, m_pageSetup5};
    std::optional<int> args[3];
    for (int i = 0; i < 3; ++i)
        if (i == kind || values[i] != -1)
            args[i] = values[i];
    creator().PageSetup(args[0], args[1], args[2]);
}

void clsPelmoExBookSheet::SetMargin(int32_t index, int32_t value)
{
    if (index < 0 || index > 3)
        throw VbError(VbErr::SubscriptOutOfRange);
    m_margins[size_t(index)] = value;
    makeCurrent();
    creator().Margins(m_margins[0], m_margins[1], m_margins[2], m_margins[3]);
}

void clsPelmoExBookSheet::SetHeader(int32_t index, const QString &text)
{
    if (index < 0 || index > 2)
        throw VbError(VbErr::SubscriptOutOfRange);
    m_header[size_t(index)] = text;
    ApplyHeader(index);
}

void clsPelmoExBookSheet::SetFooter(int32_t index, const QString &text)
{
    if (index < 0 || index > 2)
        throw VbError(VbErr::SubscriptOutOfRange);
    m_footer[size_t(index)] = text;
    ApplyFooter(index);
}

void clsPelmoExBookSheet::applySections(const std::array<QString, 3> &sections, int32_t index, bool header)
{
    if (index < 0 || index > 2)
        return;
    makeCurrent();
    int32_t last = index;
    for (int32_t i = 0; i < 3; ++i)
        if (!sections[size_t(i)].isEmpty())
            last = std::max(last, i);
    QStringList texts;
    for (int32_t i = 0; i <= last; ++i)
        texts.append(sections[size_t(i)]);
    if (header)
        creator().Header(texts);
    else
        creator().Footer(texts);
}

void clsPelmoExBookSheet::ApplyHeader(int32_t index)
{
    applySections(m_header, index, true);
}

void clsPelmoExBookSheet::ApplyFooter(int32_t index)
{
    applySections(m_footer, index, false);
}

void clsPelmoExBookSheet::SetPageBreak(int32_t row, int32_t col)
{
    makeCurrent();
    creator().Cell(col - 1, row - 1).setBreak(true);
}

int32_t clsPelmoExBookSheet::Orientation() const
{
    return m_orientation == 0 ? 2 : m_orientation == 2 ? 1 : -1;
}

void clsPelmoExBookSheet::setOrientation(int32_t excelCode)
{
    if (excelCode == 1)
        m_orientation = 2;
    else if (excelCode == 2)
        m_orientation = 0;
}
