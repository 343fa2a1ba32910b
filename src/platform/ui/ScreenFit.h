// The one placement rule every window of the program passes, whichever way
// it is opened: as a window is shown, and again once the desktop has framed
// it, it is pulled wholly into the work area of its screen, frame included;
// a sizable window larger than the work area is first made as large as it,
// keeping the size it had for the placement stored of it
// (FormPlacement::ToStore). A window that cannot be made as small (a fixed
// dialog taller than the work area) is placed so that its lowest row of
// buttons is inside, its top giving way. A window given back its normal
// rectangle from maximised keeps that rectangle; only a window maximised
// before it was ever on the screen in its normal state has it fitted, the
// first time, when it does not fit the work area. A move or resize of the
// user's is never undone.
// Menus, tooltips and other popups are left where Qt puts them.
#pragma once

class QApplication;

namespace ui {

// Installs the rule for every window of the application (once).
void installScreenFit(QApplication *application);

} // namespace ui
