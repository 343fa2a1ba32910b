#include "platform/ui/WindowFrame.h"

#include <QWidget>

namespace ui {

void setFixedDialogFrame(QWidget *window, Qt::WindowType type)
{
    window->setWindowFlags(type | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint);
}

} // namespace ui
