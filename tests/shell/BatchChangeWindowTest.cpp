// The batch change run from the main window: the dialog preset with the
// grid's selected rows, the rows changed, recalculated and shown again, the
// selection kept, and the close box that applies only what 変更 would.
#include "shell/MainWindowFixture.h"

#include "platform/VbString.h"
#include "shell/BatchChangeDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

using namespace shelltest;
using Dialog = frm風量_サイズ_ダクト材質の一括変更;

class BatchChangeWindow : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        openProject();
        for (int32_t M = 1; M <= 3; ++M)
            typeDuctRow(M, QStringLiteral("%1").arg(M * 100), QStringLiteral("400"), QStringLiteral("300"),
                        QStringLiteral("5"));
        clickCell(C::Name, 1);
        grid->SetSelection(-1, 1, -1, 3);
    }

    // Runs the batch-change command; `inDialog` acts on the shown dialog.
    void runCommand(const std::function<void(Dialog *)> &inDialog)
    {
        bool reached = false;
        QTimer::singleShot(0, form, [&] {
            reached = true;
            Dialog *dialog = Dialog::instance();
            EXPECT_TRUE(dialog->isVisible());
            inDialog(dialog);
            if (dialog->isVisible())
                dialog->cmdCancel->click();
        });
        form->mnuEdit風量_サイズ_ダクト材質の一括変更_Click();
        EXPECT_TRUE(reached);
        EXPECT_FALSE(Dialog::isLoaded());
    }
};

// Without this, the dialog would change rows other than the selected ones,
// or leave the grid and the totals showing the values from before.
TEST_F(BatchChangeWindow, ChangesTheSelectedRowsAndShowsThemRecalculated)
{
    const double oldVelocity = b->Fuusoku(1, 2);
    const double oldTotal = b->KeitouTeikouKei(1);
    runCommand([](Dialog *dialog) {
        EXPECT_EQ(vb::Trim(dialog->txt明細行No[0]->text()), QStringLiteral("1"));
        EXPECT_EQ(vb::Trim(dialog->txt明細行No[1]->text()), QStringLiteral("3"));
        EXPECT_FALSE(dialog->cmdClose->isEnabled());
        dialog->txt風量->setText(QStringLiteral("  1,234"));
        dialog->txtサイズ[0]->setText(QStringLiteral("600"));
        ASSERT_TRUE(dialog->cmdClose->isEnabled());
        dialog->cmdClose->click();
    });
    for (int32_t M = 1; M <= 3; ++M) {
        SCOPED_TRACE(M);
        EXPECT_EQ(b->Fuuryou(1, M), 1234);
        EXPECT_EQ(b->DakutoSunpou_Haba(1, M), 600);
        EXPECT_EQ(b->DakutoSunpou_Takasa(1, M), 300);
        EXPECT_EQ(cell(C::Haba, M), QStringLiteral("600"));
        EXPECT_EQ(cell(C::Fuuryou, M), QStringLiteral("1,234"));
    }
    EXPECT_NE(b->Fuusoku(1, 2), oldVelocity);
    EXPECT_NE(b->KeitouTeikouKei(1), oldTotal);
    EXPECT_EQ(form->txtTeikouKei->text().toDouble(), b->KeitouTeikouKei(1));
    EXPECT_EQ(grid->SelBlockRow(), 1);
    EXPECT_EQ(grid->SelBlockRow2(), 3);
    EXPECT_EQ(grid->SelBlockCol(), -1);
}

// The close box applies the change only when 変更 could; otherwise the
// dialog stays open and nothing changes.
TEST_F(BatchChangeWindow, TheCloseBoxAppliesOnlyWhat変更Would)
{
    runCommand([](Dialog *dialog) {
        dialog->close();
        EXPECT_TRUE(dialog->isVisible());
        dialog->txtサイズ[1]->setText(QStringLiteral("250"));
        dialog->close();
        EXPECT_FALSE(dialog->isVisible());
    });
    for (int32_t M = 1; M <= 3; ++M)
        EXPECT_EQ(b->DakutoSunpou_Takasa(1, M), 250) << M;
    EXPECT_EQ(b->DakutoSunpou_Haba(1, 2), 400);
}

// Without this, a batch change that gave the rows the values they already
// had marked the project as modified, and closing asked to save it.
TEST_F(BatchChangeWindow, AChangeToTheValuesTheRowsHaveLeavesTheProjectUnchanged)
{
    b->setChanged(false);
    runCommand([](Dialog *dialog) {
        dialog->txtサイズ[1]->setText(QStringLiteral("300"));
        dialog->cmdClose->click();
    });
    EXPECT_EQ(b->DakutoSunpou_Takasa(1, 2), 300);
    EXPECT_FALSE(b->Changed());
}

// Enter on a focused button presses it, as Space does.
TEST_F(BatchChangeWindow, EnterOnAFocusedButtonPressesIt)
{
    runCommand([](Dialog *dialog) {
        dialog->txtサイズ[1]->setText(QStringLiteral("250"));
        dialog->cmdClose->setFocus();
        QTest::keyClick(dialog->cmdClose, Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible());
    });
    EXPECT_EQ(b->DakutoSunpou_Takasa(1, 2), 250);
}

// キャンセル leaves every row as it was.
TEST_F(BatchChangeWindow, CancelChangesNothing)
{
    runCommand([](Dialog *dialog) {
        dialog->txtサイズ[1]->setText(QStringLiteral("250"));
        dialog->cmdCancel->click();
    });
    for (int32_t M = 1; M <= 3; ++M)
        EXPECT_EQ(b->DakutoSunpou_Takasa(1, M), 300) << M;
}

} // namespace
