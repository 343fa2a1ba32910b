// The row commit on its own: a row input handed straight to the project, with
// no dialog created. (The dialog's loading of a row into that input is tested
// in RowCalculatorTest and RowMarkersTest.)
#include "calc/RowCommit.h"
#include "common/StoredRow.h"
#include "fitting/FittingProject.h"

namespace fittingtest {
namespace {

// The input the dialog would hold for type No with the texts typed into the
// cells (cell index → text).
RowCommit::RowInput typed(int32_t No, const std::map<int, QString> &entries, const QString &name = {})
{
    RowCommit::RowInput in;
    in.typeChosen = true;
    in.No = No;
    in.Meisyou = name;
    in.BangouText = QString::number(No);
    for (const auto &[cell, text] : entries)
        in.cells[size_t(cell)].text = text;
    return in;
}

struct UnitCase
{
    const char *name;
    int32_t pressureUnit; // 0 Pa, 1 mmH2O
    int32_t lengthUnit;   // 0 m, 1 mm
    double airVolumeFactor;
    int32_t No;
    std::map<int, QString> entries;
    std::vector<std::pair<QString, double>> expected;
};

// Each row would catch a commit that stores an entry in the unit it was
// typed in, or sends the air-handling-unit resistance to the row instead of
// the system, or scales the stored air volume by the system's factor.
TEST_F(FittingTest, CommittedEntriesAreStoredInPascalMillimetresAndUnscaledAirVolume)
{
    const std::vector<UnitCase> cases = {
        {"mmH2O resistance is stored times 9.81",
         1,
         1,
         1.0,
         8,
         {{0, QStringLiteral("1000")}, {1, QStringLiteral("10")}, {2, QStringLiteral("2")}},
         {{QStringLiteral("item1"), 98.1}, {QStringLiteral("kuuchouki"), 19.6}}},
        {"an empty mmH2O resistance stays not entered",
         1,
         1,
         1.0,
         8,
         {{0, QStringLiteral("1000")}, {1, QString()}, {2, QString()}},
         {{QStringLiteral("item1"), -1}, {QStringLiteral("kuuchouki"), 0}}},
        {"Pa resistance is stored as typed, the unit item goes to the system",
         0,
         1,
         1.0,
         8,
         {{0, QStringLiteral("1000")}, {1, QStringLiteral("12.34")}, {2, QStringLiteral("35.5")}},
         {{QStringLiteral("item1"), 12.34}, {QStringLiteral("kuuchouki"), 35.5}}},
        {"a length in m is stored in mm",
         0,
         0,
         1.0,
         7,
         {{0, QStringLiteral("3600")}, {1, QStringLiteral("400")}, {4, QStringLiteral("1.5")}},
         {{QStringLiteral("item4"), 1500}, {QStringLiteral("L"), 1500}}},
        {"a length in mm is stored unchanged",
         0,
         1,
         1.0,
         7,
         {{0, QStringLiteral("3600")}, {1, QStringLiteral("400")}, {4, QStringLiteral("1500")}},
         {{QStringLiteral("item4"), 1500}, {QStringLiteral("L"), 1500}}},
        {"an empty length in m stays not entered",
         0,
         0,
         1.0,
         7,
         {{0, QStringLiteral("3600")}, {1, QStringLiteral("400")}, {4, QString()}},
         {{QStringLiteral("item4"), -1}, {QStringLiteral("L"), -1}}},
        {"the air-volume factor scales the velocity only",
         0,
         1,
         1.5,
         7,
         {{0, QStringLiteral("3600")}, {1, QStringLiteral("400")}, {4, QStringLiteral("1000")}},
         {{QStringLiteral("Q"), 3600}, {QStringLiteral("item0"), 3600}, {QStringLiteral("V"), 11.94}}},
        {"without a factor the velocity is that of the air volume",
         0,
         1,
         1.0,
         7,
         {{0, QStringLiteral("3600")}, {1, QStringLiteral("400")}, {4, QStringLiteral("1000")}},
         {{QStringLiteral("Q"), 3600}, {QStringLiteral("V"), 7.96}}},
    };
    for (const UnitCase &c : cases) {
        SCOPED_TRACE(c.name);
        B->setAturyokuTaniBangou(c.pressureUnit);
        B->setKancyouTaniBangou(c.lengthUnit);
        B->setKuuchoukiTeikou(1, 0);
        B->setKeitouFuuryouHiritu(1, c.airVolumeFactor);
        B->DeleteMeisai(1, 1);
        RowCommit::Commit(*B, 1, 1, typed(c.No, c.entries));
        for (const auto &[what, value] : c.expected)
            EXPECT_DOUBLE_EQ(testsupport::storedRowValue(*B, 1, 1, what).toDouble(), value)
                << what.toStdString();
    }
}

struct SizeCase
{
    const char *name;
    int32_t No;
    int32_t contractionAtOutlet; // the project's choice for contractions
    std::map<int, QString> entries;
    std::vector<std::pair<QString, double>> expected;
};

// Which size and air volume give the velocity. Each row would catch a commit
// that takes the wrong side: a contraction measured at its outlet unless the
// project says so, class 12 taking the inlet instead of the passed-on
// outlet, a class without a velocity getting one, or the row storing its
// inlet size instead of the size it passes on.
TEST_F(FittingTest, TheVelocityIsThatOfTheSideTheFittingsClassNames)
{
    const std::vector<SizeCase> cases = {
        {"a contraction at its inlet",
         15,
         0,
         {{0, QStringLiteral("3600")}, {1, QStringLiteral("400")}, {2, QStringLiteral("200")}},
         {{QStringLiteral("V"), 7.96}, {QStringLiteral("D"), 200}, {QStringLiteral("Q"), 3600}}},
        {"a contraction at its outlet when the project says so",
         15,
         1,
         {{0, QStringLiteral("3600")}, {1, QStringLiteral("400")}, {2, QStringLiteral("200")}},
         {{QStringLiteral("V"), 31.83}, {QStringLiteral("D"), 200}}},
        {"class 12 at the outlet it passes on",
         16,
         0,
         {{0, QStringLiteral("3600")},
          {1, QStringLiteral("400")},
          {2, QStringLiteral("1800")},
          {3, QStringLiteral("300")}},
         {{QStringLiteral("V"), 7.07}, {QStringLiteral("D"), 300}, {QStringLiteral("Q"), 1800}}},
        {"an ordinary class at its inlet",
         17,
         0,
         {{0, QStringLiteral("3600")},
          {1, QStringLiteral("400")},
          {2, QStringLiteral("1800")},
          {3, QStringLiteral("300")}},
         {{QStringLiteral("V"), 7.96}, {QStringLiteral("D"), 300}, {QStringLiteral("Q"), 1800}}},
        {"class 19 has no velocity",
         18,
         0,
         {{0, QStringLiteral("500")}, {1, QStringLiteral("200")}},
         {{QStringLiteral("V"), 0}, {QStringLiteral("D"), 200}}},
        {"a rectangular duct: the area of its equivalent circle, no diameter",
         14,
         0,
         {{0, QStringLiteral("3,600")},
          {1, QStringLiteral("500")},
          {2, QStringLiteral("400")},
          {4, QStringLiteral("2000")}},
         {{QStringLiteral("V"), 5.34}, {QStringLiteral("D"), -1}, {QStringLiteral("W"), 500}}},
        {"without any size the velocity stays 0",
         7,
         0,
         {{0, QStringLiteral("3600")}, {1, QString()}, {4, QStringLiteral("1000")}},
         {{QStringLiteral("V"), 0}, {QStringLiteral("D"), -1}}},
        {"without an air volume the velocity is not computable",
         7,
         0,
         {{0, QString()}, {1, QStringLiteral("400")}, {4, QStringLiteral("1000")}},
         {{QStringLiteral("V"), -1}, {QStringLiteral("Q"), -1}}},
    };
    for (const SizeCase &c : cases) {
        SCOPED_TRACE(c.name);
        B->setSyukusyouCalcFuusokuKubun(c.contractionAtOutlet);
        B->DeleteMeisai(1, 1);
        RowCommit::Commit(*B, 1, 1, typed(c.No, c.entries));
        for (const auto &[what, value] : c.expected)
            EXPECT_DOUBLE_EQ(testsupport::storedRowValue(*B, 1, 1, what).toDouble(), value)
                << what.toStdString();
    }
}

// Without this, an input with no type would write an empty row (or wipe the
// stored one), and a changed type would keep the old type's name.
TEST_F(FittingTest, ACommitWithoutATypeLeavesTheRowAndAChangedTypeTakesItsName)
{
    RowCommit::RowInput none;
    RowCommit::Commit(*B, 1, 1, none);
    EXPECT_FALSE(B->MeisaiUmu(1, 1));

    RowCommit::Commit(
        *B, 1, 1,
        typed(7, {{0, QStringLiteral("3600")}, {1, QStringLiteral("400")}}, QStringLiteral("丸ダクト")));
    ASSERT_TRUE(B->MeisaiUmu(1, 1));
    EXPECT_EQ(B->KyokubuTeikouMeisyou(1, 1), QStringLiteral("丸ダクト"));
    RowCommit::Commit(*B, 1, 1, none);
    EXPECT_EQ(B->Fuuryou(1, 1), 3600);

    RowCommit::Commit(
        *B, 1, 1,
        typed(14, {{0, QStringLiteral("3600")}, {1, QStringLiteral("500")}, {2, QStringLiteral("400")}},
              QStringLiteral("角ダクト")));
    EXPECT_EQ(B->KyokubuTeikouBangou(1, 1), 14);
    EXPECT_EQ(B->KyokubuTeikouMeisyou(1, 1), QStringLiteral("角ダクト"));
}

} // namespace
} // namespace fittingtest
