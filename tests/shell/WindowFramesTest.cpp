// The dialogs with a fixed border, and the editor's palette, ask the window
// system for a title bar and a close box only: a window manager reads the
// decoration hints that Qt sets from these flags, and without the customise
// hint it draws minimise and maximise boxes on every dialog.
#include "common/WindowWalker.h"

#include <QWindow>

namespace {

class WindowFrames : public testsupport::WindowWalk
{
};

// Catches a fixed dialog that leaves its buttons to the window manager's
// defaults, or asks for a minimise or maximise box.
TEST_F(WindowFrames, FixedDialogsAndThePaletteHaveATitleAndACloseBoxOnly)
{
    const QStringList fixed = {QStringLiteral("file properties"),   QStringLiteral("fitting dialog"),
                               QStringLiteral("batch change"),      QStringLiteral("options"),
                               QStringLiteral("user kinds"),        QStringLiteral("chamber dialog"),
                               QStringLiteral("print dialog"),      QStringLiteral("palette"),
                               QStringLiteral("drawing options"),   QStringLiteral("dimension options"),
                               QStringLiteral("material dialog")};
    QStringList seen;
    walk(
        [&](const QString &name, QWidget *window) {
            ASSERT_NE(window, nullptr);
            seen << name;
            const Qt::WindowFlags flags = window->windowFlags();
            EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint)) << name.toStdString();
            EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint)) << name.toStdString();
            EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint)) << name.toStdString();
            EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
                << name.toStdString();
            // Window managers offer no maximise box and no sizing border only
            // where the smallest and the largest size are one.
            EXPECT_EQ(window->minimumSize(), window->maximumSize()) << name.toStdString();
            EXPECT_EQ(window->size(), window->minimumSize()) << name.toStdString();
            // Only a toolbar window loses the minimise box under every window
            // manager; a dialog stays a dialog.
            EXPECT_EQ(window->testAttribute(Qt::WA_X11NetWmWindowTypeToolBar), name == QStringLiteral("palette"))
                << name.toStdString();
        },
        fixed);
    EXPECT_EQ(seen, fixed);
}

// Catches a window that a click on the window it belongs to puts behind it:
// X11 window managers keep a window above another only when the window names
// it as its owner (transient) and is a dialog, tool or toolbar window. The
// editor, modeless and disabling the main window, went behind the main
// window at its first click and could only be found again by moving that.
TEST_F(WindowFrames, EveryWindowStaysAboveTheWindowItBelongsTo)
{
    walk([&](const QString &name, QWidget *window) {
        ASSERT_NE(window, nullptr);
        if (name == QStringLiteral("main window"))
            return;
        const QWindow *handle = window->windowHandle();
        ASSERT_NE(handle, nullptr) << name.toStdString();
        EXPECT_NE(handle->transientParent(), nullptr) << name.toStdString();
        EXPECT_TRUE(window->windowType() == Qt::Dialog || window->windowType() == Qt::Tool)
            << name.toStdString() << " is a window of type " << int(window->windowType());
    });
}

} // namespace
