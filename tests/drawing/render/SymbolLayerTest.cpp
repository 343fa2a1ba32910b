// The symbol layers' geometry, tested with solid symbols of known sizes
// written to a folder of the test: the duct stubs redrawn over a symbol,
// reaching their inset in pixels inside its side, and the omission marks'
// files, places and stored rectangles.

#include "RenderFixture.h"
#include "common/TestSupport.h"
#include "drawing/render/SymbolNumbers.h"

#include <QImage>

#include <string>
#include <vector>

namespace {

using namespace modCanvas;
using namespace rendertest;
using SymbolNumbers::Symbol;

constexpr QRgb SymbolGreen = 0x00C800; // the image colour of the solid symbols

class SymbolLayers : public Renderer
{
public:
    QString folder;

    void SetUp() override
    {
        Renderer::SetUp();
        folder = testsupport::makeTempFolder(QStringLiteral("symbols"));
        modPublic::Picture2Folder = folder;
    }

    // A symbol that covers its whole rectangle: a black mask and, unless the
    // symbol is mask-only, a green image.
    void writeSymbol(const Symbol &s, int width, int height)
    {
        QImage mask(width, height, QImage::Format_RGB32);
        mask.fill(qRgb(0, 0, 0));
        ASSERT_TRUE(mask.save(fileOf(s.mask), "BMP"));
        if (s.image != SymbolNumbers::None) {
            QImage image(width, height, QImage::Format_RGB32);
            image.fill(SymbolGreen | 0xFF000000);
            ASSERT_TRUE(image.save(fileOf(s.image), "BMP"));
        }
        canvas.ClearSymbolCache();
    }
    QString fileOf(int number) const
    {
        return folder + QStringLiteral("Sym%1.bmp").arg(number, 4, 10, QLatin1Char('0'));
    }
};

// Where two pictures of one size differ: the count and the bounding box
// of the differing pixels, empty when they are the same.
std::string differingPixels(const QImage &a, const QImage &b)
{
    if (a == b)
        return {};
    int count = 0;
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) {
                ++count;
                box |= QRect(x, y, 1, 1);
            }
    if (count == 0)
        return {};
    return std::to_string(count) + " pixels in " + std::to_string(box.width()) + " x " + std::to_string(box.height()) +
           " at " + std::to_string(box.x()) + ", " + std::to_string(box.y());
}

// ---- duct stubs ---------------------------------------------------------------

enum class Side { Left, Right, Top, Bottom };

struct Rect
{
    double left, top, right, bottom;
};

// Where the duct meets a side segment of the symbol, as the drawing model
// finds meeting points; false when they miss.
bool meets(const ObjDuct &d, QPointF s1, QPointF s2, QPointF &at)
{
    ZahyouPoint hit;
    bool parallel = false;
    const bool met = CrossLineF({d.X1, d.Y1}, {d.X2, d.Y2}, {float(s1.x()), float(s1.y())},
                                {float(s2.x()), float(s2.y())}, hit, parallel) != 0;
    at = {hit.X, hit.Y};
    return met;
}

// The point of the duct's line at a given X.
QPointF onDuctAtX(const ObjDuct &d, double x)
{
    return {x, d.Y1 + (x - d.X1) * (d.Y2 - d.Y1) / (d.X2 - d.X1)};
}

// One duct at the symbol: the side it crosses and how many pixels inside
// that side its stub reaches (0: no stub, the symbol covers the duct).
struct StubExpectation
{
    int duct;
    Side side;
    int inset;
};

struct StubCase
{
    const char *name;
    Symbol symbol;
    int width, height;
    // Places the symbol's object at (10, 20) and the ducts; gives the
    // object's rectangle after the repaint.
    std::function<std::function<Rect()>(SymbolLayers &)> make;
    std::vector<StubExpectation> ducts;
};

template <class Obj>
std::function<Rect()> rectOf(VbArray<Obj> &array)
{
    return [&array] { return Rect{array[1].Left, array[1].Top, array[1].Right, array[1].Bottom}; };
}

std::function<Rect()> branchBox(SymbolLayers &)
{
    ObjBunki &b = gBunki.Append();
    b.ObjectID = 1;
    b.GridX = 10;
    b.GridY = 20;
    b.BunkiSyurui = BunkiSyuruiBox;
    return rectOf(gBunki);
}

std::function<Rect()> fitting(int16_t syurui, int16_t direction)
{
    ObjKyokubuTeikou &k = gKyokubuTeikou.Append();
    k.ObjectID = 1;
    k.GridX = 10;
    k.GridY = 20;
    k.KyokubuTeikouSyurui = syurui;
    k.Direction = direction;
    return rectOf(gKyokubuTeikou);
}

std::function<Rect()> bend(int16_t syurui, int16_t leg0, int16_t leg1)
{
    ObjMagari &m = gMagari.Append();
    m.ObjectID = 1;
    m.GridX = 10;
    m.GridY = 20;
    m.MagariSyurui = syurui;
    m.Direction = {leg0, leg1};
    return rectOf(gMagari);
}

// The ducts around the point (10, 20), stored with their first end left of
// (or above) the second.
void fromAbove(SymbolLayers &t, bool complete = true) { t.duct(10, 14, 10, 20, complete); }
void fromLowerLeft(SymbolLayers &t, bool complete = true) { t.duct(6, 24, 10, 20, complete); }
void toLowerRight(SymbolLayers &t, bool complete = true) { t.duct(10, 20, 14, 24, complete); }
void downwards(SymbolLayers &t) { t.duct(10, 20, 10, 26); }
void toUpperRight(SymbolLayers &t) { t.duct(10, 20, 14, 16); }

// Without the stubs a symbol hides the ends of the ducts that run into it;
// with the wrong ones it shows ducts where the picture has none.
TEST_F(SymbolLayers, DuctStubsReachTheirInsetInsideTheSideTheyCross)
{
    const StubCase cases[] = {
        {"a box at a branch point: three ducts in, two out", SymbolNumbers::BoxSymbol, 41, 31,
         [](SymbolLayers &t) {
             fromAbove(t);
             fromLowerLeft(t, false);
             toLowerRight(t);
             downwards(t);
             toUpperRight(t);
             return branchBox(t);
         },
         {{1, Side::Top, 8}, {2, Side::Left, 8}, {3, Side::Right, 8}, {4, Side::Bottom, 0}, {5, Side::Right, 0}}},
        {"a silencer cell NE: the duct in gets 5, the duct out none", SymbolNumbers::KyokubuTeikouSymbol(3, 1), 41, 31,
         [](SymbolLayers &t) {
             fromLowerLeft(t);
             toUpperRight(t);
             return fitting(3, 1);
         },
         {{1, Side::Left, 5}, {2, Side::Right, 0}}},
        {"a silencer cell N: the duct from above gets 4", SymbolNumbers::KyokubuTeikouSymbol(3, 5), 41, 31,
         [](SymbolLayers &t) {
             fromAbove(t);
             return fitting(3, 5);
         },
         {{1, Side::Top, 4}}},
        {"a fan on a straight run SW: 12 on the left", SymbolNumbers::KyokubuTeikouSymbol(7, 4), 41, 31,
         [](SymbolLayers &t) {
             fromLowerLeft(t);
             return fitting(7, 4);
         },
         {{1, Side::Left, 12}}},
        {"a fan on a straight run NE: 7 on the left", SymbolNumbers::KyokubuTeikouSymbol(7, 1), 41, 31,
         [](SymbolLayers &t) {
             fromLowerLeft(t);
             return fitting(7, 1);
         },
         {{1, Side::Left, 7}}},
        {"a fan on a straight run SE: 12 on the right", SymbolNumbers::KyokubuTeikouSymbol(7, 2), 41, 31,
         [](SymbolLayers &t) {
             toLowerRight(t);
             return fitting(7, 2);
         },
         {{1, Side::Right, 12}}},
        {"a damper on a straight run: no stub", SymbolNumbers::KyokubuTeikouSymbol(4, 1), 41, 31,
         [](SymbolLayers &t) {
             fromLowerLeft(t);
             return fitting(4, 1);
         },
         {{1, Side::Left, 0}}},
        {"a fan at a bend N-SE (class 0): 9 at the top, 11 on the right", SymbolNumbers::MagariFanSymbol(5, 2), 41, 31,
         [](SymbolLayers &t) {
             fromAbove(t);
             toLowerRight(t);
             return bend(MagariSyurui::Fan, 5, 2);
         },
         {{1, Side::Top, 9}, {2, Side::Right, 11}}},
        {"a fan at a bend SW-SE (class 5): 13 on the left, 11 on the right", SymbolNumbers::MagariFanSymbol(4, 2), 41,
         31,
         [](SymbolLayers &t) {
             fromLowerLeft(t);
             toLowerRight(t);
             return bend(MagariSyurui::Fan, 4, 2);
         },
         {{1, Side::Left, 13}, {2, Side::Right, 11}}},
        {"a silencer elbow N-SW: 6 at the top, 5 on the left", SymbolNumbers::ElbowSymbol(5, 4), 41, 31,
         [](SymbolLayers &t) {
             fromAbove(t);
             fromLowerLeft(t);
             return bend(MagariSyurui::SilentElbow, 5, 4);
         },
         {{1, Side::Top, 6}, {2, Side::Left, 5}}},
        {"an inlet chamber at a bend: 8", SymbolNumbers::InletChamberSymbol, 41, 31,
         [](SymbolLayers &t) {
             fromAbove(t);
             toLowerRight(t);
             return bend(MagariSyurui::InletChamber, 5, 2);
         },
         {{1, Side::Top, 8}, {2, Side::Right, 8}}},
        // The rising duct leaves a flat rectangle through its bottom and
        // misses the side moved in: nothing is drawn for it.
        {"a duct that misses the moved side", SymbolNumbers::BoxSymbol, 61, 9,
         [](SymbolLayers &t) {
             fromLowerLeft(t);
             return branchBox(t);
         },
         {{1, Side::Bottom, 0}}},
        // The straight-run fitting handles the first duct ending at its
        // point only: the short complete duct, which misses the moved side,
        // ends the search, and the long incomplete one is not redrawn.
        {"a straight run stops at the first duct ending at its point", SymbolNumbers::KyokubuTeikouSymbol(3, 1), 71, 45,
         [](SymbolLayers &t) {
             t.duct(9, 21, 10, 20);
             t.duct(4, 26, 10, 20, false);
             return fitting(3, 1);
         },
         {{2, Side::Left, 0}}},
    };
    for (const StubCase &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.symbol.exists());
        reset();
        modPublic::Picture2Folder = folder;
        writeSymbol(c.symbol, c.width, c.height);
        const std::function<Rect()> rect = c.make(*this);
        for (int zoom : {1, 2}) {
            SCOPED_TRACE(zoom);
            CanvasSurface s = surface(zoom);
            canvas.Redraw(s, false, false);
            const Rect r = rect();
            ASSERT_NEAR(r.right - r.left, c.width * s.PixelX(), 1e-3) << "the test's symbol was drawn";

            // The picture as it should be: the ducts, the symbol over them,
            // and each stub from the side it crosses to the line its inset
            // inside that side.
            CanvasSurface expected = surface(zoom);
            expected.setBackColor(Background);
            expected.Cls();
            expected.setDrawWidth(2);
            for (const ObjDuct &d : gDuct) {
                expected.setForeColor(d.CompleteFlg ? Complete : Incomplete);
                expected.Line(d.X1, d.Y1, d.X2, d.Y2);
            }
            expected.BltSymbol(r.left, r.top, QImage(fileOf(c.symbol.mask)), QImage(fileOf(c.symbol.image)), false);
            for (const StubExpectation &e : c.ducts) {
                if (e.inset == 0)
                    continue;
                const ObjDuct &d = gDuct[e.duct];
                const double kx = e.inset * s.PixelX(), ky = e.inset * s.PixelY();
                // The side crossed (or the duct's far end when it stops
                // short of it) and the side moved in by the inset.
                QPointF a, b;
                switch (e.side) {
                case Side::Left:
                    if (!meets(d, {r.left, r.top}, {r.left, r.bottom}, a))
                        a = {d.X1, d.Y1};
                    ASSERT_TRUE(meets(d, {r.left + kx, r.top}, {r.left + kx, r.bottom}, b));
                    break;
                case Side::Right:
                    ASSERT_TRUE(meets(d, {r.right - kx, r.top}, {r.right - kx, r.bottom}, a));
                    if (!meets(d, {r.right, r.top}, {r.right, r.bottom}, b))
                        b = {d.X2, d.Y2};
                    break;
                case Side::Top:
                    if (!meets(d, {r.left, r.top}, {r.right, r.top}, a))
                        a = {d.X1, d.Y1};
                    ASSERT_TRUE(meets(d, {r.left, r.top + ky}, {r.right, r.top + ky}, b));
                    break;
                case Side::Bottom: break;
                }
                expected.setForeColor(d.CompleteFlg ? Complete : Incomplete);
                expected.Line(a.x(), a.y(), b.x(), b.y());
            }
            EXPECT_EQ(differingPixels(s.image(), expected.image()), "");
        }
    }
}

// A selected duct's stub is drawn in its colour and inverted once more.
TEST_F(SymbolLayers, TheStubOfASelectedDuctIsInverted)
{
    writeSymbol(SymbolNumbers::BoxSymbol, 41, 31);
    fromLowerLeft(*this);
    gDuct[1].Selected = true;
    const std::function<Rect()> rect = branchBox(*this);
    CanvasSurface s = surface();
    canvas.Redraw(s, false, false);
    const QPointF p = onDuctAtX(gDuct[1], rect().left + 4);
    EXPECT_EQ(at(s, p.x(), p.y()), ~rgbOf(Complete) & 0xFFFFFF);
}

// ---- omission marks --------------------------------------------------------------

// Each omission-mark file of the folder has its own size, so the rectangle
// a mark stores tells which file it was drawn from.
TEST_F(SymbolLayers, AnOmissionMarkIsDrawnFromTheFileOfItsDirectionAndStoresItsSlant)
{
    const struct
    {
        int16_t direction;
        int file;
        bool firstEndBelow; // Y1 is the bottom of the rectangle
    } cases[] = {{1, 5024, false}, {2, 5025, true}, {3, 5022, true}, {4, 5023, false}, {5, 5020, false}, {6, 5021, false}};
    for (int file = 5020; file <= 5025; ++file)
        writeSymbol(Symbol{file, SymbolNumbers::None, 0, 0}, 5 + 2 * (file - 5020), 3 + 2 * (file - 5020));
    LineColor[8] = 0x404040; // a grey background: black marks, white when selected
    for (const auto &c : cases) {
        SCOPED_TRACE(c.direction);
        for (bool selected : {false, true}) {
            gSyouryaku.Clear();
            ObjEndMark &m = gSyouryaku.Append();
            m.ObjectID = 1;
            m.GridX = 10;
            m.GridY = 20;
            m.Direction = c.direction;
            m.Selected = selected;
            CanvasSurface s = surface(2);
            canvas.Redraw(s, false, false);
            const int width = 5 + 2 * (c.file - 5020), height = 3 + 2 * (c.file - 5020);
            EXPECT_NEAR(m.X2 - m.X1, width * s.PixelX(), 1e-3);
            EXPECT_NEAR(std::abs(m.Y2 - m.Y1), height * s.PixelY(), 1e-3);
            EXPECT_EQ(m.Y1 > m.Y2, c.firstEndBelow);
            EXPECT_NEAR((m.X1 + m.X2) / 2, gx(10), 1e-3) << "centred on its point";
            EXPECT_NEAR((m.Y1 + m.Y2) / 2, gy(20), 1e-3);
            EXPECT_EQ(at(s, gx(10), gy(20)), selected ? rgbOf(0xFFFFFF) : rgbOf(0));
        }
    }
}

} // namespace
