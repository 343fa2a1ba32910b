// Moving tables between databases: the record import that matches fields by
// name, the copy of a whole table with its definition, deleting a table and
// resetting a record to the empty values of its fields.
#include "TestDatabases.h"

#include "common/TestSupport.h"
#include "platform/VbDate.h"
#include "platform/VbError.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptGuard.h"
#include "projectfile/clsImportDB.h"
#include "projectfile/modUtilityDB.h"

#include <gtest/gtest.h>

using namespace testdb;

namespace {

class TableCopy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = testsupport::makeTempFolder(QStringLiteral("tablecopy"));
        source = folder + QStringLiteral("source.db");
        dest = folder + QStringLiteral("dest.db");
        auto s = dao::Database::Create(source);
        // Source: key, a text, a field the destination lacks, and "value" in lower case.
        s->CreateTable(table(
            QStringLiteral("T"),
            {field(QStringLiteral("K"), dao::dbLong), field(QStringLiteral("Name"), dao::dbText, 50),
             field(QStringLiteral("Extra"), dao::dbDouble), field(QStringLiteral("value"), dao::dbLong)},
            {index(QStringLiteral("MainKey"), true, {{QStringLiteral("K"), false}})}));
        addRows(*s, QStringLiteral("T"),
                {{1, QStringLiteral("one"), 1.5, 10},
                 {2, QStringLiteral("two"), 2.5, 20},
                 {3, QStringLiteral("three"), 3.5, 30}});
        s->CreateTable(table(QStringLiteral("OnlyInSource"), {field(QStringLiteral("A"), dao::dbLong)}));
        addRow(*s, QStringLiteral("OnlyInSource"), {7});
        s->Close();

        auto d = dao::Database::Create(dest);
        // Destination: the same key and text, a field the source lacks (with
        // a default that must not apply), "Value" in upper case, and a date.
        d->CreateTable(
            table(QStringLiteral("T"),
                  {field(QStringLiteral("K"), dao::dbLong), field(QStringLiteral("Name"), dao::dbText, 50),
                   field(QStringLiteral("New"), dao::dbLong, 0, QStringLiteral("99")),
                   field(QStringLiteral("Value"), dao::dbLong, 0, QStringLiteral("5")),
                   field(QStringLiteral("Flag"), dao::dbBoolean, 0, QStringLiteral("True")),
                   field(QStringLiteral("When"), dao::dbDate)},
                  {index(QStringLiteral("MainKey"), true, {{QStringLiteral("K"), false}})}));
        addRows(*d, QStringLiteral("T"),
                {{100, QStringLiteral("old"), 1, 1, true, vb::MakeDate(2020, 1, 1)},
                 {101, QStringLiteral("old"), 1, 1, true, vb::MakeDate(2020, 1, 1)},
                 {102, QStringLiteral("old"), 1, 1, true, vb::MakeDate(2020, 1, 1)},
                 {103, QStringLiteral("old"), 1, 1, true, vb::MakeDate(2020, 1, 1)}});
        d->CreateTable(table(QStringLiteral("OnlyInDest"), {field(QStringLiteral("A"), dao::dbLong)}));
        addRow(*d, QStringLiteral("OnlyInDest"), {8});
        d->Close();
    }

    std::vector<QVariantList> destRows(const QString &tableName)
    {
        auto d = dao::Database::Open(dest, true, true);
        return rows(*d, tableName,
                    d->GetTableDef(tableName).Indexes.empty() ? QString() : QStringLiteral("MainKey"));
    }

    QString folder, source, dest;
    ui::ScriptGuard script{[](const QString &m) { ADD_FAILURE() << m.toStdString(); }};
};

} // namespace

// Fields match by exact name; a destination field without a source field
// gets the empty value of its type, never its default; the destination's old
// records are gone; tables missing on either side are passed over.
TEST_F(TableCopy, importReplacesRecordsMatchingFieldsByExactName)
{
    clsImportDB import;
    import.AddTable(QStringLiteral("T"));
    import.AddTable(QStringLiteral("OnlyInSource"));
    import.AddTable(QStringLiteral("OnlyInDest"));
    EXPECT_TRUE(import.ImportTables(source, dest, QString(), nullptr));
    EXPECT_EQ(import.RefusedRecordCount(), 0);

    const auto r = destRows(QStringLiteral("T"));
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0][0].toInt(), 1);
    EXPECT_EQ(r[0][1].toString(), QStringLiteral("one"));
    EXPECT_EQ(r[0][2].toInt(), 0);                               // "New": empty value, not the default 99
    EXPECT_EQ(r[0][3].toInt(), 0);                               // "Value" does not match "value"
    EXPECT_EQ(r[0][4].toBool(), false);                          // Boolean: False, not the default True
    EXPECT_EQ(r[0][5].toDateTime(), vb::MakeDate(1899, 12, 30)); // the zero date
    EXPECT_EQ(destRows(QStringLiteral("OnlyInDest")).size(), 1u);
}

// A field map feeds a destination field from a source field of another name;
// a map entry naming a field the source lacks gives the empty value.
TEST_F(TableCopy, importFollowsTheFieldMap)
{
    clsImportDB import;
    const int32_t i = import.AddTable(QStringLiteral("T"));
    import.AddField(i, QStringLiteral("value"), QStringLiteral("Value"));
    import.AddField(i, QStringLiteral("Extra"), QStringLiteral("Value")); // later mapping ignored
    import.AddField(i, QStringLiteral("Missing"), QStringLiteral("Name"));
    EXPECT_TRUE(import.ImportTables(source, dest, QString(), nullptr));
    const auto r = destRows(QStringLiteral("T"));
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[1][3].toInt(), 20);
    EXPECT_EQ(r[1][1].toString(), QString());
}

// A record the destination refuses (a duplicate key made by the event
// handler) is left out, but counted, and the other records are copied.
TEST_F(TableCopy, importCountsTheRecordsTheDestinationRefuses)
{
    clsImportDB import;
    import.AddTable(QStringLiteral("T"));
    QObject::connect(&import, &clsImportDB::CopyFieldsAfter,
                     [](const QString &data, dao::Recordset &to, dao::Recordset &from) {
                         EXPECT_EQ(data, QStringLiteral("payload"));
                         if (from.value(0).toInt() == 3)
                             to.setValue(0, 1);
                     });
    EXPECT_TRUE(import.ImportTables(source, dest, QStringLiteral("payload"), nullptr));
    EXPECT_EQ(import.RefusedRecordCount(), 1);
    EXPECT_EQ(destRows(QStringLiteral("T")).size(), 2u);
}

// The list: a source table is listed once, with its first destination name.
TEST_F(TableCopy, addTableListsASourceTableOnce)
{
    clsImportDB import;
    EXPECT_EQ(import.AddTable(QStringLiteral("A"), QStringLiteral("X")), 0);
    EXPECT_EQ(import.AddTable(QStringLiteral("B")), 1);
    EXPECT_EQ(import.AddTable(QStringLiteral("A"), QStringLiteral("Y")), 0);
    EXPECT_EQ(import.Items()[0].DestTableName, QStringLiteral("X"));
    EXPECT_EQ(import.Items()[1].DestTableName, QStringLiteral("B"));
    import.Clear();
    EXPECT_TRUE(import.Items().empty());
    EXPECT_EQ(import.AddTable(QStringLiteral("A")), 0);
}

// A database the import cannot open (held by another handle) asks Retry or
// Cancel with the error's text; Cancel ends the import with False.
TEST_F(TableCopy, importAsksRetryOrCancelWhenADatabaseCannotBeOpened)
{
    auto holder = dao::Database::Open(dest, true, false);
    clsImportDB import;
    import.AddTable(QStringLiteral("T"));
    script.expect(ui::Answer::msgBox(ui::vbRetry));
    script.expect(ui::Answer::msgBox(ui::vbCancel));
    EXPECT_FALSE(import.ImportTables(source, dest, QString(), nullptr));
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].buttonSet(), ui::vbRetryCancel);
    EXPECT_EQ(script.shown()[0].icon(), ui::vbExclamation);
    holder->Close();
    EXPECT_EQ(destRows(QStringLiteral("T")).size(), 4u);
}

// Copying a table: fields, index (unique, no longer primary, descending kept)
// and every record; a table the destination already has is left alone.
TEST_F(TableCopy, copyTableTakesDefinitionIndexesAndRecords)
{
    {
        auto s = dao::Database::Open(source, true, false);
        s->CreateTable(
            table(QStringLiteral("Desc"),
                  {field(QStringLiteral("A"), dao::dbLong), field(QStringLiteral("B"), dao::dbText, 8)},
                  {index(QStringLiteral("MainKey"), true, {{QStringLiteral("A"), true}})}));
        addRows(*s, QStringLiteral("Desc"), {{1, QStringLiteral("")}, {2, QVariant()}});
        s->Close();
    }
    auto s = dao::Database::Open(source, true, true);
    auto d = dao::Database::Open(dest, true, false);
    EXPECT_TRUE(modUtilityDB::CopyTable(*s, *d, QStringLiteral("Desc"), QString()));
    EXPECT_TRUE(modUtilityDB::CopyTable(*s, *d, QStringLiteral("T"), QString())); // exists: unchanged
    const dao::TableDef def = d->GetTableDef(QStringLiteral("Desc"));
    ASSERT_EQ(def.Indexes.size(), 1u);
    EXPECT_FALSE(def.Indexes[0].Primary);
    EXPECT_TRUE(def.Indexes[0].Unique);
    EXPECT_TRUE(def.Indexes[0].Fields[0].Descending);
    EXPECT_EQ(def.Fields[1].Size, 8);
    EXPECT_TRUE(def.Fields[1].AllowZeroLength);
    const auto r = rows(*d, QStringLiteral("Desc"), QStringLiteral("MainKey"));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0][0].toInt(), 2);
    EXPECT_FALSE(r[0][1].isValid());
    EXPECT_EQ(r[1][1], QVariant(QString()));
    EXPECT_EQ(rows(*d, QStringLiteral("T")).size(), 4u);
}

// Deleting a table that is not there: the message, and False.
TEST_F(TableCopy, deleteTableReportsAMissingTable)
{
    auto d = dao::Database::Open(dest, true, false);
    EXPECT_TRUE(modUtilityDB::DeleteTable(*d, QStringLiteral("OnlyInDest")));
    EXPECT_FALSE(d->TableExists(QStringLiteral("OnlyInDest")));
    script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("Noneの削除中にエラーが発生しました。")));
    EXPECT_FALSE(modUtilityDB::DeleteTable(*d, QStringLiteral("None")));
}
