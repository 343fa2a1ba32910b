// Where windows stand on the desktop: the one way the program takes a
// window's placement, gives it back, centres a window on its owner or the
// screen and pulls it into the work area (the screen less its panels). The
// settings file (clsINIFile), the registry (clsRegistry) and the placing of
// dialogs (modUtilityForm) all go through these. The geometry is
// platform/FormGeometry.h; this adds the text a placement is stored as and
// the restoring of a stored placement.
//
// (Templates over the window type, so that this library needs no widgets;
// the callers are windows.)
#pragma once

#include "platform/FormGeometry.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace FormPlacement {

// "left,top,width,height,state".
QString ToText(const Placement &p);
// The leading number of each comma-separated field; a missing state is 0.
// None when the text is no placement the program writes (a hand-edited or
// damaged settings file): a left, top, width or height that is missing or
// holds no number ("", "NaN"), a number beyond the largest window size Qt
// allows (either way), or a width or height below one pixel. The window
// then keeps the placement it has, its own default.
std::optional<Placement> FromText(const QString &text);

// Gives a window a placement read from the settings: a sizable window its
// rectangle and state (with NoMinimize a minimised state restores it
// normal), any other window only the position of its rectangle. A sizable
// window is made no larger than the work area of the screen its rectangle
// is on, frame included: the size may come from a larger screen, or from a
// hand-edited file, and a window far beyond its screen can neither be used
// whole nor be drawn without a backing store of its whole size. The stored
// size is kept (NoteFitted), so that it is stored back while the user has
// not resized the window. (Where it stands is left to FitFormToScreen, which
// every caller runs next.)
template <typename Window> void Apply(Window *window, const Placement &p, bool NoMinimize)
{
    if (!IsSizable(window)) {
        // At the size its layout asks for, as showing it would give it,
        // rather than the placeholder size of a window never laid out.
        if (!window->testAttribute(Qt::WA_Resized))
            window->adjustSize();
        window->setGeometry(p.rect.left(), p.rect.top(), window->width(), window->height());
        return;
    }
    QRect rect = p.rect;
    rect.setSize(rect.size().boundedTo(RoomFor(window, rect)).expandedTo(QSize(1, 1)));
    ForgetKeptSize(window);
    NoteFitted(window, p.rect.size(), rect.size());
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

} // namespace FormPlacement
