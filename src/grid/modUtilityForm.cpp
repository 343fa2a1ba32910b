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

void PlaceDialog(QWidget *dialog, QWidget *owner)
{
    CenterForm(dialog, owner, true);
    clsINIFile().LoadWindowPosition(dialog, false);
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
