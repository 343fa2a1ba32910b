// The picture surface the renderer paints on: a raster image with a user
// coordinate system in drawing units, a pen (mix mode, width in pixels,
// colour), a fill, a background colour, a text font, and the bit-block
// transfers of the symbol bitmaps.
//
// Every primitive is drawn without anti-aliasing, so that a figure drawn in
// the invert mix mode is exactly undone by drawing it a second time. Points
// are converted to whole device pixels (rounded to the nearest) before
// drawing; lengths in pixels (pen widths, symbol sizes) stay the same at every
// zoom level.
//
// The editor's canvas shows the image; the printout paints the same drawing
// onto a surface of the page's size.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QStaticText>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CanvasSurface
{
public:
    // Pen mix modes by their GDI numbers: copy and invert (each pixel under
    // the pen or the fill becomes its inverse).
    enum DrawMode { CopyPen = 13, Invert = 6 };

    CanvasSurface(int widthPixels, int heightPixels);
    // A surface whose image has `pixelRatio` image pixels across and down
    // for each of its pixels: everything is drawn as on the plain surface,
    // pen widths, symbols and texts included, with that many times the
    // detail (a printed picture sharp at the printer's resolution).
    CanvasSurface(int widthPixels, int heightPixels, int pixelRatio);
    // The same surface painted on `pixels`, the image of an earlier picture
    // of this size that its owner is done with: its pixels stay as they are
    // until the drawing clears them (Cls or setImage). At the printer's
    // resolution a picture is tens of megabytes, and a fresh image costs
    // more to allocate and whiten than the drawing on it. An image of
    // another size or format, or one still shared, is not used: the surface
    // then starts white in an image of its own.
    CanvasSurface(int widthPixels, int heightPixels, int pixelRatio, QImage pixels);

    // ---- Size and user scale ---------------------------------------------
    void resize(int widthPixels, int heightPixels);
    int widthPixels() const { return m_image.width() / m_ratio; }
    int heightPixels() const { return m_image.height() / m_ratio; }
    int pixelRatio() const { return m_ratio; }
    // The user coordinate system: the drawing units at the image's top-left
    // corner and the extent that the whole image spans.
    void setScale(double left, double top, double width, double height);
    double ScaleLeft() const { return m_left; }
    double ScaleTop() const { return m_top; }
    double ScaleWidth() const { return m_width; }
    double ScaleHeight() const { return m_height; }
    // One device pixel in drawing units, across and down.
    double PixelX() const { return m_width / widthPixels(); }
    double PixelY() const { return m_height / heightPixels(); }
    // A position in drawing units as whole device pixels.
    QPoint toDevice(QPointF p) const;
    double toDeviceX(double x) const { return (x - m_left) * widthPixels() / m_width; }
    double toDeviceY(double y) const { return (y - m_top) * heightPixels() / m_height; }

    // ---- Pen, fill, background --------------------------------------------
    void setDrawMode(DrawMode mode) { m_mode = mode; }
    DrawMode drawMode() const { return m_mode; }
    void setDrawWidth(int pixels) { m_penWidth = pixels < 1 ? 1 : pixels; }
    int drawWidth() const { return m_penWidth; }
    // Colours are colour references (&H00BBGGRR), as the settings keep them.
    void setForeColor(int32_t colorRef) { m_foreColor = colorRef; }
    int32_t foreColor() const { return m_foreColor; }
    void setFillSolid(bool solid) { m_fillSolid = solid; }
    bool fillSolid() const { return m_fillSolid; }
    void setFillColor(int32_t colorRef) { m_fillColor = colorRef; }
    int32_t fillColor() const { return m_fillColor; }
    void setBackColor(int32_t colorRef) { m_backColor = colorRef; }
    int32_t backColor() const { return m_backColor; }

    // ---- Drawing -------------------------------------------------------------
    // Fills the whole image with the background colour.
    void Cls();
    void Line(double x1, double y1, double x2, double y2);
    // A circle by its centre and its radius in drawing units across.
    void Circle(double x, double y, double radius);
    // The outline of a rectangle between two corners.
    void Box(double x1, double y1, double x2, double y2);
    // A polygon filled with the current fill (when solid) and outlined with
    // the pen.
    void Polygon(const std::vector<QPointF> &points);
    // A polygon filled with a colour, without outline and always in copy
    // mode (a region filled with a brush).
    void FillRegion(const std::vector<QPointF> &points, int32_t colorRef);

    // ---- Text ------------------------------------------------------------------
    // The font by its name as the settings keep it; the Windows Japanese
    // font names map to the installed Japanese fonts.
    void setFont(const QString &name, double pointSize, bool bold, bool italic);
    const QFont &font() const { return m_font; }
    // Text extent in drawing units.
    double TextWidth(const QString &text) const;
    double TextHeight(const QString &text) const;
    // Prints the text in the pen colour with its top-left corner at (x, y).
    void Print(double x, double y, const QString &text);

    // ---- Symbol bitmaps ------------------------------------------------------
    // Blits a symbol with its top-left corner at (x, y): the mask (black
    // symbol on white) is ANDed onto the surface and the image (colours on
    // black) ORed into the hole. Selected, the inverse of the image goes
    // into the hole instead. A null image is a mask-only symbol.
    void BltSymbol(double x, double y, const QImage &mask, const QImage &image, bool selected);

    // ---- The image ------------------------------------------------------------
    // The picture as drawn so far (drawing resumes on the next call).
    const QImage &image() const;
    QImage &image();
    // Replaces the picture by one of the same size (a picture kept from an
    // earlier repaint), copied into the surface's own pixels.
    void setImage(const QImage &picture);
    // Makes what was drawn visible: calls the viewer that shows the image.
    void Refresh();
    void setRefreshHandler(std::function<void()> handler) { m_refresh = std::move(handler); }

    CanvasSurface(const CanvasSurface &other);
    CanvasSurface &operator=(const CanvasSurface &other) = delete;
    ~CanvasSurface();

private:
    // The painter of the image, kept open between calls: opening one per
    // line would cost more than the line.
    QPainter &painter() const;
    // The painter for any figure but a copy-mode line: the lines waiting
    // to be drawn go first, so that the figures keep their order.
    QPainter &figurePainter() const;
    void endPainting() const;
    QPainter &preparePen() const;
    void flushLines() const;

    // The pen as last given to the painter: a layer sets the same pen for
    // thousands of objects one after another, and handing it to the painter
    // again each time costs more than the line it draws.
    struct PainterPen
    {
        int32_t color = 0;
        int width = 0;
        DrawMode mode = CopyPen;
        bool operator==(const PainterPen &) const = default;
    };
    PainterPen currentPen() const { return {m_foreColor, m_penWidth, m_mode}; }
    mutable PainterPen m_painterPen;
    mutable bool m_painterPenValid = false;
    // Copy-mode lines of one pen, drawn together by one call when the pen
    // changes or another figure comes: opaque lines of one colour give the
    // same pixels drawn together as one after another.
    mutable std::vector<QLine> m_pendingLines;
    mutable PainterPen m_pendingPen;

    mutable QImage m_image;
    int m_ratio = 1; // image pixels per surface pixel, across and down
    mutable std::unique_ptr<QPainter> m_painter;
    double m_left = 0;
    double m_top = 0;
    double m_width = 1;
    double m_height = 1;
    DrawMode m_mode = CopyPen;
    int m_penWidth = 1;
    int32_t m_foreColor = 0;
    bool m_fillSolid = false;
    int32_t m_fillColor = 0;
    int32_t m_backColor = 0xFFFFFF;
    QFont m_font;
    QString m_fontName; // as asked for, before mapping
    // The metrics of the font, made once per font, and the widths of the
    // texts measured in it (labels measure the same texts on every repaint).
    const QFontMetricsF &metrics() const;
    mutable std::unique_ptr<QFontMetricsF> m_metrics;
    mutable QHash<QString, qreal> m_textWidths;
    QHash<QString, QStaticText> m_staticTexts;
    std::function<void()> m_refresh;
};

// The installed font for a font name of the settings ("ＭＳ ゴシック" and
// its relatives become the Japanese fonts of the system).
QFont MapCanvasFont(const QString &name, double pointSize, bool bold, bool italic);
