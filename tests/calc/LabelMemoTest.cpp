// A calculation reads the input-item labels of a type once and looks
// symbols up in that copy; the copy ends with the calculation.
#include "FakeProject.h"

#include "calc/modKeisan.h"
#include "calc/modKeisan_p.h"

#include <gtest/gtest.h>

using namespace modKeisan;
using calctest::FakeProject;

namespace {

// Without the end of the copy, a row calculated after its type changed (a
// master table edited, another project opened) would use the old labels.
TEST(LabelMemo, ARowCalculatedAfterItsTypeChangedReadsTheNewLabels)
{
    FakeProject p;
    p.addType(1, {QStringLiteral("Q"), QStringLiteral("抵")});
    p.addRow(1, 1, 1, {3600, 7.5}).Fuusoku = 5;
    Keisan_Meisai(1, 1);
    EXPECT_EQ(p.rows.at({1, 1}).Teikou, 7.5) << "the entered resistance";

    p.types.at(1).labels[1] = QStringLiteral("W");
    Keisan_Meisai(1, 1);
    EXPECT_EQ(p.rows.at({1, 1}).Teikou, 0) << "no entered resistance any more: ζ 0 times 15 Pa";

    FakeProject other;
    other.addType(1, {QStringLiteral("抵")});
    other.addRow(1, 1, 1, {2.25}).Fuusoku = 5;
    Keisan_Meisai(1, 1);
    EXPECT_EQ(other.rows.at({1, 1}).Teikou, 2.25) << "the same type number in another project";
}

// Inside one calculation the labels are read once; outside, every lookup
// reads them.
TEST(LabelMemo, LabelsAreReadOncePerCalculation)
{
    FakeProject p;
    p.addType(1, {QStringLiteral("W"), QStringLiteral("H")});
    const auto where = [](const QString &symbol) {
        int32_t r = 0;
        int32_t c = 0;
        Get_NyuuryokuKoumokuIchi(1, symbol, r, c);
        return 4 * r + c;
    };
    {
        const detail::CalculationScope scope;
        EXPECT_EQ(where(QStringLiteral("H")), 1);
        p.types.at(1).labels[1] = QStringLiteral("D");
        EXPECT_EQ(where(QStringLiteral("H")), 1) << "the copy holds while the calculation runs";
    }
    EXPECT_EQ(where(QStringLiteral("H")), -5) << "(-1, -1): the calculation ended";
    EXPECT_EQ(where(QStringLiteral("D")), 1);
}

} // namespace
