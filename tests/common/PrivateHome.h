// A private, empty home for a test or benchmark process: HOME, the XDG
// folders, TMPDIR and the print system's socket point into temporary folders
// that live as long as the object, so a run never reads or writes a real
// user's settings and runs cannot see each other's files or sockets.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

class PrivateHome
{
public:
    // `prefix` names the folder in the system's temporary folder.
    explicit PrivateHome(const QString &prefix)
        : m_dir(QDir::tempPath() + QLatin1Char('/') + prefix + QStringLiteral("-XXXXXX")),
          // The runtime folder holds sockets, whose address takes at most
          // 107 bytes of path: it lies in /tmp, however deep the temporary
          // folder is. It is made for the user alone, as a session's is.
          // A process that a test started (a child of the test binary, or
          // one of its children) makes its own inside the first process's,
          // so that a child killed by its test leaves nothing behind in /tmp.
          m_runtime(runtimeParent() + prefix + QStringLiteral("-run-XXXXXX"))
    {
        if (!isValid())
            return;
        const QByteArray home = QFile::encodeName(m_dir.path());
        ::setenv("HOME", home.constData(), 1);
        ::setenv("XDG_CONFIG_HOME", (home + "/.config").constData(), 1);
        ::setenv("XDG_DATA_HOME", (home + "/.local/share").constData(), 1);
        ::setenv("TMPDIR", (home + "/tmp").constData(), 1);
        const QByteArray runtime = QFile::encodeName(m_runtime.path());
        ::setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);
        if (!qEnvironmentVariableIsSet(kRuntimeRoot))
            ::setenv(kRuntimeRoot, runtime.constData(), 1);
        // The print system is asked at a socket of the run's own, where no
        // scheduler listens unless a test starts one: a run never sees (or
        // prints on) the machine's printers.
        ::setenv("CUPS_SERVER", (runtime + "/cups.sock").constData(), 1);
        QDir(m_dir.path()).mkpath(QStringLiteral(".config"));
        // The temporary folder is the user's alone, as a working folder
        // must be.
        QDir(m_dir.path()).mkpath(QStringLiteral("tmp"));
        ::chmod((home + "/tmp").constData(), 0700);
    }

    bool isValid() const { return m_dir.isValid() && m_runtime.isValid(); }
    // Leaves the home in place after the run, to look at what it wrote.
    void keep() { m_dir.setAutoRemove(false); }

private:
    // The first process's runtime folder, which the processes it starts
    // make theirs in: one level deep, however deep they are started, as a
    // socket's address must stay short.
    static constexpr const char *kRuntimeRoot = "ZEL_TEST_RUNTIME_ROOT";

    // The folder to make the runtime folder in: the first process's, when
    // this process may write there (a child run as another user may not),
    // else /tmp.
    static QString runtimeParent()
    {
        const QByteArray root = qgetenv(kRuntimeRoot);
        if (root.isEmpty() || ::access(root.constData(), W_OK | X_OK) != 0)
            return QStringLiteral("/tmp/");
        return QFile::decodeName(root) + QLatin1Char('/');
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_runtime;
};
