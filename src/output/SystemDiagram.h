// The picture of one system's isometric drawing as the system diagram
// prints it: the whole page at one pixel per drawing unit, painted by the
// drawing's renderer, with or without the lattice.
#pragma once

#include <QImage>

#include <cstdint>

namespace SystemDiagram {

// Loads system K's stored drawing into the drawing store (which then holds
// it) and paints it, through the editor in print mode. VbError when the
// drawing cannot be loaded.
QImage Picture(int32_t K, bool grid);

} // namespace SystemDiagram
