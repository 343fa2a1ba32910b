#include "drawing/render/CanvasSurface.h"

#include "platform/spread/SpreadColor.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygon>
#include <QStaticText>

#include <cmath>
#include <cstring>

namespace {

QColor colorOf(int32_t colorRef)
{
    return spread::toQColor(static_cast<spread::OleColor>(colorRef & 0xFFFFFF));
}

} // namespace

QFont MapCanvasFont(const QString &name, double pointSize, bool bold, bool italic)
{
    // The Windows Japanese fonts of the settings: the fixed-pitch Gothic maps
    // to the monospaced Japanese font, the proportional one and any other
    // Japanese name to the proportional Japanese font; other names are
    // asked for as they are.
    QString family = name;
    if (name == QStringLiteral("ＭＳ ゴシック") || name == QStringLiteral("ＭＳ 明朝"))
        family = QStringLiteral("Noto Sans Mono CJK JP");
    else if (name.startsWith(QStringLiteral("ＭＳ")) || name.isEmpty())
        family = QStringLiteral("Noto Sans CJK JP");
    QFont font(family);
    font.setPointSizeF(pointSize > 0 ? pointSize : 9);
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

CanvasSurface::CanvasSurface(int widthPixels, int heightPixels) : CanvasSurface(widthPixels, heightPixels, 1) {}

CanvasSurface::CanvasSurface(int widthPixels, int heightPixels, int pixelRatio)
    : CanvasSurface(widthPixels, heightPixels, pixelRatio, QImage())
{
}

CanvasSurface::CanvasSurface(int widthPixels, int heightPixels, int pixelRatio, QImage pixels)
    : m_ratio(std::max(pixelRatio, 1))
{
    const QSize size(std::max(widthPixels, 1) * m_ratio, std::max(heightPixels, 1) * m_ratio);
    // Shared, the pixels would be copied by the first figure drawn.
    if (pixels.size() == size && pixels.format() == QImage::Format_RGB32 && pixels.isDetached()) {
        m_image = std::move(pixels);
    } else {
        m_image = QImage(size, QImage::Format_RGB32);
        m_image.fill(colorOf(m_backColor));
    }
    m_width = this->widthPixels();
    m_height = this->heightPixels();
    m_font = MapCanvasFont(QStringLiteral("ＭＳ ゴシック"), 9, false, false);
}

CanvasSurface::CanvasSurface(const CanvasSurface &other)
    : m_ratio(other.m_ratio), m_left(other.m_left), m_top(other.m_top), m_width(other.m_width), m_height(other.m_height),
      m_mode(other.m_mode), m_penWidth(other.m_penWidth), m_foreColor(other.m_foreColor),
      m_fillSolid(other.m_fillSolid), m_fillColor(other.m_fillColor), m_backColor(other.m_backColor),
      m_font(other.m_font), m_fontName(other.m_fontName), m_refresh(other.m_refresh)
{
    m_image = other.image().copy();
}

CanvasSurface::~CanvasSurface()
{
    endPainting();
}

QPainter &CanvasSurface::painter() const
{
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_image);
        if (m_ratio > 1)
            m_painter->scale(m_ratio, m_ratio);
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        m_painter->setRenderHint(QPainter::TextAntialiasing, true);
        m_painterPenValid = false;
    }
    return *m_painter;
}

QPainter &CanvasSurface::figurePainter() const
{
    flushLines();
    return painter();
}

void CanvasSurface::endPainting() const
{
    flushLines();
    m_painter.reset();
}

void CanvasSurface::flushLines() const
{
    if (m_pendingLines.empty())
        return;
    QPainter &painter = this->painter();
    if (!m_painterPenValid || !(m_painterPen == m_pendingPen)) {
        // Cosmetic: as wide in image pixels whatever the scale.
        QPen pen(colorOf(m_pendingPen.color), m_pendingPen.width * m_ratio, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        m_painterPen = m_pendingPen;
        m_painterPenValid = true;
    }
    painter.drawLines(m_pendingLines.data(), int(m_pendingLines.size()));
    m_pendingLines.clear();
}

const QImage &CanvasSurface::image() const
{
    endPainting();
    return m_image;
}

QImage &CanvasSurface::image()
{
    endPainting();
    return m_image;
}

void CanvasSurface::resize(int widthPixels, int heightPixels)
{
    endPainting();
    m_textWidths.clear();
    m_metrics.reset();
    const double px = PixelX(), py = PixelY();
    m_image = QImage(std::max(widthPixels, 1) * m_ratio, std::max(heightPixels, 1) * m_ratio, QImage::Format_RGB32);
    m_image.fill(colorOf(m_backColor));
    // The scale keeps its unit size: the image shows more or less of the
    // drawing.
    m_width = px * this->widthPixels();
    m_height = py * this->heightPixels();
}

void CanvasSurface::setScale(double left, double top, double width, double height)
{
    m_left = left;
    m_top = top;
    m_width = width != 0 ? width : 1;
    m_height = height != 0 ? height : 1;
}

QPoint CanvasSurface::toDevice(QPointF p) const
{
    return QPoint(static_cast<int>(std::lround(toDeviceX(p.x()))), static_cast<int>(std::lround(toDeviceY(p.y()))));
}

QPainter &CanvasSurface::preparePen() const
{
    QPainter &painter = figurePainter();
    if (m_painterPenValid && m_painterPen == currentPen()) {
        painter.setBrush(Qt::NoBrush);
        return painter;
    }
    QPen pen(colorOf(m_foreColor), m_penWidth * m_ratio, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.setCompositionMode(m_mode == Invert ? QPainter::RasterOp_NotDestination
                                                : QPainter::CompositionMode_SourceOver);
    m_painterPen = currentPen();
    m_painterPenValid = true;
    return painter;
}

void CanvasSurface::Cls()
{
    m_pendingLines.clear();
    m_image.fill(colorOf(m_backColor));
}

void CanvasSurface::Line(double x1, double y1, double x2, double y2)
{
    const QPoint a = toDevice({x1, y1}), b = toDevice({x2, y2});
    if (a != b && m_mode == CopyPen) {
        // Inverted lines are drawn at once: where two of them overlap the
        // pixels are inverted twice, which drawing them together would not.
        if (!m_pendingLines.empty() && !(m_pendingPen == currentPen()))
            flushLines();
        m_pendingPen = currentPen();
        m_pendingLines.emplace_back(a, b);
        return;
    }
    QPainter &painter = preparePen();
    if (a == b)
        painter.drawPoint(a);
    else
        painter.drawLine(a, b);
}

void CanvasSurface::Circle(double x, double y, double radius)
{
    QPainter &painter = preparePen();
    const QPoint c = toDevice({x, y});
    const int r = static_cast<int>(std::lround(radius * widthPixels() / m_width));
    painter.drawEllipse(c, r, r);
}

void CanvasSurface::Box(double x1, double y1, double x2, double y2)
{
    QPainter &painter = preparePen();
    const QPoint a = toDevice({x1, y1}), b = toDevice({x2, y2});
    painter.drawRect(QRect(a, b).normalized().adjusted(0, 0, -1, -1));
}

void CanvasSurface::Polygon(const std::vector<QPointF> &points)
{
    if (points.empty())
        return;
    QPolygon device;
    for (const QPointF &p : points)
        device << toDevice(p);
    QPainter &painter = preparePen();
    if (m_fillSolid)
        painter.setBrush(colorOf(m_fillColor));
    painter.drawPolygon(device);
}

void CanvasSurface::FillRegion(const std::vector<QPointF> &points, int32_t colorRef)
{
    if (points.size() < 3)
        return;
    QPolygon device;
    for (const QPointF &p : points)
        device << toDevice(p);
    QPainter &painter = figurePainter();
    m_painterPenValid = false;
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colorOf(colorRef));
    painter.drawPolygon(device, Qt::OddEvenFill);
}

void CanvasSurface::setFont(const QString &name, double pointSize, bool bold, bool italic)
{
    // Labels set the same font one after another; mapping it again each time
    // would cost more than printing.
    if (name == m_fontName && pointSize == m_font.pointSizeF() && bold == m_font.bold() && italic == m_font.italic())
        return;
    m_fontName = name;
    m_font = MapCanvasFont(name, pointSize, bold, italic);
    m_metrics.reset();
    m_textWidths.clear();
    m_staticTexts.clear();
}

const QFontMetricsF &CanvasSurface::metrics() const
{
    if (!m_metrics)
        m_metrics = std::make_unique<QFontMetricsF>(m_font, &m_image);
    return *m_metrics;
}

double CanvasSurface::TextWidth(const QString &text) const
{
    auto found = m_textWidths.constFind(text);
    if (found == m_textWidths.constEnd())
        found = m_textWidths.insert(text, metrics().horizontalAdvance(text));
    return *found * PixelX();
}

double CanvasSurface::TextHeight(const QString &text) const
{
    Q_UNUSED(text);
    return metrics().height() * PixelY();
}

void CanvasSurface::Print(double x, double y, const QString &text)
{
    if (text.isEmpty())
        return;
    QPainter &painter = figurePainter();
    m_painterPenValid = false;
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(colorOf(m_foreColor));
    painter.setFont(m_font);
    const QPoint topLeft = toDevice({x, y});
    auto found = m_staticTexts.constFind(text);
    if (found == m_staticTexts.constEnd()) {
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.prepare(QTransform(), m_font);
        found = m_staticTexts.insert(text, laidOut);
    }
    painter.drawStaticText(QPointF(topLeft), *found);
}

void CanvasSurface::BltSymbol(double x, double y, const QImage &mask, const QImage &image, bool selected)
{
    if (mask.isNull())
        return;
    // The raster operations on whole pixel words, straight on the surface's
    // pixels: a symbol is a few hundred pixels, and the painter's general
    // raster-operation path costs more per symbol than the pixels do.
    // On a surface of finer pixels each symbol pixel covers a square of them.
    const auto scaled = [this](const QImage &picture) {
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
        return m_ratio == 1 ? rgb : rgb.scaled(rgb.size() * m_ratio, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    };
    const QImage m = scaled(mask);
    const QImage fill = image.isNull() ? QImage() : scaled(image);
    flushLines();
    const QPoint at = toDevice({x, y}) * m_ratio;
    const QRect surfaceRect = m_image.rect();
    auto rowOf = [](const QImage &picture, int row) {
        return reinterpret_cast<const QRgb *>(picture.constScanLine(row));
    };
    // Surface pixels are written through the painter's own buffer: taking
    // the image's bits with the painter open would not copy them.
    uchar *bits = m_image.bits();
    const qsizetype stride = m_image.bytesPerLine();
    auto surfaceRow = [&](int row) { return reinterpret_cast<QRgb *>(bits + row * stride); };

    // AND the mask: the symbol's pixels turn black, the rest stays.
    const QRect maskRect = QRect(at, m.size()).intersected(surfaceRect);
    for (int dy = maskRect.top(); dy <= maskRect.bottom(); ++dy) {
        const QRgb *maskLine = rowOf(m, dy - at.y());
        QRgb *out = surfaceRow(dy);
        for (int dx = maskRect.left(); dx <= maskRect.right(); ++dx)
            out[dx] = (out[dx] & maskLine[dx - at.x()]) | 0xFF000000;
    }
    if (selected) {
        // The inverse of the mask (white symbol on black) XOR the image: the
        // symbol's pixels get the image's inverse, ORed into the hole.
        for (int dy = maskRect.top(); dy <= maskRect.bottom(); ++dy) {
            const int sy = dy - at.y();
            const QRgb *maskLine = rowOf(m, sy);
            const QRgb *imageLine = fill.isNull() || sy >= fill.height() ? nullptr : rowOf(fill, sy);
            QRgb *out = surfaceRow(dy);
            for (int dx = maskRect.left(); dx <= maskRect.right(); ++dx) {
                const int sx = dx - at.x();
                const QRgb imagePixel = imageLine && sx < fill.width() ? imageLine[sx] & 0xFFFFFF : 0;
                out[dx] |= (~maskLine[sx] & 0xFFFFFF) ^ imagePixel;
            }
        }
    } else if (!fill.isNull()) {
        // OR the colours into the black pixels.
        const QRect fillRect = QRect(at, fill.size()).intersected(surfaceRect);
        for (int dy = fillRect.top(); dy <= fillRect.bottom(); ++dy) {
            const QRgb *imageLine = rowOf(fill, dy - at.y());
            QRgb *out = surfaceRow(dy);
            for (int dx = fillRect.left(); dx <= fillRect.right(); ++dx)
                out[dx] |= imageLine[dx - at.x()];
        }
    }
}

void CanvasSurface::setImage(const QImage &picture)
{
    if (picture.size() != m_image.size())
        return;
    flushLines();
    // Into the surface's own pixels: sharing the picture would make the next
    // figure copy it into a freshly allocated image, which costs more than
    // the copy itself.
    const QImage source = picture.format() == m_image.format() ? picture : picture.convertToFormat(m_image.format());
    uchar *bits = m_image.bits();
    if (source.bytesPerLine() == m_image.bytesPerLine()) {
        std::memcpy(bits, source.constBits(), size_t(m_image.sizeInBytes()));
    } else {
        for (int row = 0; row < m_image.height(); ++row)
            std::memcpy(bits + row * m_image.bytesPerLine(), source.constScanLine(row),
                        size_t(m_image.bytesPerLine()));
    }
}

void CanvasSurface::Refresh()
{
    if (m_refresh)
        m_refresh();
}
