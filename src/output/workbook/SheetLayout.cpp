#include "output/workbook/SheetLayout.h"

#include "platform/Vb.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace xlsx {
namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kEmuPerPoint = 12700.0;
constexpr double kCellPadding = 1.5; // points left and right of a text
// No text shrinks to fit below this size on paper, whatever the sheet's zoom:
// smaller type cannot be read. The font engine draws type in whole pixels,
// and a cell's pixel is a point of the sheet, so a text shrinks in whole
// points, to no size that prints below this one at the page's scale. A text
// that still does not fit is cut at its cell's edge; a sheet gives its long
// texts a wrapping style instead. A number is never cut: one that does not
// fit prints as a row of "#", as spreadsheet programs show it.
constexpr double kSmallestPrintedPoints = 6.0;
// LibreOffice reads a width unit of the file as the widest digit of the
// book's default font in whole twips (5 points for 9-point type, where we
// read seven pixels, 5.25 points), and pads a text one point from each side
// of its cell.
constexpr double kOurWidthUnit = 7 * 0.75;
constexpr double kOtherPadding = 1.0;
// Its glyphs are not quite ours: it lays some letters out up to 1 % wider
// than we measure them, so a text counts as fitting (and a wrapped text is
// broken into lines) within this share of the room; and it lays digits out
// a little narrower (0.8 %), so a number that does not fit shows as the
// overflow mark only when the other share of its width does not fit, and we
// never mark a number that it shows.
constexpr double kOtherTextSlack = 0.985;
constexpr double kOtherDigitShare = 0.99;
constexpr double kOtherHeaderGap = 5.0; // points
// A row grown to hold a wrapped text keeps this much room (points) for a
// program whose lines are a little higher than ours.
constexpr double kGrownRowMargin = 2.0;

QPageSize::PageSizeId pageSizeId(int paperCode)
{
    switch (paperCode) {
    case 1: return QPageSize::Letter;
    case 8: return QPageSize::A3;
    case 11: return QPageSize::A5;
    case 13: return QPageSize::B5;
    default: return QPageSize::A4;
    }
}

double lineWidth(BorderStyle style)
{
    switch (style) {
    case BorderStyle::Hair: return 0.25;
    case BorderStyle::Medium: return 1.5;
    case BorderStyle::Thick: return 2.25;
    default: return 0.75;
    }
}

// A font of the cell's format, sized so that on a painter scaled to points
// it is as many points high as the format says. Unhinted, its letters are
// as wide on the screen, on paper and where they are measured: the glyphs'
// own widths, never rounded to the device's pixels.
QFont cellFont(const CellFormat &format, const QPaintDevice *device, double size)
{
    QFont font(format.fontName);
    font.setFamilies({format.fontName, QStringLiteral("Noto Sans CJK JP")});
    font.setPointSizeF(size * 72.0 / (device ? device->logicalDpiY() : 72));
    font.setBold(format.bold);
    font.setItalic(format.italic);
    font.setUnderline(format.underline != 0);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

bool isGeneral(const CellFormat &format)
{
    return format.numberFormat.isEmpty() || format.numberFormat == u"General" || format.numberFormat == u"@";
}

QString displayText(const QVariant &value, const CellFormat &format)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    if (!value.isValid())
        return {};
    const double number = value.toDouble();
    if (isGeneral(format))
        return vb::CStr(number);
    return vb::Format(number, format.numberFormat);
}

// The alignment of a cell's text.
Qt::Alignment textAlignment(const CellFormat &format, bool isNumber)
{
    Qt::Alignment align = format.hAlign == HAlign::Left ? Qt::AlignLeft
        : format.hAlign == HAlign::Center               ? Qt::AlignHCenter
        : format.hAlign == HAlign::Right                ? Qt::AlignRight
        : isNumber                                      ? Qt::AlignRight
                                                        : Qt::AlignLeft;
    return align | (format.vAlign == VAlign::Top ? Qt::AlignTop : format.vAlign == VAlign::Center ? Qt::AlignVCenter : Qt::AlignBottom);
}

// Whether a line may break at `at` where the line breaking rules allow it:
// not inside a run of ASCII letters, digits and signs (a drawing number
// "DWG_No.2026_A12", "φ200x100"), which spreadsheet programs keep together
// as one word, except after a hyphen before a letter.
bool breaksBetween(const QString &text, qsizetype at)
{
    const QChar before = text[at - 1], after = text[at];
    const auto ascii = [](QChar c) { return c.unicode() > u' ' && c.unicode() < 0x7F; };
    if (!ascii(before) || !ascii(after))
        return true;
    return before == u'-' && after.isLetter();
}

// The lines a wrapped text takes in `width`: broken where a line may break
// (between ideographs, at blanks, not before a closing bracket or a comma),
// at the text's own line breaks, and inside a word that no line holds after
// as many characters as the line holds, as spreadsheet programs break a
// wrapped cell. Blanks at a line's end take no room.
QStringList wrapLines(const QFontMetricsF &metrics, QString text, double width)
{
    text.remove(u'\r');
    QStringList lines;
    for (const QString &paragraph : text.split(u'\n')) {
        const qsizetype size = paragraph.size();
        // An empty paragraph (a text's blank line, or the end after a
        // closing line break) is one empty line; a line is looked for only
        // in a paragraph with characters.
        if (size == 0) {
            lines << QString();
            continue;
        }
        // Where a line may begin, in order, the paragraph's end last.
        std::vector<qsizetype> breaks;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, paragraph);
        for (qsizetype at = finder.toNextBoundary(); at > 0 && at < size; at = finder.toNextBoundary())
            if (breaksBetween(paragraph, at))
                breaks.push_back(at);
        breaks.push_back(size);
        const auto fits = [&](qsizetype from, qsizetype to) {
            while (to > from && paragraph[to - 1].isSpace())
                --to;
            return metrics.horizontalAdvance(paragraph.mid(from, to - from)) <= width + 1e-6;
        };
        qsizetype start = 0;
        do {
            qsizetype end = -1;
            for (const qsizetype at : breaks) {
                if (at <= start)
                    continue;
                if (!fits(start, at))
                    break;
                end = at;
            }
            if (end < 0) {
                // A word no line holds: as many characters as fit, one at least.
                QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, paragraph);
                graphemes.setPosition(start);
                end = graphemes.toNextBoundary();
                for (qsizetype at = graphemes.toNextBoundary(); at > 0 && fits(start, at); at = graphemes.toNextBoundary())
                    end = at;
            }
            QString line = paragraph.mid(start, end - start);
            while (!line.isEmpty() && line.back().isSpace())
                line.chop(1);
            lines << line;
            start = end;
        } while (start < size);
    }
    return lines;
}

// Header and footer codes: "&nn" type size, "&P" page, "&N" pages, "&A"
// sheet name, "&D" date, "&T" time, "&&" an ampersand; others are dropped.
QString expandCodes(const QString &text, int page, int pages, const QString &sheetName, double &size)
{
    QString out;
    for (int i = 0; i < int(text.size()); ++i) {
        if (text[i] != u'&' || i + 1 >= int(text.size())) {
            out += text[i];
            continue;
        }
        const QChar code = text[++i];
        if (code.isDigit()) {
            int end = i;
            while (end < int(text.size()) && text[end].isDigit() && end - i < 3)
                ++end;
            size = text.mid(i, end - i).toInt();
            i = end - 1;
        } else if (code == u'&') {
            out += u'&';
        } else if (code == u'P') {
            out += QString::number(page);
        } else if (code == u'N') {
            out += QString::number(pages);
        } else if (code == u'A') {
            out += sheetName;
        } else if (code == u'D') {
            out += QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
        } else if (code == u'T') {
            out += QTime::currentTime().toString(QStringLiteral("HH:mm"));
        } else if (code == u'"') {
            const int close = int(text.indexOf(u'"', i + 1));
            i = close < 0 ? int(text.size()) : close;
        }
    }
    return out;
}

} // namespace

// How wide texts print, for the fitting that writes each cell's type size
// into the file and for the painter that prints the cell: one measure for
// both, so that a text the fitting found room for prints whole. Texts are
// measured in points on a device of 72 dots an inch, each text of a font
// once.
class TextMeasure
{
public:
    explicit TextMeasure(const Workbook &book) : m_normal(normalFont(book))
    {
        m_points.setDotsPerMeterX(qRound(72 / 0.0254));
        m_points.setDotsPerMeterY(qRound(72 / 0.0254));
        const CellFormat &normal = book.format(0);
        const QFontMetricsF &metrics = font(normal, normal.fontSize).metrics;
        double digit = 0;
        for (char16_t c = u'0'; c <= u'9'; ++c)
            digit = std::max(digit, metrics.horizontalAdvance(QChar(c)));
        if (digit > 0)
            m_otherWidth = std::round(digit * 20) / 20 / kOurWidthUnit;
    }

    // The font of the book's default format, which the measure was made
    // for: other programs read the column widths by its digits.
    static QString normalFont(const Workbook &book)
    {
        const CellFormat &normal = book.format(0);
        return fontKey(normal, normal.fontSize);
    }
    bool madeFor(const Workbook &book) const { return m_normal == normalFont(book); }

    // How much wider than we do LibreOffice reads the columns (less than 1:
    // narrower).
    double otherWidth() const { return m_otherWidth; }

    // The smallest type size that a text of a page printed at this scale
    // shrinks to: none prints below the smallest readable size, in our
    // print or in LibreOffice's, which prints the page smaller where it reads
    // the columns wider and fits them to the paper.
    double smallestSize(double scale) const
    {
        return std::ceil(kSmallestPrintedPoints / (scale * std::min(1.0, 1.0 / m_otherWidth)) - 1e-9);
    }

    // The width across a cell that its text takes, in ours and in
    // LibreOffice's reading of the file, whichever is narrower.
    double room(double cellWidth) const
    {
        return std::max(0.0, std::min(cellWidth - 2 * kCellPadding, cellWidth * m_otherWidth - 2 * kOtherPadding));
    }

    double width(const CellFormat &format, double size, const QString &text)
    {
        Font &f = font(format, size);
        const auto found = f.widths.constFind(text);
        if (found != f.widths.constEnd())
            return found.value();
        const double w = f.metrics.horizontalAdvance(text);
        f.widths.insert(text, w);
        return w;
    }

    // The lines of the text wrapped into the room of a cell, and their height.
    QStringList lines(const CellFormat &format, double size, double cellWidth, const QString &text)
    {
        return wrapLines(font(format, size).metrics, text, room(cellWidth) * kOtherTextSlack);
    }
    std::pair<int, double> wrapped(const CellFormat &format, double size, double cellWidth, const QString &text)
    {
        const int count = int(lines(format, size, cellWidth, text).size());
        return {count, count * lineHeight(format, size)};
    }
    // A line is as high as the font's ascent and descent.
    double lineHeight(const CellFormat &format, double size) { return font(format, size).metrics.height(); }

    // The height of the ink of a wrapped text: its lines less the blank that
    // the font keeps above and below its type (a line is some 1.45 ems high,
    // the type one em), which the rows around it may cover.
    double wrappedInk(const CellFormat &format, double size, double cellWidth, const QString &text)
    {
        const auto [lines, height] = wrapped(format, size, cellWidth, text);
        return lines == 0 ? 0 : height - std::max(0.0, font(format, size).metrics.height() - size);
    }

    // The height that holds a wrapped text whole, in our print and in
    // LibreOffice's.
    double heldHeight(const CellFormat &format, double size, double cellWidth, const QString &text)
    {
        return wrapped(format, size, cellWidth, text).second + kGrownRowMargin;
    }

    // How a cell's text prints: the largest whole type size from the
    // format's down to `smallest` (only the format's when it does not
    // shrink) at which it fits the cell, across and, when it wraps, down;
    // else the smallest. A number that does not fit at that size shows the
    // overflow mark.
    struct Printed
    {
        double size = 0;
        bool fits = true;
        bool overflow = false;
    };
    Printed printed(const CellFormat &format, const QString &text, bool isNumber, const QSizeF &cell, double smallest,
                    bool shrinks)
    {
        smallest = std::min(format.fontSize, smallest);
        const double across = room(cell.width());
        const auto overflows = [&](double size) {
            return isNumber && !format.wrap && width(format, size, text) * kOtherDigitShare > across;
        };
        for (double size = format.fontSize; size >= smallest - 1e-9; size = std::ceil(size) - 1) {
            if (format.wrap ? wrappedInk(format, size, cell.width(), text) <= cell.height() + 1e-6
                            : width(format, size, text) <= across * kOtherTextSlack + 1e-6)
                return {size, true, false};
            if (!shrinks)
                return {size, false, overflows(size)};
        }
        return {smallest, false, overflows(smallest)};
    }

    // A row of "#" as wide as the cell's room holds: the mark of a number too
    // wide for its cell.
    QString overflowMark(const CellFormat &format, double size, double cellWidth)
    {
        return QString(std::max(1, int(room(cellWidth) / width(format, size, QStringLiteral("#")))), u'#');
    }

private:
    struct Font
    {
        QFont font;
        QFontMetricsF metrics;
        QHash<QString, double> widths;
    };
    static QString fontKey(const CellFormat &format, double size)
    {
        return format.fontName + QLatin1Char('|') + QString::number(size) + QLatin1Char('|')
            + QLatin1Char(format.bold ? 'b' : '-') + QLatin1Char(format.italic ? 'i' : '-');
    }
    Font &font(const CellFormat &format, double size)
    {
        const QString key = fontKey(format, size);
        auto found = m_fonts.find(key);
        if (found == m_fonts.end()) {
            const QFont f = cellFont(format, &m_points, size);
            found = m_fonts.emplace(key, std::make_unique<Font>(Font{f, QFontMetricsF(f, &m_points), {}})).first;
        }
        return *found->second;
    }

    QString m_normal;
    QImage m_points{1, 1, QImage::Format_ARGB32};
    double m_otherWidth = 1;
    std::unordered_map<QString, std::unique_ptr<Font>> m_fonts;
};

bool fitsAcross(const Workbook &book, const CellFormat &format, double size, double cellWidth, const QString &text)
{
    CellFormat one = format;
    one.fontSize = size;
    one.wrap = false;
    return book.measure()->printed(one, text, false, QSizeF(cellWidth, 0), size, false).fits;
}

int wrappedLines(const Workbook &book, const CellFormat &format, double size, double cellWidth, const QString &text)
{
    return book.measure()->wrapped(format, size, cellWidth, text).first;
}

const std::shared_ptr<TextMeasure> &Workbook::measure() const
{
    if (!m_measure || !m_measure->madeFor(*this))
        m_measure = std::make_shared<TextMeasure>(*this);
    return m_measure;
}

QSizeF paperSizePoints(int paperCode)
{
    return QPageSize(pageSizeId(paperCode)).size(QPageSize::Point);
}

SheetLayout::SheetLayout(SheetLayout &&) noexcept = default;
SheetLayout::~SheetLayout() = default;

SheetLayout::SheetLayout(const Workbook &book, const Sheet &sheet)
    : m_book(book), m_sheet(sheet), m_measure(book.measure())
{
    const PageSetup &page = sheet.page;
    m_paper = paperSizePoints(page.paperSize);
    if (page.orientation == Orientation::Landscape)
        m_paper.transpose();
    const std::optional<Range> area = page.printArea ? page.printArea : sheet.usedRange();
    if (!area)
        return;
    m_empty = false;
    m_area = *area;
    m_colX.push_back(0);
    for (int col = m_area.col1; col <= m_area.col2; ++col)
        m_colX.push_back(m_colX.back() + sheet.columnPoints(col));
    // The rows' heights in one walk over those the sheet sets (a long
    // output has tens of thousands of rows, and the zoom fitting lays the
    // sheet out several times).
    m_rowY.reserve(size_t(m_area.row2 - m_area.row1) + 2);
    m_rowY.push_back(0);
    auto set = sheet.rowHeights.lower_bound(m_area.row1);
    for (int row = m_area.row1; row <= m_area.row2; ++row) {
        double points = sheet.defaultRowHeight;
        if (set != sheet.rowHeights.end() && set->first == row)
            points = (set++)->second;
        m_rowY.push_back(m_rowY.back() + points);
    }

    const QSizeF printable = printablePoints();
    const double width = printable.width();
    // Under a header (and above a footer) LibreOffice begins a page's rows
    // some five points further from the margin than the margin says: a page
    // keeps that much of its height free, so that it prints on one sheet of
    // paper there too.
    const auto used = [](const std::array<QString, 3> &sections) {
        return std::any_of(sections.begin(), sections.end(), [](const QString &s) { return !s.isEmpty(); });
    };
    const double height = printable.height() - (used(page.header3) ? kOtherHeaderGap : 0)
        - (used(page.footer3) ? kOtherHeaderGap : 0);
    if (page.fitToPage) {
        // Fitted to a number of pages wide only, the sheet prints at most at
        // its zoom: that is the scale our own page fitting chose for it.
        double s = page.fitHeight == 0 ? std::clamp(page.zoom, 10, 400) / 100.0 : 1.0;
        if (page.fitWidth > 0)
            s = std::min(s, width * page.fitWidth / m_colX.back());
        if (page.fitHeight > 0)
            s = std::min(s, height * page.fitHeight / m_rowY.back());
        m_scale = std::max(0.1, s);
    } else {
        m_scale = std::clamp(page.zoom, 10, 400) / 100.0;
    }

    // Bands of whole columns and whole rows that fit the printable width and
    // height; a manual break also starts a new band of rows.
    const auto bands = [this](const std::vector<double> &offsets, int first, double room,
                              const std::set<int> *breaks) {
        std::vector<std::pair<int, int>> result;
        int start = 0;
        const int count = int(offsets.size()) - 1;
        // The manual breaks are met in order.
        auto nextBreak = breaks ? breaks->upper_bound(first) : std::set<int>::const_iterator();
        for (int i = 1; i < count; ++i) {
            const bool full = (offsets[size_t(i) + 1] - offsets[size_t(start)]) * m_scale > room + 1e-6;
            bool manual = false;
            if (breaks) {
                while (nextBreak != breaks->end() && *nextBreak < first + i)
                    ++nextBreak;
                manual = nextBreak != breaks->end() && *nextBreak == first + i;
            }
            if (full || manual) {
                result.emplace_back(first + start, first + i - 1);
                start = i;
            }
        }
        result.emplace_back(first + start, first + count - 1);
        return result;
    };
    const auto columns = bands(m_colX, m_area.col1, width, nullptr);
    const auto rows = bands(m_rowY, m_area.row1, height, &page.rowBreaks);
    for (const auto &[c1, c2] : columns)
        for (const auto &[r1, r2] : rows)
            m_pages.push_back(Range{r1, c1, r2, c2});
}

QSizeF SheetLayout::areaPoints() const
{
    if (m_empty)
        return {};
    return {m_colX.back(), m_rowY.back()};
}

QSizeF SheetLayout::printablePoints() const
{
    const PageSetup &page = m_sheet.page;
    return {m_paper.width() - (page.left + page.right) * kPointsPerMm,
            m_paper.height() - (page.top + page.bottom) * kPointsPerMm};
}

void pinPages(const Workbook &book, Sheet &sheet)
{
    PageSetup &page = sheet.page;
    // Scaled to a number of pages tall as well, the sheet is fitted by any
    // program as by ours, and manual breaks count for none.
    if (page.fitToPage && page.fitHeight != 0)
        return;
    const double zoom = std::clamp(page.zoom, 10, 400) / 100.0;
    std::vector<Range> pages;
    Range area;
    double printable = 0, width = 0;
    const auto layOut = [&] {
        const SheetLayout layout(book, sheet);
        pages = layout.pages();
        if (pages.empty())
            return false;
        area = pages.front();
        for (const Range &p : pages) {
            area.row2 = std::max(area.row2, p.row2);
            area.col2 = std::max(area.col2, p.col2);
        }
        printable = layout.printablePoints().width();
        width = layout.areaPoints().width();
        return true;
    };
    const auto fitToWidth = [&page] {
        page.fitToPage = true;
        page.fitWidth = 1;
        page.fitHeight = 0;
    };
    // A program that reads the columns no wider than we do prints the pages
    // at the sheet's zoom where we do, each within the paper's width. One
    // that reads them wider, or a sheet whose pages stand side by side, is
    // scaled to one page wide.
    bool fitted = book.measure()->otherWidth() > 1 + 1e-9;
    if (fitted)
        fitToWidth();
    if (!layOut())
        return;
    if (!fitted && std::any_of(pages.begin(), pages.end(), [&area](const Range &p) { return p.col1 != area.col1; })) {
        fitted = true;
        fitToWidth();
        layOut();
    }
    // Fitting never enlarges a sheet: at zoom 100 nothing is to be done.
    if (fitted && zoom < 1 && printable / width > zoom + 1e-9 && area.col2 < kMaxColumns - 1) {
        // The width that fitting scales down to the zoom, made up by an
        // empty column of whole pixels (three quarters of a point each).
        const double pixels = std::ceil((printable / zoom - width) / 0.75 - 1e-9);
        ++area.col2;
        sheet.colWidths[area.col2] = pixels / 7.0;
    }
    page.printArea = area;
    page.rowBreaks.clear();
    for (const Range &p : pages)
        if (p.row1 > area.row1)
            page.rowBreaks.insert(p.row1);
}

namespace {

// A text of a format in a cell of a width (and, for a wrapped text, of a
// height): how it prints is settled once for all its cells.
struct FitKey
{
    int format;
    double width, height;
    bool text;
    uint64_t value; // a number's bits, or the text's index in the sheet's texts

    bool operator==(const FitKey &) const = default;
};

struct FitKeyHash
{
    size_t operator()(const FitKey &k) const
    {
        size_t h = std::hash<uint64_t>()(k.value);
        const auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        mix(size_t(k.format));
        mix(std::hash<double>()(k.width));
        mix(std::hash<double>()(k.height));
        mix(size_t(k.text));
        return h;
    }
};

// What fitting settled for such a text: the format it prints with, and the
// height its (last) row needs to hold it (0: the row's own).
struct Settled
{
    int format;
    double rowHeight;
};

} // namespace

void fitTexts(Workbook &book, Sheet &sheet)
{
    const SheetLayout layout(book, sheet);
    if (layout.pageCount() == 0)
        return;
    TextMeasure &measure = *book.measure();
    const double smallest = measure.smallestSize(layout.scale());
    // Merged cells lay out their text over the whole merge, from its first
    // cell; the merges are found by row, few to a row.
    std::vector<std::vector<const Range *>> mergesOfRow(sheet.cellRows.size());
    for (const Range &m : sheet.merges)
        for (int row = m.row1; row <= m.row2 && row < int(mergesOfRow.size()); ++row)
            mergesOfRow[size_t(row)].push_back(&m);
    std::vector<double> columnPoints;
    const auto width = [&sheet, &columnPoints](int col1, int col2) {
        if (int(columnPoints.size()) <= col2)
            for (int col = int(columnPoints.size()); col <= col2; ++col)
                columnPoints.push_back(sheet.columnPoints(col));
        double w = 0;
        for (int col = col1; col <= col2; ++col)
            w += columnPoints[size_t(col)];
        return w;
    };
    const auto height = [&sheet](int row1, int row2) {
        double h = 0;
        for (int row = row1; row <= row2; ++row)
            h += sheet.rowHeight(row);
        return h;
    };
    // A long output holds hundreds of thousands of numbers, but few distinct
    // ones in each column.
    std::unordered_map<FitKey, Settled, FitKeyHash> settled;
    for (int row = 0; row < int(sheet.cellRows.size()); ++row) {
        const std::vector<const Range *> &merges = mergesOfRow[size_t(row)];
        for (Cell &cell : sheet.cellRows[size_t(row)]) {
            if (!cell.hasValue())
                continue;
            const CellFormat &f = book.format(cell.format);
            const bool isNumber = !cell.isText();
            if (!isNumber && !f.wrap && !f.shrink)
                continue;
            Range at{row, cell.col, row, cell.col};
            const auto merge = std::find_if(merges.begin(), merges.end(), [&](const Range *m) { return m->contains(row, cell.col); });
            if (merge != merges.end()) {
                if ((*merge)->row1 != row || (*merge)->col1 != cell.col)
                    continue;
                at = **merge;
            }
            const QSizeF rect(width(at.col1, at.col2), f.wrap ? height(at.row1, at.row2) : 0);
            uint64_t value = cell.textIndex();
            if (isNumber)
                std::memcpy(&value, &cell.number, sizeof value);
            const FitKey key{cell.format, rect.width(), rect.height(), !isNumber, value};
            auto found = settled.find(key);
            if (found == settled.end()) {
                Settled s{cell.format, 0};
                const QString text = displayText(sheet.value(cell), f);
                const TextMeasure::Printed printed =
                    text.isEmpty() ? TextMeasure::Printed{f.fontSize} : measure.printed(f, text, isNumber, rect, smallest, true);
                if (printed.size != f.fontSize || !printed.fits) {
                    CellFormat fitted = f;
                    fitted.shrink = false;
                    fitted.fontSize = printed.size;
                    // A spreadsheet program shows a General number that is too
                    // wide with fewer decimals (999.999 as "1000"): it gets the
                    // decimals it prints with. They are all of its decimals
                    // where the smallest type holds them (a length keeps its
                    // millimetres), else as many as it holds (a pressure
                    // divided into mmH2O), and "#" where not even its whole
                    // number fits.
                    if (isNumber && isGeneral(f) && !text.contains(u'E')) {
                        const qsizetype dot = text.indexOf(u'.');
                        qsizetype decimals = dot < 0 ? 0 : text.size() - dot - 1;
                        const auto pattern = [](qsizetype d) {
                            return d == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(d, u'0');
                        };
                        fitted.numberFormat = pattern(decimals);
                        while (printed.overflow && decimals > 0) {
                            fitted.numberFormat = pattern(--decimals);
                            if (!measure.printed(fitted, displayText(cell.number, fitted), true, rect, smallest, false).overflow)
                                break;
                        }
                    }
                    // Even the smallest type does not hold a wrapped text: its
                    // (last) row grows to hold its lines whole.
                    if (f.wrap && !printed.fits)
                        s.rowHeight = measure.heldHeight(fitted, fitted.fontSize, rect.width(), text);
                    s.format = book.formatIndex(fitted);
                }
                found = settled.emplace(key, s).first;
            }
            cell.format = found->second.format;
            if (found->second.rowHeight > 0) {
                const double above = height(at.row1, at.row2 - 1);
                sheet.setRowHeight(at.row2, std::max(sheet.rowHeight(at.row2), std::ceil(found->second.rowHeight - above)));
            }
        }
    }
}

int rowsToHold(const Workbook &book, const Sheet &sheet, int row, int col, const QString &text, int maxRows)
{
    const Cell *cell = sheet.cell(row, col);
    if (!cell || text.isEmpty())
        return 1;
    const CellFormat &f = book.format(cell->format);
    if (!f.wrap)
        return 1;
    TextMeasure &measure = *book.measure();
    const double cellWidth = sheet.columnPoints(col);
    double held = sheet.rowHeight(row);
    if (measure.wrappedInk(f, f.fontSize, cellWidth, text) <= held + 1e-6)
        return 1;
    const double needed = measure.heldHeight(f, f.fontSize, cellWidth, text);
    int rows = 1;
    for (; rows < maxRows && held < needed; ++rows)
        held += sheet.rowHeight(row + rows);
    return rows;
}

QPageLayout SheetLayout::pageLayout() const
{
    return QPageLayout(QPageSize(pageSizeId(m_sheet.page.paperSize)),
                       m_sheet.page.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait,
                       QMarginsF());
}

double SheetLayout::columnOffset(int col) const
{
    if (col <= m_area.col1)
        return m_colX.front() - (m_area.col1 - col) * 48.0;
    const size_t i = size_t(col - m_area.col1);
    if (i < m_colX.size())
        return m_colX[i];
    double x = m_colX.back();
    for (int c = m_area.col2 + 1; c < col; ++c)
        x += m_sheet.columnPoints(c);
    return x;
}

double SheetLayout::rowOffset(int row) const
{
    if (row <= m_area.row1)
        return m_rowY.front() - (m_area.row1 - row) * m_sheet.defaultRowHeight;
    const size_t i = size_t(row - m_area.row1);
    if (i < m_rowY.size())
        return m_rowY[i];
    double y = m_rowY.back();
    for (int r = m_area.row2 + 1; r < row; ++r)
        y += m_sheet.rowHeight(r);
    return y;
}

void SheetLayout::paintPage(QPainter &painter, int index, int pageNumber, int pageTotal) const
{
    if (index < 0 || index >= pageCount())
        return;
    const Range &page = m_pages[size_t(index)];
    painter.save();
    painter.translate(m_sheet.page.left * kPointsPerMm, m_sheet.page.top * kPointsPerMm);
    painter.scale(m_scale, m_scale);
    // The page's cells start at the printable area's corner.
    painter.translate(-columnOffset(page.col1), -rowOffset(page.row1));
    const QRectF cellsRect(QPointF(columnOffset(page.col1), rowOffset(page.row1)),
                           QPointF(columnOffset(page.col2 + 1), rowOffset(page.row2 + 1)));
    painter.setClipRect(cellsRect.adjusted(-2, -2, 2, 2));
    paintCells(painter, page);
    paintPictures(painter, page);
    painter.restore();
    paintHeaderFooter(painter, pageNumber, pageTotal);
}

void SheetLayout::paintCells(QPainter &painter, const Range &page) const
{
    const QPaintDevice *device = painter.device();
    const auto rectOf = [this](int row1, int col1, int row2, int col2) {
        return QRectF(QPointF(columnOffset(col1), rowOffset(row1)), QPointF(columnOffset(col2 + 1), rowOffset(row2 + 1)));
    };
    // Merges that touch the page are painted whole, from their first cell.
    std::vector<const Range *> merges;
    for (const Range &m : m_sheet.merges)
        if (!(m.row2 < page.row1 || m.row1 > page.row2 || m.col2 < page.col1 || m.col1 > page.col2))
            merges.push_back(&m);
    const auto mergeOf = [&merges](int row, int col) -> const Range * {
        for (const Range *m : merges)
            if (m->contains(row, col))
                return m;
        return nullptr;
    };

    struct Item { int row, col; const Cell *cell; const Range *merge; };
    std::vector<Item> items;
    for (int row = page.row1; row <= page.row2; ++row) {
        for (const Cell &c : m_sheet.cellsIn(row, page.col1, page.col2))
            items.push_back({row, c.col, &c, mergeOf(row, c.col)});
    }
    for (const Range *m : merges) // a merge whose first cell lies above or left of the page
        if (m->row1 < page.row1 || m->col1 < page.col1)
            if (const Cell *c = m_sheet.cell(m->row1, m->col1))
                items.push_back({m->row1, m->col1, c, m});

    // Fills first, so that no fill covers a neighbour's border or text.
    for (const Item &item : items) {
        const CellFormat &f = m_book.format(item.cell->format);
        if (qAlpha(f.fill) == 0 || (item.merge && (item.row != item.merge->row1 || item.col != item.merge->col1)))
            continue;
        const QRectF rect = item.merge ? rectOf(item.merge->row1, item.merge->col1, item.merge->row2, item.merge->col2)
                                       : rectOf(item.row, item.col, item.row, item.col);
        painter.fillRect(rect, QColor::fromRgba(f.fill));
    }
    // Texts.
    const double smallest = m_measure->smallestSize(m_scale);
    for (const Item &item : items) {
        if (!item.cell->hasValue())
            continue;
        if (item.merge && (item.row != item.merge->row1 || item.col != item.merge->col1))
            continue;
        const CellFormat &f = m_book.format(item.cell->format);
        QString text = displayText(m_sheet.value(*item.cell), f);
        if (text.isEmpty())
            continue;
        const bool isNumber = !item.cell->isText();
        const QRectF rect = item.merge ? rectOf(item.merge->row1, item.merge->col1, item.merge->row2, item.merge->col2)
                                       : rectOf(item.row, item.col, item.row, item.col);
        const Qt::Alignment align = textAlignment(f, isNumber);
        const QRectF inner = rect.adjusted(kCellPadding, 0, -kCellPadding, 0);
        painter.save();
        painter.setPen(QColor::fromRgba(f.fontColor));
        if (f.wrap) {
            // Laid out in lines as they were measured, and placed in the cell
            // as its alignment says.
            painter.setClipRect(rect, Qt::IntersectClip);
            const QFont font = cellFont(f, device, f.fontSize);
            painter.setFont(font);
            const QStringList lines = m_measure->lines(f, f.fontSize, rect.width(), text);
            const double lineHeight = m_measure->lineHeight(f, f.fontSize);
            const double height = lines.size() * lineHeight;
            double y = (align & Qt::AlignTop)   ? rect.top()
                : (align & Qt::AlignBottom)     ? rect.bottom() - height
                                                : rect.center().y() - height / 2;
            const QFontMetricsF metrics(font, device);
            for (const QString &line : lines) {
                const double width = m_measure->width(f, f.fontSize, line);
                const double x = (align & Qt::AlignRight)  ? inner.right() - width
                    : (align & Qt::AlignHCenter)           ? rect.center().x() - width / 2
                                                           : inner.left();
                painter.drawText(QPointF(x, y + metrics.ascent()), line);
                y += lineHeight;
            }
            painter.restore();
            continue;
        }
        text.replace(u'\n', u' ');
        const TextMeasure::Printed printed = m_measure->printed(f, text, isNumber, rect.size(), smallest, f.shrink);
        if (printed.overflow)
            text = m_measure->overflowMark(f, printed.size, rect.width());
        QRectF clip = rect;
        const double textWidth = m_measure->width(f, printed.size, text);
        if (!isNumber && !item.merge && (align & Qt::AlignLeft) && textWidth > inner.width()) {
            // A text runs on over the empty cells to its right.
            for (int col = item.col + 1; col <= page.col2 + 8; ++col) {
                const Cell *next = m_sheet.cell(item.row, col);
                if ((next && next->hasValue()) || mergeOf(item.row, col))
                    break;
                clip.setRight(columnOffset(col + 1));
                if (clip.width() - 2 * kCellPadding >= textWidth)
                    break;
            }
        }
        painter.setClipRect(clip, Qt::IntersectClip);
        painter.setFont(cellFont(f, device, printed.size));
        const QRectF textRect = (align & Qt::AlignLeft) ? QRectF(inner.topLeft(), QSizeF(clip.right() - inner.left(), inner.height())) : inner;
        painter.drawText(textRect, int(align), text);
        painter.restore();
    }
    // Borders last: each cell draws its own sides.
    painter.save();
    for (const Item &item : items) {
        const CellFormat &f = m_book.format(item.cell->format);
        const QRectF r = rectOf(item.row, item.col, item.row, item.col);
        const std::pair<const Border *, QLineF> sides[] = {{&f.left, QLineF(r.topLeft(), r.bottomLeft())},
                                                           {&f.right, QLineF(r.topRight(), r.bottomRight())},
                                                           {&f.top, QLineF(r.topLeft(), r.topRight())},
                                                           {&f.bottom, QLineF(r.bottomLeft(), r.bottomRight())}};
        // Inside a merge only its outer edges are drawn.
        const Range *m = item.merge;
        const bool inner[] = {m && item.col > m->col1, m && item.col < m->col2, m && item.row > m->row1,
                              m && item.row < m->row2};
        for (int side = 0; side < 4; ++side) {
            const auto &[border, line] = sides[side];
            if (border->style == BorderStyle::None || inner[side])
                continue;
            QPen pen(QColor::fromRgba(border->color), lineWidth(border->style));
            pen.setCapStyle(Qt::SquareCap);
            if (border->style == BorderStyle::Dotted)
                pen.setStyle(Qt::DotLine);
            else if (border->style == BorderStyle::Dashed)
                pen.setStyle(Qt::DashLine);
            painter.setPen(pen);
            if (border->style == BorderStyle::Double) {
                const bool vertical = line.dx() == 0;
                const QPointF shift = vertical ? QPointF(0.75, 0) : QPointF(0, 0.75);
                painter.drawLine(line.translated(-shift));
                painter.drawLine(line.translated(shift));
            } else {
                painter.drawLine(line);
            }
        }
    }
    painter.restore();
}

void SheetLayout::paintPictures(QPainter &painter, const Range &page) const
{
    for (const Picture &picture : m_sheet.pictures) {
        if (picture.to.row < page.row1 || picture.from.row > page.row2 || picture.to.col < page.col1
            || picture.from.col > page.col2)
            continue;
        const QRectF rect(QPointF(columnOffset(picture.from.col) + picture.from.colOffset / kEmuPerPoint,
                                  rowOffset(picture.from.row) + picture.from.rowOffset / kEmuPerPoint),
                          QPointF(columnOffset(picture.to.col) + picture.to.colOffset / kEmuPerPoint,
                                  rowOffset(picture.to.row) + picture.to.rowOffset / kEmuPerPoint));
        QImage image;
        if (image.loadFromData(picture.data))
            painter.drawImage(rect, image);
    }
}

void SheetLayout::paintHeaderFooter(QPainter &painter, int pageNumber, int pageTotal) const
{
    const PageSetup &page = m_sheet.page;
    const double left = page.left * kPointsPerMm;
    const double right = m_paper.width() - page.right * kPointsPerMm;
    const auto paint = [&](const std::array<QString, 3> &sections, bool top) {
        for (int i = 0; i < 3; ++i) {
            if (sections[size_t(i)].isEmpty())
                continue;
            double size = 11;
            const QString text = expandCodes(sections[size_t(i)], pageNumber, pageTotal, m_sheet.name, size);
            CellFormat f;
            painter.setFont(cellFont(f, painter.device(), size));
            painter.setPen(Qt::black);
            const QFontMetricsF metrics(painter.font(), painter.device());
            const double y = top ? page.header * kPointsPerMm
                                 : m_paper.height() - page.footer * kPointsPerMm - metrics.height();
            const QRectF rect(left, y, right - left, metrics.height());
            const Qt::Alignment align = i == 0 ? Qt::AlignLeft : i == 1 ? Qt::AlignHCenter : Qt::AlignRight;
            painter.drawText(rect, int(align | Qt::AlignTop), text);
        }
    };
    paint(page.header3, true);
    paint(page.footer3, false);
}

} // namespace xlsx
