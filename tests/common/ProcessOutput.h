// The output of a started process read as the test goes: a child that says
// where it has come to, for the test to act then.
#pragma once

#include <QByteArray>
#include <QProcess>

namespace testsupport {

// Reads the process's output line by line until a line that begins with
// `start`; false when the process ends (or says nothing for a minute)
// without one.
inline bool waitForLine(QProcess &process, const QByteArray &start)
{
    for (;;) {
        while (process.canReadLine()) {
            if (process.readLine().startsWith(start))
                return true;
        }
        if (process.state() != QProcess::Running || !process.waitForReadyRead(60000))
            return false;
    }
}

} // namespace testsupport
