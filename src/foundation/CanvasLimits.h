// The drawing's limits of its horizontal grid line count. They live here, at
// the bottom of the library order, because the settings file takes its
// default grid line count from the upper limit; the drawing model sets them
// from the paper orientation.
#pragma once

#include <cstdint>

namespace modCanvas {
inline int16_t GridLineCntMax = 150;
inline int16_t GridLineCntMin = 30;
} // namespace modCanvas
