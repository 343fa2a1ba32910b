// Collects the warnings Qt logs (qWarning and worse) while it lives, from
// any thread, instead of writing them out: for the tests that show what the
// program logs, or that it logs nothing.
#pragma once

#include <QStringList>
#include <QtGlobal>

#include <mutex>
#include <utility>

class QtWarnings
{
public:
    QtWarnings() { m_previous = qInstallMessageHandler(&QtWarnings::handle); }
    ~QtWarnings()
    {
        qInstallMessageHandler(m_previous);
        take();
    }
    QtWarnings(const QtWarnings &) = delete;
    QtWarnings &operator=(const QtWarnings &) = delete;

    // The warnings logged since the last take, in order.
    static QStringList take()
    {
        const std::lock_guard lock(mutex());
        return std::exchange(list(), {});
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtDebugMsg || type == QtInfoMsg)
            return;
        const std::lock_guard lock(mutex());
        list() << message;
    }
    static QStringList &list()
    {
        static QStringList messages;
        return messages;
    }
    static std::mutex &mutex()
    {
        static std::mutex m;
        return m;
    }
    QtMessageHandler m_previous = nullptr;
};
