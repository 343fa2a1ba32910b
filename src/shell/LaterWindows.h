// Windows of subsystems that the main window opens but that are built later:
// the isometric editor and the print and Excel output dialog.
//
// Each subsystem installs a factory here when it becomes part of the
// program; until then the command that would open the window says plainly
// that the function is not available yet, and changes nothing.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class QDialog;
class QWidget;

namespace LaterWindows {

// Creates (loads) a modal dialog owned by `owner`; the caller places it,
// shows it and deletes it.
using DialogFactory = std::function<QDialog *(QWidget *owner)>;

// The isometric editor (frmCanvasMain), loaded for interactive use with
// `owner` as its owner; it shows itself modeless, enables the owner again and
// reselects its last system when it closes. (The print items load it hidden
// themselves, in print mode.)
inline std::function<QWidget *(QWidget *owner)> frmCanvasMain;

// The print and Excel output dialog (frmInsatu), placed on owner and shown
// modally; it does all its work itself.
inline std::function<void(QWidget *owner)> Insatu;

// The box that stands in for a window not built yet.
inline const QString NotAvailableText = QStringLiteral("この機能はまだ使用できません。");
void ShowNotAvailable();

} // namespace LaterWindows
