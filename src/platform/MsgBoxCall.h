// The message box as every layer calls it, also those built without
// widgets: the original's button, icon and default-button constants, their
// results, and MsgBox itself, which the installed presenter answers (the
// widgets' box, platform/ui/MsgBox.h, which test scripts can answer instead).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace ui {

// Button sets (the low three bits of `buttons`).
inline constexpr int32_t vbOKOnly = 0;
inline constexpr int32_t vbOKCancel = 1;
inline constexpr int32_t vbAbortRetryIgnore = 2;
inline constexpr int32_t vbYesNoCancel = 3;
inline constexpr int32_t vbYesNo = 4;
inline constexpr int32_t vbRetryCancel = 5;

// Icons.
inline constexpr int32_t vbCritical = 16;
inline constexpr int32_t vbQuestion = 32;
inline constexpr int32_t vbExclamation = 48;
inline constexpr int32_t vbInformation = 64;

// Default button: the first, second or third button of the set. A number past
// the set's last button makes the first one the default, as on Windows.
inline constexpr int32_t vbDefaultButton1 = 0;
inline constexpr int32_t vbDefaultButton2 = 256;
inline constexpr int32_t vbDefaultButton3 = 512;

// Modality. Every box is modal to the application; a system-modal box also
// stays on top of other windows.
inline constexpr int32_t vbApplicationModal = 0;
inline constexpr int32_t vbSystemModal = 4096;

// Results.
inline constexpr int32_t vbOK = 1;
inline constexpr int32_t vbCancel = 2;
inline constexpr int32_t vbAbort = 3;
inline constexpr int32_t vbRetry = 4;
inline constexpr int32_t vbIgnore = 5;
inline constexpr int32_t vbYes = 6;
inline constexpr int32_t vbNo = 7;

// Masks that take `buttons` apart.
inline constexpr int32_t MsgBoxButtonSetMask = 7;
inline constexpr int32_t MsgBoxIconMask = 0x70;
inline constexpr int32_t MsgBoxDefaultMask = 0x300;

// Shows `prompt` with the buttons, icon and default button that `buttons`
// combines, and returns the result constant of the button chosen. An empty
// `title` shows the application's title.
//
// Escape follows Windows: it answers Cancel when the set has a Cancel button,
// OK for an OK-only box, and does nothing for Yes/No and Abort/Retry/Ignore
// (which also cannot be closed from the title bar), so those boxes always end
// with one of their own buttons.
int32_t MsgBox(const QString &prompt, int32_t buttons = vbOKOnly, const QString &title = QString());

// A list of items for a message, one a line: the first 20, then the number
// of the others ("ほか n 件"), so that the box stays within the screen.
QString MessageList(const QStringList &items, const QString &lineBreak = QStringLiteral("\n"));

// The results of the buttons of a set, in the order they are shown
// (OK; OK Cancel; Abort Retry Ignore; Yes No Cancel; Yes No; Retry Cancel).
// An unknown set is treated as OK only.
QList<int32_t> msgBoxResults(int32_t buttons);
// The result of the default button of `buttons`.
int32_t msgBoxDefaultResult(int32_t buttons);
// The result Escape gives, or 0 when Escape does nothing.
int32_t msgBoxEscapeResult(int32_t buttons);
// What answers MsgBox: the function shows the box and returns the result.
// Returns the presenter it replaces. Calling MsgBox with none installed is a
// programmer error; the call then gives the default button's result.
using MsgBoxPresenter = int32_t (*)(const QString &prompt, int32_t buttons, const QString &title);
MsgBoxPresenter setMsgBoxPresenter(MsgBoxPresenter presenter);

} // namespace ui
