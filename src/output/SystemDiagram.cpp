#include "output/SystemDiagram.h"

#include "drawing/editor/frmCanvasMain.h"

namespace SystemDiagram {

QImage Picture(int32_t K, bool grid)
{
    // The editor draws it, loaded unseen in print mode when it is not open.
    return frmCanvasMain::PrintKeitouPicture(nullptr, int16_t(K), QSize(), grid);
}

} // namespace SystemDiagram
