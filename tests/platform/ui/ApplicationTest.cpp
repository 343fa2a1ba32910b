// The error guard of event procedures: an error escaping a procedure that Qt
// calls is reported where the procedure is entered, so that it never passes
// through Qt's frames, and the procedure gets the signal's arguments as it
// takes them.
#include "platform/ui/Application.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptGuard.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>

namespace {

ui::script::FailureHandler failTest()
{
    return [](const QString &message) { ADD_FAILURE() << message.toStdString(); };
}

// A control event whose handler answers through an argument, as the grid's
// key events do.
class KeyEvents : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void KeyDown(int16_t &KeyCode, int16_t Shift);
};

// Without the guard at the procedure, the error leaves click() (and, from a
// real click, Qt's event delivery); without the recovery first, the box
// shows over the busy pointer and half-written status the command left.
TEST(Application, AnErrorEscapingAGuardedProcedureIsReportedWhereItIsEntered)
{
    struct Case
    {
        const char *name;
        std::function<void()> fail;
        QString prompt;
    };
    const Case cases[] = {
        {"a run-time error", [] { throw VbError(VbErr::ObjectNotSet); },
         QStringLiteral("実行時エラー '91':\r\n\r\n") + VbError(VbErr::ObjectNotSet).description()},
        {"any other exception", [] { throw std::runtime_error("bad"); },
         QStringLiteral("実行時エラー:\r\n\r\nbad")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScriptGuard script(failTest());
        script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("実行時エラー")));
        int shownAtRecovery = -1;
        ui::Application::setErrorRecovery([&] { shownAtRecovery = int(ui::script::shown().size()); });
        QPushButton button;
        bool after = false;
        QObject::connect(&button, &QPushButton::clicked, &button, ui::guarded(c.fail));
        QObject::connect(&button, &QPushButton::clicked, &button, [&] { after = true; });

        EXPECT_NO_THROW(button.click());
        ui::Application::setErrorRecovery({});

        EXPECT_TRUE(after) << "the signal goes on to its next handler";
        EXPECT_EQ(shownAtRecovery, 0) << "the recovery runs before the box";
        ASSERT_EQ(script.shown().size(), 1u);
        const ui::Shown box = script.shown().at(0);
        EXPECT_EQ(box.prompt, c.prompt);
        EXPECT_EQ(box.icon(), ui::vbCritical);
        EXPECT_EQ(box.buttonSet(), ui::vbOKOnly);
    }
}

// Without this, a recovery that failed itself was passed over in silence:
// the box reported the first error alone, and the window could stay busy or
// half restored without the user knowing why.
TEST(Application, ARecoveryThatFailsIsReportedWithTheError)
{
    const struct
    {
        const char *name;
        std::function<void()> recovery;
        QString failure;
    } cases[] = {
        {"a run-time error", [] { throw VbError(VbErr::ObjectNotSet); },
         QStringLiteral("実行時エラー '91':\r\n\r\n") + VbError(VbErr::ObjectNotSet).description()},
        {"any other exception", [] { throw std::runtime_error("lost"); },
         QStringLiteral("実行時エラー:\r\n\r\nlost")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScriptGuard script(failTest());
        script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("実行時エラー")));
        ui::Application::setErrorRecovery(c.recovery);
        EXPECT_FALSE(ui::guarded([] { throw std::runtime_error("first"); })());
        ui::Application::setErrorRecovery({});

        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown().at(0).prompt,
                  QStringLiteral("実行時エラー:\r\n\r\nfirst\r\n\r\n画面を元に戻す処理でもエラーが発生しました。\r\n") +
                      c.failure);
    }
}

// Catches a guard that copies a by-reference argument (the handler's answer
// would be lost) or that cannot be connected to a signal with more arguments
// than its procedure takes.
TEST(Application, AGuardedProcedureTakesTheSignalsArgumentsAsItsOwn)
{
    KeyEvents events;
    int16_t seenShift = -1;
    int calls = 0;
    QObject::connect(&events, &KeyEvents::KeyDown, &events, ui::guarded([&](int16_t &KeyCode, int16_t Shift) {
                         seenShift = Shift;
                         KeyCode = 0;
                     }));
    QObject::connect(&events, &KeyEvents::KeyDown, &events, ui::guarded([&] { ++calls; }));

    int16_t key = 13;
    Q_EMIT events.KeyDown(key, 2);

    EXPECT_EQ(key, 0);
    EXPECT_EQ(seenShift, 2);
    EXPECT_EQ(calls, 1);
}

// A window whose close box and key filter run a procedure of ours, in the
// form the windows use for the handlers Qt calls directly.
class HandlerWindow : public QWidget
{
public:
    std::function<bool()> procedure;

    void closeEvent(QCloseEvent *event) override
    {
        ui::guardedClose(event, [&] {
            if (procedure())
                event->accept();
            else
                event->ignore();
        });
    }

    bool eventFilter(QObject *, QEvent *) override
    {
        return ui::guardedOr(true, [&] { return procedure(); });
    }
};

// The events go straight to the handlers, past the application object's
// last guard: an error a handler let out would reach the test. After an
// error the window stays open and the event counts as consumed; without
// one, the handler's own answer stands.
TEST(Application, AHandlerQtCallsDirectlyAnswersItsSafeOutcomeAfterAnError)
{
    struct Case
    {
        const char *name;
        std::function<bool()> procedure;
        size_t boxes;
        bool closed;
        bool consumed;
    };
    const Case cases[] = {
        {"a run-time error", []() -> bool { throw VbError(VbErr::ObjectNotSet); }, 2, false, true},
        {"any other exception", []() -> bool { throw std::runtime_error("bad"); }, 2, false, true},
        {"no error, the handler lets the event pass", [] { return true; }, 0, true, true},
        {"no error, the handler keeps the window", [] { return false; }, 0, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScriptGuard script(failTest());
        for (size_t i = 0; i < c.boxes; ++i)
            script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("実行時エラー")));
        HandlerWindow window;
        window.procedure = c.procedure;
        QObject *target = &window;

        QCloseEvent close;
        EXPECT_NO_THROW(target->event(&close));
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
        bool consumed = false;
        EXPECT_NO_THROW(consumed = target->eventFilter(target, &key));

        EXPECT_EQ(close.isAccepted(), c.closed);
        EXPECT_EQ(consumed, c.consumed);
        EXPECT_EQ(script.shown().size(), c.boxes);
    }
}

} // namespace

#include "ApplicationTest.moc"
