// Stands in for the user in front of the print preview: every preview window
// that opens while the catcher lives is handed to the test once its pages
// are all made (or, when asked, as soon as its first page is on screen), and
// then closed with its 閉じる button.
#pragma once

#include "output/PrintPreviewWindow.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace outputtest {

class PreviewCatcher : public QObject
{
public:
    enum class When { AllPagesMade, FirstPageShown };

    explicit PreviewCatcher(std::function<void(PrintPreviewWindow &)> look = {}, When when = When::AllPagesMade)
        : m_look(std::move(look)), m_when(when)
    {
        qApp->installEventFilter(this);
    }
    ~PreviewCatcher() override { qApp->removeEventFilter(this); }

    int windows = 0;

    // Waits until the window has painted the page it shows.
    static bool waitShown(PrintPreviewWindow &window)
    {
        return QTest::qWaitFor([&window] { return !window.shownImage().isNull(); }, 10000);
    }
    // Waits until the window has all its pages.
    static bool waitComplete(PrintPreviewWindow &window)
    {
        return QTest::qWaitFor([&window] { return window.isComplete(); }, 30000);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<PrintPreviewWindow *>(watched);
        if (!window || event->type() != QEvent::Show || window->property("caught").toBool())
            return false;
        window->setProperty("caught", true);
        ++windows;
        QObject::connect(window, &PrintPreviewWindow::pageShown, window, [this, window] {
            if (window->property("looked").toBool())
                return;
            window->setProperty("looked", true);
            QTimer::singleShot(0, window, [this, window] {
                if (m_when == When::AllPagesMade && !waitComplete(*window))
                    ADD_FAILURE() << "the preview did not make all its pages";
                if (m_look)
                    m_look(*window);
                window->cmdClose->click();
            });
        });
        // A window that never shows a page must not keep the test waiting.
        QTimer::singleShot(30000, window, [window] {
            if (!window->property("looked").toBool()) {
                ADD_FAILURE() << "the preview showed no page";
                window->reject();
            }
        });
        return false;
    }

private:
    std::function<void(PrintPreviewWindow &)> m_look;
    When m_when;
};

} // namespace outputtest
