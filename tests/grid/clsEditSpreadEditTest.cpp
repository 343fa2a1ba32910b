// Copy, cut, delete and insert, on selections made with the mouse.
#include "EditSpreadTestSupport.h"

using namespace spread;
using editspreadtest::EditSpreadGrid;

namespace {

// Runs copy, cut, delete and insert on a grid of 4 columns and 8 rows in which fillRows gives each
// cell its own name as text, so a moved row shows where it came from. The tests make a selection,
// call es, then check the cell texts, the buffer or the ordered list of events that the owner
// received. An expected message box is announced before the call that shows it. Loops that change
// the shared grid reset it for each case.
class EditSpreadEdit : public EditSpreadGrid
{
};

const QString kDeleteQuestion = QStringLiteral("選択された範囲を削除してもよろしいですか?");
const QString kCannotInsert = QStringLiteral("これ以上挿入することはできません。");

// The buffer's shape decides how Paste writes it; a wrong rectangle pastes
// the wrong cells or whole rows as a block.
TEST_F(EditSpreadEdit, CopyBuffersTheUnitThatOperationModeAndTheSelectionChoose)
{
    struct Case
    {
        const char *name;
        int32_t mode;
        std::function<void()> select;
        // bufType is 0 for a block, 1 for whole rows and 2 for whole columns. count is the number
        // of lines and count2 the positions in a line; lines are rows, except in type 2, where 4
        // columns of 8 rows give 4 and 8.
        int32_t bufType, col, col2, row, row2, count, count2;
        QString clip;
    };
    // In mode 1 a click on C2 buffers the whole row A2:D2, while the clipboard gets only C2, so
    // the two may differ in extent. In mode 2 selecting row 2 widens to all 4 columns over all 8
    // rows. An empty last field means that the clipboard text is not checked.
    const Case cases[] = {
        {"mode 0, a block", 0, [&] { selectCells(2, 2, 3, 3); }, 0, 2, 3, 2, 3, 2, 2,
         QStringLiteral("B2\tC2\r\nB3\tC3\r\n")},
        {"mode 0, whole rows", 0, [&] { selectRows(2, 3); }, 1, 1, 4, 2, 3, 2, 4,
         QStringLiteral("A2\tB2\tC2\tD2\r\nA3\tB3\tC3\tD3\r\n")},
        {"mode 0, a whole column", 0, [&] { clickHeader(2, 0); }, 0, 2, 2, 1, 8, 8, 1, QString()},
        {"mode 1, one cell buffers its row", 1, [&] { clickCell(3, 2); }, 1, 1, 4, 2, 2, 1, 4,
         QStringLiteral("C2\r\n")},
        {"mode 2, whole rows buffer every column", 2, [&] { selectRows(2, 2); }, 2, 1, 4, 1, 8, 4, 8,
         QString()},
        {"mode 3, whole rows stay a block", 3, [&] { selectRows(2, 2); }, 0, 1, 4, 2, 2, 1, 4, QString()},
    };
    fillRows(1, 8);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        es.setOperationMode(c.mode);
        c.select();
        es.Copy();
        EXPECT_EQ(es.BufType(), c.bufType);
        EXPECT_EQ((std::vector<int32_t>{es.BufSelCol(), es.BufSelCol2(), es.BufSelRow(), es.BufSelRow2()}),
                  (std::vector<int32_t>{c.col, c.col2, c.row, c.row2}));
        EXPECT_EQ(es.Count, c.count);
        EXPECT_EQ(es.Count2, c.count2);
        if (!c.clip.isEmpty()) {
            EXPECT_EQ(QGuiApplication::clipboard()->text(), c.clip);
        }
        EXPECT_TRUE(es.EqualBuffer());
        // Line 0, position 0 is the rectangle's top-left cell.
        EXPECT_EQ(es.GetText(0, 0), cellName(c.col, c.row));
        if (c.bufType == 2) {
            EXPECT_EQ(es.GetText(1, 0), cellName(c.col, c.row + 1)); // positions run down a column
        }
    }
}

TEST_F(EditSpreadEdit, CopyKeepsWholeCellsItemDataAndTheOwnersLineText)
{
    fillRows(1, 3);
    grid->SetRowItemData(2, 42);
    // The setters below act on the cell chosen by setCol and setRow. Row 2 stays chosen, so the
    // later setCol calls alone move on to C2 and D2.
    grid->setCol(2);
    grid->setRow(2);
    grid->setLock(true);
    grid->setBackColor(rgb(1, 2, 3));
    grid->setTypeHAlign(HAlign::Right);
    grid->setCol(3);
    grid->setCellType(CellType::ComboBox);
    grid->setTypeComboBoxList(QStringLiteral("x\ty\tz"));
    grid->setTypeComboBoxCurSel(2);
    grid->setCol(4);
    grid->setCellType(CellType::CheckBox);
    grid->setValue(QStringLiteral("1"));
    // A hidden column is still copied and keeps position 0, which is why position 1 below is
    // column B.
    grid->setColHidden(1, true);

    selectRows(2, 3);
    es.Copy();
    EXPECT_EQ(events, (QStringList{QStringLiteral("CopyExtData(2)"), QStringLiteral("CopyExtData(3)")}));
    EXPECT_EQ(es.GetItemData(0), 42);
    EXPECT_EQ(es.GetItemData(1), 0);
    EXPECT_TRUE(es.GetLock(1, 0));
    EXPECT_FALSE(es.GetLock(1, 1));
    EXPECT_EQ(es.GetCellType(2, 0), CellType::ComboBox);
    EXPECT_EQ(es.GetTypeComboBoxCurSel(2, 0), 2);
    EXPECT_EQ(es.GetText(2, 0), QStringLiteral("z"));
    EXPECT_EQ(es.GetCellType(3, 0), CellType::CheckBox);
    EXPECT_EQ(es.GetValue(3, 0), 1);
    EXPECT_EQ(es.GetText(1, 1), QStringLiteral("B3"));
}

// Cut is copy then delete without a question; the rows go and the buffer
// holds them.
TEST_F(EditSpreadEdit, CutRemovesWholeRowsWithoutAskingAndBuffersThem)
{
    fillRows(1, 5);
    // Row 3 is the second row removed, so its height is the one that ends on row 8.
    grid->setRowHeight(3, 600);
    selectRows(2, 3);
    EXPECT_TRUE(es.Cut());
    EXPECT_EQ(es.Count, 2);
    EXPECT_EQ(es.GetText(0, 0), QStringLiteral("A2"));
    EXPECT_EQ(rowText(2), QStringLiteral("A4|B4|C4|D4"));
    EXPECT_EQ(rowText(3), QStringLiteral("A5|B5|C5|D5"));
    EXPECT_EQ(grid->MaxRows(), 8);
    EXPECT_EQ(rowText(8), QStringLiteral("|||"));
    // The emptied last row takes the removed row's height.
    EXPECT_EQ(grid->RowHeight(8), 600);
    // Cut checks both rows before it copies anything, then Delete raises its own check, for row 2
    // alone. Both removals name row 2, because the old row 3 has moved up there after the first.
    EXPECT_EQ(events, (QStringList{QStringLiteral("DeleteCheck(2)"), QStringLiteral("DeleteCheck(3)"),
                                   QStringLiteral("CopyExtData(2)"), QStringLiteral("CopyExtData(3)"),
                                   QStringLiteral("DeleteCheck(2)"), QStringLiteral("BeforeDelete(2)"),
                                   QStringLiteral("AfterDelete(2)"), QStringLiteral("BeforeDelete(2)"),
                                   QStringLiteral("AfterDelete(2)")}));
}

// Removing lines that hold data must be confirmed, with No as the safe
// default; clearing a block and removing empty lines need no question.
TEST_F(EditSpreadEdit, DeleteAsksBeforeRemovingLinesThatHoldData)
{
    struct Case
    {
        const char *name;
        std::function<void()> select;
        bool asks;
        int32_t answer;
        bool result;
        QString row4After;
    };
    // Rows 1, 2, 4 and 7 hold data. Removing rows 3 to 5 brings row 7 up to 4; removing the empty
    // rows 5 and 6 leaves row 4 as it was. Clearing B4:C4 keeps the row and empties two of its
    // texts.
    const Case cases[] = {
        {"whole rows, the middle one with data, Yes", [&] { selectRows(3, 5); }, true, ui::vbYes, true,
         QStringLiteral("A7|B7|C7|D7")},
        {"whole rows, the middle one with data, No", [&] { selectRows(3, 5); }, true, ui::vbNo, false,
         QStringLiteral("A4|B4|C4|D4")},
        {"whole rows that are all empty", [&] { selectRows(5, 6); }, false, 0, true,
         QStringLiteral("A4|B4|C4|D4")},
        {"a block of cells with data", [&] { selectCells(2, 4, 3, 4); }, false, 0, true,
         QStringLiteral("A4|||D4")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t r = 1; r <= 8; ++r)
            for (int32_t col = 1; col <= 4; ++col)
                grid->SetText(col, r, QString());
        fillRows(1, 2);
        fillRows(4, 4);
        fillRows(7, 7);
        events.clear();
        c.select();
        if (c.asks)
            expectBox(kDeleteQuestion, c.answer);
        // The script keeps the boxes of earlier cases, so the count is compared with the one
        // before the call; the ASSERT also makes back() below valid when a question is due.
        const size_t shownBefore = script.shown().size();
        EXPECT_EQ(es.Delete(false), c.result);
        ASSERT_EQ(script.shown().size(), shownBefore + (c.asks ? 1 : 0));
        if (c.asks) {
            const ui::Shown shown = script.shown().back();
            EXPECT_EQ(shown.buttonSet(), ui::vbYesNo);
            EXPECT_EQ(shown.icon(), ui::vbExclamation);
            EXPECT_EQ(shown.defaultButton(), ui::vbDefaultButton2);
        }
        EXPECT_EQ(rowText(4), c.row4After);
        // Repainting must be on again on each way out, the answer No included; left off, the grid
        // would stop showing changes.
        EXPECT_TRUE(grid->ReDraw());
    }
}

// Answering No must leave everything as it was, the selection that Delete
// widened to show the row included.
TEST_F(EditSpreadEdit, AnsweringNoInRowModeRestoresTheSelectionAndTheActiveCell)
{
    fillRows(4, 4);
    // In mode 1 a single clicked cell stands for its whole row, so the click on B4 is enough to
    // raise the question for row 4.
    es.setOperationMode(1);
    clickCell(2, 4);
    expectBox(kDeleteQuestion, ui::vbNo);
    EXPECT_FALSE(es.Delete(false));
    EXPECT_EQ(grid->SelectionCount(), 0);
    EXPECT_EQ(grid->ActiveCol(), 2);
    EXPECT_EQ(grid->ActiveRow(), 4);
    EXPECT_EQ(rowText(4), QStringLiteral("A4|B4|C4|D4"));
    EXPECT_TRUE(grid->ReDraw());
}

// Clearing a block commits each cell through the owner; locked cells are
// not touched and raise nothing.
TEST_F(EditSpreadEdit, ClearingABlockSkipsLockedCellsAndRaisesTheCellEventsInOrder)
{
    fillRows(1, 3);
    setLock(2, 2, true);
    selectCells(1, 2, 3, 3);
    EXPECT_TRUE(es.Delete(false));
    EXPECT_EQ(rowText(2), QStringLiteral("|B2||D2"));
    EXPECT_EQ(rowText(3), QStringLiteral("|||D3"));
    // All six cells are checked first, row by row, the locked B2 included, before any cell is
    // cleared. B2 then gets neither BeforeDeleteCell nor AfterDeleteCell, while each row is framed
    // by BeforeDelete and AfterDelete.
    EXPECT_EQ(events, (QStringList{
                          QStringLiteral("DeleteCellCheck(1,2)"), QStringLiteral("DeleteCellCheck(2,2)"),
                          QStringLiteral("DeleteCellCheck(3,2)"), QStringLiteral("DeleteCellCheck(1,3)"),
                          QStringLiteral("DeleteCellCheck(2,3)"), QStringLiteral("DeleteCellCheck(3,3)"),
                          QStringLiteral("BeforeDelete(2)"),      QStringLiteral("BeforeDeleteCell(1,2)"),
                          QStringLiteral("AfterDeleteCell(1,2)"), QStringLiteral("BeforeDeleteCell(3,2)"),
                          QStringLiteral("AfterDeleteCell(3,2)"), QStringLiteral("AfterDelete(2)"),
                          QStringLiteral("BeforeDelete(3)"),      QStringLiteral("BeforeDeleteCell(1,3)"),
                          QStringLiteral("AfterDeleteCell(1,3)"), QStringLiteral("BeforeDeleteCell(2,3)"),
                          QStringLiteral("AfterDeleteCell(2,3)"), QStringLiteral("BeforeDeleteCell(3,3)"),
                          QStringLiteral("AfterDeleteCell(3,3)"), QStringLiteral("AfterDelete(3)"),
                      }));

    // Without LockCellDeleteCancel the locked cell is cleared too.
    es.LockCellDeleteCancel = false;
    selectCells(2, 2, 2, 2);
    EXPECT_TRUE(es.Delete(false));
    EXPECT_EQ(grid->GetText(2, 2), QString());
}

// The Delete key of the windows lands here too: the keyboard path must
// reach the same question.
TEST_F(EditSpreadEdit, TheDeleteKeyRoutedByTheOwnerAsksForSelectedRowsWithData)
{
    fillRows(2, 3);
    QObject::connect(grid, &Spread::KeyDown, &es, [this](int16_t &keyCode, int16_t) {
        if (keyCode == Key::Delete) {
            // keyCode is a reference, and setting it to 0 marks the key as used up before the
            // owner runs its own Delete.
            keyCode = 0;
            es.Delete(false);
        }
    });
    selectRows(2, 3);
    expectBox(kDeleteQuestion, ui::vbYes);
    key(Qt::Key_Delete);
    EXPECT_EQ(rowText(2), QStringLiteral("|||"));
}

// Insert makes room only while the last row is empty, so no data falls off
// the end of the grid.
TEST_F(EditSpreadEdit, InsertPutsEmptyRowsInFrontOfTheSelectionWhileTheLastRowIsEmpty)
{
    struct Case
    {
        const char *name;
        int32_t mode;
        int32_t dataUpTo; // rows 1..dataUpTo hold data
        bool message;
        bool result;
        int32_t inserted;
    };
    // Room is checked again for each row. With data down to row 7 the first insert moves row 7 to
    // 8, so the second is refused with the message, and the result is still true because one row
    // went in. Mode 3 refuses without a message.
    const Case cases[] = {
        {"room for both rows", 0, 5, false, true, 2},
        {"data in the second-to-last row", 0, 7, true, true, 1},
        {"data in the last row", 0, 8, true, false, 0},
        {"operation mode 3", 3, 5, false, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t r = 1; r <= 8; ++r)
            for (int32_t col = 1; col <= 4; ++col)
                grid->SetText(col, r, QString());
        fillRows(1, c.dataUpTo);
        es.setOperationMode(c.mode);
        events.clear();
        // B3:B4 lies in one column but spans two rows, and that height is the number of rows to
        // insert.
        selectCells(2, 3, 2, 4);
        if (c.message)
            expectBox(kCannotInsert);
        EXPECT_EQ(es.Insert(), c.result);
        // Each new row goes in at row 3, so the events repeat the same number and the old row 3
        // ends at 3 + inserted.
        QStringList expected;
        for (int32_t i = 0; i < c.inserted; ++i)
            expected << QStringLiteral("BeforeInsert(3)") << QStringLiteral("AfterInsert(3)");
        EXPECT_EQ(events, expected);
        EXPECT_EQ(rowText(3 + c.inserted), QStringLiteral("A3|B3|C3|D3"));
        for (int32_t i = 0; i < c.inserted; ++i)
            EXPECT_EQ(rowText(3 + i), QStringLiteral("|||"));
    }
}

TEST_F(EditSpreadEdit, InsertAddsEmptyColumnsInOperationModeTwo)
{
    fillRows(1, 2);
    // Column D must be empty, as the last row must be when rows are inserted, or its texts would
    // fall off the right edge.
    for (int32_t r = 1; r <= 2; ++r)
        grid->SetText(4, r, QString());
    es.setOperationMode(2);
    clickCell(2, 1);
    EXPECT_TRUE(es.Insert());
    EXPECT_EQ(rowText(1), QStringLiteral("A1||B1|C1"));
    // The first insert pushed C1 into the last column, so there is no room for another.
    expectBox(kCannotInsert);
    EXPECT_FALSE(es.Insert());
}

} // namespace
