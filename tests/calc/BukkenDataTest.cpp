// The calculation on a real project data object (a copy of the test
// master): rows read and written through it, and the duct-material setter
// that recalculates its row.
#include "calc/KeisanBukkenData.h"
#include "calc/modKeisan.h"
#include "common/TestSupport.h"
#include "platform/VbError.h"
#include "project/clsBukkenData.h"

#include <QFile>

#include <optional>

#include <gtest/gtest.h>

using namespace modKeisan;

namespace {

std::unique_ptr<clsBukkenData> openCopyOfTestMaster()
{
    const QString path = testsupport::makeTempFolder(QStringLiteral("calc")) + QStringLiteral("work.mdb");
    EXPECT_TRUE(QFile::copy(QString::fromUtf8(ZEL_TEST_MASTER_DATABASE), path));
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    auto b = std::make_unique<clsBukkenData>();
    b->OpenDatabase(path);
    b->RebuildCaches();
    return b;
}

class OnBukkenData : public ::testing::Test
{
protected:
    std::unique_ptr<clsBukkenData> b = openCopyOfTestMaster();

    void SetUp() override
    {
        gBukkenData = b.get();
        InstallKeisan();
    }
    void TearDown() override
    {
        CloseKeisuuHyou();
        gBukkenData = nullptr;
        clsBukkenData::Keisan_Meisai.install(nullptr);
    }

    // A round duct of type 1 (Q, D, 管): 400 mm, 3600 m3/h, 10 m.
    void roundDuct(int32_t K, int32_t M) { roundDuct(*b, K, M); }
    static void roundDuct(clsBukkenData &project, int32_t K, int32_t M)
    {
        project.setKyokubuTeikouBangou(K, M, 1);
        project.setKyokubuTeikouNyuuryokuchi(K, M, 0, 0, 3600);
        project.setKyokubuTeikouNyuuryokuchi(K, M, 0, 1, 400);
        project.setKyokubuTeikouNyuuryokuchi(K, M, 0, 2, 10000);
        project.setFuuryou(K, M, 3600);
        project.setDakutoSunpou_Cyokkei(K, M, 400);
        project.setKancyou(K, M, 10000);
        project.setFuusoku(K, M, 7.96);
    }
};

// Air of 20 °C from the master (1.205 kg/m3, 1.51e-5 m2/s), roughness of
// material 1 (0.15 mm) and of material 3 (0.007 mm).
TEST_F(OnBukkenData, StraightDuctIsCalculatedThroughTheProjectDataObject)
{
    b->setKeitouMei(1, QStringLiteral("系統"));
    roundDuct(1, 1);
    b->setDakutoZaishituBangou(1, 1, 1);
    Keisan_Meisai(1, 1);
    EXPECT_EQ(b->Douatu(1, 1), 38.18);
    EXPECT_EQ(b->TaniTeikou(1, 1), 1.73);
    EXPECT_EQ(b->Teikou(1, 1), 17.3);

    // The setter recalculates the row with the new material's roughness.
    b->setDakutoZaishituBangou(1, 1, 3);
    EXPECT_EQ(b->TaniTeikou(1, 1), 1.43);
    EXPECT_EQ(b->Teikou(1, 1), 14.3);

    Keisan_TeikouKei(1);
    EXPECT_EQ(b->TeikouKei(1, 1), 14.3);
    EXPECT_EQ(b->KeitouTeikouKei(1), 14.3);
}

// A run remembers what it reads per project data object, not per adapter:
// the row commit makes an adapter for each row, and one made where another
// stood may stand for another project. Without this, the second project's
// duct would take the first one's roughness.
TEST_F(OnBukkenData, ARunKeepsWhatItRemembersOfEachProjectApart)
{
    auto other = openCopyOfTestMaster();
    other->setZettaiSodo(1, b->ZettaiSodo(3));
    for (clsBukkenData *project : {b.get(), other.get()}) {
        project->setKeitouMei(1, QStringLiteral("系統"));
        roundDuct(*project, 1, 1);
        project->setDakutoZaishituBangou(1, 1, 1);
    }

    const LabelScope run;
    std::optional<KeisanBukkenData> adapter;
    for (clsBukkenData *project : {b.get(), other.get()}) {
        adapter.emplace(*project);
        const ProjectScope scope(&*adapter);
        Keisan_Meisai(1, 1);
    }
    EXPECT_EQ(b->TaniTeikou(1, 1), 1.73) << "material 1: 0.15 mm";
    EXPECT_EQ(other->TaniTeikou(1, 1), 1.43) << "material 1 of the other project: 0.007 mm";
}

// The master's bend (type 3, symbol " A1 ") reaches the A1 procedure, which
// reads R, W and H: its labels (Q, D, R, θ) lack W, so the read fails with
// the database's item-not-found error. The damper (type 5) names a
// government-standard table that does not exist: coefficient 0, resistance 0.
TEST_F(OnBukkenData, FittingsReachTheirProceduresThroughTheProjectTables)
{
    b->setKeitouMei(1, QStringLiteral("系統"));
    b->setKyokubuTeikouBangou(1, 2, 3);
    b->setKyokubuTeikouNyuuryokuchi(1, 2, 0, 2, 400);
    b->setFuusoku(1, 2, 7.96);
    try {
        Keisan_Meisai(1, 2);
        ADD_FAILURE() << "no error";
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), VbErr::DbItemNotFound);
    }

    b->setKyokubuTeikouBangou(1, 3, 5);
    b->setFuusoku(1, 3, 7.96);
    Keisan_Meisai(1, 3);
    EXPECT_EQ(b->Douatu(1, 3), 38.18);
    EXPECT_EQ(b->TeikouKeisuu(1, 3), 0);
    EXPECT_EQ(b->Teikou(1, 3), 0);
}

} // namespace
