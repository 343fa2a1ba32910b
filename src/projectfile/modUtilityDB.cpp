/*
 * Copies and deletes whole tables and empties the fields of a record, working on databases and
 * recordsets handed in by the caller. Copying and deleting turn a VbError into a message and a
 * False result, while ClearRecordFields lets errors through to its caller, which can then decide
 * what to do with the record.
 */
#include "projectfile/modUtilityDB.h"

#include "platform/VbDate.h"
#include "platform/VbError.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "projectfile/ProjectFileUi.h"

namespace modUtilityDB {

bool CopyTable(dao::Database &Source, dao::Database &Dest, const QString &TableName, const QString &NewName)
{
    const QString newName = NewName.isEmpty() ? TableName : NewName;
    try {
        // An existing table is left as it is, whatever its fields or records, and counts as
        // success.
        if (Dest.TableExists(newName))
            return true;

        const dao::TableDef source = Source.GetTableDef(TableName);
        dao::TableDef def;
        def.Name = newName;
        for (const dao::IndexDef &index : source.Indexes) {
            dao::IndexDef copy;
            copy.Name = index.Name;
            copy.Unique = index.Unique;
            copy.Fields = index.Fields; // names and descending order
            def.Indexes.push_back(std::move(copy));
        }
        for (const dao::FieldDef &field : source.Fields) {
            dao::FieldDef copy;
            copy.Name = field.Name;
            copy.Attributes = field.Attributes;
            copy.DefaultValue = field.DefaultValue;
            copy.Size = field.Size;
            copy.Type = field.Type;
            // The zero-length permission is carried over for text and memo fields; other types
            // keep the default of FieldDef.
            if (field.Type == dao::dbText || field.Type == dao::dbMemo)
                copy.AllowZeroLength = field.AllowZeroLength;
            def.Fields.push_back(std::move(copy));
        }
        Dest.CreateTable(def);

        auto from = Source.OpenTable(TableName);
        auto to = Dest.OpenTable(newName);
        if (!source.Indexes.empty()) {
            // Both tables use the first index of the definition, so the records are read in the
            // order of that index.
            from->setIndex(source.Indexes.front().Name);
            to->setIndex(source.Indexes.front().Name);
        }
        const int fieldCount = from->FieldCount();
        if (from->RecordCount() > 0) {
            from->MoveFirst();
            while (!from->Eof()) {
                to->AddNew();
                // The new table was created with the fields in source order, so position i means
                // the same field on both sides.
                for (int i = 0; i < fieldCount; ++i)
                    to->setValue(i, from->value(i));
                // The values are already in the new record, so the source may move on before
                // Update stores it.
                from->MoveNext();
                to->Update();
            }
        }
        from->Close();
        to->Close();
        return true;
    } catch (const VbError &) {
        projectfile_ui::tableCopyFailed(TableName);
        return false;
    }
}

bool DeleteTable(dao::Database &Db, const QString &TableName)
{
    try {
        Db.DeleteTable(TableName);
        return true;
    } catch (const VbError &) {
        projectfile_ui::tableDeleteFailed(TableName);
        return false;
    }
}

void ClearRecordFields(dao::Recordset &Rs)
{
    // The record must already be open for adding or editing, since setValue writes into that
    // pending record.
    const auto &fields = Rs.Fields();
    for (int i = 0; i < int(fields.size()); ++i) {
        switch (fields[size_t(i)].Type) {
        case dao::dbBoolean:
            Rs.setValue(i, false);
            break;
        case dao::dbText:
        case dao::dbMemo:
            Rs.setValue(i, QString(QLatin1String("")));
            break;
        case dao::dbDate:
            // The zero date of the date type.
            Rs.setValue(i, vb::MakeDate(1899, 12, 30));
            break;
        // Every type not named above is set to the number 0.
        default:
            Rs.setValue(i, 0);
            break;
        }
    }
}

} // namespace modUtilityDB
