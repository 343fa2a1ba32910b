// The one log line for writes that could not be stored and are lost, where
// nobody can be told otherwise (a recordset or a project dropped while it
// still held writes back). It names the table, each record and the fields
// written, never their values: they are the user's project (remarks,
// drawing data), and the log is no copy of it. Records and fields are
// bounded, so that a pass over many rows still logs one short line.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <span>

namespace dao {

struct LostRecord
{
    int64_t record = 0;
    QStringList fields;
};

// The records a line names; those beyond are counted.
inline constexpr size_t LostRecordsNamed = 8;

// Logs as a warning: "writes that could not be stored were lost (<when>):
// <table>, record 3: a, b; record 7: c -- <error>"; the records, and the
// fields of each, beyond their bounds are counted, not named. `total`, when
// more than the records given, is the number of records lost.
void LogLostWrites(const QString &when, const QString &table, std::span<const LostRecord> records,
                   const std::exception &error, size_t total = 0);

} // namespace dao
