// The accessors answer from copies of records read before: a write through
// another recordset of the same database, or a rollback, must show at once.
#include "ProjectFixture.h"

#include "common/FailingCommits.h"
#include "platform/VbError.h"
#include "platform/dao/Dao.h"

#include <QStringList>

#include <functional>

namespace {

using projecttest::errorOf;
using projecttest::newProject;

// Sets `field` of every record of `table` whose `match` field holds `value`
// (every record when match is empty), through a recordset of its own.
void setWhere(dao::Database &db, const QString &table, const QString &match, const QVariant &value,
              const QString &field, const QVariant &newValue)
{
    auto rs = db.OpenTable(table);
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        if (!match.isEmpty() && rs->value(match) != value)
            continue;
        rs->Edit();
        rs->setValue(field, newValue);
        rs->Update();
    }
}

TEST(AccessorReads, showWhatAnotherRecordsetWroteSinceTheyWereRead)
{
    // Without this, an accessor would keep answering with a copy made before
    // another part of the program changed the table.
    struct Case
    {
        const char *name;
        std::function<QVariant(clsBukkenData &)> read;
        std::function<void(dao::Database &)> writeElsewhere;
        QVariant expected;
    };
    const Case cases[] = {
        {"a row field", [](clsBukkenData &b) { return QVariant(b.Bikou(1, 1)); },
         [](dao::Database &db) {
             setWhere(db, QStringLiteral("明細"), QStringLiteral("Bikou"), QStringLiteral("first"),
                      QStringLiteral("Bikou"), QStringLiteral("changed"));
         },
         QStringLiteral("changed")},
        {"a system field", [](clsBukkenData &b) { return QVariant(b.KeitouMei(1)); },
         [](dao::Database &db) {
             setWhere(db, QStringLiteral("系統"), QStringLiteral("KeitouMei"), QStringLiteral("one"),
                      QStringLiteral("KeitouMei"), QStringLiteral("renamed"));
         },
         QStringLiteral("renamed")},
        {"an input-item label of a type",
         [](clsBukkenData &b) { return QVariant(b.NyuuryokuKoumoku(3, 0, 3)); },
         [](dao::Database &db) {
             setWhere(db, QStringLiteral("局部抵抗"), QStringLiteral("NyuuryokuKoumoku_04"),
                      QStringLiteral("θ"), QStringLiteral("NyuuryokuKoumoku_04"), QStringLiteral("φ"));
         },
         QStringLiteral("φ")},
        {"an air density", [](clsBukkenData &b) { return QVariant(b.Mitudo(12.5)); },
         [](dao::Database &db) {
             setWhere(db, QStringLiteral("温度と密度と動粘度"), QString(), {}, QStringLiteral("密度"), 2.5);
         },
         2.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto b = newProject();
        b->setKeitouMei(1, QStringLiteral("one"));
        b->setKeitouMei(2, QStringLiteral("two"));
        b->setBikou(1, 1, QStringLiteral("first"));
        b->setBikou(1, 2, QStringLiteral("second"));
        // Read twice, the second time from the copy (the cursors stand elsewhere).
        const QVariant before = c.read(*b);
        b->Bikou(1, 2);
        b->KeitouMei(2);
        b->NyuuryokuKoumoku(1, 0, 0);
        EXPECT_EQ(c.read(*b), before);
        c.writeElsewhere(*b->Database());
        EXPECT_EQ(c.read(*b), c.expected);
    }
}

TEST(AccessorReads, showTheStoredValuesAgainAfterARollback)
{
    // Without this, values written inside a transaction that was rolled back
    // would still be read from the copies.
    auto b = newProject();
    b->setKeitouMei(1, QStringLiteral("one"));
    b->setBikou(1, 1, QStringLiteral("first"));
    b->setBikou(1, 2, QStringLiteral("second"));
    b->Database()->BeginTrans();
    b->setBikou(1, 1, QStringLiteral("changed"));
    b->setKeitouMei(1, QStringLiteral("renamed"));
    b->Bikou(1, 2);
    EXPECT_EQ(b->Bikou(1, 1), QStringLiteral("changed"));
    EXPECT_EQ(b->KeitouMei(1), QStringLiteral("renamed"));
    b->Database()->Rollback();
    EXPECT_EQ(b->Bikou(1, 1), QStringLiteral("first"));
    EXPECT_EQ(b->KeitouMei(1), QStringLiteral("one"));
    // A write after the rollback that stores the value the copy had shows too.
    b->setBikou(1, 1, QStringLiteral("changed"));
    EXPECT_EQ(b->Bikou(1, 1), QStringLiteral("changed"));
}

// The remarks of rows 1..3 of system 1 as another recordset reads them from
// the table.
QString storedRemarks(clsBukkenData &b)
{
    auto snapshot = b.Database()->OpenSql(QStringLiteral(
        "SELECT m.Bikou FROM 明細 m JOIN 明細Index i ON i.RecNum = m.RecNum WHERE i.KeitouBangou = 1 "
        "ORDER BY i.MeisaiBangou"));
    QStringList remarks;
    for (; !snapshot->Eof(); snapshot->MoveNext())
        remarks.append(snapshot->value(0).toString());
    return remarks.join(QLatin1Char(' '));
}

TEST(HeldRowWrites, areReadBackAsWrittenAndReachTheTableWhenStoredOrWhenRowsChange)
{
    // Without this, a pass that holds its row writes would read its own
    // writes wrongly, lose them at an error, or let a row operation work on
    // what the table held before.
    struct Case
    {
        const char *name;
        std::function<void(clsBukkenData &, clsBukkenData::HeldRowWrites &)> then;
        QString stored;
    };
    const Case cases[] = {
        {"stored", [](clsBukkenData &, clsBukkenData::HeldRowWrites &held) { held.store(); },
         QStringLiteral("a2 b x")},
        {"a row copied", [](clsBukkenData &b, clsBukkenData::HeldRowWrites &) { b.CopyMeisai(1, 1, 1, 3); },
         QStringLiteral("a2 b a2")},
        {"a row written out as text",
         [](clsBukkenData &b, clsBukkenData::HeldRowWrites &) {
             EXPECT_TRUE(b.MeisaiToText(1, 1).contains(QStringLiteral("a2")));
         },
         QStringLiteral("a2 b x")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto b = newProject();
        for (int32_t M = 1; M <= 3; ++M)
            b->setBikou(1, M, QString(QChar(u'a' + (M - 1))));
        b->MeisaiToText(1, 1); // the row cursor stands on row 1
        {
            clsBukkenData::HeldRowWrites held(*b);
            b->ReadRowsOf(1);
            b->setBikou(1, 1, QStringLiteral("a1"));
            b->setBikou(1, 1, QStringLiteral("a2"));
            b->setBikou(1, 3, QStringLiteral("x"));
            b->setTeikouKei(1, 3, 1.25);
            EXPECT_EQ(b->Bikou(1, 1), QStringLiteral("a2"));
            EXPECT_EQ(b->TeikouKei(1, 3), 1.25);
            EXPECT_TRUE(b->Changed());
            c.then(*b, held);
            EXPECT_EQ(storedRemarks(*b), c.stored);
        }
        EXPECT_EQ(storedRemarks(*b), c.stored);
        EXPECT_EQ(b->TeikouKei(1, 3), c.stored.endsWith(QLatin1Char('x')) ? 1.25 : b->TeikouKei(1, 1));
    }
    // A pass ended by an error leaves what it wrote written.
    auto b = newProject();
    b->setBikou(1, 1, QStringLiteral("a"));
    try {
        clsBukkenData::HeldRowWrites held(*b);
        b->setBikou(1, 1, QStringLiteral("changed"));
        throw VbError(VbErr::InvalidProcedureCall);
    } catch (const VbError &) {
    }
    EXPECT_EQ(storedRemarks(*b), QStringLiteral("changed"));
}

TEST(HeldRowWrites, thatCannotBeStoredStopTheCloseOfTheProjectWithTheirError)
{
    // Without this, closing the project while row writes were held dropped
    // them when they could not be stored: the project closed as if they
    // were written, and nothing said otherwise.
    ScopedFailingCommits disk;
    auto b = newProject();
    b->setBikou(1, 1, QStringLiteral("a"));
    {
        clsBukkenData::HeldRowWrites held(*b);
        b->setBikou(1, 1, QStringLiteral("held"));
        disk.setStatementsFailing(true);
        EXPECT_NE(errorOf([&] { b->CloseDatabase(); }), 0);
        disk.setStatementsFailing(false);
        EXPECT_TRUE(b->IsOpen()) << "nothing was closed";
    }
    EXPECT_EQ(storedRemarks(*b), QStringLiteral("a"));
    b->CloseDatabase();
    EXPECT_FALSE(b->IsOpen());
}

TEST(HeldRowWrites, keepTheRowsOfManySystemsApartUntilStored)
{
    // Catches working copies that are lost or mixed up once a pass holds more
    // rows than it first made room for, or a row found under the record
    // number of another: rows read together and rows taken one by one.
    auto b = newProject();
    constexpr int32_t Systems = 3;
    constexpr int32_t Rows = 240;
    for (int32_t K = 1; K <= Systems; ++K)
        for (int32_t M = 1; M <= Rows; ++M)
            b->setBikou(K, M, QStringLiteral("%1.%2").arg(K).arg(M));
    const auto expected = [](int32_t K, int32_t M) { return K * 1000.0 + M; };
    const auto mismatches = [&] {
        QStringList out;
        for (int32_t K = 1; K <= Systems; ++K)
            for (int32_t M = 1; M <= Rows; ++M)
                if (b->TeikouKei(K, M) != expected(K, M) || b->Bikou(K, M) != QStringLiteral("%1.%2").arg(K).arg(M))
                    out.append(QStringLiteral("%1.%2").arg(K).arg(M));
        return out;
    };
    {
        clsBukkenData::HeldRowWrites held(*b);
        for (int32_t K = 1; K < Systems; ++K)
            b->ReadRowsOf(K); // the last system's rows are taken one by one
        for (int32_t K = 1; K <= Systems; ++K)
            for (int32_t M = 1; M <= Rows; ++M)
                b->setTeikouKei(K, M, expected(K, M));
        EXPECT_EQ(mismatches(), QStringList());
    }
    EXPECT_EQ(mismatches(), QStringList());
}

} // namespace
