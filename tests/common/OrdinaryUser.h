// A child process that runs as an ordinary user: the superuser passes every
// permission check, so a test of what a user may not do (a read-only folder,
// a file another user made) runs its body as the user "nobody" when the test
// runs as the superuser, and as the test's own user otherwise.
#pragma once

#include "common/FileSizeLimit.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdlib>
#include <functional>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

// The user and group "nobody".
inline constexpr uid_t kOrdinaryUser = 65534;

// Runs body as testsupport::inChildProcess does, as the ordinary user when
// the test is the superuser; 99 when the child cannot become that user.
inline int inChildProcessAsOrdinaryUser(const std::function<int()> &body)
{
    return inChildProcess([&] {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kOrdinaryUser) != 0 || ::setuid(kOrdinaryUser) != 0))
            return 99;
        return body();
    });
}

// A fresh folder that the user of inChildProcessAsOrdinaryUser owns and can
// reach: under /tmp, since the test's private home admits its own user
// alone. Ends with "/"; the caller removes it.
inline QString makeOrdinaryUsersFolder(const QString &name)
{
    QByteArray pattern = QByteArray("/tmp/zel-") + QFile::encodeName(name) + "-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return {};
    ::chmod(pattern.constData(), 0755);
    if (::geteuid() == 0 && ::chown(pattern.constData(), kOrdinaryUser, kOrdinaryUser) != 0)
        return {};
    return QFile::decodeName(pattern) + QLatin1Char('/');
}

} // namespace testsupport
