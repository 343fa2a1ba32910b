/*
 * Turns numbered pairs of keys in the settings file into a list of records, and changes them one
 * record at a time. Reading goes through recordsIn, which builds the list from a single snapshot.
 * Each change hands ChangePrivateProfile a callback that rebuilds the list from the snapshot it is
 * given, decides there, and returns the keys to write. No list is kept between calls; the object
 * holds just the file's path.
 */
#include "foundation/WorkingCopyRecords.h"

#include "foundation/clsINIFile.h"
#include "foundation/modPublic.h"
#include "platform/win32/Profile.h"

namespace {

const QString kMain = QStringLiteral("Main");
const QString kWorking = QStringLiteral("DocumentTempFileName");
const QString kProject = QStringLiteral("DocumentFileName");

// The records as one snapshot of the file holds them.
std::vector<WorkingCopyRecords::Record> recordsIn(const win32::ProfileSnapshot &settings)
{
    std::vector<WorkingCopyRecords::Record> records;
    // A record once made keeps its keys, so the records are the numbers up
    // to the first that has no working-database key.
    for (int32_t n = 1;; ++n) {
        // An absent key ends the list, while a key holding an empty path is a free record and does
        // not. With keys 1, 2 and 4 present, the result is two records.
        const std::optional<QString> working = settings.Value(kMain, clsINIFile::RecordKey(kWorking, n));
        if (!working)
            return records;
        records.push_back(
            {clsINIFile::PathOfStored(*working),
             clsINIFile::PathOfStored(
                 settings.Value(kMain, clsINIFile::RecordKey(kProject, n)).value_or(QString()))});
    }
}

// Record numbers start at 1, so record n is element n - 1. An empty path matches nothing, which
// keeps a free record from counting as owned.
bool names(const std::vector<WorkingCopyRecords::Record> &records, int32_t record, const QString &working)
{
    return record >= 1 && record <= int32_t(records.size()) && !working.isEmpty() &&
           records[size_t(record - 1)].working == working;
}

win32::ProfileWrite recordWrite(const QString &key, int32_t record, const QString &path)
{
    return {kMain, clsINIFile::RecordKey(key, record), clsINIFile::StoredPath(path)};
}

} // namespace

// The path is copied here, so a later change of IniFilePath does not reach an existing object.
WorkingCopyRecords::WorkingCopyRecords() : WorkingCopyRecords(modPublic::IniFilePath) {}

WorkingCopyRecords::WorkingCopyRecords(const QString &iniFilePath) : m_iniFilePath(iniFilePath) {}

std::vector<WorkingCopyRecords::Record> WorkingCopyRecords::List() const
{
    return recordsIn(win32::ProfileSnapshot::Read(m_iniFilePath));
}

WorkingCopyRecords::Picked WorkingCopyRecords::Pick(const QString &working, int32_t preferred) const
{
    Picked picked;
    picked.stored = win32::ChangePrivateProfile(m_iniFilePath, [&](const win32::ProfileSnapshot &settings) {
        const std::vector<Record> records = recordsIn(settings);
        const auto count = int32_t(records.size());
        const auto isFree = [&](int32_t n) {
            return n >= 1 && n <= count && records[size_t(n - 1)].working.isEmpty();
        };
        // 0 means "not found yet" to each step below. With records A, empty, B: picking for B
        // gives 3, for C with 3 preferred gives 2, since 3 is taken.
        picked.record = 0;
        for (int32_t n = 1; n <= count && picked.record == 0; ++n)
            if (records[size_t(n - 1)].working == working)
                picked.record = n;
        if (picked.record == 0 && isFree(preferred))
            picked.record = preferred;
        for (int32_t n = 1; n <= count && picked.record == 0; ++n)
            if (isFree(n))
                picked.record = n;
        // Numbering on from the last record leaves no gap, at which recordsIn would stop.
        if (picked.record == 0)
            picked.record = count + 1;
        return std::vector<win32::ProfileWrite>{recordWrite(kWorking, picked.record, working)};
    });
    // A file that cannot be written was not read either: the record the
    // window asks for is the one it keeps trying.
    if (picked.record == 0)
        picked.record = preferred > 0 ? preferred : 1;
    return picked;
}

void WorkingCopyRecords::Forget(int32_t record, const QString &working) const
{
    win32::ChangePrivateProfile(m_iniFilePath, [&](const win32::ProfileSnapshot &settings) {
        std::vector<win32::ProfileWrite> writes;
        // Both keys are written empty rather than left out, so the records after this one stay
        // reachable.
        if (names(recordsIn(settings), record, working))
            writes = {recordWrite(kWorking, record, QString()), recordWrite(kProject, record, QString())};
        return writes;
    });
}

bool WorkingCopyRecords::Owns(int32_t record, const QString &working) const
{
    // The answer holds for the moment of reading; Forget and SetProject therefore test again
    // inside their own change.
    return names(List(), record, working);
}

void WorkingCopyRecords::SetProject(int32_t record, const QString &working, const QString &project) const
{
    win32::ChangePrivateProfile(m_iniFilePath, [&](const win32::ProfileSnapshot &settings) {
        std::vector<win32::ProfileWrite> writes;
        if (names(recordsIn(settings), record, working))
            writes = {recordWrite(kProject, record, project)};
        return writes;
    });
}
