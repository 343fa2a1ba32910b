// The program's entry routine and the hand-over to a running instance.
#pragma once

#include <QString>

namespace modMain {

// The program title: the main window's caption, the caption of the message
// boxes, part of File > Exit and of the file filters, and the name of the
// hand-over channel between instances.
QString AppTitle();

} // namespace modMain
