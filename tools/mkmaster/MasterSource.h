// The text sources of the master database, read into table definitions and
// rows (see README.md for the format). Reading checks everything it can
// without a database: names, types, sizes, value syntax and column counts;
// each problem is reported with its file and line.
#pragma once

#include "platform/dao/DaoTypes.h"

#include <QString>
#include <QVariant>

#include <stdexcept>
#include <vector>

namespace mkmaster {

// A problem in a source file, with the place it was found.
class SourceError : public std::runtime_error
{
public:
    SourceError(const QString &file, int line, const QString &message);
    QString text() const { return m_text; }

private:
    QString m_text;
};

struct SourceRow
{
    QString file;
    int line = 0;
    // One value per field of `fields` below: a null QVariant is Null.
    std::vector<QVariant> values;
    // Positions in the table's field list of the values, in order.
    std::vector<int> fields;
};

struct SourceTable
{
    QString file;
    dao::TableDef def;
    std::vector<SourceRow> rows;
};

// Reads a table definition file (with an optional data section).
SourceTable readTableFile(const QString &path);

// Reads a rows file for `table` and appends its rows to it.
void readRowsFile(const QString &path, SourceTable &table);

// Converts one cell of the text format to a value of the field's type.
// Throws a SourceError (with file and line filled in by the caller's place).
QVariant parseCell(const QString &cell, const dao::FieldDef &field, const QString &file, int line);

// Reads `dir`/ORDER: the fixed table names in creation order.
std::vector<QString> readOrder(const QString &dir);

} // namespace mkmaster
