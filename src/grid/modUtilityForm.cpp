#include "grid/modUtilityForm.h"

#include "foundation/FormPlacement.h"
#include "foundation/clsINIFile.h"

#include <QApplication>
#include <QWidget>

namespace modUtilityForm {

void CenterForm(QWidget *frm, const QWidget *Owner, bool FitToScreen)
{
    FormPlacement::CenterOn(frm, Owner, FitToScreen);
}

void FitFormToScreen(QWidget *frm)
{
    FormPlacement::KeepInWorkArea(frm);
}

void SetOwner(QWidget *dialog, QWidget *owner)
{
    // A dialog made without a parent (a window of a lower layer, loaded once
    // and kept) still belongs to the window it is shown on: window managers
    // keep it above that window, and above the windows that window owns, only
    // when it names that window as its owner.
    if (owner && !dialog->parentWidget() && owner->window()->windowHandle()) {
        dialog->winId();
        dialog->windowHandle()->setTransientParent(owner->window()->windowHandle());
    }
}

void PlaceDialog(QWidget *dialog, QWidget *owner, bool NoMinimize)
{
    SetOwner(dialog, owner);
    CenterForm(dialog, owner, true);
    clsINIFile().LoadWindowPosition(dialog, NoMinimize);
    FitFormToScreen(dialog);
}

void SetBusyPointer(bool Busy)
{
    if (Busy) {
        if (QApplication::overrideCursor())
            QApplication::changeOverrideCursor(Qt::WaitCursor);
        else
            QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace modUtilityForm
