// A TMPDIR of a test's own, for the rules of the working folder: a fresh
// folder under /tmp with the mode a case asks for, set as TMPDIR while the
// object lives, and removed with all that was made in it when it ends.
#pragma once

#include "ScopedEnv.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <optional>

#include <stdlib.h>
#include <sys/stat.h>

class ScopedTmpdir
{
public:
    // `name` tells the folder apart in /tmp; made() says whether it was made.
    ScopedTmpdir(const char *name, mode_t mode) : m_path(QByteArray("/tmp/zel-") + name + "-XXXXXX")
    {
        if (!::mkdtemp(m_path.data()) || ::chmod(m_path.constData(), mode) != 0) {
            m_path.clear();
            return;
        }
        m_env.emplace("TMPDIR", &m_path);
    }
    ~ScopedTmpdir()
    {
        m_env.reset();
        if (!m_path.isEmpty())
            QDir(path()).removeRecursively();
    }
    ScopedTmpdir(const ScopedTmpdir &) = delete;
    ScopedTmpdir &operator=(const ScopedTmpdir &) = delete;

    bool made() const { return !m_path.isEmpty(); }
    QString path() const { return QFile::decodeName(m_path); }
    const QByteArray &encoded() const { return m_path; }

private:
    QByteArray m_path;
    std::optional<ScopedEnv> m_env;
};
