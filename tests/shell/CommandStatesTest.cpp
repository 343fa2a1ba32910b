// The enabled states of the main window's commands come from one place: the
// menu items. The toolbar buttons and the pop-up items follow them, so a
// command that cannot run from the menu cannot run from a button either.
#include "shell/MainWindowFixture.h"

#include "grid/modPublic_Controls.h"
#include "platform/VbError.h"
#include "platform/ui/Application.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/StatusBar.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

using namespace shelltest;

class CommandStates : public MainWindowTest
{
protected:
    // Every toolbar button and pop-up item whose state differs from its menu
    // item's, as "name: twin on, item off".
    QStringList disagreements() const
    {
        const std::pair<const char *, QAction *> buttons[] = {
            {"FileNew", form->mnuFileNew},
            {"FileOpen", form->mnuFileOpen},
            {"FileSave", form->mnuFileSave},
            {"FilePrint", form->mnuFilePrint},
            {"EditCut", form->mnuEditCut},
            {"EditCopy", form->mnuEditCopy},
            {"EditPaste", form->mnuEditPaste},
            {"EditRowCopy", form->mnuEditRowCopy},
            {"EditDelete", form->mnuEditDelete},
            {"EditInsert", form->mnuEditInsert},
            {"Edit一括変更", form->mnuEdit風量_サイズ_ダクト材質の一括変更},
            {"Editデータのチェック", form->mnuEditデータのチェック},
            {"ToolKeitouTouroku", form->mnuToolKeitouTouroku},
            {"ToolAisomeZu", form->mnuToolAisomeZu},
            {"ToolUserBuzaiSettei", form->mnuToolSettingUserMaterial},
        };
        const std::pair<QAction *, QAction *> popups[] = {
            {form->mnuPopupCut, form->mnuEditCut},
            {form->mnuPopupCopy, form->mnuEditCopy},
            {form->mnuPopupPaste, form->mnuEditPaste},
            {form->mnuPopupRowCopy, form->mnuEditRowCopy},
            {form->mnuPopupInsert, form->mnuEditInsert},
            {form->mnuPopupDelete, form->mnuEditDelete},
            {form->mnuPopupKyokubuTeikou, form->mnuEditKyokubuTeikou},
            {form->mnuPopupCellEdit, form->mnuEditCellEdit},
            {form->mnuPopup風量_サイズ_ダクト材質の一括変更, form->mnuEdit風量_サイズ_ダクト材質の一括変更},
            {form->mnuPopupデータのチェック, form->mnuEditデータのチェック},
            {form->mnuPopupAisomeZu, form->mnuToolAisomeZu},
            {form->mnuPopup2KeitouTouroku, form->mnuToolKeitouTouroku},
        };
        QStringList found;
        auto check = [&found](const QString &name, const QAction *twin, const QAction *item) {
            if (!twin)
                found << name + QStringLiteral(": missing");
            else if (twin->isEnabled() != item->isEnabled())
                found << QStringLiteral("%1: twin %2, item %3")
                             .arg(name, twin->isEnabled() ? u"on" : u"off", item->isEnabled() ? u"on" : u"off");
        };
        for (const auto &[key, item] : buttons)
            check(QString::fromUtf8(key), form->tbrButton(QString::fromUtf8(key)), item);
        for (const auto &[popup, item] : popups)
            check(popup->objectName(), popup, item);
        return found;
    }

    QWidget *buttonWidget(const char *key) const
    {
        return form->tbrToolbar->widgetForAction(form->tbrButton(QString::fromUtf8(key)));
    }
};

// Without this, the toolbar's 一括変更 and チェック stayed enabled with no
// project open while their menu items were disabled, and pressing them
// ended the program with error 91.
TEST_F(CommandStates, ToolbarAndPopUpsAgreeWithTheMenusInEverySituation)
{
    EXPECT_EQ(disagreements(), QStringList()) << "no project";
    EXPECT_FALSE(form->tbrButton(QStringLiteral("Edit一括変更"))->isEnabled());
    EXPECT_FALSE(form->tbrButton(QStringLiteral("Editデータのチェック"))->isEnabled());

    openProject();
    typeDuctRow(1, QStringLiteral("100"), QStringLiteral("400"), QStringLiteral("300"), QStringLiteral("5"));
    clickCell(C::Name, 1);
    EXPECT_TRUE(form->tbrButton(QStringLiteral("Edit一括変更"))->isEnabled());
    EXPECT_EQ(disagreements(), QStringList()) << "a typed row active";

    clickCell(C::Name, 5);
    EXPECT_FALSE(form->tbrButton(QStringLiteral("Edit一括変更"))->isEnabled());
    EXPECT_EQ(disagreements(), QStringList()) << "an empty row active";

    form->cmbKeitou->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(disagreements(), QStringList()) << "the selector focused";
}

TEST_F(CommandStates, ToolbarCommandsThatNeedAProjectDoNothingWithoutOne)
{
    // Any question or error box here would fail the test (none is scripted).
    for (const char *key : {"Editデータのチェック", "Edit一括変更", "EditCopy", "ToolKeitouTouroku"}) {
        QTest::mouseClick(buttonWidget(key), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(frmMain::isLoaded());
    EXPECT_TRUE(script->shown().empty());
}

// Without this, an error that escaped a command (a table lookup that found
// no record, an object that was not set) ended the program and took the
// unsaved work with it.
TEST_F(CommandStates, AnErrorThatEscapesACommandIsReportedAndTheWindowGoesOn)
{
    openProject();
    typeDuctRow(1, QStringLiteral("100"), QStringLiteral("400"), QStringLiteral("300"), QStringLiteral("5"));
    // A command that stops half-way with the pointer, the status text and
    // the progress bar of a long operation still up, connected as the window
    // connects its own commands.
    QAction *failing = form->tbrToolbar->addAction(QStringLiteral("失敗"));
    QObject::connect(failing, &QAction::triggered, form, ui::guarded([this] {
        modPublic::StatusMessage(QStringLiteral("再計算中です..."), form, form->stsbarMain, form->prgMain);
        form->prgMain->setVisible(true);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        throw VbError(VbErr::ObjectNotSet);
    }));
    script->expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("実行時エラー '91':")));
    QTest::mouseClick(form->tbrToolbar->widgetForAction(failing), Qt::LeftButton);

    ASSERT_EQ(script->shown().size(), 1u);
    EXPECT_EQ(script->shown()[0].icon(), ui::vbCritical);
    EXPECT_TRUE(script->shown()[0].prompt.endsWith(VbError(VbErr::ObjectNotSet).description()));
    ASSERT_TRUE(frmMain::isLoaded());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(form->prgMain->isVisible());
    EXPECT_EQ(form->stsbarMain->panelText(QStringLiteral("Message")), QString());
    // The project is still open with its rows, and the grid goes on working.
    ASSERT_TRUE(b->IsOpen());
    EXPECT_EQ(b->Fuuryou(1, 1), 100);
    enter(C::Fuuryou, 1, QStringLiteral("250"));
    EXPECT_EQ(b->Fuuryou(1, 1), 250);
}

} // namespace
