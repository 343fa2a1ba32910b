// Help: every window carries the topic of the help that F1 opens for it
// (foundation/modHelp.h). The help is a folder of HTML pages with a contents
// file; the program's help window shows them, so no web browser is needed.
// F1 is taken once for the whole application: in any window, modal dialogs
// and message boxes included, it opens the help at the topic of the focused
// control or, when that has none, of the nearest window above it that has one.
#pragma once

#include "foundation/modHelp.h"

#include <QString>

#include <cstdint>

class QWidget;

namespace modHelp {

// The help's contents file; set at start-up (program folder +
// "help/contents.xml"). Its folder holds the pages.
inline QString HelpFile;

// Opens the help at a topic. When the help cannot be read the user is told
// that it is not installed. windowClass names the class of the window asking
// when two windows share an id and each has its own page.
void ShowHelp(int32_t HelpContextID, const QString &windowClass = QString());

// What F1 opens for a widget: the id of the widget or of the nearest widget
// above it (its windows' owners included) that carries one, and the class of
// that window. 0 when none carries an id.
struct HelpTarget
{
    int32_t HelpContextID = 0;
    QString windowClass;
};
HelpTarget HelpTargetOf(const QWidget *widget);

// Makes F1 open the help in every window of the application. Once per
// process; later calls do nothing.
void InstallHelpKey();

} // namespace modHelp
