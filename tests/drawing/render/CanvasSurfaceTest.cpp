// The picture surface, tested by its pixels: user scale, pen widths in
// pixels at every zoom, the invert mode undone by a second pass, fills and
// the masked symbol blits.

#include "drawing/render/CanvasSurface.h"

#include <QColor>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int32_t White = 0xFFFFFF;
constexpr int32_t Red = 0x0000FF;   // &H00BBGGRR
constexpr int32_t Green = 0x00FF00;
constexpr int32_t Blue = 0xFF0000;

QRgb rgbOf(int32_t colorRef)
{
    return qRgb(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF) & 0xFFFFFF;
}

// A colour without its alpha, as the pixels are compared.
QRgb rgb(int r, int g, int b)
{
    return qRgb(r, g, b) & 0xFFFFFF;
}

QRgb at(const CanvasSurface &s, int x, int y)
{
    return s.image().pixel(x, y) & 0xFFFFFF;
}

// A surface of 80 × 60 pixels on a white background, zoomed by the factor:
// one drawing unit is `zoom` pixels.
CanvasSurface surface(int zoom = 1)
{
    CanvasSurface s(80, 60);
    s.setScale(0, 0, 80.0 / zoom, 60.0 / zoom);
    s.setBackColor(White);
    s.Cls();
    return s;
}

TEST(CanvasSurface, ClsFillsWithTheBackgroundColour)
{
    CanvasSurface s = surface();
    s.setBackColor(Blue);
    s.Cls();
    EXPECT_EQ(at(s, 0, 0), rgbOf(Blue));
    EXPECT_EQ(at(s, 79, 59), rgbOf(Blue));
}

// A printout paints each diagram on the pixels of the one before, which
// its owner has let go: the surface takes them as they are, without a fresh
// image. A picture still held elsewhere must never be painted over, and
// pixels of another size or format do not fit: the surface then starts white
// on pixels of its own and the picture given stays as it was.
TEST(CanvasSurface, PaintsOnThePixelsOfAnEarlierPictureOnlyWhenNoOneElseHoldsThem)
{
    const auto painted = [](QSize size) {
        CanvasSurface s(size.width(), size.height(), 2);
        s.setBackColor(Blue);
        s.Cls();
        return s.image();
    };
    {
        QImage lent = painted({40, 30});
        const uchar *pixels = lent.constBits();
        CanvasSurface s(40, 30, 2, std::move(lent));
        EXPECT_EQ(s.image().constBits(), pixels);
        EXPECT_EQ(at(s, 79, 59), rgbOf(Blue)) << "taken as they are";
    }
    struct Case
    {
        const char *name;
        QImage picture;
        bool held;
    };
    const Case cases[] = {
        {"held elsewhere", painted({40, 30}), true},
        {"of another size", painted({41, 30}), false},
        {"of another format", painted({40, 30}).convertToFormat(QImage::Format_ARGB32), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QImage given = c.picture;
        const QImage before = c.picture.copy();
        CanvasSurface s(40, 30, 2, c.held ? given : std::move(given));
        EXPECT_EQ(s.image().size(), QSize(80, 60));
        EXPECT_EQ(at(s, 0, 0), rgbOf(White));
        EXPECT_EQ(at(s, 79, 59), rgbOf(White));
        s.setForeColor(Red);
        s.Line(0, 0, 40, 30);
        EXPECT_TRUE(c.picture == before);
    }
}

// Without the user scale, a zoomed drawing lands in the wrong place; without
// widths in pixels, lines grow fat when zooming in.
TEST(CanvasSurface, LinesAreInDrawingUnitsAndTheirWidthInPixels)
{
    for (int zoom : {1, 2, 4}) {
        SCOPED_TRACE(zoom);
        CanvasSurface s = surface(zoom);
        s.setForeColor(Red);
        s.setDrawWidth(1);
        s.Line(2, 5, 12, 5);
        const int y = 5 * zoom;
        EXPECT_EQ(at(s, 2 * zoom, y), rgbOf(Red));
        EXPECT_EQ(at(s, 12 * zoom - 1, y), rgbOf(Red));
        EXPECT_EQ(at(s, 7 * zoom, y - 1), rgbOf(White));
        EXPECT_EQ(at(s, 7 * zoom, y + 1), rgbOf(White));
        EXPECT_EQ(at(s, 12 * zoom + 2, y), rgbOf(White));
    }
}

TEST(CanvasSurface, TheScaleOriginShiftsTheDrawing)
{
    CanvasSurface s = surface();
    s.setScale(100, 50, 80, 60);
    s.setForeColor(Red);
    s.Line(110, 60, 120, 60);
    EXPECT_EQ(at(s, 15, 10), rgbOf(Red));
    EXPECT_DOUBLE_EQ(s.PixelX(), 1.0);
    s.setScale(100, 50, 40, 30);
    EXPECT_DOUBLE_EQ(s.PixelX(), 0.5);
    EXPECT_DOUBLE_EQ(s.PixelY(), 0.5);
}

// The selection highlight relies on this: drawing a figure in the invert
// mode twice gives back the picture exactly, whatever was under it.
TEST(CanvasSurface, EveryFigureDrawnTwiceInInvertModeRestoresThePicture)
{
    const struct
    {
        const char *name;
        std::function<void(CanvasSurface &)> draw;
    } figures[] = {
        {"thick line", [](CanvasSurface &s) { s.setDrawWidth(4); s.Line(2, 2, 36, 26); }},
        {"thin steep line", [](CanvasSurface &s) { s.setDrawWidth(1); s.Line(15, 1, 18, 27); }},
        {"circle", [](CanvasSurface &s) { s.setDrawWidth(3); s.Circle(20, 15, 7); }},
        {"box", [](CanvasSurface &s) { s.setDrawWidth(3); s.Box(5, 5, 30, 25); }},
        {"filled polygon", [](CanvasSurface &s) {
             s.setDrawWidth(1);
             s.setFillSolid(true);
             s.setFillColor(Green);
             s.Polygon({{5, 5}, {30, 8}, {25, 25}, {6, 20}});
         }},
    };
    for (const auto &figure : figures) {
        SCOPED_TRACE(figure.name);
        for (int zoom : {1, 2}) {
            CanvasSurface s = surface(zoom);
            // Something under the figure, in several colours.
            s.setForeColor(Blue);
            s.setDrawWidth(2);
            for (int k = 0; k < 60; k += 7)
                s.Line(0, k / double(zoom), 80, (60 - k) / double(zoom));
            const QImage before = s.image().copy();
            s.setForeColor(Red);
            s.setDrawMode(CanvasSurface::Invert);
            figure.draw(s);
            EXPECT_NE(s.image(), before) << "the figure drew nothing";
            figure.draw(s);
            EXPECT_EQ(s.image(), before);
        }
    }
}

// A symbol of 3 × 2 pixels: the mask's left two columns are the symbol; the
// image puts red and green there.
struct SymbolFixture
{
    QImage mask{3, 2, QImage::Format_RGB32};
    QImage image{3, 2, QImage::Format_RGB32};
    SymbolFixture()
    {
        mask.fill(qRgb(255, 255, 255));
        image.fill(qRgb(0, 0, 0));
        for (int y = 0; y < 2; ++y) {
            mask.setPixel(0, y, qRgb(0, 0, 0));
            mask.setPixel(1, y, qRgb(0, 0, 0));
            image.setPixel(0, y, qRgb(255, 0, 0));
            image.setPixel(1, y, qRgb(0, 255, 0));
        }
    }
};

// Lines of one pen are gathered and drawn together; a figure drawn after
// them must still land on top, and nothing drawn may go missing.
TEST(CanvasSurface, EveryFigureLandsOverTheLinesDrawnBeforeIt)
{
    const SymbolFixture symbol;
    QImage blue(80, 60, QImage::Format_RGB32);
    blue.fill(qRgb(0, 0, 255));
    const struct
    {
        const char *name;
        std::function<void(CanvasSurface &)> draw;
        QRgb expected; // at (20, 10), where the red line runs
    } cases[] = {
        {"nothing: the line itself", [](CanvasSurface &) {}, rgbOf(Red)},
        {"a line of another colour", [](CanvasSurface &s) { s.setForeColor(Green); s.Line(20, 0, 20, 30); },
         rgbOf(Green)},
        {"a wider line of the same colour then a green dot",
         [](CanvasSurface &s) {
             s.setDrawWidth(3);
             s.Line(0, 30, 70, 30);
             s.setForeColor(Green);
             s.setDrawWidth(1);
             s.Line(20, 10, 20, 10);
         },
         rgbOf(Green)},
        {"the same line inverted", [](CanvasSurface &s) { s.setDrawMode(CanvasSurface::Invert); s.Line(5, 10, 60, 10); },
         rgb(0, 255, 255)},
        {"a region fill", [](CanvasSurface &s) { s.FillRegion({{15, 5}, {25, 5}, {25, 15}, {15, 15}}, Blue); },
         rgbOf(Blue)},
        {"a filled polygon",
         [](CanvasSurface &s) {
             s.setFillSolid(true);
             s.setFillColor(Green);
             s.Polygon({{15, 5}, {25, 5}, {25, 15}, {15, 15}});
         },
         rgbOf(Green)},
        {"a symbol", [&](CanvasSurface &s) { s.BltSymbol(19, 10, symbol.mask, symbol.image, false); },
         rgb(0, 255, 0) /* the symbol's own green */},
        {"a mask-only symbol", [&](CanvasSurface &s) { s.BltSymbol(20, 10, symbol.mask, QImage(), false); },
         rgb(0, 0, 0)},
        {"the picture replaced", [&](CanvasSurface &s) { s.setImage(blue); }, rgb(0, 0, 255)},
        {"the surface cleared", [](CanvasSurface &s) { s.Cls(); }, rgbOf(White)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CanvasSurface s = surface();
        s.setForeColor(Red);
        s.setDrawWidth(2);
        s.Line(5, 10, 60, 10);
        c.draw(s);
        EXPECT_EQ(at(s, 20, 10), c.expected);
    }
}

TEST(CanvasSurface, InvertModeInvertsWhateverIsUnderThePen)
{
    CanvasSurface s = surface();
    s.setDrawMode(CanvasSurface::Invert);
    s.setForeColor(Red);
    s.Line(0, 10, 79, 10);
    EXPECT_EQ(at(s, 40, 10), rgb(0, 0, 0));
}

TEST(CanvasSurface, APolygonIsFilledWithTheFillAndOutlinedWithThePen)
{
    CanvasSurface s = surface();
    s.setForeColor(Red);
    s.setFillSolid(true);
    s.setFillColor(Green);
    s.Polygon({{10, 10}, {50, 10}, {50, 40}, {10, 40}});
    EXPECT_EQ(at(s, 10, 20), rgbOf(Red));
    EXPECT_EQ(at(s, 30, 25), rgbOf(Green));
    EXPECT_EQ(at(s, 60, 25), rgbOf(White));

    // A region fill has no outline and ignores the pen's mix mode.
    CanvasSurface r = surface();
    r.setDrawMode(CanvasSurface::Invert);
    r.FillRegion({{10, 10}, {50, 10}, {50, 40}, {10, 40}}, Blue);
    EXPECT_EQ(at(r, 10, 20), rgbOf(Blue));
    EXPECT_EQ(at(r, 30, 25), rgbOf(Blue));
}

TEST(CanvasSurface, ASymbolIsBlittedThroughItsMask)
{
    const SymbolFixture f;
    const QRgb back = rgb(40, 80, 120);
    const struct
    {
        const char *name;
        bool withImage;
        bool selected;
        QRgb first, second;
    } cases[] = {
        {"normal", true, false, rgb(255, 0, 0), rgb(0, 255, 0)},
        {"selected: the image inverted", true, true, rgb(0, 255, 255), rgb(255, 0, 255)},
        {"mask only", false, false, rgb(0, 0, 0), rgb(0, 0, 0)},
        {"mask only, selected: white", false, true, rgb(255, 255, 255), rgb(255, 255, 255)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (int zoom : {1, 2}) {
            CanvasSurface s = surface(zoom);
            s.setBackColor(0x785028); // back, as &H00BBGGRR
            s.Cls();
            s.BltSymbol(10.0 / zoom, 20.0 / zoom, f.mask, c.withImage ? f.image : QImage(), c.selected);
            // At every zoom the symbol covers its own number of pixels.
            EXPECT_EQ(at(s, 10, 20), c.first);
            EXPECT_EQ(at(s, 11, 21), c.second);
            EXPECT_EQ(at(s, 12, 20), back) << "the mask's white lets the drawing through";
            EXPECT_EQ(at(s, 9, 20), back);
            EXPECT_EQ(at(s, 10, 22), back);
        }
    }
}

TEST(CanvasSurface, ASelectedSymbolBlittedTwiceStaysAsAfterTheFirstTime)
{
    const SymbolFixture f;
    CanvasSurface s = surface();
    s.BltSymbol(5, 5, f.mask, f.image, true);
    const QImage once = s.image().copy();
    s.BltSymbol(5, 5, f.mask, f.image, true);
    EXPECT_EQ(s.image(), once);
}

TEST(CanvasSurface, ASymbolAtTheEdgeIsClipped)
{
    const SymbolFixture f;
    CanvasSurface s = surface();
    s.BltSymbol(-1, 59, f.mask, f.image, false);
    EXPECT_EQ(at(s, 0, 59), rgb(0, 255, 0));
}

TEST(CanvasSurface, TextExtentsAreInDrawingUnits)
{
    CanvasSurface s = surface(1);
    s.setFont(QStringLiteral("ＭＳ ゴシック"), 9, false, false);
    const double w1 = s.TextWidth(QStringLiteral("WW"));
    const double h1 = s.TextHeight(QStringLiteral("W"));
    EXPECT_GT(w1, 0);
    CanvasSurface z = surface(2);
    z.setFont(QStringLiteral("ＭＳ ゴシック"), 9, false, false);
    EXPECT_DOUBLE_EQ(z.TextWidth(QStringLiteral("WW")), w1 / 2);
    EXPECT_DOUBLE_EQ(z.TextHeight(QStringLiteral("W")), h1 / 2);
    // Widths measured once are measured again in a new font and at a new
    // scale.
    s.setFont(QStringLiteral("ＭＳ ゴシック"), 18, false, false);
    EXPECT_GT(s.TextWidth(QStringLiteral("WW")), 1.5 * w1);
    s.setFont(QStringLiteral("ＭＳ ゴシック"), 9, false, false);
    EXPECT_DOUBLE_EQ(s.TextWidth(QStringLiteral("WW")), w1);
    s.setScale(0, 0, 40, 30);
    EXPECT_DOUBLE_EQ(s.TextWidth(QStringLiteral("WW")), w1 / 2);
    // The Windows Japanese fixed-pitch font maps to an installed Japanese font.
    EXPECT_TRUE(s.font().family().contains(QStringLiteral("CJK"))) << s.font().family().toStdString();
}

} // namespace
