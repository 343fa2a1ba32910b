// The dimension-display dialog: the flags of each component class edited in
// its grid, stored into the project on 閉じる, discarded on キャンセル, and
// copied into the master database on request.

#include "common/TestSupport.h"
#include "drawing/render/frmCanvasDuctSizeDspOption.h"
#include "foundation/modHelp.h"
#include "foundation/modPublic.h"
#include "platform/spread/Spread.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptGuard.h"
#include "project/clsBukkenData.h"
#include "projectfile/InstallDocumentServices.h"

#include <QFile>
#include <QLabel>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using ui::Answer;

const QString MasterQuestion = QStringLiteral("マスターデータを変更しますか?");

// A copy of the small master as the open project, a second copy as the
// master database, and the dialog loaded over them.
class DuctSizeDspOption : public ::testing::Test
{
protected:
    std::unique_ptr<clsBukkenData> project;
    std::unique_ptr<ui::ScriptGuard> script;
    QString masterFolder;

    void SetUp() override
    {
        const QString folder = testsupport::makeTempFolder(QStringLiteral("project"));
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZEL_TEST_MASTER_DATABASE), folder + QStringLiteral("work.mdb")));
        QFile(folder + QStringLiteral("work.mdb")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        project = std::make_unique<clsBukkenData>();
        project->OpenDatabase(folder + QStringLiteral("work.mdb"));
        gBukkenData = project.get();

        masterFolder = testsupport::makeTempFolder(QStringLiteral("master"));
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZEL_TEST_MASTER_DATABASE), masterPath()));
        QFile(masterPath()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        masterFolderBefore = modPublic::MasterFolder;
        modPublic::MasterFolder = masterFolder;

        // Every flag off, so that a flag that turns up was put there.
        for (int i = 1; i <= 14; ++i)
            for (int j = 1; j <= 10; ++j)
                project->setBuzaiHyoujiSettei(i, j, false);
        project->setChanged(false);
        static const bool installed = [] {
            projectfile::InstallDocumentServices();
            return true;
        }();
        (void)installed;
        script = std::make_unique<ui::ScriptGuard>(
            [](const QString &message) { ADD_FAILURE() << message.toStdString(); });
    }

    void TearDown() override
    {
        frmCanvasDuctSizeDspOption::unload();
        script.reset();
        gBukkenData = nullptr;
        modPublic::MasterFolder = masterFolderBefore;
    }
    QString masterFolderBefore;

    QString masterPath() const { return masterFolder + QStringLiteral("ZelMaster.mdb"); }

    frmCanvasDuctSizeDspOption *dialog() { return frmCanvasDuctSizeDspOption::instance(); }

    // Selects the list item of a class as the user would.
    void select(int buzai) { dialog()->lvwList->setCurrentItem(dialog()->lvwList->topLevelItem(buzai - 1)); }

    // Ticks the grid cell of a flag ordinal as a click on its check box would.
    void tick(int ordinal, bool on = true)
    {
        dialog()->ssDspItem->SetText((ordinal - 1) % 5 + 1, (ordinal - 1) / 5 + 1,
                                     on ? QStringLiteral("1") : QStringLiteral("0"));
        dialog()->ssDspItem_ButtonClicked();
    }

    bool masterFlag(int buzai, int ordinal)
    {
        clsBukkenData master;
        EXPECT_FALSE(master.FileOpen(QString(), false, QString()));
        const bool flag = master.BuzaiHyoujiSettei(buzai, ordinal);
        bool saved = false;
        master.FileClose(false, true, true, QString(), saved);
        return flag;
    }
};

TEST_F(DuctSizeDspOption, LoadsTheFourteenClassesAndShowsTheFirst)
{
    project->setBuzaiHyoujiSettei(1, 3, true);
    project->setBuzaiHyoujiSettei(1, 10, true);
    frmCanvasDuctSizeDspOption *d = dialog();
    ASSERT_EQ(d->lvwList->topLevelItemCount(), 14);
    EXPECT_EQ(d->lvwList->topLevelItem(0)->text(0), QStringLiteral("ダクト"));
    EXPECT_EQ(d->lvwList->topLevelItem(13)->text(0), QStringLiteral("ユーザー登録局部抵抗"));
    EXPECT_EQ(d->CurrentClass(), 1);
    EXPECT_TRUE(d->ReturnValue);
    EXPECT_EQ(modHelp::HelpContextID(d), 38) << "the topic F1 opens";
    // Ordinal 3 is 寸法 of the upper line, ordinal 10 風量 of the lower one.
    EXPECT_EQ(d->ssDspItem->GetText(3, 1), QStringLiteral("1"));
    EXPECT_EQ(d->ssDspItem->GetText(5, 2), QStringLiteral("1"));
    EXPECT_EQ(d->ssDspItem->GetText(1, 1), QStringLiteral("0"));
}

// The class shown at load counts as the current class: its edits survive a
// switch to another class and are stored with the others on 閉じる.
TEST_F(DuctSizeDspOption, CloseStoresTheEditsOfEveryClassShown)
{
    tick(2);           // ダクト: 名称 on line 1
    select(4);         // 吸込口
    EXPECT_EQ(dialog()->ssDspItem->GetText(2, 1), QStringLiteral("0"));
    tick(6);           // 吸込口: 番号 on line 2
    dialog()->cmdClose_Click();
    EXPECT_TRUE(dialog()->ReturnValue);
    EXPECT_TRUE(project->BuzaiHyoujiSettei(1, 2));
    EXPECT_TRUE(project->BuzaiHyoujiSettei(4, 6));
    EXPECT_FALSE(project->BuzaiHyoujiSettei(4, 2));
    EXPECT_FALSE(project->BuzaiHyoujiSettei(1, 6));
}

// A mend: with the list's selection cleared the selected class reads as
// "ダクト"; closing then stored the grid of the class shown into the duct
// class. The grid goes into the class it shows.
TEST_F(DuctSizeDspOption, CloseStoresTheGridIntoTheClassShownEvenWithNothingSelected)
{
    select(5); // 吹出口
    tick(4);
    dialog()->lvwList->clearSelection();
    EXPECT_EQ(dialog()->CurrentClass(), 5) << "a cleared selection keeps the class shown";
    dialog()->cmdClose_Click();
    EXPECT_TRUE(project->BuzaiHyoujiSettei(5, 4));
    EXPECT_FALSE(project->BuzaiHyoujiSettei(1, 4));
}

TEST_F(DuctSizeDspOption, CancelDiscardsEveryEdit)
{
    tick(1);
    select(7);
    tick(7);
    dialog()->cmdCancel_Click();
    EXPECT_FALSE(dialog()->ReturnValue);
    EXPECT_FALSE(project->BuzaiHyoujiSettei(1, 1));
    EXPECT_FALSE(project->BuzaiHyoujiSettei(7, 7));
    EXPECT_FALSE(project->Changed());
}

TEST_F(DuctSizeDspOption, ThePreviewShowsTheSamplePartsOfTheTickedCells)
{
    const struct
    {
        const char *name;
        std::vector<int> ordinals;
        QString line1, line2;
    } cases[] = {
        {"nothing on", {}, QString(), QString()},
        {"番号 above the rule", {1}, QStringLiteral("[1]"), QString()},
        {"長さ below the rule", {9}, QString(), QStringLiteral("9.999ｍ ")},
        {"all parts of line 1 in column order", {5, 1, 3, 2, 4}, QStringLiteral("[1]名称 999×999mm 9.999ｍ 999CMH "),
         QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (int j = 1; j <= 10; ++j)
            tick(j, false);
        for (int j : c.ordinals)
            tick(j);
        EXPECT_EQ(dialog()->PreviewLine(1), c.line1);
        EXPECT_EQ(dialog()->PreviewLine(2), c.line2);
    }
    // With nothing on, the preview is the plain background: no leader, no rule.
    for (int j = 1; j <= 10; ++j)
        tick(j, false);
    const QImage empty = dialog()->picImage->pixmap().toImage();
    const QRgb back = empty.pixel(0, 0);
    for (int y = 0; y < empty.height(); ++y)
        for (int x = 0; x < empty.width(); ++x)
            ASSERT_EQ(empty.pixel(x, y), back);
}

TEST_F(DuctSizeDspOption, TheMasterUpdateWritesTheFlagsIntoTheMasterOnly)
{
    tick(8); // ダクト: 寸法 on line 2
    script->expect(Answer::msgBox(ui::vbYes, MasterQuestion));
    dialog()->cmdMasterUpdate_Click();
    EXPECT_TRUE(masterFlag(1, 8));
    EXPECT_FALSE(project->BuzaiHyoujiSettei(1, 8)) << "the project is written only by 閉じる";

    // No writes nothing anywhere.
    tick(8, false);
    script->expect(Answer::msgBox(ui::vbNo, MasterQuestion));
    dialog()->cmdMasterUpdate_Click();
    EXPECT_TRUE(masterFlag(1, 8));
}

TEST_F(DuctSizeDspOption, AReadOnlyMasterIsReportedAndLeftUnchanged)
{
    QFile(masterPath()).setPermissions(QFile::ReadOwner);
    tick(8);
    script->expect(Answer::msgBox(ui::vbYes, MasterQuestion));
    script->expect(Answer::msgBox(ui::vbOK, QStringLiteral("マスターファイルが読み取り専用に設定されています。")));
    dialog()->cmdMasterUpdate_Click();
    QFile(masterPath()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_FALSE(masterFlag(1, 8));
}

// A mend: a master that cannot be opened was written through a closed
// database; now its opening's own report is all that happens.
TEST_F(DuctSizeDspOption, AMissingMasterIsReportedAndNothingIsWritten)
{
    ASSERT_TRUE(QFile::remove(masterPath()));
    tick(8);
    script->expect(Answer::msgBox(ui::vbYes, MasterQuestion));
    script->expect(Answer::msgBox(
        ui::vbOK, QStringLiteral("'ZelMaster.mdb' を開けません。\n(ファイルが見つかりませんでした。)")));
    dialog()->cmdMasterUpdate_Click();
    EXPECT_FALSE(QFile::exists(masterPath()));
    EXPECT_FALSE(project->BuzaiHyoujiSettei(1, 8));
}

} // namespace
