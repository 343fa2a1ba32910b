// Commits that fail on demand, as on a full or failing disk: while `failing`
// is set, the engine refuses every commit of the databases opened while the
// object lives and rolls their transaction back. Nothing of the program is
// changed for it: the engine calls a hook on each of its connections. When
// the object ends, commits succeed again and no later connection gets the
// hook.
#pragma once

#include <sqlite3.h>

class ScopedFailingCommits
{
public:
    ScopedFailingCommits() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&install)); }
    ~ScopedFailingCommits()
    {
        failing() = false;
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&install));
    }
    ScopedFailingCommits(const ScopedFailingCommits &) = delete;
    ScopedFailingCommits &operator=(const ScopedFailingCommits &) = delete;

    void setFailing(bool on) { failing() = on; }

private:
    static bool &failing()
    {
        static bool value = false;
        return value;
    }
    static int refuse(void *) { return failing() ? 1 : 0; }
    static int install(sqlite3 *db, const char **, const sqlite3_api_routines *)
    {
        sqlite3_commit_hook(db, &refuse, nullptr);
        return SQLITE_OK;
    }
};
