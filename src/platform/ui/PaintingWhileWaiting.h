// The windows painted while the program's thread waits for what another
// process holds (platform/Waiting.h): every shown window of the program is
// painted into its backing store and put on the screen whole, at once,
// without the event loop, so that what a closed or moved window left over it,
// or a window of another program that covered it, gives way to its own
// content, a change made during the wait shows, and nothing but painting
// runs (no input, timer or queued call). The wait pointer shows over the
// windows while the wait lasts.
#pragma once

namespace ui {

// Installs the painting and the wait pointer for the program's waits (once,
// at start-up).
void installPaintingWhileWaiting();

} // namespace ui
