// Where windows stand on the desktop, as geometry: a window's placement, its
// frame, the work area of its screen (the screen less its panels), centring
// and pulling a window into the work area. The settings side of placements
// (their stored text, restoring one) is foundation/FormPlacement.h, which
// includes this; the rule that fits every window as it is shown
// (ui/ScreenFit.h) is built on it.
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
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QVariant>
#include <QWindow>

#include <cstdint>

namespace FormPlacement {

// A window's rectangle when neither minimised nor maximised, and its state
// (0 normal, 1 minimised, 2 maximised).
struct Placement
{
    QRect rect;
    int32_t state = 0;
};

// The screen that shows most of rect; the primary screen when none does, so
// that a window left off every screen comes back onto one. Null only while
// no screen is attached at all.
QScreen *ScreenFor(const QRect &rect);

// The states in which the window manager gives a window a rectangle of its
// own, keeping the normal one to give back. It frames the window otherwise
// then: a maximised window without its borders, a full-screen one without
// any frame.
inline constexpr Qt::WindowStates WideStates = Qt::WindowMaximized | Qt::WindowFullScreen;

// The frame margins a window about to be shown can expect: those of
// `owner` (the window it names as its owner) when that is shown with a
// frame, else those of the window with the focus, else those of any shown
// window with a frame. Only a window in its normal state counts: the normal
// rectangle of a window placed maximised, fitted with the frame of its
// maximised owner, was as large as the maximised window, and the window
// manager gave it back with its borders beyond the work area (the program
// heard of no change to fit). Menus, tooltips and frameless windows stand
// for no frame: a dialog opened from a menu has the menu as its focus
// window, and taking its missing frame for the dialog's let the dialog's
// frame reach beyond the screen. None while no window has a frame yet.
QMargins ExpectedFrameMargins(const QWindow *owner);

// The largest size of a window anybody's screen can hold, on each side: a
// stored size beyond it is damaged, not one of a larger screen.
inline constexpr int LargestScreenSide = 16384;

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

// A window whose size the user can change. A window that asks for a fixed
// frame is not one even before it is first shown, when its smallest and
// largest sizes still differ (it fixes its size as it is shown): a size
// given to it then, as from the settings, became its fixed size.
template <typename Window> bool IsSizable(const Window *window)
{
    return !window->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint) &&
           window->minimumSize() != window->maximumSize();
}

// The window a not yet shown window names as its owner (its transient
// parent), when the window type has native windows.
template <typename Window> const QWindow *NamedOwnerOf(const Window *window)
{
    if constexpr (requires { window->windowHandle(); }) {
        if (const QWindow *handle = window->windowHandle())
            return handle->transientParent();
    }
    return nullptr;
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
// window has in its normal state (or, without a visible owner in that
// state, see ExpectedFrameMargins), so that frame stands for it. None for a
// window drawn without a frame, and none where the desktop draws no frames.
template <typename Window> QMargins FrameMargins(const Window *window)
{
    const auto between = [](const QRect &frame, const QRect &inside) {
        return QMargins(inside.left() - frame.left(), inside.top() - frame.top(),
                        frame.right() - inside.right(), frame.bottom() - inside.bottom());
    };
    if (window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    if (FrameKnown(window))
        return between(window->frameGeometry(), window->geometry());
    if (const auto *owner = window->parentWidget()) {
        const auto *top = owner->window();
        if (top->isVisible() && !(top->windowState() & WideStates))
            return between(top->frameGeometry(), top->geometry());
    }
    return ExpectedFrameMargins(NamedOwnerOf(window));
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

// A window made smaller than it was to fit its screen keeps the size it was
// made smaller from, so that the placement stored for it is that size while
// the user has not resized the window (a window from a larger screen gets
// its size back there). Held as two properties of the window: the size kept
// and the size it was fitted to.
inline constexpr char KeptSizeProperty[] = "FormPlacement.keptSize";
inline constexpr char FittedSizeProperty[] = "FormPlacement.fittedSize";

// Forgets a kept size: the window takes a placement anew.
template <typename Window> void ForgetKeptSize(Window *window)
{
    window->setProperty(KeptSizeProperty, QVariant());
    window->setProperty(FittedSizeProperty, QVariant());
}

// Notes that the window's size `wanted` was cut to `fitted`. A wanted size
// that is itself an earlier fit leaves the size kept then; a size no screen
// has (a damaged value) is not kept, so the fitted size is stored instead.
template <typename Window> void NoteFitted(Window *window, const QSize &wanted, const QSize &fitted)
{
    if (wanted == fitted)
        return;
    if (window->property(FittedSizeProperty).toSize() != wanted) {
        const bool sane = wanted.width() <= LargestScreenSide && wanted.height() <= LargestScreenSide;
        window->setProperty(KeptSizeProperty, sane ? QVariant(wanted) : QVariant());
    }
    window->setProperty(FittedSizeProperty, fitted);
}

// The placement to store for a window: its placement, with the size it
// kept while it still has the size it was fitted to.
template <typename Window> Placement ToStore(const Window *window)
{
    Placement p = Of(window);
    const QVariant kept = window->property(KeptSizeProperty);
    if (kept.isValid() && p.rect.size() == window->property(FittedSizeProperty).toSize())
        p.rect.setSize(kept.toSize());
    return p;
}

// The corner the rectangle `frame` is moved to, keeping its size, so that it
// lies inside `work`: the right and bottom edges are pulled in first, then
// the left and top edges, which win when it is larger than the work area.
// Where it is larger, `keep` (a part of it that must be seen, as its row of
// buttons, in the same coordinates as frame; empty for none) is brought
// inside on that side instead, its far edge first: a window that cannot be
// made smaller shows its buttons rather than its top.
QPoint FittedCorner(const QRect &frame, const QRect &work, const QRect &keep = {});

// Where the window's outer frame's corner goes so that the window lies
// inside the work area (FittedCorner); `keep` is in the window's own
// coordinates. Where it is when it lies inside already, or when no screen
// is attached.
template <typename Window> QPoint CornerInWorkArea(Window *window, const QRect &keep = {})
{
    const QRect frame = OuterRect(window);
    QScreen *screen = ScreenFor(frame);
    if (!screen)
        return frame.topLeft();
    const QRect kept = keep.isEmpty() ? QRect() : keep.translated(window->geometry().topLeft());
    return FittedCorner(frame, screen->availableGeometry(), kept);
}

// Moves the window, keeping its size, so that it lies inside the work area
// (CornerInWorkArea). A window already inside is not moved at all. A
// maximised or full-screen window is the desktop's to place, and its normal
// rectangle is fitted when the desktop gives it back (ui/ScreenFit.h): Qt
// takes a move of a window in those states for a return to the normal
// state, and a window placed maximised so was shown as one it took for
// normal, while its native window was maximised, until the desktop told it.
template <typename Window> void KeepInWorkArea(Window *window, const QRect &keep = {})
{
    if (window->windowState() & WideStates)
        return;
    const QPoint corner = CornerInWorkArea(window, keep);
    if (corner != OuterRect(window).topLeft())
        MoveOuterTo(window, corner);
}

// Pulls a window wholly into the work area, frame included (for a window
// not yet shown, the frame it is expected to get): a sizable window in its
// normal state that is larger than the work area is first made as large as
// it (keeping the size it had, see NoteFitted), then the window is moved as
// KeepInWorkArea moves it (with `keep`). A maximised or full-screen window
// is the desktop's to place.
template <typename Window> void FitInWorkArea(Window *window, const QRect &keep = {})
{
    if (window->windowState() & WideStates)
        return;
    if (IsSizable(window) && !window->isMinimized()) {
        const QSize size = window->size();
        const QSize fitted = size.boundedTo(RoomFor(window, OuterRect(window))).expandedTo(QSize(1, 1));
        if (fitted != size) {
            NoteFitted(window, size, fitted);
            window->resize(fitted);
        }
    }
    KeepInWorkArea(window, keep);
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
        MoveOuterTo(window, QPoint(o.left() + (o.width() - size.width()) / 2,
                                   o.top() + (o.height() - size.height()) / 2));
    } else if (QScreen *screen = ScreenFor(OuterRect(window))) {
        const QRect whole = screen->geometry();
        MoveOuterTo(window, QPoint(whole.left() + (whole.width() - size.width()) / 2,
                                   whole.top() + (whole.height() - size.height()) / 2));
    }
    if (KeepInWorkArea)
        FormPlacement::KeepInWorkArea(window);
}

} // namespace FormPlacement
