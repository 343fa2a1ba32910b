// The renderer, tested by the pixels it paints offscreen: background and
// grid, duct colours, the layer order, the selection mode and the invert
// highlight, the quick mode, and the symbol layers with their cache.

#include "RenderFixture.h"
#include "common/TestSupport.h"
#include "drawing/model/modCanvas.h"
#include "drawing/render/SymbolNumbers.h"
#include "drawing/render/clsCanvas.h"
#include "foundation/modPublic.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace modCanvas;
using namespace rendertest;

TEST_F(Renderer, AnEmptyDrawingIsTheBackgroundWithTheGrid)
{
    CanvasSurface s = surface();
    canvas.Redraw(s, true, false);
    EXPECT_EQ(at(s, gx(3), gy(5)), rgbOf(GridColor)) << "a vertical grid line";
    EXPECT_EQ(at(s, gx(3) + 7, gy(5) + 2), rgbOf(Background)) << "between the lines";
    EXPECT_EQ(at(s, gx(15), gy(0)), rgbOf(GridColor)) << "the top border";
    EXPECT_EQ(at(s, gx(15) + 7, gy(7)), rgbOf(Background)) << "no inner horizontal line";
    EXPECT_EQ(canvas.PaperModeLabel(), QStringLiteral("横"));
    EXPECT_EQ(canvas.GridLabel(), QStringLiteral("30"));

    ScaleYLongMode = true;
    canvas.Redraw(s, false, false);
    EXPECT_EQ(at(s, gx(3), gy(5)), rgbOf(Background)) << "no grid without the grid flag";
    EXPECT_EQ(canvas.PaperModeLabel(), QStringLiteral("縦"));
}

// The diagonal families start where their first full line lies: the
// falling one of a 30 × 36 lattice at (0, 34)-(2, 36), of a 20 × 51 one at
// (0, 50)-(1, 51); the rising one at (0, 2)-(2, 0).
TEST_F(Renderer, TheDiagonalGridLinesStartAtTheirFirstLatticeLine)
{
    const struct
    {
        const char *name;
        int16_t G, C;
        double i1, j1, i2, j2; // first falling line
    } cases[] = {{"30 × 36", 30, 36, 0, 34, 2, 36}, {"20 × 51", 20, 51, 0, 50, 1, 51}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        lattice(c.G, c.C);
        CanvasSurface s = surface();
        canvas.Redraw(s, true, false);
        const double mx = (gx(0) + 14 * (c.i1 + c.i2) / 2), my = OriginY + GridPitchY * (c.j1 + c.j2) / 2;
        EXPECT_EQ(at(s, mx, my), rgbOf(GridColor)) << "the first falling line";
        // Nothing below it: the corner is touched only.
        EXPECT_EQ(at(s, gx(0) + 3, gy(c.C) - 1), rgbOf(Background));
        EXPECT_EQ(at(s, gx(1), gy(1)), rgbOf(GridColor)) << "the first rising line passes (1, 1)";
        EXPECT_EQ(at(s, gx(0) + 7, gy(0) + GridPitchY / 2 + 3), rgbOf(Background));
    }
}

TEST_F(Renderer, ADuctIsDrawnInTheColourOfItsRowsCompleteness)
{
    duct(2, 10, 12, 10 - 10);
    duct(2, 20, 2, 30, false);
    CanvasSurface s = surface();
    canvas.Redraw(s, false, false);
    EXPECT_EQ(at(s, gx(7), gy(5)), rgbOf(Complete));
    EXPECT_EQ(at(s, gx(2), gy(25)), rgbOf(Incomplete));
}

// A crossing drawn after the ducts cuts the duct drawn under on both sides
// of the one drawn over, and leaves that one whole.
TEST_F(Renderer, ACrossingBreaksTheDuctDrawnUnder)
{
    for (int zoom : {1, 3}) {
        SCOPED_TRACE(zoom);
        gDuct.Clear();
        gKousa.Clear();
        duct(0, 24, 8, 16, false); // rising through (4, 20), drawn under
        duct(4, 10, 4, 30);        // vertical, drawn over
        ObjKousa &k = gKousa.Append();
        k.ObjectID = 1;
        k.GridX = 4;
        k.GridY = 20;
        k.LineDirection = {3, 1};
        CanvasSurface s = surface(zoom);
        canvas.Redraw(s, false, false);
        const double px = s.PixelX();
        // Two pixels either side of the vertical duct's centre line are blank
        // on the rising duct's line.
        const double x = gx(4), y = gy(20);
        const double slope = -GridPitchY / 14;
        EXPECT_EQ(at(s, x + 2 * px, y + slope * 2 * px), rgbOf(Background));
        EXPECT_EQ(at(s, x - 2 * px, y - slope * 2 * px), rgbOf(Background));
        EXPECT_EQ(at(s, x, y), rgbOf(Complete)) << "the duct drawn over stays whole";
        EXPECT_EQ(at(s, x + 8 * px, y + slope * 8 * px), rgbOf(Incomplete)) << "outside the gap";
        EXPECT_LT(k.Left, x);
        EXPECT_GT(k.Right, x);
    }
}

TEST_F(Renderer, SelectionModeWithNothingSelectedLeavesThePictureAlone)
{
    duct(2, 10, 12, 0);
    ObjChamber &c = gChamber.Append();
    c.ObjectID = 1;
    const int offsets[7][2] = {{0, 0}, {0, -4}, {2, -2}, {2, 2}, {0, 4}, {-2, 2}, {-2, -2}};
    for (int p = 0; p < 7; ++p)
        c.Point[size_t(p)] = {float(gx(20 + offsets[p][0])), float(gy(20 + offsets[p][1]))};
    ObjText &t = gText.Append();
    t.ObjectID = 1;
    t.Left = 50;
    t.Top = 200;
    t.Text = QStringLiteral("文字");
    CanvasSurface s = surface();
    canvas.Redraw(s, true, false);
    const QImage before = s.image().copy();
    canvas.SelectModeFlg = true;
    canvas.Redraw(s, true, false);
    EXPECT_EQ(s.image(), before);
}

// Highlighting over the picture and removing the highlight again rely on
// this: a selected object drawn twice in selection mode gives the picture
// back exactly.
TEST_F(Renderer, ASelectedObjectDrawnTwiceInSelectionModeRestoresThePicture)
{
    const struct
    {
        const char *name;
        std::function<void(Renderer &)> make;
    } cases[] = {
        {"duct", [](Renderer &r) { r.duct(2, 10, 12, 0).Selected = true; }},
        {"chamber",
         [](Renderer &) {
             ObjChamber &c = gChamber.Append();
             c.ObjectID = 1;
             c.Selected = true;
             c.LiningFlg = true;
             const int offsets[7][2] = {{0, 0}, {0, -4}, {2, -2}, {2, 2}, {0, 4}, {-2, 2}, {-2, -2}};
             for (int p = 0; p < 7; ++p)
                 c.Point[size_t(p)] = {float(gx(10 + offsets[p][0])), float(gy(12 + offsets[p][1]))};
         }},
        {"general line",
         [](Renderer &) {
             ObjIppanSen &l = gIppanSen.Append();
             l.ObjectID = 1;
             l.Selected = true;
             l.X1 = 30;
             l.Y1 = 40;
             l.X2 = 200;
             l.Y2 = 90;
         }},
        {"flange",
         [](Renderer &) {
             ObjEndMark &f = gFlange.Append();
             f.ObjectID = 1;
             f.Selected = true;
             f.X1 = 60;
             f.Y1 = 70;
             f.X2 = 70;
             f.Y2 = 64;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        duct(0, 6, 20, 6);
        c.make(*this);
        CanvasSurface s = surface();
        canvas.SelectModeFlg = false;
        canvas.Redraw(s, true, false);
        const QImage picture = s.image().copy();
        canvas.SelectModeFlg = true;
        canvas.Redraw(s, true, false);
        EXPECT_NE(s.image(), picture) << "the highlight drew nothing";
        canvas.Redraw(s, true, false);
        EXPECT_EQ(s.image(), picture);
        canvas.SelectModeFlg = false;
    }
}

// An inlet of a type whose symbol stands beside the duct end (type 77 on a
// rectangular duct: base 1010), facing NE.
ObjTerminal &inlet(int16_t gridX, int16_t gridY, int16_t direction, int32_t type = 77)
{
    ObjTerminal &t = gSuikomiguchi.Append();
    t.ObjectID = gSuikomiguchi.UBound();
    t.GridX = gridX;
    t.GridY = gridY;
    t.Direction = direction;
    t.KyokubuTeikouBangou = int16_t(type);
    return t;
}

QImage symbolFile(int number)
{
    return QImage(QString::fromUtf8(ZEL_SYMBOL_FOLDER) + QStringLiteral("Sym%1.bmp").arg(number, 4, 10, QLatin1Char('0')));
}

TEST_F(Renderer, AnInletBesideItsDuctEndIsPlacedByItsRuleAndKeepsItsPixelSize)
{
    inlet(10, 20, 1);
    const QImage mask = symbolFile(1004); // base 1010, NE
    ASSERT_FALSE(mask.isNull());
    for (int zoom : {1, 2}) {
        SCOPED_TRACE(zoom);
        CanvasSurface s = surface(zoom);
        canvas.Redraw(s, false, false);
        const ObjTerminal &t = gSuikomiguchi[1];
        const double px = s.PixelX();
        // Its lower-left region reaches 6 pixels left of and 8 below the end.
        EXPECT_NEAR(t.X1, gx(10) - 6 * px, 1e-3);
        EXPECT_NEAR(t.Y2, gy(20) + 8 * px, 1e-3);
        // The same number of pixels at every zoom: half the drawing units.
        EXPECT_NEAR(t.X2 - t.X1, mask.width() * px, 1e-3);
        EXPECT_NEAR(t.Y2 - t.Y1, mask.height() * px, 1e-3);
    }
}

TEST_F(Renderer, TerminalsFallIntoTheirPassByDirection)
{
    // An outlet facing NE lies under a duct drawn through it, one facing SE
    // over it.
    for (int16_t direction : {1, 2}) {
        SCOPED_TRACE(direction);
        reset();
        ObjTerminal &o = gFukidashiguchi.Append();
        o.ObjectID = 1;
        o.GridX = 10;
        o.GridY = 20;
        o.Direction = direction;
        o.KyokubuTeikouBangou = 88; // grille: centred on the end
        duct(10, 14, 10, 26);
        CanvasSurface s = surface();
        canvas.Redraw(s, false, false);
        const bool underTheDuct = at(s, gx(10), gy(20)) == rgbOf(Complete);
        EXPECT_EQ(underTheDuct, direction == 1);
    }
}

TEST_F(Renderer, QuickModeLeavesOutTheSymbolsForOneRepaint)
{
    ObjTerminal &t = inlet(10, 20, 5, 70);
    t.X1 = t.Y1 = t.X2 = t.Y2 = -5;
    duct(2, 10, 12, 0);
    QuickDrawFlg = true;
    CanvasSurface s = surface();
    canvas.Redraw(s, false, false);
    EXPECT_EQ(gSuikomiguchi[1].X1, -5) << "the rectangle keeps its value";
    EXPECT_EQ(at(s, gx(10), gy(20)), rgbOf(Background));
    EXPECT_EQ(at(s, gx(7), gy(5)), rgbOf(Complete)) << "ducts are drawn";
    EXPECT_FALSE(QuickDrawFlg);
    canvas.Redraw(s, false, false);
    EXPECT_NE(gSuikomiguchi[1].X1, -5);
    EXPECT_NE(at(s, gx(10), gy(20)), rgbOf(Background));
}

TEST_F(Renderer, ASymbolFileIsReadOnceAndAMissingOneIsLookedForAgain)
{
    const QString folder = testsupport::makeTempFolder(QStringLiteral("symbols"));
    modPublic::Picture2Folder = folder;
    ObjKyokubuTeikou &k = gKyokubuTeikou.Append();
    k.ObjectID = 1;
    k.GridX = 10;
    k.GridY = 20;
    k.Direction = 5;
    k.KyokubuTeikouSyurui = 4; // damper facing N: mask 4060, image 4070
    CanvasSurface s = surface();
    canvas.Redraw(s, false, false);
    EXPECT_EQ(canvas.SymbolFileReads(), 0);
    EXPECT_EQ(at(s, gx(10), gy(20)), rgbOf(Background)) << "a missing symbol draws nothing";

    for (int n : {4060, 4070})
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZEL_SYMBOL_FOLDER) + QStringLiteral("Sym%1.bmp").arg(n),
                                folder + QStringLiteral("Sym%1.bmp").arg(n)));
    canvas.Redraw(s, false, false);
    canvas.Redraw(s, false, false);
    EXPECT_EQ(canvas.SymbolFileReads(), 2) << "each file read once";
    EXPECT_NE(at(s, gx(10), gy(20)), rgbOf(Background));
    const QImage mask = symbolFile(4060);
    EXPECT_NEAR(k.Right - k.Left, mask.width(), 1e-3);
    EXPECT_NEAR((k.Left + k.Right) / 2, gx(10), 1e-3) << "fittings are centred on their point";
}

TEST_F(Renderer, ASelectedSymbolShowsItsImageInverted)
{
    ObjKyokubuTeikou &k = gKyokubuTeikou.Append();
    k.ObjectID = 1;
    k.GridX = 10;
    k.GridY = 20;
    k.Direction = 1;
    k.KyokubuTeikouSyurui = 0; // user-registered facing NE: 4124 / 4134
    CanvasSurface s = surface();
    canvas.Redraw(s, false, false);
    const QImage normal = s.image().copy();
    k.Selected = true;
    canvas.Redraw(s, false, false);
    const QImage mask = symbolFile(4124).convertToFormat(QImage::Format_RGB32);
    const QImage image = symbolFile(4134).convertToFormat(QImage::Format_RGB32);
    const QPoint corner = s.toDevice({k.Left, k.Top});
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            const QRgb shown = s.image().pixel(corner + QPoint(x, y)) & 0xFFFFFF;
            if ((mask.pixel(x, y) & 0xFFFFFF) == 0)
                ASSERT_EQ(shown, ~image.pixel(x, y) & 0xFFFFFF);
            else
                ASSERT_EQ(shown, normal.pixel(corner + QPoint(x, y)) & 0xFFFFFF);
        }
}

TEST_F(Renderer, OnlyTheLastAirHandlingUnitIsDrawnWithAWhiteFace)
{
    LineColor[8] = 0x202020; // a dark background
    const int offsets[7][2] = {{0, 0}, {0, -4}, {2, -2}, {2, 2}, {0, 4}, {-2, 2}, {-2, -2}};
    for (int centre : {6, 20}) {
        ObjKuuchouki &u = gKuuchouki.Append();
        u.ObjectID = gKuuchouki.UBound();
        for (int p = 0; p < 7; ++p)
            u.Point[size_t(p)] = {float(gx(centre + offsets[p][0])), float(gy(20 + offsets[p][1]))};
    }
    CanvasSurface s = surface();
    canvas.Redraw(s, false, false);
    EXPECT_EQ(at(s, gx(20) + 7, gy(20) - 3), rgbOf(0xFFFFFF));
    EXPECT_EQ(at(s, gx(6) + 7, gy(20) - 3), rgbOf(0x202020));
    EXPECT_EQ(at(s, gx(20), gy(20) + 10), rgbOf(LineColor[9])) << "an inner edge";
}

} // namespace
