// Commits that fail on demand, as on a full or failing disk: while `failing`
// is set, the engine refuses every commit of the databases opened while the
// object lives and rolls their transaction back. The disk can also fill in
// the middle of an operation: a number of commits pass first, every later
// one is refused. While `statementsFailing`
// is set, every statement of those databases stops with an error instead,
// reads as well as writes, as on a disk that no longer answers; a refused
// commit can also leave them so (After::NothingAnswers). Statements can
// also stop only for the databases in one folder, as on the one disk of
// that folder that no longer answers while the others do. Nothing of the
// program is changed for it: the engine calls hooks on each of its
// connections. When the object ends, commits and statements succeed again
// and no later connection gets the hooks.
#pragma once

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

class ScopedFailingCommits
{
public:
    // What a refused commit leaves behind.
    enum class After { DiskAnswers, NothingAnswers };

    ScopedFailingCommits() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&install)); }
    // The same for an open project too: its database, whose connection was
    // made before the hooks, is closed and opened again, and its caches
    // read anew.
    template <class Project> explicit ScopedFailingCommits(Project &project) : ScopedFailingCommits()
    {
        const QString path = project.Database()->Name();
        project.CloseDatabase();
        project.OpenDatabase(path);
        project.RebuildCaches();
    }
    ~ScopedFailingCommits()
    {
        failing() = false;
        passing() = 0;
        statementsFailing() = false;
        failingFolder().clear();
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&install));
    }
    ScopedFailingCommits(const ScopedFailingCommits &) = delete;
    ScopedFailingCommits &operator=(const ScopedFailingCommits &) = delete;

    void setFailing(bool on, After after = After::DiskAnswers)
    {
        failing() = on;
        stopAfterRefusal() = after == After::NothingAnswers;
        passing() = 0;
    }
    // The next `commits` commits are stored, every one after them is
    // refused (until setFailing(false)).
    void setFailingAfter(int commits)
    {
        setFailing(true);
        passing() = commits;
    }
    // `folder` (ending with "/"): only the databases whose file lies in it
    // stop; empty: all of them.
    void setStatementsFailing(bool on, const QString &folder = QString())
    {
        statementsFailing() = on;
        failingFolder() = folder.toUtf8();
    }

private:
    static bool &failing()
    {
        static bool value = false;
        return value;
    }
    static int &passing()
    {
        static int value = 0;
        return value;
    }
    static bool &stopAfterRefusal()
    {
        static bool value = false;
        return value;
    }
    static bool &statementsFailing()
    {
        static bool value = false;
        return value;
    }
    static int refuse(void *)
    {
        if (!failing())
            return 0;
        if (passing() > 0) {
            --passing();
            return 0;
        }
        if (stopAfterRefusal())
            statementsFailing() = true;
        return 1;
    }
    static QByteArray &failingFolder()
    {
        static QByteArray value;
        return value;
    }
    static int interrupt(void *db)
    {
        if (!statementsFailing())
            return 0;
        if (failingFolder().isEmpty())
            return 1;
        const char *file = sqlite3_db_filename(static_cast<sqlite3 *>(db), "main");
        return file && QByteArray(file).startsWith(failingFolder()) ? 1 : 0;
    }
    static int install(sqlite3 *db, const char **, const sqlite3_api_routines *)
    {
        sqlite3_commit_hook(db, &refuse, nullptr);
        sqlite3_progress_handler(db, 1, &interrupt, db);
        return SQLITE_OK;
    }
};
