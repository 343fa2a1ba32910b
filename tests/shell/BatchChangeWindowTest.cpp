// The batch change run from the main window: the dialog preset with the
// grid's selected rows, the rows changed, recalculated and shown again, the
// selection kept, and the close box that applies only what 変更 would.
#include "shell/MainWindowFixture.h"

#include "platform/VbString.h"
#include "platform/ui/MsgBox.h"
#include "shell/BatchChangeDialog.h"

#include <QClipboard>
#include <QGuiApplication>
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

// Without this, a row number pasted into the last-row box (the key filter
// does not stop a paste) ran the change over every position up to it when
// the dialog was closed without the box losing the focus, by the close box
// or 変更, and only then said that the number was out of range: 5,000,000
// positions kept the window hung for seconds. The row numbers are checked
// before anything changes; a refused number gives way to the one the box had
// and the dialog stays open, so that closing it again changes that range.
TEST_F(BatchChangeWindow, ARowNumberPastedOutOfRangeIsRefusedBeforeAnythingChanges)
{
    const struct
    {
        const char *name;
        std::function<void(Dialog *)> close;
        int32_t height; // the height the change gives
    } ways[] = {
        {"the close box", [](Dialog *dialog) { dialog->close(); }, 250},
        {"変更", [](Dialog *dialog) { dialog->cmdClose->click(); }, 200},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        const auto heights = [this] {
            QList<int32_t> list;
            for (int32_t M = 1; M <= 3; ++M)
                list << b->DakutoSunpou_Takasa(1, M);
            return list;
        };
        const QList<int32_t> before = heights();
        ASSERT_NE(before.value(0), way.height);
        runCommand([&](Dialog *dialog) {
            dialog->txtサイズ[1]->setText(QString::number(way.height));
            QLineEdit *last = dialog->txt明細行No[1];
            QApplication::setActiveWindow(dialog);
            last->setFocus();
            QCoreApplication::processEvents();
            ASSERT_TRUE(last->hasFocus());
            QGuiApplication::clipboard()->setText(QStringLiteral("5000000"));
            last->selectAll();
            // Typing could not give the number: the paste is refused at once
            // with the range, and the box keeps its number.
            script->expect(ui::Answer::msgBox(
                ui::vbOK, QStringLiteral("入力値が範囲外です。1～300の範囲で入力してください。")));
            QTest::keyClick(last, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(vb::Trim(last->text()), QStringLiteral("3"));
            EXPECT_EQ(heights(), before);

            way.close(dialog);
            EXPECT_FALSE(dialog->isVisible());
        });
        EXPECT_EQ(heights(), QList<int32_t>(3, way.height));
    }
}

// Without the paste check and the safe reading of the boxes' numbers
// (a number too long to read counts as out of range), 400 pasted digits
// went into 風量, and Tab raised 「実行時エラー '6':
// オーバーフローしました。」 again each time the focus came back: a dialog
// that could not be left. A paste no typing could give is refused as it
// arrives, with one message, and the focus moves through the boxes without
// another.
TEST_F(BatchChangeWindow, ALongRowOfPastedDigitsIsRefusedAndNeverRaisesAnError)
{
    const QStringList pastes = {QString(400, QLatin1Char('9')), QString(1 << 20, QLatin1Char('7')),
                                QStringLiteral("9999999999999999999999")};
    for (const QString &pasted : pastes) {
        SCOPED_TRACE(pasted.size());
        runCommand([&](Dialog *dialog) {
            QLineEdit *box = dialog->txt風量;
            QApplication::setActiveWindow(dialog);
            box->setFocus();
            QCoreApplication::processEvents();
            ASSERT_TRUE(box->hasFocus());
            const size_t before = script->shown().size();
            ui::script::setFailureHandler([](const QString &message) {
                if (!message.startsWith(QStringLiteral("unexpected message box")))
                    ADD_FAILURE() << message.toStdString();
            });
            QGuiApplication::clipboard()->setText(pasted);
            const QString held = box->text();
            box->selectAll();
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            QCoreApplication::processEvents();
            // Refused as it arrives, not only when the focus leaves: a number
            // too long to read once passed the key filter as 0 and stayed
            // in the box, cut to the box's character limit.
            EXPECT_EQ(box->text(), held);
            EXPECT_EQ(script->shown().size() - before, 1u) << "the paste is refused with one message";
            for (int round = 0; round < 3; ++round) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                box->setFocus();
                QCoreApplication::processEvents();
            }
            ui::script::setFailureHandler(
                [](const QString &message) { ADD_FAILURE() << message.toStdString(); });
            const ui::ShownCalls shown = script->shown();
            EXPECT_EQ(shown.size() - before, 1u)
                << "one message for the refused paste, none as the focus leaves and comes back";
            for (size_t i = before; i < shown.size(); ++i)
                EXPECT_FALSE(shown[i].prompt.contains(QStringLiteral("実行時エラー")))
                    << shown[i].prompt.toStdString();
            EXPECT_LE(box->text().size(), 7);
        });
    }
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

// キャンセル and Escape hide the dialog without a change and without a word,
// whatever the focused box holds. Without this, Escape with a number out of
// range pasted into a box hid the dialog and only then said 「入力値が範囲外
// です。…」 (the box was checked as the hiding dialog took its focus, and the
// unloading checked the value boxes again); a click on キャンセル said it
// first, gave the box the focus back and left the dialog open.
TEST_F(BatchChangeWindow, CancelAndEscapeHideWithoutAChangeAndWithoutAWord)
{
    const struct
    {
        const char *name;
        std::function<void(Dialog *, QLineEdit *)> cancel;
    } ways[] = {
        {"Escape", [](Dialog *, QLineEdit *box) { QTest::keyClick(box, Qt::Key_Escape); }},
        {"キャンセル clicked",
         [](Dialog *dialog, QLineEdit *) { QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton); }},
    };
    const struct
    {
        const char *name;
        std::function<QLineEdit *(Dialog *)> box;
        const char *pasted;
        bool taken; // false: refused at the paste, with the range message
    } entries[] = {
        {"a last row out of range", [](Dialog *dialog) { return dialog->txt明細行No[1]; }, "5000000", false},
        {"an air volume out of range", [](Dialog *dialog) { return dialog->txt風量; }, "1000000", false},
        {"a height in range", [](Dialog *dialog) { return dialog->txtサイズ[1]; }, "250", true},
    };
    // Only the paste's refusal is scripted: any other message box fails the test.
    for (const auto &way : ways) {
        for (const auto &entry : entries) {
            SCOPED_TRACE(std::string(way.name) + ", " + entry.name);
            runCommand([&](Dialog *dialog) {
                // A height given, so that 変更 would change something.
                dialog->txtサイズ[1]->setText(QStringLiteral("250"));
                QLineEdit *box = entry.box(dialog);
                QApplication::setActiveWindow(dialog);
                box->setFocus();
                QCoreApplication::processEvents();
                ASSERT_TRUE(box->hasFocus());
                QGuiApplication::clipboard()->setText(QString::fromUtf8(entry.pasted));
                box->selectAll();
                const QString kept = box->text();
                if (!entry.taken)
                    script->expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("入力値が範囲外です。")));
                QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                ASSERT_EQ(box->text(), entry.taken ? QString::fromUtf8(entry.pasted) : kept);

                way.cancel(dialog, box);
                EXPECT_FALSE(dialog->isVisible());
                // The focus the hidden dialog gives up reaches the box now.
                QCoreApplication::processEvents();
            });
            for (int32_t M = 1; M <= 3; ++M) {
                EXPECT_EQ(b->DakutoSunpou_Takasa(1, M), 300) << M;
                EXPECT_EQ(b->Fuuryou(1, M), M * 100) << M;
            }
        }
    }
}

} // namespace
