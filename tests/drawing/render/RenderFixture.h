// The fixture of the renderer's pixel tests: a drawing model of a chosen
// lattice with distinct colours, a page-sized surface at a zoom factor and
// helpers that place ducts on grid points and read pixels.
#pragma once

#include "drawing/model/modCanvas.h"
#include "drawing/render/clsCanvas.h"
#include "foundation/modPublic.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rendertest {

using namespace modCanvas;

constexpr int32_t Background = 0xFFFFFF;
constexpr int32_t GridColor = 0xC0C0C0;
constexpr int32_t Complete = 0x0000FF;   // red, &H00BBGGRR
constexpr int32_t Incomplete = 0xFF0000; // blue

inline QRgb rgbOf(int32_t colorRef)
{
    return qRgb(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF) & 0xFFFFFF;
}

// A drawing of G columns and C rows on a surface of the page's size at
// zoom factor z (one drawing unit is z pixels), with distinct colours.
class Renderer : public ::testing::Test
{
public:
    clsCanvas canvas;

    void SetUp() override
    {
        symbolFolderBefore = modPublic::Picture2Folder;
        reset();
    }
    void reset()
    {
        ResetCanvasState();
        modPublic::Picture2Folder = QString::fromUtf8(ZEL_SYMBOL_FOLDER);
        LineColor[1] = Complete;
        LineColor[2] = Incomplete;
        LineColor[4] = 0x008000;
        LineColor[5] = 0x800080;
        LineColor[6] = 0x808000;
        LineColor[7] = GridColor;
        LineColor[8] = Background;
        LineColor[9] = 0x000080;
        lattice(30, 36);
    }
    void TearDown() override
    {
        ResetCanvasState();
        modPublic::Picture2Folder = symbolFolderBefore;
    }
    QString symbolFolderBefore;

    void lattice(int16_t G, int16_t C)
    {
        GridLineCnt = G;
        GridLineCntY = C;
        OriginX = OriginY = 14;
        LimitX = float(14 + 14 * G);
        LimitY = float(14 + GridPitchY * C);
        PaperWidth = LimitX + 14;
        PaperHeight = LimitY + 14;
    }

    CanvasSurface surface(int zoom = 1)
    {
        CanvasSurface s(int(std::ceil(PaperWidth)) * zoom, int(std::ceil(PaperHeight)) * zoom);
        s.setScale(0, 0, s.widthPixels() / double(zoom), s.heightPixels() / double(zoom));
        return s;
    }

    static double gx(int i) { return GetGridZahyou(QStringLiteral("X"), int16_t(i), true); }
    static double gy(int j) { return GetGridZahyou(QStringLiteral("Y"), int16_t(j), true); }

    static QRgb at(const CanvasSurface &s, double x, double y)
    {
        const QPoint p = s.toDevice({x, y});
        return s.image().pixel(p) & 0xFFFFFF;
    }

    ObjDuct &duct(int i1, int j1, int i2, int j2, bool complete = true)
    {
        ObjDuct &d = gDuct.Append();
        d.ObjectID = gDuct.UBound();
        d.X1 = float(gx(i1));
        d.Y1 = float(gy(j1));
        d.X2 = float(gx(i2));
        d.Y2 = float(gy(j2));
        d.CompleteFlg = complete;
        return d;
    }
};

} // namespace rendertest
