// The printed pages are readable: no text of any sheet prints smaller than
// six points, and the longest type names of the master, long input texts and
// remarks print whole on the input check list, wrapped within their rows.
#include "DiagramFixture.h"
#include "PrintedTexts.h"

#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptGuard.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>

using namespace outputtest;

namespace {

constexpr double kSmallestPoints = 6.0;

// A text as the runs of a page give it back: without the blanks that wrapped
// lines and cells put between its parts.
QString joined(const std::vector<PrintedText> &texts, const QString &sheet, bool wholeOnly)
{
    QString out;
    for (const PrintedText &t : texts)
        if (t.sheet == sheet && (t.whole || !wholeOnly))
            out += t.text;
    return out.remove(QRegularExpression(QStringLiteral("\\s")));
}

// Every print item, saved as a workbook at `destination` through the print
// dialog's Excel出力, as the user does it.
void saveEveryItemThroughThePrintDialog(const QString &destination, ui::script::FailureHandler onUnexpected)
{
    frmInsatu form;
    form.cmdPrintItemAllSelect_Click();
    ui::ScriptGuard script(std::move(onUnexpected));
    script.expect(ui::Answer::save(destination));
    script.expect(ui::Answer::msgBox(ui::vbNo, QStringLiteral("出力したExcelファイルを表示しますか?")));
    form.cmdExcelOut->click();
}

// Every item of a drawing project whose first system holds the master's
// longest type names with their input items, and long remarks: shrunk to
// fit, the names printed at about four points; each run of text now prints
// at six points or more, on every sheet, and on the check list each name,
// input text and remark stands whole inside its cell.
TEST_F(Diagram, noPrintedTextIsBelowSixPointsAndLongNamesPrintWhole)
{
    const auto types = longestTypes(6);
    ASSERT_EQ(types.size(), 6u);
    const QString remarks[] = {QStringLiteral("R=450mm, θ=90°"), QStringLiteral("既設ダクト接続部")};
    std::vector<Row> list = rows(int32_t(types.size()));
    makeSystem(1, QStringLiteral("系統1"), list);
    for (size_t i = 0; i < types.size(); ++i) {
        const int32_t M = int32_t(i) + 1;
        b->setKyokubuTeikouBangou(1, M, types[i].first);
        b->setKyokubuTeikouMeisyou(1, M, types[i].second);
        b->setBikou(1, M, remarks[i % 2]);
    }
    for (int32_t K = 1; K <= 3; ++K)
        draw(K, QStringLiteral("送風機室"));

    const QString destination = modPublic::DocumentFolder + QStringLiteral("出力.xlsx");
    {
        frmInsatu form;
        form.cmdPrintItemAllSelect_Click();
        ASSERT_TRUE(form.chkPrintItem[2]->isChecked());
        form.chkBukkenNameOutput->setChecked(true);
        ui::ScriptGuard script(failOnUnexpected());
        script.expect(ui::Answer::save(destination));
        script.expect(ui::Answer::msgBox(ui::vbNo, QStringLiteral("出力したExcelファイルを表示しますか?")));
        form.cmdExcelOut->click();
    }
    const xlsx::Workbook book = xlsx::readWorkbook(destination);
    // Kept to be looked at when ZEL_SCREENSHOTS names a folder.
    if (const QString shots = qEnvironmentVariable("ZEL_SCREENSHOTS"); !shots.isEmpty())
        xlsx::exportPdf(book, shots + QStringLiteral("/long-names.pdf"));
    const std::vector<PrintedText> texts = printedTexts(book);
    ASSERT_FALSE(texts.empty());
    QStringList small;
    for (const PrintedText &t : texts)
        if (t.points < kSmallestPoints - 1e-6)
            small << QStringLiteral("%1 p%2 %3pt: %4").arg(t.sheet).arg(t.page).arg(t.points, 0, 'f', 2).arg(t.text);
    EXPECT_EQ(small, QStringList());

    // Each name and remark is painted whole, on one line or two.
    const QString checkList = QStringLiteral("入力チェックリスト");
    const QString whole = joined(texts, checkList, true);
    QStringList cut;
    for (const PrintedText &t : texts)
        if (t.sheet == checkList && !t.whole)
            cut << t.text;
    for (const auto &[number, name] : types)
        EXPECT_TRUE(whole.contains(name)) << name.toStdString() << "; cut: " << cut.join(u'|').toStdString();
    for (const QString &remark : remarks)
        EXPECT_TRUE(whole.contains(QString(remark).remove(u' '))) << remark.toStdString() << "; cut: "
                                                                   << cut.join(u'|').toStdString();
}

class Catalogue : public PrintProject
{
};

// One row for every type of the master, each with the longest inputs it
// takes (the rows of the test type too): the calculation sheet shrank the
// long names below six points and the check list cut the input texts that
// took three lines of their cells. Every name, input text and material name
// is now painted whole on both sheets, and no text prints below six points.
TEST_F(Catalogue, everyTypesNameAndLongestInputsPrintWhole)
{
    const QStringList names = makeCatalogueSystem(1);
    ASSERT_GT(names.size(), 100);
    const QString destination = modPublic::DocumentFolder + QStringLiteral("出力.xlsx");
    saveEveryItemThroughThePrintDialog(destination, failOnUnexpected());
    const xlsx::Workbook book = xlsx::readWorkbook(destination);
    if (const QString shots = qEnvironmentVariable("ZEL_SCREENSHOTS"); !shots.isEmpty())
        xlsx::exportPdf(book, shots + QStringLiteral("/catalogue.pdf"));
    const std::vector<PrintedText> texts = printedTexts(book);
    ASSERT_FALSE(texts.empty());

    QStringList small, cut;
    for (const PrintedText &t : texts) {
        const QString where = QStringLiteral("%1 p%2 %3pt: %4").arg(t.sheet).arg(t.page).arg(t.points, 0, 'f', 2).arg(t.text);
        if (t.points < kSmallestPoints - 1e-6)
            small << where;
        if (!t.whole)
            cut << where;
    }
    EXPECT_EQ(small, QStringList());
    const std::string cutRuns = "; cut: " + cut.join(u'|').toStdString();

    const QString checkList = QStringLiteral("入力チェックリスト");
    const int index = book.sheetIndex(checkList);
    ASSERT_GE(index, 0);
    QStringList inputs;
    for (const QString &text : book.sheets[size_t(index)].texts())
        if (text.startsWith(QStringLiteral("( ")) && text.endsWith(QStringLiteral(" )")))
            inputs << text;
    // The distinct input texts of the types with selections, lengths and
    // other items shown as text.
    ASSERT_GE(inputs.size(), 15);
    QString sheets;
    for (const PrintedText &t : texts)
        if (t.sheet != checkList && t.whole)
            sheets += t.text;
    sheets.remove(QRegularExpression(QStringLiteral("\\s")));
    const QString list = joined(texts, checkList, true);
    for (const QString &name : names) {
        EXPECT_TRUE(sheets.contains(name)) << "calculation sheet: " << name.toStdString() << cutRuns;
        EXPECT_TRUE(list.contains(name)) << "check list: " << name.toStdString() << cutRuns;
    }
    for (const QString &input : inputs)
        EXPECT_TRUE(list.contains(QString(input).remove(u' '))) << input.toStdString() << cutRuns;
    for (const QString &material : {QStringLiteral("グラスウール内張りダクト"), QStringLiteral("スパイラルダクト(亜鉛鉄板)")})
        EXPECT_TRUE(list.contains(material)) << material.toStdString() << cutRuns;
}

class RareFigures : public PrintProject
{
};

// The rare figures of a project in mmH2O, printed through the print
// dialog's Excel出力 and painted as printing paints the saved workbook: an
// air volume of 999,999 m3/h with the system's factor 1.20 printed as 0 on
// the calculation sheet; its pressure units broke inside, "[mmH" over
// "2O]", and on the check list "[mmH" over "2O]", "[mmH2" over "O]" and
// "[mmH2O" over "/ｍ]"; and the check list printed the air handler's 500 Pa
// as "50.9683995923". The figure prints whole, each unit of both sheets on
// one line or broken after its "/" only, and the resistance as "51.0" on
// both sheets.
TEST_F(RareFigures, ofAProjectInMmH2OPrintWholeWithTheirUnits)
{
    makeRareFigureProject();
    const QString destination = modPublic::DocumentFolder + QStringLiteral("出力.xlsx");
    saveEveryItemThroughThePrintDialog(destination, failOnUnexpected());
    const xlsx::Workbook book = xlsx::readWorkbook(destination);
    const std::vector<PrintedText> texts = printedTexts(book);
    QStringList calculation, checkList, brokenUnits;
    for (const PrintedText &t : texts) {
        const QString text = t.text.trimmed();
        if (t.sheet.startsWith(QStringLiteral("抵抗計算書")))
            calculation << text;
        else if (t.sheet == QStringLiteral("入力チェックリスト"))
            checkList << text;
        else
            continue;
        if (text.contains(QStringLiteral("mmH")) && text != u"[mmH2O]" && text != u"[mmH2O/ｍ]" && text != u"[mmH2O/")
            brokenUnits << t.sheet + QStringLiteral(": ") + text;
    }
    const std::string printed = calculation.join(u'|').toStdString();
    EXPECT_TRUE(calculation.contains(QStringLiteral("1,199,999"))) << printed;
    EXPECT_EQ(brokenUnits, QStringList()) << printed;
    EXPECT_EQ(calculation.count(QStringLiteral("[mmH2O]")), 3 + 5) << printed;
    EXPECT_EQ(calculation.count(QStringLiteral("[mmH2O/ｍ]")) + calculation.count(QStringLiteral("[mmH2O/")), 1)
        << printed;
    EXPECT_TRUE(calculation.contains(QStringLiteral("51.0"))) << printed;
    const std::string listed = checkList.join(u'|').toStdString();
    // The air handler's unit and, on each page, that of the dynamic pressure
    // and the one that the resistance and the section total share.
    EXPECT_EQ(checkList.count(QStringLiteral("[mmH2O]")), 1 + 2) << listed;
    EXPECT_EQ(checkList.count(QStringLiteral("[mmH2O/ｍ]")) + checkList.count(QStringLiteral("[mmH2O/")), 1) << listed;
    EXPECT_TRUE(checkList.contains(QStringLiteral("51.0"))) << listed;
}

} // namespace
