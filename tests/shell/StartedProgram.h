// The real program (build/src/app/zel) started as a user starts it, in the
// test's home, with the test's settings file and temporary folder; killed
// when the object ends, as a crash ends it.
#pragma once

#include "shell/modMain.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <csignal>
#include <functional>

#include <sys/types.h>

namespace shelltest {

class StartedProgram
{
public:
    StartedProgram(const QString &programFolder, const QStringList &arguments,
                   const std::function<void(QProcess &)> &prepare = {})
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // What the start needs beyond the test's own: another environment,
        // another user.
        if (prepare)
            prepare(m_process);
        m_process.start(programFolder + QStringLiteral("zel"), arguments);
        m_process.waitForStarted(30000);
    }
    ~StartedProgram() { kill(); }
    StartedProgram(const StartedProgram &) = delete;
    StartedProgram &operator=(const StartedProgram &) = delete;

    // Kills it, as a crash ends it.
    void kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(30000);
    }

    // What it has written since the last call. The pipe is read here: the
    // test's waits run no event loop that would read it.
    QString output()
    {
        m_process.waitForReadyRead(0);
        return QString::fromLocal8Bit(m_process.readAll());
    }

    bool isRunning() const { return m_process.state() == QProcess::Running; }

    // Waits up to a minute for it to end by itself (a start that handed its
    // file to a running window); false when it still runs.
    bool ends()
    {
        return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(60000);
    }

    // Whether it still runs, else how it ended, for a failure's message.
    QString state() const
    {
        if (m_process.state() != QProcess::NotRunning)
            return QStringLiteral("running");
        return QStringLiteral("ended (%1 %2)")
            .arg(m_process.exitStatus() == QProcess::CrashExit ? QStringLiteral("by signal")
                                                               : QStringLiteral("with"))
            .arg(m_process.exitCode());
    }

    // The most memory it has held so far, in MiB (its peak resident size).
    qint64 peakMemoryMiB() const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
        return -1;
    }

    // Waits up to a minute for `read` to give `expected`; what it gave last.
    template <typename Read> static auto eventually(Read read, const decltype(read()) &expected)
    {
        const QDeadlineTimer deadline(60000);
        auto value = read();
        while (value != expected && !deadline.hasExpired()) {
            QThread::msleep(100);
            value = read();
        }
        return value;
    }

    // Stops it where it is (SIGSTOP), whatever it holds, as a machine too
    // busy to run it does; true once it is stopped.
    bool stopHere()
    {
        const pid_t pid = pid_t(m_process.processId());
        ::kill(pid, SIGSTOP);
        return eventually([pid] { return isStopped(pid); }, true);
    }
    // SIGCONT lets it go on: what happened meanwhile reaches it at once.
    void resume() { ::kill(pid_t(m_process.processId()), SIGCONT); }

    // Whether every thread of the process is stopped: the state letter of
    // each /proc/<pid>/task/<tid>/stat, after the name in brackets. The
    // threads stop one by one; a thread that still ran after the first had
    // stopped could take a lock the test lets go meanwhile.
    static bool isStopped(pid_t pid)
    {
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
        const QStringList threads = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (threads.isEmpty())
            return false;
        for (const QString &thread : threads) {
            QFile stat(tasks.filePath(thread) + QStringLiteral("/stat"));
            if (!stat.open(QIODevice::ReadOnly))
                return false;
            const QByteArray text = stat.readAll();
            const qsizetype name = text.lastIndexOf(')');
            if (name < 0 || text.mid(name + 2, 1) != "T")
                return false;
        }
        return true;
    }

    // The hand-over channel the program itself uses.
    static QString channel()
    {
        return modMain::HandOverServerName(modMain::AppTitle() + QStringLiteral("|frmMain"));
    }

protected:
    QProcess m_process;
};

} // namespace shelltest
