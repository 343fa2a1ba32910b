// The frame a window asks the window system for.
#pragma once

#include <Qt>

class QWidget;

namespace ui {

// A dialog with a fixed border: a title bar and a close box, no minimise
// and no maximise box. Without Qt's customise hint a window manager is told
// nothing and draws its default buttons on every dialog; with it, Qt sets
// the decoration hints that window managers read to exactly these. `type`
// keeps a tool window (a palette) a tool window.
void setFixedDialogFrame(QWidget *window, Qt::WindowType type = Qt::Dialog);

} // namespace ui
