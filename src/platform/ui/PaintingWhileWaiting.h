// The windows painted while the program's thread waits for what another
// process holds (platform/Waiting.h): every shown window of the program is
// painted whole, at once, through its backing store, without the event loop,
// so that a window uncovered or changed during the wait is drawn again and
// nothing but painting runs (no input, timer or queued call).
#pragma once

namespace ui {

// Installs the painting for the program's waits (once, at start-up).
void installPaintingWhileWaiting();

} // namespace ui
