#include "drawing/editor/ToolPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace {

// Every picture is drawn on a 24 × 24 square; the pixmaps are that square at
// one and at two device pixels per unit.
constexpr int kSize = 24;

const QColor Ink(32, 32, 32);
const QColor Duct(40, 90, 170);
const QColor Fill(200, 220, 240);
const QColor Accent(200, 60, 40);

// The isometric directions of the drawing: 30° up to the right and to the
// left, and vertical.
QPointF iso(QPointF from, double right, double left, double up)
{
    const double c = std::cos(std::numbers::pi / 6);
    return {from.x() + (right - left) * c, from.y() - (right + left) * 0.5 - up};
}

// An isometric box whose front bottom corner is `at`, with its top face
// filled lighter than its two side faces.
void box(QPainter &p, QPointF at, double a, double b, double h, const QColor &face)
{
    const QPointF f0 = at, f1 = iso(at, a, 0, 0), f2 = iso(at, 0, b, 0);
    const QPointF t0 = iso(at, 0, 0, h), t1 = iso(at, a, 0, h), t2 = iso(at, 0, b, h), t3 = iso(at, a, b, h);
    p.setBrush(face.lighter(115));
    p.drawPolygon(QPolygonF{t0, t1, t3, t2});
    p.setBrush(face);
    p.drawPolygon(QPolygonF{f0, f1, t1, t0});
    p.setBrush(face.darker(115));
    p.drawPolygon(QPolygonF{f0, f2, t2, t0});
}

// A duct run as two parallel strokes from `a` to `b`.
void ductRun(QPainter &p, QPointF a, QPointF b, double half = 2.5)
{
    const QLineF axis(a, b);
    const QPointF n = QLineF(QPointF(0, 0), QPointF(-axis.dy(), axis.dx())).unitVector().p2() * half;
    p.save();
    p.setPen(QPen(Duct, 1.4));
    p.drawLine(a + n, b + n);
    p.drawLine(a - n, b - n);
    p.restore();
}

void arrowHead(QPainter &p, QPointF tip, QPointF from, double size = 4)
{
    const QLineF back(tip, from);
    QLineF side = back.unitVector();
    side.setLength(size);
    QLineF one = side, two = side;
    one.setAngle(back.angle() + 28);
    two.setAngle(back.angle() - 28);
    p.save();
    p.setBrush(p.pen().color());
    p.drawPolygon(QPolygonF{tip, one.p2(), two.p2()});
    p.restore();
}

void arrow(QPainter &p, QPointF from, QPointF to)
{
    p.drawLine(from, to);
    arrowHead(p, to, from);
}

// A grille: a square with three slats.
void grille(QPainter &p, QRectF r)
{
    p.setBrush(Fill);
    p.drawRect(r);
    for (int i = 1; i <= 3; ++i) {
        const double y = r.top() + r.height() * i / 4;
        p.drawLine(QPointF(r.left() + 1.5, y), QPointF(r.right() - 1.5, y));
    }
}

void text(QPainter &p, QRectF r, const QString &s, double size, bool bold = true)
{
    QFont f = p.font();
    f.setPixelSize(int(size));
    f.setBold(bold);
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, s);
}

// A fitting on a straight run: the run across the picture and `symbol`
// drawn over its middle.
template <class Symbol>
void onRun(QPainter &p, Symbol symbol)
{
    ductRun(p, {2, 12}, {22, 12});
    symbol();
}

void paint(QPainter &p, int16_t type)
{
    p.setPen(QPen(Ink, 1.2));
    switch (type) {
    case 1: // air-handling unit: a large box with its fan
        box(p, {11, 21}, 10, 8, 8, Fill);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(15.5, 14.5), 2.6, 2.6);
        break;
    case 2: // fan: a casing with its three blades
        p.setBrush(Fill);
        p.drawEllipse(QPointF(12, 12), 9, 9);
        for (int k = 0; k < 3; ++k) {
            const double a = k * 2 * std::numbers::pi / 3;
            QPainterPath blade;
            blade.moveTo(12, 12);
            blade.quadTo(12 + 7 * std::cos(a + 0.6), 12 + 7 * std::sin(a + 0.6), 12 + 7 * std::cos(a),
                         12 + 7 * std::sin(a));
            blade.closeSubpath();
            p.setBrush(Duct);
            p.drawPath(blade);
        }
        break;
    case 3: // chamber: a box
        box(p, {12, 21}, 8, 8, 7, QColor(225, 225, 225));
        break;
    case 4: // inlet: air into a grille
        grille(p, {12, 6, 10, 12});
        p.setPen(QPen(Accent, 1.6));
        arrow(p, {1, 12}, {10, 12});
        break;
    case 5: // outlet: air out of a grille
        grille(p, {2, 6, 10, 12});
        p.setPen(QPen(Accent, 1.6));
        arrow(p, {13, 12}, {23, 12});
        break;
    case 6: // duct: a run on the 30° line with a bend going up
        ductRun(p, {3, 20}, {15, 13});
        ductRun(p, {15, 13}, {15, 3});
        break;
    case 7: // flange: a run ending at a flange
        ductRun(p, {2, 12}, {16, 12});
        p.setPen(QPen(Ink, 2.2));
        p.drawLine(QPointF(17, 6), QPointF(17, 18));
        break;
    case 8: // omission: a run broken off
        ductRun(p, {2, 12}, {13, 12});
        {
            QPainterPath wave;
            wave.moveTo(15, 5);
            wave.cubicTo(19, 9, 11, 15, 15, 19);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Ink, 1.4));
            p.drawPath(wave);
        }
        break;
    case 9: // expansion: narrow to wide
    case 10: // contraction: wide to narrow
    {
        const bool widen = type == 9;
        const double l = widen ? 3 : 7, r = widen ? 7 : 3;
        p.setPen(QPen(Duct, 1.4));
        p.drawLine(QPointF(1, 12 - l), QPointF(8, 12 - l));
        p.drawLine(QPointF(1, 12 + l), QPointF(8, 12 + l));
        p.drawLine(QPointF(8, 12 - l), QPointF(16, 12 - r));
        p.drawLine(QPointF(8, 12 + l), QPointF(16, 12 + r));
        p.drawLine(QPointF(16, 12 - r), QPointF(23, 12 - r));
        p.drawLine(QPointF(16, 12 + r), QPointF(23, 12 + r));
        break;
    }
    case 11: // silencer elbow: a lined bend
        ductRun(p, {2, 19}, {15, 19}, 3);
        ductRun(p, {15, 19}, {15, 3}, 3);
        p.setPen(QPen(Accent, 1));
        for (int k = 0; k < 4; ++k)
            p.drawLine(QPointF(3 + 3 * k, 16), QPointF(5 + 3 * k, 14.5));
        for (int k = 0; k < 4; ++k)
            p.drawLine(QPointF(12, 4 + 3 * k), QPointF(10.5, 6 + 3 * k));
        break;
    case 12: // box on a run
        onRun(p, [&] {
            p.setBrush(QColor(225, 225, 225));
            p.drawRect(QRectF(7, 5, 10, 14));
        });
        break;
    case 13: // silencer cell: a lined section of the run
        onRun(p, [&] {
            p.setBrush(Fill);
            p.drawRect(QRectF(6, 7, 12, 10));
            p.setPen(QPen(Accent, 1));
            for (int k = 0; k < 4; ++k)
                p.drawLine(QPointF(7 + 3 * k, 16), QPointF(9 + 3 * k, 8));
        });
        break;
    case 14: // damper: a blade across the run
        onRun(p, [&] {
            p.setPen(QPen(Ink, 2));
            p.drawLine(QPointF(8, 17), QPointF(16, 7));
            p.setBrush(Ink);
            p.drawEllipse(QPointF(12, 12), 1.5, 1.5);
        });
        break;
    case 15: // transition: square to round
        p.setPen(QPen(Duct, 1.4));
        p.setBrush(Fill);
        p.drawRect(QRectF(2, 6, 8, 12));
        p.drawLine(QPointF(10, 6), QPointF(15, 8));
        p.drawLine(QPointF(10, 18), QPointF(15, 16));
        p.drawEllipse(QPointF(18, 12), 4, 4);
        break;
    case 16: // orifice: a plate with a hole across the run
        onRun(p, [&] {
            p.setPen(QPen(Ink, 2.2));
            p.drawLine(QPointF(12, 3), QPointF(12, 9.5));
            p.drawLine(QPointF(12, 14.5), QPointF(12, 21));
        });
        break;
    case 17: // user-defined fitting
        onRun(p, [&] {
            p.setBrush(Qt::white);
            p.drawRect(QRectF(6, 5, 12, 14));
            text(p, {6, 5, 12, 14}, QStringLiteral("U"), 11);
        });
        break;
    case 18: // general line
        p.setPen(QPen(Ink, 1.4));
        p.drawLine(QPointF(4, 20), QPointF(20, 4));
        p.setBrush(Ink);
        p.drawEllipse(QPointF(4, 20), 1.6, 1.6);
        p.drawEllipse(QPointF(20, 4), 1.6, 1.6);
        break;
    case 20: // material: a brush over a swatch of duct
        ductRun(p, {2, 18}, {14, 18});
        p.setPen(QPen(QColor(140, 90, 40), 2.4));
        p.drawLine(QPointF(21, 3), QPointF(14, 10));
        p.setPen(QPen(Ink, 1));
        p.setBrush(Accent);
        p.drawPolygon(QPolygonF{{14, 10}, {11, 9}, {8, 14}, {13, 16}, {15, 13}});
        break;
    case 21: // section mark: a lettered circle on the route
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(12, 12), 9, 9);
        text(p, {3, 3, 18, 18}, QStringLiteral("A"), 12);
        break;
    case 22: // dimension label: a leader to a size
        p.drawLine(QPointF(3, 21), QPointF(10, 12));
        p.drawLine(QPointF(10, 12), QPointF(22, 12));
        p.setBrush(Ink);
        p.drawEllipse(QPointF(3, 21), 1.6, 1.6);
        text(p, {9, 2, 14, 10}, QStringLiteral("φ"), 10, false);
        break;
    case 23: // free text
        text(p, {0, 0, 24, 24}, QStringLiteral("A"), 20, false);
        p.drawLine(QPointF(4, 22), QPointF(20, 22));
        break;
    case 24: // move all: the four-way arrow
        p.setPen(QPen(Ink, 1.4));
        arrow(p, {12, 12}, {12, 2});
        arrow(p, {12, 12}, {12, 22});
        arrow(p, {12, 12}, {2, 12});
        arrow(p, {12, 12}, {22, 12});
        break;
    case 25: // eraser
    {
        p.translate(12, 12);
        p.rotate(-35);
        p.setBrush(QColor(240, 170, 170));
        p.drawRect(QRectF(-9, -4.5, 9, 9));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0, -4.5, 9, 9));
        break;
    }
    case 26: // data edit: a sheet of rows and a pen
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 2, 13, 18));
        for (int k = 0; k < 4; ++k)
            p.drawLine(QPointF(5.5, 6 + 3.5 * k), QPointF(13.5, 6 + 3.5 * k));
        p.setPen(QPen(Duct, 2.6));
        p.drawLine(QPointF(21, 9), QPointF(12, 20));
        p.setPen(QPen(Ink, 1));
        p.drawLine(QPointF(12, 20), QPointF(11, 22.5));
        break;
    default: break;
    }
}

QPixmap render(int16_t type, int scale)
{
    QPixmap pixmap(kSize * scale, kSize * scale);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    paint(p, type);
    p.end();
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

} // namespace

QIcon ToolPicture(int16_t type)
{
    if (type < 1 || type > 26 || type == 19)
        return {};
    QIcon icon;
    icon.addPixmap(render(type, 1));
    icon.addPixmap(render(type, 2));
    return icon;
}
