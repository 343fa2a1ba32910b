// Placing windows: centred on an owner or the screen, pulled back into the
// work area (the screen less its panels), and the busy pointer.
#pragma once

class QWidget;

namespace modUtilityForm {

// Centres frm on owner's outer frame, or on the screen when owner is null;
// with FitToScreen the result is then pulled into the work area.
void CenterForm(QWidget *frm, const QWidget *Owner, bool FitToScreen);

// Moves frm, keeping its size, so that it lies inside the work area of its
// screen: the right and bottom edges are pulled in first, then the left and
// top edges, which win when the window is larger than the work area. A window
// already inside is not moved at all.
void FitFormToScreen(QWidget *frm);

// Makes a dialog without a parent a window of owner's window, so that window
// managers keep it above that window.
void SetOwner(QWidget *dialog, QWidget *owner);

// Places a dialog of owner before it is shown: owned by owner's window,
// centred on owner inside the work area, its saved placement restored (a
// stored minimised state as normal with NoMinimize), pulled into the work
// area.
void PlaceDialog(QWidget *dialog, QWidget *owner, bool NoMinimize = false);

// The hourglass for the whole program (true) or the default pointer (false).
// The pointer is a state, not a stack: one false ends any number of trues.
void SetBusyPointer(bool Busy);

} // namespace modUtilityForm
