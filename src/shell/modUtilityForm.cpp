#include "shell/modUtilityForm.h"

#include "foundation/clsINIFile.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace modUtilityForm {

namespace {

QScreen *screenOf(const QWidget *frm)
{
    QScreen *screen = frm->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

// The outer frame's size; a window never shown has no frame yet, and then
// its inner size stands for it. A window not yet shown is first given the
// size its layout asks for, as showing it would: before that it has a
// placeholder size, and centring on that put dialogs low and right.
QSize outerSize(QWidget *frm)
{
    if (!frm->isVisible() && !frm->testAttribute(Qt::WA_Resized))
        frm->adjustSize();
    const QRect frame = frm->frameGeometry();
    return frame.isValid() ? frame.size() : frm->size();
}

} // namespace

void CenterForm(QWidget *frm, const QWidget *Owner, bool FitToScreen)
{
    const QSize size = outerSize(frm);
    if (Owner) {
        const QRect owner = Owner->frameGeometry();
        frm->move(owner.left() + (owner.width() - size.width()) / 2,
                  owner.top() + (owner.height() - size.height()) / 2);
    } else if (QScreen *screen = screenOf(frm)) {
        const QRect whole = screen->geometry();
        frm->move(whole.left() + (whole.width() - size.width()) / 2,
                  whole.top() + (whole.height() - size.height()) / 2);
    }
    if (FitToScreen)
        FitFormToScreen(frm);
}

void FitFormToScreen(QWidget *frm)
{
    QScreen *screen = screenOf(frm);
    if (!screen)
        return;
    const QRect work = screen->availableGeometry();
    const QRect frame(frm->pos(), outerSize(frm));
    if (work.contains(frame))
        return;
    int left = frame.left();
    int top = frame.top();
    if (frame.right() > work.right())
        left -= frame.right() - work.right();
    if (left < work.left())
        left = work.left();
    if (frame.bottom() > work.bottom())
        top -= frame.bottom() - work.bottom();
    if (top < work.top())
        top = work.top();
    frm->move(left, top);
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
