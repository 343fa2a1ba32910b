#include "output/SystemDiagram.h"

#include "drawing/model/modCanvas.h"
#include "drawing/render/clsCanvas.h"

#include <cmath>

namespace SystemDiagram {

QImage Picture(int32_t K, bool grid)
{
    modCanvas::LoadAisomeZu(int16_t(K), false);
    // The page and lattice of the drawing's own orientation and columns.
    modCanvas::SetPaperLayout();
    // The page as a whole, whatever zoom the editor showed last.
    const int16_t zoom = modCanvas::ZoomLevel;
    modCanvas::ZoomLevel = 0;
    const int width = std::max(1, int(std::ceil(modCanvas::PaperWidth)));
    const int height = std::max(1, int(std::ceil(modCanvas::PaperHeight)));
    CanvasSurface surface(width, height);
    surface.setScale(0, 0, width, height);
    gCanvas().Redraw(surface, grid, false);
    modCanvas::ZoomLevel = zoom;
    return surface.image();
}

} // namespace SystemDiagram
