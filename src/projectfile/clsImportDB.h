// Copies the records of listed tables from one database into tables of the
// same (or another) name in a second database, matching fields by name: a
// destination field receives the source value of the field of its name (or of
// the name its field map gives), otherwise the empty value of its type. Every
// failing step offers Retry and Cancel.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace ui {
class Progress;
}

namespace dao {
class Database;
class Recordset;
struct TableDef;
} // namespace dao

struct ImportTableItem
{
    QString SourceTableName;
    QString DestTableName;
    // Destination field name -> source field name; absent until a mapping is added.
    std::optional<QHash<QString, QString>> FieldMap;
};

class clsImportDB : public QObject
{
    Q_OBJECT

public:
    clsImportDB();

    // Runs the import list. True when it ran to the end, False after Cancel
    // (the destination keeps what was done until then). Both databases are
    // opened exclusively by the import itself.
    bool ImportTables(const QString &SourcePath, const QString &DestPath, const QString &EventDatas,
                      ui::Progress *ProgressBar);

    // The list index of the source table; a table already listed keeps its
    // index and its first destination name.
    int32_t AddTable(const QString &SourceTableName, const QString &DestTableName = {});
    void AddField(int32_t Index, const QString &SourceFieldName, const QString &DestFieldName);
    void Clear();

    bool TableExists(dao::Database &Db, const QString &TableName) const;
    int32_t FieldIndex(const dao::TableDef &Table, const QString &FieldName) const;

    ui::Progress *ProgressBar() const { return m_progressBar; }
    void setProgressBar(ui::Progress *value) { m_progressBar = value; }

    const std::vector<ImportTableItem> &Items() const { return m_items; }

    // Records of the last ImportTables that the destination refused (a
    // duplicate key, a value that does not fit): they were left out, and
    // callers that must not lose data treat a non-zero count as a failure.
    int32_t RefusedRecordCount() const { return m_refused; }

Q_SIGNALS:
    // After a record's fields were copied and before it is stored; a handler
    // may change the new record through recDest.
    void CopyFieldsAfter(const QString &EventDatas, dao::Recordset &recDest, dao::Recordset &recSource);

private:
    std::vector<ImportTableItem> m_items;
    QHash<QString, int32_t> m_sourceNames;
    ui::Progress *m_progressBar = nullptr;
    int32_t m_refused = 0;
};
