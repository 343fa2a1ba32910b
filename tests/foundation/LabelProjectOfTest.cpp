// The label helpers over the real project object, through the adapter and
// the item finder that start-up installs: a copy of the small test master
// opened as a project.
#include "calc/KeisanBukkenData.h"
#include "foundation/LabelProject.h"
#include "foundation/modPublic.h"
#include "project/clsBukkenData.h"

#include "common/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace modPublic;

namespace {

class LabelProjectOfTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString path =
            testsupport::makeTempFolder(QStringLiteral("project")) + QStringLiteral("work.mdb");
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZEL_TEST_MASTER_DATABASE), path));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        project = std::make_unique<clsBukkenData>();
        project->OpenDatabase(path);
        project->RebuildCaches();
        gBukkenData = project.get();
        setLabelProject(&adapter);
        modKeisan::InstallKeisan();
    }
    void TearDown() override
    {
        clsBukkenData::Keisan_Meisai.install(nullptr);
        setLabelProject(nullptr);
        gBukkenData = nullptr;
        project->CloseDatabase();
    }

    std::unique_ptr<clsBukkenData> project;
    LabelProjectOf<clsBukkenData> adapter{gBukkenData};
};

// Catches an adapter that reads a stale or wrong project: the units and the
// angle table come from the document open now.
TEST_F(LabelProjectOfTest, UnitsAndTheAngleTableComeFromTheOpenProject)
{
    project->setAturyokuTaniBangou(1);
    project->setKancyouTaniBangou(1);
    EXPECT_EQ(GetTani(QStringLiteral("抵"), true, false), QStringLiteral("mmH2O"));
    EXPECT_EQ(GetKoumokuFormat(QStringLiteral("管"), false), QStringLiteral("#####0"));

    // Type 3, a round bend, has the angle item θ and the coefficient table
    // A1 with angles 45 and 90.
    double minimum = 0, maximum = 0;
    EXPECT_TRUE(Get_NyuuryokuHani(QStringLiteral("θ"), 3, minimum, maximum));
    EXPECT_EQ(minimum, 45);
    EXPECT_EQ(maximum, 90);

    gBukkenData = nullptr; // no project open
    EXPECT_EQ(GetTani(QStringLiteral("抵"), true, false), QStringLiteral("Pa"));
    EXPECT_FALSE(Get_NyuuryokuHani(QStringLiteral("θ"), 3, minimum, maximum));
    gBukkenData = project.get();
}

TEST_F(LabelProjectOfTest, TheAngleCheckAndTheLinkedItemsReadTheRowsOfTheProject)
{
    project->setKyokubuTeikouBangou(1, 1, 3);
    project->setKyokubuTeikouNyuuryokuchi(1, 1, 0, 3, 0.0);
    EXPECT_FALSE(Check_Kakudo(1, 1, 3));
    project->setKyokubuTeikouNyuuryokuchi(1, 1, 0, 3, 90.0);
    EXPECT_TRUE(Check_Kakudo(1, 1, 3));
    EXPECT_TRUE(Check_Kakudo(1, 1, 4)); // the air-handling unit has no angle

    project->setKyokubuTeikouBangou(1, 2, 1);
    EXPECT_TRUE(HasLinkedItem(1, 2, QStringLiteral("管")));
    EXPECT_FALSE(HasLinkedItem(1, 2, QStringLiteral("D")));

    project->setAsupekutoHi(4);
    EXPECT_EQ(Check_AspectHi(400, 100), QString());
    EXPECT_FALSE(Check_AspectHi(500, 100).isEmpty());
}

} // namespace
