// Fitting a column to its numbers: a column fitted to a format and a range
// shows every value of the range whole, grows no more than that needs, and
// never becomes narrower than it was.
#include "SpreadTestSupport.h"

#include "common/ShownWhole.h"
#include "platform/VbFormat.h"

#include <QHeaderView>
#include <QScrollBar>

using namespace spread;
using spreadtest::ShownGrid;

namespace {

struct FormatCase
{
    const char *name;
    QString format;
    double minimum, maximum;
    QString widest; // the widest text of the range, as the format writes it
};

const FormatCase kFormats[] = {
    {"air volume with grouping", QStringLiteral("###,##0"), 0, 999999, QStringLiteral("999,999")},
    {"length in m", QStringLiteral("##0.000"), 0, 999.999, QStringLiteral("999.999")},
    {"temperature below zero", QStringLiteral("##0.0"), -99.9, 99.9, QStringLiteral("-99.9")},
    {"type number up to 300", QStringLiteral("##0"), 1, 300, QStringLiteral("300")},
    {"a computed subtotal", QStringLiteral("####0.00"), 0, 99999.99, QStringLiteral("99999.99")},
};

// Without the fit, a 645-twip column shows "#####" for 10.500 m and 12,000
// m3/h in the installed font; fitted, the widest value of the range is
// shown whole, and a column one pixel narrower would not show it.
TEST_F(ShownGrid, aColumnFittedToItsNumbersShowsTheWidestValueWholeAndNoWider)
{
    for (const FormatCase &c : kFormats) {
        SCOPED_TRACE(c.name);
        grid->setColWidth(1, 300);
        grid->FitColWidthToNumbers(1, c.format, c.minimum, c.maximum);
        gridtest::expectShownWhole(grid, 1, {{c.name, 1, c.widest}});
        const int32_t fitted = grid->ColWidth(1);
        grid->setColWidth(1, fitted - 15);
        EXPECT_NE(grid->ShownText(1, 1).toStdString(), c.widest.toStdString()) << "the fit is wider than it needs to be";
    }
}

// A fit only ever widens: a designed width that already holds the numbers,
// or a column the user made wider, is kept.
TEST_F(ShownGrid, aFitNeverMakesAColumnNarrower)
{
    for (const FormatCase &c : kFormats) {
        SCOPED_TRACE(c.name);
        grid->setColWidth(2, 3000);
        grid->FitColWidthToNumbers(2, c.format, c.minimum, c.maximum);
        EXPECT_EQ(grid->ColWidth(2), 3000);
    }
}

// A combo cell's text stands beside its drop-down button: the fit leaves
// that much more room.
TEST_F(ShownGrid, aFitToTextsLeavesTheExtraRoomAsked)
{
    const QStringList names{QStringLiteral("スパイラル"), QStringLiteral("GI")};
    grid->setColWidth(3, 300);
    grid->FitColWidthToTexts(3, names);
    const int32_t plain = grid->ColWidth(3);
    grid->setColWidth(3, 300);
    grid->FitColWidthToTexts(3, names, Spread::ComboButtonWidth);
    EXPECT_EQ(grid->ColWidth(3), plain + Spread::ComboButtonWidth * 15);
}

// The range of a computed column is all that its format writes within its
// digit places; one more would be the format's overflow.
TEST(SpreadFormatMaximum, isTheLargestValueWithinTheFormatsDigitPlaces)
{
    const struct
    {
        QString format;
        double maximum;
    } cases[] = {
        {QStringLiteral("##0.00"), 999.99},      {QStringLiteral("###,##0"), 999999},
        {QStringLiteral("#####0.00"), 999999.99}, {QStringLiteral("0.0"), 9.9},
        {QStringLiteral("0.0000"), 9.9999},       {QStringLiteral("\"(\"###0.0\")\""), 9999.9},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(Spread::FormatMaximum(c.format), c.maximum) << c.format.toStdString();
}

// The texts tried for a range are texts of values inside it: a bound is
// never passed (a type number of 301, a temperature of -100.0), and both
// bounds and the widest text are among them.
TEST(SpreadWidestNumberTexts, stayInsideTheRangeAndHoldItsWidestText)
{
    for (const FormatCase &c : kFormats) {
        SCOPED_TRACE(c.name);
        const QStringList texts = Spread::WidestNumberTexts(c.format, c.minimum, c.maximum);
        EXPECT_TRUE(texts.contains(c.widest));
        EXPECT_TRUE(texts.contains(vb::Format(c.minimum, c.format)));
        for (const QString &text : texts) {
            const double v = QString(text).remove(QLatin1Char(',')).toDouble();
            EXPECT_GE(v, c.minimum) << text.toStdString();
            EXPECT_LE(v, c.maximum) << text.toStdString();
        }
    }
}

// The width the columns are shown in follows the grid's size and is
// reported when it changes: a window that fills its grid with a column
// (the main grid's remarks) needs both, or it leaves the room empty or
// makes the grid scroll.
TEST_F(ShownGrid, theViewWidthFollowsTheGridAndAColumnCanFillItExactly)
{
    int reports = 0;
    QObject::connect(grid, &Spread::ViewResize, grid, [&] { ++reports; });
    const int32_t before = grid->ViewWidth();
    grid->resize(grid->width() + 200, grid->height());
    QCoreApplication::processEvents();
    EXPECT_GE(reports, 1);
    EXPECT_EQ(grid->ViewWidth(), before + 200 * 15);

    int32_t others = 0;
    for (int32_t c = 1; c < grid->MaxCols(); ++c)
        others += grid->ColWidth(c);
    grid->setColWidth(grid->MaxCols(), grid->ViewWidth() - others);
    QCoreApplication::processEvents();
    QTableView *view = grid->view();
    EXPECT_EQ(view->horizontalHeader()->length(), view->viewport()->width());
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
}

} // namespace
