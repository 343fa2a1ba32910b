// A real X display with a window manager, for tests of what reaches the
// screen and of what a window manager does to windows: an Xvfb server of a
// set size with openbox managing it, for as long as the object lives.
#pragma once

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class XDesktop
{
public:
    // Waits for the server and the window manager at most `hangGuard`
    // milliseconds each: a guard against a hang, not a measure of speed.
    explicit XDesktop(QSize size = QSize(800, 600), int hangGuard = 60000)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) {
            m_lacking = QStringLiteral("Xvfb or openbox is not installed");
            return;
        }
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!m_server.waitForReadyRead(hangGuard)) {
            m_lacking = QStringLiteral("Xvfb did not start");
            return;
        }
        m_display = QStringLiteral(":") + QString::fromLatin1(m_server.readLine().trimmed());
        // openbox runs its start-up command once it manages the display.
        const QString managing = m_folder.filePath(QStringLiteral("managing"));
        m_manager.setProcessEnvironment(environment());
        m_manager.start(QStringLiteral("openbox"),
                        {QStringLiteral("--startup"), QStringLiteral("touch ") + managing});
        const QDeadlineTimer guard(hangGuard);
        while (!QFile::exists(managing) && !guard.hasExpired() && m_manager.state() != QProcess::NotRunning)
            m_manager.waitForFinished(10);
        if (!QFile::exists(managing))
            m_lacking = QStringLiteral("openbox did not start");
    }
    ~XDesktop()
    {
        for (QProcess *p : {&m_manager, &m_server}) {
            p->kill();
            p->waitForFinished(30000);
        }
    }
    XDesktop(const XDesktop &) = delete;
    XDesktop &operator=(const XDesktop &) = delete;

    // Empty when the desktop runs; else what it lacks.
    const QString &lacking() const { return m_lacking; }
    const QString &display() const { return m_display; }

    // The environment of a program shown on this display.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // No session bus: the programs do not try to start one for the display.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
        return env;
    }

private:
    QTemporaryDir m_folder;
    QProcess m_server;
    QProcess m_manager;
    QString m_display;
    QString m_lacking;
};

} // namespace testsupport
