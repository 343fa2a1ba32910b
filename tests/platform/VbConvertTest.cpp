#include "common/TestSupport.h"
#include "platform/VbConvert.h"
#include "platform/VbError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using testsupport::errorOf;

struct RoundCase
{
    const char *name;
    double value;
    int32_t expected;
};

// Sizes, air volumes and row numbers are turned into whole numbers this way;
// rounding halves up would change stored sizes of 0.5 mm steps.
TEST(VbConvert, CIntAndCLngRoundHalvesToTheEvenNeighbour)
{
    const RoundCase cases[] = {
        {"2.5 down to even", 2.5, 2},
        {"3.5 up to even", 3.5, 4},
        {"-0.5 to zero", -0.5, 0},
        {"-1.5 to -2", -1.5, -2},
        {"-2.5 to -2", -2.5, -2},
        {"just above a half", 2.5000001, 3},
        {"just below a half", 2.4999999, 2},
        {"0.4 is not entered", 0.4, 0},
        {"largest Integer", 32767.49, 32767},
        {"smallest Integer by even half", -32768.5, -32768},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vb::CInt(c.value), c.expected);
        EXPECT_EQ(vb::CLng(c.value), c.expected);
    }
    EXPECT_EQ(vb::CLng(2147483647.4), 2147483647);
    EXPECT_EQ(vb::CLng(-2147483648.5), -2147483647 - 1);
    EXPECT_EQ(vb::CLng(100000.5), 100000);
}

// An out-of-range conversion must stop with error 6, not wrap around into a
// wrong but plausible number.
TEST(VbConvert, WholeNumberConversionsOutOfRangeRaiseOverflow)
{
    EXPECT_EQ(errorOf([] { vb::CInt(32768); }), VbErr::Overflow);
    EXPECT_EQ(errorOf([] { vb::CInt(32767.5); }), VbErr::Overflow);
    EXPECT_EQ(errorOf([] { vb::CInt(-32769); }), VbErr::Overflow);
    EXPECT_EQ(errorOf([] { vb::CInt(std::nan("")); }), VbErr::Overflow);
    EXPECT_EQ(errorOf([] { vb::CLng(2147483647.5); }), VbErr::Overflow);
    EXPECT_EQ(errorOf([] { vb::CLng(-2147483649.0); }), VbErr::Overflow);
    EXPECT_EQ(errorOf([] { vb::CSng(1e39); }), VbErr::Overflow);
    EXPECT_EQ(errorOf([] { vb::CInt(QStringLiteral("40000")); }), VbErr::Overflow);
}

struct ValCase
{
    const char *name;
    const char16_t *text;
    double expected;
};

// The leading number is how every number held as text (record columns,
// settings, typed input) is read back.
TEST(VbConvert, ValReadsTheLeadingNumber)
{
    const ValCase cases[] = {
        {"empty", u"", 0},
        {"letters only", u"abc", 0},
        {"plain", u"12.5", 12.5},
        {"leading blanks", u"   42", 42},
        {"blanks inside are skipped", u" 3 0", 30},
        {"tab and line feed are blanks", u"\t1\n2", 12},
        {"stops at a unit", u"12.5m", 12.5},
        {"second point stops", u"1.2.3", 1.2},
        {"minus inside stops", u"12-3", 12},
        {"negative", u"-7.25", -7.25},
        {"explicit plus", u"+8", 8},
        {"point first", u".5", 0.5},
        {"minus then point", u"-.5", -0.5},
        {"zero-filled column", u"00012", 12},
        {"negative zero column reads zero", u"-0000", 0},
        {"cut negative column", u"-0001.000", -1},
        {"comma stops", u"1,234", 1},
        {"exponent", u"1.5E+3", 1500},
        {"exponent written by CStr", u"1E-05", 0.00001},
        {"E without digits is no exponent", u"12E", 12},
        {"hexadecimal", u"&H1F", 31},
        {"hexadecimal of 16 bits is signed", u"&HFFFF", -1},
        {"hexadecimal of 32 bits is signed", u"&HFFFFFFFF", -1},
        {"hexadecimal beyond 16 bits", u"&H10000", 65536},
        {"octal", u"&O17", 15},
        {"full-width digits are not digits", u"１２", 0},
        {"full-width space is not a blank", u"　5", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const double v = vb::Val(QString::fromUtf16(c.text));
        EXPECT_DOUBLE_EQ(v, c.expected);
        EXPECT_FALSE(std::signbit(v) && v == 0) << "negative zero";
    }
}

// A reading that overflows is an error, which the caller turns into 0.
TEST(VbConvert, ValOfAHugeNumberRaisesOverflow)
{
    EXPECT_EQ(errorOf([] { vb::Val(QStringLiteral("1E400")); }), VbErr::Overflow);
    EXPECT_EQ(errorOf([] { vb::Val(QString(400, QLatin1Char('9'))); }), VbErr::Overflow);
    EXPECT_EQ(vb::Val(QStringLiteral("1E-400")), 0);
}

// CDbl takes the whole text, thousands separators included, and refuses
// anything else with error 13.
TEST(VbConvert, CDblReadsWholeNumericTextsOnly)
{
    EXPECT_DOUBLE_EQ(vb::CDbl(QStringLiteral(" 1,234.5 ")), 1234.5);
    EXPECT_DOUBLE_EQ(vb::CDbl(QStringLiteral("-2e3")), -2000);
    EXPECT_DOUBLE_EQ(vb::CDbl(QStringLiteral("&HFF")), 255);
    EXPECT_EQ(vb::CInt(QStringLiteral("2.5")), 2);
    for (const char16_t *bad : {u"", u"  ", u"12a", u"1.2.3", u"abc", u"1e", u"&H"}) {
        SCOPED_TRACE(QString::fromUtf16(bad).toStdString());
        EXPECT_FALSE(vb::IsNumeric(QString::fromUtf16(bad)));
        EXPECT_EQ(errorOf([bad] { vb::CDbl(QString::fromUtf16(bad)); }), VbErr::TypeMismatch);
    }
}

struct TextCase
{
    const char *name;
    double value;
    const char16_t *cstr;
    const char16_t *str;
};

// Clipboard rows and workbook cells carry numbers as this text; it must read
// back to the same double and look as the original wrote it.
TEST(VbConvert, NumbersAsTextKeepFifteenDigits)
{
    const TextCase cases[] = {
        {"zero", 0, u"0", u" 0"},
        {"half keeps its zero", 0.5, u"0.5", u" .5"},
        {"negative half", -0.5, u"-0.5", u"-.5"},
        {"whole", 1234, u"1234", u" 1234"},
        {"third", 1.0 / 3, u"0.333333333333333", u" .333333333333333"},
        {"binary noise is cut", 0.1 + 0.2, u"0.3", u" .3"},
        {"fifteen digits whole", 123456789012345, u"123456789012345", u" 123456789012345"},
        {"sixteen digits switch to exponent", 1234567890123456, u"1.23456789012346E+15",
         u" 1.23456789012346E+15"},
        {"large", 1e20, u"1E+20", u" 1E+20"},
        {"small but plain", 0.0001, u"0.0001", u" .0001"},
        {"smaller in exponent form", 0.00001, u"1E-05", u" 1E-05"},
        {"negative exponent form", -1.5e-7, u"-1.5E-07", u"-1.5E-07"},
        {"negative zero", -0.0, u"0", u" 0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vb::CStr(c.value), QString::fromUtf16(c.cstr));
        EXPECT_EQ(vb::Str(c.value), QString::fromUtf16(c.str));
    }
    EXPECT_EQ(vb::CStr(0.1f), QStringLiteral("0.1"));
    EXPECT_EQ(vb::CStr(1234.567f), QStringLiteral("1234.567"));
    EXPECT_EQ(vb::CStr(true), QStringLiteral("True"));
    EXPECT_EQ(vb::Str(5), QStringLiteral(" 5"));
    EXPECT_EQ(vb::Str(-5), QStringLiteral("-5"));
}

// Values written as text with CStr and read with Val come back exactly.
TEST(VbConvert, CStrThenValRoundTrips)
{
    for (double v : {0.1, -2.75, 1e-5, 3.14159265358979, 1e20, 65535.0, -1e-300}) {
        SCOPED_TRACE(v);
        EXPECT_DOUBLE_EQ(vb::Val(vb::CStr(v)), v);
    }
}

// Int and Fix differ only below zero, where mixing them up shifts by one.
TEST(VbConvert, IntFloorsAndFixTruncates)
{
    EXPECT_EQ(vb::Int(-2.5), -3);
    EXPECT_EQ(vb::Fix(-2.5), -2);
    EXPECT_EQ(vb::Int(2.7), 2);
    EXPECT_EQ(vb::Fix(2.7), 2);
}

// Hexadecimal keys use the width of the value's type.
TEST(VbConvert, HexWritesTwosComplementByWidth)
{
    EXPECT_EQ(vb::Hex(int32_t(255)), QStringLiteral("FF"));
    EXPECT_EQ(vb::Hex(int16_t(-1)), QStringLiteral("FFFF"));
    EXPECT_EQ(vb::Hex(int32_t(-1)), QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(vb::Hex(int32_t(0)), QStringLiteral("0"));
    EXPECT_EQ(vb::Hex(10.5), QStringLiteral("A"));
    EXPECT_EQ(vb::Hex(11.5), QStringLiteral("C"));
}

} // namespace
