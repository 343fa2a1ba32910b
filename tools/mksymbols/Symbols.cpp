#include "Symbols.h"

#include "drawing/render/SymbolNumbers.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <functional>

namespace mksymbols {

namespace {

// Every symbol is first painted on a transparent scratch sheet around the
// point it is anchored to (the duct end or grid point), then cut out so that
// the anchor lands where the renderer's placement rule expects it. The mask
// is the set of painted pixels, so it covers its image exactly.
constexpr int Scratch = 160;
constexpr int ScratchCentre = Scratch / 2;
constexpr double C30 = 0.86602540378443864676; // cos 30°

// Symbol directions: 1 NE, 2 SE, 3 NW, 4 SW, 5 N, 6 S. Y grows downward.
QPointF unit(int direction)
{
    switch (direction) {
    case 1: return {C30, -0.5};
    case 2: return {C30, 0.5};
    case 3: return {-C30, -0.5};
    case 4: return {-C30, 0.5};
    case 5: return {0, -1};
    case 6: return {0, 1};
    default: return {0, 0};
    }
}

// The direction of each offset within a base's six numbers.
constexpr int DirectionOfOffset[6] = {5, 6, 3, 4, 1, 2};

// The three isometric axes on the page.
const QPointF AxisV(0, 1);
const QPointF AxisA(C30, -0.5); // rising: NE-SW
const QPointF AxisB(C30, 0.5);  // falling: NW-SE

QPointF axisOf(int direction)
{
    return direction == 5 || direction == 6 ? AxisV : direction == 1 || direction == 4 ? AxisA : AxisB;
}

// The two axes of the plane that faces a direction: a terminal's face plate.
std::pair<QPointF, QPointF> faceAxes(int direction)
{
    const QPointF axis = axisOf(direction);
    if (axis == AxisV)
        return {AxisA, AxisB};
    if (axis == AxisA)
        return {AxisV, AxisB};
    return {AxisV, AxisA};
}

// Across a run on the page: horizontal for a vertical run, else vertical, so
// that diagonal runs get upright ends as in the drawing.
QPointF acrossOf(int direction)
{
    return axisOf(direction) == AxisV ? QPointF(1, 0) : QPointF(0, 1);
}

QPolygonF quad(QPointF centre, QPointF e1, double s1, QPointF e2, double s2)
{
    return QPolygonF({centre - e1 * s1 - e2 * s2, centre + e1 * s1 - e2 * s2, centre + e1 * s1 + e2 * s2,
                      centre - e1 * s1 + e2 * s2});
}

QPolygonF ellipse(QPointF centre, QPointF e1, double s1, QPointF e2, double s2)
{
    QPolygonF p;
    for (int i = 0; i < 32; ++i) {
        const double t = i * 2 * 3.14159265358979323846 / 32;
        p << centre + e1 * (s1 * std::cos(t)) + e2 * (s2 * std::sin(t));
    }
    return p;
}

// The convex hull of points (monotone chain): a prism or cylinder drawn
// from its two end faces.
QPolygonF hull(QPolygonF points)
{
    std::sort(points.begin(), points.end(), [](const QPointF &a, const QPointF &b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    auto cross = [](QPointF o, QPointF a, QPointF b) {
        return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    QPolygonF h(points.size() * 2);
    qsizetype k = 0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], points[i]) <= 0)
            --k;
        h[k++] = points[i];
    }
    for (qsizetype i = points.size() - 2, t = k + 1; i >= 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], points[i]) <= 0)
            --k;
        h[k++] = points[i];
    }
    h.resize(std::max<qsizetype>(k - 1, 0));
    return h;
}

const QColor Outline(24, 24, 24);
const QColor Body(214, 214, 214);
const QColor InletFace(150, 200, 255);
const QColor OutletFace(255, 190, 140);
const QColor SharedFace(170, 225, 170);
const QColor Lining(240, 215, 110);
const QColor FanFace(150, 215, 150);
const QColor Hole(70, 70, 70);

class Sheet
{
public:
    Sheet() : m_image(Scratch, Scratch, QImage::Format_ARGB32)
    {
        m_image.fill(Qt::transparent);
        m_p.begin(&m_image);
        m_p.translate(ScratchCentre + 0.5, ScratchCentre + 0.5);
        outline();
    }

    QPainter &p() { return m_p; }
    void outline(double width = 1) { m_p.setPen(QPen(Outline, width)); }

    void fill(const QPolygonF &shape, const QColor &colour)
    {
        m_p.setBrush(colour);
        m_p.drawPolygon(shape);
        m_p.setBrush(Qt::NoBrush);
    }
    void line(QPointF a, QPointF b) { m_p.drawLine(a, b); }

    QImage finish()
    {
        m_p.end();
        return m_image;
    }

private:
    QImage m_image;
    QPainter m_p;
};

// The painted pixels' bounding box on the sheet.
QRect paintedBox(const QImage &sheet)
{
    int x0 = Scratch, y0 = Scratch, x1 = -1, y1 = -1;
    for (int y = 0; y < Scratch; ++y)
        for (int x = 0; x < Scratch; ++x)
            if (qAlpha(sheet.pixel(x, y)) != 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0)
        return QRect(ScratchCentre, ScratchCentre, 1, 1);
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

// Cut out so that sheet point q lies at the middle of the symbol: the
// renderer places such symbols at (P.X - w/2, P.Y - h/2) plus a shift.
QRect centredOn(const QImage &sheet, QPoint q)
{
    const QRect box = paintedBox(sheet);
    const int hw = std::max({q.x() - box.left(), box.right() + 1 - q.x(), 1});
    const int hh = std::max({q.y() - box.top(), box.bottom() + 1 - q.y(), 1});
    return QRect(q.x() - hw, q.y() - hh, 2 * hw, 2 * hh);
}

// Cut out for a terminal that stands beside its duct end: the anchor keeps
// mx pixels from the symbol's near side and my from its near top or bottom
// (only my for N and S, which are centred across).
QRect besideAnchor(const QImage &sheet, int direction, int mx, int my)
{
    const QRect box = paintedBox(sheet);
    const int c = ScratchCentre;
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    const bool east = direction == 1 || direction == 2;
    const bool west = direction == 3 || direction == 4;
    const bool up = direction == 1 || direction == 3 || direction == 5;
    if (east) {
        x0 = c - mx;
        x1 = std::max(box.right() + 1, c + 1);
    } else if (west) {
        x1 = c + mx;
        x0 = std::min(box.left(), c);
    } else {
        const int hw = std::max({c - box.left(), box.right() + 1 - c, 1});
        x0 = c - hw;
        x1 = c + hw;
    }
    if (up) {
        y1 = c + my;
        y0 = std::min(box.top(), c);
    } else {
        y0 = c - my;
        y1 = std::max(box.bottom() + 1, c + 1);
    }
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

SymbolPair cut(const QImage &sheet, const QRect &rect, bool maskOnly)
{
    QImage mask(rect.size(), QImage::Format_RGB32);
    QImage image(rect.size(), QImage::Format_RGB32);
    for (int y = 0; y < rect.height(); ++y)
        for (int x = 0; x < rect.width(); ++x) {
            const int sx = rect.x() + x, sy = rect.y() + y;
            const bool inside = sx >= 0 && sy >= 0 && sx < Scratch && sy < Scratch;
            const QRgb px = inside ? sheet.pixel(sx, sy) : 0;
            const bool painted = qAlpha(px) != 0;
            mask.setPixel(x, y, painted ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
            // A painted pixel never carries pure black, so that the image's
            // black means "not the symbol" everywhere.
            QRgb colour = qRgb(qRed(px), qGreen(px), qBlue(px));
            if (painted && colour == qRgb(0, 0, 0))
                colour = qRgb(1, 1, 1);
            image.setPixel(x, y, painted ? colour : qRgb(0, 0, 0));
        }
    return {mask, maskOnly ? QImage() : image};
}

// ---- Terminals --------------------------------------------------------------

enum class Face { Pipe, Louvre, Grille, Resistance, Linear, Hood, Punching, RoundAnemo, Universal,
                  GrilleHandbook, Nozzle, SquareAnemo };
enum class Rule { Centre, A, B, C, D };

struct TerminalDesign
{
    int base;
    Face face;
    bool round;
    QColor colour;
    Rule rule;
};

const TerminalDesign Terminals[] = {
    {1010, Face::Pipe, false, InletFace, Rule::A},
    {1030, Face::Pipe, true, InletFace, Rule::A},
    {1050, Face::Louvre, false, SharedFace, Rule::Centre},
    {1070, Face::Louvre, true, SharedFace, Rule::Centre},
    {1090, Face::Grille, false, InletFace, Rule::Centre},
    {1110, Face::Grille, true, InletFace, Rule::Centre},
    {1130, Face::Resistance, false, SharedFace, Rule::Centre},
    {1150, Face::Resistance, true, SharedFace, Rule::Centre},
    {2010, Face::Pipe, false, OutletFace, Rule::A},
    {2030, Face::Pipe, true, OutletFace, Rule::A},
    {2050, Face::Hood, false, InletFace, Rule::B},
    {2070, Face::Punching, false, InletFace, Rule::C},
    {2090, Face::RoundAnemo, true, OutletFace, Rule::C},
    {2110, Face::Universal, false, OutletFace, Rule::Centre},
    {2130, Face::Grille, false, OutletFace, Rule::Centre},
    {2150, Face::GrilleHandbook, false, OutletFace, Rule::Centre},
    {2170, Face::Linear, false, SharedFace, Rule::D},
    {2190, Face::Nozzle, true, OutletFace, Rule::A},
    {3150, Face::SquareAnemo, false, OutletFace, Rule::B},
};

void drawTerminal(Sheet &s, const TerminalDesign &t, int direction, QPointF anchor)
{
    const QPointF d = unit(direction);
    const auto [e1, e2] = faceAxes(direction);
    auto plate = [&](QPointF centre, double size) {
        return t.round ? ellipse(centre, e1, size, e2, size) : quad(centre, e1, size, e2, size);
    };
    // Terminals beside the duct end have a neck from just behind the end to
    // their face; the others lie with their face over the end.
    const bool beside = t.rule == Rule::A || t.rule == Rule::B || t.rule == Rule::C;
    double size = beside ? 4.5 : 6.5;
    QPointF face = anchor;
    if (beside) {
        const double depth = t.rule == Rule::A ? 7 : 9;
        face = anchor + d * depth;
        const double back = t.face == Face::Nozzle ? 4.5 : size;
        s.fill(hull(plate(anchor - d * 2, back) + plate(face, size)), Body);
        if (t.face == Face::Hood || t.face == Face::SquareAnemo)
            size = 6.5;
    } else {
        s.fill(hull(plate(anchor - d * 2, size) + plate(anchor + d * 2, size)), Body);
        face = anchor + d * 2;
    }
    if (t.face == Face::Linear) {
        const QPolygonF slot = quad(face, e1, 9, e2, 2.5);
        s.fill(hull(slot + quad(face - d * 2, e1, 9, e2, 2.5)), Body);
        s.fill(slot, t.colour);
        s.line(face - e1 * 7.5, face + e1 * 7.5);
        return;
    }
    const QPolygonF plateShape = plate(face, size);
    if (t.face == Face::Pipe) {
        // An open duct end: the rim and the dark inside.
        s.fill(plateShape, t.colour);
        s.fill(plate(face, size - 2), Hole);
        return;
    }
    if (t.face == Face::Nozzle) {
        s.fill(plate(face, 2.5), Hole);
        return;
    }
    s.fill(plateShape, t.colour);
    QPainterPath clip;
    clip.addPolygon(plateShape);
    s.p().save();
    s.p().setClipPath(clip);
    switch (t.face) {
    case Face::Grille:
    case Face::GrilleHandbook:
        for (double k = -size + 2; k < size; k += 2.5)
            s.line(face + e2 * k - e1 * size, face + e2 * k + e1 * size);
        if (t.face == Face::GrilleHandbook)
            s.p().drawPolygon(plate(face, size - 1.5));
        break;
    case Face::Louvre:
        s.outline(2);
        for (double k = -size + 2; k < size; k += 3)
            s.line(face + e2 * k - e1 * size, face + e2 * k + e1 * size);
        s.outline();
        break;
    case Face::Resistance:
        s.line(face - e1 * size - e2 * size, face + e1 * size + e2 * size);
        s.line(face - e1 * size + e2 * size, face + e1 * size - e2 * size);
        break;
    case Face::Universal:
        for (double k = -size + 2; k < size; k += 2.5) {
            s.line(face + e2 * k - e1 * size, face + e2 * k + e1 * size);
            s.line(face + e1 * k - e2 * size, face + e1 * k + e2 * size);
        }
        break;
    case Face::Punching:
        for (double a = -size + 2; a < size - 1; a += 3)
            for (double b = -size + 2; b < size - 1; b += 3)
                s.p().drawPoint(face + e1 * a + e2 * b);
        break;
    case Face::RoundAnemo:
        s.p().drawPolygon(ellipse(face, e1, size * 0.62, e2, size * 0.62));
        s.p().drawPolygon(ellipse(face, e1, size * 0.28, e2, size * 0.28));
        break;
    case Face::SquareAnemo:
        s.p().drawPolygon(quad(face, e1, size * 0.62, e2, size * 0.62));
        s.p().drawPolygon(quad(face, e1, size * 0.28, e2, size * 0.28));
        break;
    case Face::Hood: {
        // The weather hood over the opening: a darker upper half.
        QPolygonF top = quad(face - QPointF(0, size * 0.5), e1, size, e2, size);
        s.fill(top.intersected(plateShape), Body);
        break;
    }
    default:
        break;
    }
    s.p().restore();
}

SymbolPair terminalSymbol(const TerminalDesign &t, int offset)
{
    const int direction = DirectionOfOffset[offset];
    Sheet s;
    const QPoint anchor(ScratchCentre, ScratchCentre);
    QPointF shift(0, 0);
    if (t.rule == Rule::D) {
        // A linear diffuser sits over the duct end, 3 pixels out.
        const QPointF d = unit(direction);
        shift = QPointF(d.x() > 0.1 ? 3 : d.x() < -0.1 ? -3 : 0, d.y() > 0.1 ? 3 : d.y() < -0.1 ? -3 : 0);
    }
    drawTerminal(s, t, direction, shift);
    const QImage sheet = s.finish();
    QRect rect;
    switch (t.rule) {
    case Rule::Centre: rect = centredOn(sheet, anchor); break;
    case Rule::D: rect = centredOn(sheet, anchor + shift.toPoint()); break;
    case Rule::A:
        rect = besideAnchor(sheet, direction, 6, direction >= 5 ? 6 : 8);
        break;
    case Rule::B:
        rect = besideAnchor(sheet, direction, 8, direction >= 5 ? 8 : 14);
        break;
    case Rule::C:
        rect = besideAnchor(sheet, direction, 6, direction >= 5 ? 6 : 12);
        break;
    }
    return cut(sheet, rect, false);
}

// ---- Direction marks and omission marks (mask only) --------------------------

SymbolPair directionMark(int offset, bool outward)
{
    const QPointF d = unit(DirectionOfOffset[offset]) * (outward ? 1 : -1);
    Sheet s;
    const QPointF tip = d * 4, tail = -d * 4;
    s.line(tail, tip);
    // The arrow head: two strokes 30° off the shaft.
    const QPointF back = -d * 3;
    const QPointF side(-d.y() * 2, d.x() * 2);
    s.fill(QPolygonF({tip, tip + back + side, tip + back - side}), Outline);
    const QImage sheet = s.finish();
    return cut(sheet, paintedBox(sheet), true);
}

SymbolPair omissionMark(int offset)
{
    const int direction = DirectionOfOffset[offset];
    const QPointF d = unit(direction);
    const QPointF axis = axisOf(direction);
    // Across the duct: horizontal for a vertical duct, otherwise the other
    // diagonal, as the placement stores the mark's segment.
    const QPointF x = axis == AxisV ? QPointF(1, 0) : axis == AxisA ? AxisB : AxisA;
    Sheet s;
    s.outline(1);
    for (double along : {-1.5, 1.5}) {
        const QPointF o = d * along;
        s.p().drawPolyline(QPolygonF({o - x * 7, o - x * 2.5 + d * 2, o + x * 2.5 - d * 2, o + x * 7}));
    }
    const QImage sheet = s.finish();
    return cut(sheet, centredOn(sheet, QPoint(ScratchCentre, ScratchCentre)), true);
}

// ---- Bends: silencer elbows and fans ----------------------------------------

QPolygonF stub(QPointF from, int direction, double length, double half)
{
    const QPointF d = unit(direction);
    const auto [e1, e2] = faceAxes(direction);
    return hull(quad(from, e1, half, e2, half) + quad(from + d * length, e1, half, e2, half));
}

SymbolPair elbowSymbol(int k)
{
    static const int legs[12][2] = {{5, 3}, {5, 4}, {5, 1}, {5, 2}, {6, 3}, {6, 4},
                                    {6, 1}, {6, 2}, {3, 4}, {2, 4}, {1, 3}, {1, 2}};
    const SymbolNumbers::Symbol n = SymbolNumbers::ElbowSymbol(legs[k][0], legs[k][1]);
    Sheet s;
    const QPointF p(0, 0);
    for (int leg : legs[k])
        s.fill(stub(p, leg, 9, 3.5), Lining);
    s.fill(ellipse(p, QPointF(1, 0), 4.5, QPointF(0, 1), 4.5), Lining);
    // The lining's hatch along both legs.
    for (int leg : legs[k])
        s.line(p + unit(leg) * 3, p + unit(leg) * 8);
    const QImage sheet = s.finish();
    return cut(sheet, centredOn(sheet, QPoint(ScratchCentre + n.dx, ScratchCentre + n.dy)), false);
}

SymbolPair fanSymbol(int k)
{
    // First leg (the fan's facing) and the plane of its casing.
    static const int first[8] = {5, 5, 6, 6, 3, 4, 1, 2};
    static const bool casingOnA[8] = {true, false, true, false, false, true, true, false};
    const SymbolNumbers::Symbol n = k <= 3 ? SymbolNumbers::MagariFanSymbol(first[k], casingOnA[k] ? 3 : 4)
                                           : SymbolNumbers::MagariFanSymbol(first[k], 5);
    Sheet s;
    const QPointF p(0, 0);
    s.fill(stub(p, first[k], 10, 3.5), Body);
    const QPointF other = casingOnA[k] ? AxisA : AxisB;
    s.fill(ellipse(p, AxisV, 7, other, 7), FanFace);
    s.p().drawPolygon(ellipse(p, AxisV, 2.5, other, 2.5));
    s.line(p - AxisV * 6, p + AxisV * 6);
    s.line(p - other * 6, p + other * 6);
    const QImage sheet = s.finish();
    return cut(sheet, centredOn(sheet, QPoint(ScratchCentre + n.dx, ScratchCentre + n.dy)), false);
}

// ---- Boxes --------------------------------------------------------------------

SymbolPair boxSymbol(bool inletChamber)
{
    const double size = 9;
    const QPointF p(0, 0);
    const QPointF up(0, -size), ne(C30 * size, -0.5 * size), se(C30 * size, 0.5 * size),
        down(0, size), sw(-C30 * size, 0.5 * size), nw(-C30 * size, -0.5 * size);
    Sheet s;
    const QColor top = inletChamber ? QColor(215, 235, 255) : QColor(245, 240, 225);
    const QColor left = inletChamber ? QColor(175, 205, 240) : QColor(215, 205, 180);
    const QColor right = inletChamber ? QColor(140, 175, 220) : QColor(185, 172, 145);
    s.fill(QPolygonF({p, nw, up, ne}), top);
    s.fill(QPolygonF({p, nw, sw, down}), left);
    s.fill(QPolygonF({p, ne, se, down}), right);
    if (inletChamber) {
        // The suction grille on the chamber's front face.
        for (double t = 0.25; t < 0.9; t += 0.25)
            s.line(p + down * t, nw + down * t);
    }
    const QImage sheet = s.finish();
    return cut(sheet, centredOn(sheet, QPoint(ScratchCentre, ScratchCentre)), false);
}

// ---- Fittings on a straight run ---------------------------------------------

SymbolPair fittingSymbol(int kind, int offset)
{
    const int direction = DirectionOfOffset[offset];
    const QPointF d = unit(direction);
    const QPointF e = acrossOf(direction);
    const QPointF p(0, 0);
    auto body = [&](double backHalf, double frontHalf, double length) {
        return QPolygonF({p - d * length - e * backHalf, p + d * length - e * frontHalf,
                          p + d * length + e * frontHalf, p - d * length + e * backHalf});
    };
    Sheet s;
    switch (kind) {
    case 1: // 拡大: widening along the run
        s.fill(body(3, 6, 6), QColor(200, 220, 255));
        break;
    case 2: // 縮小: narrowing
        s.fill(body(6, 3, 6), QColor(200, 220, 255));
        break;
    case 3: // 消音セル: a lined cell
        s.fill(body(5, 5, 8), Lining);
        for (double k = -5; k <= 5; k += 3.3)
            s.line(p + d * k - e * 5, p + d * k + e * 5);
        break;
    case 4: // ダンパー: a blade across the duct on its pivot
        s.fill(body(5, 5, 5), Body);
        s.p().setPen(QPen(QColor(200, 40, 40), 2));
        s.line(p - e * 4 - d * 2, p + e * 4 + d * 2);
        s.outline();
        s.fill(ellipse(p, QPointF(1, 0), 1.2, QPointF(0, 1), 1.2), QColor(200, 40, 40));
        break;
    case 5: // 変形: a rectangular end turning round
        s.fill(hull(QPolygonF({p - d * 6 - e * 5, p - d * 6 + e * 5, p - e * 5, p + e * 5}) +
                    ellipse(p + d * 2, d, 4, e, 5)),
               QColor(220, 200, 255));
        s.line(p - e * 5, p + e * 5);
        break;
    case 6: // オリフィス: two plates with the opening between
        s.fill(body(4, 4, 6), Body);
        s.outline(2);
        for (double along : {-1.5, 1.5}) {
            s.line(p + d * along - e * 7, p + d * along - e * 2);
            s.line(p + d * along + e * 2, p + d * along + e * 7);
        }
        s.outline();
        break;
    default: // user-registered: a box with a ring
        s.fill(body(5, 5, 7), QColor(255, 230, 200));
        s.p().drawPolygon(ellipse(p, QPointF(1, 0), 3, QPointF(0, 1), 3));
        break;
    }
    const QImage sheet = s.finish();
    return cut(sheet, centredOn(sheet, QPoint(ScratchCentre, ScratchCentre)), false);
}

} // namespace

SymbolPair drawSymbol(int number)
{
    for (const TerminalDesign &t : Terminals) {
        if (number >= t.base - 10 && number <= t.base - 5)
            return terminalSymbol(t, number - (t.base - 10));
        if (number >= t.base && number <= t.base + 5)
            return terminalSymbol(t, number - t.base);
    }
    if (number >= SymbolNumbers::SuikomiMarkBase && number <= SymbolNumbers::SuikomiMarkBase + 5)
        return directionMark(number - SymbolNumbers::SuikomiMarkBase, false);
    if (number >= SymbolNumbers::FukidasiMarkBase && number <= SymbolNumbers::FukidasiMarkBase + 5)
        return directionMark(number - SymbolNumbers::FukidasiMarkBase, true);
    if (number >= 5020 && number <= 5025)
        return omissionMark(number - 5020);
    if (number >= 3000 && number <= 3011)
        return elbowSymbol(number - 3000);
    if (number >= 3020 && number <= 3031)
        return elbowSymbol(number - 3020);
    if (number >= 3100 && number <= 3107)
        return fanSymbol(number - 3100);
    if (number >= 3120 && number <= 3127)
        return fanSymbol(number - 3120);
    if (number == 3040 || number == 3050)
        return boxSymbol(false);
    if (number == 3060 || number == 3070)
        return boxSymbol(true);
    for (int kind = 0; kind <= 6; ++kind) {
        const int image = kind == 0 ? 4130 : 4010 + 20 * (kind - 1);
        if (number >= image - 10 && number <= image - 5)
            return fittingSymbol(kind, number - (image - 10));
        if (number >= image && number <= image + 5)
            return fittingSymbol(kind, number - image);
    }
    return {};
}

} // namespace mksymbols
