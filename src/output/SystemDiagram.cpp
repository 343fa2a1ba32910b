#include "output/SystemDiagram.h"

#include "drawing/editor/frmCanvasMain.h"
#include "drawing/model/modCanvas.h"

#include <algorithm>
#include <cmath>

namespace SystemDiagram {

int PixelRatio(QSizeF pageUnits, QSizeF printedPoints)
{
    if (pageUnits.isEmpty() || printedPoints.isEmpty())
        return 1;
    const double across = printedPoints.width() / 72.0 * kPrintDpi / pageUnits.width();
    const double down = printedPoints.height() / 72.0 * kPrintDpi / pageUnits.height();
    return std::max(1, int(std::ceil(std::max(across, down) - 1e-9)));
}

QImage Picture(int32_t K, bool grid, QSizeF printedPoints, QImage reuse)
{
    // The editor draws it, loaded unseen in print mode when it is not open.
    // The page's size is known once the drawing is loaded: a first look at
    // the paper of the stored drawing would load it twice, so the ratio is
    // taken from the paper of the last drawing and checked after.
    const QSizeF page(modCanvas::PaperWidth, modCanvas::PaperHeight);
    QImage picture = frmCanvasMain::PrintKeitouPicture(nullptr, int16_t(K), QSize(), grid,
                                                       PixelRatio(page, printedPoints), std::move(reuse));
    const QSizeF loaded(modCanvas::PaperWidth, modCanvas::PaperHeight);
    if (PixelRatio(loaded, printedPoints) != PixelRatio(page, printedPoints))
        picture = frmCanvasMain::PrintKeitouPicture(nullptr, int16_t(K), QSize(), grid,
                                                    PixelRatio(loaded, printedPoints), std::move(picture));
    return picture;
}

} // namespace SystemDiagram
