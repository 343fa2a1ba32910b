// Whole rows of the detail grid copied, inserted, pasted and deleted
// through the grid editing object and the main window's handlers: the
// project's rows stay in step with the grid.
#include "shell/MainWindowFixture.h"

#include <QStringList>

namespace {

using namespace shelltest;

class WholeRows : public FourDuctRowsTest
{
};

// Inserting opens empty positions in the project where the grid opened
// empty rows; without it the rows below would pair with the wrong records.
TEST_F(WholeRows, InsertOpensEmptyRowsInTheProjectToo)
{
    selectRows(2, 3);
    ASSERT_TRUE(form->clsesKeitouMeisai->Insert());
    EXPECT_EQ(rowsOf(b, 6), QStringLiteral("1/100 - - 1/200 1/300 1/400"));
    EXPECT_EQ(cell(C::Fuuryou, 4), QStringLiteral("200"));
    EXPECT_EQ(cell(C::Fuuryou, 2), QString());
}

// Copied rows carry their project data; pasted as whole rows they are
// inserted in front of the active row with all of it; the rows below move
// down.
TEST_F(WholeRows, CopiedRowsPastedAsWholeRowsCarryTheirData)
{
    selectRows(1, 2);
    form->clsesKeitouMeisai->Copy();
    clickCell(C::Name, 4);
    {
        // The grid's own copy of whole rows pastes whole cells.
        form->clsesKeitouMeisai->PasteTextOnly = false;
        form->clsesKeitouMeisai->LockCellPasteCancel = false;
        ASSERT_TRUE(form->clsesKeitouMeisai->Paste());
    }
    EXPECT_EQ(rowsOf(b, 6), QStringLiteral("1/100 1/200 1/300 1/100 1/200 1/400"));
    EXPECT_EQ(b->Teikou(1, 4), b->Teikou(1, 1));
    EXPECT_EQ(cell(C::Fuuryou, 5), QStringLiteral("200"));
}

// Deleting whole rows removes them from the project; the row that moves up
// into the first deleted position takes the section marks of the row above
// when it has none, so it joins that section instead of standing unmarked.
TEST_F(WholeRows, DeletedRowsLeaveTheProjectAndTheNextRowKeepsTheSection)
{
    enter(C::KukanStart, 1, QStringLiteral("A"));
    enter(C::KukanEnd, 1, QStringLiteral("B"));
    enter(C::KukanStart, 3, QStringLiteral("C"));
    enter(C::KukanEnd, 3, QStringLiteral("D"));
    ASSERT_EQ(b->KukanStart(1, 4), QStringLiteral("C"));
    b->setKukanStart(1, 4, QString());
    b->setKukanEnd(1, 4, QString());
    form->ZentaiKoushin();

    selectRows(3, 3);
    form->DeleteMeisaiRows(false, 3, true);
    EXPECT_EQ(rowsOf(b, 4), QStringLiteral("1/100 1/200 1/400 -"));
    EXPECT_EQ(b->KukanStart(1, 3), QStringLiteral("A"));
    EXPECT_EQ(b->KukanEnd(1, 3), QStringLiteral("B"));
    EXPECT_EQ(cell(C::KukanStart, 3), QString());
    EXPECT_EQ(cell(C::Fuuryou, 3), QStringLiteral("400"));
    EXPECT_EQ(form->txtTeikouKei->text().toDouble(), b->KeitouTeikouKei(1));
}

// A selection of whole columns or of the whole sheet names no rows: cutting
// or deleting rows then changes neither the grid nor the project. Without
// this the bounds -1 took row 1 out of the project while the grid still
// showed it.
TEST_F(WholeRows, SelectionsWithoutRowBoundsDeleteNoRows)
{
    const struct
    {
        const char *name;
        int32_t col, col2;
    } selections[] = {{"whole columns", C::Fuuryou, C::Fuuryou}, {"the whole sheet", -1, -1}};
    for (const auto &selection : selections) {
        for (const bool cut : {false, true}) {
            SCOPED_TRACE(std::string(selection.name) + (cut ? ", cut" : ", delete"));
            clickCell(C::Name, 2);
            grid->SetSelection(selection.col, -1, selection.col2, -1);
            ASSERT_LT(grid->SelBlockRow(), 1);
            form->DeleteMeisaiRows(cut, 2, true);
            EXPECT_EQ(rowsOf(b, 5), QStringLiteral("1/100 1/200 1/300 1/400 -"));
            EXPECT_EQ(cell(C::Fuuryou, 1), QStringLiteral("100"));
            EXPECT_EQ(cell(C::Fuuryou, 4), QStringLiteral("400"));
        }
    }
}

// Deleting a block of cells commits each cleared cell as if typed empty: the
// air volume becomes 0 and the row is recalculated; the type name stays.
TEST_F(WholeRows, ClearedCellsAreCommittedAndTheNameStays)
{
    const QString name = cell(C::Name, 1);
    clickCell(C::Name, 1);
    grid->SetSelection(C::Name, 1, C::Fuuryou, 1);
    ASSERT_TRUE(form->clsesKeitouMeisai->Delete(true));
    EXPECT_EQ(cell(C::Name, 1), name);
    EXPECT_EQ(b->Fuuryou(1, 1), 0);
    EXPECT_EQ(cell(C::Fuuryou, 1), QString());
    EXPECT_EQ(cell(C::Fuusoku, 1), QString());
}

} // namespace
