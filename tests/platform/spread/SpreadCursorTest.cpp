// The property cursor, cell settings by type, lines and the actions that move
// lines, on a shown grid.
#include "SpreadTestSupport.h"

#include "platform/spread/SpreadTableModel.h"

#include <QClipboard>
#include <QSignalSpy>

using namespace spread;
using spreadtest::ShownGrid;

namespace {

class SpreadCursor : public ShownGrid
{
};

// Without the separation, writing a cell through the cursor would move the
// user's focus (or write where the user stands).
TEST_F(SpreadCursor, WritingThroughTheCursorLeavesTheActiveCellAlone)
{
    grid->setCol(3);
    grid->setRow(4);
    grid->setText(QStringLiteral("abc"));
    EXPECT_EQ(grid->ActiveCol(), 1);
    EXPECT_EQ(grid->ActiveRow(), 1);
    EXPECT_EQ(grid->GetText(3, 4), QStringLiteral("abc"));
    EXPECT_EQ(grid->GetText(1, 1), QString());

    grid->setAction(Action::ActiveCell);
    EXPECT_EQ(grid->ActiveCol(), 3);
    EXPECT_EQ(grid->ActiveRow(), 4);
}

TEST_F(SpreadCursor, BlockModeAndMinusOneReachEveryCellOfTheirRange)
{
    grid->setBlockMode(true);
    grid->setCol(2);
    grid->setRow(2);
    grid->setCol2(3);
    grid->setRow2(4);
    grid->setLock(true);
    grid->setBlockMode(false);
    for (int32_t r = 1; r <= 10; ++r)
        for (int32_t c = 1; c <= 5; ++c) {
            grid->setCol(c);
            grid->setRow(r);
            EXPECT_EQ(grid->Lock(), c >= 2 && c <= 3 && r >= 2 && r <= 4) << c << "," << r;
        }

    grid->setCol(kAll);
    grid->setRow(7);
    grid->setBackColor(rgb(1, 2, 3));
    grid->setCol(5);
    EXPECT_EQ(grid->BackColor(), rgb(1, 2, 3));
    grid->setRow(6);
    EXPECT_EQ(grid->BackColor(), SysColor::Window);
}

// Without column templates an inserted row would lose the column's cell type,
// list and length limit, and the main grid's material column would turn into
// a plain text cell.
TEST_F(SpreadCursor, InsertedRowsTakeTheFormattingSetForTheWholeColumn)
{
    grid->setCol(2);
    grid->setRow(kAll);
    grid->setCellType(CellType::ComboBox);
    grid->setTypeComboBoxList(QStringLiteral("SUS\tGI\t"));
    grid->setTypeMaxEditLen(7);
    grid->setRow(3);
    grid->setTypeComboBoxCurSel(1);
    grid->setAction(Action::InsertRow);

    grid->setRow(3);
    EXPECT_EQ(grid->CellType(), CellType::ComboBox);
    EXPECT_EQ(grid->TypeComboBoxList(), QStringLiteral("SUS\tGI\t"));
    EXPECT_EQ(grid->TypeMaxEditLen(), 7);
    EXPECT_EQ(grid->TypeComboBoxCurSel(), -1);
    grid->setRow(4);
    EXPECT_EQ(grid->TypeComboBoxCurSel(), 1);
    EXPECT_EQ(grid->Text(), QStringLiteral("GI"));
}

// A list that is set up while it has no rows and filled later (the print
// dialog's systems): without this, the rows added later came without the
// columns' locks and limits, and every cell of the list could be typed into.
TEST_F(SpreadCursor, ColumnSettingsMadeWhileTheGridHasNoRowsReachTheRowsAddedLater)
{
    grid->setMaxRows(0);
    for (int32_t c = 1; c <= 2; ++c) {
        grid->setCol(c);
        grid->setRow(kAll);
        grid->setLock(c == 1);
        grid->setTypeMaxEditLen(c == 1 ? 255 : 5);
    }
    grid->setMaxRows(2);
    for (int32_t r = 1; r <= 2; ++r) {
        grid->setRow(r);
        grid->setCol(1);
        EXPECT_TRUE(grid->Lock()) << r;
        grid->setCol(2);
        EXPECT_FALSE(grid->Lock()) << r;
        EXPECT_EQ(grid->TypeMaxEditLen(), 5) << r;
    }
}

TEST_F(SpreadCursor, ComboCellsKeepTextAndSelectedEntryTogether)
{
    grid->setCol(1);
    grid->setRow(1);
    grid->setCellType(CellType::ComboBox);
    grid->setTypeComboBoxList(QStringLiteral("定圧法\t等速度法\t"));
    EXPECT_EQ(grid->TypeComboBoxCount(), 2);
    grid->setTypeComboBoxCurSel(1);
    EXPECT_EQ(grid->Text(), QStringLiteral("等速度法"));
    grid->setText(QStringLiteral("定圧法"));
    EXPECT_EQ(grid->TypeComboBoxCurSel(), 0);
    grid->setText(QStringLiteral("other"));
    EXPECT_EQ(grid->TypeComboBoxCurSel(), -1);
    EXPECT_EQ(grid->Text(), QString());
}

TEST_F(SpreadCursor, CheckBoxValueIsZeroOrOne)
{
    grid->setCol(2);
    grid->setRow(2);
    grid->setCellType(CellType::CheckBox);
    EXPECT_EQ(grid->Value(), QStringLiteral("0"));
    grid->setValue(QStringLiteral("1"));
    EXPECT_EQ(grid->Value(), QStringLiteral("1"));
    grid->setText(QStringLiteral("0"));
    EXPECT_EQ(grid->Value(), QStringLiteral("0"));
}

struct LineMoveCase
{
    const char *name;
    int16_t action;
    // Texts of rows 1..5 of column 1 afterwards ("" empty), from "r1".."r5".
    const char *expected[5];
    int32_t itemDataOfRow2;
};

void PrintTo(const LineMoveCase &c, std::ostream *os)
{
    *os << c.name;
}

class SpreadLineMoves : public ShownGrid, public ::testing::WithParamInterface<LineMoveCase>
{
};

// Without keeping the count, deleting a row would shrink the grid and the
// program's fixed row numbers (detail row r = grid row r) would break.
TEST_P(SpreadLineMoves, RowActionsKeepTheRowCountAndMoveWholeRows)
{
    grid->setMaxRows(5);
    for (int32_t r = 1; r <= 5; ++r) {
        grid->SetText(1, r, QStringLiteral("r%1").arg(r));
        grid->SetRowItemData(r, 100 + r);
    }
    grid->setRowHeight(5, 600);
    grid->setCol(1);
    grid->setRow(2);
    grid->setAction(GetParam().action);

    EXPECT_EQ(grid->MaxRows(), 5);
    for (int32_t r = 1; r <= 5; ++r)
        EXPECT_EQ(grid->GetText(1, r), QString::fromUtf8(GetParam().expected[r - 1])) << "row " << r;
    EXPECT_EQ(grid->GetRowItemData(2), GetParam().itemDataOfRow2);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, SpreadLineMoves,
    ::testing::Values(LineMoveCase{"DeleteRow", Action::DeleteRow, {"r1", "r3", "r4", "r5", ""}, 103},
                      LineMoveCase{"InsertRow", Action::InsertRow, {"r1", "", "r2", "r3", "r4"}, 0}),
    [](const auto &param) { return std::string(param.param.name); });

TEST_F(SpreadCursor, ClipboardCopyWritesTheSelectedBlockAsTabAndCrLfText)
{
    grid->SetText(2, 3, QStringLiteral("a"));
    grid->SetText(3, 3, QStringLiteral("b"));
    grid->SetText(2, 4, QStringLiteral("c"));
    grid->SetSelection(2, 3, 3, 4);
    grid->setAction(Action::ClipboardCopy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a\tb\r\nc\t\r\n"));

    // Whole rows: every column of the selected rows.
    grid->SetSelection(kAll, 3, kAll, 3);
    grid->setAction(Action::ClipboardCopy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("\ta\tb\t\t\r\n"));
}

// With redrawing off the view must hear nothing until it is back on, or a
// full redisplay of 300 rows repaints thousands of times.
TEST_F(SpreadCursor, NoViewUpdateWhileRedrawingIsOff)
{
    auto *model = grid->view()->model();
    QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
    grid->setReDraw(false);
    grid->setCol(kAll);
    grid->setRow(kAll);
    grid->setText(QStringLiteral("x"));
    grid->setCol(2);
    grid->setRow(2);
    grid->setLock(true);
    EXPECT_EQ(changes.count(), 0);
    grid->setReDraw(true);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(model->data(model->index(4, 4)).toString(), QStringLiteral("x"));
}

TEST_F(SpreadCursor, HiddenLinesAreSkippedByTheArrowKeysAndHaveNoPosition)
{
    grid->setColHidden(2, true);
    grid->setRowHidden(2, true);
    int32_t x, y, w, h;
    EXPECT_FALSE(grid->GetCellPos(2, 1, x, y, w, h));
    EXPECT_FALSE(grid->GetCellPos(1, 2, x, y, w, h));
    EXPECT_TRUE(grid->ColHidden(2));

    key(Qt::Key_Right);
    EXPECT_EQ(grid->ActiveCol(), 3);
    key(Qt::Key_Down);
    EXPECT_EQ(grid->ActiveRow(), 3);

    // Hidden lines move with their neighbours.
    grid->setRow(1);
    grid->setAction(Action::InsertRow);
    EXPECT_TRUE(grid->RowHidden(3));
    EXPECT_FALSE(grid->RowHidden(2));
}

} // namespace

namespace {

TEST_F(SpreadCursor, ClipboardPasteFillsUnlockedCellsFromTheSelectionsCorner)
{
    grid->setCol(3);
    grid->setRow(2);
    grid->setLock(true);
    grid->SetText(3, 2, QStringLiteral("kept"));
    QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\r\nc\r\n"));
    grid->SetSelection(2, 2, 2, 2);
    grid->setAction(Action::ClipboardPaste);
    EXPECT_EQ(grid->GetText(2, 2), QStringLiteral("a"));
    EXPECT_EQ(grid->GetText(3, 2), QStringLiteral("kept"));
    EXPECT_EQ(grid->GetText(2, 3), QStringLiteral("c"));
    EXPECT_EQ(grid->GetText(2, 4), QString()); // the final CR LF adds no line
}

TEST_F(SpreadCursor, ClearResetsCellsToTheirColumnsFormattingAndClearTextOnlyEmptiesThem)
{
    grid->setCol(2);
    grid->setRow(kAll);
    grid->setTypeHAlign(HAlign::Right);
    grid->setRow(3);
    grid->setText(QStringLiteral("x"));
    grid->setLock(true);
    grid->setAction(Action::ClearText);
    EXPECT_EQ(grid->Text(), QString());
    EXPECT_TRUE(grid->Lock());
    grid->setText(QStringLiteral("y"));
    grid->setAction(Action::Clear);
    EXPECT_EQ(grid->Text(), QString());
    EXPECT_FALSE(grid->Lock());
    EXPECT_EQ(grid->TypeHAlign(), HAlign::Right);
}

TEST_F(SpreadCursor, RowHeadersNumberFromTheStartingNumberUnlessTheyHaveACaption)
{
    grid->setStartingRowNumber(201);
    auto *model = grid->view()->model();
    EXPECT_EQ(model->headerData(0, Qt::Vertical).toString(), QStringLiteral("201"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("C"));
    grid->SetText(0, 2, QStringLiteral("下段の表示"));
    EXPECT_EQ(model->headerData(1, Qt::Vertical).toString(), QStringLiteral("下段の表示"));
}

} // namespace
