// The pictures of the tool palette's buttons, drawn in code: each shows what
// its tool places or does, in the palette's small button size.
#pragma once

#include <QIcon>

#include <cstdint>

// The picture of tool `type` (1..26); a null icon for 19 and other numbers.
QIcon ToolPicture(int16_t type);
