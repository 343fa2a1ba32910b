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
// yet shown does not have: the frame it will get is estimated then.
//
// (Templates over the window type, so that this library needs no widgets;
// the callers are windows.)
#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QMargins>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QWindow>

#include <cstdint>
#include <optional>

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
// The leading number of each comma-separated field; a missing state is 0.
// None when the text is no placement the program writes (a hand-edited or
// damaged settings file): a left, top, width or height that is missing or
// holds no number ("", "NaN"), a number beyond the largest window size Qt
// allows (either way), or a width or height below one pixel. The window
// then keeps the placement it has, its own default.
std::optional<Placement> FromText(const QString &text);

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

// Whether the desktop has told the window its frame: while it is shown, and
// after it was shown once (its frame's corner then lies above and left of
// its inside; only the corners compare, since a window without a frame yet
// reports a frame rectangle a pixel smaller than its inside).
template <typename Window> bool FrameKnown(const Window *window)
{
    return window->isVisible() || window->frameGeometry().topLeft() != window->geometry().topLeft();
}

// The margins of the frame the window manager draws around a window. A
// window never shown has no frame yet; it will get the frame its owner's
// window has (or, without a visible owner, the window with the focus), so
// that frame stands for it. None for a window drawn without a frame, and
// none where the desktop draws no frames.
template <typename Window> QMargins FrameMargins(const Window *window)
{
    const auto between = [](const QRect &frame, const QRect &inside) {
        return QMargins(inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
                        frame.bottom() - inside.bottom());
    };
    if (window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    if (FrameKnown(window))
        return between(window->frameGeometry(), window->geometry());
    if (const auto *owner = window->parentWidget()) {
        const auto *top = owner->window();
        if (top->isVisible())
            return between(top->frameGeometry(), top->geometry());
    }
    const QWindow *focus = QGuiApplication::focusWindow();
    return focus ? focus->frameMargins() : QMargins();
}

// The outer frame's rectangle; for a window never shown, the frame it is
// expected to get around its inside. One not yet laid out is first given
// the size its layout asks for, as showing it would (before that it has a
// placeholder size, and centring on that put dialogs low and right).
template <typename Window> QRect OuterRect(Window *window)
{
    if (FrameKnown(window))
        return window->frameGeometry();
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    return window->geometry().marginsAdded(FrameMargins(window));
}

// Moves the window so that its outer frame's corner is at `corner`. A window
// whose frame is known is moved by its frame; one never shown is placed by
// its inside, inside the frame it is expected to get (moving such a window
// by its position would leave it to Qt whether the frame or the inside
// lands there).
template <typename Window> void MoveOuterTo(Window *window, QPoint corner)
{
    if (FrameKnown(window)) {
        window->move(corner.x(), corner.y());
        return;
    }
    const QMargins m = FrameMargins(window);
    window->setGeometry(QRect(corner + QPoint(m.left(), m.top()), window->size()));
}

// The largest inside a window may have on the screen that shows most of
// rect: that screen's work area less the window's frame.
template <typename Window> QSize RoomFor(const Window *window, const QRect &rect)
{
    const QScreen *screen = ScreenFor(rect);
    return screen ? screen->availableGeometry().size().shrunkBy(FrameMargins(window)) : rect.size();
}

// Gives a window a placement read from the settings: a sizable window its
// rectangle and state (with NoMinimize a minimised state restores it
// normal), any other window only the position of its rectangle. A sizable
// window is made no larger than the work area of the screen its rectangle
// is on, frame included: the size may come from a larger screen, or from a
// hand-edited file, and a window far beyond its screen can neither be used
// whole nor be drawn without a backing store of its whole size. (Where it
// stands is left to FitFormToScreen, which every caller runs next.)
template <typename Window> void Apply(Window *window, const Placement &p, bool NoMinimize)
{
    if (!IsSizable(window)) {
        window->setGeometry(p.rect.left(), p.rect.top(), window->width(), window->height());
        return;
    }
    QRect rect = p.rect;
    rect.setSize(rect.size().boundedTo(RoomFor(window, rect)).expandedTo(QSize(1, 1)));
    window->setGeometry(rect);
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
    MoveOuterTo(window, QPoint(left, top));
}

// Pulls a shown window wholly into the work area, frame included: a sizable
// window in its normal state that is larger than the work area is first made
// as large as it, then the window is moved as KeepInWorkArea moves it. For
// the first window of the program with a frame, which was placed before any
// frame was known and so without its own.
template <typename Window> void FitShownInWorkArea(Window *window)
{
    if (IsSizable(window) && !window->isMaximized() && !window->isMinimized()) {
        const QSize size = window->size().boundedTo(RoomFor(window, window->frameGeometry()));
        if (size != window->size())
            window->resize(size);
    }
    KeepInWorkArea(window);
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
        MoveOuterTo(window, QPoint(o.left() + (o.width() - size.width()) / 2, o.top() + (o.height() - size.height()) / 2));
    } else if (QScreen *screen = ScreenFor(OuterRect(window))) {
        const QRect whole = screen->geometry();
        MoveOuterTo(window, QPoint(whole.left() + (whole.width() - size.width()) / 2,
                                   whole.top() + (whole.height() - size.height()) / 2));
    }
    if (KeepInWorkArea)
        FormPlacement::KeepInWorkArea(window);
}

} // namespace FormPlacement
