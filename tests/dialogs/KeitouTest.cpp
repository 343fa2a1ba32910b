// The system registration dialog: the cell rules without the window, and
// whole systems moved through the window's Edit commands and its closing.
#include "dialogs/DialogProject.h"
#include "dialogs/DialogWindows.h"

#include "dialogs/EditCommands.h"
#include "dialogs/KeitouTouroku.h"
#include "dialogs/frmKeitou.h"
#include "foundation/clsINIFile.h"
#include "foundation/clsRegistry.h"
#include "foundation/modStartup.h"
#include "grid/clsEditSpread.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptGuard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QScopeGuard>
#include <QScreen>
#include <QTableView>
#include <QTest>

using namespace KeitouTouroku;
using dialogs::EditCommand;
using dialogstest::DialogProject;

namespace {

class Keitou : public DialogProject
{
protected:
    // System K's first row with a resistance that the calculation would
    // never give, to see whether the system was recalculated.
    void markStale(int32_t K) { b->setTeikou(K, 1, 12345); }
    bool recalculated(int32_t K) { return b->Teikou(K, 1) != 12345; }
};

// What a committed cell stores and shows, by column and unit.
TEST_F(Keitou, committedCellsFollowTheirColumnsRules)
{
    struct Case
    {
        const char *name;
        int32_t K;
        int32_t col;
        QString typed, before;
        bool mmH2O;
        QString shown;
        bool beep;
        bool recalculated;
    } cases[] = {
        {"a name loses its trailing blanks", 1, KeitouMei, QStringLiteral("新系統　 "), QStringLiteral("A"), false,
         QStringLiteral("新系統"), false, false},
        {"a stored name cannot be cleared", 1, KeitouMei, QStringLiteral("  "), QStringLiteral("A"), false,
         QStringLiteral("A"), true, false},
        {"an empty position stays empty", 5, KeitouMei, QString(), QString(), false, QString(), false, false},
        {"99.95 rounds to 100.0 and is refused", 1, KazeOndo, QStringLiteral("99.95"), QStringLiteral("20.0"), false,
         QStringLiteral("20.0"), false, false},
        {"-99.9 is the lowest temperature", 1, KazeOndo, QStringLiteral("-99.9"), QStringLiteral("20.0"), false,
         QStringLiteral("-99.9"), false, true},
        {"a cleared temperature is 0.0", 1, KazeOndo, QString(), QStringLiteral("20.0"), false, QStringLiteral("0.0"),
         false, true},
        {"the same temperature again recalculates nothing", 1, KazeOndo, QStringLiteral("20"),
         QStringLiteral("20.0"), false, QStringLiteral("20.0"), false, false},
        {"a resistance in Pa", 1, KuuchoukiTeikou, QStringLiteral("150"), QStringLiteral("0.0"), false,
         QStringLiteral("150.0"), false, false},
        {"above 9999.9 Pa is refused", 1, KuuchoukiTeikou, QStringLiteral("10000"), QStringLiteral("0.0"), false,
         QStringLiteral("0.0"), false, false},
        {"a resistance in mmH2O", 1, KuuchoukiTeikou, QStringLiteral("100"), QStringLiteral("0.0"), true,
         QStringLiteral("100.0"), false, false},
        {"1020 mmH2O is more than 9999.9 Pa", 1, KuuchoukiTeikou, QStringLiteral("1020"), QStringLiteral("0.0"),
         true, QStringLiteral("0.0"), false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        makeSystem(1, QStringLiteral("A"), {1});
        b->setKazeOndo(1, 20);
        b->setAturyokuTaniBangou(c.mmH2O ? 1 : 0);
        markStale(1);
        bool beep = false;
        EXPECT_EQ(CommitCell(*b, c.K, c.col, c.typed, -1, c.before, beep), c.shown);
        EXPECT_EQ(beep, c.beep);
        EXPECT_EQ(recalculated(1), c.recalculated);
    }
    // The resistance of 100 mmH2O is held in Pa to 0.1.
    EXPECT_DOUBLE_EQ(b->KuuchoukiTeikou(1), 981.0);
    EXPECT_EQ(b->KeitouSuu(), 1);
}

TEST_F(Keitou, theQuestionAtClosingNamesTheSystemAndTheMissingValue)
{
    EXPECT_EQ(MissingColumn({QStringLiteral("A"), QStringLiteral("定圧法"), QString(), QString(), QString()}),
              int32_t(KazeOndo));
    EXPECT_EQ(MissingColumn({QString(), QStringLiteral("定圧法"), QStringLiteral("20.0"), QStringLiteral("0.0"),
                             QString()}),
              int32_t(KeitouMei));
    EXPECT_EQ(MissingValueQuestion(3, KazeOndo),
              QStringLiteral("No  3 の風温℃の入力値が適当ではありません。終了していいですか?\r\n"
                             "（終了する場合、No  3 の現在の設定内容は破棄されます。）"));
}

class KeitouWindow : public Keitou
{
protected:
    std::unique_ptr<frmKeitou> form;
    spread::Spread *grid = nullptr;

    void openDialog()
    {
        form = std::make_unique<frmKeitou>();
        form->show();
        QApplication::processEvents();
        grid = form->ssKeitou;
    }
    void run(EditCommand c) { form->edit->menuItem(c)->trigger(); }
};

// Copied whole systems replace the same number of selected systems with
// full copies, detail rows included; a paste onto a different number of
// rows deletes nothing.
TEST_F(KeitouWindow, wholeSystemsAreCopiedWithTheirRows)
{
    makeSystem(1, QStringLiteral("A"), {1, 2, 3});
    makeSystem(2, QStringLiteral("B"), {1});
    makeSystem(3, QStringLiteral("C"), {1});
    makeSystem(4, QStringLiteral("D"), {1});
    openDialog();
    dialogstest::saveScreenshot(form.get(), QStringLiteral("frmKeitou"));
    ui::ScriptGuard script(failOnUnexpected());
    dialogstest::selectRows(grid, 1, 2);
    run(EditCommand::Copy);
    EXPECT_TRUE(form->edit->isEnabled(EditCommand::Paste));

    script.expect(ui::Answer::msgBox(ui::vbOK));
    dialogstest::selectRows(grid, 2, 4);
    run(EditCommand::Paste);
    EXPECT_EQ(b->KeitouSuu(), 4);
    EXPECT_EQ(b->KeitouMei(3), QStringLiteral("C"));

    dialogstest::selectRows(grid, 3, 4);
    run(EditCommand::Paste);
    EXPECT_EQ(b->KeitouSuu(), 4);
    EXPECT_EQ(b->KeitouMei(3), QStringLiteral("A"));
    EXPECT_EQ(b->KeitouMei(4), QStringLiteral("B"));
    EXPECT_EQ(b->MeisaiSuu(3), 3);
    EXPECT_EQ(b->MeisaiSuu(4), 1);
    EXPECT_EQ(grid->GetText(KeitouMei, 3), QStringLiteral("A"));
}

// Text from another program pasted into the temperature and the resistance
// is read as numbers typed there: without it "２０．５" was cut to the
// temperature cell's 5 bytes and stored as 20.0.
TEST_F(KeitouWindow, pastedFullWidthNumbersAreStoredAsTheNumbersTheyShow)
{
    makeSystem(1, QStringLiteral("A"), {1});
    QApplication::clipboard()->setText(QStringLiteral("２０．５\t１２０．５"));
    openDialog();
    ui::ScriptGuard script(failOnUnexpected());
    grid->SetSelection(KazeOndo, 1, KazeOndo, 1);
    run(EditCommand::Paste);
    EXPECT_EQ(b->KazeOndo(1), 20.5);
    EXPECT_EQ(b->KuuchoukiTeikou(1), 120.5);
    EXPECT_EQ(grid->GetText(KazeOndo, 1), QStringLiteral("20.5"));
}

// One paste is one message: a block whose system name had a character left
// out and whose temperature is beyond the column's range was told in two
// boxes, one after the other.
TEST_F(KeitouWindow, onePasteOfABlockIsToldInOneMessage)
{
    makeSystem(1, QStringLiteral("A"), {1});
    QApplication::clipboard()->setText(QStringLiteral("系統\x01名\t\t999"));
    openDialog();
    ui::ScriptGuard script(failOnUnexpected());
    grid->SetSelection(KeitouMei, 1, KeitouMei, 1);
    script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("範囲の外にあるため")));
    run(EditCommand::Paste);
    QCoreApplication::processEvents();

    ASSERT_EQ(script.shown().size(), 1u) << "one box for the paste";
    const QString told = script.shown().back().prompt;
    EXPECT_TRUE(told.contains(QStringLiteral("1 行 %1 列: 「999」").arg(int(KazeOndo))))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("1 行 1 列: SOH (U+0001)を除きました"))) << told.toStdString();
    EXPECT_EQ(b->KeitouMei(1), QStringLiteral("系統名"));
}

// A temperature pasted into the open cell (F2, Ctrl+A, Ctrl+V) is read as
// typed, or refused with the list of refused values while the cell keeps
// its value. Without this the editor took "２０．５℃" whole and the commit
// read a number cut at the cell's bytes.
TEST_F(KeitouWindow, aTemperaturePastedIntoTheOpenCellIsReadAsTypedOrRefused)
{
    makeSystem(1, QStringLiteral("A"), {1});
    openDialog();
    ui::ScriptGuard script(failOnUnexpected());
    const auto pasteIntoTheCell = [this](const QString &text) {
        form->clsesKeitou->SetActiveCell(KazeOndo, 1);
        grid->view()->setFocus();
        QTest::keyClick(grid->view(), Qt::Key_F2);
        ASSERT_TRUE(grid->EditMode());
        QWidget *editor = QApplication::focusWidget();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(text);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Return);
    };
    pasteIntoTheCell(QStringLiteral("－５．５"));
    EXPECT_EQ(b->KazeOndo(1), -5.5);
    script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("1 行 %1 列: 「２０．５℃」").arg(int(KazeOndo))));
    pasteIntoTheCell(QStringLiteral("２０．５℃"));
    EXPECT_EQ(b->KazeOndo(1), -5.5);
    EXPECT_EQ(grid->GetText(KazeOndo, 1), QStringLiteral("-5.5"));
}

// Cutting or deleting whole rows removes those systems with their rows;
// a cut block of cells only clears cells.
TEST_F(KeitouWindow, cuttingAndDeletingRowsRemoveSystems)
{
    makeSystem(1, QStringLiteral("A"), {1});
    makeSystem(2, QStringLiteral("B"), {1, 2});
    makeSystem(3, QStringLiteral("C"), {1});
    openDialog();
    ui::ScriptGuard script(failOnUnexpected());

    grid->SetSelection(KazeOndo, 1, KuuchoukiTeikou, 1);
    run(EditCommand::Cut);
    EXPECT_EQ(b->KeitouSuu(), 3);
    EXPECT_EQ(grid->GetText(KazeOndo, 1), QStringLiteral("0.0"));
    EXPECT_EQ(b->KazeOndo(1), 0.0);

    dialogstest::selectRows(grid, 2, 2);
    run(EditCommand::Cut);
    EXPECT_EQ(b->KeitouSuu(), 2);
    EXPECT_EQ(b->KeitouMei(2), QStringLiteral("C"));

    script.expect(ui::Answer::msgBox(ui::vbYes, QStringLiteral("削除してもよろしいですか")));
    dialogstest::selectRows(grid, 1, 1);
    run(EditCommand::Delete);
    EXPECT_EQ(b->KeitouSuu(), 1);
    EXPECT_EQ(b->KeitouMei(1), QStringLiteral("C"));
    EXPECT_EQ(grid->GetText(KeitouMei, 1), QStringLiteral("C"));
}

// Closing removes blank rows without a question and asks about a system
// without a value: No keeps the dialog open on that cell, Yes deletes it.
TEST_F(KeitouWindow, closingRemovesBlankRowsAndAsksAboutIncompleteSystems)
{
    makeSystem(1, QStringLiteral("A"), {1});
    makeSystem(2, QStringLiteral("B"), {1});
    openDialog();
    ui::ScriptGuard script(failOnUnexpected());
    dialogstest::selectRows(grid, 2, 2);
    run(EditCommand::Insert); // a blank system position between A and B
    EXPECT_EQ(b->KeitouMei(3), QStringLiteral("B"));
    grid->SetText(KazeOndo, 3, QString()); // B lacks its temperature

    const QString question = MissingValueQuestion(2, KazeOndo);
    script.expect(ui::Answer::msgBox(ui::vbNo, question));
    EXPECT_FALSE(form->CloseCheck());
    EXPECT_EQ(b->KeitouMei(2), QStringLiteral("B"));
    EXPECT_EQ(grid->ActiveRow(), 2);
    EXPECT_EQ(grid->ActiveCol(), int32_t(KazeOndo));

    script.expect(ui::Answer::msgBox(ui::vbYes, question));
    EXPECT_TRUE(form->CloseCheck());
    EXPECT_EQ(b->KeitouSuu(), 1);
    EXPECT_EQ(b->MeisaiSuu(2), 0);
}

// The dialog comes back where the user left it, as large as it was, and
// with the columns as wide as the user made them.
TEST_F(KeitouWindow, placementAndColumnWidthsAreKeptBetweenOpenings)
{
    openDialog();
    form->setGeometry(60, 70, 700, 480);
    grid->setColWidth(1, 4200);
    form->close();
    openDialog();
    EXPECT_EQ(grid->ColWidth(1), 4200);
    EXPECT_EQ(grid->ColWidth(2), 1300) << "a column the user left alone";
    clsINIFile().LoadWindowPosition(form.get(), false);
    EXPECT_EQ(form->geometry(), QRect(60, 70, 700, 480));
}

// Without this, a column width of 2147483647 twips in the registry file
// overflowed as it was turned into pixels (the sanitized build stopped
// there), and a width beyond the screen left the other columns out of
// reach. No column is wider than the work area; the columns after it stay
// reachable.
TEST_F(KeitouWindow, aStoredColumnWidthBeyondTheScreenIsLimitedToTheWorkArea)
{
    QObject named;
    named.setObjectName(QStringLiteral("frmKeitou"));
    clsRegistry &registry = modStartup::EnsureAppRegistry();
    // The widths go back to what they were, so that no later test of the
    // process finds the widths this one stored (or the closing saved).
    const QString before = registry.GetFormSetting(&named, QStringLiteral("ssKeitou"), {}, true, {});
    const auto restore = qScopeGuard([&] {
        form.reset();
        registry.SaveFormSetting(&named, QStringLiteral("ssKeitou"), before, true, {});
    });
    registry.SaveFormSetting(&named, QStringLiteral("ssKeitou"),
                             QStringLiteral("2147483647,1,99999,2,1300,3"), true, {});
    openDialog();
    const int work = grid->screen()->availableGeometry().width();
    for (int col = 1; col <= 2; ++col) {
        SCOPED_TRACE(col);
        EXPECT_LE(grid->ColWidth(col), work * 15);
        EXPECT_LE(grid->findChild<QTableView *>()->columnWidth(col - 1), work);
    }
    EXPECT_EQ(grid->ColWidth(3), 1300);
}

} // namespace
