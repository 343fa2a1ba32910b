// What the kernel's list of locks shows of the requests that wait for a lock
// on a file: a test learns that a process has come to wait for a lock it
// holds, without guessing how long that takes.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <cstdio>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace testsupport {

// The number of requests that wait for a lock on the file at path; -1 when
// it cannot be told.
inline int waitingLockRequests(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    char key[64];
    std::snprintf(key, sizeof key, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return -1;
    int waiting = 0;
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.contains("->") && fields.contains(key))
            ++waiting;
    }
    return waiting;
}

} // namespace testsupport
