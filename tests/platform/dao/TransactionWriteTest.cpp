// Writes inside a transaction: a record written field after field through one
// cursor is seen whole by every other way of reading it, survives a commit,
// and goes with a rollback; a record deleted meanwhile refuses the write.
#include "DaoTestSupport.h"

#include "common/FailingCommits.h"
#include "common/QtWarnings.h"
#include "platform/dao/DaoBulk.h"

#include <functional>
#include <map>

using namespace dao;
using daotest::errorOf;
using daotest::field;
using daotest::index;

namespace {

// T (k Long indexed, b Text, n Long) with the records k = 1, 2, 3, or the
// keys given.
std::unique_ptr<Database> makeTable(const QString &path, bool unique = false, std::vector<int> keys = {1, 2, 3})
{
    auto db = Database::Create(path);
    TableDef t;
    t.Name = QStringLiteral("T");
    t.Fields = {field(QStringLiteral("k"), dbLong), field(QStringLiteral("b"), dbText, 20),
                field(QStringLiteral("n"), dbLong)};
    t.Indexes = {index(QStringLiteral("K"), {{QStringLiteral("k"), false}}, false, unique)};
    db->CreateTable(t);
    auto rs = db->OpenTable(QStringLiteral("T"));
    for (const int k : keys) {
        rs->AddNew();
        rs->setValue(QStringLiteral("k"), k);
        rs->setValue(QStringLiteral("b"), QStringLiteral("old"));
        rs->setValue(QStringLiteral("n"), 0);
        rs->Update();
    }
    return db;
}

std::unique_ptr<Recordset> openAt(Database &db, int k)
{
    auto rs = db.OpenTable(QStringLiteral("T"));
    rs->setIndex(QStringLiteral("K"));
    rs->Seek(QStringLiteral("="), {k});
    return rs;
}

void write(Recordset &rs, const QString &name, const QVariant &value)
{
    rs.Edit();
    rs.setValue(name, value);
    rs.Update();
}

QString describe(Recordset &rs)
{
    if (rs.NoMatch() || rs.Eof())
        return QStringLiteral("none");
    return rs.value(QStringLiteral("b")).toString() + QLatin1Char('/') +
           rs.value(QStringLiteral("n")).toString();
}

// Record 2 as seen by another cursor.
QString throughOtherCursor(Database &db)
{
    auto other = openAt(db, 2);
    return describe(*other);
}

TEST(TransactionWrites, everyOtherReaderSeesARecordWrittenFieldAfterField)
{
    // Without this, writes a cursor keeps to itself until it moves on would
    // be missing from other cursors, SQL selections or the file after commit.
    struct Case
    {
        const char *name;
        std::function<QString(Database &, Recordset &writer, const QString &path)> observe;
    };
    const Case cases[] = {
        {"another cursor", [](Database &db, Recordset &, const QString &) { return throughOtherCursor(db); }},
        {"another cursor after the writer moved on",
         [](Database &db, Recordset &writer, const QString &) {
             writer.Seek(QStringLiteral("="), {3});
             return throughOtherCursor(db);
         }},
        {"the writer after moving away and back",
         [](Database &, Recordset &writer, const QString &) {
             writer.MoveFirst();
             writer.Seek(QStringLiteral("="), {2});
             return describe(writer);
         }},
        {"a SQL selection",
         [](Database &db, Recordset &, const QString &) {
             auto s = db.OpenSql(QStringLiteral("SELECT b, n FROM T WHERE k = ?"), {2});
             return describe(*s);
         }},
        {"another cursor writing the same record",
         [](Database &db, Recordset &, const QString &) {
             auto other = openAt(db, 2);
             write(*other, QStringLiteral("k"), 2); // rewrites the key only
             return describe(*other);
         }},
        {"the file after commit and reopening",
         [](Database &db, Recordset &, const QString &path) {
             db.CommitTrans();
             db.Close();
             auto again = Database::Open(path, true, true);
             return throughOtherCursor(*again);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = daotest::newDatabasePath();
        auto db = makeTable(path);
        auto writer = openAt(*db, 2);
        db->BeginTrans();
        write(*writer, QStringLiteral("b"), QStringLiteral("new"));
        write(*writer, QStringLiteral("n"), 7);
        EXPECT_EQ(c.observe(*db, *writer, path), QStringLiteral("new/7"));
    }
}

TEST(TransactionWrites, aRollbackUndoesOnlyTheWritesOfItsLevel)
{
    // Without this, writes not yet stored would survive a rollback, or writes
    // of the enclosing transaction would be lost with a nested one.
    const QString path = daotest::newDatabasePath();
    auto db = makeTable(path);
    auto writer = openAt(*db, 2);
    db->BeginTrans();
    write(*writer, QStringLiteral("b"), QStringLiteral("outer"));
    db->BeginTrans();
    write(*writer, QStringLiteral("b"), QStringLiteral("inner"));
    write(*writer, QStringLiteral("n"), 5);
    db->Rollback();
    EXPECT_EQ(throughOtherCursor(*db), QStringLiteral("outer/0"));
    writer->Seek(QStringLiteral("="), {2});
    EXPECT_EQ(describe(*writer), QStringLiteral("outer/0"));
    write(*writer, QStringLiteral("n"), 9);
    db->Rollback();
    EXPECT_EQ(throughOtherCursor(*db), QStringLiteral("old/0"));
    db->Close();
    auto again = Database::Open(path, true, true);
    EXPECT_EQ(throughOtherCursor(*again), QStringLiteral("old/0"));
}

TEST(TransactionWrites, aRecordDeletedThroughAnotherCursorRefusesTheNextWrite)
{
    // Without this, a write to a record another cursor deleted would vanish
    // silently, or fail later at an unrelated call.
    auto db = makeTable(daotest::newDatabasePath());
    auto writer = openAt(*db, 2);
    db->BeginTrans();
    write(*writer, QStringLiteral("b"), QStringLiteral("new"));
    auto other = openAt(*db, 2);
    other->Delete();
    EXPECT_EQ(errorOf([&] { write(*writer, QStringLiteral("n"), 3); }), VbErr::DbRecordDeleted);
    if (writer->EditMode() != dbEditNone)
        writer->CancelUpdate();
    db->CommitTrans();
    EXPECT_EQ(throughOtherCursor(*db), QStringLiteral("none"));
    EXPECT_EQ(openAt(*db, 3)->RecordCount(), 2);
}

TEST(TransactionWrites, writesARecordsetHeldBackAndCouldNotStoreAsItEndedAreLoggedByName)
{
    // Without this, a recordset that ended inside a transaction (gone out
    // of scope) and could not store the writes it held back dropped them
    // without a word: the transaction went on and committed without them.
    // The log names the table, the record and the fields, a bounded number
    // of them, and never the values: they are the user's project (remarks,
    // drawing data), of any length.
    ScopedFailingCommits disk;
    auto db = Database::Create(daotest::newDatabasePath());
    TableDef t;
    t.Name = QStringLiteral("W");
    t.Fields = {field(QStringLiteral("k"), dbLong)};
    for (int i = 1; i <= 15; ++i)
        t.Fields.push_back(field(QStringLiteral("f%1").arg(i), dbMemo));
    t.Indexes = {index(QStringLiteral("K"), {{QStringLiteral("k"), false}})};
    db->CreateTable(t);
    auto writer = db->OpenTable(QStringLiteral("W"));
    writer->AddNew();
    writer->setValue(QStringLiteral("k"), 1);
    writer->Update();
    db->BeginTrans();
    writer->setIndex(QStringLiteral("K"));
    writer->Seek(QStringLiteral("="), {1});
    const QString remark = QStringLiteral("秘密の備考").repeated(2000);
    for (int i = 1; i <= 15; ++i)
        write(*writer, QStringLiteral("f%1").arg(i), remark);
    QtWarnings warnings;
    disk.setStatementsFailing(true);
    writer.reset();
    disk.setStatementsFailing(false);
    const QStringList logged = QtWarnings::take();
    ASSERT_EQ(logged.size(), 1) << logged.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(logged[0].contains(QStringLiteral(
        "W, record 1: f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12 and 3 more fields -- ")))
        << logged[0].toStdString();
    EXPECT_FALSE(logged[0].contains(QStringLiteral("秘密"))) << "no value is logged";
    EXPECT_LT(logged[0].size(), 300);
}

TEST(KeyedWrites, storeTheFieldsOfTheRecordWithThoseKeysWhereverTheCursorStands)
{
    // Without this, a write by key would land on another record, be
    // overtaken by a write held back before it, or leave a cursor standing
    // on the record with its old values.
    const QString path = daotest::newDatabasePath();
    auto db = makeTable(path);
    auto writer = openAt(*db, 2);
    auto keyed = openAt(*db, 3);
    db->BeginTrans();
    write(*writer, QStringLiteral("b"), QStringLiteral("held"));
    write(*writer, QStringLiteral("n"), 1);
    const QVariant key = 2;
    const int n = writer->FieldIndex(QStringLiteral("n"));
    const QVariant seven = QStringLiteral("7"); // converted as setValue converts it
    QVariant stored;
    ASSERT_TRUE(keyed->UpdateFields({&key, 1}, {&n, 1}, {&seven, 1}, &stored));
    EXPECT_EQ(stored, QVariant(int32_t(7)));
    EXPECT_EQ(describe(*keyed), QStringLiteral("old/0")); // it did not move
    EXPECT_EQ(describe(*writer), QStringLiteral("held/7"));
    EXPECT_EQ(throughOtherCursor(*db), QStringLiteral("held/7"));
    const QVariant missing = 9;
    EXPECT_FALSE(keyed->UpdateFields({&missing, 1}, {&n, 1}, {&seven, 1}));
    db->CommitTrans();
    db->Close();
    auto again = Database::Open(path, true, true);
    EXPECT_EQ(throughOtherCursor(*again), QStringLiteral("held/7"));
    EXPECT_EQ(describe(*openAt(*again, 1)), QStringLiteral("old/0"));
    EXPECT_EQ(describe(*openAt(*again, 3)), QStringLiteral("old/0"));
}

TEST(KeyedWrites, refuseWhatAnEditWouldRefuseAndGoWithARollback)
{
    // Without this, a write by key could store what the cursor refuses, or
    // survive the rollback of its transaction.
    auto db = makeTable(daotest::newDatabasePath());
    auto rs = openAt(*db, 1);
    const QVariant key = 2;
    const int b = rs->FieldIndex(QStringLiteral("b"));
    const int k = rs->FieldIndex(QStringLiteral("k"));
    const QVariant tooLong = QString(21, u'x');
    const QVariant text = QStringLiteral("x");
    EXPECT_EQ(errorOf([&] { rs->UpdateFields({&key, 1}, {&b, 1}, {&tooLong, 1}); }), VbErr::DbFieldTooSmall);
    EXPECT_EQ(errorOf([&] { rs->UpdateFields({&key, 1}, {&k, 1}, {&text, 1}); }),
              VbErr::InvalidProcedureCall); // a key field
    EXPECT_EQ(throughOtherCursor(*db), QStringLiteral("old/0"));
    db->BeginTrans();
    const QVariant fresh = QStringLiteral("new");
    ASSERT_TRUE(rs->UpdateFields({&key, 1}, {&b, 1}, {&fresh, 1}));
    EXPECT_EQ(throughOtherCursor(*db), QStringLiteral("new/0"));
    db->Rollback();
    EXPECT_EQ(throughOtherCursor(*db), QStringLiteral("old/0"));
    auto snapshot = db->OpenSql(QStringLiteral("SELECT * FROM T"));
    EXPECT_EQ(errorOf([&] { snapshot->UpdateFields({&key, 1}, {&b, 1}, {&fresh, 1}); }),
              VbErr::DbOperationNotSupported);
}

TEST(KeyedWrites, giveTheStoredValuesBackInPlaceOfTheValuesGiven)
{
    // Catches values given back where they were read that are left as given
    // (a text for a number) or overwritten before they are converted.
    auto db = makeTable(daotest::newDatabasePath());
    auto rs = openAt(*db, 1);
    const int b = rs->FieldIndex(QStringLiteral("b"));
    const int n = rs->FieldIndex(QStringLiteral("n"));
    const QVariant key = 2;
    for (const QVariant &number : {QVariant(QStringLiteral("7")), QVariant(8), QVariant(9.0)}) {
        SCOPED_TRACE(qPrintable(number.toString()));
        const int ordinals[] = {n, b};
        QVariant values[] = {number, 5};
        ASSERT_TRUE(rs->UpdateFields({&key, 1}, ordinals, values, values));
        EXPECT_EQ(values[0], QVariant(int32_t(number.toInt())));
        EXPECT_EQ(values[1], QVariant(QStringLiteral("5")));
        EXPECT_EQ(throughOtherCursor(*db), QStringLiteral("5/") + number.toString());
    }
}

// Every record in stored order as key/n.
QString contents(Database &db)
{
    QStringList out;
    TableReader reader(db, QStringLiteral("T"), QString(), {QStringLiteral("k"), QStringLiteral("n")});
    while (reader.Next())
        out.append(QStringLiteral("%1/%2").arg(reader.Whole(0)).arg(reader.Whole(1)));
    return out.join(QLatin1Char(' '));
}

TEST(KeyedWrites, takeTheRecordAtAGivenPlaceOnlyWhenItIsTheRecordOfThoseKeys)
{
    // Without this, a write given where a record was read would land on the
    // record there now (one added after the one read was deleted, or another
    // one's place passed by mistake), or on a later record of equal keys
    // where the index is not unique, instead of the record Seek finds.
    struct Case
    {
        const char *name;
        bool unique;
        std::vector<int> keys;
        bool replaceLast; // the last record deleted and one of key 4 added
        int key;
        int placeOf; // the place the n-th record (from 0) was read at
        bool written;
        const char *after;
    };
    const Case cases[] = {
        {"itsOwnPlace", true, {1, 2, 3}, false, 2, 1, true, "1/0 2/7 3/0"},
        {"anotherRecordsPlace", true, {1, 2, 3}, false, 2, 0, true, "1/0 2/7 3/0"},
        {"noRecordOfTheKey", true, {1, 2, 3}, false, 9, 0, false, "1/0 2/0 3/0"},
        {"placeTakenByANewRecord", true, {1, 2, 3}, true, 3, 2, false, "1/0 2/0 4/0"},
        {"newRecordAtAnOldPlace", true, {1, 2, 3}, true, 4, 2, true, "1/0 2/0 4/7"},
        {"equalKeysTakeTheFirst", false, {1, 2, 2}, false, 2, 2, true, "1/0 2/7 2/0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto db = makeTable(daotest::newDatabasePath(), c.unique, c.keys);
        std::vector<int64_t> places;
        {
            TableReader reader(*db, QStringLiteral("T"));
            while (reader.Next())
                places.push_back(reader.Place());
        }
        auto rs = openAt(*db, 1);
        if (c.replaceLast) {
            rs->MoveLast();
            rs->Delete();
            rs->AddNew();
            rs->setValue(QStringLiteral("k"), 4);
            rs->setValue(QStringLiteral("n"), 0);
            rs->Update();
        }
        const QVariant key = c.key;
        const int n = rs->FieldIndex(QStringLiteral("n"));
        const QVariant seven = 7;
        EXPECT_EQ(rs->UpdateFields({&key, 1}, {&n, 1}, {&seven, 1}, nullptr, places[size_t(c.placeOf)]), c.written);
        EXPECT_EQ(contents(*db).toStdString(), c.after);
    }
}

TEST(KeyedWrites, writeEachSetOfFieldsIntoItsOwnColumnsWhateverWasWrittenBefore)
{
    // Catches a write that reuses what was worked out for the fields of an
    // earlier write (its statement, or its keys found one record at most)
    // for other fields, the same fields in another order, or the same fields
    // sought by a Null key.
    auto db = makeTable(daotest::newDatabasePath(), true);
    std::map<int, int64_t> places;
    {
        TableReader reader(*db, QStringLiteral("T"));
        while (reader.Next())
            places[reader.Whole(0)] = reader.Place();
    }
    auto rs = openAt(*db, 1);
    const int b = rs->FieldIndex(QStringLiteral("b"));
    const int n = rs->FieldIndex(QStringLiteral("n"));
    struct Write
    {
        std::vector<int> fields;
        QVariantList values;
        QVariant key;
        bool atPlace;
        bool written;
    };
    const Write writes[] = {
        {{n}, {1}, 1, true, true},
        {{b}, {QStringLiteral("x")}, 2, true, true},
        {{n}, {2}, 2, false, true},
        {{b, n}, {QStringLiteral("y"), 3}, 3, true, true},
        {{n, b}, {4, QStringLiteral("z")}, 1, false, true},
        {{n}, {9}, QVariant(), false, false},
        {{n}, {5}, 3, true, true},
        {{b}, {QStringLiteral("w")}, 9, false, false},
    };
    for (const Write &w : writes) {
        SCOPED_TRACE(qPrintable(w.key.toString() + QLatin1Char('/') + w.values.first().toString()));
        std::vector<QVariant> values(w.values.begin(), w.values.end());
        const int64_t place = w.atPlace ? places[w.key.toInt()] : 0;
        EXPECT_EQ(rs->UpdateFields({&w.key, 1}, w.fields, values, nullptr, place), w.written);
    }
    QStringList rows;
    TableReader reader(*db, QStringLiteral("T"));
    while (reader.Next())
        rows.append(QStringLiteral("%1:%2/%3").arg(reader.Whole(0)).arg(reader.Value(1).toString()).arg(reader.Whole(2)));
    EXPECT_EQ(rows.join(QLatin1Char(' ')), QStringLiteral("1:z/4 2:x/2 3:y/5"));
}

} // namespace
