// Every window is pulled into the work area as it is shown, however it is
// opened: also a dialog that no placement helper placed before showing it.
#include "platform/ui/WindowFrame.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

QRect workArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A dialog with a body of the given size above a row of OK and Cancel.
std::unique_ptr<QDialog> dialogWithButtons(QSize body)
{
    auto dialog = std::make_unique<QDialog>();
    auto *layout = new QVBoxLayout(dialog.get());
    auto *content = new QWidget(dialog.get());
    content->setFixedSize(body);
    layout->addWidget(content);
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (const char *text : {"OK", "キャンセル"})
        row->addWidget(new QPushButton(QString::fromUtf8(text), dialog.get()));
    layout->addLayout(row);
    return dialog;
}

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Without this, a dialog shown by show() or exec() with no placement helper
// before it stayed where it was put: beyond the screen's edge, larger than
// the screen, or, fixed and taller than the screen, with its buttons below
// the screen's bottom. Shown, its buttons are on the screen; a dialog that
// can be made as small is wholly inside the work area.
TEST(ScreenFit, ADialogIsInsideTheWorkAreaWithItsButtonsAsItIsShown)
{
    const QRect work = workArea();
    struct Case
    {
        const char *name;
        std::function<std::unique_ptr<QDialog>()> make;
        // Whether the whole dialog can be inside (not a fixed dialog taller
        // than the work area).
        bool whole;
    };
    const Case cases[] = {
        {"off the screen's corner",
         [&] {
             auto d = dialogWithButtons(QSize(300, 200));
             d->move(work.right() - 100, work.bottom() - 50);
             return d;
         },
         true},
        {"larger than the screen",
         [&] {
             auto d = dialogWithButtons(QSize(100, 100));
             d->setGeometry(QRect(work.topLeft() + QPoint(40, 40), work.size() + QSize(400, 300)));
             return d;
         },
         true},
        {"fixed, taller than the screen",
         [&] {
             auto d = dialogWithButtons(QSize(300, work.height() + 200));
             ui::setFixedDialogFrame(d.get());
             d->move(work.topLeft() + QPoint(40, 40));
             return d;
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> dialog = c.make();
        dialog->show();
        QCoreApplication::processEvents();
        const QRect frame = dialog->frameGeometry();
        if (c.whole)
            EXPECT_TRUE(work.contains(frame)) << describe(frame).toStdString();
        else
            EXPECT_TRUE(frame.left() >= work.left() && frame.right() <= work.right())
                << describe(frame).toStdString();
        const auto buttons = dialog->findChildren<QPushButton *>();
        ASSERT_EQ(buttons.size(), 2);
        for (const QPushButton *button : buttons) {
            const QRect at(button->mapToGlobal(QPoint()), button->size());
            EXPECT_TRUE(work.contains(at))
                << button->text().toStdString() << " at " << describe(at).toStdString();
        }
    }
}

} // namespace
