// The grid editing object itself: connection, selection shape, the header
// indicator, the empty-line test, editing a cell and the missing-grid guard.
#include "EditSpreadTestSupport.h"

#include <QComboBox>
#include <QLineEdit>

using namespace spread;
using editspreadtest::EditSpreadGrid;

namespace {

class EditSpreadObject : public EditSpreadGrid
{
};

// Without Connect's header pass the two-line captions written with "|"
// would show the bar; without the corner title the owner's "No" is lost.
TEST_F(EditSpreadObject, ConnectShowsBarsAsLineBreaksAndTheCornerTitle)
{
    spread::Spread other(window.get());
    other.setMaxCols(3);
    other.SetText(1, 0, QStringLiteral("温度|[℃]"));
    other.SetText(2, 0, QStringLiteral("密度"));
    other.SetText(3, 0, QStringLiteral("a|b|c"));
    other.setCol(2);
    other.setRow(5);
    clsEditSpread object;
    object.Connect(&other, QStringLiteral("No"));

    EXPECT_EQ(other.GetText(0, 0), QStringLiteral("No"));
    EXPECT_EQ(other.GetText(1, 0), QStringLiteral("温度\r[℃]"));
    EXPECT_EQ(other.GetText(2, 0), QStringLiteral("密度"));
    EXPECT_EQ(other.GetText(3, 0), QStringLiteral("a\rb\rc"));
    EXPECT_FALSE(other.AutoClipboard());
    EXPECT_EQ(object.Count, 0);
    EXPECT_EQ(object.ConnectedSpread(), &other);
    EXPECT_EQ(object.ss(), &other);
    // The property cursor is back where it was, the colours are the standard ones.
    EXPECT_EQ(other.Col(), 2);
    EXPECT_EQ(other.Row(), 5);
    other.setCol(3);
    other.setRow(7);
    EXPECT_EQ(other.BackColor(), SysColor::Window);
    EXPECT_EQ(other.ForeColor(), SysColor::WindowText);
    EXPECT_EQ(other.LockForeColor(), SysColor::WindowText);
    EXPECT_EQ(other.LockBackColor(), rgb(255, 255, 179));
}

// The owners' command states and cell events depend on the shape of the
// selection the user made.
TEST_F(EditSpreadObject, SelTypeFollowsTheShapeTheUserSelected)
{
    struct Case
    {
        const char *name;
        std::function<void()> select;
        int32_t selType;
    };
    const Case cases[] = {
        {"the active cell alone", [&] { clickCell(2, 3); }, 0},
        {"a block of cells", [&] { selectCells(1, 2, 3, 4); }, 0},
        {"whole rows", [&] { selectRows(2, 4); }, 1},
        {"a whole column", [&] { clickHeader(2, 0); }, 2},
        {"the whole sheet", [&] { clickHeader(0, 0); }, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.select();
        EXPECT_EQ(es.SelType(), c.selType);
    }
}

// EmptyCheck decides whether Insert and Paste may push the last line out;
// a wrong answer loses data or refuses for nothing.
TEST_F(EditSpreadObject, EmptyCheckLooksAtWhatEmptyCheckPosSays)
{
    using Prepare = std::function<void(spread::Spread &)>;
    const auto checkBox = [](const QString &value) {
        return [value](spread::Spread &g) {
            g.setCol(2);
            g.setRow(4);
            g.setCellType(CellType::CheckBox);
            g.setValue(value);
        };
    };
    struct Case
    {
        const char *name;
        int32_t emptyCheckPos;
        Prepare prepare;
        bool empty;
    };
    const Case cases[] = {
        {"a row without text", 0, [](spread::Spread &) {}, true},
        {"a row whose text is only blanks", 0,
         [](spread::Spread &g) { g.SetText(2, 4, QStringLiteral("   ")); }, true},
        {"a row with text", 0, [](spread::Spread &g) { g.SetText(4, 4, QStringLiteral(" x ")); }, false},
        {"a row whose only text lies in a hidden column", 0,
         [](spread::Spread &g) {
             g.SetText(3, 4, QStringLiteral("x"));
             g.setColHidden(3, true);
         },
         true},
        {"a row with a ticked check box", 0, checkBox(QStringLiteral("1")), false},
        {"a row with an unticked check box", 0, checkBox(QStringLiteral("0")), true},
        {"position 2 only, text elsewhere", 2,
         [](spread::Spread &g) { g.SetText(1, 4, QStringLiteral("x")); }, true},
        {"position 2 only, text there", 2, [](spread::Spread &g) { g.SetText(2, 4, QStringLiteral("x")); },
         false},
        {"item data, none", -1, [](spread::Spread &g) { g.SetText(1, 4, QStringLiteral("x")); }, true},
        {"item data, set", -1, [](spread::Spread &g) { g.SetRowItemData(4, 7); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        spread::Spread fresh(window.get());
        fresh.setMaxCols(4);
        fresh.setMaxRows(8);
        clsEditSpread object;
        object.Connect(&fresh, QString());
        object.EmptyCheckPos = c.emptyCheckPos;
        c.prepare(fresh);
        fresh.setCol(1);
        fresh.setRow(1);
        EXPECT_EQ(object.EmptyCheck(4), c.empty);
        EXPECT_EQ(fresh.Col(), 1);
        EXPECT_EQ(fresh.Row(), 1);
    }
}

TEST_F(EditSpreadObject, EmptyCheckLooksAtColumnsInOperationModeTwo)
{
    grid->SetText(3, 8, QStringLiteral("x"));
    es.setOperationMode(2);
    EXPECT_FALSE(es.EmptyCheck(3));
    EXPECT_TRUE(es.EmptyCheck(4));
}

// The indicator marks the header of the active row (or column); a stale
// border would point at the wrong line.
TEST_F(EditSpreadObject, TheIndicatorMovesWithTheActiveCellAndCanBeHidden)
{
    const auto edges = [&](int32_t col, int32_t row) { return grid->data().cell(col, row).borderType; };
    clickCell(1, 1);
    es.SetActiveTitle(2, 3);
    EXPECT_EQ(edges(0, 3), Border::Top | Border::Bottom);
    EXPECT_EQ(grid->data().cell(0, 3).borderColor, SysColor::ButtonHighlight);
    EXPECT_EQ(edges(2, 0), Border::None); // mode 2: rows only

    // Mode 3 draws both at once, at the active cell (1, 1).
    es.setIndicatorMode(3);
    EXPECT_EQ(edges(1, 0), Border::Left | Border::Right);
    EXPECT_EQ(edges(0, 1), Border::Top | Border::Bottom);
    EXPECT_EQ(edges(0, 3), Border::None);
    es.SetActiveTitle(4, 6);
    EXPECT_EQ(edges(1, 0), Border::None);
    EXPECT_EQ(edges(0, 1), Border::None);
    EXPECT_EQ(edges(0, 6), Border::Top | Border::Bottom);
    EXPECT_EQ(edges(4, 0), Border::Left | Border::Right);

    es.SetActiveTitle(-1, 2); // no cell: nothing changes
    EXPECT_EQ(edges(0, 6), Border::Top | Border::Bottom);
    EXPECT_EQ(edges(0, 2), Border::None);

    es.HideIndicator();
    EXPECT_EQ(edges(0, 6), Border::None);
    EXPECT_EQ(edges(4, 0), Border::None);
}

TEST_F(EditSpreadObject, SetActiveCellMovesTheUserAndTheIndicatorButNotTheCursor)
{
    grid->setCol(4);
    grid->setRow(8);
    es.SetActiveCell(3, 5);
    EXPECT_EQ(grid->ActiveCol(), 3);
    EXPECT_EQ(grid->ActiveRow(), 5);
    EXPECT_EQ(grid->data().cell(0, 5).borderType, Border::Top | Border::Bottom);
    EXPECT_EQ(grid->Col(), 4);
    EXPECT_EQ(grid->Row(), 8);
    EXPECT_TRUE(grid->ReDraw());

    // The same cell again: the selection the user made stays.
    selectCells(3, 5, 4, 6);
    es.SetActiveCell(3, 5);
    EXPECT_EQ(grid->SelBlockCol2(), 4);
    EXPECT_EQ(grid->SelBlockRow2(), 6);
}

// EditMode lets the grid's own clipboard keys work inside an open editor
// only, and sets replace-on-edit by the cell's type unless told not to.
TEST_F(EditSpreadObject, EditModeSwitchesTheGridsClipboardKeysAndReplaceMode)
{
    es.EditMode(1, 1, 1);
    EXPECT_TRUE(grid->AutoClipboard());
    es.EditMode(0, 1, 1);
    EXPECT_FALSE(grid->AutoClipboard());

    grid->setEditModeReplace(false);
    es.EditMode(1, 2, 2); // EditModeReplaceChangeCancel: left alone
    EXPECT_FALSE(grid->EditModeReplace());

    es.EditModeReplaceChangeCancel = false;
    struct Case
    {
        const char *name;
        int16_t cellType;
        int16_t hAlign;
        bool comboEditable;
        bool replace;
    };
    const Case cases[] = {
        {"left-aligned edit cell", CellType::Edit, HAlign::Left, false, false},
        {"right-aligned edit cell", CellType::Edit, HAlign::Right, false, true},
        {"numeric cell", CellType::Float, HAlign::Left, false, true},
        {"list combo", CellType::ComboBox, HAlign::Left, false, false},
        {"typing combo", CellType::ComboBox, HAlign::Left, true, true},
        {"check box", CellType::CheckBox, HAlign::Right, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        grid->setCol(3);
        grid->setRow(4);
        grid->setCellType(c.cellType);
        grid->setTypeHAlign(c.hAlign);
        grid->setTypeComboBoxEditable(c.comboEditable);
        grid->setCol(1);
        grid->setRow(1);
        grid->setEditModeReplace(!c.replace);
        es.EditMode(1, 3, 4);
        EXPECT_EQ(grid->EditModeReplace(), c.replace);
    }
}

TEST_F(EditSpreadObject, EditOpensTheEditorOfAnUnlockedActiveCellOnly)
{
    clickCell(2, 2);
    setLock(2, 2, true);
    es.Edit();
    EXPECT_FALSE(grid->EditMode());

    setLock(2, 2, false);
    es.Edit();
    EXPECT_TRUE(grid->EditMode());
    EXPECT_NE(grid->findChild<QLineEdit *>(), nullptr);
    key(Qt::Key_Escape);

    grid->setCol(3);
    grid->setRow(2);
    grid->setCellType(CellType::ComboBox);
    grid->setTypeComboBoxList(QStringLiteral("一\t二"));
    clickCell(3, 2);
    es.Edit();
    auto *combo = grid->findChild<QComboBox *>();
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->view()->isVisible());
    combo->hidePopup();
    key(Qt::Key_Escape);
}

TEST_F(EditSpreadObject, ClearEmptiesTheBufferAndForgetsTheCopiedText)
{
    fillRows(1, 2);
    selectCells(1, 1, 2, 2);
    es.Copy();
    ASSERT_EQ(es.Count, 2);
    ASSERT_TRUE(es.EqualBuffer());
    es.Clear();
    EXPECT_EQ(es.Count, 0);
    EXPECT_EQ(es.Count2, 0);
    EXPECT_FALSE(es.EqualBuffer()); // the clipboard still holds the text, the object forgot it
    EXPECT_EQ(es.GetText(0, 0), QString());
}

// Every operation needs a grid; without one it says so and changes nothing.
TEST(EditSpreadWithoutGrid, EveryOperationSaysThatNoGridIsAttached)
{
    ui::ScriptGuard script([](const QString &message) { ADD_FAILURE() << message.toStdString(); });
    const QString message = QStringLiteral("スプレッドが登録されていません。");
    for (int i = 0; i < 5; ++i)
        script.expect(ui::Answer::msgBox(ui::vbOK, message));
    clsEditSpread object;
    object.Copy();
    EXPECT_FALSE(object.Cut());
    EXPECT_FALSE(object.Delete(false));
    EXPECT_FALSE(object.Insert());
    object.Count = 1;
    EXPECT_FALSE(object.Paste());
    for (const ui::Shown &shown : script.shown())
        EXPECT_EQ(shown.icon(), ui::vbExclamation);
}

} // namespace
