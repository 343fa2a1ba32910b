// The bitmap layers: inlets and outlets with their direction marks, omission
// marks, the symbols at bend points and branch points and on straight runs,
// and the markers of selected plain bends and branch points.
#include "drawing/render/clsCanvas.h"

#include "drawing/model/modCanvas.h"
#include "drawing/render/SymbolNumbers.h"

using namespace modCanvas;
using SymbolNumbers::Symbol;

namespace {

QPointF gridPoint(int16_t gridX, int16_t gridY)
{
    return {GetGridZahyou(QStringLiteral("X"), gridX, true), GetGridZahyou(QStringLiteral("Y"), gridY, true)};
}

// Terminals of the first pass lie under the ducts, those of the second over
// the fittings.
bool inFirstPass(int16_t direction)
{
    // NE, NW and S. A value that is no direction also gives false here, so drawTerminals tests for
    // a negative offset as well as for the pass.
    return direction == 1 || direction == 3 || direction == 6;
}

enum class TerminalRule { Centre, A, B, C, D };

// The flag chooses between the inlet and the outlet numbers; only 2170 is matched before it is
// read. An unlisted base falls back to Centre, so a new symbol that sits beside the duct's end
// needs an entry here.
TerminalRule ruleOf(int base, bool inlet)
{
    if (base == 2170)
        return TerminalRule::D;
    if (inlet) {
        if (base == 1010 || base == 1030)
            return TerminalRule::A;
        if (base == 2050)
            return TerminalRule::B;
        if (base == 2070)
            return TerminalRule::C;
    } else {
        if (base == 2010 || base == 2030 || base == 2190)
            return TerminalRule::A;
        if (base == 3150)
            return TerminalRule::B;
        if (base == 2090)
            return TerminalRule::C;
    }
    return TerminalRule::Centre;
}

// The top-left corner of a terminal's symbol by its rule and direction;
// offsets are in pixels.
QPointF terminalCorner(TerminalRule rule, int16_t direction, QPointF P, double w, double h, double px, double py)
{
    const QPointF C(P.x() - w / 2, P.y() - h / 2);
    if (rule == TerminalRule::Centre)
        return C;
    if (rule == TerminalRule::D) {
        // Indexed by direction without a range check, so the direction must be 0 to 6. Negative is
        // up: direction 1 moves the centred symbol 3 pixels right and 3 up.
        static const int shift[7][2] = {{0, 0}, {3, -3}, {3, 3}, {-3, -3}, {-3, 3}, {0, -3}, {0, 3}};
        return {C.x() + shift[direction][0] * px, C.y() + shift[direction][1] * py};
    }
    // Rules A to C: the symbol beside the end, overlapping it by mx across
    // and my up or down (only my for N and S).
    const int mx = rule == TerminalRule::B ? 8 : 6;
    // The diagonal directions overlap further up or down than N and S. With rule B, direction 1, P
    // at (100, 100), a 32 by 32 symbol and pixels of size 1, mx is 8 and my is 14: the corner is
    // (92, 82), and P lies 8 in from the left side and 14 up from the bottom.
    const int my = direction >= 5 ? (rule == TerminalRule::B ? 8 : 6)
                                  : (rule == TerminalRule::A ? 8 : rule == TerminalRule::B ? 14 : 12);
    switch (direction) {
    case 1: return {P.x() - mx * px, P.y() - h + my * py};
    case 2: return {P.x() - mx * px, P.y() - my * py};
    case 3: return {P.x() - w + mx * px, P.y() - h + my * py};
    case 4: return {P.x() - w + mx * px, P.y() - my * py};
    case 5: return {P.x() - w / 2, P.y() - h + my * py};
    default: return {P.x() - w / 2, P.y() - my * py};
    }
}

// The rectangle a symbol covers, written back for the hit tests.
template <class Obj, class Rectangle>
void storeRectangle(Obj &o, const Rectangle &placed)
{
    o.Left = float(placed.left);
    o.Top = float(placed.top);
    o.Right = float(placed.right);
    o.Bottom = float(placed.bottom);
}

} // namespace

// The size reaches the callback only inside blit, so the corner is worked out there: half the size
// back from P, then the symbol's own dx and dy, scaled from pixels to drawing units. Callers store
// the returned rectangle.
clsCanvas::Placed clsCanvas::blitCentred(CanvasSurface &picture, const Symbol &s, bool selected, QPointF P)
{
    const double px = picture.PixelX(), py = picture.PixelY();
    Placed placed;
    blit(picture, s.mask, s.image, selected,
         [&](double w, double h) { return QPointF(P.x() - w / 2 + s.dx * px, P.y() - h / 2 + s.dy * py); }, placed);
    return placed;
}

// A full picture needs a call with each value of firstPass, since a terminal is drawn in only one
// of the two passes.
void clsCanvas::DrawSuikomiSymbol(CanvasSurface &picture, bool firstPass)
{
    drawTerminals(picture, true, firstPass);
}

void clsCanvas::DrawFukidasiSymbol(CanvasSurface &picture, bool firstPass)
{
    drawTerminals(picture, false, firstPass);
}

void clsCanvas::drawTerminals(CanvasSurface &picture, bool inlets, bool firstPass)
{
    if (QuickDrawFlg)
        return;
    const double px = picture.PixelX(), py = picture.PixelY();
    VbArray<ObjTerminal> &terminals = inlets ? gSuikomiguchi : gFukidashiguchi;
    for (ObjTerminal &t : terminals) {
        if (SelectModeFlg && !t.Selected)
            continue;
        // A negative offset means that the direction has no picture; the terminal is then skipped
        // in both passes and keeps its old rectangle.
        const int offset = SymbolNumbers::DirectionOffset(t.Direction);
        if (offset < 0 || inFirstPass(t.Direction) != firstPass)
            continue;
        const int base = inlets ? SymbolNumbers::SuikomiBase(t.KyokubuTeikouBangou, t.RoundFlg)
                                : SymbolNumbers::FukidasiBase(t.KyokubuTeikouBangou, t.RoundFlg);
        const TerminalRule rule = ruleOf(base, inlets);
        const QPointF P = gridPoint(t.GridX, t.GridY);
        Placed placed;
        // The mask's number is 10 below that of the image for the same direction: base 1010 with
        // offset 2 takes mask 1002 and image 1012.
        blit(picture, base - 10 + offset, base + offset, t.Selected,
             [&](double w, double h) { return terminalCorner(rule, t.Direction, P, w, h, px, py); }, placed);
        // Stored before the mark is drawn, because the mark's callback reads these fields to find
        // the corner it touches.
        t.X1 = float(placed.left);
        t.Y1 = float(placed.top);
        t.X2 = float(placed.right);
        t.Y2 = float(placed.bottom);

        // The direction mark against the symbol's outer corner, never
        // selected.
        const int mark = (inlets ? SymbolNumbers::SuikomiMarkBase : SymbolNumbers::FukidasiMarkBase) + offset;
        Placed markPlaced;
        // The mark has a mask number but no image, and its rectangle is dropped, so t keeps the
        // extent of the symbol alone.
        blit(picture, mark, SymbolNumbers::None, false,
             [&](double w2, double h2) -> QPointF {
                 const double midX = t.X1 + (t.X2 - t.X1) / 2 - w2 / 2;
                 switch (t.Direction) {
                 // Since y grows downwards, the mark's lower left corner meets the symbol's upper
                 // right one: with X2 = 50, Y1 = 20 and a mark 8 high, it starts at (50, 12).
                 case 1: return {t.X2, t.Y1 - h2};
                 case 2: return {t.X2, t.Y2};
                 case 3: return {t.X1 - w2, t.Y1 - h2};
                 case 4: return {t.X1 - w2, t.Y2};
                 case 5: return {midX, t.Y1 - h2};
                 default: return {midX, t.Y2};
                 }
             },
             markPlaced);
    }
}

void clsCanvas::DrawSyouryaku(CanvasSurface &picture)
{
    if (QuickDrawFlg)
        return;
    for (ObjEndMark &m : gSyouryaku) {
        if (SelectModeFlg && !m.Selected)
            continue;
        const Symbol s = SymbolNumbers::SyouryakuSymbol(m.Direction);
        if (!s.exists())
            continue;
        const QPointF P = gridPoint(m.GridX, m.GridY);
        Placed placed;
        blit(picture, s.mask, SymbolNumbers::None, m.Selected,
             [&](double w, double h) { return QPointF(P.x() - w / 2, P.y() - h / 2); }, placed);
        m.X1 = float(placed.left);
        m.X2 = float(placed.right);
        // The stored pair keeps the slant of the mark across its duct.
        const bool rising = m.Direction == 2 || m.Direction == 3;
        // Y1 can therefore be greater than Y2, so the pair is not a sorted rectangle: a mark
        // placed at 10 to 20 across and 30 to 40 down is stored as (10, 40) to (20, 30) for
        // direction 2.
        m.Y1 = float(rising ? placed.bottom : placed.top);
        m.Y2 = float(rising ? placed.top : placed.bottom);
    }
}

// The kinds with a picture show their selection through the flag given to the blit in
// DrawMagariSymbol. QuickDrawFlg is not tested here, so the marker also appears in quick drawing.
void clsCanvas::DrawMagariMarker(CanvasSurface &picture, int index)
{
    const ObjMagari &m = gMagari[index];
    if (m.MagariSyurui == MagariSyurui::Plain && m.Selected) {
        const QPointF P = gridPoint(m.GridX, m.GridY);
        DrawPointMarker(picture, P.x(), P.y());
    }
}

void clsCanvas::DrawMagariSymbol(CanvasSurface &picture)
{
    if (QuickDrawFlg)
        return;
    for (int i = 1; i <= gMagari.UBound(); ++i) {
        ObjMagari &m = gMagari[i];
        if (SelectModeFlg && !m.Selected)
            continue;
        Symbol s;
        switch (m.MagariSyurui) {
        case MagariSyurui::SilentElbow: s = SymbolNumbers::ElbowSymbol(m.Direction[0], m.Direction[1]); break;
        case MagariSyurui::Fan: s = SymbolNumbers::MagariFanSymbol(m.Direction[0], m.Direction[1]); break;
        case MagariSyurui::Box: s = SymbolNumbers::BoxSymbol; break;
        case MagariSyurui::InletChamber: s = SymbolNumbers::InletChamberSymbol; break;
        default: break;
        }
        // A bend whose legs match no picture draws nothing and keeps its
        // rectangle.
        if (!s.exists())
            continue;
        // The order matters: the symbol comes first because the stubs go over it, and its
        // rectangle is stored before the stub call because drawStubs is given the symbol's sides
        // from m.
        storeRectangle(m, blitCentred(picture, s, m.Selected, gridPoint(m.GridX, m.GridY)));
        DrawDuctToMagariSymbol(picture, i);
    }
}

void clsCanvas::DrawBunkiMarker(CanvasSurface &picture, int index)
{
    const ObjBunki &b = gBunki[index];
    if (b.BunkiSyurui != BunkiSyuruiBox && b.Selected) {
        const QPointF P = gridPoint(b.GridX, b.GridY);
        DrawPointMarker(picture, P.x(), P.y());
    }
}

void clsCanvas::DrawBunkiBox(CanvasSurface &picture)
{
    if (QuickDrawFlg)
        return;
    for (int i = 1; i <= gBunki.UBound(); ++i) {
        ObjBunki &b = gBunki[i];
        if ((SelectModeFlg && !b.Selected) || b.BunkiSyurui != BunkiSyuruiBox)
            continue;
        // DrawDuctToSymbol reads the new rectangle through the index, so it has to follow this
        // store.
        storeRectangle(b, blitCentred(picture, SymbolNumbers::BoxSymbol, b.Selected, gridPoint(b.GridX, b.GridY)));
        DrawDuctToSymbol(picture, i);
    }
}

void clsCanvas::DrawKyokubuTeikouSymbol(CanvasSurface &picture)
{
    if (QuickDrawFlg)
        return;
    for (int i = 1; i <= gKyokubuTeikou.UBound(); ++i) {
        ObjKyokubuTeikou &k = gKyokubuTeikou[i];
        if (SelectModeFlg && !k.Selected)
            continue;
        // Kind and direction together choose the picture. The stub method makes its own test and
        // returns for kinds other than 3 and the fan, so a symbol can be drawn without stubs.
        const Symbol s = SymbolNumbers::KyokubuTeikouSymbol(k.KyokubuTeikouSyurui, k.Direction);
        if (!s.exists())
            continue;
        storeRectangle(k, blitCentred(picture, s, k.Selected, gridPoint(k.GridX, k.GridY)));
        DrawDuctToKyokubuTeikouSymbol(picture, i);
    }
}
