/*
 * Pins down the exact text vb::Format gives for numbers, dates, variants and strings. The larger
 * tests walk tables of cases, pass each value and pattern to vb::Format and compare the whole
 * result, so a lost blank, sign or trailing zero fails. Dates are built with vb::MakeDate, and a
 * few checks cross the two kinds, putting a date through a number pattern or a number through a
 * date pattern. The tests share only the row types, no state, so they can run in any order.
 */
#include "platform/VbFormat.h"
#include "platform/VbDate.h"

#include <gtest/gtest.h>

namespace {

// One row of the two number tables. The value is a double, so checks on singles stand in a test of
// their own: a float stored here would be widened and lose the type that decides how many digits
// count.
struct NumberCase
{
    const char *name;
    double value;
    // UTF-16 text, because some patterns and results hold kanji; the loops turn it into a QString
    // with fromUtf16.
    const char16_t *pattern;
    const char16_t *expected;
};

// Computed pressures are rounded by formatting them and reading the text
// back, and every grid and sheet shows numbers through these patterns.
TEST(VbFormat, NumberPatternsOfTheProgram)
{
    // A 0 forces a digit and a # shows one only if it is needed, so zero gives "0" under ##0 but
    // nothing under ####. Zeros count digits, not the sign: -1 under 00000 is -00001, six
    // characters, which matters for fixed-width columns. A comma after the last digit place
    // divides by 1000: 1234567 becomes 1234.567, rounded and grouped to 1,235. Semicolons part the
    // sections for positive, negative and zero values; the negative section supplies its own sign,
    // hence (3) without a minus.
    const NumberCase cases[] = {
        {"two decimals", 12.5, u"###0.00", u"12.50"},
        {"grouped", 1234, u"###,##0", u"1,234"},
        {"grouped short pattern", 1234567, u"#,##0", u"1,234,567"},
        {"grouped zero", 0, u"#,##0", u"0"},
        {"grouped below a thousand", 999, u"###,##0", u"999"},
        {"ungrouped wide", 123456, u"#####0", u"123456"},
        {"negative", -5, u"#####0", u"-5"},
        {"more digits than places", 123456.789, u"###0.00", u"123456.79"},
        {"too wide still written whole", 10000, u"###0.0", u"10000.0"},
        {"three decimals", 1.5, u"##0.000", u"1.500"},
        {"type number", 87, u"##0", u"87"},
        {"zero with ##0", 0, u"##0", u"0"},
        {"zero-filled", 12, u"00000", u"00012"},
        {"zero-filled negative is one wider", -1, u"00000", u"-00001"},
        {"coordinate", 12.5, u"00000.0000", u"00012.5000"},
        {"negative coordinate", -1, u"00000.0000", u"-00001.0000"},
        {"section mark", 3, u"0000", u"0003"},
        {"inlet type", 87, u"000", u"087"},
        {"code", 5, u"00", u"05"},
        {"flag", 1, u"0", u"1"},
        {"density", 1.2045, u"0.0000", u"1.2045"},
        {"viscosity", 1.5, u"0.000", u"1.500"},
        {"year", 2024, u"###0", u"2024"},
        {"month without zero", 5, u"#0", u"5"},
        {"only hashes and zero", 0, u"####", u""},
        {"half a unit under #", 0.5, u"#", u"1"},
        {"literal minus", 5.5, u"-#0.0", u"-5.5"},
        {"hash decimals drop trailing zeros", 1.5, u"0.0#", u"1.5"},
        {"hash decimals keep the point", 1, u"0.##", u"1."},
        {"no whole places", 0.25, u"#.00", u".25"},
        {"percent", 0.125, u"0.0%", u"12.5%"},
        {"thousands scaling", 1234567, u"#,##0,", u"1,235"},
        {"quoted literal", 3, u"0\"本\"", u"3本"},
        {"escaped literal", 3, u"0\\#", u"3#"},
        {"negative section", -3, u"0;(0)", u"(3)"},
        {"zero section", 0, u"0;(0);\"なし\"", u"なし"},
    };
    for (const auto &c : cases) {
        // Adds the row's name to a failure message; EXPECT_EQ does not stop the test, so the rows
        // after a failed one still run.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vb::Format(c.value, QString::fromUtf16(c.pattern)), QString::fromUtf16(c.expected));
    }
}

// Halves round away from zero on the decimal digits: 12.345 is stored as
// 12.34499999... in binary, and rounding that would give 12.34.
TEST(VbFormat, RoundsHalvesAwayFromZeroOnTheDecimalDigits)
{
    // The value is first cut to its leading decimal digits, then rounded. 0.1 + 0.2 is
    // 0.30000000000000004 in binary, yet 17 places must show only zeros after the 3. The carry may
    // lengthen the number: 999.96 to one place becomes 1000.0. The sign comes from the value
    // before rounding, so -0.001 gives -0.00, while -0.0 counts as plain zero.
    const NumberCase cases[] = {
        {"binary just below the half", 12.345, u"##0.00", u"12.35"},
        {"another binary just below", 2.675, u"0.00", u"2.68"},
        {"1.005 to two places", 1.005, u"0.00", u"1.01"},
        {"negative half away from zero", -2.5, u"0", u"-3"},
        {"positive half up", 2.5, u"0", u"3"},
        {"half even would give 2", 1.5, u"0", u"2"},
        {"carry through nines", 9.995, u"0.00", u"10.00"},
        {"carry makes a new digit", 999.96, u"##0.0", u"1000.0"},
        {"below half", 0.004, u"###0.00", u"0.00"},
        {"sum of binary fractions", 0.1 + 0.2, u"0.00000000000000000", u"0.30000000000000000"},
        {"tiny negative keeps its sign", -0.001, u"0.00", u"-0.00"},
        {"negative zero has no sign", -0.0, u"0.00", u"0.00"},
        {"system total", 1234.565, u"#####0.00", u"1234.57"},
        {"velocity", 3.14159, u"##0.00", u"3.14"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vb::Format(c.value, QString::fromUtf16(c.pattern)), QString::fromUtf16(c.expected));
    }
}

// A single is written from its 7 significant digits, as the original sees it:
// 0.45f is 0.449999988079071 in binary.
TEST(VbFormat, SinglesRoundOnSevenDigits)
{
    // The f suffix matters: as a double the same value would be read as 0.449999988 and give 0.4.
    EXPECT_EQ(vb::Format(0.45f, QStringLiteral("0.0")), QStringLiteral("0.5"));
    EXPECT_EQ(vb::Format(14.35f, QStringLiteral("00000.0000")), QStringLiteral("00014.3500"));
    EXPECT_EQ(vb::Format(1.00005f, QStringLiteral("0.0000")), QStringLiteral("1.0001"));
    EXPECT_EQ(vb::Format(0.1f), QStringLiteral("0.1"));
}

TEST(VbFormat, WholeNumbersAndEmptyPattern)
{
    EXPECT_EQ(vb::Format(int32_t(12), QStringLiteral("00000")), QStringLiteral("00012"));
    EXPECT_EQ(vb::Format(int32_t(-32768), QStringLiteral("#,##0")), QStringLiteral("-32,768"));
    // Without a pattern the number takes the same form as CStr, exponent included, instead of
    // being padded or grouped.
    EXPECT_EQ(vb::Format(0.5), QStringLiteral("0.5"));
    EXPECT_EQ(vb::Format(1e20), QStringLiteral("1E+20"));
    // A named format in place of a pattern: grouped thousands and two decimals.
    EXPECT_EQ(vb::Format(1234.5, QStringLiteral("Standard")), QStringLiteral("1,234.50"));
}

struct DateCase
{
    const char *name;
    QDateTime value;
    // Left empty in the era table, where one pattern serves all rows; in the table of date
    // patterns an empty one asks for the general date.
    const char16_t *pattern;
    const char16_t *expected;
};

// Creation dates, the master database's date stamp (compared as text) and
// print dates are written with these patterns.
TEST(VbFormat, DatePatterns)
{
    // Month 3 and minute 5 differ on purpose of the check: an m read as the wrong one of the two
    // changes the text.
    const QDateTime t = vb::MakeDate(2024, 3, 7, 9, 5, 4);
    const QDateTime afternoon = vb::MakeDate(2024, 12, 31, 23, 59, 58);
    // The letter m means minutes after an hour or before seconds, and the month elsewhere, so
    // YYYY/MM/DD HH:MM holds both meanings and gives 03 and then 05. The letter n is minutes in
    // any place. AM/PM also switches the hour to twelve-hour counting, so 23 is written as 11.
    const DateCase cases[] = {
        {"date", t, u"yyyy/mm/dd", u"2024/03/07"},
        {"upper-case stamp, MM after HH is minutes", t, u"YYYY/MM/DD HH:MM", u"2024/03/07 09:05"},
        {"time", t, u"hh:mm", u"09:05"},
        {"hour without zero", t, u"h:nn:ss", u"9:05:04"},
        {"m before s is minutes", t, u"m:ss", u"5:04"},
        {"plain month and day", t, u"m/d", u"3/7"},
        {"two-digit year", t, u"yy", u"24"},
        {"kanji literals", t, u"yyyy年m月d日", u"2024年3月7日"},
        {"weekday", t, u"ddd", u"木"},
        {"twelve-hour clock", afternoon, u"h:nn AM/PM", u"11:59 PM"},
        {"late stamp", afternoon, u"yyyy/mm/dd hh:nn:ss", u"2024/12/31 23:59:58"},
        {"general date", t, u"", u"2024/03/07 9:05:04"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vb::Format(c.value, QString::fromUtf16(c.pattern)), QString::fromUtf16(c.expected));
    }
    EXPECT_EQ(vb::Format(QDate(2024, 1, 5), QStringLiteral("yyyy/mm/dd")), QStringLiteral("2024/01/05"));
    // Milliseconds are cut, not rounded into the next minute.
    const QDateTime late = vb::MakeDate(2024, 1, 5, 10, 59, 59).addMSecs(999);
    EXPECT_EQ(vb::Format(late, QStringLiteral("hh:mm")), QStringLiteral("10:59"));
}

// The cover's date: every era a stored date can fall in, the first day of an
// era, the last day of the one before, and a date before the first era.
TEST(VbFormat, JapaneseEraDates)
{
    const QString pattern = QStringLiteral("ggg e 年 m 月 d 日");
    // The year of an era counts from 1, so 2012 in Heisei, which began in 1989, is 2012 - 1989 + 1
    // = 24. Eras change on a day, not at New Year: 7 January 1989 is still Showa 64. Before the
    // first era ggg yields nothing and e falls back to the calendar year, which leaves the
    // pattern's blank at the front of the text.
    const DateCase cases[] = {
        {"Heisei 24", vb::MakeDate(2012, 4, 3), u"", u"平成 24 年 4 月 3 日"},
        {"the last day of Heisei", vb::MakeDate(2019, 4, 30), u"", u"平成 31 年 4 月 30 日"},
        {"the first day of Reiwa", vb::MakeDate(2019, 5, 1), u"", u"令和 1 年 5 月 1 日"},
        {"Reiwa 8", vb::MakeDate(2026, 12, 14), u"", u"令和 8 年 12 月 14 日"},
        {"the last day of Showa", vb::MakeDate(1989, 1, 7), u"", u"昭和 64 年 1 月 7 日"},
        {"the first day of Heisei", vb::MakeDate(1989, 1, 8), u"", u"平成 1 年 1 月 8 日"},
        {"Taisho", vb::MakeDate(1920, 6, 1), u"", u"大正 9 年 6 月 1 日"},
        {"Meiji", vb::MakeDate(1900, 1, 1), u"", u"明治 33 年 1 月 1 日"},
        {"before the first era", vb::MakeDate(1800, 1, 1), u"", u" 1800 年 1 月 1 日"},
        {"far ahead", vb::MakeDate(2100, 1, 1), u"", u"令和 82 年 1 月 1 日"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vb::Format(c.value, pattern), QString::fromUtf16(c.expected));
    }
    // Shorter era forms: gg is the first kanji, g the Latin letter, and ee pads the year to two
    // digits.
    EXPECT_EQ(vb::Format(vb::MakeDate(2026, 12, 14), QStringLiteral("gg ee/g")), QStringLiteral("令 08/R"));
}

// Values reach Format from database fields as variants and from text boxes
// as texts; each must be formatted by what it holds.
TEST(VbFormat, VariantsAndTextsAreFormattedByWhatTheyHold)
{
    EXPECT_EQ(vb::Format(QVariant(12.345), QStringLiteral("##0.00")), QStringLiteral("12.35"));
    EXPECT_EQ(vb::Format(QVariant(int16_t(7)), QStringLiteral("000")), QStringLiteral("007"));
    // The variant must keep its float type; widened to double it would give 0.4.
    EXPECT_EQ(vb::Format(QVariant(0.45f), QStringLiteral("0.0")), QStringLiteral("0.5"));
    EXPECT_EQ(vb::Format(QVariant(QDate(2024, 1, 5)), QStringLiteral("yyyy/mm/dd")),
              QStringLiteral("2024/01/05"));
    // An empty variant gives empty text, not "0", so a field without a value stays blank.
    EXPECT_EQ(vb::Format(QVariant(), QStringLiteral("0")), QString());
    // True counts as -1 in Basic, not 1.
    EXPECT_EQ(vb::Format(QVariant(true), QStringLiteral("0")), QStringLiteral("-1"));
    // Text is read as a number or a date where it can be, and then formatted; other text, such as
    // the kanji below, comes back unchanged.
    EXPECT_EQ(vb::Format(QStringLiteral("12.5"), QStringLiteral("###0.00")), QStringLiteral("12.50"));
    EXPECT_EQ(vb::Format(QStringLiteral("2024/1/5"), QStringLiteral("yyyy/mm/dd")),
              QStringLiteral("2024/01/05"));
    EXPECT_EQ(vb::Format(QStringLiteral("管"), QStringLiteral("###0.00")), QStringLiteral("管"));
    EXPECT_EQ(vb::Format(QString(), QStringLiteral("###0.00")), QString());
}

// A date under a number pattern is its day number, and back.
TEST(VbFormat, DatesAndNumbersCrossPatterns)
{
    // Day zero is 30 December 1899, so 1 January 1900 is day 2 and noon adds one half.
    EXPECT_EQ(vb::Format(vb::MakeDate(1900, 1, 1, 12), QStringLiteral("0.00")), QStringLiteral("2.50"));
    EXPECT_EQ(vb::Format(2.5, QStringLiteral("yyyy/mm/dd hh:nn")), QStringLiteral("1900/01/01 12:00"));
}

} // namespace
