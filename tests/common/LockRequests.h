// What the kernel's list of locks shows of the requests that wait for a lock
// on a file: a test learns that a process has come to wait for a lock it
// holds, without guessing how long that takes.
#pragma once

#include "platform/win32/Files.h"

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

} // namespace testsupport
