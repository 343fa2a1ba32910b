// The colours that the test of the windows painted during a wait looks for
// on the screen (tests/platform/ui/waitscreen/WaitScreen.cc draws them).
#pragma once

#include <QColor>

namespace waitscreen {

// The window's own colour around its cells, the cells' colour, and the
// colour of the window of another program that covers them.
constexpr QRgb kWindowColour = qRgb(255, 0, 0);
constexpr QRgb kCellsColour = qRgb(0, 0, 255);
constexpr QRgb kCoverColour = qRgb(0, 255, 0);

} // namespace waitscreen
