// The current table's cursor searches a copy of the table held in memory:
// it must find what a Seek on the table finds, and a table changed in the
// database must be read again.
#include "common/TestSupport.h"
#include "FakeProject.h"

#include "calc/modKeisan.h"
#include "platform/VbError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using namespace modKeisan;
using calctest::FakeProject;

namespace {

const QString Keisuu = QStringLiteral("Keisuu");
const QString MainKey = QStringLiteral("MainKey");

// What a reader can see of a cursor: the flags, and the current record's
// fields (with their types) or the error that reading them raises.
template <typename Cursor> std::string stateOf(const Cursor &rs, int fields)
{
    QString s = QStringLiteral("nomatch=%1 bof=%2 eof=%3")
                    .arg(int(rs.NoMatch()))
                    .arg(int(rs.Bof()))
                    .arg(int(rs.Eof()));
    try {
        for (int f = 0; f < fields; ++f) {
            const QVariant v = rs.value(f);
            s += QLatin1Char(' ') + (v.isValid() ? v.toString() + QLatin1Char(':') + QLatin1String(v.metaType().name())
                                                 : QStringLiteral("Null"));
        }
    } catch (const VbError &e) {
        s += QStringLiteral(" error %1").arg(e.number());
    }
    return s.toStdString();
}

using testsupport::errorOf;

// Seeks the table and the copy alike and steps both on: they stand alike
// after the seek and after the step, or raise the same error.
template <typename Table, typename Copy>
void seekAndStepAlike(Table &table, Copy &copy, const QString &op, const std::vector<QVariant> &keys,
                      const QString &what)
{
    table.Seek(op, std::span<const QVariant>(keys));
    copy.Seek(op, std::span<const QVariant>(keys));
    ASSERT_EQ(stateOf(copy, 4), stateOf(table, 4)) << qPrintable(what);
    const int32_t tableNext = errorOf([&] { table.MoveNext(); });
    ASSERT_EQ(errorOf([&] { copy.MoveNext(); }), tableNext) << qPrintable(what);
    ASSERT_EQ(stateOf(copy, 4), stateOf(table, 4)) << qPrintable(what) << ", next";
}

// A table with a Long and a Double key in a non-unique "MainKey": records
// stored out of order, a duplicate key, a Null key; a Single field besides
// the Double result.
class KeisuuCursorVsTable : public ::testing::Test
{
protected:
    FakeProject project;

    void SetUp() override
    {
        dao::TableDef def;
        def.Name = QStringLiteral("T");
        for (const auto &[name, type] :
             {std::pair{QStringLiteral("A"), dao::dbLong}, std::pair{QStringLiteral("B"), dao::dbDouble},
              std::pair{Keisuu, dao::dbDouble}, std::pair{QStringLiteral("S"), dao::dbSingle}}) {
            dao::FieldDef field;
            field.Name = name;
            field.Type = type;
            def.Fields.push_back(field);
        }
        dao::IndexDef index;
        index.Name = MainKey;
        index.Fields = {{QStringLiteral("A"), false}, {QStringLiteral("B"), false}};
        def.Indexes.push_back(index);
        project.db->CreateTable(def);
        auto rs = project.db->OpenTable(def.Name);
        const std::vector<std::vector<QVariant>> records = {
            {2, 3.0, 6.0, 0.1},       {1, 0.5, 2.0, 2.5}, {4, 0.0, 7.0, QVariant()}, {1, QVariant(), 1.0, -0.3},
            {1, 0.5, 3.0, 1e10 / 3}, {2, -1.0, 5.0, 0}, {1, 2.0, 4.0, 0.7},        {-3, 1.0, 0.5, 3.0},
        };
        for (const auto &record : records) {
            rs->AddNew();
            for (size_t f = 0; f < record.size(); ++f)
                rs->setValue(int(f), record[f]);
            rs->Update();
        }
    }
};

// Every comparison with one and two keys, keys between, on and outside the
// tabulated values, halves that a Long key rounds to even, and Null: the
// copy finds the record the table finds and stands where it stands, also
// after a step on either side. Catches a copy that rounds keys its own way,
// loses the stored order of equal keys or places Null elsewhere.
TEST_F(KeisuuCursorVsTable, FindsWhatASeekOnTheTableFinds)
{
    KeisuuDatabase = project.db.get();
    auto table = project.db->OpenTable(QStringLiteral("T"));
    table->setIndex(MainKey);
    auto copy = KeisuuCursor::Open(*project.db, QStringLiteral("T"));
    EXPECT_EQ(stateOf(*copy, 4), stateOf(*table, 4)) << "a new cursor stands on the first record stored";

    const QVariant firsts[] = {-4, -3, 0, 0.5, 1, 1.5, 2.5, 3.5, 3, 4, 9, QVariant()};
    const QVariant seconds[] = {QVariant(), -2.0, -1.0, 0.0, 0.5, 0.7, 2.0, 3.0, 10.0};
    const char *comparisons[] = {"=", ">=", ">", "<=", "<"};
    for (const char *comparison : comparisons) {
        const QString op = QString::fromLatin1(comparison);
        for (const QVariant &a : firsts) {
            for (int count = 1; count <= 2; ++count) {
                for (const QVariant &b : seconds) {
                    const std::vector<QVariant> keys =
                        count == 1 ? std::vector<QVariant>{a} : std::vector<QVariant>{a, b};
                    const QString what =
                        QStringLiteral("%1 (%2, %3) keys %4").arg(op, a.toString(), b.toString()).arg(count);
                    ASSERT_NO_FATAL_FAILURE(seekAndStepAlike(*table, *copy, op, keys, what));
                    const int32_t tablePrevious = errorOf([&] { table->MovePrevious(); });
                    ASSERT_EQ(errorOf([&] { copy->MovePrevious(); }), tablePrevious) << qPrintable(what);
                    ASSERT_EQ(stateOf(*copy, 4), stateOf(*table, 4)) << qPrintable(what) << ", previous";
                    if (count == 1)
                        break;
                }
            }
        }
    }
}

// Keys the table refuses are refused alike: out of a Long's range, not a
// number, too many keys, an unknown comparison; a field it lacks.
TEST_F(KeisuuCursorVsTable, RaisesTheErrorsOfTheTable)
{
    auto table = project.db->OpenTable(QStringLiteral("T"));
    table->setIndex(MainKey);
    auto copy = KeisuuCursor::Open(*project.db, QStringLiteral("T"));
    struct Case
    {
        const char *name;
        const char *comparison;
        std::vector<QVariant> keys;
    };
    const Case cases[] = {
        {"a key beyond a Long", ">=", {3e9}},
        {"an infinite key", ">=", {1, std::numeric_limits<double>::infinity()}},
        {"a text that is no number", "=", {QStringLiteral("x")}},
        {"a text that is a number", "=", {QStringLiteral(" 2 ")}},
        {"more keys than the index has", "=", {1, 2, 3}},
        {"no key", "=", {}},
        {"an unknown comparison", "<>", {1}},
    };
    for (const Case &c : cases) {
        const QString op = QString::fromLatin1(c.comparison);
        const int32_t expected = errorOf([&] { table->Seek(op, std::span<const QVariant>(c.keys)); });
        EXPECT_EQ(errorOf([&] { copy->Seek(op, std::span<const QVariant>(c.keys)); }), expected) << c.name;
        EXPECT_EQ(stateOf(*copy, 4), stateOf(*table, 4)) << c.name;
    }
    EXPECT_EQ(errorOf([&] { copy->value(QStringLiteral("C")); }), VbErr::DbItemNotFound);
    EXPECT_EQ(errorOf([&] { copy->value(4); }), VbErr::DbItemNotFound);
    copy->Close();
    EXPECT_EQ(errorOf([&] { copy->MoveFirst(); }), VbErr::DbInvalidOperation) << "a closed cursor";
}

// The snapping lookup on a Long key converts each key to a whole number
// (halves to even) before it searches, as a seek on the table does: 2.5
// snaps to 2 where a Double key would take the upper value 4. Catches a
// copy that compares the unconverted key.
TEST_F(KeisuuCursorVsTable, LookupOnALongKeySearchesWithTheWholeNumber)
{
    KeisuuDatabase = project.db.get();
    OpenKeisuuHyou(QStringLiteral("T"));
    struct Case
    {
        const char *name;
        double x;
        const char *mode;
        double expected;
    };
    // First-key values -3, 1, 2, 4; the first record of each group.
    const Case cases[] = {
        {"2.5 is 2", 2.5, "Near", 5},
        {"1.5 is 2", 1.5, "Near", 5},
        {"3.5 is 4", 3.5, "Near", 7},
        {"3.4 is 3, nearer to 4", 3.4, "Near", 7},
        {"2.6 is 3, following", 2.6, "Following", 7},
        {"-0.4 is 0, near", -0.4, "Near", 1},
        {"below the table", -9, "Following", 0.5},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Hyou_Key1(c.x, 1, Keisuu, QString::fromLatin1(c.mode)), c.expected) << c.name;
    EXPECT_EQ(errorOf([] { Hyou_Key1(3e9, 1, Keisuu, QStringLiteral("Near")); }), VbErr::Overflow)
        << "a key beyond a Long";
    CloseKeisuuHyou();
}

// A number sought on a whole-number key (Byte, Integer, Long) is rounded,
// halves to even, and refused beyond the field's range or when not finite,
// as a seek on the table refuses it: the copy ends where the table ends or
// raises the table's error. Catches a range or a rounding of the copy's own.
TEST(KeisuuCursor, WholeNumberKeysAreRoundedAndBoundedAsTheTableDoes)
{
    FakeProject project;
    const double inf = std::numeric_limits<double>::infinity();
    const double sought[] = {-0.5, 0.5,     1.5,      2.5,     -1,          254.5,          255.5,
                             256, 32766.5, 32767.5, -32768.5, -32769,      2147483646.5,   2147483647.5,
                             -2147483648.5, -2147483649.0, inf, -inf, std::nan("")};
    for (const auto &[name, type] : {std::pair{"Byte", dao::dbByte}, std::pair{"Integer", dao::dbInteger},
                                     std::pair{"Long", dao::dbLong}}) {
        const QString table = QString::fromLatin1(name);
        dao::TableDef def;
        def.Name = table;
        dao::FieldDef key;
        key.Name = QStringLiteral("K");
        key.Type = type;
        dao::FieldDef result;
        result.Name = Keisuu;
        result.Type = dao::dbDouble;
        def.Fields = {key, result};
        dao::IndexDef index;
        index.Name = MainKey;
        index.Fields = {{QStringLiteral("K"), false}};
        def.Indexes.push_back(index);
        project.db->CreateTable(def);
        auto rs = project.db->OpenTable(table);
        for (const int32_t k : {0, 2, 254, 255}) {
            rs->AddNew();
            rs->setValue(0, k);
            rs->setValue(1, k / 2.0);
            rs->Update();
        }
        rs->Close();

        auto onTable = project.db->OpenTable(table);
        onTable->setIndex(MainKey);
        auto copy = KeisuuCursor::Open(*project.db, table);
        for (const double k : sought) {
            for (const auto &[text, comparison] :
                 {std::pair{">=", KeisuuCursor::Comparison::AtOrAfter},
                  std::pair{"<=", KeisuuCursor::Comparison::AtOrBefore}}) {
                const QString what = QStringLiteral("%1 %2 %3").arg(table, QString::fromLatin1(text)).arg(k);
                const int32_t expected =
                    errorOf([&] { onTable->Seek(QString::fromLatin1(text), {QVariant(k)}); });
                EXPECT_EQ(errorOf([&] { copy->Seek(comparison, &k, 1); }), expected) << qPrintable(what);
                EXPECT_EQ(stateOf(*copy, 2), stateOf(*onTable, 2)) << qPrintable(what);
            }
        }
    }
}

// A table keyed by a number, a text and a number, as the table of a bend's
// choices is: the copy compares texts as the table does (ASCII letters
// without regard to case, "b" and "B" alike, a Null text below every text,
// a number sought on the text key as its text) and keeps equal keys in the
// stored order. A text the table lacks, one that is not ASCII and a Null
// are sought too. Catches a copy that compares texts by case, by another
// order, or places a sought text wrongly between the tabulated ones.
TEST(KeisuuCursor, TextKeysCompareAsTheTableComparesThem)
{
    FakeProject project;
    const auto makeTable = [&](const QString &name, const std::vector<std::vector<QVariant>> &records) {
        dao::TableDef def;
        def.Name = name;
        for (const auto &[field, type] :
             {std::pair{QStringLiteral("N"), dao::dbLong}, std::pair{QStringLiteral("L"), dao::dbText},
              std::pair{QStringLiteral("T"), dao::dbLong}, std::pair{Keisuu, dao::dbDouble}}) {
            dao::FieldDef f;
            f.Name = field;
            f.Type = type;
            f.Size = type == dao::dbText ? 10 : 0;
            f.AllowZeroLength = true;
            def.Fields.push_back(f);
        }
        dao::IndexDef index;
        index.Name = MainKey;
        index.Fields = {{QStringLiteral("N"), false}, {QStringLiteral("L"), false}, {QStringLiteral("T"), false}};
        def.Indexes.push_back(index);
        project.db->CreateTable(def);
        auto rs = project.db->OpenTable(name);
        for (const auto &record : records) {
            rs->AddNew();
            for (size_t f = 0; f < record.size(); ++f)
                rs->setValue(int(f), record[f]);
            rs->Update();
        }
    };
    const QVariant null;
    const auto T = [](const char *text) { return QVariant(QString::fromUtf8(text)); };
    makeTable(QStringLiteral("D"), {{1, T("c"), -1, 5.0},
                                    {1, T("b"), -1, 2.0},
                                    {1, T("B"), 60, 4.0},
                                    {2, T("Ab"), 0, 11.0},
                                    {1, T("a"), -1, 1.0},
                                    {1, null, -1, 7.0},
                                    {1, T("B"), 30, 3.0},
                                    {2, T("ab"), 0, 8.0},
                                    {2, T(""), 5, 9.0},
                                    {1, T("b"), -1, 10.0},
                                    {2, T("2"), 1, 12.0}});
    makeTable(QStringLiteral("E"), {{1, T("b"), -1, 2.0}, {1, QStringLiteral("é"), -1, 3.0}});

    auto e = KeisuuCursor::Open(*project.db, QStringLiteral("E"));
    EXPECT_FALSE(e->heldInMemory()) << "a text that is not ASCII: searched through a table cursor";

    auto table = project.db->OpenTable(QStringLiteral("D"));
    table->setIndex(MainKey);
    auto copy = KeisuuCursor::Open(*project.db, QStringLiteral("D"));
    ASSERT_TRUE(copy->heldInMemory());
    EXPECT_EQ(stateOf(*copy, 4), stateOf(*table, 4)) << "a new cursor stands on the first record stored";

    const QVariant firsts[] = {0, 1, 2, 3};
    const QVariant texts[] = {null, T(""), T("a"), T("A"), T("ab"), T("aB"), T("abc"), T("b"), T("B"), T("b "), T("c"), T("C"), T("d"),
                              QStringLiteral("é"), QStringLiteral("aé"), 2, T("2"), T("Z"), T("`")};
    const QVariant thirds[] = {null, -2, -1, 0, 5, 30, 45, 60, 90};
    const char *comparisons[] = {"=", ">=", ">", "<=", "<"};
    for (const char *comparison : comparisons) {
        const QString op = QString::fromLatin1(comparison);
        for (const QVariant &n : firsts) {
            for (const QVariant &text : texts) {
                for (const QVariant &third : thirds) {
                    for (size_t count = 2; count <= 3; ++count) {
                        const std::vector<QVariant> all = {n, text, third};
                        const std::vector<QVariant> keys(all.begin(), all.begin() + std::ptrdiff_t(count));
                        const QString what = QStringLiteral("%1 (%2, '%3', %4) keys %5")
                                                 .arg(op, n.toString(), text.isValid() ? text.toString() : QStringLiteral("Null"),
                                                      third.isValid() ? third.toString() : QStringLiteral("Null"))
                                                 .arg(count);
                        ASSERT_NO_FATAL_FAILURE(seekAndStepAlike(*table, *copy, op, keys, what));
                    }
                }
            }
        }
    }
}

// A lookup after the table changed reads the changed table: a record
// written, a write rolled back, the table made anew under its name.
TEST(KeisuuCursor, ReadsATableAgainOnceItChanged)
{
    FakeProject project;
    project.addTable(QStringLiteral("T"), {QStringLiteral("K1")}, {Keisuu}, {{1.0, 10.0}, {2.0, 20.0}});
    KeisuuDatabase = project.db.get();
    const auto lookup = [] {
        OpenKeisuuHyou(QStringLiteral("T"));
        const double value = Hyou_Key1(2, 1, Keisuu, QStringLiteral("Near"));
        CloseKeisuuHyou();
        return value;
    };
    const auto write = [&](double value) {
        auto rs = project.db->OpenTable(QStringLiteral("T"));
        rs->setIndex(MainKey);
        rs->Seek(QStringLiteral("="), {QVariant(2.0)});
        rs->Edit();
        rs->setValue(Keisuu, value);
        rs->Update();
    };
    EXPECT_EQ(lookup(), 20);
    EXPECT_EQ(lookup(), 20) << "the copy is used again";

    write(25);
    EXPECT_EQ(lookup(), 25) << "a record written";

    project.db->BeginTrans();
    write(30);
    EXPECT_EQ(lookup(), 30) << "a write inside a transaction";
    project.db->Rollback();
    EXPECT_EQ(lookup(), 25) << "the write rolled back";

    project.db->DeleteTable(QStringLiteral("T"));
    project.addTable(QStringLiteral("T"), {QStringLiteral("K1")}, {Keisuu}, {{2.0, 40.0}});
    EXPECT_EQ(lookup(), 40) << "a new table of the same name";

    project.db->DeleteTable(QStringLiteral("T"));
    EXPECT_NE(errorOf([&] { lookup(); }), 0) << "a table deleted since it was read";
}

// Tables of the same name in two projects are two tables.
TEST(KeisuuCursor, KeepsTablesOfTwoDatabasesApart)
{
    FakeProject first;
    first.addTable(QStringLiteral("T"), {QStringLiteral("K1")}, {Keisuu}, {{1.0, 10.0}});
    FakeProject second;
    second.addTable(QStringLiteral("T"), {QStringLiteral("K1")}, {Keisuu}, {{1.0, 20.0}});
    for (int round = 0; round < 2; ++round) {
        for (const auto &[project, expected] : {std::pair{&first, 10.0}, std::pair{&second, 20.0}}) {
            KeisuuDatabase = project->db.get();
            OpenKeisuuHyou(QStringLiteral("T"));
            EXPECT_EQ(Hyou_Key1(1, 1, Keisuu, QStringLiteral("Near")), expected) << "round " << round;
            CloseKeisuuHyou();
        }
    }
    KeisuuDatabase = nullptr;
}

} // namespace
