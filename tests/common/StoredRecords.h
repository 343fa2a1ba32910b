// Working-database records written into the settings file as a run of the
// program left them (a crash, another window, an older version), before a
// case: the program changes them only through WorkingCopyRecords.
#pragma once

#include "foundation/WorkingCopyRecords.h"
#include "foundation/clsINIFile.h"
#include "foundation/modPublic.h"
#include "platform/win32/Profile.h"

#include <vector>

namespace testsupport {

// Records 1 .. n as given; false when the file could not be written.
inline bool storeRecords(const std::vector<WorkingCopyRecords::Record> &records,
                         const QString &iniFilePath = modPublic::IniFilePath)
{
    std::vector<win32::ProfileWrite> writes;
    for (int32_t n = 1; n <= int32_t(records.size()); ++n) {
        const WorkingCopyRecords::Record &record = records[size_t(n - 1)];
        writes.push_back({QStringLiteral("Main"),
                          clsINIFile::RecordKey(QStringLiteral("DocumentTempFileName"), n),
                          clsINIFile::StoredPath(record.working)});
        writes.push_back({QStringLiteral("Main"),
                          clsINIFile::RecordKey(QStringLiteral("DocumentFileName"), n),
                          clsINIFile::StoredPath(record.project)});
    }
    return win32::WritePrivateProfileStrings(writes, iniFilePath);
}

} // namespace testsupport
