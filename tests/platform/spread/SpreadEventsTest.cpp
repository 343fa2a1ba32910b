// The grid's events as the windows see them, driven by synthetic keys and
// mouse clicks: edit mode, leave-cell veto, key filters, selection shapes,
// right click.
#include "SpreadTestSupport.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include <vector>

using namespace spread;
using spreadtest::ShownGrid;

namespace {

struct EditModeCall
{
    int32_t col, row;
    int16_t mode;
    bool changeMade;
    bool operator==(const EditModeCall &) const = default;
};

class SpreadEvents : public ShownGrid
{
protected:
    void SetUp() override
    {
        ShownGrid::SetUp();
        QObject::connect(grid, Spread::editModeSignal(), grid,
                         [this](int32_t col, int32_t row, int16_t mode, bool changeMade) {
                             editModes.push_back({col, row, mode, changeMade});
                             if (onEditMode)
                                 onEditMode(col, row, mode);
                         });
    }

    QLineEdit *lineEditor() const { return grid->findChild<QLineEdit *>(); }

    std::vector<EditModeCall> editModes;
    std::function<void(int32_t, int32_t, int16_t)> onEditMode;
};

// Without the events the window could neither prepare the editing form of a
// cell nor commit what was typed.
TEST_F(SpreadEvents, TypingStartsEditModeAndEnterEndsItWithTheChange)
{
    grid->SetText(2, 3, QStringLiteral("1,234"));
    grid->setCol(2);
    grid->setRow(3);
    grid->setAction(Action::ActiveCell);
    grid->setEditModeReplace(true);
    // The window shows the value without separators while it is edited.
    onEditMode = [this](int32_t col, int32_t row, int16_t mode) {
        if (mode != 0)
            grid->SetText(col, row, QStringLiteral("1234"));
    };

    type(QStringLiteral("5"));
    ASSERT_TRUE(grid->EditMode());
    ASSERT_EQ(editModes.size(), 1u);
    EXPECT_EQ(editModes[0], (EditModeCall{2, 3, 1, false}));
    ASSERT_NE(lineEditor(), nullptr);
    EXPECT_EQ(lineEditor()->text(), QStringLiteral("5")); // the key replaces the editing form
    EXPECT_EQ(grid->GetText(2, 3), QStringLiteral("5"));  // read while editing: what is typed

    type(QStringLiteral("6"));
    key(Qt::Key_Return);
    EXPECT_FALSE(grid->EditMode());
    ASSERT_EQ(editModes.size(), 2u);
    EXPECT_EQ(editModes[1], (EditModeCall{2, 3, 0, true}));
    EXPECT_EQ(grid->GetText(2, 3), QStringLiteral("56"));
}

TEST_F(SpreadEvents, EscapeEndsEditModeWithoutAChange)
{
    grid->SetText(1, 1, QStringLiteral("old"));
    key(Qt::Key_F2);
    ASSERT_TRUE(grid->EditMode());
    type(QStringLiteral("xyz"));
    key(Qt::Key_Escape);
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(editModes.back(), (EditModeCall{1, 1, 0, false}));
    EXPECT_EQ(grid->GetText(1, 1), QStringLiteral("old"));
}

// A handler that refuses editing (a double click that opened a dialog) must
// leave the grid out of edit mode, with no editor left behind.
TEST_F(SpreadEvents, AHandlerCanEndEditModeAsItStarts)
{
    onEditMode = [this](int32_t, int32_t, int16_t mode) {
        if (mode != 0)
            grid->setEditMode(false);
    };
    key(Qt::Key_F2);
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(editModes, (std::vector<EditModeCall>{{1, 1, 1, false}, {1, 1, 0, false}}));
    QCoreApplication::processEvents();
    EXPECT_EQ(lineEditor(), nullptr);
}

TEST_F(SpreadEvents, LockedCellsCannotBeEdited)
{
    grid->setCol(1);
    grid->setRow(1);
    grid->setLock(true);
    key(Qt::Key_F2);
    type(QStringLiteral("7"));
    clickCell(1, 1);
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, cellCentre(1, 1));
    EXPECT_FALSE(grid->EditMode());
    EXPECT_TRUE(editModes.empty());
    EXPECT_EQ(grid->GetText(1, 1), QString());
}

// Without the veto a window could not keep the user on a cell it refuses to leave.
TEST_F(SpreadEvents, LeaveCellReportsTheMoveAndItsCancelKeepsTheCell)
{
    std::vector<std::array<int32_t, 4>> moves;
    bool refuse = true;
    QObject::connect(grid, &Spread::LeaveCell, grid,
                     [&](int32_t col, int32_t row, int32_t newCol, int32_t newRow, bool &cancel) {
                         moves.push_back({col, row, newCol, newRow});
                         cancel = refuse;
                     });
    key(Qt::Key_Right);
    clickCell(4, 5);
    EXPECT_EQ(grid->ActiveCol(), 1);
    EXPECT_EQ(grid->ActiveRow(), 1);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0], (std::array<int32_t, 4>{1, 1, 2, 1}));
    EXPECT_EQ(moves[1], (std::array<int32_t, 4>{1, 1, 4, 5}));

    refuse = false;
    clickCell(4, 5);
    EXPECT_EQ(grid->ActiveCol(), 4);
    EXPECT_EQ(grid->ActiveRow(), 5);
    // Moving the active cell from the program asks nobody.
    grid->setCol(2);
    grid->setRow(2);
    grid->setAction(Action::ActiveCell);
    EXPECT_EQ(moves.size(), 3u);
}

TEST_F(SpreadEvents, LeavingACellBeingEditedEndsTheEditFirst)
{
    std::vector<int> order;
    QObject::connect(grid, &Spread::LeaveCell, grid,
                     [&](int32_t, int32_t, int32_t, int32_t, bool &) { order.push_back(2); });
    onEditMode = [&](int32_t, int32_t, int16_t mode) {
        if (mode == 0)
            order.push_back(1);
    };
    type(QStringLiteral("ab"));
    clickCell(3, 3);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(grid->GetText(1, 1), QStringLiteral("ab"));
    EXPECT_EQ(editModes.back(), (EditModeCall{1, 1, 0, true}));
}

// The numeric key filters of the windows replace or drop keys by reference.
TEST_F(SpreadEvents, KeyPressHandlersReplaceOrDropTheTypedCharacter)
{
    QObject::connect(grid, &Spread::KeyPress, grid, [](int16_t &keyAscii) {
        if (keyAscii == u'x')
            keyAscii = 0;
        else if (keyAscii == static_cast<int16_t>(u'１'))
            keyAscii = u'1';
    });
    type(QStringLiteral("x"));
    EXPECT_FALSE(grid->EditMode());
    type(QStringLiteral("１２x"));
    ASSERT_TRUE(grid->EditMode());
    key(Qt::Key_Return);
    EXPECT_EQ(grid->GetText(1, 1), QStringLiteral("1２"));
}

TEST_F(SpreadEvents, KeyDownHandlersConsumeKeysAndSeeShiftStates)
{
    std::vector<std::pair<int16_t, int16_t>> keys;
    QObject::connect(grid, &Spread::KeyDown, grid, [&](int16_t &keyCode, int16_t shift) {
        keys.emplace_back(keyCode, shift);
        if (keyCode == Key::Return)
            keyCode = 0;
    });
    type(QStringLiteral("9"));
    key(Qt::Key_Return); // consumed: the edit stays open
    EXPECT_TRUE(grid->EditMode());
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(keys.front(), (std::pair<int16_t, int16_t>{57, 0}));
    EXPECT_EQ(keys[1], (std::pair<int16_t, int16_t>{Key::Return, 0}));
    EXPECT_EQ(keys.back(), (std::pair<int16_t, int16_t>{Key::Down, Key::ShiftMask}));
}

TEST_F(SpreadEvents, AComboCellTakesTheEntryChosenInItsList)
{
    grid->setCol(2);
    grid->setRow(kAll);
    grid->setCellType(CellType::ComboBox);
    grid->setTypeComboBoxList(QStringLiteral("SUS\tGI\tPVC\t"));
    clickCell(2, 2);
    key(Qt::Key_Down, Qt::AltModifier); // opens the list
    ASSERT_TRUE(grid->EditMode());
    auto *box = grid->findChild<QComboBox *>();
    ASSERT_NE(box, nullptr);
    box->setCurrentIndex(2);
    Q_EMIT box->activated(2);
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(editModes.back(), (EditModeCall{2, 2, 0, true}));
    grid->setCol(2);
    grid->setRow(2);
    EXPECT_EQ(grid->TypeComboBoxCurSel(), 2);
    EXPECT_EQ(grid->Text(), QStringLiteral("PVC"));
}

// Without this, a click on a combo cell's drop-down button only made the
// cell active; the list took a second gesture to open.
TEST_F(SpreadEvents, OneClickOnAComboCellsButtonOpensItsList)
{
    grid->setCol(2);
    grid->setRow(kAll);
    grid->setCellType(CellType::ComboBox);
    grid->setTypeComboBoxList(QStringLiteral("SUS\tGI\tPVC\t"));
    for (const bool alreadyActive : {false, true}) {
        SCOPED_TRACE(alreadyActive ? "the active cell" : "another cell");
        clickCell(1, 3);
        if (alreadyActive)
            key(Qt::Key_Right);
        ASSERT_EQ(grid->ActiveCol(), alreadyActive ? 2 : 1);
        ASSERT_FALSE(grid->EditMode());
        int32_t x = 0, y = 0, w = 0, h = 0;
        ASSERT_TRUE(grid->GetCellPos(2, 3, x, y, w, h));
        const QPoint button = viewport()->mapFrom(grid, QPoint(x + w - 6, y + h / 2));
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, button);
        ASSERT_TRUE(grid->EditMode());
        auto *box = grid->findChild<QComboBox *>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->view()->isVisible()) << "the list is open";
        key(Qt::Key_Escape);
        key(Qt::Key_Escape);
        ASSERT_FALSE(grid->EditMode());
        // The closed editor goes, so that the next one is the only list.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A click on the text part only makes the cell active.
    clickCell(1, 4);
    int32_t x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(grid->GetCellPos(2, 4, x, y, w, h));
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, viewport()->mapFrom(grid, QPoint(x + 4, y + h / 2)));
    EXPECT_EQ(grid->ActiveCol(), 2);
    EXPECT_FALSE(grid->EditMode());
}

struct SelectionCase
{
    const char *name;
    // 0 drag over cells, 1 row header, 2 column header, 3 corner, 4 nothing.
    int gesture;
    int16_t options;
    int32_t col, row, col2, row2;
};

void PrintTo(const SelectionCase &c, std::ostream *os)
{
    *os << c.name;
}

class SpreadSelection : public ShownGrid, public ::testing::WithParamInterface<SelectionCase>
{
};

// The editing framework tells cells, whole rows, whole columns and the whole
// sheet apart by negative bounds; a wrong shape makes it delete rows instead
// of clearing cells.
TEST_P(SpreadSelection, TheSelectionReportsItsShapeByNegativeBounds)
{
    const SelectionCase &c = GetParam();
    grid->setSelectBlockOptions(c.options);
    switch (c.gesture) {
    case 0:
        QTest::mousePress(viewport(), Qt::LeftButton, {}, cellCentre(2, 3));
        QTest::mouseMove(viewport(), cellCentre(4, 5));
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, cellCentre(4, 5));
        break;
    case 1:
        clickHeader(0, 3);
        clickHeader(0, 5, Qt::ShiftModifier);
        break;
    case 2:
        clickHeader(2, 0);
        break;
    case 3:
        clickHeader(0, 0);
        break;
    default:
        clickCell(3, 4);
        break;
    }
    EXPECT_EQ(grid->SelBlockCol(), c.col);
    EXPECT_EQ(grid->SelBlockRow(), c.row);
    EXPECT_EQ(grid->SelBlockCol2(), c.col2);
    EXPECT_EQ(grid->SelBlockRow2(), c.row2);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, SpreadSelection,
    ::testing::Values(SelectionCase{"BlockOfCells", 0, BlockOptions::Everything, 2, 3, 4, 5},
                      SelectionCase{"WholeRows", 1, BlockOptions::Everything, -1, 3, -1, 5},
                      SelectionCase{"WholeColumn", 2, BlockOptions::Everything, 2, -1, 2, -1},
                      SelectionCase{"WholeSheet", 3, BlockOptions::Everything, -1, -1, -1, -1},
                      SelectionCase{"NothingMarkedIsTheActiveCell", 4, BlockOptions::Everything, 3, 4, 3, 4},
                      SelectionCase{"ColumnsNotAllowed", 2, BlockOptions::Rows | BlockOptions::Blocks, 1, 1,
                                    1, 1},
                      SelectionCase{"BlocksNotAllowed", 0, BlockOptions::Rows, 2, 3, 2, 3}),
    [](const auto &param) { return std::string(param.param.name); });

TEST_F(SpreadEvents, RowHeaderSelectionIsReportedOnTheHeaderCell)
{
    grid->SetSelection(kAll, 2, kAll, 3);
    EXPECT_TRUE(grid->IsCellSelected(0, 2));
    EXPECT_TRUE(grid->IsCellSelected(0, 3));
    EXPECT_FALSE(grid->IsCellSelected(0, 4));
    EXPECT_TRUE(grid->IsCellSelected(5, 3));
    grid->SetSelection(2, 2, 3, 3);
    EXPECT_FALSE(grid->IsCellSelected(0, 2)); // a block of cells does not select the row
}

TEST_F(SpreadEvents, RightClickReportsTheCellAndThePointOnRelease)
{
    std::vector<std::array<int32_t, 5>> clicks;
    QObject::connect(grid, &Spread::RightClick, grid,
                     [&](int16_t type, int32_t col, int32_t row, int32_t x, int32_t y) {
                         clicks.push_back({type, col, row, x, y});
                     });
    const QPoint point = cellCentre(3, 2);
    QTest::mouseClick(viewport(), Qt::RightButton, {}, point);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1][0], ClickType::Release);
    EXPECT_EQ(clicks[1][1], 3);
    EXPECT_EQ(clicks[1][2], 2);
    int32_t col = 0, row = 0;
    ASSERT_TRUE(grid->GetCellFromPoint(clicks[1][3], clicks[1][4], col, row));
    EXPECT_EQ(col, 3);
    EXPECT_EQ(row, 2);
    // Headers hit as row or column 0.
    const QPoint header = gridPoint(0, 4);
    ASSERT_TRUE(grid->GetCellFromPoint(header.x(), header.y(), col, row));
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 4);
}

TEST_F(SpreadEvents, ClickingACheckBoxTogglesItsValue)
{
    std::vector<int16_t> states;
    QObject::connect(grid, &Spread::ButtonClicked, grid,
                     [&](int32_t, int32_t, int16_t down) { states.push_back(down); });
    grid->setCol(3);
    grid->setRow(2);
    grid->setCellType(CellType::CheckBox);
    clickCell(3, 2);
    EXPECT_EQ(grid->Value(), QStringLiteral("1"));
    clickCell(1, 1);
    clickCell(3, 2);
    EXPECT_EQ(grid->Value(), QStringLiteral("0"));
    EXPECT_EQ(states, (std::vector<int16_t>{1, 0}));
}

} // namespace

namespace {

// The windows' numeric key filters work out the text a key would make from
// the cell's text and selection; the first key, typed before the editor
// opens, must see the text it replaces as selected, or a cell showing a large
// value would refuse every first digit.
TEST_F(SpreadEvents, AKeyFilterSeesTheTextEachKeyWouldMake)
{
    grid->SetText(1, 1, QStringLiteral("1,234"));
    grid->setEditModeReplace(true);
    std::vector<QString> wouldBe;
    QObject::connect(grid, &Spread::KeyPress, grid, [&](int16_t &keyAscii) {
        if (keyAscii < 32)
            return;
        grid->setCol(grid->ActiveCol());
        grid->setRow(grid->ActiveRow());
        const QString text = grid->Text();
        const QString next = text.left(grid->SelStart()) + QChar(static_cast<char16_t>(keyAscii)) +
                             text.mid(grid->SelStart() + grid->SelLength());
        wouldBe.push_back(next);
        if (next.toInt() > 999)
            keyAscii = 0;
    });
    type(QStringLiteral("5678"));
    key(Qt::Key_Return);
    EXPECT_EQ(wouldBe, (std::vector<QString>{QStringLiteral("5"), QStringLiteral("56"), QStringLiteral("567"),
                                             QStringLiteral("5678")}));
    EXPECT_EQ(grid->GetText(1, 1), QStringLiteral("567"));
}

} // namespace
