// A calculation reads the input-item labels of a type once and looks
// symbols up in that copy; the copy ends with the calculation.
#include "FakeProject.h"

#include "calc/modKeisan.h"
#include "calc/modKeisan_p.h"

#include <gtest/gtest.h>

using namespace modKeisan;
using calctest::FakeProject;
using calctest::FakeRow;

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

// What a run remembers of a project (coefficient tables, whether a type's
// resistance table exists, the air) ends with the run: a table edited, a
// table added and an air density changed between two runs are read anew by
// the second. Catches a memo that outlives its run.
TEST(LabelMemo, ASecondRunReadsWhatChangedAfterTheFirst)
{
    FakeProject p;
    const QString keisuu = QStringLiteral("Keisuu");
    p.addTable(QStringLiteral("局部抵抗係数_建設省_B2"), {QStringLiteral("K1")}, {keisuu}, {{45.0, 0.25}});
    p.addType(1, {QStringLiteral("θ")}, QStringLiteral("B2"));
    p.addType(2, {QStringLiteral("Q"), QStringLiteral("D")}, QStringLiteral("平成18年Z2_47"));
    p.addRow(1, 1, 1, {45}).Fuusoku = 5;
    FakeRow &tabulated = p.addRow(1, 2, 2, {500, 200});
    tabulated.Fuusoku = 5;
    tabulated.Fuuryou = 500;
    const auto run = [&p] {
        const LabelScope scope;
        Keisan_Meisai(1, 1);
        Keisan_Meisai(1, 2);
        return std::pair(p.rows.at({1, 1}), p.rows.at({1, 2}));
    };

    const auto [bend, outlet] = run();
    EXPECT_EQ(bend.Douatu, 15) << "1.2 kg/m3 at 5 m/s";
    EXPECT_EQ(bend.TeikouKeisuu, 0.25);
    EXPECT_EQ(bend.Teikou, 3.75);
    EXPECT_EQ(outlet.Teikou, 0) << "no resistance table: ζ 0 (no coefficient table either)";

    auto rs = p.db->OpenTable(QStringLiteral("局部抵抗係数_建設省_B2"));
    rs->Edit();
    rs->setValue(keisuu, 0.5);
    rs->Update();
    rs->Close();
    p.air[0].Mitudo = 1.0;
    p.addTable(QStringLiteral("抵抗_建設省_平成18年Z2_47"), {QStringLiteral("v")}, {QStringLiteral("抵抗")},
               {{6.0, 8.5}});

    const auto [bendAgain, outletAgain] = run();
    EXPECT_EQ(bendAgain.Douatu, 12.5) << "the new density";
    EXPECT_EQ(bendAgain.TeikouKeisuu, 0.5) << "the edited table";
    EXPECT_EQ(bendAgain.Teikou, 6.25);
    EXPECT_EQ(outletAgain.Teikou, 8.5) << "the added resistance table";
}

} // namespace
