#include "shell/LaterWindows.h"

#include "platform/ui/MsgBox.h"

namespace LaterWindows {

void ShowNotAvailable()
{
    ui::MsgBox(NotAvailableText, ui::vbOKOnly | ui::vbInformation);
}

} // namespace LaterWindows
