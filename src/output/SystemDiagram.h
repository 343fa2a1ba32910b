// The picture of one system's isometric drawing as the system diagram
// prints it: the whole page, painted by the drawing's renderer, with or
// without the lattice, fine enough for the printed size.
#pragma once

#include <QImage>
#include <QSizeF>

#include <cstdint>

namespace SystemDiagram {

// The resolution a diagram is painted for, in dots per inch of the paper.
inline constexpr int kPrintDpi = 300;

// Loads system K's stored drawing into the drawing store (which then holds
// it) and paints it, through the editor in print mode. VbError when the
// drawing cannot be loaded. Given the size it prints at (in points), the
// picture has as many pixels per drawing unit as it needs to reach
// kPrintDpi there, drawn as the one-to-one picture is in finer detail.
// `reuse`, an earlier picture the caller is done with, lends its pixels
// when it is of the same size.
QImage Picture(int32_t K, bool grid, QSizeF printedPoints = {}, QImage reuse = QImage());
// Pixels per drawing unit for a page of that many units to print at
// kPrintDpi over that many points (at least 1).
int PixelRatio(QSizeF pageUnits, QSizeF printedPoints);

} // namespace SystemDiagram
