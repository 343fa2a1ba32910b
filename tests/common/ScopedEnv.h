// An environment variable set (or unset) while the object lives and put back
// as it was when it ends, so that a test changes it for itself alone.
#pragma once

#include <QByteArray>
#include <QtGlobal>

class ScopedEnv
{
public:
    // A null value unsets the variable.
    ScopedEnv(const char *name, const QByteArray *value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};
