// The help states the program's own numbers: the ranges, the lengths and
// the initial values that its pages give for a field are those the windows
// and the project use.
#include "common/ShippedProject.h"
#include "dialogs/FilePropertiesDialog.h"
#include "dialogs/KeitouTouroku.h"
#include "dialogs/SekkeiJouken.h"
#include "drawing/editor/frmCanvasTextEdit.h"
#include "grid/KeitouMeisaiRules.h"
#include "output/frmInsatu.h"
#include "platform/ui/TextEntry.h"

#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

QString helpPage(const QString &page)
{
    QFile file(testsupport::binaryDir() + QStringLiteral("/data/help/") + page);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString withoutTags(QString html)
{
    return html.remove(QRegularExpression(QStringLiteral("<[^>]*>"))).simplified();
}

// The cells after the first of the table row whose first cell reads label:
// what the page says of that field, its range or length in the last one.
QStringList statedFor(const QString &page, const QString &label)
{
    static const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cell(QStringLiteral("<td>(.*?)</td>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    for (const auto &r : row.globalMatch(helpPage(page))) {
        QStringList cells;
        for (const auto &c : cell.globalMatch(r.captured(1)))
            cells << withoutTags(c.captured(1));
        if (!cells.isEmpty() && cells.takeFirst() == label.simplified())
            return cells;
    }
    return {};
}

double number(QString text)
{
    return text.remove(QLatin1Char(',')).toDouble();
}

using Range = std::pair<double, double>;

// Each "a～b" of the field's last cell.
std::vector<Range> rangesIn(const QStringList &cells)
{
    static const QRegularExpression range(QStringLiteral("(-?[\\d,]+(?:\\.\\d+)?)～(-?[\\d,]+(?:\\.\\d+)?)"));
    std::vector<Range> ranges;
    if (!cells.isEmpty())
        for (const auto &m : range.globalMatch(cells.last()))
            ranges.emplace_back(number(m.captured(1)), number(m.captured(2)));
    return ranges;
}

// The bytes of "全角 n 文字（半角 2n 文字）まで", when the text says so consistently.
std::optional<int> bytesIn(const QStringList &cells)
{
    static const QRegularExpression limit(QStringLiteral("全角 (\\d+) 文字（半角 (\\d+) 文字）まで"));
    const auto m = limit.match(cells.isEmpty() ? QString() : cells.last());
    if (!m.hasMatch() || 2 * m.captured(1).toInt() != m.captured(2).toInt())
        return std::nullopt;
    return m.captured(2).toInt();
}

std::optional<double> initialValueIn(const QStringList &cells)
{
    static const QRegularExpression initial(QStringLiteral("初期値 (\\d+(?:\\.\\d+)?)"));
    const auto m = initial.match(cells.join(QLatin1Char(' ')));
    return m.hasMatch() ? std::optional(m.captured(1).toDouble()) : std::nullopt;
}

std::optional<int> countIn(const QString &text, const QString &pattern)
{
    const auto m = QRegularExpression(pattern).match(text);
    return m.hasMatch() ? std::optional(m.captured(1).toInt()) : std::nullopt;
}

class HelpValues : public testsupport::ShippedProject
{
protected:
    void SetUp() override { setUpProject(QStringLiteral("help-values")); }
};

// Without this, the print page said the safety factor starts at 1.0 and is
// printed on the sheets, while the list shows 1.1 for a new system and no
// sheet prints it; a limit changed in a window left its page behind.
TEST_F(HelpValues, TheRangesLengthsAndInitialValuesOfTheHelpAreThoseOfTheProgram)
{
    // A new system, as the print dialog's list shows it.
    b->setKeitouMei(1, QStringLiteral("SA-1"));
    const double newSafetyFactor = b->YoyuuKeisuu(1);

    frmInsatu print;
    frmファイルのプロパティ properties;
    frmCanvasTextEdit text;
    const auto bytesOf = [](QWidget &window, const QString &name) {
        const auto *box = window.findChild<QLineEdit *>(name);
        return box ? ui::textEntryByteLimit(box) : -1;
    };

    const auto rangeOf = [](const auto &n) { return n ? Range(n->minimum, n->maximum) : Range(-1, -1); };
    const auto gridRange = [&](int32_t col, int32_t lengthUnit = 0) {
        return rangeOf(frmMainGrid::NumericRuleOf(col, lengthUnit, 0));
    };

    const struct
    {
        const char *page, *label;
        std::vector<Range> ranges; // in the order the field states them
    } ranges[] = {
        {"print.html", "余裕係数", {{0, frmInsatu::kYoyuuMaximum}}},
        {"print.html", "風量比", {{0, frmInsatu::kRatioMaximum}}},
        {"keitou.html", "風温", {rangeOf(KeitouTouroku::NumbersOf(KeitouTouroku::KazeOndo))}},
        {"keitou.html", "空調機抵抗", {rangeOf(KeitouTouroku::NumbersOf(KeitouTouroku::KuuchoukiTeikou))}},
        {"batch.html", "範囲　明細行 No.", {{1, clsBukkenData::MaxMeisai}}},
        {"grid.html", "種類No.", {gridRange(frmMainGrid::Col::SyuruiBangou)}},
        {"grid.html", "風量", {gridRange(frmMainGrid::Col::Fuuryou)}},
        {"grid.html", "直径", {gridRange(frmMainGrid::Col::Cyokkei)}},
        {"grid.html", "幅・高さ", {gridRange(frmMainGrid::Col::Haba)}},
        {"grid.html", "管長", {gridRange(frmMainGrid::Col::Kancyou, 0), gridRange(frmMainGrid::Col::Kancyou, 1)}},
        {"grid.html", "抵抗", {gridRange(frmMainGrid::Col::Teikou)}},
    };
    for (const auto &c : ranges) {
        SCOPED_TRACE(std::string(c.page) + " " + c.label);
        EXPECT_EQ(rangesIn(statedFor(QString::fromUtf8(c.page), QString::fromUtf8(c.label))), c.ranges);
    }
    EXPECT_EQ(gridRange(frmMainGrid::Col::Takasa), gridRange(frmMainGrid::Col::Haba));

    // The boxes of the options' first tab: the ends of the stated range are
    // taken, a hundredth beyond them is refused (the box keeps its text).
    const struct
    {
        const char *page, *label;
        QString (*text)(const QString &typed, const QString &before);
    } boxes[] = {
        {"options.html", "入力値の許容範囲　アスペクト比", SekkeiJouken::AsupekutoHiText},
        {"options.html", "入力値の許容範囲　風速", SekkeiJouken::FuusokuKyoyouHaniText},
    };
    for (const auto &c : boxes) {
        SCOPED_TRACE(std::string(c.page) + " " + c.label);
        const std::vector<Range> stated = rangesIn(statedFor(QString::fromUtf8(c.page), QString::fromUtf8(c.label)));
        ASSERT_EQ(stated.size(), 1u);
        const QString before = QStringLiteral("before");
        const auto takes = [&](double v) { return c.text(QString::number(v), before) != before; };
        EXPECT_TRUE(takes(stated[0].first));
        EXPECT_TRUE(takes(stated[0].second));
        EXPECT_FALSE(takes(stated[0].first - 0.01));
        EXPECT_FALSE(takes(stated[0].second + 0.01));
    }

    const std::vector<Range> margins = rangesIn(statedFor(QStringLiteral("print.html"), QStringLiteral("余白 上・下・左・右")));
    for (int i = 0; i < 4; ++i) {
        const auto *box = print.findChild<QSpinBox *>(QStringLiteral("txtMargin%1").arg(i));
        ASSERT_TRUE(box) << i;
        EXPECT_EQ(margins, std::vector<Range>{Range(box->minimum(), box->maximum())}) << i;
    }

    const struct
    {
        const char *page, *label;
        std::vector<int> bytes; // of each box the field stands for
    } lengths[] = {
        {"print.html", "件名・提出先・自社名",
         {bytesOf(print, QStringLiteral("txt件名")), bytesOf(print, QStringLiteral("txt提出先")),
          bytesOf(print, QStringLiteral("txt自社名"))}},
        {"newproject.html", "件名", {bytesOf(properties, QStringLiteral("txtTitle"))}},
        {"newproject.html", "作成者", {bytesOf(properties, QStringLiteral("txtMaker"))}},
        {"textedit.html", "入力欄", {bytesOf(text, QStringLiteral("txtTextEdit"))}},
    };
    for (const auto &c : lengths) {
        SCOPED_TRACE(std::string(c.page) + " " + c.label);
        const auto stated = bytesIn(statedFor(QString::fromUtf8(c.page), QString::fromUtf8(c.label)));
        if (!stated) {
            ADD_FAILURE() << "no length stated";
            continue;
        }
        for (const int bytes : c.bytes)
            EXPECT_EQ(*stated, bytes);
    }

    EXPECT_EQ(initialValueIn(statedFor(QStringLiteral("print.html"), QStringLiteral("余裕係数"))), newSafetyFactor);

    const struct
    {
        const char *page, *pattern;
        int count;
    } counts[] = {
        {"steps.html", "最大 (\\d+) の系統", clsBukkenData::MaxKeitou},
        {"steps.html", "最大 (\\d+) 行の明細", clsBukkenData::MaxMeisai},
        {"keitou.html", "最大 (\\d+)）", clsBukkenData::MaxKeitou},
        {"main.html", "1～(\\d+) 行", clsBukkenData::MaxMeisai},
    };
    for (const auto &c : counts)
        EXPECT_EQ(countIn(withoutTags(helpPage(QString::fromUtf8(c.page))), QString::fromUtf8(c.pattern)), c.count)
            << c.page << " " << c.pattern;
}

} // namespace
