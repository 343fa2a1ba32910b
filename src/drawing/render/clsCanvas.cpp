// The renderer's frame: the repaint with its layer order, the grid, the two
// vector primitives, and the symbol cache with the masked blit.
#include "drawing/render/clsCanvas.h"

#include "drawing/model/modCanvas.h"
#include "foundation/clsINIFile.h"
#include "foundation/modPublic.h"

#include <QCursor>
#include <QSize>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImageReader>

#include <cmath>

using namespace modCanvas;

clsCanvas &gCanvas()
{
    static clsCanvas canvas;
    return canvas;
}

void clsCanvas::pen(CanvasSurface &picture, CanvasSurface::DrawMode mode, int width, int32_t color) const
{
    picture.setDrawMode(mode);
    picture.setDrawWidth(width);
    picture.setForeColor(color);
}

void clsCanvas::setTextFont(CanvasSurface &picture) const
{
    picture.setFont(Font.Name, Font.Size * std::pow(2.0, ZoomLevel), Font.Bold, Font.Italic);
}

void clsCanvas::LoadFont(const clsINIFile &ini)
{
    QFont font;
    ini.LoadCanvasFont(font);
    Font.Name = font.family();
    Font.Size = font.pointSizeF();
    Font.Bold = font.bold();
    Font.Italic = font.italic();
}

void clsCanvas::Redraw(CanvasSurface &picture, bool gridFlag, bool hourglassFlag)
{
    const bool hourglass = hourglassFlag && qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (hourglass)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);

    m_ducts.valid = false;
    m_paperModeLabel = ScaleYLongMode ? QStringLiteral("縦") : QStringLiteral("横");
    m_gridLabel = QString::number(GridLineCnt);
    if (ShowPaletteLabels)
        ShowPaletteLabels(m_paperModeLabel, m_gridLabel);

    if (!SelectModeFlg) {
        picture.setBackColor(LineColor[8]);
        if (gridFlag) {
            const GridKey key{QSize(picture.widthPixels(), picture.heightPixels()),
                              picture.ScaleLeft(),
                              picture.ScaleTop(),
                              picture.ScaleWidth(),
                              picture.ScaleHeight(),
                              GridLineCnt,
                              GridLineCntY,
                              GridPitchY,
                              OriginX,
                              OriginY,
                              LineColor[7],
                              LineColor[8]};
            if (key == m_gridKey && !m_gridPicture.isNull()) {
                picture.setImage(m_gridPicture);
            } else {
                picture.Cls();
                DrawGrid(picture);
                m_gridPicture = picture.image().copy();
                m_gridKey = key;
            }
        } else {
            picture.Cls();
        }
    }

    DrawKuuchouki(picture);
    DrawChamber(picture);
    DrawSuikomiSymbol(picture, true);
    DrawFukidasiSymbol(picture, true);
    for (int i = 1; i <= gDuct.UBound(); ++i)
        DrawDuct(picture, i);
    for (int i = 1; i <= gKousa.UBound(); ++i)
        DrawKousa(picture, i);
    for (int i = 1; i <= gFlange.UBound(); ++i)
        DrawFlange(picture, i);
    DrawSyouryaku(picture);
    for (int i = 1; i <= gMagari.UBound(); ++i)
        DrawMagariMarker(picture, i);
    DrawMagariSymbol(picture);
    for (int i = 1; i <= gBunki.UBound(); ++i)
        DrawBunkiMarker(picture, i);
    DrawBunkiBox(picture);
    DrawKyokubuTeikouSymbol(picture);
    DrawSuikomiSymbol(picture, false);
    DrawFukidasiSymbol(picture, false);
    for (int i = 1; i <= gSunpou.UBound(); ++i)
        DrawSunpou(picture, i);
    for (int i = 1; i <= gKukanKigou.UBound(); ++i)
        DrawKukanKigou(picture, i);
    for (int i = 1; i <= gIppanSen.UBound(); ++i)
        DrawIppanSen(picture, i);
    for (int i = 1; i <= gText.UBound(); ++i)
        DrawText(picture, i);

    QuickDrawFlg = false;
    m_ducts.valid = false;
    picture.Refresh();
    if (hourglass)
        QGuiApplication::restoreOverrideCursor();
}

void clsCanvas::DrawGrid(CanvasSurface &picture)
{
    const int G = GridLineCnt, C = GridLineCntY;
    const double pitchY = GridPitchY;
    auto x = [](int i) { return OriginX + 14.0 * i; };
    auto y = [pitchY](int j) { return OriginY + pitchY * j; };
    auto line = [&](int i1, int j1, int i2, int j2) { picture.Line(x(i1), y(j1), x(i2), y(j2)); };
    pen(picture, CanvasSurface::CopyPen, 1, LineColor[7]);

    for (int i = 0; i <= G; ++i)
        line(i, 0, i, C);
    line(0, 0, G, 0);
    line(0, C, G, C);
    // Rising lines through the points with i + j = k, clipped to the grid.
    for (int k = 2; k < G + C; k += 2) {
        const int i1 = k <= C ? 0 : k - C, j1 = k <= C ? k : C;
        const int i2 = k <= G ? k : G, j2 = k <= G ? 0 : k - G;
        line(i1, j1, i2, j2);
    }
    // Falling lines through the points with i - j = t.
    int t = -C + 1;
    if ((t % 2) != 0)
        ++t;
    for (; t < G; t += 2) {
        const int i1 = t <= 0 ? 0 : t, j1 = t <= 0 ? -t : 0;
        const int i2 = t + C <= G ? t + C : G, j2 = t + C <= G ? C : G - t;
        line(i1, j1, i2, j2);
    }
}

void clsCanvas::DrawPolygon(CanvasSurface &picture, const std::vector<ZahyouPoint> &points)
{
    std::vector<QPointF> device;
    device.reserve(points.size());
    for (const ZahyouPoint &p : points)
        device.emplace_back(p.X, p.Y);
    picture.Polygon(device);
}

void clsCanvas::DrawPointMarker(CanvasSurface &picture, double X, double Y)
{
    pen(picture, CanvasSurface::CopyPen, 1, LineColor[1]);
    picture.Circle(X, Y, 7);
    picture.setDrawMode(CanvasSurface::Invert);
    picture.setDrawWidth(3);
    picture.Circle(X, Y, 7);
}

QImage clsCanvas::GetSymbolPicture(int number)
{
    auto found = m_symbols.find(number);
    if (found != m_symbols.end() && !found->isNull())
        return *found;
    // A file read once stays cached; a missing one is looked for again on
    // every use, so a file put into the folder later is picked up.
    const QString path = modPublic::Picture2Folder + QStringLiteral("Sym%1.bmp").arg(number, 4, 10, QLatin1Char('0'));
    QImage picture;
    if (QFile::exists(path)) {
        ++m_symbolReads;
        QImageReader reader(path);
        picture = reader.read().convertToFormat(QImage::Format_RGB32);
    }
    m_symbols.insert(number, picture);
    return picture;
}

void clsCanvas::ClearSymbolCache()
{
    m_symbols.clear();
    m_symbolReads = 0;
}

bool clsCanvas::blit(CanvasSurface &picture, int mask, int image, bool selected,
                     const std::function<QPointF(double w, double h)> &corner, Placed &placed)
{
    const QImage maskPicture = GetSymbolPicture(mask);
    const QImage imagePicture = image > 0 ? GetSymbolPicture(image) : QImage();
    const double w = maskPicture.width() * picture.PixelX();
    const double h = maskPicture.height() * picture.PixelY();
    const QPointF at = corner(w, h);
    placed = {at.x(), at.y(), at.x() + w, at.y() + h};
    if (maskPicture.isNull())
        return false;
    picture.BltSymbol(at.x(), at.y(), maskPicture, imagePicture, selected);
    return true;
}
