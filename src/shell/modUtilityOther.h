// Bringing the main window to the front when a second start of the program
// asks for it.
#pragma once

class QWidget;

namespace modUtilityOther {

// Restores the window when it is minimised, raises it and makes it the
// active window. Whether the desktop lets a background program take the
// focus is the desktop's decision; the window is at least raised.
void ForceForegroundWindow(QWidget *hWnd);

} // namespace modUtilityOther
