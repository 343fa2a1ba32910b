/*
 * Draws each fitting as a small schematic duct picture. drawFitting chooses a drawing routine from
 * the kind number, and the routine settles the details from substrings of the fitting's name and
 * from the symbols in its blocks. The routines share one Sheet, which owns the image and its
 * painter and must be closed with finish() to yield the picture. Later strokes cover earlier ones,
 * so walls come first, white gaps for openings next, then arrows and labels. dimensionSymbol
 * reduces a raw label to a known symbol, and drawChamber builds a chamber picture from fixed texts
 * through the same box routine that catalogue chambers use.
 */
#include "Figures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace mkfigures {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Turns UTF-8 text into a QString, so that symbols such as θ and Japanese name parts compare
// correctly with the fitting's strings.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// The only symbols dimensionSymbol lets through, built once on first use. Matching is case
// sensitive: "R" and "r" are separate entries.
const QStringList &knownSymbols()
{
    static const QStringList symbols = {u8("Q"),  u8("Q1"), u8("Q2"), u8("Q3"), u8("W"),  u8("W1"),
                                        u8("W2"), u8("W3"), u8("H"),  u8("H1"), u8("H2"), u8("H3"),
                                        u8("D"),  u8("D1"), u8("D2"), u8("D3"), u8("R"),  u8("r"),
                                        u8("s"),  u8("θ"),  u8("L"),  u8("N")};
    return symbols;
}

// Drawing context of one figure: the painter on a white square and the
// symbols of the type, with small helpers for ducts, arrows and dimensions.
class Sheet
{
public:
    // Keeps a reference to the fitting, not a copy, so the fitting must outlive the sheet.
    explicit Sheet(const Fitting &f) : m_f(f), m_image(FigureSize, FigureSize, QImage::Format_RGB32)
    {
        // A new QImage has undefined pixels. The ground must be exactly white, because duct
        // openings are made later by painting over walls in white.
        m_image.fill(Qt::white);
        m_p.begin(&m_image);
        m_p.setRenderHint(QPainter::Antialiasing, true);
        m_p.setRenderHint(QPainter::TextAntialiasing, true);
        QFont font(u8("Noto Sans CJK JP"));
        // A pixel size keeps the text the same whatever the image's resolution setting, and lets a
        // line fit the 16 pixel high box used by text().
        font.setPixelSize(11);
        m_p.setFont(font);
        wallPen();
        // Flattens the blocks so that has() can ask for a symbol wherever it sits. Duplicates do
        // no harm, since the list is only searched; blockOf() goes back to the blocks when the
        // position matters.
        for (const QStringList &b : f.blocks)
            for (const QString &s : b)
                m_all << s;
    }

    // Closes the painter before the image is handed out. Nothing can be drawn on the sheet
    // afterwards, so this is the last call.
    QImage finish()
    {
        m_p.end();
        return m_image;
    }

    QPainter &p() { return m_p; }
    const Fitting &f() const { return m_f; }
    // Matches a whole symbol: a fitting with only "W1" does not have "W".
    bool has(const QString &s) const { return m_all.contains(s); }
    bool has(const char *s) const { return has(u8(s)); }
    // Matches a part anywhere in the name, so one name can satisfy several tests. The order of the
    // tests in the drawing routines therefore decides which picture wins.
    bool named(const char *part) const { return m_f.name.contains(u8(part)); }

    // Which block an unnumbered symbol sits in (-1 when absent).
    int blockOf(const QString &s) const
    {
        // Returns the first block that holds the symbol; a symbol present in blocks 0 and 2 counts
        // as block 0.
        for (int b = 0; b < 4; ++b)
            if (m_f.blocks[b].contains(s))
                return b;
        return -1;
    }

    // The section text of suffix k ("1", "2", "3" or ""): "W1×H1", "D1", "W×H" ...
    QString section(const QString &k) const
    {
        // With W1, H1 and D1 present, suffix "1" gives "W1×H1 / D1"; with W1 alone it gives "W1".
        // With none of them the result is empty, which text() and dimension() take as nothing to
        // draw.
        const QString w = u8("W") + k, h = u8("H") + k, d = u8("D") + k;
        QStringList parts;
        if (has(w) && has(h))
            parts << w + u8("×") + h;
        else if (has(w))
            parts << w;
        else if (has(h))
            parts << h;
        if (has(d))
            parts << d;
        return parts.join(u8(" / "));
    }
    QString section(const char *k) const { return section(u8(k)); }
    // The section text of suffix k, else of the unnumbered symbols.
    QString sectionOr(const char *k) const
    {
        // For suffix "1", a fitting with only W and H falls back to "W×H", while one with W1 as
        // well gives "W1".
        const QString s = section(k);
        return s.isEmpty() ? section("") : s;
    }

    // The resting pen of the sheet: flow() and dimension() end by selecting it, so a caller that
    // wants another pen after them must set it again. The flat cap stops walls exactly at their
    // end points instead of running into the neighbouring part.
    void wallPen(double width = 1.6) { m_p.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::FlatCap)); }
    void thinPen() { m_p.setPen(QPen(QColor(60, 60, 60), 1.0)); }
    void centrePen() { m_p.setPen(QPen(QColor(120, 120, 120), 0.8, Qt::DashDotLine)); }
    // text() recognises this blue by its value, so the colour has to stay the same here, in flow()
    // and in text().
    void flowPen(bool bold) { m_p.setPen(QPen(QColor(0, 70, 200), bold ? 2.4 : 1.3)); }

    void line(double x1, double y1, double x2, double y2) { m_p.drawLine(QPointF(x1, y1), QPointF(x2, y2)); }

    // A straight duct between two points with the given half width.
    void duct(QPointF a, QPointF b, double half, bool round, bool flexible = false)
    {
        const QPointF d = b - a;
        const double len = std::hypot(d.x(), d.y());
        // Coinciding points have no direction, and the division below would fail, so nothing is
        // drawn.
        if (len <= 0)
            return;
        // The vector across the duct, as long as the half width. From (12, 70) to (138, 70) with
        // half 20 it is (0, 20), which puts the walls at y 90 and y 50.
        const QPointF n(-d.y() / len * half, d.x() / len * half);
        wallPen();
        if (flexible) {
            for (int side : {-1, 1}) {
                QPainterPath path;
                const int steps = int(len / 2);
                for (int i = 0; i <= steps; ++i) {
                    const double t = double(i) / steps;
                    // Varies the half width by 12 percent along the duct. The sine runs on the
                    // distance t * len, not on t, so a ripple is about 19 pixels long whatever the
                    // duct's length. Both walls use the same wave, so they bulge and narrow
                    // together.
                    const double wave = 1.0 + 0.12 * std::sin(t * len / 3.0);
                    const QPointF pt = a + d * t + n * (side * wave);
                    if (i == 0)
                        path.moveTo(pt);
                    else
                        path.lineTo(pt);
                }
                m_p.drawPath(path);
            }
        } else {
            m_p.drawLine(a + n, b + n);
            m_p.drawLine(a - n, b - n);
        }
        // The dash-dot centre line is what marks a duct as round; its walls look the same as those
        // of a rectangular one.
        if (round) {
            centrePen();
            m_p.drawLine(a, b);
            wallPen();
        }
    }

    // A duct along a polyline, its walls mitred at the joints.
    void ductPath(const QPolygonF &centre, double half, bool round)
    {
        // Unit normal of a segment. Neighbouring points of the path must differ, because the
        // length is divided by without a check.
        auto normal = [](QPointF a, QPointF b) {
            const QPointF d = b - a;
            const double len = std::hypot(d.x(), d.y());
            return QPointF(-d.y() / len, d.x() / len);
        };
        wallPen();
        for (int side : {-1, 1}) {
            QPolygonF wall;
            // The path needs at least two points, since the first and last wall points take their
            // direction from the neighbouring point.
            for (int i = 0; i < centre.size(); ++i) {
                QPointF n;
                if (i == 0) {
                    n = normal(centre[0], centre[1]);
                } else if (i == centre.size() - 1) {
                    n = normal(centre[i - 1], centre[i]);
                } else {
                    const QPointF n1 = normal(centre[i - 1], centre[i]);
                    const QPointF n2 = normal(centre[i], centre[i + 1]);
                    QPointF m = n1 + n2;
                    m /= std::hypot(m.x(), m.y());
                    // Lengthens the mitre vector so that the wall keeps its distance from both
                    // segments. At a right angle with n1 = (0, 1) and n2 = (1, 0), m is (0.71,
                    // 0.71), its product with n1 is 0.71, and n becomes (1, 1): the corner lies
                    // 1.41 half widths from the joint.
                    n = m / (m.x() * n1.x() + m.y() * n1.y());
                }
                wall << centre[i] + n * (side * half);
            }
            m_p.drawPolyline(wall);
        }
        if (round) {
            centrePen();
            m_p.drawPolyline(centre);
            wallPen();
        }
    }

    // Draws a filled triangle, size long and 0.9 size wide, with its point at tip. The second
    // point gives only the direction, so its distance does not matter. The head takes the colour
    // of the current pen, which must be set beforehand.
    void arrowHead(QPointF tip, QPointF from, double size = 6)
    {
        const QPointF d = tip - from;
        const double len = std::hypot(d.x(), d.y());
        if (len <= 0)
            return;
        const QPointF u = d / len, n(-u.y(), u.x());
        QPolygonF head;
        head << tip << tip - u * size + n * (size * 0.45) << tip - u * size - n * (size * 0.45);
        const QBrush old = m_p.brush();
        m_p.setBrush(m_p.pen().color());
        m_p.drawPolygon(head);
        // The brush is put back because later rectangles and ellipses on the sheet would otherwise
        // be filled.
        m_p.setBrush(old);
    }

    // The air flow from a to b, with its symbol beside the tail.
    void flow(QPointF a, QPointF b, const QString &symbol, bool bold = false, QPointF textOffset = {0, -9})
    {
        flowPen(bold);
        m_p.drawLine(a, b);
        arrowHead(b, a, bold ? 7 : 6);
        if (!symbol.isEmpty()) {
            m_p.setPen(QColor(0, 70, 200));
            // The symbol is centred on the middle of the arrow, moved by the offset. An arrow from
            // (35, 70) to (100, 70) with (0, -9) has its symbol at (67.5, 61). An empty symbol
            // leaves a bare arrow.
            text((a + b) / 2 + textOffset, symbol);
        }
        wallPen();
    }

    // Centred text.
    void text(QPointF centre, const QString &s, QColor colour = Qt::black)
    {
        if (s.isEmpty())
            return;
        const QPen old = m_p.pen();
        // Black is also the default argument, so it gives way when the pen is the flow blue; this
        // is how flow() gets blue symbols. Any other colour is always applied.
        if (colour != Qt::black || old.color() != QColor(0, 70, 200))
            m_p.setPen(colour);
        // The box serves to centre the text on the given point: 70 pixels to each side and 8 up
        // and down.
        const QRectF box(centre.x() - 70, centre.y() - 8, 140, 16);
        m_p.drawText(box, Qt::AlignCenter, s);
        // Gives the caller its pen back, so a label can be placed between strokes without changing
        // them.
        m_p.setPen(old);
    }

    // A dimension line between two points with ticks, and its text beside it.
    void dimension(QPointF a, QPointF b, const QString &label, QPointF textOffset)
    {
        // An empty label drops the line and ticks too, not just the text. Callers rely on this
        // when they pass on a section that may be empty.
        if (label.isEmpty())
            return;
        thinPen();
        m_p.drawLine(a, b);
        const QPointF d = b - a;
        const double len = std::hypot(d.x(), d.y());
        if (len > 0) {
            // The normal is 3 long and is used to both sides, which makes end ticks of 6 pixels.
            const QPointF u = d / len, n(-u.y() * 3, u.x() * 3);
            m_p.drawLine(a - n, a + n);
            m_p.drawLine(b - n, b + n);
            m_p.setPen(QColor(60, 60, 60));
            // The second point lies inside the line, so both heads point outwards and touch the
            // ticks.
            arrowHead(a, a + u * 5, 4);
            arrowHead(b, b - u * 5, 4);
        }
        text((a + b) / 2 + textOffset, label, QColor(150, 0, 0));
        wallPen();
    }

    // The section of a duct end across a horizontal duct at x (label below).
    void sectionAcrossH(double x, double yc, double half, const QString &label, double textDy)
    {
        // The line spans the duct from wall to wall, and the label lies textDy below the lower
        // wall. With yc 110, half 14 and textDy 10 the line runs from y 96 to 124 and the text is
        // centred at y 134.
        dimension(QPointF(x, yc - half), QPointF(x, yc + half), label, QPointF(0, half + textDy));
    }

    // A symbol label in the dimension colour.
    void symbolText(QPointF at, const QString &s) { text(at, s, QColor(150, 0, 0)); }

private:
    const Fitting &m_f;
    // Declared before the painter so that it is destroyed after it: a painter must not outlive the
    // image it draws on.
    QImage m_image;
    QPainter m_p;
    QStringList m_all;
};

// Only the value 1 means round. Every other value, negative ones included, is drawn as not round.
bool roundIn(const Fitting &f)
{
    return f.shapeIn == 1;
}
bool roundOut(const Fitting &f)
{
    return f.shapeOut == 1;
}

// Straight ducts: rectangular, round, flexible.
void drawStraight(Sheet &s)
{
    const bool round = roundIn(s.f());
    const double half = round ? 20 : 22;
    s.duct({12, 70}, {138, 70}, half, round, s.named("フレキシブル"));
    s.flow({35, 70}, {100, 70}, u8("Q"), true, {0, -9});
    // The section comes from the unnumbered symbols. A fitting without W, H and D gets no
    // dimension here.
    s.dimension({120, 70 - half}, {120, 70 + half}, s.section(""), {0, half + 12});
}

// Elbow of a quarter (or θ) turn drawn from arcs: centre C, centreline radius rc.
void bendArcs(Sheet &s, QPointF c, double rc, double half, double sweepDeg, bool segmented, bool round)
{
    QPainter &p = s.p();
    s.wallPen();
    // Inner wall first, then outer, each half away from the centreline radius.
    for (double r : {rc - half, rc + half}) {
        if (segmented) {
            // The number of chords that replace the arc. With three chords and a 90 degree sweep
            // the corners lie at 90, 60, 30 and 0 degrees.
            const int pieces = s.named("５ピース") ? 4 : 3;
            QPolygonF poly;
            for (int i = 0; i <= pieces; ++i) {
                // Image y grows downwards, so 90 degrees is the point below the centre and 0 the
                // point to its right. The arcs of the smooth bend cover the same quarter.
                const double a = (90.0 - sweepDeg * i / pieces) * Pi / 180.0;
                poly << c + QPointF(r * std::cos(a), r * std::sin(a));
            }
            p.drawPolyline(poly);
        } else {
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from the right. The
            // arc starts below the centre and turns towards the right.
            p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), -90 * 16, int(sweepDeg * 16));
        }
    }
    if (round) {
        s.centrePen();
        p.drawArc(QRectF(c.x() - rc, c.y() - rc, 2 * rc, 2 * rc), -90 * 16, int(sweepDeg * 16));
        s.wallPen();
    }
}

// Bends, elbows, mitred turns and offsets.
void drawElbow(Sheet &s)
{
    const Fitting &f = s.f();
    const bool round = roundIn(f);
    QPainter &p = s.p();
    const double half = 14;

    // The special shapes are tested first and each returns; names that match none of them fall
    // through to the radiused bend at the end.
    if (s.named("段違い")) {
        // An offset: in along the bottom, up at θ, out along the top.
        const double y1 = 110, y2 = 45;
        s.ductPath(QPolygonF{{8, y1}, {50, y1}, {100, y2}, {142, y2}}, half, round);
        s.flow({15, y1}, {42, y1}, u8("Q"), true);
        s.sectionAcrossH(20, y1, half, s.section(""), 10);
        if (s.has("θ")) {
            s.thinPen();
            // The 52 degrees follow from the path above: it rises 65 over a run of 50, and atan(65
            // / 50) is about 52.4 degrees. Moving the corner points means changing this angle as
            // well.
            p.drawArc(QRectF(50 - 22, y1 - 22, 44, 44), 0, int(52 * 16));
            s.symbolText({80, y1 - 6}, u8("θ"));
        }
        if (s.has("L") || s.has("長"))
            s.dimension({138, y2}, {138, y1}, u8("L"), {-8, 0});
        if (s.has("R"))
            s.symbolText({48, y1 - 24}, u8("R"));
        return;
    }

    if (s.named("ガイドベーン") || s.named("直角エルボ")) {
        // A square corner: in from the left, out upwards; guide vanes on the diagonal.
        const double yc = 105, xc = 95, h2 = s.has("W2") ? 20 : half;
        s.wallPen();
        // The first two lines meet at the inner corner, the next two at the outer one. With W2 the
        // outgoing leg is 40 wide against 28 for the incoming one; otherwise both are 28.
        p.drawLine(QPointF(10, yc - half), QPointF(xc - h2, yc - half));
        p.drawLine(QPointF(xc - h2, yc - half), QPointF(xc - h2, 10));
        p.drawLine(QPointF(10, yc + half), QPointF(xc + h2, yc + half));
        p.drawLine(QPointF(xc + h2, yc + half), QPointF(xc + h2, 10));
        if (s.named("ガイドベーン")) {
            s.wallPen(1.2);
            for (int i = 0; i < 4; ++i) {
                // Puts four vanes at 1/8, 3/8, 5/8 and 7/8 of the diagonal from the inner to the
                // outer corner, so the spacing stays even when W2 widens the outlet.
                const double t = (i + 0.5) / 4.0;
                const QPointF at(xc - h2 + t * 2 * h2, yc - half + t * 2 * half);
                // The point on the diagonal is the lower right corner of the arc's box. The lower
                // right quarter of the circle is drawn, which leads the air from the left round to
                // upwards.
                p.drawArc(QRectF(at.x() - 16, at.y() - 16, 16, 16), -90 * 16, 90 * 16);
            }
            s.symbolText({xc + h2 + 14, yc + half - 2}, u8("r"));
            s.symbolText({xc + h2 + 14, yc - half + 4}, u8("s"));
            if (s.has("L"))
                s.dimension({xc - h2, 8}, {xc + h2, 8}, u8("L"), {0, 10});
        }
        s.flow({15, yc}, {50, yc}, u8("Q"), true);
        s.sectionAcrossH(30, yc, half, s.section(""), 10);
        if (s.has("W2"))
            s.dimension({xc - h2, 30}, {xc + h2, 30}, u8("W2"), {0, -9});
        return;
    }

    if (s.named("折れ曲がり")) {
        // A mitred turn of angle θ.
        const QPointF corner(75, 100);
        const double a = 55 * Pi / 180.0;
        // The sine is negated because up means a smaller y. The outgoing leg ends at about (115,
        // 43), and the angle arc below must use the same 55 degrees.
        const QPointF out = corner + QPointF(std::cos(a) * 70, -std::sin(a) * 70);
        s.ductPath(QPolygonF{{8, 100}, corner, out}, half, round);
        s.flow({15, 100}, {50, 100}, u8("Q"), true);
        s.sectionAcrossH(25, 100, half, s.section(""), 10);
        s.thinPen();
        p.drawLine(corner, corner + QPointF(45, 0));
        p.drawArc(QRectF(corner.x() - 30, corner.y() - 30, 60, 60), 0, int(55 * 16));
        s.symbolText(corner + QPointF(40, -12), u8("θ"));
        return;
    }

    // Radiused bends (also lined silencer elbows and segmented bends).
    const QPointF c(55, 40);
    const double rc = 50;
    const double sweep = 90;
    // The incoming duct has its centre at y 90 and ends at x 55, the outgoing one has its centre
    // at x 105 and starts at y 40. These are the two ends of the quarter turn about (55, 40) with
    // radius 50, so all three parts must move together.
    s.duct({8, c.y() + rc}, {c.x(), c.y() + rc}, half, round, s.named("フレキシブル"));
    s.duct({c.x() + rc, c.y()}, {c.x() + rc, 8}, half, round, s.named("フレキシブル"));
    bendArcs(s, c, rc, half, sweep, s.named("えび"), round);
    if (f.kind == 4) {
        // Lined walls of a silencer elbow.
        p.setPen(QPen(QColor(130, 130, 130), 4, Qt::SolidLine, Qt::FlatCap));
        // A 4 pixel stroke at this radius covers 59.5 to 63.5, just within the outer wall at 64.
        // The inner lining, at 38.5, clears the inner wall at 36 in the same way.
        const double r = rc + half - 2.5;
        p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), -90 * 16, 90 * 16);
        const double ri = rc - half + 2.5;
        p.drawArc(QRectF(c.x() - ri, c.y() - ri, 2 * ri, 2 * ri), -90 * 16, 90 * 16);
        s.wallPen();
    }
    s.flow({26, c.y() + rc}, {52, c.y() + rc}, u8("Q"), true);
    s.sectionAcrossH(16, c.y() + rc, half, s.section(""), 10);
    if (s.has("R") || s.has("r")) {
        s.thinPen();
        const QPointF onArc = c + QPointF(rc * std::cos(Pi / 4), rc * std::sin(Pi / 4));
        p.drawLine(c, onArc);
        s.arrowHead(onArc, c, 5);
        s.symbolText(c + (onArc - c) * 0.45 + QPointF(8, -6), u8("R"));
    }
    if (s.has("θ")) {
        s.thinPen();
        p.drawLine(c, c + QPointF(0, 22));
        p.drawLine(c, c + QPointF(22, 0));
        p.drawArc(QRectF(c.x() - 16, c.y() - 16, 32, 32), -90 * 16, 90 * 16);
        s.symbolText(c + QPointF(-6, -8), u8("θ"));
    }
}

// Expansions, contractions and changes of section.
void drawTransition(Sheet &s)
{
    const Fitting &f = s.f();
    QPainter &p = s.p();
    // Half widths of the inlet and outlet. Kind 7 widens from 13 to 30 and kind 8 narrows from 30
    // to 13; for other kinds the name may make the round side 17, and otherwise both stay at 22.
    double a = 22, b = 22;
    if (f.kind == 7)
        a = 13, b = 30;
    else if (f.kind == 8)
        a = 30, b = 13;
    else if (s.named("長方形→円形"))
        b = 17;
    else if (s.named("円形→長方形"))
        a = 17;
    const double yc = 75;
    const bool abrupt = s.named("急");
    const bool eccentric = s.named("偏心");
    // An abrupt change has both ends at x 75, so the joining lines drawn later become upright
    // steps. Otherwise the taper runs from x 55 to 95.
    const double x1 = abrupt ? 75 : 55, x2 = abrupt ? 75 : 95;
    const double shiftOut = eccentric ? 12 : 0;
    s.duct({8, yc}, {x1, yc}, a, roundIn(f));
    s.duct({x2, yc + shiftOut}, {142, yc + shiftOut}, b, roundOut(f));
    s.wallPen();
    const bool rounded = s.named("丸み");
    if (rounded) {
        p.drawArc(QRectF(x1 - 8, yc - b - 16, 16, 16), 180 * 16, 90 * 16);
        p.drawArc(QRectF(x1 - 8, yc + b, 16, 16), 90 * 16, 90 * 16);
        p.drawLine(QPointF(x1, yc - a), QPointF(x1, yc - b - 8));
        p.drawLine(QPointF(x1, yc + a), QPointF(x1, yc + b + 8));
    } else {
        p.drawLine(QPointF(x1, yc - a), QPointF(x2, yc + shiftOut - b));
        p.drawLine(QPointF(x1, yc + a), QPointF(x2, yc + shiftOut + b));
    }
    s.flow({18, yc}, {48, yc}, u8("Q"), true, {0, -8});
    QString in = s.section("1"), out = s.section("2");
    // Without numbered symbols the section text is chosen from the shape, so the inlet dimension
    // is never dropped for want of a label. The outlet gets a similar fallback.
    if (in.isEmpty())
        in = roundIn(f) ? u8("D") : u8("W×H");
    if (out.isEmpty())
        out = roundOut(f) ? u8("D") : (s.has("W") && s.has("H") ? u8("W×H") : u8("D"));
    s.dimension({30, yc - a}, {30, yc + a}, in, {0, a + 11});
    s.dimension({125, yc + shiftOut - b}, {125, yc + shiftOut + b}, out, {-2, b + 11});
    // An abrupt change has no sloping wall against which an angle could be shown.
    if (s.has("θ") && !abrupt) {
        s.thinPen();
        const QPointF o(x1, yc - a);
        p.drawLine(o, o + QPointF(35, 0));
        // In kind 8 the upper wall falls below the reference line, so the symbol goes under the
        // line; otherwise it goes above.
        s.symbolText(o + QPointF(28, f.kind == 8 ? 6 : -9), u8("θ"));
    }
}

// Branches (kinds 10, 11) and junctions (kinds 12, 13).
void drawBranch(Sheet &s)
{
    const Fitting &f = s.f();
    QPainter &p = s.p();
    const bool roundMain = roundIn(f);
    // The branch also counts as round when the main duct is round, whatever the outlet shape says.
    const bool roundBranch = roundOut(f) || roundMain || s.named("長方形→円形");
    const bool junction = f.kind == 12 || f.kind == 13;
    const bool straightSide = f.kind == 10 || f.kind == 12;
    const bool twoLegs = s.named("Ｙ") || s.named("ズボン");
    const bool angled = s.named("45") || s.named("角度") || s.named("取出し");

    // Sizes: numbered symbols name their own leg; unnumbered ones belong to
    // the main duct on the straight side, and on the branch side to the main
    // duct when they are in the first input block, else to the branch.
    QString mainIn = s.section("1"), mainOut = s.section("2"), branch = s.section("3");
    // Files an unnumbered text under the main duct or the branch and appends it to what is already
    // there. In kind 10 a fitting with W, H and D gives the main duct "W×H / D". In kind 11 a W
    // found in block 1 goes to the branch.
    auto place = [&](const QString &text, const QString &symbol) {
        if (text.isEmpty())
            return;
        QString &target = (straightSide || s.blockOf(symbol) == 0) ? mainIn : branch;
        target = target.isEmpty() ? text : target + u8(" / ") + text;
    };
    const QString rect = s.has("W") && s.has("H") ? u8("W×H") : (s.has("W") ? u8("W") : QString());
    // Unnumbered symbols are used only when the numbered ones leave the main inlet or the branch
    // without a text.
    if (mainIn.isEmpty() || branch.isEmpty()) {
        place(rect, u8("W"));
        place(s.has("D") ? u8("D") : QString(), u8("D"));
    }

    const double a = (twoLegs ? 35.0 : 45.0) * Pi / 180.0;
    const QPointF u(std::cos(a), -std::sin(a)); // up and to the right

    if (twoLegs) {
        // A trouser piece or Y: the main duct splits into two legs.
        const double yc = 75, hm = 15, hb = 11;
        s.duct({8, yc}, {60, yc}, hm, roundMain);
        // At right angles to u and pointing into the upper leg from its outer wall, so the inner
        // wall lies 2 * hb further along it.
        const QPointF n(std::sin(a), std::cos(a));
        // Finds how far along the inner wall the axis y = yc is reached, which is where the two
        // legs part. With 35 degrees, n.y is 0.819 and u.y is -0.574, so t = (15 - 18.02) /
        // -0.574, about 5.3, and the crotch is at about (76.9, 75).
        const double t = (yc - (yc - hm) - 2 * hb * n.y()) / u.y();
        const QPointF crotch = QPointF(60, yc - hm) + n * (2 * hb) + u * t;
        const QPointF d(u.x(), -u.y());
        // Dividing the height by the sine of the slope makes both walls of a leg stop at the same
        // level, y 12 for the upper leg; the lower leg mirrors it.
        const double lenOuter = (yc - hm - 12) / -u.y(), lenInner = (crotch.y() - 12) / -u.y();
        s.wallPen();
        p.drawLine(QPointF(60, yc - hm), QPointF(60, yc - hm) + u * lenOuter);
        p.drawLine(QPointF(60, yc + hm), QPointF(60, yc + hm) + d * lenOuter);
        p.drawLine(crotch, crotch + u * lenInner);
        p.drawLine(crotch, crotch + d * lenInner);
        const QPointF upStart = QPointF(60, yc - hm) + n * hb;
        const QPointF downStart = QPointF(60, yc + hm) + QPointF(n.x(), -n.y()) * hb;
        const QPointF up1 = upStart + u * 22, up2 = upStart + u * 60;
        const QPointF dn1 = downStart + d * 22, dn2 = downStart + d * 60;
        if (roundMain) {
            s.centrePen();
            p.drawLine(upStart, upStart + u * lenOuter);
            p.drawLine(downStart, downStart + d * lenOuter);
            s.wallPen();
        }
        // A junction turns the arrows round: the legs bring Q3 and Q1 in and Q2 leaves through the
        // main duct. In both cases the bold arrow is in the lower leg for kinds 10 and 12, and in
        // the upper leg for 11 and 13.
        if (junction) {
            s.flow(up2, up1, u8("Q3"), !straightSide, {10, 8});
            s.flow(dn2, dn1, u8("Q1"), straightSide, {10, -8});
            s.flow({50, yc}, {18, yc}, u8("Q2"), false, {0, -8});
        } else {
            s.flow({18, yc}, {50, yc}, u8("Q1"), false, {0, -8});
            s.flow(up1, up2, u8("Q3"), !straightSide, {10, 8});
            s.flow(dn1, dn2, u8("Q2"), straightSide, {10, -8});
        }
        s.dimension({28, yc - hm}, {28, yc + hm}, mainIn, {0, hm + 11});
        s.symbolText({62, 18}, branch);
        s.symbolText({62, 134}, mainOut);
        if (s.has("θ"))
            s.symbolText({crotch.x() + 14, yc}, u8("θ"));
        return;
    }

    const double ym = 105, hm = 15, hb = 11, y0 = ym - hm;
    s.duct({8, ym}, {142, ym}, hm, roundMain);
    double xL, xR;
    QPointF branchFrom, branchTo; // centre line of the branch, main side first
    if (angled) {
        // A slanted duct cuts the main wall over a longer stretch than its own width. With hb 11
        // and 45 degrees the half cut is about 15.6, so the opening runs from x 40.4 to 71.6.
        const double xs = 56, half = hb / std::sin(a);
        xL = xs - half;
        xR = xs + half;
        // Long enough for the slanted walls to end at y 24.
        const double len = (y0 - 24) / std::sin(a);
        s.wallPen();
        p.drawLine(QPointF(xL, y0), QPointF(xL, y0) + u * len);
        p.drawLine(QPointF(xR, y0), QPointF(xR, y0) + u * len);
        branchFrom = QPointF(xs, y0);
        branchTo = branchFrom + u * len;
        if (roundBranch) {
            s.centrePen();
            p.drawLine(branchFrom, branchTo);
            s.wallPen();
        }
    } else {
        xL = 75 - hb;
        xR = 75 + hb;
        branchFrom = QPointF(75, y0);
        branchTo = QPointF(75, 10);
        const bool cone = s.named("ｺﾆｶﾙ") || s.named("ﾎｯﾊﾟｰ");
        if (cone) {
            // Widens the foot to x 54 to 96. The two lines below taper it to the branch width, x
            // 64 to 86, over a height of 22. The white gap made later uses the widened limits.
            xL -= 10;
            xR += 10;
            s.duct({75, y0 - 22}, branchTo, hb, roundBranch);
            s.wallPen();
            p.drawLine(QPointF(xL, y0), QPointF(75 - hb, y0 - 22));
            p.drawLine(QPointF(xR, y0), QPointF(75 + hb, y0 - 22));
        } else {
            s.duct(branchFrom, branchTo, hb, roundBranch);
        }
        if (s.named("割込")) {
            // The splitter of an inserted branch.
            s.wallPen(1.2);
            // Runs from the right foot of the branch down to just past the axis of the main duct.
            p.drawLine(QPointF(75 + hb, y0), QPointF(60, ym + 2));
        }
    }
    // Open the main duct's upper wall where the branch meets it.
    p.setPen(QPen(Qt::white, 2.4));
    // The white stroke is wider than the wall, so it covers it fully. Stopping 1 pixel short at
    // each end spares the corners where the branch walls begin. It must follow the main duct and
    // come before the arrows and labels.
    p.drawLine(QPointF(xL + 1, y0), QPointF(xR - 1, y0));
    s.wallPen();

    // Unit vector away from the main duct, which lets one pair of arrow points serve both the
    // slanted and the upright branch.
    const QPointF bDir =
        (branchTo - branchFrom) / std::hypot(branchTo.x() - branchFrom.x(), branchTo.y() - branchFrom.y());
    const QPointF bNear = branchFrom + bDir * 22, bFar = branchFrom + bDir * 62;
    // Beside an upright branch the flow symbol goes to the left, because the section text stands
    // on the right.
    const QPointF qOffset = angled ? QPointF(14, 6) : QPointF(-12, 0);
    s.flow({14, ym}, {48, ym}, u8("Q1"), false, {0, -8});
    s.flow({102, ym}, {136, ym}, u8("Q2"), straightSide, {0, -8});
    if (junction)
        s.flow(bFar, bNear, u8("Q3"), !straightSide, qOffset);
    else
        s.flow(bNear, bFar, u8("Q3"), !straightSide, qOffset);
    s.symbolText({30, ym + hm + 10}, mainIn);
    s.symbolText({120, ym + hm + 10}, mainOut);
    if (!branch.isEmpty())
        s.symbolText(angled ? branchTo + QPointF(-46, 6) : QPointF(75 + hb + 26, 22), branch);
    if (s.has("θ") && angled) {
        s.thinPen();
        // The 45 degrees match the slope of the branch; the 35 degree figures have already
        // returned above.
        p.drawArc(QRectF(xR - 28, y0 - 28, 56, 56), 0, 45 * 16);
        s.symbolText(QPointF(xR + 34, y0 - 10), u8("θ"));
    }
}

// Chambers and boxes: a box with an inlet duct and one or two outlets.
struct BoxLayout
{
    // The defaults describe a box with an inlet on the left and an outlet on the right.
    QString inletFlow = u8("Q");
    // A text left empty is simply not drawn, so a layout sets only the labels it needs.
    QString inletSection;
    QString outFlowRight, outSectionRight;
    QString outFlowTop, outSectionTop;
    QString boxText;   // written inside the box
    QString boxLength; // dimension along the bottom of the box
    bool lining = false;
    bool hasRight = true;
    bool hasTop = false;
    bool inletIsBox = false; // the box lies upstream: the flow leaves through a duct
};

// Draws in a fixed order: lining, outline, white openings, ducts, then arrows and texts. Opening
// the wall earlier would let the outline close it again.
void drawBox(Sheet &s, const BoxLayout &b)
{
    QPainter &p = s.p();
    const QRectF box(45, 40, 72, 72);
    const double yc = box.center().y(), hi = 11;
    s.wallPen();
    if (b.lining) {
        p.setPen(QPen(QColor(150, 150, 150), 5, Qt::SolidLine, Qt::SquareCap));
        // The inset of 3 keeps the 5 pixel stroke between 0.5 and 5.5 pixels inside the outline,
        // so it lies against the wall without widening the box.
        p.drawRect(box.adjusted(3, 3, -3, -3));
        s.wallPen();
    }
    // The outline must stay unfilled, or it would hide the lining already drawn.
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
    // Duct openings.
    p.setPen(QPen(Qt::white, 2.4));
    // The box centre is at y 76, so the gap runs from y 66 to 86, one pixel inside the duct walls
    // at 65 and 87.
    p.drawLine(QPointF(box.left(), yc - hi + 1), QPointF(box.left(), yc + hi - 1));
    if (b.hasRight)
        p.drawLine(QPointF(box.right(), yc - hi + 1), QPointF(box.right(), yc + hi - 1));
    if (b.hasTop)
        p.drawLine(QPointF(box.center().x() - hi + 1, box.top()),
                   QPointF(box.center().x() + hi - 1, box.top()));
    s.duct({6, yc}, {box.left(), yc}, hi, false);
    if (b.hasRight)
        s.duct({box.right(), yc}, {146, yc}, hi, false);
    if (b.hasTop)
        s.duct({box.center().x(), box.top()}, {box.center().x(), 4}, hi, false);

    // The duct is only 22 high, so the symbol is lifted 19 above the axis to stand clear of the
    // upper wall.
    s.flow({10, yc}, {40, yc}, b.inletFlow, true, {0, -19});
    s.symbolText({24, yc + hi + 9}, b.inletSection);
    if (b.hasRight) {
        s.flow({121, yc}, {145, yc}, b.outFlowRight, false, {0, -19});
        s.symbolText({128, yc + hi + 9}, b.outSectionRight);
    }
    if (b.hasTop) {
        // The arrow has no symbol of its own, because a label at its middle would lie on the
        // upright arrow; the symbol is put beside the duct instead.
        s.flow({box.center().x(), box.top() - 4}, {box.center().x(), 8}, QString(), false);
        s.symbolText({box.center().x() + 24, 14}, b.outFlowTop);
        s.symbolText({box.center().x() + 32, 28}, b.outSectionTop);
    }
    s.symbolText(box.center() + QPointF(0, 8), b.boxText);
    s.dimension({box.left(), box.bottom() + 10}, {box.right(), box.bottom() + 10}, b.boxLength, {0, 10});
}

// Translates the fitting's name into a BoxLayout and leaves the drawing to drawBox. The first
// matching name part sets the layout, and a name that matches none gets a plain box with its inlet
// section.
void drawChamberType(Sheet &s)
{
    BoxLayout b;
    if (s.named("ボックス")) {
        b.lining = s.named("内張りあり");
        b.inletSection = s.section("1");
        if (s.named("２方向")) {
            b.inletFlow = u8("Q1");
            b.outFlowRight = u8("Q2");
            b.hasTop = true;
            b.outFlowTop = u8("Q3");
            b.boxText = u8("W2");
        } else {
            b.boxText = u8("H2");
            b.boxLength = u8("L");
        }
    } else if (s.named("内分岐")) {
        b.inletFlow = u8("Q1");
        b.inletSection = s.section("1");
        b.outFlowRight = u8("Q2");
        b.hasTop = true;
        b.outFlowTop = u8("Q3");
        b.outSectionTop = s.section("3");
    } else if (s.named("内曲がり")) {
        b.inletSection = s.section("1");
        b.hasRight = false;
        b.hasTop = true;
        b.outFlowTop = u8("Q");
        b.outSectionTop = s.section("2");
    } else if (s.named("出口")) {
        // Out of the chamber into a duct: the chamber is the upstream section.
        b.boxText = s.section("1");
        b.inletSection.clear();
        b.outSectionRight = s.section("2");
        b.outFlowRight = u8("Q");
    } else if (s.named("入口")) {
        b.inletSection = s.section("1");
        b.boxText = s.section("2");
        // An entry into a chamber shows no outlet unless the name also contains the second part.
        b.hasRight = s.named("吸込口") ? true : false;
    } else {
        b.inletSection = s.sectionOr("1");
    }
    // Applied after the choice above and overrides it: the inlet shows the unnumbered section and
    // the box carries no text.
    if (s.named("吸込口")) {
        b.inletSection = s.section("");
        b.boxText.clear();
    }
    drawBox(s, b);
}

// A duct with something standing in it, drawn by a callback between x1 and x2.
template <typename Inside> void ductWith(Sheet &s, double x1, double x2, Inside inside)
{
    const bool round = roundIn(s.f()) && s.f().shapeIn >= 0;
    const double yc = 75, half = 24;
    // Only the two end pieces are drawn here. The callback must supply the walls or casing between
    // x1 and x2; it receives the axis height 75 and the half width 24, so the walls lie at y 51
    // and 99.
    s.duct({8, yc}, {x1, yc}, half, round);
    s.duct({x2, yc}, {142, yc}, half, round);
    inside(yc, half);
    // Comes after the callback and sets its own pens, so a pen left behind by the callback does
    // not affect it.
    s.flow({14, yc}, {34, yc}, u8("Q"), true, {0, -9});
    s.dimension({128, yc - half}, {128, yc + half}, s.section(""), {-2, half + 11});
}

void drawDamper(Sheet &s)
{
    QPainter &p = s.p();
    ductWith(s, 50, 100, [&](double yc, double half) {
        // Never marked as round, so that no centre line crosses the blades.
        s.duct({50, yc}, {100, yc}, half, false);
        s.wallPen(2.2);
        if (s.named("多翼")) {
            const bool opposed = s.named("対向");
            for (int i = 0; i < 3; ++i) {
                // Splits the height into three equal strips and puts a blade in the middle of
                // each: y 59, 75 and 91.
                const double y = yc - half + half * (2 * i + 1) / 3.0;
                // With opposed blades the middle one tilts the other way; otherwise all three are
                // parallel.
                const double sign = (opposed && i % 2) ? -1 : 1;
                p.drawLine(QPointF(75 - 9, y + sign * 5), QPointF(75 + 9, y - sign * 5));
                p.drawEllipse(QPointF(75, y), 1.5, 1.5);
            }
            s.symbolText({75, yc + half + 10}, u8("N"));
        } else if (s.named("逆流防止")) {
            p.drawLine(QPointF(70, yc - half), QPointF(86, yc + half - 6));
            p.drawEllipse(QPointF(70, yc - half + 2), 2, 2);
            s.text({75, yc + half + 10}, u8("CD"));
        } else {
            p.drawLine(QPointF(75 - 10, yc + half - 6), QPointF(75 + 10, yc - half + 6));
            p.drawEllipse(QPointF(75, yc), 2, 2);
            if (s.named("防火"))
                s.text({75, yc + half + 10}, u8("FD"));
        }
        if (s.has("θ")) {
            s.thinPen();
            // An upright reference line from the pivot to above the duct, against which the
            // blade's angle is read.
            p.drawLine(QPointF(75, yc), QPointF(75, yc - half - 8));
            s.symbolText({86, yc - half - 10}, u8("θ"));
        }
        s.wallPen();
    });
}

void drawOrifice(Sheet &s)
{
    QPainter &p = s.p();
    ductWith(s, 70, 80, [&](double yc, double half) {
        s.duct({70, yc}, {80, yc}, half, false);
        p.setPen(QPen(Qt::black, 3));
        // Two plates reach in from the walls and leave an opening of 18 in a duct 48 high.
        p.drawLine(QPointF(75, yc - half), QPointF(75, yc - 9));
        p.drawLine(QPointF(75, yc + 9), QPointF(75, yc + half));
        s.wallPen();
    });
}

void drawSilencer(Sheet &s)
{
    QPainter &p = s.p();
    ductWith(s, 45, 105, [&](double yc, double half) {
        const double big = half + 10;
        s.wallPen();
        // The casing stands 10 beyond the duct on each side, from y 41 to 109. Each hatched band
        // is 14 high, which takes it 4 past the line of the duct wall.
        p.drawRect(QRectF(45, yc - big, 60, 2 * big));
        p.setBrush(QBrush(QColor(150, 150, 150), Qt::BDiagPattern));
        p.drawRect(QRectF(45, yc - big, 60, big - half + 4));
        p.drawRect(QRectF(45, yc + half - 4, 60, big - half + 4));
        // The brush stays with the sheet, so it is cleared to keep the hatching out of later
        // shapes.
        p.setBrush(Qt::NoBrush);
    });
}

void drawFilterOrCoil(Sheet &s)
{
    QPainter &p = s.p();
    ductWith(s, 55, 95, [&](double yc, double half) {
        s.duct({55, yc}, {95, yc}, half, false);
        s.wallPen(1.2);
        if (s.named("コイル")) {
            // Two columns of four tubes, the second set half a row lower so that the tubes are
            // staggered.
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 2; ++j)
                    p.drawEllipse(QPointF(68 + j * 14, yc - half + 6 + i * 12 + j * 6), 3.5, 3.5);
        } else {
            // Nine points, 6 apart in height, take the zigzag from the upper wall at y 51 to the
            // lower one at 99.
            QPolygonF zig;
            for (int i = 0; i <= 8; ++i)
                zig << QPointF(i % 2 ? 82 : 68, yc - half + i * half / 4.0);
            p.drawPolyline(zig);
        }
        s.wallPen();
    });
}

void drawFan(Sheet &s)
{
    QPainter &p = s.p();
    ductWith(s, 52, 98, [&](double yc, double half) {
        s.wallPen();
        // The radius equals the half width of the duct, so the casing just reaches the level of
        // both walls.
        p.drawEllipse(QPointF(75, yc), 24, 24);
        for (int i = 0; i < 4; ++i) {
            // Turning the spokes by 22.5 degrees keeps them off the duct's axis.
            const double a = i * Pi / 2 + Pi / 8;
            p.drawLine(QPointF(75, yc), QPointF(75 + 18 * std::cos(a), yc + 18 * std::sin(a)));
        }
        p.drawEllipse(QPointF(75, yc), 3, 3);
    });
}

// A fixed picture: apart from the pen work it takes nothing from the fitting, so its name and
// symbols have no effect.
void drawAirHandler(Sheet &s)
{
    QPainter &p = s.p();
    const QRectF box(40, 35, 100, 80);
    s.wallPen();
    p.drawRect(box);
    p.drawLine(QPointF(75, 35), QPointF(75, 115));
    s.wallPen(1.2);
    QPolygonF zig;
    for (int i = 0; i <= 8; ++i)
        zig << QPointF(i % 2 ? 62 : 52, 40 + i * 70 / 8.0);
    p.drawPolyline(zig);
    p.drawEllipse(QPointF(108, 75), 18, 18);
    p.drawEllipse(QPointF(108, 75), 3, 3);
    s.text({90, 24}, QStringLiteral("空調機"));
    s.duct({4, 75}, {40, 75}, 12, false);
    s.flow({8, 75}, {36, 75}, u8("Q"), true, {0, -19});
}

// Grilles, louvres, slots, hoods and plain openings.
void drawInletOutlet(Sheet &s)
{
    const Fitting &f = s.f();
    QPainter &p = s.p();
    const bool outlet = f.kind == 18;
    // The duct lies upstream of an outlet and downstream of an inlet, so its shape is read from
    // the side that has the duct.
    const bool round = outlet ? roundIn(f) : roundOut(f);
    const double yc = 75, half = 24;

    if (s.named("アネモ")) {
        // A ceiling diffuser seen from the side: the duct comes down, air spreads sideways.
        s.duct({75, 8}, {75, 78}, 16, true);
        s.wallPen();
        p.drawLine(QPointF(8, 100), QPointF(142, 100));
        for (int i = 0; i < 3; ++i) {
            // Each ring is 9 wider and 6 lower than the one before. The last ends at y 92 + 8 =
            // 100, level with the ceiling line.
            const double w = 24 + i * 9, y = 80 + i * 6;
            p.drawLine(QPointF(75 - w, y + 8), QPointF(75 - 16 + i * 2, y));
            p.drawLine(QPointF(75 + w, y + 8), QPointF(75 + 16 - i * 2, y));
        }
        s.flow({75, 20}, {75, 60}, u8("Q"), true, {12, 0});
        s.flow({42, 108}, {12, 116}, QString());
        s.flow({108, 108}, {138, 116}, QString());
        // Round and square diffusers share the same drawing; only this word tells them apart.
        s.text({75, 126}, s.named("丸形") ? QStringLiteral("丸形") : QStringLiteral("角形"));
        return;
    }

    if (s.named("線状")) {
        // A slot diffuser seen from below: a long face with its slots.
        const QRectF face(15, 58, 120, 30);
        s.wallPen();
        p.drawRect(face);
        s.wallPen(1.0);
        const int rows = 2;
        for (int i = 0; i < rows; ++i)
            p.drawRect(QRectF(22, 64 + i * 10, 106, 5));
        s.dimension({15, 102}, {135, 102}, u8("L"), {0, 10});
        // Air comes down through an outlet's slots and goes up through an inlet's.
        if (outlet)
            s.flow({75, 22}, {75, 52}, u8("Q"), true, {14, 0});
        else
            s.flow({75, 54}, {75, 24}, u8("Q"), true, {14, 0});
        return;
    }

    // Side view: the wall opening at x = 90 for an inlet, x = 60 for an outlet.
    const double wallX = outlet ? 100 : 50;
    if (outlet)
        s.duct({8, yc}, {wallX, yc}, half, round);
    else
        s.duct({wallX, yc}, {142, yc}, half, round);
    s.wallPen(2.4);
    const bool pipeEnd = s.named("管入口") || s.named("管出口") || s.named("ノズル");
    // Open pipe ends and nozzles stand free, so they get no wall above and below the opening.
    if (!pipeEnd) {
        p.drawLine(QPointF(wallX, 10), QPointF(wallX, yc - half));
        p.drawLine(QPointF(wallX, yc + half), QPointF(wallX, 140));
    }
    s.wallPen(1.2);
    // The first match decides what is drawn across the opening, so a name holding two of these
    // parts shows only the earlier one.
    if (s.named("フード")) {
        p.drawLine(QPointF(wallX, yc - half), QPointF(14, yc - half - 22));
        p.drawLine(QPointF(wallX, yc + half), QPointF(14, yc + half + 22));
    } else if (s.named("ノズル")) {
        p.drawLine(QPointF(wallX, yc - half), QPointF(wallX + 25, yc - 10));
        p.drawLine(QPointF(wallX, yc + half), QPointF(wallX + 25, yc + 10));
    } else if (s.named("管入口")) {
        p.drawArc(QRectF(wallX - 16, yc - half - 16, 32, 32), 180 * 16, 90 * 16);
        p.drawArc(QRectF(wallX - 16, yc + half - 16, 32, 32), 90 * 16, 90 * 16);
    } else if (s.named("管出口")) {
        // an open end, nothing across it
    } else if (s.named("パンチング")) {
        for (int i = 0; i < 8; ++i)
            p.drawEllipse(QPointF(wallX, yc - half + 3 + i * 6), 1.4, 1.4);
    } else if (s.named("ガラリ")) {
        for (int i = 0; i < 6; ++i)
            p.drawLine(QPointF(wallX - 6, yc - half + 4 + i * 8), QPointF(wallX + 6, yc - half + 10 + i * 8));
    } else if (!s.named("抵抗入力") || s.named("グリル")) {
        // Grille blades are the default for names not recognised above. The dashed plane is left
        // for names that have the resistance entry part without the grille part.
        for (int i = 0; i < 7; ++i)
            p.drawLine(QPointF(wallX - 5, yc - half + 3 + i * 7), QPointF(wallX + 5, yc - half + 3 + i * 7));
    } else {
        p.setPen(QPen(Qt::black, 1.2, Qt::DashLine));
        p.drawLine(QPointF(wallX, yc - half), QPointF(wallX, yc + half));
    }
    s.wallPen();
    if (outlet) {
        s.flow({20, yc}, {50, yc}, u8("Q"), true, {0, -9});
        s.flow({wallX + 8, yc}, {wallX + 38, yc}, QString());
    } else {
        s.flow({10, yc}, {38, yc}, u8("Q"), true, {0, -9});
        s.flow({wallX + 8, yc}, {wallX + 38, yc}, QString());
    }
    // Places the dimension on the duct side of the face: x 80 for an outlet and x 105 for an
    // inlet.
    const double dimX = outlet ? wallX - 20 : wallX + 55;
    QString section = s.section("");
    // With both a round and a rectangular size the text is fixed as "D, W×H" instead of the joined
    // form that section() would give.
    if (s.has("D") && s.has("W"))
        section = u8("D, W×H");
    s.dimension({dimX, yc - half}, {dimX, yc + half}, section, {0, half + 11});
}

void drawOther(Sheet &s)
{
    QPainter &p = s.p();
    // Only the frame style and the word inside change: dashed for types left out of the
    // calculation, solid with ΔP for the rest.
    const bool off = s.named("計算対象外");
    s.duct({8, 75}, {45, 75}, 18, false);
    s.duct({105, 75}, {142, 75}, 18, false);
    p.setPen(QPen(Qt::black, 1.6, off ? Qt::DashLine : Qt::SolidLine));
    p.drawRect(QRectF(45, 45, 60, 60));
    s.text({75, 75}, off ? QStringLiteral("対象外") : QStringLiteral("ΔP"));
    s.flow({12, 75}, {38, 75}, u8("Q"), true, {0, -9});
}

} // namespace

// Gives the symbol at the start of a catalogue label, or an empty string when it is not a known
// one.
QString dimensionSymbol(const QString &label)
{
    if (label.contains(QLatin1Char(';')))
        return {};
    qsizetype end = 0;
    // Stops at the first operator character, so "Q-+" gives "Q". A label that starts with an
    // operator, or is empty, leaves nothing and is rejected by the final lookup.
    while (end < label.size() && !QStringLiteral("-+*=\\~!#").contains(label.at(end)))
        ++end;
    const QString symbol = label.left(end).trimmed();
    // The word for length is not in the symbol list, so it is mapped to L before the lookup.
    if (symbol == QStringLiteral("長"))
        return u8("L");
    return knownSymbols().contains(symbol) ? symbol : QString();
}

QImage drawFitting(const Fitting &f)
{
    Sheet s(f);
    // Kinds without a case of their own go to drawOther, so every fitting gets a picture.
    switch (f.kind) {
    case 1:
    case 3:
        drawStraight(s);
        break;
    case 2:
    case 4:
        // Chambers also occur under the elbow kinds and are recognised by name; without this test
        // they would be drawn as bends.
        if (s.named("チャンバー"))
            drawChamberType(s);
        else
            drawElbow(s);
        break;
    case 5:
        drawChamberType(s);
        break;
    case 6:
        drawFilterOrCoil(s);
        break;
    case 7:
    case 8:
    case 9:
        drawTransition(s);
        break;
    case 10:
    case 11:
    case 12:
    case 13:
        drawBranch(s);
        break;
    case 14:
        drawSilencer(s);
        break;
    case 15:
        drawDamper(s);
        break;
    case 16:
        drawOrifice(s);
        break;
    case 17:
    case 18:
        drawInletOutlet(s);
        break;
    case 19:
        drawAirHandler(s);
        break;
    case 20:
        drawFan(s);
        break;
    default:
        drawOther(s);
        break;
    }
    return s.finish();
}

// Draws a chamber with no catalogue row behind it. The fitting has no symbols to look up, so the
// texts are set by hand here instead of coming from section().
QImage drawChamber(bool twoOutlets)
{
    Fitting f;
    f.name = twoOutlets ? QStringLiteral("チャンバー(２方向)") : QStringLiteral("チャンバー(１方向)");
    f.kind = 5;
    // The sheet refers to f, so f must be declared first and stay alive until finish().
    Sheet s(f);
    BoxLayout b;
    b.inletFlow = twoOutlets ? u8("Q1") : u8("Q");
    b.inletSection = u8("W1×H1");
    b.boxText = u8("W2×H2");
    b.boxLength = u8("L");
    b.outSectionRight = u8("W3×H3");
    if (twoOutlets) {
        // Here Q3 leaves to the right and Q2 at the top, the reverse of the two-way layouts in
        // drawChamberType. With one outlet the right-hand arrow has no symbol.
        b.outFlowRight = u8("Q3");
        b.hasTop = true;
        b.outFlowTop = u8("Q2");
    }
    drawBox(s, b);
    return s.finish();
}

} // namespace mkfigures
