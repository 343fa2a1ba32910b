// A shown window with one line edit that has the focus, as a window of the
// program shows its boxes, and the ways text reaches the box: key events
// and the clipboard. Unscripted messages fail the test.
#pragma once

#include "platform/ui/ScriptGuard.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

class FocusedBox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        box = new QLineEdit(window.get());
        window->show();
        QApplication::setActiveWindow(window.get());
        box->setFocus();
        QCoreApplication::processEvents();
    }

    // One key event carrying `text`, as an input method commits a string.
    void sendKeyText(const QString &text)
    {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(box, &press);
    }

    // Ctrl+V with `text` on the clipboard.
    void pasteByKey(const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents(); // the message comes after the input
    }

    std::unique_ptr<QWidget> window;
    QLineEdit *box = nullptr;
    ui::ScriptGuard script{[](const QString &m) { ADD_FAILURE() << m.toStdString(); }};
};

} // namespace testsupport
