// Natural sort: digit runs compare by value, full-width digits as ordinary
// ones, everything else in binary order.
#include "foundation/clsSortEx.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// One row of the sort table. The name is printed when a row fails, since all rows run in one loop
// and would otherwise look alike.
struct SortCase
{
    const char *name;
    QStringList items;
    bool descending;
    QStringList expected;
};

// Catches a plain text sort (10 before 9), full-width digits not counted
// as digits, and letter case folded where binary order is asked for.
TEST(SortArray, SortsTextsInNaturalOrder)
{
    // Digit runs are compared as if padded to equal length: "a10b3" and "a1b22" become "a10b03"
    // and "a01b22", so the second comes first. In the row with equal keys "a01" and "a1" both
    // become "a01", and the expected result has them in reverse of their input order. A stable
    // sort would fail that row.
    const SortCase cases[] = {
        {"numbers by value",
         {QStringLiteral("Printer 10"), QStringLiteral("Printer 9"), QStringLiteral("Printer 1")},
         false,
         {QStringLiteral("Printer 1"), QStringLiteral("Printer 9"), QStringLiteral("Printer 10")}},
        {"descending",
         {QStringLiteral("Printer 1"), QStringLiteral("Printer 10"), QStringLiteral("Printer 9")},
         true,
         {QStringLiteral("Printer 10"), QStringLiteral("Printer 9"), QStringLiteral("Printer 1")}},
        {"full-width digit counts by value",
         {QStringLiteral("プリンタ10"), QStringLiteral("プリンタ２")},
         false,
         {QStringLiteral("プリンタ２"), QStringLiteral("プリンタ10")}},
        {"equal keys are not kept in order",
         {QStringLiteral("a01"), QStringLiteral("x"), QStringLiteral("a1"), QStringLiteral("0")},
         false,
         {QStringLiteral("0"), QStringLiteral("a1"), QStringLiteral("a01"), QStringLiteral("x")}},
        {"every run padded",
         {QStringLiteral("a10b3"), QStringLiteral("a1b22")},
         false,
         {QStringLiteral("a1b22"), QStringLiteral("a10b3")}},
        {"binary order of letters",
         {QStringLiteral("a1"), QStringLiteral("B1")},
         false,
         {QStringLiteral("B1"), QStringLiteral("a1")}},
        {"no digits",
         {QStringLiteral("b"), QStringLiteral("C"), QStringLiteral("a")},
         false,
         {QStringLiteral("C"), QStringLiteral("a"), QStringLiteral("b")}},
        {"one item", {QStringLiteral("x")}, false, {QStringLiteral("x")}},
        {"no items", {}, false, {}},
    };
    const clsSortEx sorter;
    for (const SortCase &c : cases) {
        // SortArray sorts in place, so it works on a copy and the row stays as it was.
        QStringList items = c.items;
        sorter.SortArray(items, c.descending);
        EXPECT_EQ(items, c.expected) << c.name;
    }
}

TEST(PadDigitRuns, PadsEveryRunAndNarrowsFullWidthDigits)
{
    // Both runs are brought to three digits, and the full-width "１２" also turns into ordinary
    // digits: "012". The text between the runs stays.
    EXPECT_EQ(clsSortEx::PadDigitRuns(QStringLiteral("No.7-１２"), 3), QStringLiteral("No.007-012"));
    // Full-width and ordinary digits next to each other form one run, here of three; "45" is
    // shorter and does not count.
    EXPECT_EQ(clsSortEx::MaxDigitRun(QStringLiteral("a1２3b45")), 3);
    EXPECT_EQ(clsSortEx::MaxDigitRun(QStringLiteral("abc")), 0);
}

TEST(NumericPart, TakesDigitsAndPointsOfTheLeadingNumber)
{
    EXPECT_EQ(clsSortEx::NumericPart(QStringLiteral(" 1,234 kg")), QStringLiteral("1234"));
    EXPECT_EQ(clsSortEx::NumericPart(QStringLiteral("2.5 m")), QStringLiteral("2.5"));
    // A minus sign does not belong to the number, so "-5" gives the same empty text as "abc".
    EXPECT_EQ(clsSortEx::NumericPart(QStringLiteral("-5")), QString());
    EXPECT_EQ(clsSortEx::NumericPart(QStringLiteral("abc")), QString());
    // The second point ends the number, so the ".3" is ignored.
    EXPECT_DOUBLE_EQ(modUtilityMath::ToDecimal(QStringLiteral("1.2.3")), 1.2);
}

TEST(SortListView, SortsRowsByAColumnAsNumbersOrText)
{
    QTreeWidget view;
    view.setColumnCount(2);
    const QStringList values{QStringLiteral("1,234"), QStringLiteral("-5"), QStringLiteral("20"), QString()};
    for (const QString &v : values)
        view.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("row ") + v, v}));
    // Columns count from 1 here but from 0 in Qt, so 2 means text(1). Sorted as numbers downwards,
    // 1234 comes before 20; as text "20" would come first.
    clsSortEx().SortListView(&view, 2, true, true);
    EXPECT_EQ(view.topLevelItem(0)->text(1), QStringLiteral("1,234"));
    EXPECT_EQ(view.topLevelItem(1)->text(1), QStringLiteral("20"));

    // Sorted as text upwards, the empty value leads, then "-5", because the minus sign comes
    // before the digits in binary order.
    clsSortEx().SortListView(&view, 1, false, false);
    EXPECT_EQ(view.topLevelItem(0)->text(0), QStringLiteral("row "));
    EXPECT_EQ(view.topLevelItem(2)->text(0), QStringLiteral("row 1,234")); // runs "001" and "234"
    EXPECT_EQ(view.topLevelItem(3)->text(0), QStringLiteral("row 20"));

    // A view without rows must pass through the sort unchanged.
    QTreeWidget empty;
    clsSortEx().SortListView(&empty, 1, false, false);
    EXPECT_EQ(empty.topLevelItemCount(), 0);
}

} // namespace
