// Our workbook as a spreadsheet program prints it. The typical request of a
// drawing-based project (cover, calculation sheets of six systems of which
// one takes two pages, the system diagrams, the input check list) is saved
// and printed to PDF in one run ("Excel出力＋印刷..."); LibreOffice then
// converts the saved workbook to PDF, and its pages must be ours: as many,
// each on the same paper the same way round, and each text that stands on
// one page only of ours on that same page of theirs (where the two programs
// wrap a cell's text at different places, on the lines they broke it into).
#include "output/DiagramFixture.h"

#include "output/PrintedTexts.h"
#include "output/workbook/SheetLayout.h"
#include "output/workbook/WorkbookPrinter.h"
#include "platform/Cp932.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptGuard.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <utility>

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

// LibreOffice's PDF of the workbook, converted into `out`/converted with a
// profile of the test's own, so that conversions running side by side do
// not share (and lock) one.
QString convertedPdf(const QString &out, const QString &workbook)
{
    run(QStringLiteral("soffice"),
        {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(out + QStringLiteral("profile")).toString(),
         QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
         QStringLiteral("pdf"), QStringLiteral("--outdir"), out + QStringLiteral("converted"), workbook},
        600);
    return out + QStringLiteral("converted/") + QFileInfo(workbook).completeBaseName() + QStringLiteral(".pdf");
}

// Prints every item of the print dialog through its Excel出力＋印刷 button:
// the workbook `name`.xlsx and our PDF into `out`, then LibreOffice's PDF of
// that workbook. `prepare` sets the dialog up before the click; a dialog or
// message other than those expected goes to `onUnexpected`.
struct PrintedOutput
{
    QString workbook, ourPdf, theirPdf;
};
PrintedOutput printAndConvert(const QString &out, const QString &name, ui::script::FailureHandler onUnexpected,
                              const std::function<void(frmInsatu &)> &prepare = {})
{
    PrintedOutput printed{out + name + QStringLiteral(".xlsx"), out + QStringLiteral("ours.pdf"), {}};
    {
        frmInsatu form;
        form.cmdPrintItemAllSelect_Click();
        if (prepare)
            prepare(form);
        ui::ScriptGuard script(std::move(onUnexpected));
        script.expect(ui::Answer::save(printed.workbook));
        // The one printer of a machine without a print queue.
        script.expect(ui::Answer::save(printed.ourPdf, QStringLiteral("印刷結果を名前を付けて保存")));
        script.expect(ui::Answer::msgBox(ui::vbNo, QStringLiteral("出力したExcelファイルを表示しますか?")));
        form.cmdPrintAndExcelOut->click();
    }
    EXPECT_TRUE(QFile::exists(printed.workbook));
    EXPECT_TRUE(QFile::exists(printed.ourPdf));
    if (QFile::exists(printed.workbook))
        printed.theirPdf = convertedPdf(out, printed.workbook);
    return printed;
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
    const auto [workbook, ourPdf, theirPdf] = printAndConvert(out, QStringLiteral("typical"), failOnUnexpected(), [](frmInsatu &form) {
        ASSERT_TRUE(form.chkPrintItem[2]->isChecked());
        // The project's name in every page header but the cover's.
        form.txt件名->setText(QStringLiteral("ビルA 空調設備"));
        form.chkBukkenNameOutput->setChecked(true);
    });
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(QFile::exists(theirPdf));
    if (const QString shots = qEnvironmentVariable("ZEL_SCREENSHOTS"); !shots.isEmpty()) {
        QFile::copy(workbook, shots + QStringLiteral("/typical.xlsx"));
        QFile::copy(ourPdf, shots + QStringLiteral("/typical.pdf"));
        QFile::copy(theirPdf, shots + QStringLiteral("/typical-libreoffice.pdf"));
    }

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

// Where the rows of one of our pages stand on the same page of LibreOffice's
// PDF. It scales the page by its own reading of the column widths: y on its
// page = top + scale * y on the sheet, fitted to anchor texts (type names)
// that stand on one line, in the middle of their rows. A page with one such
// anchor only takes the scale of another page of the sheet (`knownScale`).
struct RowFit
{
    double scale = 0, top = 0;
    // A word's box is as high as its type is large, by the font's own
    // measure: the anchors tell how high a box of one point of paper is.
    double boxPerPoint = 0;
    double anchorLeft = 0; // where the anchors begin, across
    std::map<int, std::pair<double, double>> bands; // each row's top and bottom on their page
};

std::optional<RowFit> fitRows(const std::vector<PdfWord> &page, const xlsx::Sheet &sheet, const xlsx::Range &range,
                              const std::map<int, QString> &anchors, double anchorType, double knownScale = 0)
{
    std::map<int, std::pair<double, double>> rows; // in the sheet's points from the page's first row
    double y = 0;
    for (int row = range.row1; row <= range.row2; ++row) {
        rows[row] = {y, y + sheet.rowHeight(row)};
        y += sheet.rowHeight(row);
    }
    double n = 0, sy = 0, sp = 0, syy = 0, syp = 0, left = 0, height = 0;
    for (const PdfWord &word : page)
        for (const auto &[row, band] : rows)
            if (anchors.count(row) && anchors.at(row) == word.text) {
                const double mid = (band.first + band.second) / 2;
                n += 1;
                sy += mid;
                sp += word.box.center().y();
                syy += mid * mid;
                syp += mid * word.box.center().y();
                left += word.box.left();
                height += word.box.height();
            }
    if (n < 2 && !(n == 1 && knownScale > 0))
        return std::nullopt;
    RowFit fit;
    fit.scale = n < 2 ? knownScale : (n * syp - sy * sp) / (n * syy - sy * sy);
    fit.top = (sp - fit.scale * sy) / n;
    fit.boxPerPoint = height / n / (anchorType * fit.scale);
    fit.anchorLeft = left / n;
    for (const auto &[row, band] : rows)
        fit.bands[row] = {fit.top + fit.scale * band.first, fit.top + fit.scale * band.second};
    return fit;
}

// The words of the page between left and right whose centres lie in the
// wanted rows, by row; a word that stands over its row's top or bottom edge,
// where the rows around it cut it off, is listed in `outside`.
void collectRowWords(const std::vector<PdfWord> &page, const RowFit &fit, double left, double right,
                     const std::map<int, QString> &wanted, std::map<int, std::vector<PdfWord>> &words,
                     QStringList &outside)
{
    for (const PdfWord &word : page) {
        const QPointF centre = word.box.center();
        if (word.box.left() < left || word.box.left() >= right)
            continue;
        for (const auto &[row, band] : fit.bands) {
            const auto [bandTop, bandBottom] = band;
            if (centre.y() < bandTop || centre.y() >= bandBottom || !wanted.count(row))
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
    const QString theirPdf = convertedPdf(out, workbook);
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

    ASSERT_FALSE(names.empty());
    std::map<int, std::vector<PdfWord>> words;
    QStringList outside;
    double smallestScale = 1, boxPerPoint = 0;
    const xlsx::Cell *nameCell = sheet.cell(names.begin()->first, column - 1);
    const double nameType = book.format(nameCell->format).fontSize;
    // Only the types that ask for a duct material print one: a page without
    // such a row keeps the material column of the page before.
    double materials = 1e9;
    for (int p = 0; p < layout.pageCount(); ++p) {
        SCOPED_TRACE("check list page " + std::to_string(p + 1));
        const std::vector<PdfWord> &page = theirs[first + size_t(p)];
        const std::optional<RowFit> fit =
            fitRows(page, sheet, layout.pages()[size_t(p)], names, nameType, smallestScale < 1 ? smallestScale : 0);
        ASSERT_TRUE(fit);
        smallestScale = std::min(smallestScale, fit->scale);
        boxPerPoint = fit->boxPerPoint;
        // Across, the input column lies between the names, which begin each
        // line at the left of theirs, and the material names.
        for (const PdfWord &word : page)
            if (word.text.size() >= 4
                && (QStringLiteral("グラスウール内張りダクト").startsWith(word.text)
                    || QStringLiteral("スパイラルダクト(亜鉛鉄板)").startsWith(word.text)))
                materials = std::min(materials, word.box.left());
        ASSERT_LT(materials, 1e9);
        collectRowWords(page, *fit, fit->anchorLeft + 3, materials - 0.5, inputs, words, outside);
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

    // No word of any page, a text shrunk to fit or not, is under 6 points:
    // the numbers too, the largest the inputs take here, which are wider
    // than their columns (it shrank them to 5 points).
    ASSERT_GT(boxPerPoint, 0);
    QStringList small;
    for (size_t p = 0; p < theirs.size(); ++p)
        for (const PdfWord &word : theirs[p])
            if (const double points = word.box.height() / boxPerPoint; points < 6.0 - 0.05)
                small << QStringLiteral("page %1 %2pt: %3").arg(p + 1).arg(points, 0, 'f', 2).arg(word.text);
    EXPECT_EQ(small, QStringList());
}


// The numbers of the words as a page shows them, and the marks of numbers
// too wide for their cells (as "#", however many "#" each holds), sorted;
// a word may join a number to the text beside it ("100×").
QStringList numbersAndMarks(const QStringList &words)
{
    static const QRegularExpression item(QStringLiteral("#+|-?[\\d,]*\\d(\\.\\d+)?"));
    QStringList out;
    for (const QString &word : words)
        for (auto match = item.globalMatch(word); match.hasNext();) {
            const QString found = match.next().captured(0);
            out << (found.startsWith(u'#') ? QStringLiteral("#") : found);
        }
    out.sort();
    return out;
}

// Checks the calculation sheet and the check list of system 1, printed by
// us to PDF and converted by LibreOffice, the rows of the system named
// "行1" .. "行<rowCount>" and the remarks given on some of them: our pages
// as they are painted show no number cut by its cell's edge and no text
// under six points, each remark whole, and our PDF's text holds the numbers
// and marks that are painted; every page of both sheets carries its header
// in both programs; LibreOffice's pages show the numbers and overflow marks
// that ours show, no word under six points, and each remark whole inside
// its row and the rows it prints over. `ourWords` receives the words of
// the texts we paint whole, page by page (none for the other sheets' pages).
void expectBothPrintWhole(const PrintedOutput &printed, size_t rowCount, const QStringList &remarks,
                          std::vector<QStringList> &ourWords)
{
    // The pages of the calculation sheet and the check list (the cover is
    // the first).
    const xlsx::Workbook book = xlsx::readWorkbook(printed.workbook);
    struct SheetPages
    {
        const xlsx::Sheet *sheet;
        int first; // its first page, 0-based
        int count;
    };
    std::vector<SheetPages> sheets;
    std::vector<bool> checked;
    for (int page = 0; const xlsx::Sheet &sheet : book.sheets) {
        const int count = xlsx::SheetLayout(book, sheet).pageCount();
        const bool ours = sheet.name == QStringLiteral("入力チェックリスト") || sheet.name.startsWith(QStringLiteral("抵抗計算書"));
        if (ours)
            sheets.push_back({&sheet, page, count});
        checked.insert(checked.end(), size_t(count), ours);
        page += count;
    }
    ASSERT_EQ(sheets.size(), 2u);

    // Our pages as they are painted: no number cut by its cell's edge, no
    // text under six points, each remark whole; and our PDF's text holds
    // the numbers and marks that are painted, page by page.
    const std::vector<PrintedText> painted = printedTexts(book);
    const std::vector<PdfPage> ours = readPdf(printed.ourPdf);
    ASSERT_EQ(ours.size(), checked.size());
    std::vector<QStringList> paintedWords(ours.size());
    QStringList cut, small;
    QString wholeText;
    for (const PrintedText &t : painted) {
        if (t.page < 1 || size_t(t.page) > checked.size() || !checked[size_t(t.page) - 1])
            continue;
        const QString where = QStringLiteral("%1 p%2 %3pt: %4").arg(t.sheet).arg(t.page).arg(t.points, 0, 'f', 2).arg(t.text);
        if (!t.whole && !numbersAndMarks({t.text}).isEmpty())
            cut << where;
        if (t.points < 6.0 - 1e-6)
            small << where;
        if (t.whole) {
            paintedWords[size_t(t.page) - 1] += t.text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            wholeText += t.text;
        }
    }
    EXPECT_EQ(cut, QStringList());
    EXPECT_EQ(small, QStringList());
    ourWords = paintedWords;
    ourWords.resize(checked.size());
    for (size_t i = 0; i < checked.size(); ++i)
        if (!checked[i])
            ourWords[i].clear();
    wholeText.remove(QRegularExpression(QStringLiteral("\\s")));
    for (const QString &remark : remarks)
        EXPECT_TRUE(wholeText.contains(QString(remark).remove(QRegularExpression(QStringLiteral("\\s"))))) << remark.toStdString();
    for (size_t i = 0; i < ours.size(); ++i) {
        if (!checked[i])
            continue;
        EXPECT_EQ(numbersAndMarks(ours[i].text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)),
                  numbersAndMarks(paintedWords[i]))
            << "our page " << i + 1;
    }

    // Every page of both sheets carries its header, in our PDF and in
    // theirs: the sheet's title and the system's name with the page's number
    // (a remark that grew its row past the paper pushed the rest of its page
    // onto a sheet of paper without them).
    const std::vector<PdfPage> theirPages = readPdf(printed.theirPdf);
    ASSERT_EQ(theirPages.size(), ours.size());
    for (const auto &[sheet, firstPage, pageCount] : sheets) {
        const QString title =
            sheet->name == u"入力チェックリスト" ? sheet->name : QStringLiteral("ダクト抵抗計算書");
        for (int p = 0; p < pageCount; ++p) {
            const QString name = pageCount > 1 ? QStringLiteral("系統1 [%1/%2]").arg(p + 1).arg(pageCount)
                                               : QStringLiteral("系統1");
            const size_t page = size_t(firstPage + p);
            for (const auto &[program, text] : {std::pair{"ours", ours[page].text}, {"theirs", theirPages[page].text}})
                for (const QString &word : {title, QStringLiteral("系統名"), name})
                    EXPECT_TRUE(holds(comparable(text), comparable(word)))
                        << program << " page " << page + 1 << " lacks " << word.toStdString() << ":\n"
                        << text.toStdString();
        }
    }

    // LibreOffice's pages show the numbers and the overflow marks that ours
    // show, no word under six points, and each remark whole inside its row
    // and the rows it prints over.
    const std::vector<std::vector<PdfWord>> theirs = readWords(printed.theirPdf);
    ASSERT_EQ(theirs.size(), ours.size());
    for (const auto &[sheet, firstPage, pageCount] : sheets) {
        SCOPED_TRACE(sheet->name.toStdString());
        // The type names ("行1" ...) stand on one line: the anchors; the
        // remarks stand in the last column.
        std::map<int, QString> names, remarkOf;
        const xlsx::Cell *nameCell = nullptr;
        int remarkColumn = -1;
        for (int row = 0; row < int(sheet->cellRows.size()); ++row)
            for (const xlsx::Cell &cell : sheet->cellRows[size_t(row)])
                if (cell.isText() && sheet->text(cell).startsWith(u'行')) {
                    names[row] = sheet->text(cell);
                    nameCell = &cell;
                } else if (cell.isText() && remarks.contains(sheet->text(cell))) {
                    remarkOf[row] = sheet->text(cell);
                    remarkColumn = cell.col;
                }
        ASSERT_EQ(names.size(), rowCount);
        ASSERT_EQ(remarkOf.size(), size_t(remarks.size()));
        const double nameType = book.format(nameCell->format).fontSize;
        const xlsx::SheetLayout layout(book, *sheet);
        const auto fitPage = [&](int p, double knownScale) {
            const xlsx::Range &range = layout.pages()[size_t(p)];
            std::map<int, QString> pageNames;
            for (const auto &[row, name] : names)
                if (range.row1 <= row && row <= range.row2)
                    pageNames[row] = name;
            return fitRows(theirs[size_t(firstPage + p)], *sheet, range, pageNames, nameType, knownScale);
        };
        // The sheet's scale, from a page with two anchors or more.
        double sheetScale = 0;
        for (int p = 0; p < pageCount && sheetScale == 0; ++p)
            if (const std::optional<RowFit> fit = fitPage(p, 0))
                sheetScale = fit->scale;
        std::vector<RowFit> fits;
        for (int p = 0; p < pageCount; ++p) {
            const std::optional<RowFit> fit = fitPage(p, sheetScale);
            ASSERT_TRUE(fit) << "page " << firstPage + p + 1;
            // A remark longer than its row prints over the rows merged with it.
            fits.push_back(*fit);
            for (const xlsx::Range &m : sheet->merges)
                if (m.col1 == remarkColumn && remarkOf.count(m.row1) && fit->bands.count(m.row2)) {
                    fits.back().bands[m.row1].second = fit->bands.at(m.row2).second;
                    for (int row = m.row1 + 1; row <= m.row2; ++row)
                        fits.back().bands.erase(row);
                }
        }
        const double boxPerPoint = fits.front().boxPerPoint;
        std::map<int, std::vector<PdfWord>> remarkWords;
        QStringList outside, theirSmall;
        for (int p = 0; p < pageCount; ++p) {
            const size_t page = size_t(firstPage + p);
            SCOPED_TRACE("page " + std::to_string(page + 1));
            QStringList theirWords;
            for (const PdfWord &word : theirs[page]) {
                theirWords << word.text;
                if (const double points = word.box.height() / boxPerPoint; points < 6.0 - 0.05)
                    theirSmall << QStringLiteral("%1pt: %2").arg(points, 0, 'f', 2).arg(word.text);
            }
            EXPECT_EQ(numbersAndMarks(theirWords), numbersAndMarks(paintedWords[page]));
            // The remarks' column reaches from its heading's centre by half
            // its width either way (and the padding).
            double centre = -1;
            for (const PdfWord &word : theirs[page])
                if (word.text == QStringLiteral("備考"))
                    centre = word.box.center().x();
            ASSERT_GE(centre, 0);
            const double half = sheet->columnPoints(remarkColumn) * fits[size_t(p)].scale / 2;
            collectRowWords(theirs[page], fits[size_t(p)], centre - half - 3, centre + half + 3, remarkOf, remarkWords,
                            outside);
        }
        EXPECT_EQ(theirSmall, QStringList());
        EXPECT_EQ(outside, QStringList());
        for (const auto &[row, text] : remarkOf)
            EXPECT_EQ(comparable(readingOrder(remarkWords[row])), comparable(text)) << "row " << row + 1;
    }
}

class WidestValues : public PrintProject
{
};

// The rows of a table project with the widest values each input takes (the
// grid's six digits for air volume, sizes and the length, the coefficient's
// and the typed resistance's limits, a fitting's sizes), the values a
// calculation gives for them, and the longest remark a row takes, on the
// calculation sheet and the check list, printed by us to PDF and converted
// by LibreOffice. A number wider than its cell lost its leading digits on
// our paper (the damper's 999,999 printed ")9,999", 527355630.42 printed
// "355630.4") while our PDF's text held it whole, LibreOffice shrank the
// check list's numbers to 5.5 points, and a remark of 28 characters lost
// its first or last lines; the longest remark, once its row grew to hold
// it, pushed the rest of its page onto a sheet of paper without a header.
// Each number now prints whole at six points or more, or as a plain
// overflow mark, the same in both programs and in our PDF's text (where
// LibreOffice read the columns wider than we did, it showed whole numbers
// that we marked); each remark prints whole inside its row or over the
// lines below it, and every page begins with its header.
TEST_F(WidestValues, printWholeOrAsAnOverflowMarkAndRemarksPrintWhole)
{
    // The longest remark: 255 bytes of code page 932.
    QString longest;
    const QString words = QStringLiteral("既設ダクト接続部、寸法は現場で確認のうえ製作する。");
    while (cp932::byteLength(longest + words[longest.size() % words.size()]) <= 255)
        longest += words[longest.size() % words.size()];
    const QString remark28 = QStringLiteral("既設ダクト接続部、寸法は現場で確認のうえ製作‘単’");
    // The computed values of the first row are those the calculation gives
    // a drawn duct of 999999 m3/h through 100 x 100 over 999.999 m.
    struct Case
    {
        int32_t type, fuuryou;
        double fuusoku, douatu;
        int32_t diameter, width, height, length;
        double taniTeikou, teikou, teikouKei, keisuu;
        QString bikou;
    };
    const Case cases[] = {
        // type Q        V         Pv            D       W       H       L       R             ΔP               ΣΔP              ζ        remark
        {1,  999999, 27777.75, 527355630.42, -1,     100,    100,    999999, 106568281.31, 106568174741.74, 213136349483.48, -1,      remark28},
        {1,  999999, 0.03,     0.01,         -1,     999999, 999999, 999999, 0.01,         9999.99,         99999.99,        -1,      longest},
        {65, 999999, 0.03,     0.01,         -1,     999999, 999999, -1,     -1,           9999.99,         9999.99,         -999.99, {}},
        {65, 99999,  0.28,     0.05,         -1,     99999,  10000,  -1,     -1,           1.5,             1.5,             9999.99, {}},
        {24, 999999, 0.28,     0.05,         999999, -1,     -1,     -1,     -1,           1.5,             1.5,             -1,      {}},
        {2,  10000,  0.28,     0.05,         99999,  -1,     -1,     99999,  0.01,         1.5,             1.5,             -1,      {}},
    };
    std::vector<Row> list;
    for (const Case &c : cases) {
        Row r;
        r.M = int32_t(list.size()) + 1;
        r.start = QStringLiteral("A");
        r.end = QStringLiteral("B%1").arg(r.M);
        r.type = c.type;
        r.fuuryou = c.fuuryou;
        r.fuusoku = c.fuusoku;
        r.douatu = c.douatu;
        r.diameter = c.diameter;
        r.width = c.width;
        r.height = c.height;
        r.length = c.length;
        r.taniTeikou = c.taniTeikou;
        r.teikou = c.teikou;
        r.teikouKei = c.teikouKei;
        r.keisuu = c.keisuu;
        r.bikou = c.bikou;
        list.push_back(r);
    }
    makeSystem(1, QStringLiteral("系統1"), list);
    b->setKuuchoukiTeikou(1, 9999.99);

    const QString out = testsupport::makeTempFolder(QStringLiteral("spreadsheet"));
    const auto [workbook, ourPdf, theirPdf] = printAndConvert(out, QStringLiteral("widest"), failOnUnexpected());
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(QFile::exists(theirPdf));
    if (const QString shots = qEnvironmentVariable("ZEL_SCREENSHOTS"); !shots.isEmpty()) {
        QFile::copy(workbook, shots + QStringLiteral("/widest.xlsx"));
        QFile::copy(ourPdf, shots + QStringLiteral("/widest.pdf"));
        QFile::copy(theirPdf, shots + QStringLiteral("/widest-libreoffice.pdf"));
    }

}

class OrdinaryLargeRows : public PrintProject
{
};

// A system of the main ducts of a large building: sizes of 1,000 mm to
// 9,999 mm, round and rectangular, air volumes of 100,000 m3/h to 999,999
// m3/h, lengths up to 999.999 m and the velocities, pressures and
// resistances such rows give; section marks of seven characters and more;
// remarks of one word wider than their column. Printed through the print
// dialog to our PDF and converted by LibreOffice, in Pa and in mmH2O. The
// check list printed "#### × 800" for a 1200 x 800 duct, "####" for every
// size of 1,000 mm and more and "######" for every air volume of 100,000
// and more, though LibreOffice showed them whole; it cut "A100～B100" to
// "A100～B" (LibreOffice shrank it to 4.9 points); a remark of 60 "A" lost
// all but its first line on both sheets. Every figure now prints whole at
// six points or more, the section marks and the remarks whole, the same
// in both programs.
TEST_F(OrdinaryLargeRows, printWholeInOurPrintAndInLibreOffice)
{
    const QString longWord(60, u'A');
    const QString drawingNumber = QStringLiteral("DWG_No.2026_A1234567890B1234567890C1234567890");
    struct Case
    {
        int32_t type, fuuryou;
        double fuusoku, douatu;
        int32_t diameter, width, height, length;
        double taniTeikou, teikou, teikouKei;
        const char16_t *start, *end;
        QString bikou;
    };
    const Case cases[] = {
        // type Q       V      Pv       D     W     H     L       R      ΔP      ΣΔP      section          remark
        {1, 100000, 28.94, 502.51,  -1,   1200, 800,  25000,  2.15,  53.75,  1234.56, u"A10",  u"B10",  {}},
        {1, 100000, 28.94, 502.51,  -1,   1200, 800,  12000,  2.15,  25.8,   1234.56, u"A10",  u"B10",  longWord},
        {2, 120000, 35.08, 738.43,  1100, -1,   -1,   12500,  6.52,  81.5,   9876.54, u"A100", u"B100", {}},
        {2, 999999, 3.54,  7.52,    9999, -1,   -1,   999999, 0.01,  10.0,   9876.54, u"A100", u"B100", drawingNumber},
        {1, 999999, 2.78,  4.63,    -1,   9999, 9999, 999999, 0.01,  9.99,   2345.67, u"A100", u"B101", {}},
        {1, 200000, 55.56, 1851.85, -1,   1000, 1000, 10000,  25.3,  253.0,  2345.67, u"A100", u"B101", {}},
        {2, 150000, 53.05, 1688.77, 1000, -1,   -1,   5000,   28.1,  140.5,  2345.67, u"A100", u"B101", {}},
        {1, 300000, 27.78, 462.96,  -1,   2000, 1500, 80000,  1.4,   112.0,  2345.67, u"A100", u"B101", {}},
        {1, 999999, 18.52, 205.76,  -1,   5000, 3000, 150000, 0.35,  52.5,   2345.67, u"A100", u"B101", {}},
        {1, 180000, 33.33, 666.67,  -1,   1500, 1000, 20000,  3.1,   62.0,   2345.67, u"A100", u"B101", {}},
        {2, 500000, 28.29, 480.3,   2500, -1,   -1,   40000,  0.9,   36.0,   2345.67, u"A100", u"B101", {}},
        {1, 700000, 32.41, 630.1,   -1,   3000, 2000, 60000,  1.2,   72.0,   2345.67, u"A100", u"B101", {}},
        {1, 999999, 5.79,  20.1,    -1,   8000, 6000, 300000, 0.02,  6.0,    2345.67, u"A100", u"B101", {}},
        {2, 160000, 36.22, 786.4,   1250, -1,   -1,   8000,   5.3,   42.4,   2345.67, u"A100", u"B101", {}},
        {1, 200000, 34.29, 705.6,   -1,   1800, 900,  15000,  4.2,   63.0,   2345.67, u"A100", u"B101", {}},
        {1, 900000, 25.0,  375.0,   -1,   4000, 2500, 90000,  0.6,   54.0,   2345.67, u"A100", u"B101", {}},
        {2, 999999, 9.82,  57.9,    6000, -1,   -1,   500000, 0.05,  25.0,   2345.67, u"A100", u"B101", {}},
    };
    std::vector<Row> list;
    for (const Case &c : cases) {
        Row r;
        r.M = int32_t(list.size()) + 1;
        r.start = QString::fromUtf16(c.start);
        r.end = QString::fromUtf16(c.end);
        r.type = c.type;
        r.fuuryou = c.fuuryou;
        r.fuusoku = c.fuusoku;
        r.douatu = c.douatu;
        r.diameter = c.diameter;
        r.width = c.width;
        r.height = c.height;
        r.length = c.length;
        r.taniTeikou = c.taniTeikou;
        r.teikou = c.teikou;
        r.teikouKei = c.teikouKei;
        r.bikou = c.bikou;
        list.push_back(r);
    }
    makeSystem(1, QStringLiteral("系統1"), list);
    b->setKuuchoukiTeikou(1, 850.0);

    for (const int32_t unit : {0, 1}) {
        const QString name = unit == 0 ? QStringLiteral("pa") : QStringLiteral("mmh2o");
        SCOPED_TRACE(name.toStdString());
        b->setAturyokuTaniBangou(unit);
        const QString out = testsupport::makeTempFolder(QStringLiteral("spreadsheet"));
        const PrintedOutput printed = printAndConvert(out, QStringLiteral("large-") + name, failOnUnexpected());
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(QFile::exists(printed.theirPdf));
        if (const QString shots = qEnvironmentVariable("ZEL_SCREENSHOTS"); !shots.isEmpty()) {
            QFile::copy(printed.workbook, shots + QStringLiteral("/large-%1.xlsx").arg(name));
            QFile::copy(printed.ourPdf, shots + QStringLiteral("/large-%1.pdf").arg(name));
            QFile::copy(printed.theirPdf, shots + QStringLiteral("/large-%1-libreoffice.pdf").arg(name));
        }
        std::vector<QStringList> ourWords;
        expectBothPrintWhole(printed, std::size(cases), {longWord, drawingNumber}, ourWords);

        // No figure of these rows shows as the overflow mark (LibreOffice
        // shows what we show), and each size and air volume stands on the
        // pages of both sheets.
        QStringList figures;
        for (const QStringList &words : ourWords)
            figures += numbersAndMarks(words);
        EXPECT_FALSE(figures.contains(QStringLiteral("#"))) << figures.join(u' ').toStdString();
        for (const char *figure : {"1,200", "800", "1,100", "9,999", "999,999", "100,000", "1,000", "6,000"})
            EXPECT_GE(figures.count(QString::fromLatin1(figure)), 2) << figure;

        // Each section mark whole in both: ours paints it on one line or
        // broken after its "～"; LibreOffice's lines are compared as the
        // other texts are.
        const std::vector<PdfPage> theirs = readPdf(printed.theirPdf);
        QString ourText, theirText;
        QStringList theirLines;
        for (size_t i = 0; i < ourWords.size() && i < theirs.size(); ++i) {
            if (ourWords[i].isEmpty())
                continue;
            ourText += ourWords[i].join(QString());
            theirText += comparable(theirs[i].text);
            for (const QString &line : theirs[i].text.split(QLatin1Char('\n')))
                if (const QString text = comparable(line); !text.isEmpty())
                    theirLines << text;
        }
        for (const QString &mark : {QStringLiteral("A10～B10"), QStringLiteral("A100～B100"), QStringLiteral("A100～B101")}) {
            EXPECT_GE(ourText.count(mark), 2) << mark.toStdString();
            EXPECT_TRUE(holds(theirText, comparable(mark)) || holdsWrapped(theirLines, comparable(mark))) << mark.toStdString();
        }
    }
}


class RareFigures : public PrintProject
{
};

// A project in mmH2O whose first system has the factor 1.20 and a row of
// 999,999 m3/h, printed by us to PDF and converted by LibreOffice. The
// calculation sheet printed the air volume as 0 in both programs, broke its
// pressure units inside ("[mmH" over "2O]"), as the check list did its own
// ("[mmH2" over "O]", "[mmH2O" over "/ｍ]"), and the check list printed the
// air handler's 500 Pa as "50.9683995923". In both programs the figure
// prints whole as 1,199,999, each unit of both sheets on one line or broken
// after its "/" only, and the resistance as 51.0 on both sheets.
TEST_F(RareFigures, printWholeInOurPrintAndInLibreOffice)
{
    const std::vector<Row> list = makeRareFigureProject();
    const QString out = testsupport::makeTempFolder(QStringLiteral("spreadsheet"));
    const PrintedOutput printed = printAndConvert(out, QStringLiteral("rare"), failOnUnexpected());
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(QFile::exists(printed.theirPdf));
    if (const QString shots = qEnvironmentVariable("ZEL_SCREENSHOTS"); !shots.isEmpty()) {
        QFile::copy(printed.workbook, shots + QStringLiteral("/rare.xlsx"));
        QFile::copy(printed.ourPdf, shots + QStringLiteral("/rare.pdf"));
        QFile::copy(printed.theirPdf, shots + QStringLiteral("/rare-libreoffice.pdf"));
    }
    std::vector<QStringList> ourWords;
    expectBothPrintWhole(printed, list.size(), {}, ourWords);

    // The sheet of each page.
    const xlsx::Workbook book = xlsx::readWorkbook(printed.workbook);
    QStringList sheetOfPage;
    for (const xlsx::Sheet &sheet : book.sheets)
        for (int i = xlsx::SheetLayout(book, sheet).pageCount(); i > 0; --i)
            sheetOfPage << sheet.name;
    const std::vector<std::vector<PdfWord>> theirs = readWords(printed.theirPdf);
    const std::vector<std::vector<PdfWord>> ours = readWords(printed.ourPdf);
    ASSERT_EQ(theirs.size(), size_t(sheetOfPage.size()));
    ASSERT_EQ(ours.size(), size_t(sheetOfPage.size()));
    for (const auto &[program, pages] : {std::pair{"ours", &ours}, {"theirs", &theirs}}) {
        SCOPED_TRACE(program);
        QStringList calculation, checkList, brokenUnits;
        for (size_t page = 0; page < pages->size(); ++page)
            for (const PdfWord &word : (*pages)[page]) {
                const QString text = comparable(word.text);
                const QString &sheet = sheetOfPage[qsizetype(page)];
                if (sheet == u"入力チェックリスト")
                    checkList << text;
                else if (sheet.startsWith(QStringLiteral("抵抗計算書")))
                    calculation << text;
                else
                    continue;
                if (text.contains(QStringLiteral("mmH")) && !text.contains(QStringLiteral("[mmH2O]"))
                    && !text.contains(QStringLiteral("[mmH2O/")))
                    brokenUnits << sheet + QStringLiteral(": ") + text;
            }
        // Words that stand close together may come as one.
        const QString calculationText = calculation.join(u' '), checkListText = checkList.join(u' ');
        EXPECT_TRUE(calculationText.contains(QStringLiteral("1,199,999"))) << calculationText.toStdString();
        EXPECT_EQ(brokenUnits, QStringList());
        EXPECT_TRUE(calculationText.contains(QStringLiteral("51.0"))) << calculationText.toStdString();
        EXPECT_TRUE(checkListText.contains(QStringLiteral("51.0"))) << checkListText.toStdString();
        EXPECT_FALSE(checkListText.contains(QStringLiteral("50.96"))) << checkListText.toStdString();
    }
}

} // namespace
