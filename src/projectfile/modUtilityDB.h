// Moving whole tables between databases: copying one table with its
// definition, indexes and records, deleting a table, and resetting a record
// being added to the empty value of each of its fields. The databases are
// handles the caller owns and closes.
#pragma once

#include <QString>

namespace dao {
class Database;
class Recordset;
} // namespace dao

namespace modUtilityDB {

// Copies table TableName of Source into Dest under NewName (empty: the same
// name): fields with their attributes, defaults, sizes, types and zero-length
// permission, indexes with their Unique flag and field order (not their
// primary mark), and every record. True when copied, or when Dest already has
// a table of that name (then nothing is done). Any failure is reported in a
// message box and gives False; Dest may then hold the table, incomplete.
bool CopyTable(dao::Database &Source, dao::Database &Dest, const QString &TableName,
               const QString &NewName = {});

// Deletes a table. False after a failure (a missing table included), which has
// been reported in a message box.
bool DeleteTable(dao::Database &Db, const QString &TableName);

// Sets every field of the record being added or edited to the empty value of
// its type: False, the empty text, or 0 (the zero date for a date field).
void ClearRecordFields(dao::Recordset &Rs);

} // namespace modUtilityDB
