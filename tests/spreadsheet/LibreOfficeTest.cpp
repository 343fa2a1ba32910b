// Our workbook as a spreadsheet program prints it. The typical request of a
// drawing-based project (cover, calculation sheets of six systems of which
// one takes two pages, the system diagrams, the input check list) is saved
// and printed to PDF in one run ("Excel出力＋印刷..."); LibreOffice then
// converts the saved workbook to PDF, and its pages must be ours: as many,
// each on the same paper the same way round, and each text that stands on
// one page only of ours on that same page of theirs (where the two programs
// wrap a cell's text at different places, on the lines they broke it into).
#include "output/DiagramFixture.h"

#include "output/workbook/SheetLayout.h"
#include "output/workbook/WorkbookPrinter.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptGuard.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <map>

using namespace outputtest;

namespace {

struct PdfPage
{
    QSizeF size; // points
    QString text;
};

QString run(const QString &program, const QStringList &arguments, int timeoutSeconds = 120)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        ADD_FAILURE() << program.toStdString() << " is not installed (scripts/setup installs it)";
        return {};
    }
    if (!process.waitForFinished(timeoutSeconds * 1000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " did not finish in " << timeoutSeconds << " s";
        return {};
    }
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": "
                                     << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Every page's paper size (pdfinfo) and text (pdftotext, pages apart).
std::vector<PdfPage> readPdf(const QString &pdf)
{
    std::vector<PdfPage> pages;
    const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                         QStringLiteral("-l"), QStringLiteral("100000"), pdf});
    static const QRegularExpression size(QStringLiteral(R"(^Page\s+\d+\s+size:\s+([\d.]+) x ([\d.]+))"),
                                         QRegularExpression::MultilineOption);
    for (auto match = size.globalMatch(info); match.hasNext();) {
        const auto m = match.next();
        pages.push_back({QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()), QString()});
    }
    const QStringList texts =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")})
            .split(QLatin1Char('\f'));
    for (size_t i = 0; i < pages.size() && i < size_t(texts.size()); ++i)
        pages[i].text = texts[qsizetype(i)];
    return pages;
}

// A text as both PDFs can be compared in: the fonts name some glyphs by the
// compatibility characters that share them ("⽇" for 日, "〜" for ～),
// which the compatibility form takes back, and blanks go.
QString comparable(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString out = text.normalized(QString::NormalizationForm_KC);
    out.replace(QChar(0x301C), QLatin1Char('~'));
    return out.remove(blanks);
}

// Whether the page's text holds the word; a radical of the supplement block
// ("⻑" for 長), which has no compatibility form, stands for any character.
QString wordPattern(const QString &word)
{
    QString pattern;
    for (const QChar c : word)
        pattern += c.unicode() >= 0x2E80 && c.unicode() <= 0x2EFF ? QStringLiteral(".")
                                                                 : QRegularExpression::escape(QString(c));
    return pattern;
}

bool holds(const QString &page, const QString &word)
{
    return page.contains(QRegularExpression(wordPattern(word)));
}

// Whether the page's lines hold the word broken over two lines: a wrapped
// cell's lines break where each program finds its own place to break them,
// and other cells' texts may come between them. A break may part a sound
// mark from its kana ("ﾊ" and "ﾟ"), so both are compared decomposed.
bool holdsWrapped(QStringList lines, QString word)
{
    for (QString &line : lines)
        line = line.normalized(QString::NormalizationForm_KD);
    word = word.normalized(QString::NormalizationForm_KD);
    for (qsizetype k = 1; k < word.size(); ++k) {
        const QRegularExpression head(wordPattern(word.left(k)) + QLatin1Char('$'));
        const QRegularExpression tail(QLatin1Char('^') + wordPattern(word.mid(k)));
        const auto matches = [&lines](const QRegularExpression &re) {
            return std::any_of(lines.begin(), lines.end(), [&re](const QString &line) { return re.match(line).hasMatch(); });
        };
        if (matches(head) && matches(tail))
            return true;
    }
    return false;
}

class SpreadsheetProgram : public Diagram
{
};

TEST_F(SpreadsheetProgram, breaksTheSavedWorkbookIntoThePagesWePrint)
{
    const auto longest = longestTypes(4);
    ASSERT_EQ(longest.size(), 4u);
    for (int32_t K = 1; K <= 6; ++K) {
        std::vector<Row> list = rows(K == 2 ? 30 : 4);
        // System 1 with the longest material name of the check list, and
        // the longest type names and long remarks, which the check list
        // wraps onto a second line of their rows.
        for (Row &r : list)
            r.material = K == 1 ? 2 : 1;
        if (K == 1)
            for (size_t i = 0; i < list.size(); ++i) {
                list[i].type = longest[i].first;
                list[i].bikou = i % 2 ? QStringLiteral("既設ダクト接続部") : QStringLiteral("R=450mm, θ=90°");
            }
        makeSystem(K, QStringLiteral("系統%1").arg(K), list);
        if (K == 1)
            for (size_t i = 0; i < list.size(); ++i)
                b->setKyokubuTeikouMeisyou(1, list[i].M, longest[i].second);
        draw(K);
    }
    const QString out = testsupport::makeTempFolder(QStringLiteral("spreadsheet"));
    const QString ourPdf = out + QStringLiteral("ours.pdf");
    const QString workbook = out + QStringLiteral("typical.xlsx");
    {
        frmInsatu form;
        form.cmdPrintItemAllSelect_Click();
        ASSERT_TRUE(form.chkPrintItem[2]->isChecked());
        // The project's name in every page header but the cover's.
        form.txt件名->setText(QStringLiteral("ビルA 空調設備"));
        form.chkBukkenNameOutput->setChecked(true);
        ui::ScriptGuard script(failOnUnexpected());
        script.expect(ui::Answer::save(workbook));
        // The one printer of a machine without a print queue.
        script.expect(ui::Answer::save(ourPdf, QStringLiteral("印刷結果を名前を付けて保存")));
        script.expect(ui::Answer::msgBox(ui::vbNo, QStringLiteral("出力したExcelファイルを表示しますか?")));
        form.cmdPrintAndExcelOut->click();
    }
    ASSERT_TRUE(QFile::exists(workbook));
    ASSERT_TRUE(QFile::exists(ourPdf));

    // A profile of the test's own, so that conversions running side by side
    // do not share (and lock) one.
    run(QStringLiteral("soffice"),
        {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(out + QStringLiteral("profile")).toString(),
         QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
         QStringLiteral("pdf"), QStringLiteral("--outdir"), out + QStringLiteral("converted"), workbook},
        600);
    const QString theirPdf = out + QStringLiteral("converted/typical.pdf");
    ASSERT_TRUE(QFile::exists(theirPdf));

    const std::vector<PdfPage> ours = readPdf(ourPdf);
    const std::vector<PdfPage> theirs = readPdf(theirPdf);
    // Cover, the calculation sheets (five systems on one, the system of two
    // pages), six diagrams and the check list of six systems (the system of
    // 30 rows on two pages).
    EXPECT_EQ(ours.size(), 1u + 7u + 6u + 7u);
    ASSERT_EQ(theirs.size(), ours.size());

    // Each text of one of our pages stands on the same page of theirs: a
    // row or a frame that went to another page leaves its texts missing.
    for (size_t i = 0; i < ours.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        EXPECT_NEAR(theirs[i].size.width(), ours[i].size.width(), 1.0);
        EXPECT_NEAR(theirs[i].size.height(), ours[i].size.height(), 1.0);
        const QString page = comparable(theirs[i].text);
        QStringList lines;
        for (const QString &line : theirs[i].text.split(QLatin1Char('\n')))
            if (const QString text = comparable(line); !text.isEmpty())
                lines << text;
        QStringList missing;
        const QStringList words =
            ours[i].text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        for (const QString &word : words)
            if (!holds(page, comparable(word)) && !holdsWrapped(lines, comparable(word)))
                missing << word;
        EXPECT_FALSE(words.isEmpty());
        EXPECT_EQ(missing, QStringList()) << "ours:\n"
                                          << ours[i].text.toStdString() << "\ntheirs:\n"
                                          << theirs[i].text.toStdString();
    }
}

// A word of a PDF page and its box, in points from the page's top left
// corner.
struct PdfWord
{
    QRectF box;
    QString text;
};

// The words of every page (pdftotext -bbox).
std::vector<std::vector<PdfWord>> readWords(const QString &pdf)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                                          QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    static const QRegularExpression item(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<std::vector<PdfWord>> pages;
    for (auto match = item.globalMatch(html); match.hasNext();) {
        const auto m = match.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            pages.emplace_back();
            continue;
        }
        if (pages.empty())
            continue;
        QString text = m.captured(5);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        pages.back().push_back({QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                       QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                                text});
    }
    return pages;
}

// Words in reading order: lines from the top, each from the left.
QString readingOrder(std::vector<PdfWord> words)
{
    std::stable_sort(words.begin(), words.end(), [](const PdfWord &l, const PdfWord &r) { return l.box.top() < r.box.top(); });
    for (size_t first = 0; first < words.size();) {
        size_t end = first + 1;
        while (end < words.size() && words[end].box.top() - words[first].box.top() < 2)
            ++end;
        std::sort(words.begin() + qsizetype(first), words.begin() + qsizetype(end),
                  [](const PdfWord &l, const PdfWord &r) { return l.box.left() < r.box.left(); });
        first = end;
    }
    QString text;
    for (const PdfWord &w : words)
        text += w.text;
    return text;
}

class SpreadsheetCatalogue : public PrintProject
{
};

// Every type of the master with the longest inputs it takes: LibreOffice
// wraps each input text of the check list within its row, as we do, and
// prints no text under 6 points. A text of three lines stood over its row's
// top and bottom edges, where the rows around it cut it off, and the check
// list's 7-point type printed at 5.7 points.
TEST_F(SpreadsheetCatalogue, wrapsEveryInputTextWithinItsRowAndPrintsNoTextUnderSixPoints)
{
    const QStringList types = makeCatalogueSystem(1);
    const QString out = testsupport::makeTempFolder(QStringLiteral("spreadsheet"));
    const QString workbook = out + QStringLiteral("catalogue.xlsx");
    {
        frmInsatu form;
        form.cmdPrintItemAllSelect_Click();
        ui::ScriptGuard script(failOnUnexpected());
        script.expect(ui::Answer::save(workbook));
        script.expect(ui::Answer::msgBox(ui::vbNo, QStringLiteral("出力したExcelファイルを表示しますか?")));
        form.cmdExcelOut->click();
    }
    ASSERT_TRUE(QFile::exists(workbook));
    run(QStringLiteral("soffice"),
        {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(out + QStringLiteral("profile")).toString(),
         QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
         QStringLiteral("pdf"), QStringLiteral("--outdir"), out + QStringLiteral("converted"), workbook},
        600);
    const QString theirPdf = out + QStringLiteral("converted/catalogue.pdf");
    ASSERT_TRUE(QFile::exists(theirPdf));
    // Kept to be looked at when ZEL_SCREENSHOTS names a folder.
    if (const QString shots = qEnvironmentVariable("ZEL_SCREENSHOTS"); !shots.isEmpty()) {
        QFile::copy(workbook, shots + QStringLiteral("/catalogue.xlsx"));
        QFile::copy(theirPdf, shots + QStringLiteral("/catalogue-libreoffice.pdf"));
    }
    const std::vector<std::vector<PdfWord>> theirs = readWords(theirPdf);

    // The check list, the book's last sheet, on its last pages.
    const xlsx::Workbook book = xlsx::readWorkbook(workbook);
    const xlsx::Sheet &sheet = book.sheets.back();
    ASSERT_EQ(sheet.name, QStringLiteral("入力チェックリスト"));
    const xlsx::SheetLayout layout(book, sheet);
    ASSERT_GE(theirs.size(), size_t(layout.pageCount()));
    const size_t first = theirs.size() - size_t(layout.pageCount());
    // The input texts by row, and their column; the type names to their left.
    std::map<int, QString> inputs, names;
    int column = -1;
    for (int row = 0; row < int(sheet.cellRows.size()); ++row)
        for (const xlsx::Cell &cell : sheet.cellRows[size_t(row)])
            if (cell.isText() && sheet.text(cell).startsWith(QStringLiteral("( "))) {
                inputs[row] = sheet.text(cell);
                column = cell.col;
            }
    ASSERT_GE(inputs.size(), 40u);
    for (int row = 0; row < int(sheet.cellRows.size()); ++row)
        if (const xlsx::Cell *cell = sheet.cell(row, column - 1); cell && types.contains(sheet.text(*cell)))
            names[row] = sheet.text(*cell);

    // LibreOffice scales the page by its own reading of the column widths:
    // where the rows stand on its pages is measured from the type names
    // that stand on one line, in the middle of their rows.
    ASSERT_FALSE(names.empty());
    std::map<int, std::vector<PdfWord>> words;
    QStringList outside;
    double smallestScale = 1, boxPerPoint = 0;
    const xlsx::Cell *nameCell = sheet.cell(names.begin()->first, column - 1);
    const double nameType = book.format(nameCell->format).fontSize;
    for (int p = 0; p < layout.pageCount(); ++p) {
        SCOPED_TRACE("check list page " + std::to_string(p + 1));
        const xlsx::Range &range = layout.pages()[size_t(p)];
        std::map<int, std::pair<double, double>> rows; // top and bottom of each row, in the sheet's points
        double y = 0;
        for (int row = range.row1; row <= range.row2; ++row) {
            rows[row] = {y, y + sheet.rowHeight(row)};
            y += sheet.rowHeight(row);
        }
        const std::vector<PdfWord> &page = theirs[first + size_t(p)];
        // y on their page = top + scale * y on the sheet, fitted to the names.
        double n = 0, sy = 0, sp = 0, syy = 0, syp = 0, left = 0, height = 0;
        for (const PdfWord &word : page)
            for (const auto &[row, band] : rows)
                if (names.count(row) && names.at(row) == word.text) {
                    const double mid = (band.first + band.second) / 2;
                    n += 1;
                    sy += mid;
                    sp += word.box.center().y();
                    syy += mid * mid;
                    syp += mid * word.box.center().y();
                    left += word.box.left();
                    height += word.box.height();
                }
        ASSERT_GE(n, 2);
        const double scale = (n * syp - sy * sp) / (n * syy - sy * sy);
        const double top = (sp - scale * sy) / n;
        smallestScale = std::min(smallestScale, scale);
        // A word's box is as high as its type is large, by the font's own
        // measure: the names tell how high a box of one point is.
        boxPerPoint = height / n / (nameType * scale);
        // Across, the input column lies between the names, which begin each
        // line at the left of theirs, and the material names.
        double materials = 1e9;
        for (const PdfWord &word : page)
            if (word.text.size() >= 4
                && (QStringLiteral("グラスウール内張りダクト").startsWith(word.text)
                    || QStringLiteral("スパイラルダクト(亜鉛鉄板)").startsWith(word.text)))
                materials = std::min(materials, word.box.left());
        ASSERT_LT(materials, 1e9);
        for (const PdfWord &word : page) {
            const QPointF centre = word.box.center();
            if (word.box.left() < left / n + 3 || word.box.left() >= materials - 0.5)
                continue;
            for (const auto &[row, band] : rows) {
                const double bandTop = top + scale * band.first, bandBottom = top + scale * band.second;
                if (centre.y() < bandTop || centre.y() >= bandBottom || !inputs.count(row))
                    continue;
                if (word.box.top() < bandTop - 1 || word.box.bottom() > bandBottom + 1)
                    outside << QStringLiteral("row %1 [%2, %3]: %4 [%5, %6]")
                                   .arg(row + 1)
                                   .arg(bandTop, 0, 'f', 1)
                                   .arg(bandBottom, 0, 'f', 1)
                                   .arg(word.text)
                                   .arg(word.box.top(), 0, 'f', 1)
                                   .arg(word.box.bottom(), 0, 'f', 1);
                words[row].push_back(word);
            }
        }
    }
    EXPECT_EQ(outside, QStringList());
    for (const auto &[row, input] : inputs)
        EXPECT_EQ(comparable(readingOrder(words[row])), comparable(input)) << "row " << row + 1;

    // It prints the page smaller than we do, fitting the columns it reads
    // wider to the paper; even so no text of the list is under 6 points.
    double smallestType = 100;
    for (const xlsx::CellRow &cells : sheet.cellRows)
        for (const xlsx::Cell &cell : cells)
            if (cell.hasValue())
                smallestType = std::min(smallestType, book.format(cell.format).fontSize);
    EXPECT_GE(smallestType * smallestScale, 6.0) << smallestType << " points at " << smallestScale;

    // No word of any page, a text shrunk to fit or not, is under 6 points;
    // but for the numbers, which are the largest the inputs take here and
    // wider than their columns.
    ASSERT_GT(boxPerPoint, 0);
    static const QRegularExpression number(QStringLiteral("^[\\d.,]+$"));
    QStringList small;
    for (size_t p = 0; p < theirs.size(); ++p)
        for (const PdfWord &word : theirs[p])
            if (const double points = word.box.height() / boxPerPoint;
                points < 6.0 - 0.05 && !number.match(word.text).hasMatch())
                small << QStringLiteral("page %1 %2pt: %3").arg(p + 1).arg(points, 0, 'f', 2).arg(word.text);
    EXPECT_EQ(small, QStringList());
}

} // namespace
