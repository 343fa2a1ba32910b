// One database: a single SQLite file holding user tables and a hidden catalogue
// of their definitions (field types, sizes, defaults, attribute bits, indexes
// with their key order), so that definitions read back exactly as they were
// made and the layer can enforce the column types that SQLite itself does not.
//
// Every failure is a VbError with the engine's number (3021, 3022, 3163 ...).
#pragma once

#include "platform/dao/DaoTypes.h"

#include <QString>
#include <QVariant>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace dao {

class Recordset;
namespace detail {
struct Connection;
struct BulkAccess;
}

class Database
{
public:
    // Creates a new database file (error 3204 when the file exists) and opens
    // it exclusively for writing. The locale text is recorded, not interpreted.
    // Companion files of that name (see DeleteFiles) belong to no database
    // and are removed first; error 3204 when one cannot be.
    static std::unique_ptr<Database> Create(const QString &path, const QString &locale = dbLangJapanese);
    // The same for a file that is filled and closed before anything relies on
    // it (one expanded from another file that stays as it was): its undo
    // copies stay in memory (transactions still roll back) and nothing waits
    // for the disk until Close, which writes the whole file out before it
    // returns (error 57 when the disk refuses), in the log mode an ordinary
    // open for writing gives it. A crash of the machine while it is open may
    // leave the file unusable. The file (and so its log) is readable by its
    // owner alone: it holds what another file held, here a user's project
    // expanded into a temporary folder that other users may share.
    static std::unique_ptr<Database> CreateScratch(const QString &path, const QString &locale = dbLangJapanese);

    // A database that was not closed (its program ended while it was open)
    // leaves companion files beside it: its log ("-wal"), the log's index
    // ("-shm") or its rollback journal ("-journal"). The engine applies them
    // to whatever database later gets that name, so a database file never
    // goes without them: DeleteFiles removes the file and its companions and
    // is true when none of them is left; HasCompanions tells whether any of
    // them lies beside the path. Only the user's own files are deleted: one
    // of another user stays (whoever runs, the superuser included).
    // ForeignCompanion gives the first companion beside the path that is not
    // a regular file of the user's own, "" when there is none: Open refuses
    // such a database (error 70, the description naming that file), since
    // the engine would take the companion as the database's own.
    static bool DeleteFiles(const QString &path);
    static bool HasCompanions(const QString &path);
    static QString ForeignCompanion(const QString &path);
    // Whether the file is held: any lock on it, taken by another process or
    // by this one, the engine's or a FileHold's. A database opened
    // exclusively holds the engine's lock from its open to its close; a
    // document holds its working database by a FileHold for as long as it
    // keeps it, across the closes and opens of a save. A file nobody locks is
    // a leftover or one between its creation and its first hold. (Copying or
    // otherwise opening and closing an open database's file in this process
    // drops the engine's locks on it: the system ties them to the process,
    // not to the descriptor. A FileHold's lock is not dropped so.)
    static bool IsHeld(const QString &path);
    // A new empty file for a database, named as win32::GetTempFileName names
    // it (folder, prefix, a unique number, ".tmp"), with no companion files
    // beside it: stale ones are removed, a name whose leftovers stay is not
    // used. Its full path; "" on failure, the reason in win32::GetLastError().
    static QString NewFileName(const QString &folder, const QString &prefix);

    // Opens an existing database file.
    //  exclusive: no other opener (this process or another) may open the file
    //             until Close; a second opener gets error 3045. Exclusive and
    //             read-only together keep every writer out but let other
    //             read-only openers in.
    //  readOnly:  every change is refused with error 3027.
    //  waitMs:    how long the open waits while another process has the
    //             file open in a way that keeps this opener out (for a file
    //             every window opens for a moment, as the master database);
    //             0 refuses at once.
    // Errors: 3024 file not found, 3045 in use, 3051 a write-protected file
    // opened for writing, 70 a companion that is not the user's own, 3343
    // not a database of this layer, 61 no room for the engine's log (a full
    // disk, a file-size limit), 57 another failure of the disk.
    static std::unique_ptr<Database> Open(const QString &path, bool exclusive, bool readOnly,
                                          int32_t waitMs = 0);
    // The wait for a file that other windows of the program open for a
    // moment only.
    static constexpr int32_t BriefUseWaitMs = 5000;

    ~Database(); // closes
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Closes every recordset opened on this database, rolls back an open
    // transaction, and leaves one file on disk (no -wal / -shm files). The
    // destructor closes too, but writes no scratch database out.
    // When the disk refuses to take the file whole (its log cannot be
    // folded back into it, or a scratch database cannot be written out)
    // Close raises error 57 (61 for a full disk) once the database is
    // closed all the same; a log that was not folded back stays beside the
    // file and the next open applies it.
    void Close();
    // Folds the log into the database file through the files the database
    // holds open, whatever its name leads to by now, so that the file alone
    // holds every committed write: a copy read through another descriptor of
    // that file (a FileHold's) is whole. Nothing for a read-only database.
    // Raises the disk's error (61 for no room or the file-size limit).
    void FoldLog();
    // For a database whose files are deleted (DeleteFiles) once it is
    // closed: the close then neither folds the log back into the file nor
    // waits for the disk.
    void Abandon();
    bool IsOpen() const;

    QString Name() const; // the file's path as given
    QString Locale() const;
    bool ReadOnly() const;

    // Named texts kept in the file beside its tables, in the layer's own
    // property table: no table definition lists them, so nothing that copies
    // tables from one database to another carries them. Property is empty
    // when none of that name is kept; setProperty is committed at once
    // (error 3027 when read-only). "Locale" and "NextObjectId" are the
    // layer's own.
    std::optional<QString> Property(const QString &name) const;
    void setProperty(const QString &name, const QString &value);

    // Table definitions in creation order, the layer's own catalogue tables
    // (Attributes dbSystemObject) first. The vector is a snapshot.
    std::vector<TableDef> TableDefs() const;
    // Exact, case-sensitive name comparison.
    bool TableExists(const QString &name) const;
    // Error 3265 when there is no table of exactly that name.
    TableDef GetTableDef(const QString &name) const;

    // Definition changes. Errors: 3010 a table / field / index of that name
    // exists, 3265 a named table / field / index is missing, 3259 a field
    // type that the layer does not know, 3283 a second primary index, 3280 a
    // field that an index uses cannot be deleted, 3027 read-only.
    void CreateTable(const TableDef &def);
    void DeleteTable(const QString &name);
    void AppendField(const QString &table, const FieldDef &field);
    void DeleteField(const QString &table, const QString &field);
    void CreateIndex(const QString &table, const IndexDef &index);
    void DeleteIndex(const QString &table, const QString &index);

    // A table-type recordset on the table, on its first record in stored
    // order with no current index.
    std::unique_ptr<Recordset> OpenTable(const QString &name);
    // A read-only snapshot of one SELECT statement; '?' placeholders take the
    // parameters in order (never splice values into the text). Columns that
    // come straight from a table field keep that field's type.
    std::unique_ptr<Recordset> OpenSql(const QString &sql, const QVariantList &params = {});

    // Transactions, nestable. Without one, every Update is committed at once.
    // CommitTrans / Rollback without BeginTrans: error 3034. A commit that
    // fails raises the engine's error; when the engine ended the transaction
    // with it (a full or failing disk), its writes are undone and the
    // transaction is over, else it stays open for a Rollback.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    bool InTransaction() const;
    // Logs (dao::LogLostWrites) what recordsets wrote inside the outermost
    // transaction, table by table, with the records and their fields, for a
    // caller whose commit failed, before it rolls back: those writes are not
    // stored. Records written by the whole-table appender are not counted.
    void LogUncommittedWrites(const QString &when, const std::exception &error) const;

    // A number that identifies the records and definition of a table: it
    // changes whenever a record is added, changed or deleted through any
    // recordset, the definition changes or a transaction is rolled back, and
    // no other table or database of the process ever has it. Caches of a
    // table's contents stay valid while it is unchanged.
    uint64_t TableVersion(const QString &table) const;

private:
    friend struct detail::BulkAccess; // the whole-table passes of DaoBulk.h
    explicit Database(std::shared_ptr<detail::Connection> connection);
    static std::unique_ptr<Database> create(const QString &path, const QString &locale, bool scratch);
    std::shared_ptr<detail::Connection> m_conn;
};

} // namespace dao
