// The renderer of the isometric drawing: paints the drawing that the drawing
// model holds onto a picture surface, in a fixed order of layers, with the
// selection highlight, the quick mode of scrolling and the symbol bitmaps.
//
// It changes nothing of the drawing but the rectangles that the symbol,
// crossing, label, section-mark and text layers write back into their
// objects for the hit tests.
#pragma once

#include "drawing/render/CanvasSurface.h"
#include "drawing/render/SymbolNumbers.h"

#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "drawing/model/modCanvas.h"

// The drawing font: name, size in points and style, as the settings keep it.
struct CanvasFont
{
    QString Name = QStringLiteral("ＭＳ ゴシック");
    double Size = 9;
    bool Bold = false;
    bool Italic = false;
};

class clsCanvas
{
public:
    // Selection mode: a repaint draws only the highlights of the selected
    // objects over the picture already on the surface.
    bool SelectModeFlg = false;

    // The drawing font of labels, section marks and texts (the editor and
    // the option dialog set it).
    CanvasFont Font;
    // Takes the drawing font from the settings file, as the drawing option
    // dialog stored it (its defaults when nothing was stored). The main
    // window calls it at start-up beside modCanvas::LoadCanvasOption, which
    // takes the column count and the colours.
    void LoadFont(const clsINIFile &ini);

    // Repaints the whole drawing; the grid when asked; the hourglass pointer
    // while painting when asked.
    void Redraw(CanvasSurface &picture, bool gridFlag, bool hourglassFlag);

    // The palette's two labels, set on every repaint: the paper orientation
    // ("縦" or "横") and the grid column count. The editor installs the
    // handler; the last texts stay readable.
    std::function<void(const QString &paperMode, const QString &gridCount)> ShowPaletteLabels;
    const QString &PaperModeLabel() const { return m_paperModeLabel; }
    const QString &GridLabel() const { return m_gridLabel; }

    // ---- symbol bitmaps --------------------------------------------------------
    // The picture of a symbol number from the cache, read from the symbol
    // folder on first use; a null picture when the file cannot be read, which
    // is tried again on the next use.
    QImage GetSymbolPicture(int number);
    // Forgets every cached picture (the editor closed).
    void ClearSymbolCache();
    // How many symbol files were read from disk since the cache was cleared.
    int SymbolFileReads() const { return m_symbolReads; }

    // ---- layers and primitives (public for the printout and the tests) -----
    void DrawGrid(CanvasSurface &picture);
    void DrawPolygon(CanvasSurface &picture, const std::vector<modCanvas::ZahyouPoint> &points);
    void DrawPointMarker(CanvasSurface &picture, double X, double Y);

    void DrawKuuchouki(CanvasSurface &picture);
    void DrawChamber(CanvasSurface &picture);
    void DrawSuikomiSymbol(CanvasSurface &picture, bool firstPass);
    void DrawFukidasiSymbol(CanvasSurface &picture, bool firstPass);
    void DrawDuct(CanvasSurface &picture, int index);
    void DrawKousa(CanvasSurface &picture, int index);
    void DrawFlange(CanvasSurface &picture, int index);
    void DrawSyouryaku(CanvasSurface &picture);
    void DrawMagariMarker(CanvasSurface &picture, int index);
    void DrawMagariSymbol(CanvasSurface &picture);
    void DrawBunkiMarker(CanvasSurface &picture, int index);
    void DrawBunkiBox(CanvasSurface &picture);
    void DrawKyokubuTeikouSymbol(CanvasSurface &picture);
    void DrawSunpou(CanvasSurface &picture, int index);
    void DrawKukanKigou(CanvasSurface &picture, int index);
    void DrawIppanSen(CanvasSurface &picture, int index);
    void DrawText(CanvasSurface &picture, int index);

    // The duct stubs drawn over a symbol box.
    void DrawDuctToSymbol(CanvasSurface &picture, int index);
    void DrawDuctToKyokubuTeikouSymbol(CanvasSurface &picture, int index);
    void DrawDuctToMagariSymbol(CanvasSurface &picture, int index);
    void DrawDuctToMagariFanSymbol(CanvasSurface &picture, int index);

private:
    struct Placed
    {
        double left = 0, top = 0, right = 0, bottom = 0;
    };
    // Loads a symbol pair and blits it with its top-left corner placed by
    // `corner` from the symbol's size in drawing units; false when the mask
    // is missing (nothing drawn).
    bool blit(CanvasSurface &picture, int mask, int image, bool selected,
              const std::function<QPointF(double w, double h)> &corner, Placed &placed);
    // Blits a symbol pair centred on P, moved by the symbol's own offset in
    // pixels; the rectangle it covers.
    Placed blitCentred(CanvasSurface &picture, const SymbolNumbers::Symbol &s, bool selected, QPointF P);
    void drawTerminals(CanvasSurface &picture, bool inlets, bool firstPass);
    void setTextFont(CanvasSurface &picture) const;
    void pen(CanvasSurface &picture, CanvasSurface::DrawMode mode, int width, int32_t color) const;
    // One stub line of a duct from A to B.
    void drawStub(CanvasSurface &picture, int ductIndex, double ax, double ay, double bx, double by);
    // The stubs of a symbol rectangle for the ducts at a grid point.
    struct StubInsets
    {
        double left = 0, right = 0, top = 0; // pixels; < 0: side not moved
    };
    void drawStubs(CanvasSurface &picture, int gridX, int gridY, double left, double top, double right,
                   double bottom, const StubInsets &insets, bool clampToPage, int fittingDirection);

    // The ducts by lattice area, for the stubs' question which ducts meet a
    // symbol's point; built once per repaint (a hit test over every duct per
    // symbol made a repaint grow with the square of the drawing).
    struct DuctIndex
    {
        static constexpr int Shift = 3;
        static int64_t key(int bx, int by) { return (int64_t(bx) << 32) ^ uint32_t(by); }
        void build();
        std::vector<int> at(int gridX, int gridY) const;
        bool valid = false;
        std::unordered_map<int64_t, std::vector<int>> buckets;
        std::vector<std::pair<modCanvas::GridPoint, modCanvas::GridPoint>> ends;
    };
    DuctIndex m_ducts;

    // The cleared surface with its grid, kept while the lattice, the view
    // and the two colours stay the same: the grid's long lines cost more to
    // draw than a whole drawing of a few thousand objects.
    struct GridKey
    {
        QSize size;
        double left = 0, top = 0, width = 0, height = 0;
        int16_t columns = 0, rows = 0;
        float pitchY = 0, originX = 0, originY = 0;
        int32_t gridColor = 0, backColor = 0;
        bool operator==(const GridKey &) const = default;
    };
    GridKey m_gridKey;
    QImage m_gridPicture;

    QHash<int, QImage> m_symbols;
    int m_symbolReads = 0;
    QString m_paperModeLabel;
    QString m_gridLabel;
};

// The one renderer of the program, created on first use.
clsCanvas &gCanvas();
