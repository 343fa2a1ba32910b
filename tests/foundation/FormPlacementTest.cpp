// Keeping windows inside the work area and centring them counts the frame
// the window manager draws, also for a dialog that is placed before it is
// shown and so has no frame yet. A window here is a stand-in that behaves
// as Qt's windows do on a desktop that draws frames: once shown, its frame
// surrounds its inside and its position is the frame's corner; never shown,
// it has no frame, and after a move (but not after a change of geometry)
// the frame it gets when shown goes where it was moved.
#include "foundation/FormPlacement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

struct DesktopWindow
{
    QRect inside;
    QMargins frame;
    bool shown = false;
    bool frameless = false;
    DesktopWindow *owner = nullptr;
    bool movedByFrame = false;

    Qt::WindowFlags windowFlags() const { return frameless ? Qt::FramelessWindowHint : Qt::Window; }
    Qt::WindowStates windowState() const { return Qt::WindowNoState; }
    bool isVisible() const { return shown; }
    QRect geometry() const { return inside; }
    QRect frameGeometry() const { return shown && !frameless ? inside.marginsAdded(frame) : inside; }
    DesktopWindow *parentWidget() const { return owner; }
    const DesktopWindow *window() const { return this; }
    bool testAttribute(Qt::WidgetAttribute) const { return true; }
    void adjustSize() {}
    QPoint pos() const { return frameGeometry().topLeft(); }
    QSize size() const { return inside.size(); }
    void move(int x, int y)
    {
        inside.moveTopLeft(QPoint(x, y) + (inside.topLeft() - frameGeometry().topLeft()));
        movedByFrame = !shown;
    }
    void setGeometry(const QRect &rect)
    {
        inside = rect;
        movedByFrame = false;
    }
    void show()
    {
        if (movedByFrame && !frameless)
            inside.translate(frame.left(), frame.top());
        shown = true;
        movedByFrame = false;
    }
};

const QMargins Decorated(4, 24, 4, 4);

QRect workArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

// A window put at the bottom right corner of the work area by its size alone:
// once shown it lies wholly in the work area, frame included, whether it was
// shown before the placing or is a dialog placed before it is shown (its
// frame then taken from its owner); a window without a frame is not moved.
TEST(FormPlacement, KeepsTheWholeFrameInTheWorkAreaAlsoBeforeTheWindowIsShown)
{
    const QRect work = workArea();
    DesktopWindow owner{QRect(work.left() + 50, work.top() + 50, 300, 200), Decorated, true};
    struct Case
    {
        const char *name;
        bool shownFirst;
        bool frameless;
    };
    const Case cases[] = {
        {"shown window", true, false},
        {"dialog placed before it is shown", false, false},
        {"frameless box", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DesktopWindow window{QRect(0, 0, 200, 100), Decorated, false, c.frameless, &owner};
        if (c.shownFirst)
            window.show();
        window.setGeometry(QRect(QPoint(work.right() - 200 + 1, work.bottom() - 100 + 1), window.size()));
        const QPoint before = window.pos();
        FormPlacement::KeepInWorkArea(&window);
        EXPECT_EQ(window.pos() != before, !c.frameless);
        window.show();
        EXPECT_TRUE(work.contains(window.frameGeometry())) << window.frameGeometry().right() << " > " << work.right();
    }
}

// A dialog centred on its owner before it is shown has its frame centred on
// the owner's frame once it is shown, not its inside.
TEST(FormPlacement, CentresTheFrameOfADialogNotYetShownOnItsOwnersFrame)
{
    const QRect work = workArea();
    DesktopWindow owner{QRect(work.left() + 40, work.top() + 60, 500, 400), Decorated, true};
    for (const bool movedFirst : {false, true}) {
        SCOPED_TRACE(movedFirst ? "moved before" : "only sized before");
        DesktopWindow dialog{QRect(0, 0, 200, 100), Decorated, false, false, &owner};
        if (movedFirst)
            dialog.move(10, 10);
        FormPlacement::CenterOn(&dialog, &owner, false);
        dialog.show();
        const QPoint off = dialog.frameGeometry().center() - owner.frameGeometry().center();
        EXPECT_LE(std::abs(off.x()), 1);
        EXPECT_LE(std::abs(off.y()), 1);
    }
}
