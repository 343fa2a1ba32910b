// The system selector with its previous and next buttons, and the data-check
// command that starts the fitting dialog's walk over the selected system.
#include "drawing/editor/frmCanvasMain.h"
#include "foundation/modPublic.h"
#include "shell/MainWindowFixture.h"

#include "dialogs/frmKeitou.h"

#include "fitting/frmKyokubuTeikouSettei.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/ScriptGuard.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

using namespace shelltest;

const QString kCheckQuestion = QStringLiteral("データをチェックしますか?");
const QString kNoProblem = QStringLiteral("データに問題点は見つかりませんでした。");

class SelectorAndCheck : public MainWindowTest
{
protected:
};

// The buttons step through the systems: none before the first, none after
// the last.
TEST_F(SelectorAndCheck, EnablesThePreviousAndNextButtonsByThePosition)
{
    openProject(2);
    EXPECT_FALSE(form->cmdMaeKeitou->isEnabled());
    EXPECT_TRUE(form->cmdTugiKeitou->isEnabled());
    selectSystem(1);
    EXPECT_TRUE(form->cmdMaeKeitou->isEnabled());
    EXPECT_FALSE(form->cmdTugiKeitou->isEnabled());
    EXPECT_EQ(form->HyoujiKeitouIndex, 1);
}

// Choosing the system already shown does not redisplay it (the grid keeps
// what it shows); choosing another one shows that system's rows.
TEST_F(SelectorAndCheck, RedisplaysOnlyWhenAnotherSystemIsChosen)
{
    openProject(2);
    typeDuctRow(1, QStringLiteral("100"), QStringLiteral("400"), QStringLiteral("300"), QStringLiteral("5"));
    grid->SetText(C::Bikou, 1, QStringLiteral("shown"));
    selectSystem(0);
    EXPECT_EQ(cell(C::Bikou, 1), QStringLiteral("shown"));
    selectSystem(1);
    EXPECT_EQ(cell(C::Fuuryou, 1), QString());
    selectSystem(0);
    EXPECT_EQ(cell(C::Fuuryou, 1), QStringLiteral("100"));
}

// A system without rows has nothing to check: the command says so without
// switching the fitting dialog into its data-check mode.
TEST_F(SelectorAndCheck, DataCheckOfASystemWithoutRowsFindsNoProblem)
{
    openProject();
    script->expect(ui::Answer::msgBox(ui::vbYes, kCheckQuestion));
    script->expect(ui::Answer::msgBox(ui::vbOK, kNoProblem));
    form->mnuEditデータのチェック_Click();
    EXPECT_EQ(script->shown().at(0).prompt, kCheckQuestion + QStringLiteral("\r\n\n"));
    EXPECT_EQ(script->shown().at(1).icon(), ui::vbInformation);
    EXPECT_FALSE(frmKyokubuTeikouSettei::instance().DataCheckMode());
}

// Without this, a project saved (or new) and then only checked asked to be
// saved on closing, although the check changed nothing.
TEST_F(SelectorAndCheck, ADataCheckThatFindsNothingLeavesTheProjectUnchanged)
{
    openProject();
    typeDuctRow(1, QStringLiteral("100"), QStringLiteral("400"), QStringLiteral("300"), QStringLiteral("5"));
    typeDuctRow(2, QStringLiteral("100"), QStringLiteral("400"), QStringLiteral("300"), QStringLiteral("2"));
    b->setChanged(false);
    script->expect(ui::Answer::msgBox(ui::vbYes, kCheckQuestion));
    script->expect(ui::Answer::msgBox(ui::vbOK, kNoProblem));
    form->mnuEditデータのチェック_Click();
    EXPECT_FALSE(b->Changed());
}

// "No" ends the command before anything happens.
TEST_F(SelectorAndCheck, DataCheckAnsweredNoDoesNothing)
{
    openProject();
    typeDuctRow(1, QStringLiteral("100"), QStringLiteral("400"), QStringLiteral("300"), QStringLiteral("5"));
    script->expect(ui::Answer::msgBox(ui::vbNo, kCheckQuestion));
    form->mnuEditデータのチェック_Click();
    EXPECT_FALSE(frmKyokubuTeikouSettei::instance().DataCheckMode());
}

// Rows 1 and 3 have a width of 0: the check stops on row 1, the width is
// corrected and 次を検査 stops on row 3, where 中止 ends the check. The grid
// then shows row 3, where the check stopped, as the active and selected
// row; it showed row 1, where the dialog was first opened.
TEST_F(SelectorAndCheck, StopAfterNextLeavesTheRowTheCheckStoppedAtSelected)
{
    openProject();
    for (int32_t M = 1; M <= 4; ++M)
        typeDuctRow(M, QStringLiteral("1000"), QStringLiteral("500"), QStringLiteral("400"), QStringLiteral("5"));
    for (const int32_t M : {1, 3})
        b->setKyokubuTeikouNyuuryokuchi(1, M, 0, 1, 0);

    frmKyokubuTeikouSettei &dialog = frmKyokubuTeikouSettei::instance();
    std::vector<int32_t> stoppedAt;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() != &dialog || !dialog.isVisible())
            return;
        if (!stoppedAt.empty() && stoppedAt.back() == dialog.MeisaiNum())
            return;
        stoppedAt.push_back(dialog.MeisaiNum());
        if (dialog.MeisaiNum() == 1) {
            dialog.txtNyuuryokuchi[1]->setText(QStringLiteral("500"));
            dialog.cmdClose->click();
        } else {
            dialog.cmdCancel->click();
        }
    });
    script->expect(ui::Answer::msgBox(ui::vbYes, kCheckQuestion));
    poll.start();
    form->mnuEditデータのチェック_Click();
    poll.stop();

    EXPECT_EQ(stoppedAt, std::vector<int32_t>({1, 3}));
    EXPECT_EQ(b->KyokubuTeikouNyuuryokuchi(1, 1, 0, 1), 500) << "row 1 was committed as corrected";
    EXPECT_EQ(b->KyokubuTeikouNyuuryokuchi(1, 3, 0, 1), 0) << "row 3 was left as stored";
    EXPECT_EQ(grid->ActiveRow(), 3);
    for (int32_t M = 1; M <= 4; ++M)
        EXPECT_EQ(grid->IsCellSelected(C::Name, M), M == 3) << "row " << M;
}

struct RegistrationCase
{
    const char *name;
    int systemsBefore;
    int shownBefore;  // selector position when the dialog opens
    int systemsAfter; // what the dialog leaves
    int shownAfter;
};

// After the system registration dialog the selector is refilled and the
// position shown before is shown again, redisplayed even when it is the
// same; a position that no longer exists becomes the new last one.
TEST_F(SelectorAndCheck, ShowsTheSamePositionAgainAfterSystemRegistration)
{
    const RegistrationCase cases[] = {
        {"systems unchanged: the same position is redisplayed", 2, 0, 2, 0},
        {"the last systems removed while the last was shown", 3, 2, 2, 1},
    };
    for (const RegistrationCase &c : cases) {
        SCOPED_TRACE(c.name);
        if (b)
            b->setChanged(false); // the next project replaces it without a question
        openProject(c.systemsBefore);
        selectSystem(c.shownBefore);
        grid->SetText(C::Bikou, 1, QStringLiteral("stale"));
        // The user removes the last systems in the registration dialog.
        QTimer::singleShot(0, [&] {
            auto *dialog = dynamic_cast<frmKeitou *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (c.systemsAfter < c.systemsBefore) {
                script->expect(ui::Answer::msgBox(ui::vbYes, QStringLiteral("削除してもよろしいですか")));
                dialog->ssKeitou->SetSelection(-1, c.systemsAfter + 1, -1, c.systemsBefore);
                dialog->DeleteRows();
            }
            dialog->close();
        });
        form->mnuToolKeitouTouroku_Click();
        EXPECT_EQ(form->cmbKeitou->count(), c.systemsAfter);
        EXPECT_EQ(form->cmbKeitou->currentIndex(), c.shownAfter);
        EXPECT_EQ(form->HyoujiKeitouIndex, c.shownAfter);
        EXPECT_EQ(cell(C::Bikou, 1), QString());
    }
}

// The isometric editor opens for the selected system with the main window
// disabled; closing it enables the main window again on the same system.
TEST_F(SelectorAndCheck, TheDrawingEditorOpensForTheSelectedSystemAndGivesItBack)
{
    openProject(2);
    selectSystem(1);
    form->mnuToolAisomeZu_Click();
    frmCanvasMain *editor = frmCanvasMain::instance();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(modPublic::CanvasMainOpenFlg);
    EXPECT_FALSE(form->isEnabled());
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->CurrentKeitou(), 2);
    editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmCanvasMain::loaded());
    EXPECT_FALSE(modPublic::CanvasMainOpenFlg);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(form->cmbKeitou->currentIndex(), 1);
    EXPECT_EQ(form->HyoujiKeitouIndex, 1);
}

} // namespace
