// The design conditions dialog as the user meets it: the Edit commands by
// tab, the protection of used materials in the grid, closing, cancelling.
#include "dialogs/DialogProject.h"
#include "dialogs/DialogWindows.h"

#include "common/GridUser.h"
#include "dialogs/EditCommands.h"
#include "dialogs/OptionsDialog.h"
#include "foundation/modHelp.h"
#include "grid/clsEditSpread.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptGuard.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

using dialogs::EditCommand;
using dialogstest::DialogProject;

namespace {

class OptionWindow : public DialogProject, public gridtest::GridUser
{
protected:
    std::unique_ptr<frmオプション> form;

    void openDialog()
    {
        // Paste is offered only for something copied.
        QApplication::clipboard()->clear();
        form = std::make_unique<frmオプション>();
        form->show();
        QApplication::processEvents();
    }
    void selectTab(int index)
    {
        form->tab設計条件->setCurrentIndex(index);
        QApplication::processEvents();
        grid = index == 1 ? form->ssDakutoZaishitu : form->ssKuukiNoMitudoDounendo;
    }
    static bool activate(QWidget *window)
    {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        return QTest::qWaitForWindowActive(window);
    }
};

// Without a grid on the tab there is nothing to cut or paste; the help
// topic follows the tab.
TEST_F(OptionWindow, editCommandsFollowTheTab)
{
    openDialog();
    dialogstest::saveScreenshot(form.get(), QStringLiteral("frmOption-1"));
    for (EditCommand c : {EditCommand::Cut, EditCommand::Copy, EditCommand::Paste, EditCommand::Insert,
                          EditCommand::Delete, EditCommand::CellEdit})
        EXPECT_FALSE(form->edit->isEnabled(c));
    EXPECT_FALSE(form->edit->button(QStringLiteral("EditCut"))->isEnabled());
    EXPECT_EQ(modHelp::HelpContextID(form.get()), 42);

    selectTab(1);
    dialogstest::saveScreenshot(form.get(), QStringLiteral("frmOption-2"));
    EXPECT_TRUE(form->edit->isEnabled(EditCommand::Cut));
    EXPECT_FALSE(form->edit->isEnabled(EditCommand::Paste));
    EXPECT_EQ(modHelp::HelpContextID(form.get()), 43);
    EXPECT_EQ(form->ssDakutoZaishitu->GetText(2, 1), b->ZaishituMeisyou(1));

    selectTab(2);
    dialogstest::saveScreenshot(form.get(), QStringLiteral("frmOption-3"));
    EXPECT_EQ(modHelp::HelpContextID(form.get()), 44);
    EXPECT_EQ(form->ssKuukiNoMitudoDounendo->GetText(1, 1), QString::number(b->Ondo(1), 'f', 1));
}

// A used material cannot be deleted, cut or pasted over as a row; an unused
// one can.
TEST_F(OptionWindow, usedMaterialRowsAreRefusedWithTheirNumber)
{
    makeSystem(1, QStringLiteral("A"), {1}, 3);
    openDialog();
    selectTab(1);
    ui::ScriptGuard script(failOnUnexpected());
    script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("No 3 の行削除は、できません。")));
    dialogstest::selectRows(grid, 2, 4);
    form->edit->menuItem(EditCommand::Delete)->trigger();
    EXPECT_EQ(grid->GetText(2, 3), b->ZaishituMeisyou(3));

    script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("No 3 の切り取りは、できません。")));
    grid->SetSelection(1, 3, 2, 3);
    form->edit->menuItem(EditCommand::Cut)->trigger();
    EXPECT_EQ(grid->GetText(1, 3), b->ZaishituSyouryakumei(3));

    script.expect(ui::Answer::msgBox(ui::vbYes, QStringLiteral("削除してもよろしいですか")));
    dialogstest::selectRows(grid, 4, 4);
    const QString fifth = grid->GetText(2, 5);
    form->edit->menuItem(EditCommand::Delete)->trigger();
    EXPECT_EQ(grid->GetText(2, 4), fifth);
}

// Closing after a row was inserted above a used material stores the table
// and moves the rows to the material's new number; cancelling stores
// nothing.
TEST_F(OptionWindow, closingStoresAndRenumbersCancelDoesNot)
{
    makeSystem(1, QStringLiteral("A"), {1, 2}, 2);
    const QString name2 = b->ZaishituMeisyou(2);
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancel" : "close");
        openDialog();
        selectTab(1);
        dialogstest::selectRows(grid, 2, 2);
        form->edit->menuItem(EditCommand::Insert)->trigger();
        grid->SetText(1, 2, QStringLiteral("新"));
        grid->SetText(2, 2, QStringLiteral("新材質"));
        grid->SetText(3, 2, QStringLiteral("0.10"));
        ui::ScriptGuard script(failOnUnexpected());
        if (cancel)
            form->cmdCancel->click();
        else
            form->cmdClose->click();
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(b->DakutoZaishituSuu(), cancel ? 10 : 11);
        EXPECT_EQ(b->DakutoZaishituBangou(1, 2), cancel ? 2 : 3);
        EXPECT_EQ(b->DakutoZaishituMeisyou(1, 2), name2);
    }
}

// A change of the pressure unit alone is a change: it is stored on closing.
TEST_F(OptionWindow, aChangedUnitIsStored)
{
    openDialog();
    form->optAturyokuTani[1]->setChecked(true);
    ui::ScriptGuard script(failOnUnexpected());
    form->cmdClose->click();
    EXPECT_EQ(b->AturyokuTaniBangou(), 1);
}

// Enter on a focused button presses it, as on any Windows dialog: without
// this a user who tabbed to 閉じる or キャンセル could not close with the
// keyboard.
TEST_F(OptionWindow, enterOnAFocusedButtonPressesIt)
{
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancel" : "close");
        openDialog();
        form->optAturyokuTani[1]->setChecked(true);
        QPushButton *button = cancel ? form->cmdCancel : form->cmdClose;
        button->setFocus();
        ui::ScriptGuard script(failOnUnexpected());
        QTest::keyClick(button, Qt::Key_Return);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(b->AturyokuTaniBangou(), cancel ? 0 : 1);
    }
}

// Text copied in another program while the dialog waited behind it can be
// pasted as soon as the dialog is active again, on the tab that was shown:
// without this, 貼付 and Ctrl+V stayed off until a right click refreshed
// them. The grid, the page's first control, has the focus again at its cell.
TEST_F(OptionWindow, anActivationOffersTextCopiedElsewhere)
{
    openDialog();
    selectTab(2);
    ASSERT_TRUE(activate(form.get()));
    clickCell(3, 2);
    EXPECT_FALSE(form->edit->isEnabled(EditCommand::Paste));

    QWidget other;
    other.resize(200, 100);
    other.show();
    ASSERT_TRUE(activate(&other));
    QApplication::clipboard()->setText(QStringLiteral("1.500"));
    ASSERT_TRUE(activate(form.get()));

    EXPECT_EQ(form->tab設計条件->currentIndex(), 2);
    EXPECT_EQ(form->clses設計条件, form->clsesKuukiNoMitudoDounendo);
    EXPECT_TRUE(form->edit->isEnabled(EditCommand::Paste));
    EXPECT_TRUE(form->edit->button(QStringLiteral("EditPaste"))->isEnabled());
    EXPECT_TRUE(grid->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == grid);
    EXPECT_EQ(grid->ActiveCol(), 3);
    EXPECT_EQ(grid->ActiveRow(), 2);
    ui::ScriptGuard script(failOnUnexpected());
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid->GetText(3, 2), QStringLiteral("1.500"));
}

// Every activation of the dialog moves the focus to the first control of the
// page shown, unless the tab strip has it. Without this, a focus left in the
// velocity box (or on a button) stayed there when the dialog came back to
// the front, and a focus on the strip was taken into the page.
TEST_F(OptionWindow, everyActivationMovesTheFocusToThePagesFirstControlUnlessTheStripHasIt)
{
    openDialog();
    QWidget other;
    other.resize(200, 100);
    other.show();

    const struct
    {
        const char *name;
        int tab;
        QWidget *leftAt;
        QWidget *focusAfter;
    } cases[] = {
        {"the velocity box on the first tab", 0, form->txtFuusokuKyoyouHani, form->txtAsupekutoHi},
        {"the unit option on the first tab", 0, form->optAturyokuTani[1], form->txtAsupekutoHi},
        {"閉じる on the first tab", 0, form->cmdClose, form->txtAsupekutoHi},
        {"キャンセル on the material tab", 1, form->cmdCancel, form->ssDakutoZaishitu},
        {"the tab strip on the first tab", 0, form->tab設計条件, form->tab設計条件},
        {"the tab strip on the air tab", 2, form->tab設計条件, form->tab設計条件},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        selectTab(c.tab);
        ASSERT_TRUE(activate(form.get()));
        c.leftAt->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), c.leftAt);
        ASSERT_TRUE(activate(&other));
        ASSERT_TRUE(activate(form.get()));
        EXPECT_EQ(form->tab設計条件->currentIndex(), c.tab);
        QWidget *focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == c.focusAfter || c.focusAfter->isAncestorOf(focus))
            << (focus ? focus->objectName().toStdString() : "no focus");
    }
}

// A number pasted into the open cell of the material or the air table (F2,
// Ctrl+A, Ctrl+V) is read as typed: full-width digits, sign and point are
// numbers. A text that is no number of the column is refused with the list
// of refused values and the cell keeps its value. Without this the editor
// took the text whole and the commit read its leading number.
TEST_F(OptionWindow, numbersPastedIntoAnOpenCellAreReadAsTypedOrRefused)
{
    openDialog();
    const struct
    {
        const char *name;
        int tab;
        int32_t col;
        int32_t row;
        QString pasted;
        QString shown; // empty: refused, the cell keeps its text
    } cases[] = {
        {"full-width roughness", 1, 3, 1, QStringLiteral("０．１５"), QStringLiteral("0.15")},
        {"full-width negative temperature", 2, 1, 2, QStringLiteral("－５．５"), QStringLiteral("-5.5")},
        {"a roughness with its unit", 1, 3, 1, QStringLiteral("0.2mm"), QString()},
        {"a negative density", 2, 3, 2, QStringLiteral("-1.2"), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        selectTab(c.tab);
        const QString held = grid->GetText(c.col, c.row);
        ui::ScriptGuard script(failOnUnexpected());
        if (c.shown.isEmpty())
            script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("%1 行 %2 列: 「%3」").arg(c.row).arg(c.col).arg(c.pasted)));
        clickCell(c.col, c.row);
        key(Qt::Key_F2);
        ASSERT_TRUE(grid->EditMode());
        key(Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(c.pasted);
        key(Qt::Key_V, Qt::ControlModifier);
        key(Qt::Key_Return);
        EXPECT_EQ(grid->GetText(c.col, c.row).trimmed(), c.shown.isEmpty() ? held.trimmed() : c.shown);
    }
}

// The number boxes of the first tab read a paste the same way: the box
// takes the number typed as its keys would be, or keeps its text, and the
// message names the box, not a cell. Without it "12⏎34" gave 12 and "3,00"
// gave 300.
TEST_F(OptionWindow, numbersPastedIntoANumberBoxAreReadAsTypedOrRefused)
{
    openDialog();
    selectTab(0);
    QLineEdit *box = form->txtFuusokuKyoyouHani;
    box->setFocus();
    const struct
    {
        QString pasted;
        QString kept; // empty: refused, the box keeps 12.5
    } cases[] = {
        {QStringLiteral("１２．５"), QStringLiteral("12.5")},
        {QStringLiteral(" 7 "), QStringLiteral("7")},
        {QStringLiteral("速め"), QString()},
        {QStringLiteral("12\n34"), QString()},
        {QStringLiteral("1\t5"), QString()},
        {QStringLiteral("3,00"), QString()},
        {QString(1 << 20, QLatin1Char('1')), QString()},
    };
    ui::ScriptGuard script(failOnUnexpected());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pasted.left(20).toStdString());
        box->setText(QStringLiteral("12.5"));
        box->selectAll();
        if (c.kept.isEmpty())
            script.expect(ui::Answer::msgBox(
                ui::vbOK, QStringLiteral("貼り付けた値は、風速の許容範囲に入る数値として読めないため")));
        QApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text(), c.kept.isEmpty() ? QStringLiteral("12.5") : c.kept);
        if (c.kept.isEmpty()) {
            EXPECT_FALSE(script.shown().back().prompt.contains(QStringLiteral("セル")));
        }
    }
}

// A value out of a limit box's range: typed, it is taken while typing and
// leaving the box puts back the text the box held when it got the focus,
// without a word, the focus moving on; pasted, it is refused at once with
// the box's own range and the box keeps its text.
TEST_F(OptionWindow, aLimitTypedOutOfRangeIsPutBackSilentlyAndOnePastedIsRefusedWithTheBoxsRange)
{
    openDialog();
    selectTab(0);
    ASSERT_TRUE(activate(form.get()));
    const QString aspectRange = QStringLiteral("入力値が範囲外です。0.1～999.9の範囲で入力してください。");
    const QString velocityRange = QStringLiteral("入力値が範囲外です。2～30の範囲で入力してください。");
    const struct
    {
        const char *name;
        QLineEdit *box;
        QString keys;  // typed over the whole text
        QString paste; // else pasted over it
        QString told;  // empty: nothing is said
        QString inTheBox;
    } cases[] = {
        {"aspect ratio 0 typed", form->txtAsupekutoHi, QStringLiteral("0"), QString(), QString(),
         QStringLiteral("0")},
        {"aspect ratio 0.0 typed", form->txtAsupekutoHi, QStringLiteral("0.0"), QString(), QString(),
         QStringLiteral("0.0")},
        {"velocity 1 typed", form->txtFuusokuKyoyouHani, QStringLiteral("1"), QString(), QString(),
         QStringLiteral("1")},
        {"aspect ratio 0 pasted, as typing could give it", form->txtAsupekutoHi, QString(),
         QStringLiteral("0"), QString(), QStringLiteral("0")},
        {"aspect ratio 1000 pasted", form->txtAsupekutoHi, QString(), QStringLiteral("1000"), aspectRange,
         QStringLiteral("12.0")},
        {"velocity 1 pasted", form->txtFuusokuKyoyouHani, QString(), QStringLiteral("1"), velocityRange,
         QStringLiteral("5.00")},
        {"velocity 45 pasted", form->txtFuusokuKyoyouHani, QString(), QStringLiteral("45"), velocityRange,
         QStringLiteral("5.00")},
    };
    ui::ScriptGuard script(failOnUnexpected());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The box gets the focus anew, holding a valid text.
        form->cmdClose->setFocus();
        form->txtAsupekutoHi->setText(QStringLiteral("12.0"));
        form->txtFuusokuKyoyouHani->setText(QStringLiteral("5.00"));
        const QString held = c.box->text();
        c.box->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(c.box->hasFocus());
        if (!c.told.isEmpty())
            script.expect(ui::Answer::msgBox(ui::vbOK, c.told));
        const size_t before = script.shown().size();
        c.box->selectAll();
        if (c.paste.isEmpty()) {
            QTest::keyClicks(c.box, c.keys);
        } else {
            QApplication::clipboard()->setText(c.paste);
            QTest::keyClick(c.box, Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(c.box->text(), c.inTheBox);
        QTest::keyClick(c.box, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_FALSE(c.box->hasFocus()) << "the focus moves on";
        EXPECT_EQ(c.box->text(), held);
        EXPECT_EQ(script.shown().size() - before, c.told.isEmpty() ? 0u : 1u);
    }
}

} // namespace
