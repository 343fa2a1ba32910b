// The window and control helpers: status message with the progress bar,
// item data of combo and list entries, tab stepping, enabling with the
// look, and the grid's hit test, next unlocked cell and lock test.
#include "grid/modPublic_Controls.h"

#include "EditSpreadTestSupport.h"

#include "platform/ui/ProgressBar.h"
#include "platform/ui/StatusBar.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QTabBar>
#include <QToolBar>
#include <QtTest/QTest>

using namespace spread;
using editspreadtest::EditSpreadGrid;

namespace {

// Long operations show their text with the bar right behind it; a bar over
// the text would hide what is going on.
TEST(StatusMessage, PutsTheTextInTheMessagePanelAndTheBarRightAfterIt)
{
    QMainWindow form;
    auto *bar = new ui::StatusBar(&form);
    bar->addPanel(QStringLiteral("Message"), ui::StatusBar::AutoSize::Spring, 200);
    bar->addPanel(QStringLiteral("Other"), ui::StatusBar::AutoSize::None, 80);
    form.setStatusBar(bar);
    auto *progress = new ui::ProgressBar(&form);
    progress->resize(100, 12);
    form.resize(640, 400);
    form.show();
    QCoreApplication::processEvents();

    const QPoint before = progress->pos();
    modPublic::StatusMessage(QStringLiteral("読み込み中..."), &form, bar);
    EXPECT_EQ(bar->panelText(QStringLiteral("Message")), QStringLiteral("読み込み中..."));
    EXPECT_EQ(progress->pos(), before); // without a bar only the text changes

    const QString text = QStringLiteral("a.zel を開いています...");
    modPublic::StatusMessage(text, &form, bar, progress);
    const QLabel *label = bar->panelLabel(QStringLiteral("Message"));
    const int textRight = label->mapTo(&form, QPoint(0, 0)).x() + label->frameWidth() +
                          QFontMetrics(label->font()).horizontalAdvance(text);
    EXPECT_EQ(progress->x(), textRight + 12); // 180 twips
    const int barTop = bar->mapTo(&form, QPoint(0, 0)).y();
    EXPECT_GE(progress->y(), barTop);
    EXPECT_LE(progress->y() + progress->height(), barTop + bar->height());
}

TEST(ItemData, TheSelectedEntrysDataOrZeroAndTheFirstEntryCarryingAValue)
{
    QComboBox combo;
    EXPECT_EQ(modPublic::FindItemData(&combo, 0), -1); // empty list
    combo.addItem(QStringLiteral("零"), 0);
    combo.addItem(QStringLiteral("七"), 7);
    combo.addItem(QStringLiteral("七も"), 7);
    combo.setCurrentIndex(-1);
    EXPECT_EQ(modPublic::GetComboItemData(&combo), 0);
    combo.setCurrentIndex(2);
    EXPECT_EQ(modPublic::GetComboItemData(&combo), 7);
    EXPECT_EQ(modPublic::FindItemData(&combo, 7), 1);
    EXPECT_EQ(modPublic::FindItemData(&combo, 0), 0);
    EXPECT_EQ(modPublic::FindItemData(&combo, 9), -1);

    QListWidget list;
    EXPECT_EQ(modPublic::FindItemData(&list, 3), -1);
    for (int value : {5, 3, 3}) {
        auto *item = new QListWidgetItem(QString::number(value), &list);
        item->setData(modPublic::kItemDataRole, value);
    }
    EXPECT_EQ(modPublic::FindItemData(&list, 3), 1);

    modPublic::SetComboDropDownHeight(&combo, 20);
    EXPECT_EQ(combo.maxVisibleItems(), 20);
}

TEST(SelectNextTab, StepsAndWrapsAroundAtBothEnds)
{
    QTabBar tabs;
    for (const char *name : {"a", "b", "c"})
        tabs.addTab(QString::fromLatin1(name));
    const struct
    {
        int from;
        bool forward;
        int to;
    } cases[] = {{0, true, 1}, {2, true, 0}, {0, false, 2}, {1, false, 0}};
    for (const auto &c : cases) {
        tabs.setCurrentIndex(c.from);
        modPublic::SelectNextTab(&tabs, c.forward);
        EXPECT_EQ(tabs.currentIndex(), c.to) << c.from << (c.forward ? " forward" : " backward");
    }
}

TEST(SetControlEnabled, GreysAGridAndBoxesAndLeavesAControlInItsStateAlone)
{
    QWidget form;
    auto *grid = new spread::Spread(&form);
    grid->setMaxCols(2);
    grid->setMaxRows(2);
    grid->setCol(1);
    grid->setRow(1);
    grid->setForeColor(rgb(0, 0, 255));

    modPublic::SetControlEnabled(grid, true); // already enabled: nothing, not even the colours
    EXPECT_EQ(grid->ForeColor(), rgb(0, 0, 255));

    modPublic::SetControlEnabled(grid, false);
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_EQ(grid->ForeColor(), SysColor::GrayText);
    EXPECT_EQ(grid->BackColor(), SysColor::ButtonFace);
    EXPECT_EQ(grid->LockBackColor(), SysColor::ButtonFace);
    EXPECT_EQ(grid->ShadowText(), SysColor::GrayText);
    EXPECT_EQ(grid->Col(), 1); // cursor and redraw as they were
    EXPECT_TRUE(grid->ReDraw());

    modPublic::SetControlEnabled(grid, true);
    EXPECT_EQ(grid->ForeColor(), SysColor::WindowText);
    EXPECT_EQ(grid->LockBackColor(), rgb(255, 255, 179));
    EXPECT_EQ(grid->ShadowText(), SysColor::ButtonText);

    auto *box = new QLineEdit(&form);
    modPublic::SetControlEnabled(box, false);
    EXPECT_FALSE(box->isEnabled());
    EXPECT_EQ(box->palette().color(QPalette::Base), spread::toQColor(SysColor::ButtonFace));

    auto *toolbar = new QToolBar(&form);
    QAction *action = toolbar->addAction(QStringLiteral("x"));
    modPublic::SetControlEnabled(toolbar, false);
    EXPECT_FALSE(action->isEnabled());
}

class GridHelpers : public EditSpreadGrid
{
protected:
    // What the windows do on the right button's release.
    bool rightClickAt(int32_t col, int32_t row)
    {
        const QPoint point = col < 0 ? QPoint(grid->width() - 2, grid->height() - 2) : gridPoint(col, row);
        return modPublic::SelectCellAtPoint(grid, es, float(point.x()), float(point.y()));
    }
};

// The pop-up menu acts on what the right click hit: a row header outside a
// selection of rows selects that row, a cell outside the block becomes
// active, and a click inside keeps the selection the menu will act on.
TEST_F(GridHelpers, SelectCellAtPointSelectsWhatTheRightClickHit)
{
    grid->setMaxCols(2); // room right of the cells that is no cell
    struct Case
    {
        const char *name;
        std::function<void()> before;
        int32_t col, row;
        bool hit;
        int32_t selRow, selRow2, activeCol, activeRow;
    };
    const Case cases[] = {
        {"row header inside rows 3 to 5", [&] { selectRows(3, 5); }, 0, 4, true, 3, 5, 1, 3},
        {"row header outside rows 3 to 5", [&] { selectRows(3, 5); }, 0, 7, true, 7, 7, 1, 7},
        {"row header of the single selected row", [&] { selectRows(4, 4); }, 0, 4, true, 4, 4, 1, 4},
        {"cell inside the block", [&] { selectCells(1, 2, 2, 3); }, 2, 3, true, 2, 3, 1, 2},
        {"cell outside the block", [&] { selectCells(1, 2, 2, 3); }, 2, 6, true, 6, 6, 2, 6},
        {"column header", [&] { clickCell(1, 1); }, 2, 0, false, 1, 1, 1, 1},
        {"outside every cell", [&] { clickCell(1, 1); }, -1, -1, false, 1, 1, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        EXPECT_EQ(rightClickAt(c.col, c.row), c.hit);
        EXPECT_EQ(grid->SelBlockRow(), c.selRow);
        EXPECT_EQ(grid->SelBlockRow2(), c.selRow2);
        EXPECT_EQ(grid->ActiveCol(), c.activeCol);
        EXPECT_EQ(grid->ActiveRow(), c.activeRow);
    }
}

// The right click of a user reaches the hit test through the grid's event,
// with the point in the grid's coordinates.
TEST_F(GridHelpers, TheRightClickEventCarriesThePointTheHitTestNeeds)
{
    bool hit = false;
    QObject::connect(grid, &Spread::RightClick, &es,
                     [&](int16_t clickType, int32_t, int32_t, int32_t x, int32_t y) {
                         if (clickType == ClickType::Release)
                             hit = modPublic::SelectCellAtPoint(grid, es, float(x), float(y));
                     });
    QTest::mouseClick(viewport(), Qt::RightButton, {}, cellCentre(3, 6));
    EXPECT_TRUE(hit);
    EXPECT_EQ(grid->ActiveCol(), 3);
    EXPECT_EQ(grid->ActiveRow(), 6);
}

TEST_F(GridHelpers, MoveNextUnlockCellWalksRightThenDownAndStopsAtTheEnd)
{
    grid->setMaxRows(3);
    grid->setCol(kAll);
    grid->setRow(kAll);
    grid->setLock(true);
    setLock(2, 1, false);
    setLock(1, 3, false);
    setLock(4, 3, false);
    const struct
    {
        int32_t fromCol, fromRow, toCol, toRow;
    } cases[] = {{1, 1, 2, 1}, {2, 1, 1, 3}, {1, 3, 4, 3}, {4, 3, 4, 3}};
    for (const auto &c : cases) {
        es.SetActiveCell(c.fromCol, c.fromRow);
        modPublic::MoveNextUnlockCell(grid);
        EXPECT_EQ(grid->ActiveCol(), c.toCol) << c.fromCol << "," << c.fromRow;
        EXPECT_EQ(grid->ActiveRow(), c.toRow) << c.fromCol << "," << c.fromRow;
    }
}

TEST_F(GridHelpers, IsCellLockedReadsTheActiveCellForTheMarkerAndKeepsTheCursor)
{
    setLock(3, 4, true);
    clickCell(3, 4);
    grid->setCol(1);
    grid->setRow(2);
    EXPECT_TRUE(modPublic::IsCellLocked(grid, modPublic::kActiveCell, modPublic::kActiveCell));
    EXPECT_FALSE(modPublic::IsCellLocked(grid, modPublic::kActiveCell, 5));
    EXPECT_TRUE(modPublic::IsCellLocked(grid, 3, 4));
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 2);
}

// A number box cut a paste at its character limit when its window had set
// none (Qt's own limit of 32767), so that a megabyte of pasted digits left
// 32767 of them in the box: a number nobody entered. A paste longer than the
// box holds is refused with one message, with and without a range check at
// the keys, and the box keeps what it held.
TEST(AttachNumKeyPress, APasteLongerThanTheBoxHoldsIsRefusedWithOneMessage)
{
    const struct
    {
        const char *name;
        bool checkRange;
        int maxLength; // 0: none set by the window
    } cases[] = {
        {"range checked at the keys, no limit set", true, 0},
        {"range left to the commit, no limit set", false, 0},
        {"range left to the commit, limit of 8", false, 8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScriptGuard script{[](const QString &message) { ADD_FAILURE() << message.toStdString(); }};
        QWidget window;
        auto *box = new QLineEdit(&window);
        if (c.maxLength > 0)
            box->setMaxLength(c.maxLength);
        modPublic::AttachNumKeyPress(box, QStringLiteral("#####0"), 0, 999999, c.checkRange,
                                     QStringLiteral("風量"));
        box->setText(QStringLiteral("120"));
        window.show();
        QApplication::setActiveWindow(&window);
        box->setFocus();
        box->selectAll();
        const qsizetype length = c.maxLength > 0 ? c.maxLength + 1 : (1 << 20);
        QApplication::clipboard()->setText(QString(length, QLatin1Char('7')));
        script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("風量に入る数値として読めないため")));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(box->text(), QStringLiteral("120"));
    }
}

} // namespace
