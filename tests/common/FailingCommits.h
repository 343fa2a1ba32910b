// Commits that fail on demand, as on a full or failing disk: while `failing`
// is set, the engine refuses every commit of the databases opened while the
// object lives and rolls their transaction back. While `statementsFailing`
// is set, every statement of those databases stops with an error instead,
// reads as well as writes, as on a disk that no longer answers; a refused
// commit can also leave them so (After::NothingAnswers). Nothing of the
// program is changed for it: the engine calls hooks on each of its
// connections. When the object ends, commits and statements succeed again
// and no later connection gets the hooks.
#pragma once

#include <sqlite3.h>

class ScopedFailingCommits
{
public:
    // What a refused commit leaves behind.
    enum class After { DiskAnswers, NothingAnswers };

    ScopedFailingCommits() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&install)); }
    ~ScopedFailingCommits()
    {
        failing() = false;
        statementsFailing() = false;
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&install));
    }
    ScopedFailingCommits(const ScopedFailingCommits &) = delete;
    ScopedFailingCommits &operator=(const ScopedFailingCommits &) = delete;

    void setFailing(bool on, After after = After::DiskAnswers)
    {
        failing() = on;
        stopAfterRefusal() = after == After::NothingAnswers;
    }
    void setStatementsFailing(bool on) { statementsFailing() = on; }

private:
    static bool &failing()
    {
        static bool value = false;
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
        if (stopAfterRefusal())
            statementsFailing() = true;
        return 1;
    }
    static int interrupt(void *) { return statementsFailing() ? 1 : 0; }
    static int install(sqlite3 *db, const char **, const sqlite3_api_routines *)
    {
        sqlite3_commit_hook(db, &refuse, nullptr);
        sqlite3_progress_handler(db, 1, &interrupt, nullptr);
        return SQLITE_OK;
    }
};
