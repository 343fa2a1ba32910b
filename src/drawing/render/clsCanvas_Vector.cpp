// The vector layers: the air-handling unit, chambers, ducts, flanges,
// crossings, dimension labels, section marks, general lines and free texts.
#include "drawing/render/clsCanvas.h"

#include "drawing/model/modCanvas.h"

#include <cmath>

using namespace modCanvas;

namespace {

constexpr int32_t White = 0xFFFFFF;
constexpr int32_t LinedChamberFill = 0xD2D2D2;   // RGB(210, 210, 210)
constexpr int32_t UnlinedChamberFill = 0xF8F8F8; // RGB(248, 248, 248)

// Points 1 to 6 run round the outline; point 0 is the corner where the three inner edges meet, and
// point 7 is not used by the box drawing here.
std::vector<ZahyouPoint> hexagon(const std::array<ZahyouPoint, 8> &point)
{
    return {point[1], point[2], point[3], point[4], point[5], point[6]};
}

// The six outline edges and the three inner edges of an isometric box.
void boxLines(CanvasSurface &picture, const std::array<ZahyouPoint, 8> &point)
{
    for (int j = 1; j <= 5; ++j)
        picture.Line(point[j].X, point[j].Y, point[j + 1].X, point[j + 1].Y);
    picture.Line(point[6].X, point[6].Y, point[1].X, point[1].Y);
    for (int j : {2, 4, 6})
        picture.Line(point[0].X, point[0].Y, point[j].X, point[j].Y);
}

QPointF gridPoint(int16_t gridX, int16_t gridY)
{
    return {GetGridZahyou(QStringLiteral("X"), gridX, true), GetGridZahyou(QStringLiteral("Y"), gridY, true)};
}

// Draws an object of a line layer with the pen set: plainly unless only the
// selection is shown, and once more inverted at `selectedWidth` when it is
// selected, so that a second repaint restores it.
template <class Draw>
void drawSelectable(CanvasSurface &picture, bool selectionOnly, bool selected, int selectedWidth, Draw draw)
{
    // With selectionOnly the plain pass is left out and the inversion falls on what the picture
    // already holds. The invert mode and the width stay set afterwards, so the pen must be set
    // anew for the next object.
    if (!selectionOnly)
        draw();
    if (selected) {
        picture.setDrawMode(CanvasSurface::Invert);
        picture.setDrawWidth(selectedWidth);
        draw();
    }
}

// The inverted outline around a selected label or text.
void invertOutline(CanvasSurface &picture, float left, float top, float right, float bottom)
{
    picture.setDrawMode(CanvasSurface::Invert);
    picture.setDrawWidth(1);
    picture.Box(left, top, right, bottom);
}

} // namespace

// An isometric box: its face filled, then its nine edges; when selected, the
// fill and the edges again in the invert mode, the edges thick.
static void drawBox(clsCanvas &canvas, CanvasSurface &picture, const std::array<ZahyouPoint, 8> &point,
                    int32_t fill, bool selected, bool selectMode)
{
    auto fillFace = [&] {
        // The fill settings belong to the picture and outlast this call, so they are saved here
        // and put back for whatever is drawn next.
        const bool solid = picture.fillSolid();
        const int32_t color = picture.fillColor();
        picture.setFillSolid(true);
        picture.setFillColor(fill);
        canvas.DrawPolygon(picture, hexagon(point));
        picture.setFillSolid(solid);
        picture.setFillColor(color);
    };
    if (!selectMode) {
        fillFace();
        boxLines(picture, point);
    }
    if (selected) {
        picture.setDrawMode(CanvasSurface::Invert);
        fillFace();
        picture.setDrawWidth(3);
        boxLines(picture, point);
    }
}

void clsCanvas::DrawKuuchouki(CanvasSurface &picture)
{
    if (gKuuchouki.empty())
        return;
    // When there are several units, only the last is drawn.
    const ObjKuuchouki &unit = gKuuchouki.Last();
    pen(picture, CanvasSurface::CopyPen, 1, LineColor[9]);
    drawBox(*this, picture, unit.Point, White, unit.Selected, SelectModeFlg);
}

void clsCanvas::DrawChamber(CanvasSurface &picture)
{
    for (const ObjChamber &c : gChamber) {
        // Set again for each chamber, since drawBox leaves the invert mode and width 3 behind
        // after a selected one.
        pen(picture, CanvasSurface::CopyPen, 1, LineColor[1]);
        drawBox(*this, picture, c.Point, c.LiningFlg ? LinedChamberFill : UnlinedChamberFill, c.Selected,
                SelectModeFlg);
    }
}

void clsCanvas::DrawDuct(CanvasSurface &picture, int index)
{
    const ObjDuct &d = gDuct[index];
    // drawStub uses the same width and colours; change both together, or the stubs will stand out
    // from their duct.
    pen(picture, CanvasSurface::CopyPen, 2, d.CompleteFlg ? LineColor[1] : LineColor[2]);
    drawSelectable(picture, SelectModeFlg, d.Selected, 4, [&] { picture.Line(d.X1, d.Y1, d.X2, d.Y2); });
}

void clsCanvas::DrawFlange(CanvasSurface &picture, int index)
{
    const ObjEndMark &f = gFlange[index];
    // The two lines lie a tenth of a grid step on either side of the stored
    // segment, along the duct's axis.
    QPointF d;
    // Directions 1 and 2 shift the lines both ways, 3 only sideways, and 4 only vertically, by a
    // fifth of GridPitchY. With GridPitchY at 20, direction 1 gives the offset (1.4, 2), taken off
    // for one line and added for the other. An unlisted direction leaves d at zero and both lines
    // on the stored segment.
    switch (GetDirectionF({f.X1, f.Y1}, {f.X2, f.Y2})) {
    case 1: d = QPointF(1.4, GridPitchY / 10); break;
    case 2: d = QPointF(1.4, -GridPitchY / 10); break;
    case 3: d = QPointF(1.4, 0); break;
    case 4: d = QPointF(0, GridPitchY / 5); break;
    default: break;
    }
    auto lines = [&] {
        picture.Line(f.X1 - d.x(), f.Y1 - d.y(), f.X2 - d.x(), f.Y2 - d.y());
        picture.Line(f.X1 + d.x(), f.Y1 + d.y(), f.X2 + d.x(), f.Y2 + d.y());
    };
    pen(picture, CanvasSurface::CopyPen, 1, LineColor[1]);
    drawSelectable(picture, SelectModeFlg, f.Selected, 3, lines);
}

void clsCanvas::DrawKousa(CanvasSurface &picture, int index)
{
    ObjKousa &k = gKousa[index];
    const double PX = picture.PixelX(), PY = picture.PixelY();
    const QPointF G = gridPoint(k.GridX, k.GridY);
    if (!SelectModeFlg) {
        const double GX = G.x(), GY = G.y();
        const double L = GX - 5 * PX, R = GX + 5 * PX;
        // The diagonals of this box have a slope of 30 degrees: 5 pixels across to 5 / sqrt(3),
        // about 2.9, up or down. PX serves for the height too, so that the slope holds in drawing
        // units.
        const double T = GY - 5 * PX / std::sqrt(3.0), B = GY + 5 * PX / std::sqrt(3.0);
        k.Left = float(L);
        k.Right = float(R);
        k.Top = float(T);
        k.Bottom = float(B);
        // Two blanking strips beside the duct drawn over, which cut the duct
        // drawn under on both sides of it.
        std::vector<QPointF> first, second;
        // The strips run along LineDirection[0], the duct on top. For direction 1 they cover 5 to
        // 2 pixels above its line and 1 to 4 below, which leaves a gap of 3 for the duct, itself
        // drawn 2 wide. The duct underneath must already be on the picture to be cut.
        switch (k.LineDirection[0]) {
        case 1:
            first = {{L, B - 5 * PY}, {R, T - 5 * PY}, {R, T - 2 * PY}, {L, B - 2 * PY}};
            second = {{L, B + PY}, {R, T + PY}, {R, T + 4 * PY}, {L, B + 4 * PY}};
            break;
        case 2:
            first = {{L, T - 5 * PY}, {R, B - 5 * PY}, {R, B - 2 * PY}, {L, T - 2 * PY}};
            second = {{L, T + PY}, {R, B + PY}, {R, B + 4 * PY}, {L, T + 4 * PY}};
            break;
        case 3:
            first = {{GX - 3 * PX, T - 2 * PY}, {GX - PX, T - 2 * PY}, {GX - PX, B + 2 * PY}, {GX - 3 * PX, B + 2 * PY}};
            second = {{GX + PX, T - 2 * PY}, {GX + 3 * PX, T - 2 * PY}, {GX + 3 * PX, B + 2 * PY}, {GX + PX, B + 2 * PY}};
            break;
        case 4:
            first = {{L - 2 * PX, GY - 3 * PY}, {R + 2 * PX, GY - 3 * PY}, {R + 2 * PX, GY - PY}, {L - 2 * PX, GY - PY}};
            second = {{L - 2 * PX, GY + 2 * PY}, {R + 2 * PX, GY + 2 * PY}, {R + 2 * PX, GY + 4 * PY},
                      {L - 2 * PX, GY + 4 * PY}};
            break;
        default: break;
        }
        picture.FillRegion(first, LineColor[8]);
        picture.FillRegion(second, LineColor[8]);
    }
    // Outside the mode test, so a selected crossing is marked in select mode too, where no strips
    // are drawn.
    if (k.Selected)
        DrawPointMarker(picture, G.x(), G.y());
}

void clsCanvas::DrawSunpou(CanvasSurface &picture, int index)
{
    ObjSunpou &s = gSunpou[index];
    const double PY = picture.PixelY();
    auto draw = [&] {
        picture.Line(s.X1, s.Y1, s.X2, s.Y2);
        const double w = std::max(picture.TextWidth(s.Text1), picture.TextWidth(s.Text2));
        setTextFont(picture);
        const double g = picture.TextWidth(QStringLiteral("W"));
        double x = 0;
        // The width of one W is kept between the line's end and the text. With X2 = 100, w = 40
        // and g = 8, a line running right gives 100 to 148 with the text from 108; one running
        // left gives 52 to 100 with the text from 52.
        if (s.X1 <= s.X2) {
            s.TextLeft = s.X2;
            s.TextRight = float(s.X2 + w + g);
            x = s.TextLeft + g;
        } else {
            s.TextLeft = float(s.X2 - (w + g));
            s.TextRight = s.X2;
            x = s.TextLeft;
        }
        // The texts stand one pixel clear of the level of Y2: with Y2 = 200, heights of 12 and PY
        // = 1, the top is 187, the bottom 213, and the second text starts at 201.
        s.TextTop = float(s.Y2 - picture.TextHeight(s.Text1) - PY);
        s.TextBottom = float(s.Y2 + picture.TextHeight(s.Text2) + PY);
        picture.Print(x, s.TextTop, s.Text1);
        picture.Print(x, s.Y2 + PY, s.Text2);
        if (!s.Selected)
            picture.Line(s.TextLeft, s.Y2, s.TextRight, s.Y2);
    };
    pen(picture, CanvasSurface::CopyPen, 1, LineColor[6]);
    drawSelectable(picture, SelectModeFlg, s.Selected, 3, draw);
    // drawSelectable has left the invert mode and width 3 set, so the box is inverted as well; its
    // sides were worked out by the draw call just made.
    if (s.Selected)
        picture.Box(s.TextLeft, s.TextTop, s.TextRight, s.TextBottom);
}

void clsCanvas::DrawKukanKigou(CanvasSurface &picture, int index)
{
    ObjKukanKigou &k = gKukanKigou[index];
    pen(picture, CanvasSurface::CopyPen, 1, LineColor[5]);
    setTextFont(picture);
    const QString s = GetKigouStr(k.KigouBangou);
    const double h = picture.TextHeight(s), w = picture.TextWidth(s);
    // Half the diagonal of the text, so that the circle just holds it: a text 6 by 8 gives 5.
    const double r = std::sqrt((w / 2) * (w / 2) + (h / 2) * (h / 2));
    // Left and Top both at -1 mean that the mark has no place yet. It then goes to the right of
    // its grid point, centred on the same level: r = 5 puts Left about 7 to the right and Top 5
    // up. Later calls keep that place.
    if (k.Left == -1 && k.Top == -1) {
        const QPointF G = gridPoint(k.GridX, k.GridY);
        k.Left = float(G.x() + r * std::sqrt(3.0) - r / 3);
        k.Top = float(G.y() - r);
    }
    k.Right = float(k.Left + 2 * r);
    k.Bottom = float(k.Top + 2 * r);
    const double cx = k.Left + r, cy = k.Top + r;
    k.TextX = float(cx - w / 2);
    k.TextY = float(cy - h / 2);
    // Tested only after the rectangle and the text position are worked out, so these stay current
    // while the marks are hidden.
    if (!KigouDispFlg)
        return;
    if (!SelectModeFlg) {
        picture.Print(k.TextX, k.TextY, s);
        if (KigouStrMode == 1)
            picture.Circle(cx, cy, r);
    }
    if (k.Selected)
        invertOutline(picture, k.Left, k.Top, k.Right, k.Bottom);
}

void clsCanvas::DrawIppanSen(CanvasSurface &picture, int index)
{
    const ObjIppanSen &l = gIppanSen[index];
    pen(picture, CanvasSurface::CopyPen, 1, LineColor[4]);
    drawSelectable(picture, SelectModeFlg, l.Selected, 3, [&] { picture.Line(l.X1, l.Y1, l.X2, l.Y2); });
}

void clsCanvas::DrawText(CanvasSurface &picture, int index)
{
    ObjText &t = gText[index];
    setTextFont(picture);
    pen(picture, CanvasSurface::CopyPen, 1, LineColor[5]);
    if (!SelectModeFlg) {
        picture.Print(t.Left, t.Top, t.Text);
        // Measured only when the text is printed, in the font set above; in select mode the
        // outline uses the extent already stored.
        t.Right = float(t.Left + picture.TextWidth(t.Text));
        t.Bottom = float(t.Top + picture.TextHeight(t.Text));
    }
    if (t.Selected)
        invertOutline(picture, t.Left, t.Top, t.Right, t.Bottom);
}
