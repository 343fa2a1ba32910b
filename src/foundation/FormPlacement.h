// Where windows stand on the desktop: the one way the program takes a
// window's placement, gives it back, centres a window on its owner or the
// screen and pulls it into the work area (the screen less its panels). The
// settings file (clsINIFile), the registry (clsRegistry) and the placing of
// dialogs (modUtilityForm) all go through these.
//
// A placement is stored and restored as the window's inside rectangle: the
// desktop reports no frame for a window that is not shown, so a round trip
// through the outer corner moved a dialog by its frame at every opening.
// Centring and the work area are about the outer frame, which a window not
// yet shown does not have: its inside rectangle stands for it then.
//
// (Templates over the window type, so that this library needs no widgets;
// the callers are windows.)
#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace FormPlacement {

// A window's rectangle when neither minimised nor maximised, and its state
// (0 normal, 1 minimised, 2 maximised).
struct Placement
{
    QRect rect;
    int32_t state = 0;
};

// "left,top,width,height,state".
QString ToText(const Placement &p);
// The leading number of each comma-separated field; missing fields are 0.
Placement FromText(const QString &text);

// The screen that shows most of rect; the primary screen when none does, so
// that a window left off every screen comes back onto one.
QScreen *ScreenFor(const QRect &rect);

// The placement of a window.
template <typename Window> Placement Of(const Window *window)
{
    Placement p;
    p.rect = (window->isMaximized() || window->isMinimized()) && !window->normalGeometry().isEmpty()
                 ? window->normalGeometry()
                 : window->geometry();
    p.state = window->isMinimized() ? 1 : window->isMaximized() ? 2 : 0;
    return p;
}

// A window whose size the user can change.
template <typename Window> bool IsSizable(const Window *window)
{
    return window->minimumSize() != window->maximumSize();
}

// Gives a window its placement: a sizable window its rectangle and state
// (with NoMinimize a minimised state restores it normal), any other window
// only the position of its rectangle.
template <typename Window> void Apply(Window *window, const Placement &p, bool NoMinimize)
{
    if (!IsSizable(window)) {
        window->setGeometry(p.rect.left(), p.rect.top(), window->width(), window->height());
        return;
    }
    window->setGeometry(p.rect);
    int32_t state = p.state;
    if (state == 1 && NoMinimize)
        state = 0;
    Qt::WindowStates flags = window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == 1)
        flags |= Qt::WindowMinimized;
    else if (state == 2)
        flags |= Qt::WindowMaximized;
    window->setWindowState(flags);
}

// The outer frame's rectangle. A window never shown has no frame yet and
// its inside stands for it; one not yet laid out is first given the size its
// layout asks for, as showing it would (before that it has a placeholder
// size, and centring on that put dialogs low and right).
template <typename Window> QRect OuterRect(Window *window)
{
    if (!window->isVisible() && !window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    const QRect frame = window->frameGeometry();
    return frame.isValid() ? frame : QRect(window->pos(), window->size());
}

// Moves the window, keeping its size, so that it lies inside the work area:
// the right and bottom edges are pulled in first, then the left and top
// edges, which win when the window is larger than the work area. A window
// already inside is not moved at all.
template <typename Window> void KeepInWorkArea(Window *window)
{
    const QRect frame = OuterRect(window);
    QScreen *screen = ScreenFor(frame);
    if (!screen)
        return;
    const QRect work = screen->availableGeometry();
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
    window->move(left, top);
}

// Centres the window's outer frame on the owner's outer frame, or on the
// screen the window is on when there is no owner; with KeepInWorkArea the
// window is then pulled into the work area.
template <typename Window, typename Owner>
void CenterOn(Window *window, const Owner *owner, bool KeepInWorkArea)
{
    const QSize size = OuterRect(window).size();
    if (owner) {
        const QRect o = owner->frameGeometry();
        window->move(o.left() + (o.width() - size.width()) / 2, o.top() + (o.height() - size.height()) / 2);
    } else if (QScreen *screen = ScreenFor(OuterRect(window))) {
        const QRect whole = screen->geometry();
        window->move(whole.left() + (whole.width() - size.width()) / 2,
                     whole.top() + (whole.height() - size.height()) / 2);
    }
    if (KeepInWorkArea)
        FormPlacement::KeepInWorkArea(window);
}

} // namespace FormPlacement
