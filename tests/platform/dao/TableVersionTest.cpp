// Table versions: what changes a table's version (and what does not), and a
// cursor reading a record that another cursor changed sees the change.
#include "DaoTestSupport.h"

#include <functional>

using namespace dao;
using daotest::field;
using daotest::index;

namespace {

// Tables T and U (k Long indexed, b Text), each with k = 1, 2.
std::unique_ptr<Database> makeTables()
{
    auto db = Database::Create(daotest::newDatabasePath());
    for (const QString &name : {QStringLiteral("T"), QStringLiteral("U")}) {
        TableDef t;
        t.Name = name;
        t.Fields = {field(QStringLiteral("k"), dbLong), field(QStringLiteral("b"), dbText, 20)};
        t.Indexes = {index(QStringLiteral("K"), {{QStringLiteral("k"), false}})};
        db->CreateTable(t);
        auto rs = db->OpenTable(name);
        for (int k = 1; k <= 2; ++k) {
            rs->AddNew();
            rs->setValue(QStringLiteral("k"), k);
            rs->setValue(QStringLiteral("b"), QStringLiteral("old"));
            rs->Update();
        }
    }
    return db;
}

std::unique_ptr<Recordset> openAt(Database &db, const QString &table, int k)
{
    auto rs = db.OpenTable(table);
    rs->setIndex(QStringLiteral("K"));
    rs->Seek(QStringLiteral("="), {k});
    return rs;
}

void setB(Recordset &rs, const QString &value)
{
    rs.Edit();
    rs.setValue(QStringLiteral("b"), value);
    rs.Update();
}

TEST(TableVersion, changesWithEveryChangeOfTheTableAndWithNothingElse)
{
    // Without this, a cache of a table's contents would be kept after a write,
    // a rollback or a definition change, or dropped by mere reading.
    struct Case
    {
        const char *name;
        std::function<void(Database &)> action;
        bool changes;
    };
    const Case cases[] = {
        {"a changed field",
         [](Database &db) { setB(*openAt(db, QStringLiteral("T"), 1), QStringLiteral("x")); }, true},
        {"a changed field inside a transaction",
         [](Database &db) {
             db.BeginTrans();
             setB(*openAt(db, QStringLiteral("T"), 1), QStringLiteral("x"));
         },
         true},
        {"an added record",
         [](Database &db) {
             auto rs = db.OpenTable(QStringLiteral("T"));
             rs->AddNew();
             rs->setValue(QStringLiteral("k"), 3);
             rs->Update();
         },
         true},
        {"a deleted record", [](Database &db) { openAt(db, QStringLiteral("T"), 2)->Delete(); }, true},
        {"a rollback",
         [](Database &db) {
             db.BeginTrans();
             db.Rollback();
         },
         true},
        {"a new field",
         [](Database &db) { db.AppendField(QStringLiteral("U"), field(QStringLiteral("z"), dbLong)); }, true},
        {"reading and seeking",
         [](Database &db) {
             auto rs = openAt(db, QStringLiteral("T"), 2);
             rs->value(QStringLiteral("b"));
             rs->MoveFirst();
             auto s = db.OpenSql(QStringLiteral("SELECT * FROM T"));
         },
         false},
        {"an edit cancelled",
         [](Database &db) {
             auto rs = openAt(db, QStringLiteral("T"), 1);
             rs->Edit();
             rs->setValue(QStringLiteral("b"), QStringLiteral("x"));
             rs->CancelUpdate();
         },
         false},
        {"a write to another table",
         [](Database &db) { setB(*openAt(db, QStringLiteral("U"), 1), QStringLiteral("x")); }, false},
        {"a committed empty transaction",
         [](Database &db) {
             db.BeginTrans();
             db.CommitTrans();
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto db = makeTables();
        auto cursor = db->OpenTable(QStringLiteral("T"));
        const uint64_t before = db->TableVersion(QStringLiteral("T"));
        EXPECT_EQ(cursor->TableVersion(), before);
        c.action(*db);
        EXPECT_EQ(db->TableVersion(QStringLiteral("T")) != before, c.changes);
        EXPECT_EQ(cursor->TableVersion(), db->TableVersion(QStringLiteral("T")));
    }
}

TEST(TableVersion, isNeverSharedByTwoDatabasesOrTables)
{
    // Without this, a cache keyed by version would serve one project's table
    // for another's after the first was closed.
    auto one = makeTables();
    auto two = makeTables();
    const uint64_t t1 = one->TableVersion(QStringLiteral("T"));
    EXPECT_NE(t1, one->TableVersion(QStringLiteral("U")));
    EXPECT_NE(t1, two->TableVersion(QStringLiteral("T")));
    one->Close();
    auto three = makeTables();
    EXPECT_NE(t1, three->TableVersion(QStringLiteral("T")));
}

TEST(TableVersion, aCursorSeesARecordChangedThroughAnotherCursorWithoutMoving)
{
    // Without this, a cursor keeps showing the values it read before another
    // cursor changed or deleted the record.
    auto db = makeTables();
    auto reader = openAt(*db, QStringLiteral("T"), 1);
    EXPECT_EQ(reader->value(QStringLiteral("b")).toString(), QStringLiteral("old"));
    setB(*openAt(*db, QStringLiteral("T"), 1), QStringLiteral("new"));
    EXPECT_EQ(reader->value(QStringLiteral("b")).toString(), QStringLiteral("new"));
    openAt(*db, QStringLiteral("T"), 1)->Delete();
    EXPECT_EQ(daotest::errorOf([&] { reader->value(QStringLiteral("b")); }), VbErr::DbRecordDeleted);
}

} // namespace
