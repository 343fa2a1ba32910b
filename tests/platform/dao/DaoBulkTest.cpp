// Whole-table passes: the reader must walk and report exactly what a
// table-type recordset walks and reports, and the appender must store and
// refuse exactly what AddNew / setValue / Update store and refuse. Each test
// runs the same table through both and compares.
#include "DaoTestSupport.h"

#include "platform/dao/DaoBulk.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <set>

using namespace dao;
using daotest::errorOf;
using daotest::field;
using daotest::index;

namespace {

QString describe(const QVariant &v)
{
    if (!v.isValid())
        return QStringLiteral("Null");
    return QString::fromLatin1(v.typeName()) + QLatin1Char(':') + v.toString();
}

// A table with a field of every type the project files carry, Long key "k",
// Text "t" (10 characters, no zero length) and the given indexes.
TableDef everyTypeTable(const QString &name, std::vector<IndexDef> indexes)
{
    TableDef t;
    t.Name = name;
    t.Fields = {field(QStringLiteral("k"), dbLong),   field(QStringLiteral("t"), dbText, 10),
                field(QStringLiteral("m"), dbMemo),   field(QStringLiteral("b"), dbBoolean),
                field(QStringLiteral("y"), dbByte),   field(QStringLiteral("i"), dbInteger),
                field(QStringLiteral("s"), dbSingle), field(QStringLiteral("d"), dbDouble),
                field(QStringLiteral("dt"), dbDate)};
    t.Fields[1].AllowZeroLength = false;
    t.Indexes = std::move(indexes);
    return t;
}

// Also checks that ValuesInto gives what Value gives, into one row of values
// kept from record to record (so each value lands where another type or
// Null was before).
QStringList readAll(Database &db, const QString &table, const QString &indexName)
{
    QStringList out;
    TableReader reader(db, table, indexName);
    std::vector<QVariant> into(reader.Fields().size());
    while (reader.Next()) {
        QStringList row;
        reader.ValuesInto(into);
        for (int i = 0; i < int(reader.Fields().size()); ++i) {
            const QVariant value = reader.Value(i);
            EXPECT_EQ(into[size_t(i)].metaType(), value.metaType()) << qPrintable(describe(value));
            EXPECT_EQ(into[size_t(i)], value);
            row.append(describe(value));
        }
        out.append(row.join(QLatin1Char('|')));
    }
    return out;
}

QStringList walkAll(Database &db, const QString &table, const QString &indexName)
{
    QStringList out;
    auto rs = db.OpenTable(table);
    rs->setIndex(indexName);
    if (rs->Eof())
        return out;
    rs->MoveFirst();
    while (!rs->Eof()) {
        QStringList row;
        for (int i = 0; i < rs->FieldCount(); ++i)
            row.append(describe(rs->value(i)));
        out.append(row.join(QLatin1Char('|')));
        rs->MoveNext();
    }
    return out;
}

struct OrderCase
{
    const char *name;
    std::vector<IndexField> keys; // none: the stored order
};

class ReaderOrder : public ::testing::TestWithParam<OrderCase>
{
};

// Catches a reader whose order differs from the recordset's: Nulls placed
// last, texts compared by case, descending keys read ascending, equal keys out
// of insertion order, or values converted differently from Recordset::value.
TEST_P(ReaderOrder, walksTheRecordsAndValuesOfATableTypeRecordset)
{
    const OrderCase &c = GetParam();
    auto db = Database::Create(daotest::newDatabasePath());
    std::vector<IndexDef> indexes;
    if (!c.keys.empty())
        indexes.push_back(index(QStringLiteral("Order"), c.keys));
    db->CreateTable(everyTypeTable(QStringLiteral("T"), indexes));
    auto rs = db->OpenTable(QStringLiteral("T"));
    const std::vector<QVariantList> rows = {
        {3, QStringLiteral("b"), QStringLiteral("長い説明"), true, 200, -5, 1.5f, 2.25,
         QDateTime(QDate(2024, 2, 29), QTime(13, 5, 0))},
        {1, QStringLiteral("B"), QVariant(), false, 0, 0, 0.0f, 0.0, QVariant()},
        {QVariant(), QStringLiteral("a"), QString(), QVariant(), QVariant(), QVariant(), QVariant(), -1.0,
         QDateTime(QDate(1899, 12, 30), QTime(6, 0))},
        {3, QStringLiteral("c"), QStringLiteral("x"), true, 1, 32767, -0.5f, 1e300, QDate(2000, 1, 1)},
        {1, QStringLiteral("b"), QStringLiteral("y"), false, 255, -32768, 3.0f, -2.5, QVariant()},
    };
    for (const QVariantList &row : rows) {
        rs->AddNew();
        for (int i = 0; i < int(row.size()); ++i)
            rs->setValue(i, row[i]);
        rs->Update();
    }
    rs.reset();
    const QString indexName = c.keys.empty() ? QString() : QStringLiteral("Order");
    const QStringList walked = walkAll(*db, QStringLiteral("T"), indexName);
    ASSERT_EQ(walked.size(), qsizetype(rows.size()));
    EXPECT_EQ(readAll(*db, QStringLiteral("T"), indexName), walked);
}

INSTANTIATE_TEST_SUITE_P(
    Indexes, ReaderOrder,
    ::testing::Values(
        OrderCase{"storedOrder", {}}, OrderCase{"longWithNullAscending", {{QStringLiteral("k"), false}}},
        OrderCase{"textWithoutCaseAscending", {{QStringLiteral("t"), false}}},
        OrderCase{"compositeMixedDirections", {{QStringLiteral("k"), true}, {QStringLiteral("t"), false}}},
        OrderCase{"booleanThenDoubleDescending", {{QStringLiteral("b"), true}, {QStringLiteral("d"), true}}}),
    [](const auto &param) { return std::string(param.param.name); });

// Catches cheap accessors that disagree with the values: a Boolean True read
// as -1, a Byte or Integer read with the wrong sign, a Single not rounded to
// single precision, a text cut or taken from the wrong field.
TEST(TableReader, givesTheCheapFormsOfTheSameValues)
{
    auto db = Database::Create(daotest::newDatabasePath());
    db->CreateTable(everyTypeTable(QStringLiteral("T"), {}));
    auto rs = db->OpenTable(QStringLiteral("T"));
    rs->AddNew();
    const QVariantList row = {-7, QStringLiteral("ｱ漢b"), QStringLiteral("メモ"), true, 255, -32768, 0.1f,
                              0.1};
    for (int i = 0; i < int(row.size()); ++i)
        rs->setValue(i, row[i]);
    rs->Update();
    rs.reset();

    TableReader reader(*db, QStringLiteral("T"));
    EXPECT_EQ(reader.RecordCount(), 1);
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.Whole(0), -7);
    EXPECT_EQ(reader.Text(1), QStringLiteral("ｱ漢b"));
    EXPECT_EQ(reader.Text(2), QStringLiteral("メモ"));
    EXPECT_EQ(reader.Whole(3), 1);
    EXPECT_EQ(reader.Whole(4), 255);
    EXPECT_EQ(reader.Whole(5), -32768);
    EXPECT_EQ(reader.Real(6), double(0.1f));
    EXPECT_EQ(reader.Real(7), 0.1);
    EXPECT_TRUE(reader.IsNull(8));
    EXPECT_FALSE(reader.IsNull(7));
    std::vector<QVariant> out(8);
    EXPECT_EQ(errorOf([&] { reader.ValuesInto(out); }), VbErr::InvalidProcedureCall);
    EXPECT_FALSE(reader.Next());
    EXPECT_FALSE(reader.Next());
}

TEST(TableReader, decodesEachTextIntoTheRowKeptFromTheRecordBefore)
{
    // Catches a text decoded into the storage of the one before that keeps
    // the rest of a longer one (plain ASCII or not, after either), a text
    // taken for the one before because it is as long, a change to a text
    // still shared with a copy, or a place that is not the record's own.
    auto db = Database::Create(daotest::newDatabasePath());
    db->CreateTable(everyTypeTable(QStringLiteral("T"), {}));
    auto rs = db->OpenTable(QStringLiteral("T"));
    const QStringList memos = {QStringLiteral("長いメモの本文"), QStringLiteral("短"), QStringLiteral("印鑑"),
                               QString(),       QStringLiteral("ｱ"),  QStringLiteral("R=300mm"),
                               QStringLiteral("R=300mm"), QStringLiteral("R=301mm"), QStringLiteral("12"),
                               QStringLiteral("ｲ"), QStringLiteral("x\ty"), QStringLiteral("A")};
    for (const QString &memo : memos) {
        rs->AddNew();
        rs->setValue(QStringLiteral("t"), QStringLiteral("t"));
        rs->setValue(QStringLiteral("m"), memo);
        rs->Update();
    }
    rs.reset();
    TableReader reader(*db, QStringLiteral("T"));
    std::vector<QVariant> row(reader.Fields().size());
    QStringList read; // each text shared with the row until the next record
    std::set<int64_t> places;
    while (reader.Next()) {
        reader.ValuesInto(row);
        EXPECT_EQ(row[2], reader.Value(2));
        read.append(row[2].toString());
        places.insert(reader.Place());
    }
    EXPECT_EQ(read, memos);
    EXPECT_EQ(places.size(), size_t(memos.size()));
}

TEST(TableReader, readsOnlyTheFieldsNamedInTheOrderNamed)
{
    // Catches a selection that hands out the values of other fields, or
    // of the fields in the table's order instead of the order asked for.
    auto db = Database::Create(daotest::newDatabasePath());
    db->CreateTable(everyTypeTable(QStringLiteral("T"), {}));
    auto rs = db->OpenTable(QStringLiteral("T"));
    for (int k = 1; k <= 2; ++k) {
        rs->AddNew();
        rs->setValue(QStringLiteral("k"), k);
        rs->setValue(QStringLiteral("t"), QStringLiteral("t%1").arg(k));
        rs->setValue(QStringLiteral("d"), k / 4.0);
        rs->Update();
    }
    rs.reset();
    TableReader reader(*db, QStringLiteral("T"), QString(), {QStringLiteral("d"), QStringLiteral("K")});
    ASSERT_EQ(reader.Fields().size(), 2u);
    EXPECT_EQ(reader.Fields()[0].Type, dbDouble);
    EXPECT_EQ(reader.Ordinal(QStringLiteral("k")), 1);
    QStringList read;
    while (reader.Next())
        read.append(QStringLiteral("%1/%2").arg(reader.Real(0)).arg(reader.Value(1).toInt()));
    EXPECT_EQ(read, QStringList({QStringLiteral("0.25/1"), QStringLiteral("0.5/2")}));
    EXPECT_EQ(errorOf([&] { TableReader(*db, QStringLiteral("T"), QString(), {QStringLiteral("x")}); }),
              VbErr::DbItemNotFound);
}

TEST(TableReader, readsTheRecordsWhoseKeyLiesInARangeWithEveryField)
{
    // Catches a range that loses its end records, takes records outside it,
    // or keeps the bounds of the reading before when the statement is used
    // again.
    auto db = Database::Create(daotest::newDatabasePath());
    db->CreateTable(everyTypeTable(QStringLiteral("T"), {}));
    auto rs = db->OpenTable(QStringLiteral("T"));
    for (const int k : {5, 1, 3, 2, 4}) {
        rs->AddNew();
        rs->setValue(QStringLiteral("k"), k);
        rs->setValue(QStringLiteral("t"), QStringLiteral("t%1").arg(k));
        rs->Update();
    }
    rs.reset();
    const auto range = [&](int32_t low, int32_t high) {
        QStringList read;
        TableReader reader(*db, QStringLiteral("T"), QStringLiteral("K"), low, high);
        EXPECT_EQ(reader.Fields().size(), 9u);
        while (reader.Next())
            read.append(reader.Text(1).toString());
        return read;
    };
    EXPECT_EQ(range(2, 4), QStringList({QStringLiteral("t2"), QStringLiteral("t3"), QStringLiteral("t4")}));
    EXPECT_EQ(range(5, 9), QStringList({QStringLiteral("t5")}));
    EXPECT_EQ(range(6, 9), QStringList());
    EXPECT_EQ(errorOf([&] { TableReader(*db, QStringLiteral("T"), QStringLiteral("x"), 1, 2); }),
              VbErr::DbItemNotFound);
}

TEST(TableReader, refusesAMissingTableOrIndex)
{
    auto db = Database::Create(daotest::newDatabasePath());
    db->CreateTable(everyTypeTable(QStringLiteral("T"), {}));
    EXPECT_EQ(errorOf([&] { TableReader(*db, QStringLiteral("Missing")); }), VbErr::DbObjectNotFound);
    EXPECT_EQ(errorOf([&] { TableReader(*db, QStringLiteral("T"), QStringLiteral("Missing")); }),
              VbErr::DbNotIndexed);
}

struct AppendCase
{
    const char *name;
    QVariantList values; // k, t, m, b, y, i, s, d, dt
    int32_t error;       // what Update raises, 0 for none
};

class AppenderLikeUpdate : public ::testing::TestWithParam<AppendCase>
{
};

// Each row goes through AddNew / setValue / Update on one table and through
// the appender on its twin, after a first record with key 1 in both. Catches
// an appender that skips a conversion (text to number, halves to even), a
// range or size check (6, 3163), a record check (3315 zero length, 3058 Null
// key, 3022 duplicate), or stores a Boolean Null instead of False.
TEST_P(AppenderLikeUpdate, storesAndRefusesWhatUpdateStoresAndRefuses)
{
    const AppendCase &c = GetParam();
    auto db = Database::Create(daotest::newDatabasePath());
    const std::vector<IndexDef> keys = {
        index(QStringLiteral("MainKey"), {{QStringLiteral("k"), false}}, true)};
    db->CreateTable(everyTypeTable(QStringLiteral("ByRecordset"), keys));
    db->CreateTable(everyTypeTable(QStringLiteral("ByAppender"), keys));
    const QVariantList first = {1, QStringLiteral("a"), QVariant(), false, 0, 0, 0.0f, 0.0, QVariant()};

    auto rs = db->OpenTable(QStringLiteral("ByRecordset"));
    auto byRecordset = [&](const QVariantList &values) {
        rs->AddNew();
        for (int i = 0; i < int(values.size()); ++i)
            rs->setValue(i, values[i]);
        rs->Update();
    };
    byRecordset(first);
    const int32_t expectedError = errorOf([&] { byRecordset(c.values); });
    EXPECT_EQ(expectedError, c.error);
    if (rs->EditMode() != dbEditNone)
        rs->CancelUpdate();
    rs.reset();

    TableAppender appender(*db, QStringLiteral("ByAppender"));
    appender.Append(std::vector<QVariant>(first.begin(), first.end()));
    appender.Flush();
    const std::vector<QVariant> values(c.values.begin(), c.values.end());
    EXPECT_EQ(errorOf([&] {
                  appender.Append(values);
                  appender.Flush();
              }),
              expectedError);
    EXPECT_EQ(walkAll(*db, QStringLiteral("ByAppender"), QString()),
              walkAll(*db, QStringLiteral("ByRecordset"), QString()));
}

INSTANTIATE_TEST_SUITE_P(
    Values, AppenderLikeUpdate,
    ::testing::Values(
        AppendCase{"valuesOfTheirOwnTypes",
                   {2, QStringLiteral("漢字"), QStringLiteral("メモ"), true, 7, -3, 1.5f, 2.5,
                    QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5))},
                   0},
        AppendCase{"nullsAndABooleanNull",
                   {2, QStringLiteral("x"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                    QVariant(), QVariant()},
                   0},
        AppendCase{"textsAndNumbersConverted",
                   {QStringLiteral(" 3 "), 12, 3.5, QStringLiteral("True"), 2.5, QStringLiteral("-4"), 2.0,
                    QStringLiteral("1e3"), QStringLiteral("2021/3/4 5:06")},
                   0},
        AppendCase{"byteOutOfRange",
                   {2, QStringLiteral("x"), QVariant(), false, 256, 0, 0.0f, 0.0, QVariant()},
                   VbErr::Overflow},
        AppendCase{"integerOutOfRange",
                   {2, QStringLiteral("x"), QVariant(), false, 0, 40000, 0.0f, 0.0, QVariant()},
                   VbErr::Overflow},
        AppendCase{"singleInfinite",
                   {2, QStringLiteral("x"), QVariant(), false, 0, 0, std::numeric_limits<float>::infinity(),
                    0.0, QVariant()},
                   VbErr::Overflow},
        AppendCase{"doubleNotANumberText",
                   {2, QStringLiteral("x"), QVariant(), false, 0, 0, 0.0f, QStringLiteral("abc"), QVariant()},
                   VbErr::DbDataTypeConversion},
        AppendCase{"dateNotADate",
                   {2, QStringLiteral("x"), QVariant(), false, 0, 0, 0.0f, 0.0, QStringLiteral("13/13/13x")},
                   VbErr::DbDataTypeConversion},
        AppendCase{"textLongerThanItsField",
                   {2, QStringLiteral("12345678901"), QVariant(), false, 0, 0, 0.0f, 0.0, QVariant()},
                   VbErr::DbFieldTooSmall},
        AppendCase{"emptyTextWhereNotAllowed",
                   {2, QString(), QVariant(), false, 0, 0, 0.0f, 0.0, QVariant()},
                   VbErr::DbZeroLengthNotAllowed},
        AppendCase{"nullKey",
                   {QVariant(), QStringLiteral("x"), QVariant(), false, 0, 0, 0.0f, 0.0, QVariant()},
                   VbErr::DbKeyNull},
        AppendCase{"duplicateKey",
                   {1, QStringLiteral("x"), QVariant(), false, 0, 0, 0.0f, 0.0, QVariant()},
                   VbErr::DbDuplicateKey}),
    [](const auto &param) { return std::string(param.param.name); });

// Records are stored in groups with one statement each and the rest by
// Flush. Catches a rest that is never stored, values bound to the wrong
// record of a group, and texts of one group overwriting each other in the
// buffer they are converted in (long, short, empty, Japanese and Null texts).
TEST(TableAppender, storesEveryRecordInOrderAcrossGroupsAndTheRest)
{
    auto db = Database::Create(daotest::newDatabasePath());
    TableDef t;
    t.Name = QStringLiteral("T");
    t.Fields = {field(QStringLiteral("k"), dbLong), field(QStringLiteral("t"), dbText, 255),
                field(QStringLiteral("m"), dbMemo), field(QStringLiteral("d"), dbDouble)};
    t.Indexes = {index(QStringLiteral("MainKey"), {{QStringLiteral("k"), false}}, true)};
    db->CreateTable(t);
    QStringList expected;
    {
        TableAppender appender(*db, QStringLiteral("T"));
        for (int k = 1; k <= 150; ++k) {
            const QVariant text = k % 7 == 0 ? QVariant() : QVariant(QString(k % 13, QChar(0x6f22 + k)));
            const QVariant memo = QString(k * 3, QLatin1Char('a' + k % 26)) + QStringLiteral("末尾");
            appender.Append(std::vector<QVariant>{k, text, memo, k * 0.5});
            expected.append(
                QStringLiteral("%1|%2|%3|%4")
                    .arg(k)
                    .arg(text.isValid() ? text.toString() : QStringLiteral("Null"), memo.toString())
                    .arg(k * 0.5));
        }
        appender.Flush();
    }
    QStringList stored;
    TableReader reader(*db, QStringLiteral("T"), QStringLiteral("MainKey"));
    while (reader.Next())
        stored.append(QStringLiteral("%1|%2|%3|%4")
                          .arg(reader.Whole(0))
                          .arg(reader.IsNull(1) ? QStringLiteral("Null") : reader.Text(1).toString(),
                               reader.Text(2).toString())
                          .arg(reader.Real(3)));
    EXPECT_EQ(stored, expected);
}

TEST(TableAppender, refusesAWrongValueCountAndAReadOnlyDatabase)
{
    const QString path = daotest::newDatabasePath();
    {
        auto db = Database::Create(path);
        db->CreateTable(everyTypeTable(QStringLiteral("T"), {}));
        TableAppender appender(*db, QStringLiteral("T"));
        EXPECT_EQ(errorOf([&] { appender.Append(std::vector<QVariant>(3)); }), VbErr::InvalidProcedureCall);
    }
    auto db = Database::Open(path, false, true);
    EXPECT_EQ(errorOf([&] { TableAppender(*db, QStringLiteral("T")); }), VbErr::DbReadOnly);
}

struct RefusedGroupCase
{
    const char *name;
    const char *extraField; // a field that may hide a name of the rowid
    bool bulkLoad;
    bool transaction;
};

class RefusedGroup : public ::testing::TestWithParam<RefusedGroupCase>
{
};

// A group refused halfway must leave none of its records, whether the
// engine undoes the statement (outside a transaction) or the appender
// deletes what the statement stored before the refused record (inside one).
// Catches records of the refused group left behind, an undo that also takes
// records of the groups before, and an undo that orders by a field named
// like the rowid (the field's values run against the stored order). Records
// are large enough that each group changes several pages.
TEST_P(RefusedGroup, leavesNoneOfItsRecordsAndKeepsTheOthers)
{
    const RefusedGroupCase &c = GetParam();
    auto db = Database::Create(daotest::newDatabasePath());
    TableDef t;
    t.Name = QStringLiteral("T");
    t.Fields = {field(QStringLiteral("k"), dbLong), field(QStringLiteral("m"), dbMemo),
                field(QString::fromLatin1(c.extraField), dbLong)};
    t.Indexes = {index(QStringLiteral("MainKey"), {{QStringLiteral("k"), false}}, true)};
    db->CreateTable(t);
    auto record = [](int k) {
        return std::vector<QVariant>{k, QString(3000, QChar(0x3042 + k % 80)), 1000 - k};
    };
    std::vector<int> expected;
    {
        std::optional<BulkLoad> load;
        if (c.bulkLoad)
            load.emplace(*db);
        if (c.transaction)
            db->BeginTrans();
        TableAppender appender(*db, QStringLiteral("T"));
        // Groups of 32: keys 1..32 and 65..100 are stored, the group 33..64
        // repeats key 40 in its 20th record.
        for (int k = 1; k <= 32; ++k) {
            appender.Append(record(k));
            expected.push_back(k);
        }
        for (int k = 33; k <= 63; ++k)
            appender.Append(record(k == 52 ? 40 : k));
        EXPECT_EQ(errorOf([&] { appender.Append(record(64)); }), VbErr::DbDuplicateKey);
        for (int k = 65; k <= 100; ++k) {
            appender.Append(record(k));
            expected.push_back(k);
        }
        appender.Flush();
        if (c.transaction)
            db->CommitTrans();
    }
    std::vector<int> stored;
    TableReader reader(*db, QStringLiteral("T"), QStringLiteral("MainKey"));
    while (reader.Next()) {
        stored.push_back(reader.Whole(0));
        EXPECT_EQ(reader.Text(1).size(), 3000);
        EXPECT_EQ(reader.Whole(2), 1000 - reader.Whole(0));
    }
    EXPECT_EQ(stored, expected);
}

INSTANTIATE_TEST_SUITE_P(Groups, RefusedGroup,
                         ::testing::Values(RefusedGroupCase{"inABulkLoad", "n", true, true},
                                           RefusedGroupCase{"inATransaction", "n", false, true},
                                           RefusedGroupCase{"withoutATransaction", "n", false, false},
                                           RefusedGroupCase{"besideAFieldNamedRowid", "RowID", true, true},
                                           RefusedGroupCase{"besideAFieldNamedOid", "oid", false, true}),
                         [](const auto &param) { return std::string(param.param.name); });

// The two tables of the load tests, and one record appended to one of them.
std::unique_ptr<Database> withLoadTables(std::unique_ptr<Database> db)
{
    db->CreateTable(everyTypeTable(QStringLiteral("Kept"), {}));
    db->CreateTable(everyTypeTable(QStringLiteral("Undone"), {}));
    return db;
}

void appendOne(Database &db, const QString &table)
{
    const std::vector<QVariant> record = {1,   QStringLiteral("a"), QVariant(), false, 0, 0, 0.0f,
                                          0.0, QVariant()};
    TableAppender appender(db, table);
    appender.Append(record);
    appender.Flush();
}

int32_t recordsOf(const QString &path, const QString &table)
{
    return TableReader(*Database::Open(path, false, true), table).RecordCount();
}

// Catches a load mode that loses committed records at closing, cannot roll
// back, or leaves the database in the wrong mode for the edits that follow
// (a later failed edit must roll back as well, and the file stays one file).
TEST(BulkLoad, commitsOrRollsBackTheLoadAndLeavesTheDatabaseAsItWas)
{
    const QString path = daotest::newDatabasePath();
    {
        auto db = withLoadTables(Database::Create(path));
        {
            BulkLoad load(*db);
            db->BeginTrans();
            appendOne(*db, QStringLiteral("Kept"));
            db->CommitTrans();
        }
        {
            BulkLoad load(*db);
            db->BeginTrans();
            appendOne(*db, QStringLiteral("Undone"));
            db->Rollback();
        }
        db->BeginTrans();
        appendOne(*db, QStringLiteral("Undone"));
        db->Rollback();
        EXPECT_EQ(errorOf([&] {
                      db->BeginTrans();
                      BulkLoad inside(*db);
                  }),
                  VbErr::InvalidProcedureCall);
        db->Rollback();
        db->Close();
    }
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));
    EXPECT_EQ(recordsOf(path, QStringLiteral("Kept")), 1);
    EXPECT_EQ(recordsOf(path, QStringLiteral("Undone")), 0);
}

// Catches a scratch database that keeps a journal beside it while it is
// filled (a wait for the disk at each commit), cannot roll back, or loses
// what was committed when it is closed and opened again as an ordinary one.
TEST(BulkLoad, aScratchDatabaseUndoesInMemoryAndIsCompleteAfterItsClose)
{
    const QString path = daotest::newDatabasePath();
    {
        auto db = withLoadTables(Database::CreateScratch(path));
        {
            BulkLoad load(*db);
            db->BeginTrans();
            appendOne(*db, QStringLiteral("Kept"));
            EXPECT_FALSE(Database::HasCompanions(path)) << "a journal beside the file";
            db->CommitTrans();
            db->BeginTrans();
            appendOne(*db, QStringLiteral("Undone"));
            db->Rollback();
        }
        EXPECT_EQ(TableReader(*db, QStringLiteral("Undone")).RecordCount(), 0);
        db->Close();
    }
    EXPECT_FALSE(Database::HasCompanions(path));
    {
        // Already in the log mode of an ordinary open (header bytes 18 and 19
        // are 2): that open need not rewrite the header.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray header = file.read(20);
        EXPECT_EQ(header.mid(18, 2), QByteArray("\x02\x02", 2));
    }
    {
        // Opened again as an ordinary database, it takes edits as one.
        auto db = Database::Open(path, true, false);
        appendOne(*db, QStringLiteral("Undone"));
        db->Close();
    }
    EXPECT_EQ(recordsOf(path, QStringLiteral("Kept")), 1);
    EXPECT_EQ(recordsOf(path, QStringLiteral("Undone")), 1);
}

} // namespace
