// The Edit menu's commands on the real main window: whole rows pasted in
// place of as many selected rows, a paste after the clipboard changed, copy
// while a cell is being edited, insert.
#include "shell/MainWindowFixture.h"

#include "common/FailingCommits.h"
#include "common/StoredWholeOrNotAtAll.h"

#include "platform/dao/Database.h"
#include "platform/ui/Application.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptGuard.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QStringList>

#include <functional>
#include <ostream>
#include <string>

namespace {

using namespace shelltest;

class EditCommands : public FourDuctRowsTest
{
};

// Without this, rows picked by their row headers could not be pasted while
// the active column was a locked one (the velocity): the header click leaves
// the active column where it was, and Paste stayed disabled without a word.
TEST_F(EditCommands, RowsPickedByTheirHeadersPasteWhateverColumnWasActive)
{
    for (const int32_t activeCol : {C::Fuusoku, C::Fuuryou}) {
        SCOPED_TRACE(activeCol);
        clickCell(activeCol, 1);
        ASSERT_EQ(locked(activeCol, 1), activeCol == C::Fuusoku);
        clickRowHeader(1);
        clickRowHeader(2, Qt::ShiftModifier);
        ASSERT_EQ(grid->ActiveCol(), activeCol);
        ASSERT_TRUE(form->mnuEditCopy->isEnabled());
        form->mnuEditCopy->trigger();
        clickRowHeader(3);
        clickRowHeader(4, Qt::ShiftModifier);
        ASSERT_TRUE(form->mnuEditPaste->isEnabled());
        form->mnuEditPaste->trigger();
        EXPECT_EQ(rowsOf(b, 5), QStringLiteral("1/100 1/200 1/100 1/200 -"));
        // The next round starts from the four rows again.
        for (int32_t M = 3; M <= 4; ++M)
            enter(C::Fuuryou, M, QString::number(M * 100));
        ASSERT_EQ(rowsOf(b, 5), QStringLiteral("1/100 1/200 1/300 1/400 -"));
    }
}

// Without this, an edit of whole rows whose writes could not be stored (a
// full or failing disk) was reported as a bare run-time error, and the grid
// went on showing the edit: rows deleted or inserted on screen that the file
// still holds or lacks. The box says the change was not stored, and the
// grid shows what is.
TEST_F(EditCommands, RowEditsThatCannotBeStoredLeaveTheGridShowingWhatIsStored)
{
    ScopedFailingCommits commits(*b);

    const struct
    {
        const char *name;
        bool asksFirst; // the command asks before it edits
        std::function<void()> edit;
    } cases[] = {
        {"delete rows 2 and 3", true, [&] { selectRows(2, 3); form->mnuEditDelete->trigger(); }},
        {"insert at row 2", false, [&] { selectRows(2, 2); form->mnuEditInsert->trigger(); }},
        {"paste rows 1 and 2 at row 6", false, [&] {
             selectRows(1, 2);
             form->mnuEditCopy_Click();
             clickCell(C::Name, 6);
             form->mnuEditPaste->trigger();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = script->shown().size() + (c.asksFirst ? 1 : 0);
        if (c.asksFirst)
            script->expect(ui::Answer::msgBox(ui::vbYes));
        script->expect(ui::Answer::msgBox(ui::vbOK));
        commits.setFailing(true);
        c.edit();
        commits.setFailing(false);

        ASSERT_EQ(script->shown().size(), before + 1);
        EXPECT_EQ(script->shown().back().icon(), ui::vbCritical);
        EXPECT_TRUE(script->shown().back().prompt.contains(QStringLiteral("変更は保存されていません")))
            << script->shown().back().prompt.toStdString();
        EXPECT_EQ(rowsOf(b, 7), QStringLiteral("1/100 1/200 1/300 1/400 - - -"));
        QStringList shown;
        for (int32_t M = 1; M <= 7; ++M)
            shown << cell(C::Fuuryou, M);
        EXPECT_EQ(shown.join(u' ').toStdString(), "100 200 300 400   ");
    }
}

// Without this, an edit of one cell whose value could not be stored (a
// full or failing disk) was reported as a bare run-time error ("実行時エラー
// '61'"), and the cell went on showing the refused value while the project
// kept the old one; the row's results and the total, shown as for the
// refused value, did not match the file either. The box says the edit was
// not stored, and the grid shows what is.
TEST_F(EditCommands, ACellEditThatCannotBeStoredLeavesTheGridShowingWhatIsStored)
{
    ScopedFailingCommits commits(*b);
    const QString total = form->txtTeikouKei->text();
    const QString resistance = cell(C::Teikou, 2);

    const struct
    {
        const char *name;
        const char *what; // the operation the box names
        std::function<void()> edit;
    } cases[] = {
        {"typed", "セルの内容の保存", [&] { enter(C::Fuuryou, 2, QStringLiteral("555")); }},
        {"typed over the length", "セルの内容の保存", [&] {
             clickCell(C::Kancyou, 2);
             type(QStringLiteral("12"));
             key(Qt::Key_Return);
         }},
        {"pasted", "貼り付け", [&] {
             clickCell(C::Fuuryou, 4);
             form->mnuEditCopy_Click();
             clickCell(C::Fuuryou, 2);
             form->mnuEditPaste->trigger();
         }},
        {"deleted", "削除", [&] {
             clickCell(C::Fuuryou, 2);
             form->mnuEditDelete->trigger();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = script->shown().size();
        script->expect(ui::Answer::msgBox(ui::vbOK));
        commits.setFailing(true);
        c.edit();
        commits.setFailing(false);

        ASSERT_EQ(script->shown().size(), before + 1);
        // What happened to the edit, not a bare run-time error.
        expectToldNotStored(script->shown().back(), QString::fromUtf8(c.what));
        EXPECT_EQ(rowsOf(b, 5), QStringLiteral("1/100 1/200 1/300 1/400 -"));
        EXPECT_EQ(b->Kancyou(1, 2), 5000);
        EXPECT_EQ(cell(C::Fuuryou, 2), QStringLiteral("200"));
        EXPECT_EQ(cell(C::Kancyou, 2), QStringLiteral("5.000"));
        EXPECT_EQ(cell(C::Teikou, 2), resistance);
        EXPECT_EQ(form->txtTeikouKei->text(), total);
    }
}

// Without this, a recalculation whose results could not be stored, which
// reports that and shows the stored results itself, left its request to
// show what is stored behind: the recovery after a later error of any other
// command then reloaded the whole project, and the user's place in the grid
// went back to the first row.
TEST_F(EditCommands, AFailedRecalculationLeavesNoReloadBehindForALaterError)
{
    ScopedFailingCommits commits(*b);
    b->setTeikou(1, 2, -5); // a stale result, for the recalculation to write

    script->expect(ui::Answer::msgBox(ui::vbYes, QStringLiteral("すべての系統を再計算します。よろしいですか?")));
    script->expect(ui::Answer::msgBox(ui::vbOK));
    commits.setFailing(true);
    form->mnuToolReCalc_Click();
    commits.setFailing(false);
    ASSERT_TRUE(script->shown().back().prompt.startsWith(QStringLiteral("再計算の結果の保存中にエラーが発生しました。")))
        << script->shown().back().prompt.toStdString();

    clickCell(C::Fuuryou, 3);
    ASSERT_EQ(grid->ActiveRow(), 3);
    script->expect(ui::Answer::msgBox(ui::vbOK));
    ui::guarded([] { throw VbError(VbErr::InvalidProcedureCall); })();
    EXPECT_EQ(script->shown().back().icon(), ui::vbCritical);
    EXPECT_EQ(grid->ActiveRow(), 3);
    EXPECT_EQ(grid->ActiveCol(), C::Fuuryou);
}

// Copied whole rows pasted over as many selected whole rows replace them in
// the project as in the grid; without the prior deletion the project would
// keep the replaced rows below the pasted ones.
TEST_F(EditCommands, PastesCopiedRowsInPlaceOfAsManySelectedRows)
{
    selectRows(1, 2);
    form->mnuEditCopy_Click();
    selectRows(3, 4);
    form->mnuEditPaste_Click();
    EXPECT_EQ(rowsOf(b, 5), QStringLiteral("1/100 1/200 1/100 1/200 -"));
    EXPECT_EQ(cell(C::Fuuryou, 3), QStringLiteral("100"));
    EXPECT_EQ(b->Teikou(1, 4), b->Teikou(1, 2));
    EXPECT_EQ(form->txtTeikouKei->text().toDouble(), b->KeitouTeikouKei(1));
}

// Over a different number of selected rows the grid refuses the paste, and
// the project keeps every row.
TEST_F(EditCommands, KeepsTheRowsWhenThePasteDoesNotFitTheSelection)
{
    selectRows(1, 2);
    form->mnuEditCopy_Click();
    selectRows(2, 4);
    b->setChanged(false);
    script->expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("形式が異なる")));
    form->mnuEditPaste_Click();
    EXPECT_EQ(rowsOf(b, 5), QStringLiteral("1/100 1/200 1/300 1/400 -"));
    EXPECT_FALSE(b->Changed());
}

// After another program changed the clipboard, the copied rows are no
// longer what would be pasted: no selected row may be deleted first.
TEST_F(EditCommands, DeletesNoRowWhenTheClipboardChangedAfterTheCopy)
{
    selectRows(1, 2);
    form->mnuEditCopy_Click();
    QGuiApplication::clipboard()->setText(QStringLiteral("外部の文字"));
    selectRows(3, 4);
    b->setChanged(false);
    script->expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("形式が異なる")));
    form->mnuEditPaste_Click();
    EXPECT_EQ(rowsOf(b, 5), QStringLiteral("1/100 1/200 1/300 1/400 -"));
    EXPECT_EQ(cell(C::Fuuryou, 3), QStringLiteral("300"));
    // Not even deleted and put back: the project is not modified.
    EXPECT_FALSE(b->Changed());
}

// A cell copied and pasted inside the grid is pasted as text into
// unlocked cells, and Paste then follows the clipboard: text copied in
// another program afterwards is offered and pasted, even once a new project
// has emptied the grid's buffer. Without this the grid's own paste left the
// grid pasting whole cells from its buffer: with the buffer emptied, 貼付
// stayed grey and Ctrl+V did nothing with the other program's text.
TEST_F(EditCommands, TextCopiedElsewhereStillPastesAfterTheGridsOwnCellPaste)
{
    clickCell(C::Fuuryou, 1);
    key(Qt::Key_C, Qt::ControlModifier);
    clickCell(C::Fuuryou, 3);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(rowsOf(b, 4), QStringLiteral("1/100 1/200 1/100 1/400"));

    // A new project empties the buffer; then another program's text.
    b->setChanged(false);
    ASSERT_NO_FATAL_FAILURE(openProject());
    typeDuctRow(1, QStringLiteral("100"), QStringLiteral("400"), QStringLiteral("300"), QStringLiteral("5"));
    QGuiApplication::clipboard()->setText(QStringLiteral("700"));
    clickCell(C::Fuuryou, 1);
    EXPECT_TRUE(form->mnuEditPaste->isEnabled());
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(b->Fuuryou(1, 1), 700);
}

// Copy commits the cell being edited before it copies, so the copy holds
// what was typed and the project stores it.
TEST_F(EditCommands, CopyCommitsTheCellBeingEditedFirst)
{
    clickCell(C::Fuuryou, 2);
    type(QStringLiteral("250"));
    ASSERT_TRUE(grid->EditMode());
    form->mnuEditCopy_Click();
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(b->Fuuryou(1, 2), 250);
    EXPECT_EQ(QGuiApplication::clipboard()->text().trimmed(), QStringLiteral("250"));
}

// Insert opens the positions in the project and the totals follow.
TEST_F(EditCommands, InsertOpensRowsAndKeepsTheTotals)
{
    const double total = b->KeitouTeikouKei(1);
    selectRows(2, 2);
    form->mnuEditInsert_Click();
    EXPECT_EQ(rowsOf(b, 5), QStringLiteral("1/100 - 1/200 1/300 1/400"));
    EXPECT_EQ(b->KeitouTeikouKei(1), total);
    EXPECT_EQ(form->txtTeikouKei->text().toDouble(), total);
}

// Opening the Edit menu refreshes its items for the active cell: while the
// cell is being edited the grid's commands are off, so that they cannot act
// on a grid whose cell editor still holds uncommitted text.
TEST_F(EditCommands, OpeningTheEditMenuWhileACellIsEditedDisablesTheGridCommands)
{
    clickCell(C::Fuuryou, 2);
    form->mnuEdit_Click();
    EXPECT_TRUE(form->mnuEditCopy->isEnabled());
    EXPECT_TRUE(form->mnuEditKyokubuTeikou->isEnabled());
    EXPECT_TRUE(form->tbrButton(QStringLiteral("EditCopy"))->isEnabled());
    type(QStringLiteral("2"));
    ASSERT_TRUE(grid->EditMode());
    form->mnuEdit_Click();
    EXPECT_FALSE(form->mnuEditCopy->isEnabled());
    EXPECT_FALSE(form->mnuEditKyokubuTeikou->isEnabled());
    EXPECT_FALSE(form->tbrButton(QStringLiteral("EditCopy"))->isEnabled());
}

// Rows 2 and 3 picked by their headers, downwards (2, then Shift and 3) or
// upwards (3, then Shift and 2), and cut or deleted; row 4 moves up into
// row 2, either without marks of its own, or in the section that starts at
// row 3, which goes with the deleted rows.
struct PickedRows
{
    const char *name;
    bool upwards;
    bool cut;
    bool nextSection; // row 4 lies in the section that starts at row 3
};

void PrintTo(const PickedRows &picked, std::ostream *os)
{
    *os << picked.name;
}

class RowsPickedByTheirHeaders : public EditCommands, public ::testing::WithParamInterface<PickedRows>
{
};

// Without this, rows picked upwards and cut or deleted left the row that
// moved up without the section marks it kept when the same rows were picked
// downwards, or without the label that shows where its section now starts:
// the commands took the marks from and for the active row, the last of the
// rows picked upwards, instead of the first.
TEST_P(RowsPickedByTheirHeaders, TheRowThatMovesUpStaysInTheSectionItBelongsTo)
{
    const PickedRows &p = GetParam();
    enter(C::KukanStart, 1, QStringLiteral("A"));
    enter(C::KukanEnd, 1, QStringLiteral("B"));
    if (p.nextSection) {
        enter(C::KukanStart, 3, QStringLiteral("C"));
        enter(C::KukanEnd, 3, QStringLiteral("D"));
        ASSERT_EQ(b->KukanStart(1, 4), QStringLiteral("C"));
        ASSERT_EQ(cell(C::KukanStart, 4), QString());
    } else {
        b->setKukanStart(1, 4, QString());
        b->setKukanEnd(1, 4, QString());
        form->ZentaiKoushin();
    }
    const QString start = p.nextSection ? QStringLiteral("C") : QStringLiteral("A");
    const QString end = p.nextSection ? QStringLiteral("D") : QStringLiteral("B");

    clickRowHeader(p.upwards ? 3 : 2);
    clickRowHeader(p.upwards ? 2 : 3, Qt::ShiftModifier);
    ASSERT_EQ(grid->SelBlockRow(), 2);
    ASSERT_EQ(grid->SelBlockRow2(), 3);
    ASSERT_EQ(grid->ActiveRow(), p.upwards ? 3 : 2);
    if (p.cut) {
        form->mnuEditCut->trigger();
    } else {
        script->expect(
            ui::Answer::msgBox(ui::vbYes, QStringLiteral("選択された範囲を削除してもよろしいですか?")));
        form->mnuEditDelete->trigger();
    }

    EXPECT_EQ(rowsOf(b, 4), QStringLiteral("1/100 1/400 - -"));
    EXPECT_EQ(b->KukanStart(1, 2), start);
    EXPECT_EQ(b->KukanEnd(1, 2), end);
    // The grid labels the row where a section starts.
    EXPECT_EQ(cell(C::KukanStart, 2), p.nextSection ? start : QString());
    EXPECT_EQ(cell(C::KukanEnd, 2), p.nextSection ? end : QString());
    EXPECT_EQ(form->txtTeikouKei->text().toDouble(), b->KeitouTeikouKei(1));
}

INSTANTIATE_TEST_SUITE_P(
    Sections, RowsPickedByTheirHeaders,
    ::testing::Values(PickedRows{"DownwardsDeletedIntoTheSectionAbove", false, false, false},
                      PickedRows{"UpwardsDeletedIntoTheSectionAbove", true, false, false},
                      PickedRows{"DownwardsCutIntoTheSectionAbove", false, true, false},
                      PickedRows{"UpwardsCutIntoTheSectionAbove", true, true, false},
                      PickedRows{"DownwardsDeletedInTheSectionOfADeletedRow", false, false, true},
                      PickedRows{"UpwardsDeletedInTheSectionOfADeletedRow", true, false, true},
                      PickedRows{"DownwardsCutInTheSectionOfADeletedRow", false, true, true},
                      PickedRows{"UpwardsCutInTheSectionOfADeletedRow", true, true, true}),
    [](const ::testing::TestParamInfo<PickedRows> &picked) { return std::string(picked.param.name); });

} // namespace
