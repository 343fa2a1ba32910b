// The vector layers' geometry: where a dimension label puts its text and
// rule at every zoom, where a section mark goes by default and what it
// draws, and on which sides of its stored segment a flange draws its two
// lines.

#include "RenderFixture.h"

#include <cmath>

namespace {

using namespace modCanvas;
using namespace rendertest;

class VectorLayers : public Renderer
{
public:
    // A window of 3000 × 600 pixels at the zoom level (wide enough for a
    // label at zoom 3), its top-left corner at
    // (left, top) in drawing units; the surface in the drawing font at the
    // zoomed size, as the editor keeps it.
    CanvasSurface window(int16_t zoomLevel, double left, double top)
    {
        ZoomLevel = zoomLevel;
        const double factor = std::pow(2.0, zoomLevel);
        CanvasSurface s(3000, 600);
        s.setScale(left, top, 3000 / factor, 600 / factor);
        s.setFont(canvas.Font.Name, canvas.Font.Size * factor, canvas.Font.Bold, canvas.Font.Italic);
        return s;
    }

    // Whether a pixel of the colour lies within `radius` pixels of a point.
    static bool colourNear(const CanvasSurface &s, double x, double y, int32_t colour, int radius = 1)
    {
        const QPoint c = s.toDevice({x, y});
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const QPoint p = c + QPoint(dx, dy);
                if (s.image().rect().contains(p) && (s.image().pixel(p) & 0xFFFFFF) == rgbOf(colour))
                    return true;
            }
        return false;
    }
    // Whether every pixel of a rectangle in drawing units is the background.
    static bool blank(const CanvasSurface &s, double left, double top, double right, double bottom)
    {
        const QRect r = QRect(s.toDevice({left, top}), s.toDevice({right, bottom})).normalized();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if ((s.image().pixel(x, y) & 0xFFFFFF) != rgbOf(Background))
                    return false;
        return true;
    }
};

constexpr int32_t LabelColour = 0x808000;   // LineColor(6)
constexpr int32_t NameColour = 0x800080;    // LineColor(5)

ObjSunpou &label(double x1, double y1, double x2, double y2)
{
    ObjSunpou &s = gSunpou.Append();
    s.ObjectID = gSunpou.UBound();
    s.X1 = float(x1);
    s.Y1 = float(y1);
    s.X2 = float(x2);
    s.Y2 = float(y2);
    s.Text1 = QStringLiteral("[1]長方形ダクト 400×300mm ");
    s.Text2 = QStringLiteral("1.5ｍ 1,200CMH ");
    return s;
}

// The text lies beside the leader's end on the side the leader points to,
// a "W" away from it; line 1 ends a pixel above the rule, line 2 starts a
// pixel below it; at every zoom the pixel gaps stay one pixel while the
// "W" grows with the font.
TEST_F(VectorLayers, ALabelsTextLiesBesideItsLeaderEndWithTheRuleBetweenItsLines)
{
    const struct
    {
        const char *name;
        bool leftToRight;
    } directions[] = {{"leader to the right", true}, {"leader to the left", false}};
    double gapAtZoom0 = 0;
    for (int16_t zoom : {int16_t(0), int16_t(3)}) {
        for (const auto &c : directions) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(zoom);
            reset();
            const double x2 = gx(14), y2 = gy(10);
            ObjSunpou &l = c.leftToRight ? label(gx(10), gy(14), x2, y2) : label(gx(18), gy(14), x2, y2);
            const double factor = std::pow(2.0, zoom);
            CanvasSurface s = window(zoom, x2 - 1500 / factor, y2 - 300 / factor);
            const double w = std::max(s.TextWidth(l.Text1), s.TextWidth(l.Text2));
            const double g = s.TextWidth(QStringLiteral("W"));
            const double h = s.TextHeight(l.Text1);
            const double PX = s.PixelX(), PY = s.PixelY();
            canvas.Redraw(s, false, false);

            EXPECT_NEAR(l.TextLeft, c.leftToRight ? x2 : x2 - (w + g), 1e-3);
            EXPECT_NEAR(l.TextRight, c.leftToRight ? x2 + w + g : x2, 1e-3);
            EXPECT_NEAR((y2 - l.TextTop - h) / PY, 1, 1e-3) << "one pixel between line 1 and the rule";
            EXPECT_NEAR((l.TextBottom - y2 - h) / PY, 1, 1e-3) << "one pixel between the rule and line 2";
            if (zoom == 0)
                gapAtZoom0 = g / PX;
            else
                EXPECT_GT(g / PX, 4 * gapAtZoom0) << "the gap grows with the font";

            // The rule runs under the whole text and no further.
            EXPECT_TRUE(colourNear(s, (l.TextLeft + l.TextRight) / 2, y2, LabelColour, 0));
            EXPECT_TRUE(colourNear(s, l.TextLeft + 2 * PX, y2, LabelColour, 0));
            EXPECT_TRUE(colourNear(s, l.TextRight - 2 * PX, y2, LabelColour, 0));
            const double beyond = c.leftToRight ? l.TextRight + 3 * PX : l.TextLeft - 3 * PX;
            EXPECT_FALSE(colourNear(s, beyond, y2, LabelColour));
            // The "W" gap between the leader's end and the text is empty
            // above the rule, and the text is drawn on the other side.
            const double gapLeft = c.leftToRight ? x2 : x2 - g;
            EXPECT_TRUE(blank(s, gapLeft + 2 * PX, l.TextTop, gapLeft + g - 2 * PX, y2 - 2 * PY));
            const double textLeft = c.leftToRight ? x2 + g : x2 - (w + g);
            EXPECT_FALSE(blank(s, textLeft, l.TextTop, textLeft + w, y2 - 2 * PY)) << "line 1 was drawn";
            EXPECT_FALSE(blank(s, textLeft, y2 + 2 * PY, textLeft + w, l.TextBottom)) << "line 2 was drawn";
        }
    }
}

// A selected label shows a thick inverted box around its text instead of
// the rule.
TEST_F(VectorLayers, ASelectedLabelShowsItsBoxInsteadOfTheRule)
{
    const double x2 = gx(14), y2 = gy(10);
    ObjSunpou &l = label(gx(10), gy(14), x2, y2);
    l.Selected = true;
    CanvasSurface s = window(0, x2 - 1500, y2 - 300);
    canvas.Redraw(s, false, false);
    const double mid = (l.TextLeft + l.TextRight) / 2;
    EXPECT_EQ(at(s, mid, y2), rgbOf(Background)) << "no rule";
    EXPECT_EQ(at(s, mid, l.TextTop), ~rgbOf(Background) & 0xFFFFFF) << "the box's top edge";
    EXPECT_EQ(at(s, l.TextRight, y2), ~rgbOf(Background) & 0xFFFFFF) << "the box's right edge";
}

ObjKukanKigou &sectionMark(int16_t gridX, int16_t gridY, int16_t number = 1)
{
    ObjKukanKigou &k = gKukanKigou.Append();
    k.ObjectID = gKukanKigou.UBound();
    k.GridX = gridX;
    k.GridY = gridY;
    k.KigouBangou = number;
    k.Left = k.Top = -1;
    return k;
}

// A mark placed without a place moves beside its point, its centre on the
// grid row r·(√3 + 2/3) to the right, and keeps that place.
TEST_F(VectorLayers, ASectionMarkAtItsDefaultPlaceMovesBesideItsPointAndStaysThere)
{
    for (int16_t zoom : {int16_t(0), int16_t(2)}) {
        SCOPED_TRACE(zoom);
        reset();
        ObjKukanKigou &k = sectionMark(10, 20);
        CanvasSurface s = window(zoom, gx(10) - 100, gy(20) - 100);
        const QString letters = GetKigouStr(1);
        const double w = s.TextWidth(letters), h = s.TextHeight(letters);
        const double r = std::hypot(w / 2, h / 2);
        canvas.Redraw(s, false, false);
        EXPECT_NEAR(k.Left + r, gx(10) + r * (std::sqrt(3.0) + 2.0 / 3), 1e-3);
        EXPECT_NEAR(k.Top + r, gy(20), 1e-3);
        EXPECT_NEAR(k.Right - k.Left, 2 * r, 1e-3);
        EXPECT_NEAR(k.Bottom - k.Top, 2 * r, 1e-3);
        EXPECT_NEAR(k.TextX + w / 2, k.Left + r, 1e-3) << "the letters centred";
        EXPECT_NEAR(k.TextY + h / 2, k.Top + r, 1e-3);
        const float left = k.Left, top = k.Top;
        canvas.Redraw(s, false, false);
        EXPECT_EQ(k.Left, left);
        EXPECT_EQ(k.Top, top);
    }
}

TEST_F(VectorLayers, ASectionMarkDrawsItsCircleOnlyInCircleModeAndNothingWhenMarksAreHidden)
{
    const struct
    {
        const char *name;
        bool shown;
        int16_t mode;
        bool circle, letters;
    } cases[] = {
        {"circled", true, 1, true, true},
        {"letters only", true, 0, false, true},
        {"hidden", false, 1, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        KigouDispFlg = c.shown;
        KigouStrMode = c.mode;
        ObjKukanKigou &k = sectionMark(10, 20);
        CanvasSurface s = window(1, gx(10) - 100, gy(20) - 100);
        canvas.Redraw(s, false, false);
        EXPECT_NE(k.Left, -1) << "the place is written even when hidden";
        EXPECT_GT(k.Right, k.Left);
        const double cx = (k.Left + k.Right) / 2, cy = (k.Top + k.Bottom) / 2;
        EXPECT_EQ(colourNear(s, cx, k.Top, NameColour), c.circle) << "the circle's top";
        EXPECT_EQ(colourNear(s, k.Left, cy, NameColour), c.circle) << "the circle's left";
        EXPECT_EQ(!blank(s, k.TextX, k.TextY, k.TextX + (cx - k.TextX) * 2, k.TextY + (cy - k.TextY) * 2),
                  c.letters);
    }
}

// The flange's two lines lie on either side of its stored segment, moved
// along the duct's axis by a vector chosen by the segment's direction.
TEST_F(VectorLayers, AFlangeDrawsItsLinesShiftedByTheVectorOfItsSegmentsDirection)
{
    const double q = GridPitchY;
    const struct
    {
        const char *name;
        double x1, y1, x2, y2; // from the flange's point
        double dx, dy;         // the shift of its lines
    } cases[] = {
        {"rising (Y1 > Y2)", -2, 3.46, 2, -3.46, 1.4, q / 10},
        {"falling (Y1 < Y2)", -2, -3.46, 2, 3.46, 1.4, -q / 10},
        {"vertical", 0, -4, 0, 4, 1.4, 0},
        {"horizontal", -4, 0, 4, 0, 0, q / 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        const double px = gx(10), py = gy(20);
        ObjEndMark &f = gFlange.Append();
        f.ObjectID = 1;
        f.X1 = float(px + c.x1);
        f.Y1 = float(py + c.y1);
        f.X2 = float(px + c.x2);
        f.Y2 = float(py + c.y2);
        CanvasSurface s = window(2, px - 50, py - 50);
        canvas.Redraw(s, false, false);
        EXPECT_EQ(at(s, px + c.dx, py + c.dy), rgbOf(Complete)) << "the line moved forward";
        EXPECT_EQ(at(s, px - c.dx, py - c.dy), rgbOf(Complete)) << "the line moved back";
        EXPECT_EQ(at(s, px, py), rgbOf(Background)) << "nothing on the stored segment";
    }
}

} // namespace
