#include "platform/VbDate.h"
#include "platform/VbError.h"

#include <gtest/gtest.h>

namespace {

struct GeneralCase
{
    const char *name;
    QDateTime value;
    const char16_t *text;
};

// Date fields travel through project files as this text; the date and time
// layout must be the Japanese general date exactly.
TEST(VbDate, GeneralDateUnderTheJapaneseLocale)
{
    const GeneralCase cases[] = {
        {"date only", vb::MakeDate(2024, 1, 5), u"2024/01/05"},
        {"date and time, hour without zero", vb::MakeDate(2024, 1, 5, 9, 5, 7), u"2024/01/05 9:05:07"},
        {"afternoon", vb::MakeDate(2024, 12, 31, 23, 0, 0), u"2024/12/31 23:00:00"},
        {"one second after midnight", vb::MakeDate(2024, 1, 5, 0, 0, 1), u"2024/01/05 0:00:01"},
        {"time alone on day zero", vb::MakeDate(1899, 12, 30, 13, 30, 0), u"13:30:00"},
        {"midnight of day zero", vb::MakeDate(1899, 12, 30), u"0:00:00"},
        {"early year", vb::MakeDate(100, 1, 1), u"0100/01/01"},
        {"invalid", QDateTime(), u""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vb::GeneralDate(c.value), QString::fromUtf16(c.text));
        EXPECT_EQ(vb::CStr(c.value), QString::fromUtf16(c.text));
    }
}

// Reading the general date back must give the same value, or dates change on
// every save and open.
TEST(VbDate, GeneralDateReadsBackToTheSameValue)
{
    const QDateTime values[] = {
        vb::MakeDate(2024, 1, 5),
        vb::MakeDate(2024, 1, 5, 9, 5, 7),
        vb::MakeDate(1999, 12, 31, 23, 59, 59),
        vb::MakeDate(1899, 12, 30, 13, 30),
        vb::MakeDate(9999, 12, 31, 23, 59, 59),
        // 2:30 does not exist on a spring-forward day in many zones.
        vb::MakeDate(2024, 3, 31, 2, 30),
        vb::MakeDate(2024, 3, 10, 2, 30),
    };
    for (const QDateTime &v : values) {
        SCOPED_TRACE(vb::GeneralDate(v).toStdString());
        EXPECT_EQ(vb::CDate(vb::GeneralDate(v)), v);
    }
}

struct ParseCase
{
    const char *name;
    const char16_t *text;
    QDateTime expected;
};

TEST(VbDate, CDateReadsTheCommonJapaneseForms)
{
    const ParseCase cases[] = {
        {"slashes", u"2024/1/5", vb::MakeDate(2024, 1, 5)},
        {"hyphens", u"2024-01-05", vb::MakeDate(2024, 1, 5)},
        {"kanji", u"2024年1月5日", vb::MakeDate(2024, 1, 5)},
        {"two-digit year in this century", u"24/1/5", vb::MakeDate(2024, 1, 5)},
        {"two-digit year in the last century", u"99/1/5", vb::MakeDate(1999, 1, 5)},
        {"with time without seconds", u" 2024/01/05 09:05 ", vb::MakeDate(2024, 1, 5, 9, 5)},
        {"afternoon marker", u"2024/01/05 1:05:00 PM", vb::MakeDate(2024, 1, 5, 13, 5)},
        {"japanese afternoon marker", u"午後 1:05", vb::MakeDate(1899, 12, 30, 13, 5)},
        {"twelve in the morning is midnight", u"12:00 AM", vb::MakeDate(1899, 12, 30)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vb::CDate(QString::fromUtf16(c.text)), c.expected);
    }
}

// A text that is no date is error 13, never a silently wrong date.
TEST(VbDate, CDateRefusesTextsThatAreNoDate)
{
    for (const char16_t *bad :
         {u"", u"abc", u"2024/13/01", u"2024/02/30", u"25:00", u"2024/01/05 x", u"12"}) {
        SCOPED_TRACE(QString::fromUtf16(bad).toStdString());
        EXPECT_FALSE(vb::IsDate(QString::fromUtf16(bad)));
        try {
            vb::CDate(QString::fromUtf16(bad));
            ADD_FAILURE() << "no error";
        } catch (const VbError &e) {
            EXPECT_EQ(e.number(), VbErr::TypeMismatch);
        }
    }
}

// Dates as day numbers, with the original's odd rule below day zero: the
// time counts away from zero.
TEST(VbDate, DayNumbersConvertBothWays)
{
    EXPECT_DOUBLE_EQ(vb::DateToDouble(vb::MakeDate(1899, 12, 30)), 0);
    EXPECT_DOUBLE_EQ(vb::DateToDouble(vb::MakeDate(1900, 1, 1, 6)), 2.25);
    EXPECT_DOUBLE_EQ(vb::DateToDouble(vb::MakeDate(1899, 12, 29, 6)), -1.25);
    EXPECT_DOUBLE_EQ(vb::DateToDouble(vb::MakeDate(2024, 1, 5)), 45296);
    EXPECT_EQ(vb::DoubleToDate(-1.25), vb::MakeDate(1899, 12, 29, 6));
    EXPECT_EQ(vb::DoubleToDate(45296.5), vb::MakeDate(2024, 1, 5, 12));
    EXPECT_THROW(vb::DoubleToDate(1e7), VbError);
}

} // namespace
