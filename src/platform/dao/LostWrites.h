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

// Logs as a warning: "writes that could not be stored were lost (<when>):
// <table>, record 3: a, b; record 7: c -- <error>"; the records, and the
// fields of each, beyond their bounds are counted, not named.
void LogLostWrites(const QString &when, const QString &table, std::span<const LostRecord> records,
                   const std::exception &error);

} // namespace dao
