#include "platform/ui/Application.h"

#include "platform/ui/EntryPolicy.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/PaintingWhileWaiting.h"
#include "platform/ui/ScreenFit.h"

#include <QDebug>

#include <csignal>

namespace ui {
namespace {

std::function<void()> &recovery()
{
    static std::function<void()> value;
    return value;
}

} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    // A write beyond the file-size limit of the process (ulimit -f) ends the
    // program by this signal, unsaved work and all, without a word. Ignored,
    // the write fails instead, and the program tells the user that the file
    // grew beyond what the process may write. (Programs started from here inherit this; they see the same
    // failed write instead of being ended.)
    std::signal(SIGXFSZ, SIG_IGN);
    // Every box of every window, made now or later, takes only what typing
    // could put into it.
    installEntryPolicy(this);
    // Every window, however it is opened, is fitted to its screen as it is
    // shown.
    installScreenFit(this);
    // A wait for what another window of the program holds (the settings
    // file's lock) keeps the windows painted.
    installPaintingWhileWaiting();
}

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
    if (const auto *told = dynamic_cast<const ToldError *>(&error))
        return told->told();
    return QStringLiteral("実行時エラー '%1':\r\n\r\n").arg(error.number()) + error.description();
}

QString Application::escapedErrorText(const std::exception &error)
{
    return QStringLiteral("実行時エラー:\r\n\r\n") + QString::fromLocal8Bit(error.what());
}

void Application::reportEscapedError(const QString &text)
{
    qWarning().noquote() << "error escaped an event handler:" << text;
    QString shown = text;
    if (const std::function<void()> &recover = recovery()) {
        // A recovery that fails itself must not hide the report; the user
        // is told of it too, since the window may then not be as it was.
        QString failure;
        try {
            recover();
        } catch (const VbError &error) {
            failure = escapedErrorText(error);
        } catch (const std::exception &error) {
            failure = escapedErrorText(error);
        }
        if (!failure.isEmpty()) {
            qWarning().noquote() << "the recovery after the error failed:" << failure;
            shown += QStringLiteral("\r\n\r\n画面を元に戻す処理でもエラーが発生しました。\r\n") + failure;
        }
    }
    MsgBox(shown, vbOKOnly | vbCritical);
}

} // namespace ui
