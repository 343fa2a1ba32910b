// Repainting the isometric drawing: a full Redraw at zoom 0 of a drawing of
// 2,000 and of 10,000 objects onto a page-sized surface, as the editor does
// after every edit (grid, every layer, symbols from the cache); into the
// image the editor shows, without the window's own paint.
#include "BenchDrawing.h"
#include "GuiBenchmarkMain.h"

#include "drawing/model/modCanvas.h"
#include "drawing/render/clsCanvas.h"
#include "foundation/modPublic.h"

#include <cmath>

namespace {

using namespace modCanvas;
using benchdrawing::makeDrawing;

void BM_RedrawZoom0IntoImage(benchmark::State &state)
{
    modPublic::Picture2Folder = QString::fromUtf8(ZEL_SYMBOL_FOLDER);
    makeDrawing(int(state.range(0)));
    CanvasSurface surface(int(std::ceil(PaperWidth)), int(std::ceil(PaperHeight)));
    surface.setScale(0, 0, surface.widthPixels(), surface.heightPixels());
    clsCanvas &canvas = gCanvas();
    canvas.Redraw(surface, true, false); // the symbol cache filled, as in the open editor
    for (auto _ : state) {
        canvas.Redraw(surface, true, true);
        benchmark::DoNotOptimize(surface.image().constBits());
    }
    state.counters["objects"] = GetObjectCount();
    // The symbols of the drawing's bends, boxes and terminals are in colour;
    // the page's grid and ducts are not.
    const QImage &image = surface.image();
    bool coloured = false;
    for (int y = 0; y < image.height() && !coloured; ++y)
        for (int x = 0; x < image.width() && !coloured; ++x) {
            const QColor c = image.pixelColor(x, y);
            coloured = c.red() != c.green() || c.green() != c.blue();
        }
    if (GetObjectCount() < state.range(0) || !coloured)
        state.SkipWithError("the drawing was not painted");
}
BENCHMARK(BM_RedrawZoom0IntoImage)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv);
}
