#include "TemplateDescription.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace mktemplate {
namespace {

using namespace xlsx;

constexpr double kPointsPerMm = 72.0 / 25.4;

struct Look
{
    CellFormat format; // the font, fill, alignment and number format parts
};

class Builder
{
public:
    Workbook book;

    void run(const QString &text)
    {
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int n = 0; n < int(lines.size()); ++n) {
            mLine = n + 1;
            const QString line = lines[n].trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            command(line);
        }
        for (Sheet &sheet : book.sheets)
            if (!sheet.page.printArea)
                fail(QStringLiteral("sheet '%1' has no block").arg(sheet.name));
    }

private:
    [[noreturn]] void fail(const QString &message) const
    {
        throw std::runtime_error(QStringLiteral("line %1: %2").arg(mLine).arg(message).toStdString());
    }

    Sheet &sheet()
    {
        if (book.sheets.empty())
            fail(QStringLiteral("no sheet started"));
        return book.sheets.back();
    }

    double number(const QString &text) const
    {
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("'%1' is not a number").arg(text));
        return value;
    }

    Range range(const QString &text) const
    {
        Range r;
        const QStringList ends = text.split(QLatin1Char(':'));
        if (ends.size() > 2 || !parseCellName(ends[0], r.row1, r.col1))
            fail(QStringLiteral("'%1' is not a cell or range").arg(text));
        r.row2 = r.row1;
        r.col2 = r.col1;
        if (ends.size() == 2 && !parseCellName(ends[1], r.row2, r.col2))
            fail(QStringLiteral("'%1' is not a range").arg(text));
        if (r.row2 < r.row1 || r.col2 < r.col1)
            fail(QStringLiteral("'%1' runs backwards").arg(text));
        return r;
    }

    BorderStyle border(const QString &kind) const
    {
        static const QHash<QString, BorderStyle> kinds = {
            {QStringLiteral("thin"), BorderStyle::Thin},     {QStringLiteral("medium"), BorderStyle::Medium},
            {QStringLiteral("thick"), BorderStyle::Thick},   {QStringLiteral("double"), BorderStyle::Double},
            {QStringLiteral("hair"), BorderStyle::Hair},     {QStringLiteral("dotted"), BorderStyle::Dotted},
            {QStringLiteral("dashed"), BorderStyle::Dashed}, {QStringLiteral("none"), BorderStyle::None}};
        const auto found = kinds.constFind(kind);
        if (found == kinds.constEnd())
            fail(QStringLiteral("'%1' is not a line kind").arg(kind));
        return found.value();
    }

    // Changes one cell's format through `edit`, keeping everything else.
    template <typename Edit>
    void editCell(int row, int col, Edit edit)
    {
        Cell &cell = sheet().cellAt(row, col);
        CellFormat format = book.format(cell.format);
        edit(format);
        cell.format = book.formatIndex(format);
    }

    void applyLook(const Range &r, const QString &styleName)
    {
        if (styleName == u"-")
            return;
        const auto found = mStyles.constFind(styleName);
        if (found == mStyles.constEnd())
            fail(QStringLiteral("no style '%1'").arg(styleName));
        const CellFormat &look = found.value();
        for (int row = r.row1; row <= r.row2; ++row)
            for (int col = r.col1; col <= r.col2; ++col)
                editCell(row, col, [&look](CellFormat &f) {
                    const Border left = f.left, right = f.right, top = f.top, bottom = f.bottom;
                    f = look;
                    f.left = left;
                    f.right = right;
                    f.top = top;
                    f.bottom = bottom;
                });
    }

    void merge(const Range &r)
    {
        std::vector<Range> &merges = sheet().merges;
        if ((r.row1 != r.row2 || r.col1 != r.col2) && std::find(merges.begin(), merges.end(), r) == merges.end())
            merges.push_back(r);
    }

    void command(const QString &line)
    {
        const int space = int(line.indexOf(QLatin1Char(' ')));
        const QString name = line.left(space < 0 ? line.size() : space);
        const QString rest = space < 0 ? QString() : line.mid(space + 1).trimmed();
        const QStringList args = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const auto need = [&](int count) {
            if (args.size() < count)
                fail(QStringLiteral("'%1' needs %2 arguments").arg(name).arg(count));
        };
        if (name == u"font") {
            need(2);
            mDefault.fontName = args.mid(0, args.size() - 1).join(QLatin1Char(' '));
            mDefault.fontSize = number(args.last());
            if (!book.sheets.empty())
                fail(QStringLiteral("'font' comes before the first sheet"));
            book = Workbook();
            book.formats[0] = mDefault;
        } else if (name == u"sheet") {
            need(1);
            Sheet s;
            s.name = rest;
            s.showGridLines = false;
            s.defaultRowHeight = 13.5;
            book.sheets.push_back(s);
        } else if (name == u"copy") {
            const int from = book.sheetIndex(rest);
            if (from < 0)
                fail(QStringLiteral("no sheet '%1' to copy").arg(rest));
            const QString keep = sheet().name;
            sheet() = book.sheets[size_t(from)];
            sheet().name = keep;
        } else if (name == u"paper") {
            need(2);
            sheet().page.paperSize = args[0] == u"A3" ? 8 : 9;
            sheet().page.orientation = args[1] == u"landscape" ? Orientation::Landscape : Orientation::Portrait;
        } else if (name == u"zoom") {
            need(1);
            if (args[0] == u"fit")
                sheet().page.fitToPage = true;
            else
                sheet().page.zoom = int(number(args[0]));
        } else if (name == u"margins") {
            need(6);
            PageSetup &p = sheet().page;
            p.left = number(args[0]);
            p.right = number(args[1]);
            p.top = number(args[2]);
            p.bottom = number(args[3]);
            p.header = number(args[4]);
            p.footer = number(args[5]);
        } else if (name == u"columns") {
            need(1);
            for (int i = 0; i < int(args.size()); ++i) {
                // Millimetres to the file's unit: 96 pixels an inch, 7 pixels
                // a unit, kept to the 1/256 steps the file uses.
                const double pixels = std::round(number(args[i]) / 25.4 * 96.0);
                sheet().colWidths[i] = std::round(pixels / 7.0 * 256.0) / 256.0;
            }
        } else if (name == u"rows") {
            need(2);
            const QStringList span = args[0].split(QLatin1Char('-'));
            const int first = int(number(span[0]));
            const int last = span.size() > 1 ? int(number(span[1])) : first;
            // Heights in whole screen pixels (0.75 points), as the file keeps them.
            const double points = std::round(number(args[1]) * kPointsPerMm / 0.75) * 0.75;
            for (int row = first; row <= last; ++row)
                sheet().setRowHeight(row - 1, points);
        } else if (name == u"style") {
            need(1);
            CellFormat look = mDefault;
            for (int i = 1; i < int(args.size()); ++i) {
                const QString &a = args[i];
                if (a.startsWith(QStringLiteral("size=")))
                    look.fontSize = number(a.mid(5));
                else if (a.startsWith(QStringLiteral("fill=")))
                    look.fill = 0xFF000000u | a.mid(5).toUInt(nullptr, 16);
                else if (a.startsWith(QStringLiteral("format=")))
                    look.numberFormat = a.mid(7);
                else if (a == u"bold")
                    look.bold = true;
                else if (a == u"italic")
                    look.italic = true;
                else if (a == u"left")
                    look.hAlign = HAlign::Left;
                else if (a == u"center")
                    look.hAlign = HAlign::Center;
                else if (a == u"right")
                    look.hAlign = HAlign::Right;
                else if (a == u"top")
                    look.vAlign = VAlign::Top;
                else if (a == u"middle")
                    look.vAlign = VAlign::Center;
                else if (a == u"bottom")
                    look.vAlign = VAlign::Bottom;
                else if (a == u"wrap")
                    look.wrap = true;
                else if (a == u"shrink")
                    look.shrink = true;
                else
                    fail(QStringLiteral("unknown style attribute '%1'").arg(a));
            }
            mStyles.insert(args[0], look);
        } else if (name == u"text") {
            need(2);
            const Range r = range(args[0]);
            applyLook(r, args[1]);
            merge(r);
            const QString text = rest.section(QLatin1Char(' '), 2, -1, QString::SectionSkipEmpty);
            if (!text.isEmpty())
                sheet().setValue(r.row1, r.col1, text);
        } else if (name == u"look") {
            need(2);
            applyLook(range(args[0]), args[1]);
        } else if (name == u"erase") {
            need(1);
            const Range r = range(args[0]);
            sheet().setValue(r.row1, r.col1, QVariant());
        } else if (name == u"marker") {
            need(3);
            const Range r = range(args[1]);
            applyLook(r, args[2]);
            merge(r);
            sheet().setValue(r.row1, r.col1, QLatin1Char('#') + QString::number(int(number(args[0]))));
        } else if (name == u"box" || name == u"grid" || name == u"hline" || name == u"vline") {
            need(2);
            const Range r = range(args[0]);
            const Border b{border(args[1]), 0xFF000000};
            for (int row = r.row1; row <= r.row2; ++row)
                for (int col = r.col1; col <= r.col2; ++col)
                    editCell(row, col, [&](CellFormat &f) {
                        const bool all = name == u"grid";
                        if (all || (name == u"box" && col == r.col1))
                            f.left = b;
                        if (all || ((name == u"box" || name == u"vline") && col == r.col2))
                            f.right = b;
                        if (all || (name == u"box" && row == r.row1))
                            f.top = b;
                        if (all || ((name == u"box" || name == u"hline") && row == r.row2))
                            f.bottom = b;
                    });
            // A line between two cells belongs to both: the neighbour's side
            // is set too, so that "none" takes a grid line away.
            if (name == u"hline")
                for (int col = r.col1; col <= r.col2; ++col)
                    editCell(r.row2 + 1, col, [&b](CellFormat &f) { f.top = b; });
            if (name == u"vline")
                for (int row = r.row1; row <= r.row2; ++row)
                    editCell(row, r.col2 + 1, [&b](CellFormat &f) { f.left = b; });
        } else if (name == u"block") {
            need(1);
            const Range r = range(args[0]);
            sheet().page.printArea = r;
            // The page block is the used range: its last cell must count.
            editCell(r.row2, r.col2, [](CellFormat &) {});
            if (sheet().cellAt(r.row2, r.col2).format == 0)
                fail(QStringLiteral("the block's last cell %1 needs a format of its own").arg(args[0]));
        } else {
            fail(QStringLiteral("unknown command '%1'").arg(name));
        }
    }

    int mLine = 0;
    CellFormat mDefault;
    QHash<QString, CellFormat> mStyles;
};

} // namespace

Workbook buildTemplate(const QString &description)
{
    Builder builder;
    builder.run(description);
    return builder.book;
}

} // namespace mktemplate
