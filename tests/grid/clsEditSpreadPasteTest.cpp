// Paste: the object's own block of cells and whole rows, text from other
// programs, locked cells, the shape rules and the end of the grid.
#include "EditSpreadTestSupport.h"

#include <QMimeData>

using namespace spread;
using editspreadtest::EditSpreadGrid;

namespace {

const QString kShape = QStringLiteral("コピー先の内容と形式が異なるため貼り付けできません。");
const QString kCannotAdd = QStringLiteral("これ以上追加できません。");
const QString kPosition = QStringLiteral("その位置に貼り付けることはできません。");

class EditSpreadPaste : public EditSpreadGrid
{
protected:
    // Copies the block of 3 columns by 2 rows A1:C2.
    void copyBlock()
    {
        fillRows(1, 2);
        selectCells(1, 1, 3, 2);
        es.Copy();
        events.clear();
    }
    struct Selection
    {
        int32_t col, row, col2, row2;
    };
    Selection selection() const
    {
        return {grid->SelBlockCol(), grid->SelBlockRow(), grid->SelBlockCol2(), grid->SelBlockRow2()};
    }
};

struct BlockCase
{
    const char *name;
    int32_t c1, r1, c2, r2; // selection
    QString message;        // shown instead of (or after) pasting
    bool result;
    QStringList rows5to8; // texts afterwards
};

void PrintTo(const BlockCase &c, std::ostream *os)
{
    *os << c.name;
}

class PasteOfABlock : public EditSpreadPaste, public ::testing::WithParamInterface<BlockCase>
{
};

// A block lands with the single selected cell as its top-left corner, or
// fills a selection of its own shape; any other selection is refused
// before anything is written.
TEST_P(PasteOfABlock, WritesTheBlockWhereTheSelectionAllows)
{
    const BlockCase &c = GetParam();
    copyBlock();
    selectCells(c.c1, c.r1, c.c2, c.r2);
    if (!c.message.isEmpty())
        expectBox(c.message);
    EXPECT_EQ(ownerPaste(), c.result);
    QStringList rows;
    for (int32_t r = 5; r <= 8; ++r)
        rows << rowText(r);
    EXPECT_EQ(rows, c.rows5to8);
    EXPECT_TRUE(grid->ReDraw());
}

const QStringList kEmpty{QStringLiteral("|||"), QStringLiteral("|||"), QStringLiteral("|||"),
                         QStringLiteral("|||")};

INSTANTIATE_TEST_SUITE_P(
    Cases, PasteOfABlock,
    ::testing::Values(BlockCase{"OntoOneCell",
                                1,
                                5,
                                1,
                                5,
                                QString(),
                                true,
                                {QStringLiteral("A1|B1|C1|"), QStringLiteral("A2|B2|C2|"),
                                 QStringLiteral("|||"), QStringLiteral("|||")}},
                      BlockCase{"OntoOneCellAtAnotherColumn",
                                2,
                                6,
                                2,
                                6,
                                QString(),
                                true,
                                {QStringLiteral("|||"), QStringLiteral("|A1|B1|C1"),
                                 QStringLiteral("|A2|B2|C2"), QStringLiteral("|||")}},
                      BlockCase{"OntoASelectionOfItsShape",
                                2,
                                7,
                                4,
                                8,
                                QString(),
                                true,
                                {QStringLiteral("|||"), QStringLiteral("|||"), QStringLiteral("|A1|B1|C1"),
                                 QStringLiteral("|A2|B2|C2")}},
                      BlockCase{"RefusedOntoThreeByThree", 1, 5, 3, 7, kShape, false, kEmpty},
                      // Columns past the last are skipped silently; rows past the last
                      // end the paste with the message.
                      BlockCase{"PastTheLastColumnAndRow",
                                3,
                                8,
                                3,
                                8,
                                kCannotAdd,
                                true,
                                {QStringLiteral("|||"), QStringLiteral("|||"), QStringLiteral("|||"),
                                 QStringLiteral("||A1|B1")}}),
    [](const ::testing::TestParamInfo<BlockCase> &param) { return std::string(param.param.name); });

TEST_F(EditSpreadPaste, ABlockIsRefusedOntoWholeRowsOfAnotherWidth)
{
    copyBlock();
    selectRows(5, 6);
    EXPECT_EQ(selection().col, -1);
    expectBox(kShape);
    EXPECT_FALSE(ownerPaste());
}

TEST_F(EditSpreadPaste, APastedBlockIsSelectedAndEachCellIsCommittedThroughTheOwner)
{
    copyBlock();
    clickCell(2, 5);
    EXPECT_TRUE(ownerPaste());
    EXPECT_EQ(selection().col, 2);
    EXPECT_EQ(selection().row, 5);
    EXPECT_EQ(selection().col2, 4);
    EXPECT_EQ(selection().row2, 6);
    EXPECT_EQ(
        events.mid(0, 4),
        (QStringList{QStringLiteral("BeforePasteCell(2,5,0,0)"), QStringLiteral("AfterPasteCell(2,5)"),
                     QStringLiteral("BeforePasteCell(3,5,1,0)"), QStringLiteral("AfterPasteCell(3,5)")}));
    EXPECT_EQ(events.filter(QStringLiteral("AfterPasteCell")).size(), 6);
    // A block has no per-line item data, but the owner hears of each line.
    EXPECT_TRUE(events.filter(QStringLiteral("PasteItemData")).isEmpty());
    EXPECT_TRUE(events.contains(QStringLiteral("PasteExtData(5,)")));
    EXPECT_TRUE(events.contains(QStringLiteral("PasteExtData(6,)")));
    EXPECT_EQ(grid->ActiveCol(), 2);
    EXPECT_EQ(grid->ActiveRow(), 5);
}

// Text from another program is split at line ends and TABs; a short line
// empties the cells it does not reach, and the final line end adds no row.
TEST_F(EditSpreadPaste, ClipboardTextFillsABlockAndEmptiesCellsThatAShortLineMisses)
{
    const struct
    {
        const char *name;
        QString text;
    } cases[] = {
        {"lines ended by CR LF", QStringLiteral("a\tb\r\nc\r\n")},
        {"lines ended by LF alone", QStringLiteral("a\tb\nc\n")},
        // Without it "b\rc" went into one cell, its second line hidden.
        {"lines ended by CR alone", QStringLiteral("a\tb\rc\r")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fillRows(1, 8);
        events.clear();
        QGuiApplication::clipboard()->setText(c.text);
        clickCell(2, 3);
        EXPECT_TRUE(es.IsPaste());
        EXPECT_TRUE(ownerPaste());
        EXPECT_EQ(rowText(3), QStringLiteral("A3|a|b|D3"));
        EXPECT_EQ(rowText(4), QStringLiteral("A4|c||D4"));
        EXPECT_EQ(rowText(5), QStringLiteral("A5|B5|C5|D5"));
        EXPECT_TRUE(events.contains(QStringLiteral("BeforePasteCell(3,4,1,1)")));
        EXPECT_TRUE(events.contains(QStringLiteral("AfterPasteCell(3,4)")));
        EXPECT_EQ(es.Count, 2);
        EXPECT_EQ(es.Count2, 2);
        EXPECT_EQ(es.GetCellType(1, 1), 0); // no field there
        EXPECT_EQ(es.GetCellType(0, 1), CellType::Edit);
        EXPECT_FALSE(es.EqualBuffer()); // still the last copy's text that counts
    }
}

// A block of rows from another program goes through the check of typed
// text: characters the file cannot hold are left out, a text cell's byte
// limit cuts, and the owner is told once which cells were changed. Without
// it they were stored as "?" or cut with no word.
TEST_F(EditSpreadPaste, PastedTextsThatTheFileCannotHoldAreChangedAndListed)
{
    fillRows(1, 8);
    grid->setCol(3);
    grid->setRow(4);
    grid->setTypeMaxEditLen(4);
    events.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("系😀統\t𠮷x\r\n¥1\t漢字漢\r\n"));
    clickCell(2, 3);
    expectBox(QStringLiteral("貼り付けた次の値は、そのままでは保存できないため変更しました。\n\n"
                             "3 行 2 列: 「😀」を除きました\n"
                             "3 行 3 列: 「𠮷」を除きました\n"
                             "4 行 2 列: 「¥」を除きました\n"
                             "4 行 3 列: 4 バイトで切り捨てました"));
    EXPECT_TRUE(ownerPaste());
    EXPECT_EQ(rowText(3), QStringLiteral("A3|系統|x|D3"));
    EXPECT_EQ(rowText(4), QStringLiteral("A4|1|漢字|D4"));
    EXPECT_TRUE(events.contains(QStringLiteral("AfterPasteCell(3,4)"))) << "the owner commits the changed text";
}

// A number cell takes a pasted text as its keys typed one by one: full-width
// digits, signs and point are numbers, grouping and blanks around go. A text
// that gives no number of the cell, or more characters than it takes, is not
// pasted and the cells are listed. Without it "３５００" was cut to its 7
// bytes and stored as 350, "3,500" read as 3.
TEST_F(EditSpreadPaste, NumberCellsTakeAPastedNumberAsTypedOrNothing)
{
    // Column 2 takes whole numbers of up to 7 characters, column 3 signed
    // decimals; columns 1 and 4 take text.
    es.NumberCell = [](int32_t col, int32_t) -> std::optional<clsEditSpread::NumberEntry> {
        if (col == 2)
            return clsEditSpread::NumberEntry{QStringLiteral("#####0"), 0, 999999};
        if (col == 3)
            return clsEditSpread::NumberEntry{QStringLiteral("###0.00"), -999.99, 9999.99};
        return std::nullopt;
    };
    for (int32_t c = 1; c <= 4; ++c) {
        grid->setCol(c);
        grid->setRow(-1);
        grid->setTypeMaxEditLen(7);
    }
    const struct
    {
        const char *name;
        QString pasted; // into columns 1 to 4 of row 2
        QString row2;
        QString refused; // the list of the message, "" for none
        QString outOfRange = {}; // the list of the range message, "" for none
    } cases[] = {
        {"full-width digits",
         QStringLiteral("ＡＢ\t３５００\t－１．５\tx"),
         QStringLiteral("ＡＢ|3500|-1.5|x"),
         {}},
        {"five full-width digits are ten bytes",
         QStringLiteral("\t１２０００\t１２．３４"),
         QStringLiteral("|12000|12.34|D2"),
         {}},
        {"digit grouping and blanks around",
         QStringLiteral("\t 3,500 \t　１，２３４．５　"),
         QStringLiteral("|3500|1234.5|D2"),
         {}},
        {"too many digits for the cell", QStringLiteral("\t12345678\t1"), QStringLiteral("|B2|1|D2"),
         QStringLiteral("2 行 2 列: 「12345678」")},
        {"no number", QStringLiteral("\tabc\t1.2.3"), QStringLiteral("|B2|C2|D2"),
         QStringLiteral("2 行 2 列: 「abc」\n2 行 3 列: 「1.2.3」")},
        {"a sign or a point the cell has no room for, and an emptied cell", QStringLiteral("\t-5\t\n\t12.5"),
         QStringLiteral("|B2||D2"), QStringLiteral("2 行 2 列: 「-5」\n3 行 2 列: 「12.5」")},
        {"grouping by three before the point",
         QStringLiteral("\t1,200\t1,234.5"),
         QStringLiteral("|1200|1234.5|D2"),
         {}},
        {"commas that group no three digits", QStringLiteral("\t3,00\t3.500,5"), QStringLiteral("|B2|C2|D2"),
         QStringLiteral("2 行 2 列: 「3,00」\n2 行 3 列: 「3.500,5」")},
        // Typing could not give these: the key filter refuses the digit that
        // leaves the range. Taken, they were put back on commit without a word.
        {"numbers out of range, refused with the range",
         QStringLiteral("\t1000000\t12,345.5"),
         QStringLiteral("|B2|C2|D2"),
         {},
         QStringLiteral("2 行 2 列: 「1000000」（0～999999）\n2 行 3 列: 「12,345.5」（-999.99～9999.99）")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fillRows(1, 8);
        events.clear();
        QGuiApplication::clipboard()->setText(c.pasted);
        clickCell(1, 2);
        if (!c.refused.isEmpty())
            expectBox(QStringLiteral(
                          "貼り付けた次の値は、セルに入る数値として読めないため（数字以外の文字、"
                          "使えない符号や小数点、桁数の超過）、貼り付けませんでした。\nこれらのセルは元の"
                          "ままです。値を確かめてから、もう一度貼り付けてください。\n\n") +
                      c.refused);
        if (!c.outOfRange.isEmpty())
            expectBox(QStringLiteral(
                          "貼り付けた次の値は、セルに入力できる範囲の外にあるため、貼り付けませんでした。\n"
                          "これらのセルは元のままです。\n\n") +
                      c.outOfRange);
        EXPECT_TRUE(ownerPaste());
        EXPECT_EQ(rowText(2), c.row2);
        EXPECT_EQ(events.contains(QStringLiteral("AfterPasteCell(2,2)")),
                  c.refused.isEmpty() && c.outOfRange.isEmpty())
            << "a refused cell is not committed";
    }
}

// Clipboard text far larger than the grid: the buffer holds only the cells
// that land inside the grid, so that the paste costs no more than the grid
// does, while the shape and the end-of-grid message stay those of the whole
// text. Without it one line of 200 fields and 200 lines made a buffer of
// 200 x 200 cells (3,000 x 3,000 took 7 s and 1.6 GB, larger ones ran out
// of memory).
TEST_F(EditSpreadPaste, ClipboardTextIsHeldOnlyAsFarAsTheGridReaches)
{
    QStringList lines;
    QStringList wide;
    for (int32_t f = 1; f <= 200; ++f)
        wide << QStringLiteral("w%1").arg(f);
    lines << wide.join(QLatin1Char('\t'));
    for (int32_t t = 2; t <= 200; ++t)
        lines << QStringLiteral("r%1").arg(t);
    QGuiApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")));
    clickCell(3, 7);
    expectBox(kCannotAdd);
    EXPECT_TRUE(ownerPaste());
    EXPECT_EQ(rowText(7), QStringLiteral("||w1|w2"));
    EXPECT_EQ(rowText(8), QStringLiteral("||r2|"));
    EXPECT_EQ(es.Count, 200);
    EXPECT_EQ(es.Count2, 200);
    // Rows 7 and 8, columns 3 and 4 of the grid.
    EXPECT_EQ(es.GetText(1, 1), QString());
    EXPECT_EQ(es.GetText(1, 0), QStringLiteral("w2"));
    EXPECT_EQ(es.GetText(2, 0), QString()) << "column 5 lies beyond the grid";
    EXPECT_EQ(es.GetText(0, 2), QString()) << "row 9 lies beyond the grid";
}

// Locked cells keep their text on a text paste; the owner hears the
// question but no commit.
TEST_F(EditSpreadPaste, LockedCellsAreSkippedByATextPasteAfterBeforePasteCell)
{
    fillRows(5, 5);
    setLock(2, 5, true);
    QGuiApplication::clipboard()->setText(QStringLiteral("p\tq\tr"));
    clickCell(1, 5);
    EXPECT_TRUE(ownerPaste());
    EXPECT_EQ(rowText(5), QStringLiteral("p|B5|r|D5"));
    EXPECT_TRUE(events.contains(QStringLiteral("BeforePasteCell(2,5,1,0)")));
    EXPECT_FALSE(events.contains(QStringLiteral("AfterPasteCell(2,5)")));
    EXPECT_TRUE(events.contains(QStringLiteral("AfterPasteCell(3,5)")));
}

// Own whole rows go in front of the target row, with the owner's data of
// each line, in the order the owners rely on.
TEST_F(EditSpreadPaste, WholeRowsArePastedInFrontOfTheTargetRow)
{
    fillRows(1, 4);
    grid->SetRowItemData(1, 11);
    grid->SetRowItemData(2, 12);
    selectRows(1, 2);
    es.Copy();
    events.clear();

    clickCell(3, 4);
    EXPECT_TRUE(ownerPaste());
    EXPECT_FALSE(es.PasteTextOnly); // whole cells
    EXPECT_EQ(rowText(4), QStringLiteral("A1|B1|C1|D1"));
    EXPECT_EQ(rowText(5), QStringLiteral("A2|B2|C2|D2"));
    EXPECT_EQ(rowText(6), QStringLiteral("A4|B4|C4|D4"));
    EXPECT_EQ(grid->GetRowItemData(4), 11);
    EXPECT_EQ(grid->GetRowItemData(5), 12);
    QStringList expected;
    for (int32_t i = 0; i < 2; ++i) {
        const int32_t row = 4 + i;
        expected << QStringLiteral("BeforeInsert(8)") << QStringLiteral("AfterInsert(%1)").arg(row);
        for (int32_t col = 1; col <= 4; ++col)
            expected << QStringLiteral("BeforePasteCell(%1,%2,%3,%4)").arg(col).arg(row).arg(col - 1).arg(i)
                     << QStringLiteral("AfterPasteCell(%1,%2)").arg(col).arg(row);
        expected << QStringLiteral("PasteItemData(%1,%2)").arg(row).arg(11 + i)
                 << QStringLiteral("PasteExtData(%1,ext%2)").arg(row).arg(1 + i);
    }
    EXPECT_EQ(events, expected);
    EXPECT_EQ(selection().col, -1);
    EXPECT_EQ(selection().row, 4);
    EXPECT_EQ(selection().row2, 5);
}

TEST_F(EditSpreadPaste, WholeRowsReplaceTheSameNumberOfSelectedRowsWithoutAQuestion)
{
    fillRows(1, 4);
    selectRows(1, 2);
    es.Copy();
    events.clear();

    selectRows(3, 5);
    expectBox(kShape);
    EXPECT_FALSE(ownerPaste());
    EXPECT_TRUE(events.isEmpty());

    selectRows(3, 4);
    EXPECT_TRUE(ownerPaste());
    EXPECT_EQ(rowText(3), QStringLiteral("A1|B1|C1|D1"));
    EXPECT_EQ(rowText(4), QStringLiteral("A2|B2|C2|D2"));
    EXPECT_EQ(rowText(5), QStringLiteral("|||"));
    EXPECT_EQ(events.mid(0, 7),
              (QStringList{QStringLiteral("DeleteCheck(3)"), QStringLiteral("DeleteCheck(4)"),
                           // Delete's own pre-check runs, its answer is not asked for
                           QStringLiteral("DeleteCheck(3)"), QStringLiteral("BeforeDelete(3)"),
                           QStringLiteral("AfterDelete(3)"), QStringLiteral("BeforeDelete(3)"),
                           QStringLiteral("AfterDelete(3)")}));
}

// No row may fall off the end: a paste of whole rows stops at a last row
// that holds data, keeping what it pasted before.
TEST_F(EditSpreadPaste, WholeRowsStopWhenTheLastRowHoldsData)
{
    fillRows(1, 2);
    selectRows(1, 2);
    es.Copy();
    fillRows(7, 7);
    events.clear();

    clickCell(1, 4);
    expectBox(kCannotAdd);
    EXPECT_TRUE(ownerPaste()); // the checks passed, the first row went in
    EXPECT_EQ(rowText(4), QStringLiteral("A1|B1|C1|D1"));
    EXPECT_EQ(rowText(8), QStringLiteral("A7|B7|C7|D7"));
    EXPECT_EQ(events.filter(QStringLiteral("AfterInsert")), QStringList{QStringLiteral("AfterInsert(4)")});
}

// Once another program changed the clipboard, buffered whole rows must not
// be pasted: the new text goes in as a block and replaces the buffer.
TEST_F(EditSpreadPaste, ForeignTextWinsOverBufferedWholeRows)
{
    fillRows(1, 2);
    selectRows(1, 2);
    es.Copy();
    QGuiApplication::clipboard()->setText(QStringLiteral("x\ty"));
    events.clear();

    clickCell(2, 6);
    EXPECT_TRUE(ownerPaste());
    EXPECT_EQ(rowText(6), QStringLiteral("|x|y|"));
    EXPECT_EQ(rowText(7), QStringLiteral("|||"));
    EXPECT_EQ(es.BufType(), 0);
    EXPECT_EQ(es.Count, 1);
    EXPECT_TRUE(events.filter(QStringLiteral("Insert")).isEmpty());
    EXPECT_TRUE(events.contains(QStringLiteral("PasteExtData(6,)")));
}

TEST_F(EditSpreadPaste, IsPasteLooksAtTheClipboardOrTheBufferAsTheSwitchesSay)
{
    fillRows(1, 1);
    clickCell(1, 1);
    es.Copy();
    ASSERT_EQ(es.Count, 1);

    QGuiApplication::clipboard()->setText(QString());
    EXPECT_FALSE(es.IsPaste()); // text switches: an empty clipboard has nothing, whatever the buffer
    es.PasteTextOnly = false;
    EXPECT_TRUE(es.IsPaste()); // buffer switches: the buffer counts
    es.Clear();
    EXPECT_FALSE(es.IsPaste());
    EXPECT_FALSE(es.Paste());
}

// With the text switches a clipboard without text has nothing to paste,
// whatever the buffer holds: no message, nothing written.
TEST_F(EditSpreadPaste, AClipboardWithoutTextPastesNothingWithTheTextSwitches)
{
    copyBlock();
    auto *mime = new QMimeData;
    mime->setData(QStringLiteral("application/octet-stream"), QByteArray("x"));
    QGuiApplication::clipboard()->setMimeData(mime);
    clickCell(1, 5);
    EXPECT_FALSE(es.IsPaste());
    EXPECT_FALSE(es.Paste());
    EXPECT_EQ(rowText(5), QStringLiteral("|||"));
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(EditSpreadPaste, WithoutAllowDifferDestPosABlockStaysInItsColumns)
{
    copyBlock();
    es.AllowDifferDestPos = false;
    es.PasteTextOnly = true;
    clickCell(2, 5);
    expectBox(kPosition);
    EXPECT_FALSE(es.Paste());
    EXPECT_EQ(rowText(5), QStringLiteral("|||"));

    clickCell(1, 5);
    EXPECT_TRUE(es.Paste());
    EXPECT_EQ(rowText(5), QStringLiteral("A1|B1|C1|"));
}

// A whole-cell paste carries the cell's type, settings, colours and lock,
// unless the switches keep the destination's lock or skip locked cells.
TEST_F(EditSpreadPaste, WholeCellsCarryTypeColoursAndLockAsTheSwitchesSay)
{
    fillRows(1, 1);
    grid->setCol(2);
    grid->setRow(1);
    grid->setLock(true);
    grid->setBackColor(rgb(10, 20, 30));
    grid->setCol(3);
    grid->setCellType(CellType::ComboBox);
    grid->setTypeComboBoxList(QStringLiteral("x\ty"));
    grid->setTypeComboBoxCurSel(1);
    grid->setCol(4);
    grid->setCellType(CellType::CheckBox);
    grid->setValue(QStringLiteral("1"));
    selectRows(1, 1);
    es.Copy();

    struct Case
    {
        const char *name;
        bool lockPasteCancel, lockedBufPasteCancel;
        bool lockAfter;
        QString textAfter;
    };
    const Case cases[] = {
        {"everything", false, false, true, QStringLiteral("B1")},
        {"the destination keeps its lock", true, false, false, QStringLiteral("B1")},
        {"locked buffered cells are left out", false, true, false, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        es.LockPasteCancel = c.lockPasteCancel;
        es.LockedBufPasteCancel = c.lockedBufPasteCancel;
        clickCell(1, 3);
        ASSERT_TRUE(ownerPaste());
        const SpreadCell &b = grid->data().cell(2, 3);
        EXPECT_EQ(b.lock, c.lockAfter);
        EXPECT_EQ(b.text, c.textAfter);
        if (!c.lockedBufPasteCancel) {
            EXPECT_EQ(b.backColor, rgb(10, 20, 30));
        }
        EXPECT_EQ(grid->data().cell(3, 3).cellType, CellType::ComboBox);
        EXPECT_EQ(grid->data().cell(3, 3).comboCurSel, 1);
        EXPECT_EQ(grid->data().cell(3, 3).text, QStringLiteral("y"));
        EXPECT_EQ(grid->data().cell(4, 3).cellType, CellType::CheckBox);
        EXPECT_EQ(grid->data().cell(4, 3).text, QStringLiteral("1"));
        // Clear the pasted row for the next case.
        grid->setCol(3);
        grid->setRow(3);
        grid->setAction(Action::DeleteRow);
    }
}

} // namespace

namespace {

// Column buffers run the same road turned on its side: a copied column goes
// in front of the target column, cell by cell down the rows.
TEST_F(EditSpreadPaste, WholeColumnsArePastedInFrontOfTheTargetColumnInOperationModeTwo)
{
    fillRows(1, 2);
    for (int32_t r = 1; r <= 2; ++r)
        grid->SetText(4, r, QString());
    grid->SetColItemData(1, 21);
    es.setOperationMode(2);
    clickCell(1, 2); // one cell stands for its column
    es.Copy();
    ASSERT_EQ(es.BufType(), 2);
    events.clear();

    clickCell(3, 1);
    EXPECT_TRUE(ownerPaste());
    EXPECT_EQ(rowText(1), QStringLiteral("A1|B1|A1|C1"));
    EXPECT_EQ(rowText(2), QStringLiteral("A2|B2|A2|C2"));
    EXPECT_EQ(grid->GetColItemData(3), 21);
    EXPECT_EQ(
        events.mid(0, 4),
        (QStringList{QStringLiteral("BeforeInsert(4)"), QStringLiteral("AfterInsert(3)"),
                     QStringLiteral("BeforePasteCell(3,1,0,0)"), QStringLiteral("AfterPasteCell(3,1)")}));
    EXPECT_EQ(events.mid(events.size() - 2),
              (QStringList{QStringLiteral("PasteItemData(3,21)"), QStringLiteral("PasteExtData(3,ext1)")}));
    EXPECT_EQ(grid->SelBlockCol(), 3);
    EXPECT_EQ(grid->SelBlockCol2(), 3);
    EXPECT_EQ(grid->SelBlockRow(), -1);
}

} // namespace
