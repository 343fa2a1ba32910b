// The file properties dialog: what OK, the close box and Cancel store, and
// the recalculation after a changed calculation option.
#include "dialogs/DialogProject.h"
#include "dialogs/DialogWindows.h"

#include "dialogs/FilePropertiesDialog.h"
#include "foundation/clsINIFile.h"
#include "foundation/modHelp.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/ScriptGuard.h"
#include "platform/ui/TextEntry.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using dialogstest::DialogProject;

namespace {

class Properties : public DialogProject
{
protected:
    std::unique_ptr<frmファイルのプロパティ> form;

    void openDialog(int32_t mode)
    {
        form = std::make_unique<frmファイルのプロパティ>();
        form->setMode(mode);
        form->show();
        QApplication::processEvents();
    }
};

// A changed unit is stored and every system is calculated again; the name
// and the author are stored, and the author is the next proposal.
TEST_F(Properties, aChangedOptionRecalculatesEverySystem)
{
    makeSystem(1, QStringLiteral("A"), {1});
    makeSystem(2, QStringLiteral("B"), {1});
    b->setTeikou(1, 1, 12345);
    b->setTeikou(2, 1, 12345);
    openDialog(1);
    dialogstest::saveScreenshot(form.get(), QStringLiteral("frmFileProperties"));
    EXPECT_EQ(modHelp::HelpContextID(form.get()), 12);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ファイルのプロパティ"));
    form->txtTitle->setText(QStringLiteral("ビルB"));
    form->txtMaker->setText(QStringLiteral("設備設計"));
    form->optAturyokuTani[1]->setChecked(true);
    ui::ScriptGuard script(failOnUnexpected());
    form->cmdClose->click();
    EXPECT_TRUE(form->ReturnValue());
    EXPECT_EQ(b->AturyokuTaniBangou(), 1);
    EXPECT_EQ(b->BukkenName(), QStringLiteral("ビルB"));
    EXPECT_EQ(b->Maker(), QStringLiteral("設備設計"));
    EXPECT_NE(b->Teikou(1, 1), 12345.0);
    EXPECT_NE(b->Teikou(2, 1), 12345.0);
    EXPECT_EQ(clsINIFile().MakerName(), QStringLiteral("設備設計"));
}

// Nothing changed but OK: no recalculation.
TEST_F(Properties, okWithoutAChangedOptionRecalculatesNothing)
{
    makeSystem(1, QStringLiteral("A"), {1});
    b->setTeikou(1, 1, 12345);
    openDialog(1);
    form->cmdClose->click();
    EXPECT_EQ(b->Teikou(1, 1), 12345.0);
}

// Cancel changes neither the project nor the settings file; the new-project
// dialog's close box confirms it and writes the proposals.
TEST_F(Properties, cancelStoresNothingAndTheCloseBoxConfirms)
{
    clsINIFile().setMakerName(QStringLiteral("前の作成者"));
    openDialog(1);
    form->txtMaker->setText(QStringLiteral("別の人"));
    form->optKancyouTani[1]->setChecked(true);
    form->cmdCancel->click();
    EXPECT_FALSE(form->ReturnValue());
    EXPECT_EQ(b->KancyouTaniBangou(), 0);
    EXPECT_EQ(clsINIFile().MakerName(), QStringLiteral("前の作成者"));

    openDialog(2);
    dialogstest::saveScreenshot(form.get(), QStringLiteral("frmNewProject"));
    EXPECT_EQ(modHelp::HelpContextID(form.get()), 9);
    EXPECT_EQ(form->txtMaker->text(), QStringLiteral("前の作成者"));
    EXPECT_TRUE(form->optEditType[0]->isChecked());
    form->optEditType[1]->setChecked(true);
    form->txtMaker->setText(QStringLiteral("新しい人"));
    form->close();
    EXPECT_TRUE(form->ReturnValue());
    EXPECT_EQ(clsINIFile().MakerName(), QStringLiteral("新しい人"));
    EXPECT_EQ(clsINIFile().BukkenEditTypeID(), 2);
}

// The user types the name at once: without the caret in 件名 at opening the
// first typed text was lost. Enter goes on to the next field and never
// presses a button; the two names take no more bytes than the file holds.
TEST_F(Properties, theNewProjectDialogTakesTypedTextInItsNameAtOnce)
{
    openDialog(2);
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(QApplication::focusWidget(), form->txtTitle);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Bldg"));
    EXPECT_EQ(form->txtTitle->text(), QStringLiteral("Bldg"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->txtMaker);
    EXPECT_EQ(ui::textEntryByteLimit(form->txtTitle), 40);
    EXPECT_EQ(ui::textEntryByteLimit(form->txtMaker), 100);

    form->cmdClose->setFocus();
    QTest::keyClick(form->cmdClose, Qt::Key_Return);
    EXPECT_TRUE(form->isVisible()) << "Enter moves on and leaves the dialog open";
    EXPECT_FALSE(form->ReturnValue());
    form->cmdCancel->click();
}

// The creation date is shown in one form, whatever form another writer
// stored it in: without the formatting "2024/1/5" was shown as stored.
TEST_F(Properties, theCreationDateIsShownInItsOneForm)
{
    const struct
    {
        QString stored;
        QString shown;
    } cases[] = {
        {QStringLiteral("2024/1/5"), QStringLiteral("2024/01/05")},
        {QStringLiteral("2024/01/05"), QStringLiteral("2024/01/05")},
        {QStringLiteral("2023/12/31"), QStringLiteral("2023/12/31")},
        {QString(), QString()},
    };
    for (const auto &c : cases) {
        {
            auto info = b->Database()->OpenTable(QStringLiteral("Information"));
            info->MoveFirst();
            info->Edit();
            info->setValue(QStringLiteral("CreateDate"), c.stored);
            info->Update();
        }
        openDialog(1);
        EXPECT_EQ(form->lblCreateDate->text(), c.shown) << c.stored.toStdString();
        form->cmdCancel->click();
    }
}

} // namespace
