// The message box of the program shown with QMessageBox and Japanese button
// captions. While a test answer script is installed (ui/AnswerScript.h) the
// box is not shown; the script answers it. The constants and ui::MsgBox
// itself are in platform/MsgBoxCall.h, so that layers without widgets can ask.
#pragma once

#include "platform/MsgBoxCall.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace ui {

// The Japanese caption of the button that gives `result` ("はい(&Y)", "キャンセル" …).
QString msgBoxButtonText(int32_t result);
// The caption a box shows for `title`: the application's title when empty.
QString msgBoxTitle(const QString &title);

// Makes the box above (or the installed answer script) answer ui::MsgBox.
// The program and the test and benchmark mains call it once at start.
void installMsgBox();

} // namespace ui
