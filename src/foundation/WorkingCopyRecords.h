// The records of the settings file that name the working databases of the
// program's windows, for crash recovery (clsINIFile's DocumentTempFileName(n)
// and DocumentFileName(n) keys). Several windows, in several processes, share
// them: each window records its own working database in a record of its own
// and clears only that one. Every change that depends on what the records
// hold (which record is free, whether a record is still the window's) is one
// step under the settings file's lock, so that two windows never take the
// same record and a window never clears one another window took meanwhile.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class WorkingCopyRecords
{
public:
    struct Record
    {
        QString working; // the working database's path; empty while free
        QString project; // the project file open on it; empty when none
    };

    WorkingCopyRecords();
    explicit WorkingCopyRecords(const QString &iniFilePath);

    // Records 1 .. n as the file holds them now.
    std::vector<Record> List() const;

    // The record a working database is written into: the one that names it
    // already (one taken over from a crashed run), else `preferred` when it
    // is free, else the first free one, else a new one at the end. A record
    // that names a file that is gone is not free: its window may be between
    // deleting one working database and clearing its record.
    struct Picked
    {
        int32_t record = 0;
        bool stored = false; // false: the file could not be written
    };
    Picked Pick(const QString &working, int32_t preferred) const;
    // Clears the record (both keys) while it names `working`; nothing when it
    // names another (it was taken by another window).
    void Forget(int32_t record, const QString &working) const;
    // Whether the record names `working`.
    bool Owns(int32_t record, const QString &working) const;
    // Sets the record's project while it names `working`.
    void SetProject(int32_t record, const QString &working, const QString &project) const;

private:
    QString m_iniFilePath;
};
