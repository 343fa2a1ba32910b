// The annotation tools and the move-all tool through mouse events: general
// lines, free texts typed in place, section marks moved, and shifting the
// whole drawing by lattice steps.
#include "drawing/editor/EditorFixture.h"

#include "common/MessageCloser.h"
#include "drawing/editor/CanvasTools.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>

namespace {

using namespace editortest;
using namespace modCanvas;

using Annotations = EditorTest;

TEST_F(Annotations, GeneralLinesAreStoredLeftToRightAndNeverWithoutLength)
{
    open();
    tool(18);
    drag(lattice(30, 10), lattice(20, 14));
    ASSERT_EQ(gIppanSen.UBound(), 1);
    EXPECT_LT(gIppanSen[1].X1, gIppanSen[1].X2);
    EXPECT_NEAR(gIppanSen[1].X1, gx(20), 1);
    // A vertical line drawn upwards is stored top first.
    drag(lattice(40, 20), lattice(40, 10));
    ASSERT_EQ(gIppanSen.UBound(), 2);
    EXPECT_LT(gIppanSen[2].Y1, gIppanSen[2].Y2);
    click(lattice(50, 10));
    EXPECT_EQ(gIppanSen.UBound(), 2);
    EXPECT_TRUE(form->Palette()->ToolbarTool[24]->isEnabled());
}

TEST_F(Annotations, AFreeTextIsTypedInPlaceTrimmedAndCutToFortyBytes)
{
    open();
    tool(23);
    click(lattice(20, 20));
    QLineEdit *box = form->txtTemp;
    ASSERT_TRUE(box->isVisible());
    box->setText(QStringLiteral("  給気系統  "));
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_EQ(gText.UBound(), 1);
    EXPECT_EQ(gText[1].Text, QStringLiteral("給気系統"));
    EXPECT_NEAR(gText[1].Left, gx(20), 1);
    EXPECT_FALSE(box->isVisible());
    // 21 double-byte characters are 42 bytes: the last one goes.
    click(lattice(20, 30));
    box->setText(QString(21, QChar(u'系')));
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_EQ(gText.UBound(), 2);
    EXPECT_EQ(gText[2].Text, QString(20, QChar(u'系')));
    // Escape stores nothing.
    click(lattice(20, 40));
    box->setText(QStringLiteral("消える"));
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(gText.UBound(), 2);
    EXPECT_FALSE(box->isVisible());
}

// The message about a paste took the focus from the free-text box, whose
// focus-out closes it: after "A\tB" was pasted the box was gone, and the
// text was never placed. The message is a real one here, so that the focus
// really leaves the editor for it and comes back.
TEST_F(Annotations, AFreeTextBoxStaysOpenThroughThePasteMessageAndEnterPlacesItsText)
{
    const struct
    {
        const char *name;
        QString pasted;
        QString kept;
    } cases[] = {
        {"a tab", QStringLiteral("A\tB"), QStringLiteral("A")},
        {"a line break", QStringLiteral("給気\r\n排気"), QStringLiteral("給気")},
        {"a NUL", QStringLiteral("A") + QChar(0) + QStringLiteral("B"), QStringLiteral("AB")},
        {"a vertical tab", QStringLiteral("A\vB"), QStringLiteral("AB")},
    };
    open();
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QLineEdit *box = form->txtTemp;
    testsupport::MessageCloser closer;
    int16_t row = 10;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tool(23);
        click(lattice(20, row));
        ASSERT_TRUE(box->isVisible());
        ASSERT_TRUE(box->hasFocus());
        QGuiApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        closer.waitForOne();
        ASSERT_EQ(closer.texts().size(), &c - cases + 1) << "one message for the paste";
        EXPECT_TRUE(box->isVisible()) << "the message did not close the box";
        EXPECT_EQ(box->text(), c.kept);
        EXPECT_TRUE(box->hasFocus()) << "the focus came back to the box";
        const int32_t before = gText.UBound();
        QTest::keyClick(box, Qt::Key_Return);
        ASSERT_EQ(gText.UBound(), before + 1);
        EXPECT_EQ(gText.Last().Text, c.kept);
        EXPECT_NEAR(gText.Last().Top, gy(row), 1) << "placed where the box was opened";
        EXPECT_FALSE(box->isVisible());
        row += 6;
    }
}

// Before: the box typed in on one system stayed open over the next system's
// drawing after a switch, and Enter stored the text there, in the system the
// user had not typed it for.
TEST_F(Annotations, ASystemSwitchDropsTheOpenTextBoxOfTheSystemLeft)
{
    struct Case
    {
        const char *name;
        std::function<void(frmCanvasMain &)> switchSystem;
        int16_t from;
        int16_t to;
    } cases[] = {
        {"the next-system button", [](frmCanvasMain &f) { QTest::mouseClick(f.cmdKeitouArrowNext, Qt::LeftButton); }, 1,
         2},
        {"the previous-system button",
         [](frmCanvasMain &f) { QTest::mouseClick(f.cmdKeitouArrowPrevious, Qt::LeftButton); }, 2, 1},
        {"the system list", [](frmCanvasMain &f) { f.cmbKeitou->setCurrentIndex(1); }, 1, 2},
    };
    open();
    QLineEdit *box = form->txtTemp;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(form->CurrentKeitou(), c.from);
        tool(23); // a load chooses the starting tool
        click(lattice(20, 20));
        ASSERT_TRUE(box->isVisible());
        box->clear();
        QTest::keyClicks(box, QStringLiteral("ABC"));
        c.switchSystem(*form);
        ASSERT_EQ(form->CurrentKeitou(), c.to);
        EXPECT_FALSE(box->isVisible());
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_TRUE(gText.empty()) << "nothing is stored in the system switched to";
        EXPECT_EQ(project->AisomeZuObjectSuu(c.from), 0) << "nor in the system left";
    }

    // The tool goes on working on the system now shown, where it is clicked.
    tool(23);
    click(lattice(30, 24));
    ASSERT_TRUE(box->isVisible());
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_EQ(gText.UBound(), 1);
    EXPECT_EQ(gText[1].Text, QStringLiteral("ABC")) << "the box keeps the text last typed";
    EXPECT_NEAR(gText[1].Left, gx(30), 1);
}

// Where a part of a scroll bar is on the screen, in the bar's pixels.
QPoint barPart(QScrollBar *bar, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar).center();
}

void wheelDown(QScrollBar *bar)
{
    const QPointF at = QRectF(bar->rect()).center();
    QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &wheel);
}

// Before: the drawing scrolled under a box that stayed on the screen, and
// Enter stored the text at the place the box was opened, now out of sight.
TEST_F(Annotations, AScrollEndsTheOpenTextBoxSoThatNothingIsStoredOutOfSight)
{
    struct Case
    {
        const char *name;
        std::function<void(frmCanvasMain &)> scroll;
    } cases[] = {
        {"a click on the vertical bar below its thumb",
         [](frmCanvasMain &f) {
             QTest::mouseClick(f.sclvMain, Qt::LeftButton, {}, barPart(f.sclvMain, QStyle::SC_ScrollBarAddPage));
         }},
        {"a click on the horizontal bar's right arrow",
         [](frmCanvasMain &f) {
             QTest::mouseClick(f.sclhMain, Qt::LeftButton, {}, barPart(f.sclhMain, QStyle::SC_ScrollBarAddLine));
         }},
        {"the vertical thumb dragged down",
         [](frmCanvasMain &f) {
             const QPoint thumb = barPart(f.sclvMain, QStyle::SC_ScrollBarSlider);
             QTest::mousePress(f.sclvMain, Qt::LeftButton, {}, thumb);
             QTest::mouseMove(f.sclvMain, thumb + QPoint(0, 40));
             QTest::mouseRelease(f.sclvMain, Qt::LeftButton, {}, thumb + QPoint(0, 40));
         }},
        {"the wheel over the vertical bar", [](frmCanvasMain &f) { wheelDown(f.sclvMain); }},
    };
    open(QSize(700, 500));
    ASSERT_TRUE(form->sclvMain->isVisible());
    ASSERT_TRUE(form->sclhMain->isVisible());
    QLineEdit *box = form->txtTemp;
    tool(23);
    int16_t column = 10;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        form->sclhMain->setValue(0);
        form->sclvMain->setValue(0);
        column += 6; // a place of its own, clear of a text that was stored
        click(lattice(column, 20));
        ASSERT_TRUE(box->isVisible());
        box->clear();
        QTest::keyClicks(box, QStringLiteral("TYPED"));
        c.scroll(*form);
        ASSERT_TRUE(form->picMain->Picture.ScaleLeft() > 0 || form->picMain->Picture.ScaleTop() > 0)
            << "the drawing scrolled";
        EXPECT_FALSE(box->isVisible());
        QTest::keyClicks(box, QStringLiteral("X"));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_TRUE(gText.empty()) << "nothing is stored where the box was opened";
    }

    // The tool goes on at the scrolled view: the text lands where the box is
    // seen, under the pointer that opened it.
    const QPoint seen = form->picMain->rect().center();
    const QPointF where = form->picMain->toDrawing(seen);
    click(seen);
    ASSERT_TRUE(box->isVisible());
    box->setText(QStringLiteral("TYPED"));
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_EQ(gText.UBound(), 1);
    EXPECT_EQ(gText[1].Text, QStringLiteral("TYPED"));
    EXPECT_NEAR(gText[1].Left, where.x(), 1);
    EXPECT_NEAR(gText[1].Top, where.y(), 1);
}

TEST_F(Annotations, ATextIsGrabbedAndMovedKeepingItsSize)
{
    open();
    ASSERT_TRUE(AddObject(Syurui::Text));
    gText[1] = {gText[1].ObjectID, false, gx(20), gy(20), gx(24), gy(22), QStringLiteral("文字")};
    form->Redraw(false); // the renderer measures the text's box
    const float width = gText[1].Right - gText[1].Left;
    tool(23);
    move(at(gx(21), gy(21)));
    EXPECT_EQ(form->MousePointer(), 5);
    press(at(gx(21), gy(21)));
    move(at(gx(31), gy(21)));
    release(at(gx(31), gy(21)));
    EXPECT_NEAR(gText[1].Left, gx(30), 0.5);
    EXPECT_NEAR(gText[1].Right - gText[1].Left, width, 0.01);
    EXPECT_FALSE(form->picMain->shpTemp.Visible);
}

// Every shift of a drawing with lattice objects keeps them on lattice points.
TEST_F(Annotations, MoveAllShiftsTheDrawingByLatticeStepsInsideTheGrid)
{
    open();
    edittest::duct(10, 10, 14, 14);
    form->Palette()->RefreshToolButton();
    tool(24);
    ASSERT_TRUE(ObjectRange.ExistFlg);
    drag(lattice(12, 12), lattice(17, 14));
    const GridPoint a = ToGridPoint(gDuct[1].X1, gDuct[1].Y1);
    EXPECT_EQ((a.X - a.Y) % 2, 0);
    EXPECT_EQ(a.X, 15);
    // Far beyond the top left: the drawing stops on column 0 and row 0.
    drag(lattice(16, 16), lattice(-30, -30));
    const GridPoint b = ToGridPoint(gDuct[1].X1, gDuct[1].Y1);
    EXPECT_EQ(b.X, 0);
    EXPECT_EQ(b.Y, 0);
}

// Before: a press between lattice rows was snapped by the offset of the
// previous drag (none before the first) and the moves by the offset of this
// press, which could turn the other way, so that a press, a one-pixel move
// and a release shifted the whole drawing by two rows.
TEST_F(Annotations, MoveAllLeavesTheDrawingWhereItIsForAMoveWithinTheLatticeCell)
{
    open();
    edittest::duct(11, 15, 11, 19);
    edittest::inlet(11, 19);
    ASSERT_EQ(gSuikomiguchi.UBound(), 1);
    form->Palette()->RefreshToolButton();
    tool(24);
    ASSERT_TRUE(ObjectRange.ExistFlg);
    const int16_t lastRow = ObjectRange.GridLineCntY;
    // A column whose parity differs from the row's.
    auto between = [](int16_t row) { return GridPoint{int16_t(20 + (row % 2 == 0)), row}; };
    struct Case
    {
        const char *name;
        GridPoint press;
    };
    // In this order: each press follows the drags before it, whose offset
    // the snap of the press used.
    const Case cases[] = {
        {"the tool's first press, low on the page", between(int16_t(lastRow - 1))},
        {"on a lattice point above the drawing", {11, 1}},
        {"after a press above the drawing", between(int16_t(lastRow - 9))},
        {"high on the page", between(20)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto ducts = gDuct;
        const GridPoint inlet{gSuikomiguchi[1].GridX, gSuikomiguchi[1].GridY};
        const QPoint p = lattice(c.press.X, c.press.Y);
        move(p);
        press(p);
        move(p + QPoint(1, 1));
        release(p + QPoint(1, 1));
        EXPECT_EQ((GridPoint{gSuikomiguchi[1].GridX, gSuikomiguchi[1].GridY}), inlet);
        EXPECT_TRUE(gDuct == ducts);
    }
}

TEST_F(Annotations, ASectionMarkTextMovesWithinThePageAndEscapeLeavesIt)
{
    open();
    // Without a route the tool offers the route search first.
    script->expect(ui::Answer::msgBox(ui::vbNo, QStringLiteral("経路を検索し区間記号を配置します。")));
    tool(21);
    ASSERT_TRUE(AddObject(Syurui::KukanKigou));
    ObjKukanKigou &mark = gKukanKigou[1];
    mark.GridX = 20;
    mark.GridY = 20;
    mark.KigouBangou = 1;
    mark.Left = gx(21);
    mark.Top = gy(19);
    form->Redraw(false); // the renderer sizes the mark's box
    const float size = mark.Right - mark.Left;
    const QPoint on = at(mark.Left + size / 2, mark.Top + size / 2);
    move(on);
    EXPECT_EQ(panel(QStringLiteral("Message")), QStringLiteral("区間記号を移動します..."));
    press(on);
    move(at(-100, -100));
    release(at(-100, -100));
    EXPECT_EQ(gKukanKigou[1].Left, 0);
    EXPECT_EQ(gKukanKigou[1].Top, 0);
    EXPECT_NEAR(gKukanKigou[1].Right, size, 0.01);
    EXPECT_EQ(gKukanKigou[1].GridX, 20);
    move(at(1, 1));
    press(at(1, 1));
    move(at(100, 100));
    QTest::keyClick(form->picMain, Qt::Key_Escape);
    EXPECT_EQ(gKukanKigou[1].Left, 0);
    EXPECT_FALSE(form->picMain->shpTemp.Visible);
    EXPECT_FALSE(form->picMain->linTemp.Visible);
    // The release after Escape moves nothing.
    release(at(100, 100));
    EXPECT_EQ(gKukanKigou[1].Left, 0);
    EXPECT_EQ(gKukanKigou[1].Top, 0);
}

} // namespace
