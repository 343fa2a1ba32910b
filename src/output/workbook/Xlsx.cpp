/*
 * Keeps sheet cells in memory and turns pictures into PNG bytes. Each row is a vector of cells
 * sorted by column, so lookups, inserts and column spans all rest on the one binary search, and a
 * row that was never reached counts as empty. A cell holds a text as an index into its sheet's
 * list and its look as an index into the workbook's formats; both lists keep equal entries once
 * through a hash. Opaque 32-bit pictures are cut into bands, deflated in parallel and joined in
 * order; other pictures go through Qt's writer.
 */
#include "output/workbook/Xlsx.h"

#include "platform/ZelAssert.h"

#include <QBuffer>
#include <QImage>
#include <QThread>
#include <QThreadPool>

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace xlsx {

// Builds the text by which formatIndex tells formats apart. A field missing here would make two
// formats that differ only in it share one index, so a new member of CellFormat has to be added to
// the key as well.
QString CellFormat::key() const
{
    const auto border = [](const Border &b) { return QString::number(int(b.style)) + QLatin1Char(':') + QString::number(b.color, 16); };
    return fontName + QLatin1Char('|') + QString::number(fontSize) + QLatin1Char('|') + QString::number(int(bold))
        + QString::number(int(italic)) + QString::number(underline) + QLatin1Char('|') + QString::number(fontColor, 16)
        + QLatin1Char('|') + QString::number(fill, 16) + QLatin1Char('|') + border(left) + QLatin1Char(',')
        + border(right) + QLatin1Char(',') + border(top) + QLatin1Char(',') + border(bottom) + QLatin1Char('|')
        + QString::number(int(hAlign)) + QString::number(int(vAlign)) + QString::number(int(wrap))
        + QString::number(int(shrink)) + QLatin1Char('|') + numberFormat;
}

namespace {

// The first cell of the row at or right of the column.
CellRow::const_iterator lowerColumn(const CellRow &row, int col)
{
    // Needs the row sorted by column. With cells in columns 0, 3 and 5, asking for 4 gives the
    // cell of column 5, and asking for 6 gives the end.
    return std::lower_bound(row.begin(), row.end(), col, [](const Cell &c, int column) { return c.col < column; });
}

} // namespace

const Cell *Sheet::cell(int row, int col) const
{
    if (row < 0 || size_t(row) >= cellRows.size())
        return nullptr;
    const CellRow &cells = cellRows[size_t(row)];
    const auto found = lowerColumn(cells, col);
    return found != cells.end() && found->col == col ? &*found : nullptr;
}

Cell &Sheet::cellAt(int row, int col)
{
    // No output comes near the limits: the longest, the check list of a
    // full project, takes a few tens of thousands of rows of a template's
    // few columns. A cell beyond them is a fault of the code that placed it.
    ZEL_ASSERT(row >= 0 && row < kMaxRows && col >= 0 && col < kMaxColumns,
               row = std::clamp(row, 0, kMaxRows - 1);
               col = std::clamp(col, 0, kMaxColumns - 1));
    // Rows come into being up to the one asked for, the ones between staying empty. Growing moves
    // the row vectors but not their cells, so references into other rows still hold.
    if (size_t(row) >= cellRows.size())
        cellRows.resize(size_t(row) + 1);
    CellRow &cells = cellRows[size_t(row)];
    if (cells.empty() || cells.back().col < col) { // rows are mostly filled left to right
        Cell &made = cells.emplace_back();
        made.col = uint16_t(col);
        return made;
    }
    // The last cell's column is at least col here, since the branch above took the other cases, so
    // the search cannot give the end and may be dereferenced.
    const auto found = cells.begin() + (lowerColumn(cells, col) - cells.cbegin());
    if (found->col == col)
        return *found;
    Cell made;
    made.col = uint16_t(col);
    return *cells.insert(found, made);
}

// The span points into the row itself and holds only until a cell of that row is made or removed.
// Columns without a cell are left out: with cells in columns 1, 4 and 7, asking for 2..6 gives
// just the cell of column 4. col2 must not be less than col1 - 1, or the size would come out
// negative.
std::span<const Cell> Sheet::cellsIn(int row, int col1, int col2) const
{
    if (row < 0 || size_t(row) >= cellRows.size())
        return {};
    const CellRow &cells = cellRows[size_t(row)];
    const auto first = lowerColumn(cells, col1);
    const auto last = lowerColumn(cells, col2 + 1);
    return {cells.data() + (first - cells.begin()), size_t(last - first)};
}

void Sheet::eraseCells(int row, int col1, int col2)
{
    if (row < 0 || size_t(row) >= cellRows.size())
        return;
    CellRow &cells = cellRows[size_t(row)];
    const auto first = lowerColumn(cells, col1);
    const auto last = lowerColumn(cells, col2 + 1);
    // Later cells move up in the vector but keep their own column numbers, so nothing shifts on
    // the sheet. References into this row no longer hold.
    cells.erase(first, last);
}

size_t Sheet::cellCount() const
{
    size_t count = 0;
    for (const CellRow &cells : cellRows)
        count += cells.size();
    return count;
}

QVariant Sheet::value(int row, int col) const
{
    const Cell *c = cell(row, col);
    return c ? value(*c) : QVariant();
}

QVariant Sheet::value(const Cell &c) const
{
    switch (c.kind) {
    case Cell::Kind::Number:
        return c.number;
    case Cell::Kind::Text:
        return text(c);
    default:
        return {};
    }
}

void Sheet::setValue(int row, int col, const QVariant &value)
{
    setValue(cellAt(row, col), value);
}

void Sheet::setValue(Cell &c, const QVariant &value)
{
    if (!value.isValid()) {
        // Only the value goes: the cell stays in its row with its column and format, and so still
        // counts in usedRange when its format is not 0.
        c.kind = Cell::Kind::Empty;
        c.number = 0;
    } else if (value.typeId() == QMetaType::QString) {
        setText(c, *static_cast<const QString *>(value.constData()));
    } else {
        // Relies on QVariant's conversion: true becomes 1, and a type that has no number becomes
        // 0.
        setNumber(c, value.toDouble());
    }
}

void Sheet::setNumber(Cell &c, double value)
{
    c.kind = Cell::Kind::Number;
    c.number = value;
}

void Sheet::setText(Cell &c, const QString &text)
{
    c.kind = Cell::Kind::Text;
    // The index is kept in the double that otherwise holds a number; every 32-bit index fits in it
    // exactly.
    c.number = textIndex(text);
}

const QString &Sheet::text(const Cell &c) const
{
    // A static empty text, because the function returns a reference that must outlive the call.
    static const QString none;
    return c.isText() && c.textIndex() < m_texts.size() ? m_texts[c.textIndex()] : none;
}

// Texts are never taken out of the list, even when no cell shows them any more, so an index once
// given stays right. Adding one may move the list, which ends references got from text().
uint32_t Sheet::textIndex(const QString &text)
{
    const auto found = m_textIndex.constFind(text);
    if (found != m_textIndex.constEnd())
        return found.value();
    const auto index = uint32_t(m_texts.size());
    m_texts.push_back(text);
    m_textIndex.insert(text, index);
    return index;
}

double Sheet::rowHeight(int row) const
{
    const auto found = rowHeights.find(row);
    return found == rowHeights.end() ? defaultRowHeight : found->second;
}

void Sheet::setRowHeight(int row, double points)
{
    // New pages are given their heights below the rows that have theirs.
    rowHeights.insert_or_assign(rowHeights.end(), row, points);
}

double Sheet::columnWidth(int col) const
{
    const auto found = colWidths.find(col);
    return found == colWidths.end() ? defaultColWidth : found->second;
}

double Sheet::columnPoints(int col) const
{
    // The file's width counts widths of the digit "0" of the standard font
    // (7 pixels), padding included.
    return std::floor(columnWidth(col) * 7.0 + 0.5) * 0.75;
}

std::optional<Range> Sheet::usedRange() const
{
    std::optional<Range> used;
    const auto extend = [&used](int row, int col) {
        // The range starts at row 0 and column 0 whatever is used first; only its far corner is
        // found. A value in row 4, column 1 and a merge ending in row 2, column 6 give row2 = 4
        // and col2 = 6.
        if (!used)
            used = Range{0, 0, row, col};
        used->row2 = std::max(used->row2, row);
        used->col2 = std::max(used->col2, col);
    };
    for (size_t row = 0; row < cellRows.size(); ++row)
        for (const Cell &c : cellRows[row])
            if (c.hasValue() || c.format != 0)
                extend(int(row), c.col);
    for (const Range &m : merges)
        extend(m.row2, m.col2);
    for (const Picture &p : pictures)
        extend(p.to.row, p.to.col);
    return used;
}

int Workbook::formatIndex(const CellFormat &format)
{
    // The hash is filled on first use from the formats already in the list. After that only this
    // function keeps the two in step, so a format pushed straight into the list later is not found
    // here.
    if (m_formatIndex.isEmpty())
        for (int i = 0; i < int(formats.size()); ++i)
            m_formatIndex.insert(formats[size_t(i)].key(), i);
    const QString key = format.key();
    const auto found = m_formatIndex.constFind(key);
    if (found != m_formatIndex.constEnd())
        return found.value();
    formats.push_back(format);
    const int index = int(formats.size()) - 1;
    m_formatIndex.insert(key, index);
    return index;
}

const CellFormat &Workbook::format(int index) const
{
    // An index outside the list gives the default format at 0, which needs the list never to be
    // empty.
    if (index < 0 || index >= int(formats.size()))
        return formats.front();
    return formats[size_t(index)];
}

int Workbook::sheetIndex(const QString &name) const
{
    for (int i = 0; i < int(sheets.size()); ++i)
        if (sheets[size_t(i)].name == name)
            return i;
    return -1;
}

// Letters count from 1 with no zero digit, hence the n - 1, and come out last one first, so they
// are turned round at the end. Column 27: n = 28 gives B, then n = 1 gives A, written as "AB".
// Needs room for three characters and writes no closing zero.
char *putColumnName(char *at, int col)
{
    char letters[3];
    int count = 0;
    for (int n = col + 1; n > 0 && count < 3; n = (n - 1) / 26)
        letters[count++] = char('A' + (n - 1) % 26);
    while (count > 0)
        *at++ = letters[--count];
    return at;
}

char *putCellName(char *at, int row, int col)
{
    at = putColumnName(at, col);
    // The caller's buffer needs 12 characters of room behind the letters.
    return std::to_chars(at, at + 12, row + 1).ptr;
}

QString columnName(int col)
{
    char text[3];
    return QString::fromLatin1(text, putColumnName(text, col) - text);
}

QString cellName(int row, int col)
{
    return columnName(col) + QString::number(row + 1);
}

// Takes capital letters only, and row and col are left untouched when it returns false. "AB12"
// gives c = 1 * 26 + 2 = 28 and r = 12, so column 27 and row 11.
bool parseCellName(const QString &text, int &row, int &col)
{
    int i = 0;
    const int n = int(text.size());
    if (i < n && text[i] == u'$')
        ++i;
    int c = 0;
    const int letters = i;
    while (i < n && text[i] >= u'A' && text[i] <= u'Z')
        c = c * 26 + (text[i++].unicode() - u'A' + 1);
    if (i == letters || i - letters > 3)
        return false;
    if (i < n && text[i] == u'$')
        ++i;
    int r = 0;
    const int digits = i;
    // isDigit also accepts digits of other scripts, hence the limit to ASCII. Stopping once r is
    // past kMaxRows keeps a long row of digits from overflowing; the check below then refuses it.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128 && r <= kMaxRows)
        r = r * 10 + (text[i++].unicode() - u'0');
    if (i == digits || i != n || r < 1 || r > kMaxRows || c > kMaxColumns)
        return false;
    row = r - 1;
    col = c - 1;
    return true;
}

namespace {

// Highest byte first, the order PNG uses for its numbers and zlib for its closing checksum.
void appendUint32(QByteArray &out, quint32 value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

// A chunk whose type and data were appended from `start` on, behind a
// length left open: the length filled in and the CRC appended.
void closeChunk(QByteArray &out, qsizetype start)
{
    // The 8 bytes taken off are the length field and the type: an IHDR chunk of 21 bytes so far
    // has length 13. The CRC covers type and data but not the length, hence at + 4 and length + 4.
    // It is appended last because growing the array may move it and end `at`.
    const quint32 length = quint32(out.size() - start - 8);
    char *at = out.data() + start;
    for (int i = 0; i < 4; ++i)
        at[i] = char(length >> (24 - 8 * i));
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(at + 4), uInt(length + 4));
    appendUint32(out, quint32(crc));
}

qsizetype openChunk(QByteArray &out, const char *type)
{
    // An offset and not a pointer, as the array may move while the chunk's data is appended.
    const qsizetype start = out.size();
    appendUint32(out, 0);
    out.append(type, 4);
    return start;
}

// One band of rows of a picture as PNG rows (each unfiltered, its pixels
// as RGB bytes), deflated on its own at the fastest level: the raw deflate
// stream ends on a byte boundary (the last band finishes it), so that the
// bands put one after another are one stream.
struct PngBand
{
    int firstRow = 0;
    int rows = 0;
    bool last = false;
    bool ok = false;
    QByteArray deflated;
    uLong adler = 0;
    qsizetype size = 0; // of the rows before deflating
};

// Runs on a pool thread: it only reads the image and writes only its own band. On an early return
// ok stays false, which makes rgbPng give up the whole picture.
void deflateBand(const QImage &image, PngBand &band)
{
    const int width = image.width();
    const qsizetype rowBytes = 1 + 3 * qsizetype(width);
    std::vector<Bytef> rows(size_t(rowBytes * band.rows));
    Bytef *at = rows.data();
    for (int y = band.firstRow; y < band.firstRow + band.rows; ++y) {
        *at++ = 0; // no filter
        const auto *pixels = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = pixels[x];
            at[0] = Bytef(qRed(pixel));
            at[1] = Bytef(qGreen(pixel));
            at[2] = Bytef(qBlue(pixel));
            at += 3;
        }
    }
    band.size = qsizetype(rows.size());
    band.adler = adler32(adler32(0, nullptr, 0), rows.data(), uInt(rows.size()));
    z_stream z{};
    // The negative window size asks for raw deflate without header and checksum, since rgbPng
    // writes one of each around all the bands.
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    std::vector<Bytef> room(size_t(deflateBound(&z, uLong(rows.size()))) + 64);
    z.next_in = rows.data();
    z.avail_in = uInt(rows.size());
    z.next_out = room.data();
    z.avail_out = uInt(room.size());
    const int result = deflate(&z, band.last ? Z_FINISH : Z_SYNC_FLUSH);
    // A flush is complete only when all input is taken and output room is left over; a full buffer
    // could mean that bytes are still waiting.
    band.ok = band.last ? result == Z_STREAM_END : result == Z_OK && z.avail_in == 0 && z.avail_out > 0;
    band.deflated = QByteArray(reinterpret_cast<const char *>(room.data()), qsizetype(z.total_out));
    deflateEnd(&z);
}

// An opaque 32-bit picture as an 8-bit RGB PNG: every row unfiltered,
// deflated at the fastest level, in bands of rows deflated side by side on
// the machine's cores. Empty when deflate fails.
QByteArray rgbPng(const QImage &image)
{
    constexpr int kBandRows = 128;
    // Rounded up: 300 rows give 3 bands of 128, 128 and 44. The vector keeps its size from here
    // on, as the tasks hold references to its elements.
    std::vector<PngBand> bands(size_t((image.height() + kBandRows - 1) / kBandRows));
    {
        QThreadPool pool;
        pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        for (size_t i = 0; i < bands.size(); ++i) {
            PngBand &band = bands[i];
            band.firstRow = int(i) * kBandRows;
            band.rows = std::min(kBandRows, image.height() - band.firstRow);
            band.last = i + 1 == bands.size();
            pool.start([&image, &band] { deflateBand(image, band); });
        }
        // The bands may be read only after this, when every task has finished.
        pool.waitForDone();
    }

    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    const qsizetype header = openChunk(out, "IHDR");
    appendUint32(out, quint32(image.width()));
    appendUint32(out, quint32(image.height()));
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    out.append("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, rows filtered one by one, no interlace
    closeChunk(out, header);
    // PNG wants pHYs in front of the picture data, so it has to be written before IDAT is opened.
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        const qsizetype phys = openChunk(out, "pHYs");
        appendUint32(out, quint32(image.dotsPerMeterX()));
        appendUint32(out, quint32(image.dotsPerMeterY()));
        out.append('\x01'); // per metre
        closeChunk(out, phys);
    }
    const qsizetype data = openChunk(out, "IDAT");
    out.append("\x78\x01", 2); // the zlib header: deflate with a 32 KiB window, the fastest level
    uLong adler = adler32(0, nullptr, 0);
    for (const PngBand &band : bands) {
        if (!band.ok)
            return {};
        out.append(band.deflated);
        // Gives the checksum of all rows from those of the bands, without reading the rows again.
        // It needs the bands in order and each one's size before deflating.
        adler = adler32_combine(adler, band.adler, z_off_t(band.size));
    }
    appendUint32(out, quint32(adler));
    closeChunk(out, data);
    const qsizetype end = openChunk(out, "IEND");
    closeChunk(out, end);
    return out;
}

} // namespace

QByteArray pngData(const QImage &image)
{
    QByteArray data;
    if (image.isNull())
        return data;
    // Only this format fits deflateBand, which reads 32-bit pixels and drops their alpha; pictures
    // with transparency or a palette take Qt's way below.
    if (image.format() == QImage::Format_RGB32)
        return rgbPng(image);
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // Qt's PNG writer takes a quality of 0..100 for the deflate levels 9..0
    // (level = (100 - quality) * 9 / 91): 80 is level 1.
    constexpr int kFastestDeflate = 80;
    // A failed save may have left part of a file in the buffer, so it is emptied and the caller
    // gets no bytes.
    if (!image.save(&buffer, "PNG", kFastestDeflate))
        data.clear();
    return data;
}

} // namespace xlsx
