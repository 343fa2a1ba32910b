// The frame a window asks the window system for.
#pragma once

#include <Qt>

class QWidget;

namespace ui {

// A dialog with a fixed border: a title bar and a close box, no minimise
// and no maximise box, and no sizing border. Without Qt's customise hint a
// window manager is told nothing and draws its default buttons on every
// dialog; with it, Qt sets the decoration hints that window managers read to
// exactly these. A window manager offers no maximise box and no sizing
// border only where the smallest and the largest size of the window are one,
// so the window keeps the size it is first shown at (a window that fixed its
// size itself keeps that).
//
// `type` Qt::Tool makes a palette: a tool window that is announced to the
// window system as a toolbar standing on its own, which window managers give
// a close box only (openbox keeps a minimise box on every dialog and utility
// window, whatever the decoration hints ask).
void setFixedDialogFrame(QWidget *window, Qt::WindowType type = Qt::Dialog);

} // namespace ui
