// Our workbook as a spreadsheet program prints it. The typical request of a
// drawing-based project (cover, calculation sheets of six systems of which
// one takes two pages, the system diagrams, the input check list) is saved
// and printed to PDF in one run ("Excel出力＋印刷..."); LibreOffice then
// converts the saved workbook to PDF, and its pages must be ours: as many,
// each on the same paper the same way round, and each text that stands on
// one page only of ours on that same page of theirs.
#include "output/DiagramFixture.h"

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
bool holds(const QString &page, const QString &word)
{
    QString pattern;
    for (const QChar c : word)
        pattern += c.unicode() >= 0x2E80 && c.unicode() <= 0x2EFF ? QStringLiteral(".")
                                                                 : QRegularExpression::escape(QString(c));
    return page.contains(QRegularExpression(pattern));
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
        QStringList missing;
        const QStringList words =
            ours[i].text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        for (const QString &word : words)
            if (!holds(page, comparable(word)))
                missing << word;
        EXPECT_FALSE(words.isEmpty());
        EXPECT_EQ(missing, QStringList()) << "ours:\n"
                                          << ours[i].text.toStdString() << "\ntheirs:\n"
                                          << theirs[i].text.toStdString();
    }
}

} // namespace
