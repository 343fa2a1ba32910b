// What the kernel's list of locks shows of the requests that wait for a lock
// on a file: a test learns that a process has come to wait for a lock it
// holds, without guessing how long that takes.
#pragma once

#include "platform/win32/Files.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>

#include <sys/stat.h>

namespace testsupport {

// The number of requests that wait for a lock on the file at path; -1 when
// it cannot be told.
inline int waitingLockRequests(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    const auto entries = win32::LocksOn(st);
    if (!entries)
        return -1;
    return int(std::count_if(entries->begin(), entries->end(),
                             [](const win32::FileLock &entry) { return !entry.granted; }));
}

// The number of this process's descriptors open on the file at path: a
// thread of the program that waits in the kernel for a lock on it keeps one
// open until its wait has ended (it got the lock, or failed).
inline int descriptorsOpenOn(const QString &path)
{
    struct stat file;
    if (::stat(QFile::encodeName(path).constData(), &file) != 0)
        return 0;
    int open = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat st;
        if (::stat(QFile::encodeName(fds.filePath(fd)).constData(), &st) == 0 && st.st_dev == file.st_dev &&
            st.st_ino == file.st_ino)
            ++open;
    }
    return open;
}

} // namespace testsupport
