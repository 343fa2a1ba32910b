// Real message boxes, closed as the user closes them: the focus really
// leaves the window for the message and comes back when it is gone, which a
// script of answers never does. For tests of what a message does to the edit
// it interrupts.
#pragma once

#include "platform/ui/AnswerScript.h"

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

namespace testsupport {

// Closes each message box the program shows, and keeps its text. A script
// of answers in place (a fixture's ui::ScriptGuard) is set aside while the
// closer lives, so that the messages are real; it is put back empty.
class MessageCloser
{
public:
    MessageCloser()
    {
        m_hadScript = ui::script::installed();
        if (m_hadScript) {
            if (!ui::script::remaining().empty())
                ui::script::reportFailure(
                    QStringLiteral("answers were still expected when real messages began"));
            ui::script::uninstall();
        }
        m_allowed = ui::script::setRealDialogsAllowed(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The user answers a message once it has the focus.
            auto *message = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (message && QApplication::activeWindow() == message) {
                m_texts << message->text();
                const QPointer<QWidget> owner =
                    message->parentWidget() ? message->parentWidget()->window() : nullptr;
                message->done(0);
                m_owner = owner;
                // A window manager gives the activation back to the window
                // the message stood over, a moment after the message is
                // gone; the screenless platform leaves no window active.
                QTimer::singleShot(10, [owner] {
                    if (owner && owner->isVisible())
                        owner->activateWindow();
                });
            }
        });
        m_timer.start(20);
    }
    ~MessageCloser()
    {
        ui::script::setRealDialogsAllowed(m_allowed);
        if (m_hadScript)
            ui::script::install();
    }
    MessageCloser(const MessageCloser &) = delete;
    MessageCloser &operator=(const MessageCloser &) = delete;

    // Runs the event loop until one more message than at the last wait has
    // come and gone (it may have come and gone already, inside the action
    // that showed it), and the window it stood over is active again (the
    // focus has come back).
    void waitForOne()
    {
        const auto back = [this] {
            return !m_owner || !m_owner->isVisible() || QApplication::activeWindow() == m_owner;
        };
        for (int i = 0; i < 6000 && (m_texts.size() <= m_waited || !back()); ++i)
            QTest::qWait(10);
        QCoreApplication::processEvents();
        m_waited = m_texts.size();
    }
    const QStringList &texts() const { return m_texts; }

private:
    QTimer m_timer;
    QStringList m_texts;
    QPointer<QWidget> m_owner; // the window the last message stood over
    qsizetype m_waited = 0;    // the messages counted by the waits so far
    bool m_allowed = false;
    bool m_hadScript = false;
};

} // namespace testsupport
