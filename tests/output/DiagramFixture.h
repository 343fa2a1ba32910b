// A drawing-based project for the system diagram: the symbols of the build,
// the renderer connected, three systems of two rows, and each system's
// drawing made on request (two ducts meeting at a bend, and a free text when
// one is given, on a landscape or a portrait page).
#pragma once

#include "PrintProject.h"

#include "drawing/model/modCanvas.h"
#include "drawing/render/RenderCanvasHost.h"
#include "drawing/render/clsCanvas.h"

namespace outputtest {

inline const QString kDiagramSheet = QStringLiteral("系統図");

class Diagram : public PrintProject
{
protected:
    bool drawingProject() const override { return true; }
    void SetUp() override
    {
        PrintProject::SetUp();
        modPublic::Picture2Folder = QString::fromUtf8(ZEL_SYMBOL_FOLDER);
        InstallRenderCanvasHost();
        for (int32_t K = 1; K <= 3; ++K)
            makeSystem(K, QStringLiteral("系統%1").arg(K), rows(2));
    }
    void TearDown() override
    {
        modCanvas::ResetCanvasState();
        PrintProject::TearDown();
    }
    // Two ducts meeting at a bend, and a free text when one is given,
    // stored as system K's drawing, on a landscape page of the most lattice
    // lines or on a portrait page of 60.
    void draw(int32_t K, const QString &text = {}, bool portrait = false)
    {
        using namespace modCanvas;
        ResetCanvasState();
        if (portrait) {
            ScaleYLongMode = true;
            SetGridLineCntLimits(true);
            GridLineCnt = 60;
        }
        SetPaperLayout();
        const auto x = [](int i) { return GetGridZahyou(QStringLiteral("X"), int16_t(i), true); };
        const auto y = [](int j) { return GetGridZahyou(QStringLiteral("Y"), int16_t(j), true); };
        const int ends[2][4] = {{4, 10, 10, 4}, {10, 4, 16, 10}};
        for (int n = 0; n < 2; ++n) {
            ObjDuct &d = gDuct.Append();
            d.ObjectID = int16_t(n + 1);
            d.X1 = x(ends[n][0]);
            d.Y1 = y(ends[n][1]);
            d.X2 = x(ends[n][2]);
            d.Y2 = y(ends[n][3]);
            d.CompleteFlg = true;
        }
        if (!text.isEmpty()) {
            ObjText &t = gText.Append();
            t.ObjectID = 1;
            t.Left = x(20);
            t.Top = y(20);
            t.Right = x(40);
            t.Bottom = y(24);
            t.Text = text;
        }
        ASSERT_TRUE(SaveAisomeZu(int16_t(K), false));
        ResetCanvasState();
    }
};

} // namespace outputtest
