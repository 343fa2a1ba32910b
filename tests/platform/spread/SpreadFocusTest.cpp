// The grid among other controls: focus events, edits ended by moving away,
// keys the window needs (Escape, Tab), double clicks, column resizing and the
// editor's limits.
#include "SpreadTestSupport.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace spread;

namespace {

class SpreadAmongControls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog = std::make_unique<QDialog>();
        dialog->resize(640, 480);
        auto *layout = new QVBoxLayout(dialog.get());
        grid = new Spread(dialog.get());
        grid->setMaxCols(4);
        grid->setMaxRows(6);
        other = new QLineEdit(dialog.get());
        layout->addWidget(grid);
        layout->addWidget(other);
        dialog->show();
        dialog->activateWindow();
        QApplication::setActiveWindow(dialog.get());
        QCoreApplication::processEvents();
    }

    QWidget *focused() const { return QApplication::focusWidget(); }
    QPoint cellCentre(int32_t col, int32_t row) const
    {
        int32_t x, y, w, h;
        EXPECT_TRUE(grid->GetCellPos(col, row, x, y, w, h));
        return grid->view()->viewport()->mapFrom(grid, QPoint(x + w / 2, y + h / 2));
    }

    std::unique_ptr<QDialog> dialog;
    Spread *grid = nullptr;
    QLineEdit *other = nullptr;
};

// The windows switch the grid to read-only when it loses the focus and back
// when it gets it; without the events the grid would stay read-only.
TEST_F(SpreadAmongControls, FocusEventsFollowTheGridAndItsEditorAsOneControl)
{
    other->setFocus();
    int gotFocus = 0, lostFocus = 0;
    QObject::connect(grid, &Spread::GotFocus, grid, [&] { ++gotFocus; });
    QObject::connect(grid, &Spread::LostFocus, grid, [&] { ++lostFocus; });
    grid->setFocus();
    EXPECT_EQ(gotFocus, 1);
    EXPECT_TRUE(grid->HasFocusWithin());
    QTest::keyClick(focused(), Qt::Key_F2); // the editor takes the focus: still the grid
    ASSERT_TRUE(grid->EditMode());
    EXPECT_EQ(lostFocus, 0);
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(lostFocus, 1);
    EXPECT_FALSE(grid->HasFocusWithin());
    grid->setFocus();
    EXPECT_EQ(gotFocus, 2);
}

TEST_F(SpreadAmongControls, MovingToAnotherControlEndsTheEditKeepingTheText)
{
    grid->setFocus();
    QTest::keyClicks(focused(), QStringLiteral("a"));
    QTest::keyClicks(focused(), QStringLiteral("b"));
    ASSERT_TRUE(grid->EditMode());
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(grid->GetText(1, 1), QStringLiteral("ab"));
}

// The dialogs' cancel buttons answer Escape; a grid that swallowed it would
// leave them deaf while it has the focus.
TEST_F(SpreadAmongControls, EscapeOutsideEditModeReachesTheWindow)
{
    grid->setFocus();
    QTest::keyClick(focused(), Qt::Key_F2);
    QTest::keyClick(focused(), Qt::Key_Escape); // ends the edit only
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClick(focused(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

// A key filter that refuses Enter (so that a box does not beep) must not keep
// the cell in edit mode.
TEST_F(SpreadAmongControls, EnterEndsTheEditEvenWhenAKeyFilterDropsItsCharacter)
{
    QObject::connect(grid, &Spread::KeyPress, grid, [](int16_t &keyAscii) {
        if (keyAscii == 13)
            keyAscii = 0;
    });
    grid->setFocus();
    QTest::keyClicks(focused(), QStringLiteral("7"));
    ASSERT_TRUE(grid->EditMode());
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(grid->GetText(1, 1), QStringLiteral("7"));
}

TEST_F(SpreadAmongControls, TabMovesAlongTheRowAndWrapsWhenTheGridProcessesIt)
{
    grid->setProcessTab(true);
    grid->setFocus();
    grid->setCol(4);
    grid->setRow(2);
    grid->setAction(Action::ActiveCell);
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(grid->ActiveCol(), 1);
    EXPECT_EQ(grid->ActiveRow(), 3);
    EXPECT_TRUE(grid->HasFocusWithin());

    grid->setProcessTab(false);
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(focused(), other);
}

TEST_F(SpreadAmongControls, DoubleClickReportsTheCellAndStartsEditingTheActiveCell)
{
    std::vector<std::pair<int32_t, int32_t>> clicks;
    QObject::connect(grid, &Spread::DblClick, grid,
                     [&](int32_t col, int32_t row) { clicks.emplace_back(col, row); });
    grid->setFocus();
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, cellCentre(3, 4));
    QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, {}, cellCentre(3, 4));
    EXPECT_EQ(clicks, (std::vector<std::pair<int32_t, int32_t>>{{3, 4}}));
    EXPECT_TRUE(grid->EditMode());
}

struct LimitCase
{
    const char *name;
    int16_t cellType;
    int16_t charCase;
    int32_t maxLength;
    const char *typed;
    const char *stored;
};

void PrintTo(const LimitCase &c, std::ostream *os)
{
    *os << c.name;
}

class SpreadEditorLimits : public SpreadAmongControls, public ::testing::WithParamInterface<LimitCase>
{
};

TEST_P(SpreadEditorLimits, TheEditorTakesOnlyWhatTheCellAllows)
{
    const LimitCase &c = GetParam();
    grid->setCol(1);
    grid->setRow(1);
    grid->setCellType(c.cellType);
    grid->setTypeMaxEditLen(c.maxLength);
    grid->setTypeEditCharCase(c.charCase);
    grid->setEditModeReplace(c.charCase == 2); // the first key through both ways into the editor
    grid->setFocus();
    for (const char *p = c.typed; *p; ++p)
        QTest::keyClicks(focused(), QString(QLatin1Char(*p)));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(grid->GetText(1, 1), QString::fromLatin1(c.stored));
}

INSTANTIATE_TEST_SUITE_P(
    Cells, SpreadEditorLimits,
    ::testing::Values(LimitCase{"EditCutAtItsLength", CellType::Edit, 1, 3, "abcdef", "abc"},
                      LimitCase{"UpperCaseCell", CellType::Edit, 2, 10, "ab1c", "AB1C"},
                      LimitCase{"LowerCaseCell", CellType::Edit, 0, 10, "AbC", "abc"},
                      LimitCase{"FloatTakesDigitsPointAndSign", CellType::Float, 1, 10, "-1x2.5", "-12.5"},
                      LimitCase{"IntegerRefusesThePoint", CellType::Integer, 1, 10, "12.5", "125"}),
    [](const auto &param) { return std::string(param.param.name); });

TEST_F(SpreadAmongControls, DraggingAColumnBorderReportsTheWidthChange)
{
    std::vector<std::pair<int32_t, int32_t>> changes;
    QObject::connect(grid, &Spread::ColWidthChange, grid,
                     [&](int32_t col1, int32_t col2) { changes.emplace_back(col1, col2); });
    grid->setColWidth(2, 900); // set by the program: no event
    EXPECT_TRUE(changes.empty());
    int32_t x, y, w, h;
    ASSERT_TRUE(grid->GetCellPos(2, 0, x, y, w, h));
    QWidget *header = grid->childAt(QPoint(x + 1, y + 1));
    ASSERT_NE(header, nullptr);
    const QPoint border = header->mapFrom(grid, QPoint(x + w - 1, y + h / 2));
    QTest::mousePress(header, Qt::LeftButton, {}, border);
    QMouseEvent move(QEvent::MouseMove, border + QPoint(30, 0), header->mapToGlobal(border + QPoint(30, 0)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header, &move);
    QTest::mouseRelease(header, Qt::LeftButton, {}, border + QPoint(30, 0));
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), (std::pair<int32_t, int32_t>{2, 2}));
    EXPECT_GT(grid->ColWidth(2), 900);
}

} // namespace

namespace {

// Closing a window while a cell is being edited moves the focus as its
// widgets go; the grid must not answer that from half-destroyed state.
TEST_F(SpreadAmongControls, ClosingTheGridWhileACellIsEditedIsSafe)
{
    grid->setFocus();
    QTest::keyClicks(focused(), QStringLiteral("1"));
    ASSERT_TRUE(grid->EditMode());
    int editModes = 0;
    QObject::connect(grid, Spread::editModeSignal(), grid,
                     [&](int32_t, int32_t, int16_t, bool) { ++editModes; });
    delete grid;
    grid = nullptr;
    QCoreApplication::processEvents();
    EXPECT_LE(editModes, 1);
    other->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), other);
}

} // namespace
