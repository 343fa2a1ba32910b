// The batch change of air volume, sizes and material over a range of rows:
// which input items take the values at the first, inner and last rows, user
// kinds, materials, choice lists, and the rows committed afterwards.
#include "common/TestSupport.h"
#include "platform/ScopedHook.h"
#include "platform/dao/Dao.h"
#include "platform/ui/ProgressBar.h"
#include "project/clsBukkenData.h"
#include "shell/BatchChangeDialog.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Dialog = frm風量_サイズ_ダクト材質の一括変更;

constexpr double kOld = 11;

// A project on the shipped master whose system 1 holds one row of each kind
// the change treats differently, every input item at 11:
//   1 rectangular duct  Q-+ W-+ H-+ 管
//   2 elbow, width change  Q-+ W- H-+ and the outlet width W2+
//   3 branch, straight side  Q1- W1- H1-, Q2*+ W2+ H2+, Q3
//   4 elbow, width change (as row 2)
//   5 round duct  Q-+ D-+ 管
//   6 user kind 201
//   7 a row without a type
//   8 flexible-duct bend whose diameter list is captioned "D" (Q-+, D;…, R, θ)
class BatchChange : public ::testing::Test
{
protected:
    void SetUp() override { makeProject(); }

    void makeProject()
    {
        const QString path =
            testsupport::makeTempFolder(QStringLiteral("batch")) + QStringLiteral("work.mdb");
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZEL_MASTER_DATABASE), path));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        captionDiameterList(path);
        b = std::make_unique<clsBukkenData>();
        b->OpenDatabase(path);
        b->RebuildCaches();

        const int32_t types[] = {1, 16, 17, 16, 2, 201, 0, 15};
        for (int32_t M = 1; M <= 8; ++M) {
            b->EnsureMeisai(1, M, QString(), QString());
            b->setKyokubuTeikouBangou(1, M, types[M - 1]);
            b->setFuuryou(1, M, 100);
            for (int32_t j = 0; j < 4; ++j)
                for (int32_t i = 0; i < 4; ++i)
                    if (types[M - 1] >= 1 && types[M - 1] <= 200 &&
                        !b->NyuuryokuKoumoku(types[M - 1], j, i).isEmpty())
                        b->setKyokubuTeikouNyuuryokuchi(1, M, j, i, kOld);
        }
    }

    // Type 15's diameter list as a template may caption it: with the symbol D.
    static void captionDiameterList(const QString &path)
    {
        auto db = dao::Database::Open(path, true, false);
        auto rs = db->OpenTable(QStringLiteral("局部抵抗"));
        for (; !rs->Eof(); rs->MoveNext()) {
            if (rs->value(QStringLiteral("RecNum")).toInt() != 15)
                continue;
            ASSERT_TRUE(
                rs->value(QStringLiteral("NyuuryokuKoumoku_21")).toString().contains(QLatin1Char(';')));
            rs->Edit();
            rs->setValue(QStringLiteral("NyuuryokuKoumoku_21"),
                         QStringLiteral("D;100;125;150;175;200;250;300;"));
            rs->Update();
        }
        db->Close();
    }

    // The input items of rows 1..8 that no longer hold 11, "M.ji=value"
    // joined by blanks.
    QString changedItems() const
    {
        QStringList parts;
        for (int32_t M = 1; M <= 8; ++M)
            for (int32_t j = 0; j < 4; ++j)
                for (int32_t i = 0; i < 4; ++i) {
                    const double v = b->KyokubuTeikouNyuuryokuchi(1, M, j, i);
                    if (v != kOld && v != 0)
                        parts.append(QStringLiteral("%1.%2%3=%4").arg(M).arg(j).arg(i).arg(v));
                }
        return parts.join(QLatin1Char(' '));
    }

    std::unique_ptr<clsBukkenData> b;
};

struct RangeCase
{
    const char *name;
    int32_t first;
    int32_t last;
    double Q, W, H, D;
    const char *changed; // changedItems() afterwards
};

// Without the first/last-row rule the change would overwrite the inlet side
// of the first row or the outlet side of the last row, which belong to the
// neighbouring rows outside the range; without the ";" skip a diameter
// would be written into a choice list as the index of its chosen entry.
TEST_F(BatchChange, ChangesTheItemsOfTheRangeFromTheFirstRowsOutletToTheLastRowsInlet)
{
    const RangeCase cases[] = {
        {"width only: inlet width of the first row and outlet width of the last row stay", 2, 4, -1, 500, -1,
         -1, "2.21=500 3.01=500 3.21=500 4.01=500"},
        {"range given backwards is the same range", 4, 2, -1, 500, -1, -1,
         "2.21=500 3.01=500 3.21=500 4.01=500"},
        {"height only: every H item of the range, widths untouched", 1, 4, -1, -1, 250, -1,
         "1.02=250 2.02=250 3.02=250 3.22=250 4.02=250"},
        {"air volume: unmarked Q3 and passed-on Q2*+ inside the range take it", 2, 5, 800, -1, -1, -1,
         "2.00=800 3.00=800 3.20=800 3.30=800 4.00=800 5.00=800"},
        {"air volume at a last row: inlet Q1- and unmarked Q3 only", 1, 3, 800, -1, -1, -1,
         "1.00=800 2.00=800 3.00=800 3.30=800"},
        {"diameter: the round duct takes it, the diameter list keeps its choice", 4, 8, -1, -1, -1, 300,
         "5.01=300"},
        {"all sizes over two rows", 1, 2, 900, 400, 200, 150,
         "1.00=900 1.01=400 1.02=200 2.00=900 2.01=400 2.02=200"},
        {"rows outside the project are skipped", 7, 12, 700, -1, -1, -1, "8.00=700"},
    };
    for (const RangeCase &c : cases) {
        SCOPED_TRACE(c.name);
        makeProject();
        Dialog::Henkou h;
        h.Q = c.Q;
        h.W = c.W;
        h.H = c.H;
        h.D = c.D;
        Dialog::HenkouMeisai(*b, 1, c.first, c.last, h, {}, nullptr);
        EXPECT_EQ(changedItems().toStdString(), c.changed);
        EXPECT_FALSE(b->MeisaiUmu(1, 9));
    }
}

// A user kind has no input items: its own air volume changes, rounded to a
// whole number, and nothing else of it.
TEST_F(BatchChange, GivesAUserKindRowTheAirVolumeAsAWholeNumber)
{
    b->setDakutoSunpou_Haba(1, 6, 321);
    Dialog::Henkou h;
    h.Q = 1234.5;
    h.W = 600;
    Dialog::HenkouMeisai(*b, 1, 5, 7, h, {}, nullptr);
    EXPECT_EQ(b->Fuuryou(1, 6), 1234); // halves to even
    EXPECT_EQ(b->DakutoSunpou_Haba(1, 6), 321);
    EXPECT_EQ(b->Fuuryou(1, 7), 100); // the row without a type keeps its value
}

// Only rows whose type's class needs a duct material take the chosen one,
// number and full name; the others keep theirs.
TEST_F(BatchChange, GivesTheChosenMaterialOnlyToRowsWhoseTypeNeedsOne)
{
    // A material write calculates its row; the rows' results are not looked
    // at here, so no calculation is installed.
    const zel::ScopedHook noCalculation(clsBukkenData::Keisan_Meisai,
                                        [](clsBukkenData &, int32_t, int32_t) {});
    for (int32_t M = 1; M <= 8; ++M) {
        b->setDakutoZaishituBangou(1, M, 1);
        b->setDakutoZaishituMeisyou(1, M, b->ZaishituMeisyou(1));
    }
    Dialog::Henkou h;
    h.ZaishituNo = 3;
    Dialog::HenkouMeisai(*b, 1, 1, 8, h, {}, nullptr);
    QStringList materials;
    for (int32_t M = 1; M <= 8; ++M)
        materials.append(
            QStringLiteral("%1:%2").arg(b->DakutoZaishituBangou(1, M)).arg(b->DakutoZaishituMeisyou(1, M)));
    EXPECT_EQ(
        materials.join(QLatin1Char(' ')),
        QStringLiteral("3:ステンレス鋼板ダクト 1:亜鉛鉄板ダクト 1:亜鉛鉄板ダクト 1:亜鉛鉄板ダクト "
                       "3:ステンレス鋼板ダクト 1:亜鉛鉄板ダクト 1:亜鉛鉄板ダクト 3:ステンレス鋼板ダクト"));
    EXPECT_EQ(changedItems(), QString());
}

// Every existing row of the range is committed once, in order, blank rows
// and user kinds too, with its type and the free category while the system
// has no drawing; the progress counts every position of the range.
TEST_F(BatchChange, CommitsEveryExistingRowOfTheRangeAndCountsEveryPosition)
{
    QStringList commits;
    auto record = [&](int32_t K, int32_t M, int32_t No, bool free) {
        commits.append(
            QStringLiteral("%1.%2:%3%4").arg(K).arg(M).arg(No).arg(free ? QStringLiteral("F") : QString()));
    };
    ui::ProgressValues progress;
    Dialog::Henkou h;
    h.Q = 500;
    Dialog::HenkouMeisai(*b, 1, 10, 5, h, record, &progress);
    EXPECT_EQ(commits.join(QLatin1Char(' ')), QStringLiteral("1.5:2F 1.6:201F 1.7:0F 1.8:15F"));
    EXPECT_EQ(progress.Max(), 6);
    EXPECT_EQ(progress.Value(), 6);

    // A system with a drawing keeps its categories bound to the drawing.
    b->EnsureAisomeZu(1, 1, 1, 5, QString());
    commits.clear();
    Dialog::HenkouMeisai(*b, 1, 5, 6, h, record, nullptr);
    EXPECT_EQ(commits.join(QLatin1Char(' ')), QStringLiteral("1.5:2 1.6:201"));
}

} // namespace
