// Tool > 再計算: every row of every system recalculated through the row
// calculator and every system's totals recomputed, after the user's "Yes".
#include "calc/KeisanBukkenData.h"
#include "calc/modKeisan.h"
#include "common/FailingCommits.h"
#include "common/TestSupport.h"
#include "foundation/LabelProject.h"
#include "platform/dao/Database.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/ScriptGuard.h"
#include "project/clsBukkenData.h"
#include "shell/RowCalculator.h"
#include "shell/frmMain.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

const QString kQuestion = QStringLiteral("すべての系統を再計算します。よろしいですか?");

// The main window with a project on the shipped master: system 1 holds a
// rectangular duct, a rectangular bend and a round duct in one section;
// system 2 a rectangular and a round duct at rows 2 and 5, with a gap
// before each; system 3 has no rows.
class RecalculateAll : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static modPublic::LabelProjectOf<clsBukkenData> labels(gBukkenData);
        modPublic::setLabelProject(&labels);
        modKeisan::InstallKeisan();
        window = frmMain::instance();

        const QString path =
            testsupport::makeTempFolder(QStringLiteral("recalc")) + QStringLiteral("work.mdb");
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZEL_MASTER_DATABASE), path));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        b = window->BukkenData();
        ASSERT_EQ(b, gBukkenData);
        b->OpenDatabase(path);
        b->RebuildCaches();
        for (int32_t K = 1; K <= 3; ++K) {
            b->EnsureKeitou(K);
            b->setKeitouMei(K, QStringLiteral("系統%1").arg(K));
        }
        rectangular(1, 1, 1, 1000, 400, 300, 5000);
        rectangular(1, 2, 5, 1000, 400, 300, 200);
        round(1, 3, 800, 250, 3000);
        rectangular(2, 2, 1, 600, 300, 200, 2500);
        round(2, 5, 600, 200, 4000);
        for (int32_t M : {1, 2, 3}) {
            b->setKukanStart(1, M, QStringLiteral("A"));
            b->setKukanEnd(1, M, QStringLiteral("B"));
        }
    }

    void TearDown() override { frmMain::unload(); }

    // A row of type No whose first three items are Q, W, H and whose item
    // (2, 0) is the duct length or the bend's radius.
    void rectangular(int32_t K, int32_t M, int32_t No, double Q, double W, double H, double item20)
    {
        b->setKyokubuTeikouBangou(K, M, No);
        b->setDakutoZaishituBangou(K, M, 1);
        b->setKyokubuTeikouNyuuryokuchi(K, M, 0, 0, Q);
        b->setKyokubuTeikouNyuuryokuchi(K, M, 0, 1, W);
        b->setKyokubuTeikouNyuuryokuchi(K, M, 0, 2, H);
        b->setKyokubuTeikouNyuuryokuchi(K, M, 2, 0, item20);
    }
    void round(int32_t K, int32_t M, double Q, double D, double length)
    {
        b->setKyokubuTeikouBangou(K, M, 2);
        b->setDakutoZaishituBangou(K, M, 1);
        b->setKyokubuTeikouNyuuryokuchi(K, M, 0, 0, Q);
        b->setKyokubuTeikouNyuuryokuchi(K, M, 0, 1, D);
        b->setKyokubuTeikouNyuuryokuchi(K, M, 2, 0, length);
    }

    // Every result of every row and the systems' totals.
    QString results() const
    {
        QStringList lines;
        for (int32_t K = 1; K <= 3; ++K) {
            lines.append(QStringLiteral("system %1 total %2").arg(K).arg(b->KeitouTeikouKei(K)));
            for (int32_t M = 1; M <= 6; ++M)
                if (b->MeisaiUmu(K, M))
                    lines.append(QStringLiteral("%1.%2 Q=%3 v=%4 pv=%5 zeta=%6 R=%7 sum=%8")
                                     .arg(K)
                                     .arg(M)
                                     .arg(b->Fuuryou(K, M))
                                     .arg(b->Fuusoku(K, M))
                                     .arg(b->Douatu(K, M))
                                     .arg(b->TeikouKeisuu(K, M))
                                     .arg(b->Teikou(K, M))
                                     .arg(b->TeikouKei(K, M)));
        }
        return lines.join(QLatin1Char('\n'));
    }

    // Spoils every computed value, as stale results would be.
    void spoilResults()
    {
        for (int32_t K = 1; K <= 3; ++K) {
            b->setKeitouTeikouKei(K, 0);
            for (int32_t M = 1; M <= 6; ++M)
                if (b->MeisaiUmu(K, M)) {
                    b->setFuuryou(K, M, 1);
                    b->setFuusoku(K, M, 0);
                    b->setDouatu(K, M, 0);
                    b->setTeikou(K, M, -5);
                    b->setTeikouKei(K, M, 0);
                }
        }
    }

    frmMain *window = nullptr;
    clsBukkenData *b = nullptr;
};

// Without this, a row the walk missed (a gap before it, a later system)
// keeps stale results, or the totals are not those of the new rows.
TEST_F(RecalculateAll, GivesEveryRowAndTotalWhatRowByRowCalculationGives)
{
    for (int32_t K = 1; K <= 2; ++K) {
        for (int32_t M = 1; M <= 6; ++M)
            if (b->MeisaiUmu(K, M))
                RowCalculator::Kakutei(K, M, b->KyokubuTeikouBangou(K, M), true);
        modKeisan::Keisan_TeikouKei(K);
    }
    const QString expected = results();
    ASSERT_GT(b->Teikou(1, 2), 0) << expected.toStdString();
    ASSERT_GT(b->Teikou(2, 5), 0) << expected.toStdString();

    spoilResults();
    {
        ui::ScriptGuard script([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
        script.expect(ui::Answer::msgBox(ui::vbYes, kQuestion));
        window->mnuToolReCalc_Click();
        EXPECT_EQ(script.shown().at(0).buttons, ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton1);
    }
    EXPECT_EQ(results(), expected);
    // One step per row plus one, run to its end and hidden again.
    EXPECT_EQ(window->prgMain->Max(), 6);
    EXPECT_EQ(window->prgMain->Value(), 6);
    EXPECT_FALSE(window->prgMain->isVisible());
}

// "No" ends the command before anything is recalculated.
TEST_F(RecalculateAll, ChangesNothingWhenTheUserAnswersNo)
{
    spoilResults();
    const QString before = results();
    ui::ScriptGuard script([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
    script.expect(ui::Answer::msgBox(ui::vbNo, kQuestion));
    window->mnuToolReCalc_Click();
    EXPECT_EQ(results(), before);
}

// A project without rows still runs the bar from 0 to its one extra step.
TEST_F(RecalculateAll, RunsTheBarToItsEndInAProjectWithoutRows)
{
    b->DeleteMeisai(1, 1, 3);
    b->DeleteMeisai(2, 1, 5);
    ui::ScriptGuard script([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
    script.expect(ui::Answer::msgBox(ui::vbYes, kQuestion));
    window->mnuToolReCalc_Click();
    EXPECT_EQ(window->prgMain->Max(), 1);
    EXPECT_EQ(window->prgMain->Value(), 1);
    EXPECT_EQ(b->KeitouTeikouKei(1), 0);
}

// Without this, results that could not be stored (the commit at the end
// failing on a full or failing disk) passed unseen: the command ended as if
// it had succeeded, with results on screen that the file did not hold.
TEST_F(RecalculateAll, ResultsThatCannotBeStoredAreReported)
{
    ScopedFailingCommits commits(*b);
    spoilResults();
    const QString before = results();
    {
        ui::ScriptGuard script([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
        script.expect(ui::Answer::msgBox(ui::vbYes, kQuestion));
        script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("再計算の結果の保存中にエラーが発生しました。")));
        commits.setFailing(true);
        window->mnuToolReCalc_Click();
        commits.setFailing(false);
        EXPECT_EQ(script.shown().size(), 2u);
    }
    EXPECT_EQ(results(), before) << "the project reads what is stored";
    EXPECT_FALSE(window->prgMain->isVisible());
}

} // namespace
