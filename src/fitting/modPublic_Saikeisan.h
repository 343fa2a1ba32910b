// Recalculation of every row of one system, or of all systems, through the
// hidden fitting dialog, with the progress in the status bar.
#pragma once

#include <cstdint>

namespace modPublic {

// Recalculates the rows of system KeitouNum (0: every system) and their
// totals; with Redraw the main grid is redisplayed afterwards. An error of
// the calculation leaves at once: the pointer, the status text and the
// progress bar are restored, the row is reported to the user, and the error
// passes on to the caller.
void Saikeisan(bool Redraw, int32_t KeitouNum);

} // namespace modPublic
