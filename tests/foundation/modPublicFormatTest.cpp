// Right-aligned number formatting with the overflow mark, the key filter of
// numeric entry boxes, and reading numbers typed in full width.
#include "foundation/modPublic.h"
#include "foundation/modUtilityConvert.h"
#include "platform/Vb.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace modPublic;

namespace {

// Numbers are followed in both directions here: written into a fixed width for output, filtered
// key by key while typed, and read back from text. The larger tests run a table of cases through
// one loop and name the failing row. Formatting takes its width from the format string, and the
// key filter uses the same kind of format to decide whether a point may be typed. The readers take
// the leading number of a text and give 0 when there is none. No state passes from one test to
// another.
struct FormatCase
{
    const char *name;
    double value;
    const char16_t *format;
    const char16_t *expected;
};

// Catches a width counted in characters, a missing overflow mark, and a
// value that exactly fills the width being marked or padded.
TEST(FormatRight, RightAlignsInTheFormatsByteWidthOrMarksOverflow)
{
    // The length of the format is the width. "###0.00" is seven bytes: 12.5 becomes "12.50", five
    // bytes, and gets two blanks in front, while 123456.789 needs nine and becomes seven marks.
    // The marks fill the same width, so columns stay aligned even on overflow.
    const FormatCase cases[] = {
        {"two decimals padded", 12.5, u"###0.00", u"  12.50"},
        {"too wide becomes seven marks", 123456.789, u"###0.00", u"<<<<<<<"},
        {"grouping counts in the width", 1234, u"###,##0", u"  1,234"},
        {"negative sign takes a byte", -5, u"#####0", u"    -5"},
        {"10000.0 needs 7 of 6 bytes", 10000, u"###0.0", u"<<<<<<"},
        {"exact width neither padded nor marked", 9999.99, u"###0.00", u"9999.99"},
        {"type number", 12, u"##0", u" 12"},
    };
    for (const FormatCase &c : cases)
        EXPECT_EQ(FormatRight(c.value, QString::fromUtf16(c.format)), QString::fromUtf16(c.expected))
            << c.name;
}

TEST(FormatRight, WritesDatesWithADateFormat)
{
    // The format names no time, so the 10:00 is dropped, and "mm" after the year is the month,
    // here 03.
    EXPECT_EQ(FormatRight(QVariant(QDateTime(QDate(2026, 3, 7), QTime(10, 0))), QStringLiteral("yyyy/mm/dd")),
              QStringLiteral("2026/03/07"));
}

TEST(FormatRightZeroBlank, BlanksOnlyAValueThatIsZero)
{
    EXPECT_EQ(FormatRightZeroBlank(0.0, QStringLiteral("###0.00")), QStringLiteral("       "));
    // The value decides, not its printed form: 0.004 prints as 0.00 but is not zero, so it stays
    // visible. A blanked value still takes the full width of the format, seven blanks for
    // "###0.00".
    EXPECT_EQ(FormatRightZeroBlank(0.004, QStringLiteral("###0.00")), QStringLiteral("   0.00"));
    EXPECT_EQ(FormatRightZeroBlank(7.0, QStringLiteral("##0")), QStringLiteral("  7"));
    // A zero held as text is blanked as well, so the variant's type makes no difference here.
    EXPECT_EQ(FormatRightZeroBlank(QVariant(QStringLiteral("0")), QStringLiteral("##0")),
              QStringLiteral("   "));
}

// One key press: the box as it stands before the key, the arguments of NumKeyPress, and the key
// that should remain. The limits are handed over as written, so a row may give them in the wrong
// order on purpose.
struct KeyCase
{
    const char *name;
    EntryState box;
    QString key;
    const char16_t *format;
    double minimum;
    double maximum;
    bool checkRange;
    QString typed; // "" when refused
};

// The selection start counts from 0, and a length of 0 is a bare caret. With the text "1.5", start
// 1 and length 1 select the point.
EntryState box(const QString &text, int32_t selStart, int32_t selLength = 0)
{
    return EntryState{text, selStart, selLength};
}

// The table follows what a user types into the dialogs' number boxes; each
// row would catch a key let through that makes the value unusable, or a key
// refused that the user needs.
TEST(NumKeyPress, FiltersKeysByFormatRangeAndPosition)
{
    const QString empty;
    // A digit is judged by the text the box would hold afterwards. A 9 after 99999 gives 999999
    // and passes, but over the 1 of 150 it gives 950, above 100, and is refused. The minimum
    // applies during typing too: with 10 to 100 a first 5 is refused although 50 would fit, while
    // 0 passes. A minus needs a negative minimum and a box that is empty or wholly selected.
    const KeyCase cases[] = {
        {"digit in empty box", box(empty, 0), QStringLiteral("5"), u"#####0", 0, 999999, true,
         QStringLiteral("5")},
        {"point refused without decimals",
         box(empty, 0),
         QStringLiteral("."),
         u"#####0",
         0,
         999999,
         true,
         {}},
        {"minus refused when minimum is 0",
         box(empty, 0),
         QStringLiteral("-"),
         u"#####0",
         0,
         999999,
         true,
         {}},
        {"digit reaching the maximum", box(QStringLiteral("99999"), 5), QStringLiteral("9"), u"#####0", 0,
         999999, true, QStringLiteral("9")},
        {"digit beyond the maximum",
         box(QStringLiteral("999999"), 6),
         QStringLiteral("9"),
         u"#####0",
         0,
         999999,
         true,
         {}},
        {"zero always passes", box(empty, 0), QStringLiteral("0"), u"#####0", 10, 100, true,
         QStringLiteral("0")},
        {"digit below the minimum", box(empty, 0), QStringLiteral("5"), u"#####0", 10, 100, true, {}},
        {"1 below the minimum too", box(empty, 0), QStringLiteral("1"), u"#####0", 10, 100, true, {}},
        // An overflow read as 0 let a pasted megabyte of digits through.
        {"digit after more digits than a number holds", box(QString(400, QLatin1Char('7')), 400),
         QStringLiteral("7"), u"#####0", 0, 999999, true, {}},
        {"any digit without range check", box(QStringLiteral("999999"), 6), QStringLiteral("9"), u"#####0", 0,
         10, false, QStringLiteral("9")},
        {"digit replaces the selection",
         box(QStringLiteral("150"), 0, 1),
         QStringLiteral("9"),
         u"#####0",
         0,
         100,
         true,
         {}},
        {"minimum and maximum exchanged", box(empty, 0), QStringLiteral("5"), u"#####0", 10, 0, true,
         QStringLiteral("5")},
        {"minus in empty box", box(empty, 0), QStringLiteral("-"), u"#####0", -10, 10, true,
         QStringLiteral("-")},
        {"minus over the whole selection", box(QStringLiteral("5"), 0, 1), QStringLiteral("-"), u"#####0",
         -10, 10, true, QStringLiteral("-")},
        {"minus after the first character",
         box(QStringLiteral("5"), 1),
         QStringLiteral("-"),
         u"#####0",
         -10,
         10,
         true,
         {}},
        {"minus with nothing selected",
         box(QStringLiteral("5"), 0),
         QStringLiteral("-"),
         u"#####0",
         -10,
         10,
         true,
         {}},
        {"second point refused",
         box(QStringLiteral("1.5"), 3),
         QStringLiteral("."),
         u"###0.00",
         0,
         9999,
         true,
         {}},
        {"point replaces a selected point", box(QStringLiteral("1.5"), 1, 1), QStringLiteral("."), u"###0.00",
         0, 9999, true, QStringLiteral(".")},
        {"full-width digit typed as half width", box(empty, 0), QStringLiteral("５"), u"#####0", 0, 999999,
         true, QStringLiteral("5")},
        {"full-width point typed as half width", box(QStringLiteral("1"), 1), QStringLiteral("．"),
         u"###0.00", 0, 9999, true, QStringLiteral(".")},
        {"kanji refused", box(empty, 0), QStringLiteral("漢"), u"#####0", 0, 999999, true, {}},
        {"letter refused", box(empty, 0), QStringLiteral("a"), u"#####0", 0, 999999, true, {}},
        {"enter swallowed", box(empty, 0), QStringLiteral("\r"), u"#####0", 0, 999999, true, {}},
        {"backspace passes", box(QStringLiteral("12"), 2), QStringLiteral("\b"), u"#####0", 0, 999999, true,
         QStringLiteral("\b")},
        {"paste shortcut passes", box(empty, 0), QString(QChar(22)), u"#####0", 0, 999999, true,
         QString(QChar(22))},
    };
    for (const KeyCase &c : cases) {
        // Keys travel as character codes. A full-width ５ goes in with its own code and has to come
        // out with that of the half-width 5, so the filter converts as well as refuses.
        int16_t key = vb::Asc(c.key);
        // The key is changed in place, so each row needs a fresh variable.
        NumKeyPress(c.box, key, QString::fromUtf16(c.format), c.minimum, c.maximum, c.checkRange);
        // A refused key is 0, which is compared directly because an empty text has no character
        // code to compare with.
        if (c.typed.isEmpty())
            EXPECT_EQ(key, 0) << c.name;
        else
            EXPECT_EQ(key, vb::Asc(c.typed)) << c.name;
    }
}

TEST(ValZenkaku, ReadsFullWidthDigitsSignAndPoint)
{
    struct Case
    {
        const char *name;
        QString text;
        double expected;
    };
    const Case cases[] = {
        {"full-width number with unit", QStringLiteral("１２．５ｍ"), 12.5},
        {"blanks removed", QStringLiteral(" 3 0"), 30},
        {"full-width blank removed", QStringLiteral("１　０"), 10},
        {"letters read as 0", QStringLiteral("abc"), 0},
        {"full-width minus", QStringLiteral("－７"), -7},
        {"second point ends the number", QStringLiteral("1.2.3"), 1.2},
        {"minus inside ends the number", QStringLiteral("12-3"), 12},
        {"grouping comma ends the number", QStringLiteral("1,234"), 1},
        {"empty", QString(), 0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(ValZenkaku(c.text), c.expected) << c.name;
}

TEST(FormatNumberText, ClampsToTheGivenRangeAndLeavesBlankTextEmpty)
{
    EXPECT_EQ(
        modUtilityConvert::FormatNumberText(QStringLiteral("150"), QStringLiteral("#####0"), 0.0, 100.0),
        QStringLiteral("100"));
    // With the maximum left out, only the lower limit works, and -3 is raised to 0.
    EXPECT_EQ(modUtilityConvert::FormatNumberText(QStringLiteral("-3"), QStringLiteral("#####0"), 0.0),
              QStringLiteral("0"));
    // Blank text stays empty although 0 lies within the range, so a box not filled in can be told
    // from one holding zero.
    EXPECT_EQ(
        modUtilityConvert::FormatNumberText(QStringLiteral("   "), QStringLiteral("#####0"), 0.0, 100.0),
        QString());
    // Without limits only the format acts. The half is rounded up; rounding to the even digit
    // would give 2.34.
    EXPECT_EQ(modUtilityConvert::FormatNumberText(QStringLiteral("2.345"), QStringLiteral("##0.00")),
              QStringLiteral("2.35"));
}

TEST(ToDouble, ReadsTheLeadingNumberAndGivesZeroOnOverflow)
{
    EXPECT_DOUBLE_EQ(modUtilityConvert::ToDouble(QStringLiteral(" -12.5kg")), -12.5);
    // A 1 with 400 zeros is beyond the largest double, about 1.8E308. The result is 0, not
    // infinity, so a caller cannot tell an overflow from a real zero.
    EXPECT_DOUBLE_EQ(modUtilityConvert::ToDouble(QStringLiteral("1") + QString(400, QLatin1Char('0'))), 0);
}

// Without this, the second reader could drift from the first on a text one
// of them treats specially (blank, no number, an overflow).
TEST(ToDouble2, ReadsEveryTextAsToDoubleDoes)
{
    const struct
    {
        const char *name;
        QString text;
        double value;
    } cases[] = {
        {"leading number with a unit", QStringLiteral(" -12.5kg"), -12.5},
        {"empty", QString(), 0},
        {"no number", QStringLiteral("abc"), 0},
        {"overflow", QStringLiteral("1") + QString(400, QLatin1Char('0')), 0},
        {"whole number", QStringLiteral("300"), 300},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(modUtilityConvert::ToDouble2(c.text), c.value);
        EXPECT_DOUBLE_EQ(modUtilityConvert::ToDouble2(c.text), modUtilityConvert::ToDouble(c.text));
    }
}

} // namespace
