// The mouse tools, driven by mouse events on the canvas: the lattice snap
// and the duct's rubber band as tables, the point tools, the box handles as
// a table, the box release that loses its route contact, and the eraser.
#include "drawing/editor/EditorFixture.h"

#include "drawing/editor/CanvasTools.h"

#include <QComboBox>

namespace {

using namespace editortest;
using namespace modCanvas;

using Tools = EditorTest;

GridPoint grid(float x, float y)
{
    return {GetGridNo(QStringLiteral("X"), x, false), GetGridNo(QStringLiteral("Y"), y, false)};
}

// Without the parity rule a click could land between lattice points, where
// no object may stand.
TEST_F(Tools, ClicksSnapToTheNearestColumnAndALatticeRow)
{
    SetPaperLayout();
    const int16_t last = GridLineCntY;
    struct Case
    {
        const char *name;
        float x, y;
        GridPoint expected;
    };
    const Case cases[] = {
        {"on a lattice point", gx(10), gy(10), {10, 10}},
        {"row of the other parity goes down", gx(11), gy(10), {11, 11}},
        {"nearer to the row above still goes down", gx(11), gy(10) + 0.1f, {11, 11}},
        {"between columns, the larger at the half", gx(10) + 7, gy(11), {11, 11}},
        {"left of the grid", -50, gy(4), {0, 4}},
        {"above the grid", gx(5), -50, {5, 1}},
        {"right of the grid", 5000, gy(GridLineCnt % 2 ? 5 : 4), {GridLineCnt, int16_t(GridLineCnt % 2 ? 5 : 4)}},
        {"last row of the other parity goes up", gx(int16_t(11 - last % 2)), 5000,
         {int16_t(11 - last % 2), int16_t(last - 1)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const frmCanvasMain::Snapped s = frmCanvasMain::SnapGridPoint(c.x, c.y);
        EXPECT_EQ(s.Grid, c.expected);
        EXPECT_EQ(s.X, gx(c.expected.X));
        EXPECT_EQ(s.Y, gy(c.expected.Y));
    }
}

// The rubber band keeps a duct on the three isometric directions and inside
// the grid.
TEST_F(Tools, DuctRubberBandFollowsTheThreeDirections)
{
    SetPaperLayout();
    const int16_t lastRow = GridLineCntY;
    // A start two rows above the last row, on a lattice point.
    const int16_t lowRow = int16_t(lastRow % 2 == 0 ? lastRow - 2 : lastRow - 3);
    struct Case
    {
        const char *name;
        GridPoint start;
        GridPoint mouse;
        GridPoint end;
    };
    const Case cases[] = {
        {"straight right draws down the 30° line", {20, 20}, {24, 20}, {24, 24}},
        {"on a 30° line upwards", {20, 20}, {23, 17}, {23, 17}},
        {"on a 30° line downwards to the left", {20, 20}, {15, 25}, {15, 25}},
        {"steep up to the right keeps the column", {20, 20}, {26, 17}, {26, 14}},
        {"same column", {20, 20}, {20, 12}, {20, 12}},
        {"same column, other parity, one row down", {20, 20}, {20, 13}, {20, 14}},
        {"past the top stops on row 0", {20, 4}, {30, 0}, {24, 0}},
        {"past the top to the left", {20, 4}, {10, 0}, {16, 0}},
        {"past the bottom stops on the last row", {20, lowRow}, {30, lastRow},
         {int16_t(20 + lastRow - lowRow), lastRow}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DuctTool::RubberBandEnd(c.start, gx(c.mouse.X), gy(c.mouse.Y)), c.end);
    }
}

TEST_F(Tools, TheRubberBandFollowsTheMouseAndEscapeLeavesNothing)
{
    open();
    tool(6);
    press(lattice(20, 20));
    move(lattice(24, 21));
    const PreviewLine &band = form->picMain->linTemp;
    ASSERT_TRUE(band.Visible);
    EXPECT_EQ(grid(band.X2, band.Y2), (GridPoint{24, 24}));
    EXPECT_TRUE(form->DragFlg);
    QTest::keyClick(form->picMain, Qt::Key_Escape);
    EXPECT_FALSE(band.Visible);
    EXPECT_FALSE(form->DragFlg);
    release(lattice(24, 24));
    EXPECT_TRUE(gDuct.empty());
}

// A gesture whose window loses the mouse ends as Escape ends it: without
// this the rubber band stayed on the canvas and the next release placed a
// duct the user had left.
TEST_F(Tools, LosingTheFocusEndsTheGestureCleanly)
{
    open();
    tool(25);
    press(lattice(10, 10));
    move(lattice(20, 20));
    ASSERT_TRUE(form->picMain->shpTemp.Visible);
    form->cmbKeitou->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->picMain->shpTemp.Visible);
    EXPECT_FALSE(form->DragFlg);
    // The release that follows finds no gesture: the eraser asks nothing.
    release(lattice(20, 20));
    EXPECT_FALSE(form->picMain->shpTemp.Visible);
    EXPECT_TRUE(script->shown().empty());
}

// Before: the duct tool and the label tool pressed on what the last hover had
// found. After a system switch with the pointer at rest that was an object of
// the drawing now shown, somewhere else: a press swapped its crossing, asked
// to switch its branch point or dragged its label, none of them under the
// pointer.
TEST_F(Tools, APressActsOnWhatLiesUnderThePointerNotOnWhatTheLastHoverFound)
{
    open();
    // The same drawing in both systems, 30 columns apart: a crossing at
    // (c, 20), a branch point at (c, 26) and a duct's label whose text stands
    // at (c + 10, 36).
    auto draw = [&](int16_t c) {
        modEditObject::HaichiDuct(gx(c), gy(10), gx(c), gy(30));
        modEditObject::HaichiDuct(gx(int16_t(c - 10)), gy(10), gx(int16_t(c + 10)), gy(30));
        modEditObject::HaichiDuct(gx(c), gy(26), gx(int16_t(c + 4)), gy(30));
        tool(22);
        drag(at(gx(c) + 2, gy(14)), lattice(int16_t(c + 10), 36));
        ASSERT_EQ(gKousa.UBound(), 1);
        ASSERT_EQ(gBunki.UBound(), 1);
        ASSERT_EQ(gSunpou.UBound(), 1);
    };
    draw(20);
    const ObjSunpou &label = gSunpou[1];
    const QPoint onLabel = at((label.TextLeft + label.TextRight) / 2, (label.TextTop + label.TextBottom) / 2);
    form->cmdKeitouArrowNext_Click();
    ASSERT_EQ(form->CurrentKeitou(), 2);
    draw(50);
    struct Case
    {
        const char *name;
        int16_t tool;
        QPoint at;   // on the object in system 1, on nothing in system 2
        int pointer; // what the hover shows there in system 1
    };
    const Case cases[] = {
        {"a crossing under the duct tool", 6, lattice(20, 20), 10},
        {"a branch point under the duct tool", 6, lattice(20, 26), 10},
        {"a label's text under the label tool", 22, onLabel, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        form->cmdKeitouArrowPrevious_Click();
        tool(c.tool);
        move(c.at);
        ASSERT_EQ(form->MousePointer(), c.pointer);
        form->cmdKeitouArrowNext_Click();
        ASSERT_EQ(form->CurrentKeitou(), 2);
        tool(c.tool);
        const CanvasState before = State;
        const qsizetype asked = script->shown().size();
        press(c.at);
        move(c.at + QPoint(3, 0));
        release(c.at + QPoint(3, 0));
        EXPECT_TRUE(State == before) << "system 2's drawing is left as it was";
        EXPECT_EQ(script->shown().size(), asked) << "nothing is asked";
        EXPECT_FALSE(form->DragFlg);
    }

    // Pressed where they are, with no hover since the switch, the crossing
    // swaps, the branch point switches and the label's text is dragged.
    tool(6);
    const std::array<int16_t, 2> directions = gKousa[1].LineDirection;
    ASSERT_NE(directions[0], directions[1]);
    press(lattice(50, 20));
    release(lattice(50, 20));
    EXPECT_EQ(gKousa[1].LineDirection[0], directions[1]);
    EXPECT_EQ(gKousa[1].LineDirection[1], directions[0]);
    const int16_t kind = gBunki[1].BunkiSyurui;
    ASSERT_LT(kind, 2);
    script->expect(ui::Answer::msgBox(ui::vbYes, QStringLiteral("分岐を合流に切り替えますか?")));
    press(lattice(50, 26));
    release(lattice(50, 26));
    EXPECT_EQ(gBunki[1].BunkiSyurui, kind + 2);
    tool(22);
    const ObjSunpou &moved = gSunpou[1];
    const float x2 = moved.X2;
    const QPoint onMoved = at((moved.TextLeft + moved.TextRight) / 2, (moved.TextTop + moved.TextBottom) / 2);
    press(onMoved);
    move(onMoved + at(28, 0) - at(0, 0));
    release(onMoved + at(28, 0) - at(0, 0));
    EXPECT_NEAR(gSunpou[1].X2, x2 + 28, 1);
    EXPECT_EQ(gSunpou.UBound(), 1);
}

TEST_F(Tools, TheInletToolPlacesOnADuctEndAndHandsOverToTheDuctTool)
{
    open();
    edittest::duct(10, 10, 16, 16);
    tool(4);
    click(lattice(10, 10) + QPoint(1, 1));
    ASSERT_EQ(gSuikomiguchi.UBound(), 1);
    EXPECT_EQ(gSuikomiguchi[1].GridX, 10);
    EXPECT_EQ(CurrentToolType, 6);
    EXPECT_EQ(panel(QStringLiteral("Temp")), QStringLiteral("ダクト"));
    // A right press does nothing in a point tool.
    tool(5);
    press(lattice(16, 16), Qt::RightButton);
    release(lattice(16, 16), Qt::RightButton);
    EXPECT_TRUE(gFukidashiguchi.empty());
}

// The eraser's question: No leaves the drawing and the picture exactly as
// they were; Yes deletes what the band touched.
TEST_F(Tools, TheEraserAsksAndNoRestoresThePicture)
{
    open();
    edittest::duct(10, 10, 20, 20);
    form->Redraw(false);
    const QImage before = form->picMain->Picture.image().copy();
    tool(25);
    script->expect(ui::Answer::msgBox(ui::vbNo, QStringLiteral("選択したデータを削除します。")));
    drag(lattice(11, 8), lattice(16, 14));
    EXPECT_EQ(gDuct.UBound(), 1);
    EXPECT_FALSE(gDuct[1].Selected);
    EXPECT_FALSE(form->SelectModeFlg());
    EXPECT_TRUE(form->picMain->Picture.image() == before);
    EXPECT_FALSE(form->picMain->shpTemp.Visible);
    script->expect(ui::Answer::msgBox(ui::vbYes, QStringLiteral("よろしいですか?")));
    drag(lattice(11, 8), lattice(16, 14));
    EXPECT_TRUE(gDuct.empty());
    // A band over nothing asks nothing.
    drag(lattice(30, 30), lattice(32, 32));
}

TEST_F(Tools, GetObjectInRectPutsBoxesFirstAndDuctsLate)
{
    open();
    edittest::chamber(20, 20);
    edittest::duct(10, 20, 18, 20);
    VbArray<HitObject> hits;
    form->GetObjectInRect(gx(18) - 1, gy(20) - 1, gx(18) + 1, gy(20) + 1, hits);
    ASSERT_EQ(hits.UBound(), 2);
    EXPECT_EQ(hits[1].ObjectSyurui, Syurui::Chamber);
    EXPECT_EQ(hits[2].ObjectSyurui, Syurui::Duct);
}

// A symbol across a duct that falls to the right is stored running upwards,
// its Y1 below its Y2. Before, a pick box had to cover such a symbol whole
// to find it: a click on an omission mark or inlet there found nothing.
TEST_F(Tools, GetObjectInRectFindsASymbolStoredRunningUpwardsAnywhereInItsExtent)
{
    struct Case
    {
        const char *name;
        void (*place)(float, float, float, float);
        int16_t kind;
        ZahyouPoint (*first)(); // the first end of the stored extent
        ZahyouPoint (*second)();
    };
    const Case cases[] = {
        {"an omission mark", modEditObject::HaichiSyouryaku, Syurui::Syouryaku,
         [] { return ZahyouPoint{gSyouryaku.Last().X1, gSyouryaku.Last().Y1}; },
         [] { return ZahyouPoint{gSyouryaku.Last().X2, gSyouryaku.Last().Y2}; }},
        {"an inlet", modEditObject::HaichiSuikomiguchi, Syurui::Suikomiguchi,
         [] { return ZahyouPoint{gSuikomiguchi.Last().X1, gSuikomiguchi.Last().Y1}; },
         [] { return ZahyouPoint{gSuikomiguchi.Last().X2, gSuikomiguchi.Last().Y2}; }},
    };
    open();
    int16_t column = 10;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        edittest::duct(column, 20, int16_t(column + 4), 24);
        c.place(gx(int16_t(column + 4)), gy(24), gx(int16_t(column + 4)), gy(24));
        column = int16_t(column + 10);
        const float x1 = c.first().X, y1 = c.first().Y;
        ASSERT_GT(y1, c.second().Y) << "stored running upwards";
        // A pick box of 2 units inside the extent, near its first end.
        const float x = x1 + 2, y = y1 - 2;
        VbArray<HitObject> hits;
        form->GetObjectInRect(x - 1, y - 1, x + 1, y + 1, hits);
        ASSERT_EQ(hits.UBound(), 1);
        EXPECT_EQ(hits[1].ObjectSyurui, c.kind);
    }
}

// A box of extent a (右上), b (左上) and h rows with its front corner at
// (c, r).
void putBox(std::array<ZahyouPoint, 8> &P, int16_t c, int16_t r, int a, int b, int h)
{
    const int cols[8] = {0, a - b, a, a, 0, -b, -b, a - b};
    const int rows[8] = {0, -a - b, -a, -a + h, h, -b + h, -b, -a - b + h};
    for (int k = 0; k < 8; ++k)
        P[size_t(k)] = {gx(int16_t(c + cols[k])), gy(int16_t(r + rows[k]))};
}

// Each handle moves its vertices along its axis and stops at the minimum
// size and at the page.
TEST_F(Tools, BoxHandlesResizeWithinTheMinimumAndThePage)
{
    open();
    const int16_t lastRow = GridLineCntY;
    // Front corners on lattice points for the boxes beyond the page.
    const int16_t beyondRow = int16_t(40 + (GridLineCnt - 3) % 2);
    const int16_t belowColumn = int16_t(60 + lastRow % 2);
    struct Case
    {
        const char *name;
        GridPoint corner; // P0
        int a, b, h;
        int16_t handle;
        GridPoint press, mouse;
        int line;        // outline line whose first point is checked
        GridPoint first; // its first point after the move
    };
    const Case cases[] = {
        {"右上 outwards", {20, 20}, 2, 2, 4, 1, {21, 17}, {24, 17}, 1, {25, 15}},
        {"右上 up or down changes nothing", {20, 20}, 2, 2, 4, 1, {21, 17}, {21, 9}, 1, {22, 18}},
        {"右上 inwards stops at a = 2", {20, 20}, 4, 2, 4, 1, {22, 15}, {10, 15}, 1, {22, 18}},
        {"右上 past the right edge", {60, 60}, 2, 2, 4, 1, {61, 57}, {int16_t(GridLineCnt + 9), 57}, 1,
         {GridLineCnt, int16_t(58 - (GridLineCnt - 62))}},
        {"右上 past the top", {20, 8}, 2, 2, 4, 1, {21, 5}, {40, 5}, 0, {int16_t(20 + 4), 0}},
        {"左上 past the left edge", {10, 30}, 2, 2, 4, 3, {9, 27}, {-20, 27}, 5, {0, 20}},
        {"右下 inwards stops at b = 2", {20, 20}, 2, 4, 4, 2, {21, 19}, {5, 19}, 1, {20, 16}},
        {"上 one row up changes nothing", {20, 20}, 2, 2, 8, 5, {20, 18}, {20, 17}, 6, {20, 20}},
        {"上 one row down lowers the top by two", {20, 20}, 2, 2, 8, 5, {20, 18}, {20, 19}, 6, {20, 22}},
        {"上 inwards stops at h = 4", {20, 20}, 2, 2, 8, 5, {20, 18}, {20, 40}, 6, {20, 24}},
        {"上 above the page, even column", {20, 8}, 2, 2, 4, 5, {20, 6}, {20, -9}, 0, {20, 0}},
        {"下 below the page", {20, 20}, 2, 2, 4, 6, {20, 24}, {20, int16_t(lastRow + 9)}, 2,
         {22, int16_t((lastRow % 2 == 0 ? lastRow : lastRow - 1) - 2)}},
        {"下 inwards stops at h = 4", {20, 20}, 2, 2, 8, 6, {20, 27}, {20, 10}, 2, {22, 22}},
        {"左下 outwards", {20, 20}, 2, 2, 4, 4, {19, 19}, {17, 19}, 3, {18, 26}},
        {"左下 inwards stops at a = 2", {20, 20}, 4, 2, 4, 4, {19, 19}, {30, 19}, 5, {20, 16}},
        {"上 above the page, odd column", {21, 9}, 2, 2, 4, 5, {21, 7}, {21, -9}, 0, {21, 1}},
        // A box that already lies beyond the page (the page was made smaller)
        // is not pulled back to the edge: it shrinks freely and never grows
        // further out.
        {"右上 beyond the right edge shrinks freely", {int16_t(GridLineCnt - 3), beyondRow}, 5, 2, 4, 1,
         {int16_t(GridLineCnt + 1), int16_t(beyondRow - 6)}, {GridLineCnt, int16_t(beyondRow - 6)}, 1,
         {int16_t(GridLineCnt + 1), int16_t(beyondRow - 4)}},
        {"右上 beyond the right edge keeps the stored shape further out", {int16_t(GridLineCnt - 3), beyondRow}, 5, 2,
         4, 1, {int16_t(GridLineCnt + 1), int16_t(beyondRow - 6)}, {int16_t(GridLineCnt + 4), int16_t(beyondRow - 6)},
         1, {int16_t(GridLineCnt + 2), int16_t(beyondRow - 5)}},
        {"右下 beyond the bottom keeps the stored shape past the right edge", {belowColumn, int16_t(lastRow - 2)}, 2,
         2, 4, 2, {int16_t(belowColumn + 1), int16_t(lastRow - 3)}, {int16_t(GridLineCnt + 5), int16_t(lastRow - 3)},
         1, {int16_t(belowColumn + 2), int16_t(lastRow - 4)}},
    };
    BoxTool &chamberTool = static_cast<BoxTool &>(*form->Tool(3));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ResetCanvasState();
        SetPaperLayout();
        ASSERT_TRUE(AddObject(Syurui::Chamber));
        putBox(gChamber[1].Point, c.corner.X, c.corner.Y, c.a, c.b, c.h);
        chamberTool.Index = 1;
        chamberTool.Handle = c.handle;
        chamberTool.Point[0] = c.press;
        chamberTool.SetBoxOutline();
        chamberTool.DragHandle(gx(c.mouse.X), gy(c.mouse.Y));
        const PreviewLine &line = form->picMain->linKuuchouki[size_t(c.line)];
        EXPECT_EQ(ToGridPoint(line.X1, line.Y1), c.first);
    }
}

TEST_F(Tools, HoveringAChamberEdgeShowsItsHandle)
{
    open();
    edittest::chamber(20, 20);
    tool(3);
    // The middle of edge P1-P2 (右上) and of the vertical edge at P2 (上).
    move(at((gx(20) + gx(22)) / 2, (gy(16) + gy(18)) / 2));
    const BoxTool &chamberTool = static_cast<const BoxTool &>(*form->Tool(3));
    EXPECT_EQ(chamberTool.Handle, 1);
    EXPECT_EQ(form->MousePointer(), 6);
    EXPECT_EQ(panel(QStringLiteral("Message")), QStringLiteral("右上方向のサイズ変更します..."));
    move(at(gx(22), gy(20)));
    EXPECT_EQ(chamberTool.Handle, 5);
    move(at(gx(20) + 2, gy(19)));
    EXPECT_EQ(chamberTool.Handle, 0);
    EXPECT_TRUE(chamberTool.InFlg);
    EXPECT_EQ(form->MousePointer(), 0);
}

// Without the mend the tool kept the handle of the last hover over a unit
// that was gone, and every later drag placed nothing.
TEST_F(Tools, TheUnitToolDragsOutANewUnitAfterTheOldOneIsGone)
{
    open();
    edittest::unit(20, 20);
    tool(1);
    move(at((gx(20) + gx(22)) / 2, (gy(16) + gy(18)) / 2));
    ASSERT_GE(static_cast<BoxTool &>(*form->Tool(1)).Handle, 1);
    DeleteObject(Syurui::Kuuchouki, gKuuchouki[1].ObjectID);
    drag(lattice(40, 30), lattice(40, 30));
    ASSERT_EQ(gKuuchouki.UBound(), 1);
    EXPECT_EQ(ToGridPoint(gKuuchouki[1].Point[0].X, gKuuchouki[1].Point[0].Y), (GridPoint{40, 30}));
}

// A resize the placement check refuses puts the box back; nothing else moves.
TEST_F(Tools, ARefusedResizePutsTheBoxBack)
{
    open();
    edittest::chamber(20, 20);
    edittest::chamber(28, 12);
    const auto before = gChamber[1].Point;
    tool(3);
    move(at((gx(20) + gx(22)) / 2, (gy(16) + gy(18)) / 2));
    script->expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("チャンバーの接続が正しくありません。")));
    press(at((gx(20) + gx(22)) / 2, (gy(16) + gy(18)) / 2));
    move(lattice(31, 17));
    release(lattice(31, 17));
    EXPECT_EQ(gChamber[1].Point, before);
    for (const PreviewLine &line : form->picMain->linKuuchouki)
        EXPECT_FALSE(line.Visible);
}

// A resize that takes a box away from the route's ducts asks before the
// route goes: No puts the box back and keeps the route and the picture, Yes
// keeps the new box and clears the route.
TEST_F(Tools, AResizeThatLosesTheRouteAsksAndNoKeepsBoxAndRoute)
{
    open();
    // A unit eight rows high, entered on its left face and left on its right
    // face low down.
    edittest::unit(20, 20);
    putBox(gKuuchouki[1].Point, 20, 20, 2, 2, 8);
    edittest::duct(16, 28, 19, 25);
    edittest::duct(21, 25, 24, 28);
    edittest::inlet(16, 28);
    edittest::outlet(24, 28);
    modEditObject::SearchKeiro(0);
    ASSERT_FALSE(Keiro.empty());
    tool(1);
    form->Redraw(false);
    const QImage before = form->picMain->Picture.image().copy();
    const CanvasState drawing = State;

    // The lower edge P4-P5 raised by four rows: the ducts end below the box.
    auto raiseTheBottom = [&] {
        move(lattice(19, 27));
        ASSERT_EQ(static_cast<BoxTool &>(*form->Tool(1)).Handle, 6);
        press(lattice(19, 27));
        move(lattice(19, 23));
        release(lattice(19, 23));
    };
    const QString question = QStringLiteral("ダクトと接続されなくなるので現在の経路が無効になります。");
    script->expect(ui::Answer::msgBox(ui::vbNo, question));
    raiseTheBottom();
    // The box, the route, its section marks and the ducts as they were.
    EXPECT_TRUE(State == drawing);
    EXPECT_TRUE(form->picMain->Picture.image() == before);

    script->expect(ui::Answer::msgBox(ui::vbYes, question));
    raiseTheBottom();
    EXPECT_TRUE(Keiro.empty());
    EXPECT_EQ(ToGridPoint(gKuuchouki[1].Point[4].X, gKuuchouki[1].Point[4].Y), (GridPoint{20, 24}));
    EXPECT_EQ(ToGridPoint(gKuuchouki[1].Point[7].X, gKuuchouki[1].Point[7].Y), (GridPoint{20, 20}));
}

} // namespace
