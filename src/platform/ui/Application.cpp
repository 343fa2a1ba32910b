#include "platform/ui/Application.h"

#include "platform/ui/MsgBox.h"

#include <QDebug>

namespace ui {
namespace {

std::function<void()> &recovery()
{
    static std::function<void()> value;
    return value;
}

} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    // The last guard, for a procedure connected without ui::guarded. The
    // event is dropped; the loop (and any modal loop it runs inside) goes on
    // with the next one.
    return guardedOr(false, [&] { return QApplication::notify(receiver, event); });
}

void Application::setErrorRecovery(std::function<void()> recover)
{
    recovery() = std::move(recover);
}

QString Application::escapedErrorText(const VbError &error)
{
    return QStringLiteral("実行時エラー '%1':\r\n\r\n").arg(error.number()) + error.description();
}

QString Application::escapedErrorText(const std::exception &error)
{
    return QStringLiteral("実行時エラー:\r\n\r\n") + QString::fromLocal8Bit(error.what());
}

void Application::reportEscapedError(const QString &text)
{
    qWarning().noquote() << "error escaped an event handler:" << text;
    if (const std::function<void()> &recover = recovery()) {
        // A recovery that fails itself must not hide the report.
        try {
            recover();
        } catch (const std::exception &) {
        }
    }
    MsgBox(text, vbOKOnly | vbCritical);
}

} // namespace ui
