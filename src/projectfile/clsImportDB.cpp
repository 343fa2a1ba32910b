/*
 * Runs a list of table copies between two databases inside one transaction on the destination.
 * AddTable and AddField build the list; ImportTables walks it, empties each destination table and
 * refills it record by record through a vector that gives, for each destination field, the source
 * field to read. Apart from storing a record, the steps go through a retry helper, and Cancel
 * leads to one common exit that commits and closes. A record the destination refuses does not stop
 * the run; it is counted in m_refused, which the caller reads afterwards.
 */
#include "projectfile/clsImportDB.h"

#include "platform/VbError.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "projectfile/ProjectFileUi.h"
#include "projectfile/modUtilityDB.h"

#include <QCursor>
#include <QGuiApplication>
#include "platform/Progress.h"

#include <memory>

namespace {

// The hourglass while the import runs; the pointer the user had while a
// question is shown and after the import.
class BusyPointer
{
public:
    BusyPointer() { show(); }
    ~BusyPointer() { restore(); }
    void show()
    {
        // Qt keeps override cursors on a stack, so each set needs exactly one restore; m_shown
        // keeps them paired when show or restore is called twice. Without a GUI application
        // nothing is set.
        if (!m_shown && qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            m_shown = true;
        }
    }
    void restore()
    {
        if (m_shown) {
            QGuiApplication::restoreOverrideCursor();
            m_shown = false;
        }
    }

private:
    bool m_shown = false;
};

} // namespace

clsImportDB::clsImportDB()
{
    Clear();
}

void clsImportDB::Clear()
{
    m_sourceNames.clear();
    m_items.clear();
}

int32_t clsImportDB::AddTable(const QString &SourceTableName, const QString &DestTableName)
{
    // Field mappings are attached by index, so a table listed twice must not get a second entry:
    // adding A, B and A again returns 0, 1 and 0.
    const auto found = m_sourceNames.constFind(SourceTableName);
    if (found != m_sourceNames.constEnd())
        return found.value();
    const int32_t index = int32_t(m_items.size());
    m_sourceNames.insert(SourceTableName, index);
    ImportTableItem item;
    item.SourceTableName = SourceTableName;
    item.DestTableName = DestTableName.isEmpty() ? SourceTableName : DestTableName;
    m_items.push_back(std::move(item));
    return index;
}

void clsImportDB::AddField(int32_t Index, const QString &SourceFieldName, const QString &DestFieldName)
{
    if (Index < 0 || Index >= int32_t(m_items.size()))
        throw VbError(VbErr::SubscriptOutOfRange);
    ImportTableItem &item = m_items[size_t(Index)];
    if (!item.FieldMap)
        item.FieldMap.emplace();
    // The first mapping of a destination field stays and a later one is ignored. The key is the
    // destination name, so one source field may feed several destination fields.
    if (!item.FieldMap->contains(DestFieldName))
        item.FieldMap->insert(DestFieldName, SourceFieldName);
}

bool clsImportDB::TableExists(dao::Database &Db, const QString &TableName) const
{
    return Db.TableExists(TableName);
}

int32_t clsImportDB::FieldIndex(const dao::TableDef &Table, const QString &FieldName) const
{
    // The comparison is case-sensitive. -1 tells the caller that the source has no such field.
    for (size_t i = 0; i < Table.Fields.size(); ++i) {
        if (Table.Fields[i].Name == FieldName)
            return int32_t(i);
    }
    return -1;
}

bool clsImportDB::ImportTables(const QString &SourcePath, const QString &DestPath, const QString &EventDatas,
                               ui::Progress *ProgressBar)
{
    m_refused = 0;
    BusyPointer pointer;
    std::unique_ptr<dao::Database> source;
    std::unique_ptr<dao::Database> dest;
    // Declared after the databases, so that on every way out the recordsets are destroyed before
    // the databases they belong to.
    std::unique_ptr<dao::Recordset> from;
    std::unique_ptr<dao::Recordset> to;

    // Runs one step; on an error asks Retry or Cancel. False after Cancel.
    auto attempt = [&pointer](const auto &step) {
        // Retry runs the whole step again from its start, so a step must not build on what a
        // failed try left behind.
        for (;;) {
            try {
                step();
                return true;
            } catch (const VbError &e) {
                pointer.restore();
                if (!projectfile_ui::importRetry(e.description()))
                    return false;
                pointer.show();
            }
        }
    };
    // Cancel: the destination keeps what was done until then.
    auto cancel = [&]() {
        try {
            if (from)
                from->Close();
            if (to)
                to->Close();
            if (dest) {
                // A Cancel while the databases are being opened comes before BeginTrans, so the
                // transaction is committed just when one is open.
                if (dest->InTransaction())
                    dest->CommitTrans();
                dest->Close();
            }
            if (source)
                source->Close();
        } catch (const VbError &) {
        }
        return false;
    };

    if (!attempt([&] { source = dao::Database::Open(SourcePath, true, true); }))
        return cancel();
    if (!attempt([&] { dest = dao::Database::Open(DestPath, true, false); }))
        return cancel();
    // One transaction for the whole import instead of one commit per record.
    if (!attempt([&] { dest->BeginTrans(); }))
        return cancel();

    if (ProgressBar) {
        ProgressBar->setProgress(0, int32_t(m_items.size()), 0);
    }

    for (const ImportTableItem &item : m_items) {
        if (ProgressBar)
            ProgressBar->step();

        bool bothExist = false;
        if (!attempt([&] {
                bothExist =
                    TableExists(*source, item.SourceTableName) && TableExists(*dest, item.DestTableName);
            }))
            return cancel();
        // A pair with a missing table is passed over without a message and does not add to
        // m_refused.
        if (!bothExist)
            continue;

        std::vector<int32_t> correspondence;
        if (!attempt([&] {
                const dao::TableDef sourceDef = source->GetTableDef(item.SourceTableName);
                const dao::TableDef destDef = dest->GetTableDef(item.DestTableName);
                // A retry runs this step again; without clearing, the entries of the failed try
                // would shift the positions.
                correspondence.clear();
                for (const dao::FieldDef &field : destDef.Fields) {
                    QString name = field.Name;
                    if (item.FieldMap && item.FieldMap->contains(name))
                        name = item.FieldMap->value(name);
                    // The position is the destination field, the value the source field.
                    // Destination fields A, B, C and source fields C, A give 1, -1, 0.
                    correspondence.push_back(FieldIndex(sourceDef, name));
                }
            }))
            return cancel();

        if (!attempt([&] { from = source->OpenTable(item.SourceTableName); }))
            return cancel();
        if (!attempt([&] { to = dest->OpenTable(item.DestTableName); }))
            return cancel();

        if (!attempt([&] {
                // The destination table is emptied first, so the import replaces its records
                // instead of adding to them.
                if (to->RecordCount() > 0) {
                    to->MoveFirst();
                    while (!to->Eof()) {
                        to->Delete();
                        to->MoveNext();
                    }
                }
            }))
            return cancel();

        bool any = false;
        if (!attempt([&] {
                any = from->RecordCount() > 0;
                if (any)
                    from->MoveFirst();
            }))
            return cancel();
        while (any && !from->Eof()) {
            // A record the destination refuses is left out; it is counted so
            // that the caller can tell a complete copy from an incomplete one.
            try {
                to->AddNew();
                // Emptying the fields comes before the copy, so a field whose entry is -1 keeps
                // the empty value and the others are overwritten.
                modUtilityDB::ClearRecordFields(*to);
                for (size_t i = 0; i < correspondence.size(); ++i) {
                    if (correspondence[i] >= 0)
                        to->setValue(int(i), from->value(correspondence[i]));
                }
                Q_EMIT CopyFieldsAfter(EventDatas, *to, *from);
                to->Update();
            } catch (const VbError &) {
                ++m_refused;
                try {
                    // The error may have come before or after AddNew took effect; a record still
                    // being added has to be dropped before the next AddNew.
                    if (to->EditMode() != dao::dbEditNone)
                        to->CancelUpdate();
                } catch (const VbError &) {
                }
            }
            // Moving on lies outside the catch above, so a refused record is passed like a stored
            // one instead of being tried again.
            if (!attempt([&] { from->MoveNext(); }))
                return cancel();
        }

        if (!attempt([&] {
                from->Close();
                to->Close();
            }))
            return cancel();
        // The empty pointers keep a Cancel at the next table from closing these recordsets a
        // second time.
        from.reset();
        to.reset();
    }

    if (!attempt([&] {
            // The commit has to come before the close of the destination.
            dest->CommitTrans();
            dest->Close();
            source->Close();
        }))
        return cancel();
    return true;
}
