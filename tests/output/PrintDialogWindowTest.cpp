// The print dialog as a window: its tabs by keyboard, Enter moving on
// through the option boxes, the defaults question, the system list of a
// project with systems that have no rows, and where the dialog stands when
// it opens.
#include "PrintDialogFixture.h"

#include "common/FileSizeLimit.h"
#include "foundation/clsINIFile.h"
#include "platform/spread/Spread.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>

using namespace outputtest;

namespace {

// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown and Ctrl+PageUp switch the tabs,
// wrapping at both ends, whichever control has the focus: the window sees
// the keys before the list and the text boxes, which would otherwise take
// them for themselves.
TEST_F(PrintDialog, ctrlTabAndCtrlPageKeysSwitchTheTabsFromAnyControl)
{
    makeSystems(2);
    openDialog();
    struct Case { const char *name; Qt::Key key; Qt::KeyboardModifiers modifiers; int from, to; };
    const Case cases[] = {
        {"Ctrl+Tab to the next tab", Qt::Key_Tab, Qt::ControlModifier, 0, 1},
        {"Ctrl+Tab on the last tab wraps to the first", Qt::Key_Tab, Qt::ControlModifier, 1, 0},
        {"Ctrl+Shift+Tab to the previous tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1, 0},
        {"Ctrl+Shift+Tab on the first tab wraps to the last", Qt::Key_Backtab,
         Qt::ControlModifier | Qt::ShiftModifier, 0, 1},
        {"Ctrl+PageDown to the next tab", Qt::Key_PageDown, Qt::ControlModifier, 0, 1},
        {"Ctrl+PageUp to the previous tab", Qt::Key_PageUp, Qt::ControlModifier, 1, 0},
        {"Ctrl+PageUp on the first tab wraps to the last", Qt::Key_PageUp, Qt::ControlModifier, 0, 1},
    };
    for (const Case &c : cases) {
        // On the items page the list and an item box, on the options page a
        // cover text box and a margin box.
        QWidget *const targets[2][2] = {{form->ss系統リスト->view(), form->chkPrintItem[1]},
                                        {form->txt件名, form->txtMargin[0]}};
        for (QWidget *target : targets[c.from]) {
            SCOPED_TRACE(std::string(c.name) + " in " + target->objectName().toStdString());
            form->tabSheet->setCurrentIndex(c.from);
            QTest::keyClick(target, c.key, c.modifiers);
            EXPECT_EQ(form->tabSheet->currentIndex(), c.to);
            EXPECT_EQ(form->fraSheets->currentIndex(), c.to) << "the page of the tab is shown";
        }
    }
    // The list's cells stay as they were: no key reached the grid.
    EXPECT_EQ(form->ss系統リスト->GetText(1, 1), QStringLiteral("系統1"));
}

// Enter in a cover box, the date choice or a date box moves the focus to the
// next control, as Tab does, and the next box's text is selected for typing
// over; in the system list Enter stays the list's own key.
TEST_F(PrintDialog, enterMovesToTheNextControlThroughTheOptionBoxes)
{
    openDialog();
    form->tabSheet->setCurrentIndex(1);
    form->cboDateClass->setCurrentIndex(1);
    form->cboDateClass->activated(1);
    form->txt提出先->setText(QStringLiteral("提出先の名前"));
    QApplication::processEvents();
    const std::vector<QWidget *> order = {form->txt件名, form->txt提出先, form->txt自社名,
                                          form->cboDateClass, form->txtDate[0], form->txtDate[1],
                                          form->txtDate[2]};
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        SCOPED_TRACE(order[i]->objectName().toStdString());
        order[i]->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), order[i]);
        QTest::keyClick(order[i], Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), order[i + 1]);
    }
    form->txt件名->setFocus();
    QTest::keyClick(form->txt件名, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), form->txt提出先) << "the keypad's Enter moves on as well";
    EXPECT_EQ(form->txt提出先->selectedText(), QStringLiteral("提出先の名前"));
}

// A margin box reads a number as every number box does: full-width digits
// typed or pasted are the digits; a paste that is a number out of 0..99 is
// refused with that range, and one that is no number of the box ("1,5", a
// sign) is refused as unreadable, naming the box. A refused paste leaves
// the margin as it was.
TEST_F(PrintDialog, aMarginBoxReadsFullWidthDigitsAndTellsAnUnreadablePasteFromOneOutOfRange)
{
    openDialog();
    form->tabSheet->setCurrentIndex(1);
    QSpinBox *margin = form->txtMargin[0];
    const QString unreadable = QStringLiteral("貼り付けた値は、上余白に入る数値として読めないため");
    const QString range = QStringLiteral("入力値が範囲外です。0～99の範囲で入力してください。");
    const struct
    {
        const char *name;
        QString keys;  // typed over the whole text
        QString paste; // else pasted over it
        int value;
        QString told; // empty: nothing is said
    } cases[] = {
        {"full-width 12 typed", QStringLiteral("１２"), QString(), 12, QString()},
        {"full-width 12 from an input method", QStringLiteral("input method:１２"), QString(), 12, QString()},
        {"full-width 12 pasted", QString(), QStringLiteral("１２"), 12, QString()},
        {"full-width 12 pasted with blanks", QString(), QStringLiteral("　１２ "), 12, QString()},
        {"1,5 pasted", QString(), QStringLiteral("1,5"), 7, unreadable},
        {"-1 pasted", QString(), QStringLiteral("-1"), 7, unreadable},
        {"a letter pasted", QString(), QStringLiteral("1x"), 7, unreadable},
        {"100 pasted", QString(), QStringLiteral("100"), 7, range},
        {"full-width 100 pasted", QString(), QStringLiteral("１００"), 7, range},
    };
    ui::ScriptGuard script(failOnUnexpected());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        margin->setValue(7);
        margin->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(margin->hasFocus());
        margin->selectAll();
        const size_t before = script.shown().size();
        if (!c.told.isEmpty())
            script.expect(ui::Answer::msgBox(ui::vbOK, c.told));
        const QString fromInputMethod = QStringLiteral("input method:");
        if (c.keys.startsWith(fromInputMethod)) {
            QInputMethodEvent commit;
            commit.setCommitString(c.keys.mid(fromInputMethod.size()));
            QApplication::sendEvent(margin, &commit);
        } else if (c.paste.isEmpty()) {
            // Key by key, as a keyboard sends them.
            for (const QChar ch : c.keys) {
                QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(margin, &key);
            }
        } else {
            QApplication::clipboard()->setText(c.paste);
            QTest::keyClick(margin, Qt::Key_V, Qt::ControlModifier);
        }
        QTest::keyClick(margin, Qt::Key_Tab);
        EXPECT_EQ(margin->value(), c.value);
        EXPECT_EQ(margin->text(), QString::number(c.value));
        EXPECT_EQ(script.shown().size() - before, c.told.isEmpty() ? 0u : 1u);
        if (c.told == unreadable) {
            EXPECT_FALSE(script.shown().back().prompt.contains(QStringLiteral("範囲外")));
        }
    }
}

// "既定値として設定..." asks first (warning icon, Yes the default); Yes writes
// the margins, the date choice with its dates, the grid option and the page
// number option into the settings file for new projects, No writes nothing.
// The cover texts are the project's own and never become defaults.
TEST_F(PrintDialog, theDefaultsQuestionWritesThePageSettingsOnlyOnYes)
{
    openDialog();
    const int margins[4] = {7, 12, 25, 3};
    for (int i = 0; i < 4; ++i)
        form->txtMargin[size_t(i)]->setValue(margins[i]);
    form->cboDateClass->setCurrentIndex(1);
    form->cboDateClass->activated(1);
    const QString date[3] = {QStringLiteral("2026"), QStringLiteral("12"), QStringLiteral("14")};
    for (int i = 0; i < 3; ++i)
        form->txtDate[size_t(i)]->setText(date[i]);
    form->chkGrid->setChecked(true);
    form->txt提出先->setText(QStringLiteral("提出先"));
    const QString question = QStringLiteral("ページ設定の既定値を登録します。\n(次からの新規作成ファイルに影響します。)");
    const auto settingsFile = [] {
        QFile file(modPublic::IniFilePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray untouched = settingsFile();

    for (int answer : {ui::vbNo, ui::vbYes}) {
        SCOPED_TRACE(answer == ui::vbYes ? "Yes" : "No");
        ui::ScriptGuard script(failOnUnexpected());
        script.expect(ui::Answer::msgBox(answer, question));
        form->cmdSavePage->click();
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].prompt, question);
        EXPECT_EQ(script.shown()[0].icon(), ui::vbExclamation);
        EXPECT_EQ(script.shown()[0].buttonSet(), ui::vbYesNo);
        EXPECT_EQ(script.shown()[0].defaultButton(), ui::vbDefaultButton1);
        if (answer == ui::vbNo) {
            EXPECT_EQ(settingsFile(), untouched) << "No writes nothing";
        }
    }
    // Yes wrote the page settings, and only those.
    const clsINIFile ini;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ini.Margin(int16_t(i + 1)), margins[i]) << "margin " << i + 1;
    EXPECT_EQ(ini.DateClassID(), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ini.PrintDate(int16_t(i + 1)), date[i]) << "date part " << i + 1;
    EXPECT_TRUE(ini.PrintGrid());
    EXPECT_FALSE(ini.PrintPage()) << "the hidden page-number box is never ticked";
    EXPECT_FALSE(settingsFile().contains("Teisyutusaki")) << "a cover text was written as a default";
}

// Without this, はい with the settings folder full (here a file-size limit
// that no rewrite of the settings file fits under) stored nothing and said
// nothing: the user took the defaults for registered. The user is told
// that they were not, and the file holds what it held: none of the
// defaults, not some of them.
TEST_F(PrintDialog, defaultsTheSettingsFileCannotTakeAreToldAsNotRegistered)
{
    openDialog();
    const int16_t stored = clsINIFile().Margin(1);
    form->txtMargin[0]->setValue(stored + 7);
    form->chkGrid->setChecked(!clsINIFile().PrintGrid());
    const auto settingsFile = [] {
        QFile file(modPublic::IniFilePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray untouched = settingsFile();
    ui::ScriptGuard script(failOnUnexpected());
    script.expect(ui::Answer::msgBox(ui::vbYes, QStringLiteral("ページ設定の既定値を登録します。")));
    script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("ページ設定の既定値を登録できませんでした。")));
    {
        const testsupport::ScopedFileSizeLimit full(16);
        form->cmdSavePage->click();
    }
    ASSERT_EQ(script.shown().size(), 2u);
    const ui::Shown &told = script.shown()[1];
    EXPECT_TRUE(told.prompt.startsWith(QStringLiteral("設定ファイル '") + modPublic::IniFilePath +
                                       QStringLiteral("' に書き込めないため、")))
        << told.prompt.toStdString();
    EXPECT_EQ(told.icon(), ui::vbExclamation);
    EXPECT_EQ(told.buttonSet(), ui::vbOKOnly);
    EXPECT_EQ(settingsFile(), untouched);
    EXPECT_EQ(clsINIFile().Margin(1), stored);
    EXPECT_TRUE(form->isVisible()) << "the dialog stays open";
}

// The list offers the systems that have rows, in system order with their
// numbers; a system without rows has nothing to print and is not listed.
// A project whose only system has no rows leaves the list empty and
// disabled, with only the cover to print.
TEST_F(PrintDialog, theListOffersOnlySystemsThatHaveRows)
{
    b->EnsureKeitou(1);
    b->setKeitouMei(1, QStringLiteral("行のない系統"));
    openDialog();
    EXPECT_EQ(form->ss系統リスト->MaxRows(), 0);
    EXPECT_FALSE(form->ss系統リスト->isEnabled());
    EXPECT_TRUE(form->chkPrintItem[0]->isEnabled());
    EXPECT_FALSE(form->chkPrintItem[1]->isEnabled());
    EXPECT_FALSE(form->chkPrintItem[3]->isEnabled());
    form->Unload();

    makeSystem(2, QStringLiteral("系統2"), rows(2));
    b->EnsureKeitou(3);
    b->setKeitouMei(3, QStringLiteral("空の系統"));
    makeSystem(4, QStringLiteral("系統4"), rows(1));
    openDialog();
    ASSERT_EQ(form->ss系統リスト->MaxRows(), 2);
    EXPECT_EQ(form->ss系統リスト->GetText(1, 1), QStringLiteral("系統2"));
    EXPECT_EQ(form->ss系統リスト->GetRowItemData(1), 2);
    EXPECT_EQ(form->ss系統リスト->GetText(1, 2), QStringLiteral("系統4"));
    EXPECT_EQ(form->ss系統リスト->GetRowItemData(2), 4);
    EXPECT_TRUE(form->chkPrintItem[1]->isEnabled());
}

// File > 印刷 opens the dialog centred on the main window the first time;
// afterwards it stands where the user left it, and a place off the screen
// (another monitor since unplugged) is pulled back into the screen.
TEST_F(PrintDialog, theDialogOpensCentredOnItsOwnerAndThenWhereItWasLeft)
{
    QWidget owner;
    owner.setGeometry(40, 30, 720, 520);
    owner.show();
    const QRect screen = owner.screen()->availableGeometry();
    std::vector<QRect> seen;
    const auto openAndClose = [&](const std::function<void(frmInsatu &)> &move) {
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<frmInsatu *>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "the print dialog is not shown";
                return;
            }
            seen.push_back(dialog->geometry());
            if (move)
                move(*dialog);
            dialog->cmdClose->click();
        });
        frmInsatu::ShowModal(&owner);
    };

    QRect left;
    openAndClose([&](frmInsatu &dialog) {
        dialog.move(20, 25);
        left = dialog.geometry();
    });
    openAndClose([&](frmInsatu &dialog) { dialog.move(screen.right() + 2000, screen.bottom() + 2000); });
    openAndClose({});
    ASSERT_EQ(seen.size(), 3u);
    const QPoint offset = seen[0].center() - owner.geometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << "first opening: centred on the owner";
    EXPECT_EQ(seen[1], left) << "where it was left";
    EXPECT_TRUE(screen.contains(seen[2])) << "pulled back into the screen, frame and all";
}

} // namespace
