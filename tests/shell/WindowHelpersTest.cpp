// Placing windows: inside the work area, centred on an owner or the screen.
#include "grid/modUtilityForm.h"

#include <QGuiApplication>
#include <QScreen>
#include <QDialog>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// Without this, a dialog restored at a stale placement could open off the
// screen, or a window that fits would still be nudged.
TEST(WindowHelpers, FitFormToScreenPullsWindowsIntoTheWorkArea)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // Positions are those of the outer frame; expected positions use its size.
    const struct
    {
        const char *name;
        QPoint placed;
        QSize size;
        int expectedLeft; // 0: the work area's left edge; 1: as placed; 2: pulled to the right edge
        int expectedTop;
    } cases[] = {
        {"inside stays where it is", QPoint(work.left() + 10, work.top() + 20), QSize(200, 100), 1, 1},
        {"beyond the right and bottom edges", QPoint(work.right() - 50, work.bottom() - 30), QSize(200, 100),
         2, 2},
        {"before the left and top edges", QPoint(work.left() - 40, work.top() - 60), QSize(200, 100), 0, 0},
        {"larger than the work area: the top-left corner wins", QPoint(work.left() + 30, work.top() + 30),
         QSize(work.width() + 100, work.height() + 80), 0, 0},
    };
    for (const auto &c : cases) {
        // Shown first: a window is fitted to the screen as it is shown.
        QWidget window;
        window.show();
        window.resize(c.size);
        window.move(c.placed);
        const QSize frame = window.frameGeometry().size();
        const int left[] = {work.left(), c.placed.x(), work.right() - frame.width() + 1};
        const int top[] = {work.top(), c.placed.y(), work.bottom() - frame.height() + 1};
        modUtilityForm::FitFormToScreen(&window);
        EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(left[c.expectedLeft], top[c.expectedTop]))
            << c.name;
        EXPECT_EQ(window.size(), c.size) << c.name;
    }
}

// Without this, a dialog centred on a main window that hangs off the screen
// would open partly out of reach.
TEST(WindowHelpers, CenterFormCentresOnTheOwnerAndFitsWhenAsked)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.setGeometry(work.left() + 100, work.top() + 100, 400, 300);
    owner.show();
    QWidget dialog;
    dialog.resize(200, 100);
    dialog.show();
    modUtilityForm::CenterForm(&dialog, &owner, false);
    EXPECT_EQ(dialog.frameGeometry().center(), owner.frameGeometry().center());

    owner.move(work.left() - 300, work.top() - 250);
    modUtilityForm::CenterForm(&dialog, &owner, true);
    EXPECT_EQ(dialog.frameGeometry().topLeft(), work.topLeft());
}

// A dialog laid out by its layout and never shown has a placeholder size
// until it is shown: without taking the size its layout asks for, the
// centring put such a dialog low and right of the main window.
TEST(WindowHelpers, CenterFormCentresADialogNeverShownAtItsLaidOutSize)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.setGeometry(work.left() + 50, work.top() + 50, 900, 700);
    owner.show();
    QDialog dialog(&owner);
    auto *layout = new QVBoxLayout(&dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto *body = new QWidget(&dialog);
    body->setFixedSize(450, 520);
    layout->addWidget(body);
    modUtilityForm::CenterForm(&dialog, &owner, true);
    dialog.show();
    const QPoint off = dialog.frameGeometry().center() - owner.frameGeometry().center();
    EXPECT_LE(std::abs(off.x()), 2);
    EXPECT_LE(std::abs(off.y()), 2);
}

} // namespace
