// The program's application object and the error guard of its event
// procedures. An error that escapes an event procedure (a menu command, a
// button, a key, a timer) is reported in a message box with its number and
// text, what the stopped command left behind is put back, and the event loop
// goes on. The open project stays as it was: every write before the error is
// committed in its working database, so nothing is lost and the user can
// save.
//
// The error is caught where Qt calls our procedure, by wrapping it with
// ui::guarded when it is connected:
//
//     connect(cmdOK, &QPushButton::clicked, this, ui::guarded([this] { cmdOK_Click(); }));
//
// An event handler that Qt calls directly (closeEvent, eventFilter, ...)
// runs its body the same way, and answers Qt with the safe outcome when the
// body stopped: a window stays open, an event counts as consumed.
//
//     ui::guardedClose(event, [&] { ... });
//     return ui::guardedOr(true, [&] { ...; return consumed; });
//
// Qt's own frames (event delivery, signal emission) are built without
// exception support: an exception passing through them skips their clean-up
// and leaves what they hold allocated, or worse. The application object's
// notify keeps a last guard for a procedure that was connected bare.
#pragma once

#include "platform/ToldError.h"
#include "platform/VbError.h"

#include <QApplication>
#include <QCloseEvent>
#include <QString>

#include <exception>
#include <functional>
#include <utility>

namespace ui {

class Application : public QApplication
{
    Q_OBJECT

public:
    // Also makes a write beyond the process's file-size limit fail with an
    // error rather than end the program, and installs the placement rule
    // every window passes as it is shown (ScreenFit.h) and the painting of
    // the windows while the program waits (PaintingWhileWaiting.h).
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Runs after an error escaped and before it is reported: the window
    // that owns the pointer, the status text and the progress bar puts them
    // back. The shell installs it once; nothing runs while none is set.
    static void setErrorRecovery(std::function<void()> recovery);

    // What the message box says: "実行時エラー '91':", an empty line and
    // the error's text; for a ToldError, its own words.
    static QString escapedErrorText(const VbError &error);
    static QString escapedErrorText(const std::exception &error);

    // Puts back what the stopped procedure left behind and shows the
    // message box with `text`.
    static void reportEscapedError(const QString &text);
};

// An event procedure wrapped in the error guard. It takes exactly the
// arguments the procedure takes (references stay references, for the events
// whose handler answers through an argument), so Qt connects it to a signal
// as it would the procedure itself, dropping the signal's extra arguments.
// Calling it answers whether the procedure ran to its end.
template <typename Procedure> class Guarded
{
public:
    explicit Guarded(Procedure procedure) : m_procedure(std::move(procedure)) {}

    template <typename... Args>
    auto operator()(Args &&...args) const
        -> decltype(std::declval<const Procedure &>()(std::forward<Args>(args)...), bool())
    {
        try {
            m_procedure(std::forward<Args>(args)...);
            return true;
        } catch (const VbError &error) {
            Application::reportEscapedError(Application::escapedErrorText(error));
        } catch (const std::exception &error) {
            Application::reportEscapedError(Application::escapedErrorText(error));
        }
        return false;
    }

private:
    Procedure m_procedure;
};

template <typename Procedure> Guarded<std::decay_t<Procedure>> guarded(Procedure &&procedure)
{
    return Guarded<std::decay_t<Procedure>>(std::forward<Procedure>(procedure));
}

// Runs the body of a handler that answers Qt with a value (an event filter's
// "consumed") in the error guard: what the body returns, or `onError` when
// an error stopped it.
template <typename Result, typename Procedure> Result guardedOr(Result onError, Procedure &&procedure)
{
    Result result = onError;
    guarded([&] { result = procedure(); })();
    return result;
}

// Runs the body of a window's closeEvent in the error guard: when an error
// stopped it, the window stays open, whatever the body had answered.
template <typename Procedure> void guardedClose(QCloseEvent *event, Procedure &&procedure)
{
    if (!guarded(std::forward<Procedure>(procedure))())
        event->ignore();
}

} // namespace ui
