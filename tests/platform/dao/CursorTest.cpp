// Walking and seeking table cursors: index order with composite, descending
// and Null keys, partial-key seeks in every comparison, index switching, and
// where the cursor stands after adding and deleting.
#include "DaoTestSupport.h"

#include <algorithm>

using namespace dao;
using daotest::errorOf;
using daotest::field;
using daotest::index;

namespace {

struct Row
{
    QVariant a; // Long
    QVariant b; // Text
};

QString describe(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("Null") : v.toString();
}

QString describe(Recordset &rs)
{
    return describe(rs.value(QStringLiteral("a"))) + QLatin1Char('/') +
           describe(rs.value(QStringLiteral("b"))) + QLatin1Char('#') +
           rs.value(QStringLiteral("n")).toString();
}

// A table (a Long, b Text, n Long = insertion number) with the given rows.
std::unique_ptr<Database> makeTable(const std::vector<Row> &rows, const std::vector<IndexDef> &indexes)
{
    auto db = Database::Create(daotest::newDatabasePath());
    TableDef t;
    t.Name = QStringLiteral("T");
    t.Fields = {field(QStringLiteral("a"), dbLong), field(QStringLiteral("b"), dbText, 20),
                field(QStringLiteral("n"), dbLong)};
    t.Indexes = indexes;
    db->CreateTable(t);
    auto rs = db->OpenTable(QStringLiteral("T"));
    int n = 0;
    for (const Row &r : rows) {
        rs->AddNew();
        rs->setValue(QStringLiteral("a"), r.a);
        rs->setValue(QStringLiteral("b"), r.b);
        rs->setValue(QStringLiteral("n"), ++n);
        rs->Update();
    }
    return db;
}

QStringList walkForward(Recordset &rs)
{
    QStringList out;
    rs.MoveFirst();
    while (!rs.Eof()) {
        out.append(describe(rs));
        rs.MoveNext();
    }
    return out;
}

QStringList walkBackward(Recordset &rs)
{
    QStringList out;
    rs.MoveLast();
    while (!rs.Bof()) {
        out.prepend(describe(rs));
        rs.MovePrevious();
    }
    return out;
}

const std::vector<Row> sampleRows = {
    {2, QStringLiteral("b")}, {1, QStringLiteral("B")}, {QVariant(), QStringLiteral("x")},
    {1, QVariant()},          {2, QStringLiteral("a")}, {1, QStringLiteral("c")},
    {2, QStringLiteral("b")}, {1, QStringLiteral("a")},
};

struct WalkCase
{
    const char *name;
    bool aDescending;
    bool bDescending;
    QStringList expected;
};

class IndexOrder : public ::testing::TestWithParam<WalkCase>
{
};

// Catches keys compared in the wrong direction, Nulls sorted last, text keys
// compared by case, equal keys out of insertion order, and moves that skip or
// repeat records when the directions are mixed.
TEST_P(IndexOrder, walksTheSameRecordsForwardAndBackwardInKeyOrder)
{
    const WalkCase &c = GetParam();
    auto db =
        makeTable(sampleRows, {index(QStringLiteral("MainKey"), {{QStringLiteral("a"), c.aDescending},
                                                                 {QStringLiteral("b"), c.bDescending}})});
    auto rs = db->OpenTable(QStringLiteral("T"));
    rs->setIndex(QStringLiteral("MainKey"));
    EXPECT_EQ(walkForward(*rs), c.expected);
    EXPECT_EQ(walkBackward(*rs), c.expected);
}

// Texts compare without case, so "B"#2 sits between "a" and "c"; equal keys
// ("b"#1 and "b"#7) keep the order in which they were added.
INSTANTIATE_TEST_SUITE_P(
    CompositeKeys, IndexOrder,
    ::testing::Values(
        WalkCase{"bothAscending", false, false,
                 QStringList{QStringLiteral("Null/x#3"), QStringLiteral("1/Null#4"), QStringLiteral("1/a#8"),
                             QStringLiteral("1/B#2"), QStringLiteral("1/c#6"), QStringLiteral("2/a#5"),
                             QStringLiteral("2/b#1"), QStringLiteral("2/b#7")}},
        WalkCase{"secondDescending", false, true,
                 QStringList{QStringLiteral("Null/x#3"), QStringLiteral("1/c#6"), QStringLiteral("1/B#2"),
                             QStringLiteral("1/a#8"), QStringLiteral("1/Null#4"), QStringLiteral("2/b#1"),
                             QStringLiteral("2/b#7"), QStringLiteral("2/a#5")}},
        WalkCase{"firstDescending", true, false,
                 QStringList{QStringLiteral("2/a#5"), QStringLiteral("2/b#1"), QStringLiteral("2/b#7"),
                             QStringLiteral("1/Null#4"), QStringLiteral("1/a#8"), QStringLiteral("1/B#2"),
                             QStringLiteral("1/c#6"), QStringLiteral("Null/x#3")}},
        WalkCase{"bothDescending", true, true,
                 QStringList{QStringLiteral("2/b#1"), QStringLiteral("2/b#7"), QStringLiteral("2/a#5"),
                             QStringLiteral("1/c#6"), QStringLiteral("1/B#2"), QStringLiteral("1/a#8"),
                             QStringLiteral("1/Null#4"), QStringLiteral("Null/x#3")}}),
    [](const auto &param) { return std::string(param.param.name); });

struct SeekCase
{
    const char *name;
    bool bDescending;
    const char *comparison;
    QVariantList keys;
    QString expected; // "a/b" of the found record, or "BOF" / "EOF" with NoMatch
    QString next;     // after MoveNext ("EOF" at the end), or after MovePrevious when expected is "EOF"
};

class Seeking : public ::testing::TestWithParam<SeekCase>
{
};

// A coefficient-style table: key a with values 1, 2 and key b within them.
// Catches seeks that take the wrong neighbour, ignore the remaining keys of a
// partial seek, compare the values instead of the index order on a descending
// key, or leave the cursor where the next move does not continue.
TEST_P(Seeking, findsTheRecordTheComparisonNamesInIndexOrder)
{
    const SeekCase &c = GetParam();
    auto db = Database::Create(daotest::newDatabasePath());
    TableDef t;
    t.Name = QStringLiteral("K");
    t.Fields = {field(QStringLiteral("a"), dbDouble), field(QStringLiteral("b"), dbDouble),
                field(QStringLiteral("Keisuu"), dbDouble)};
    t.Indexes = {index(QStringLiteral("MainKey"),
                       {{QStringLiteral("a"), false}, {QStringLiteral("b"), c.bDescending}}, true)};
    db->CreateTable(t);
    auto rs = db->OpenTable(QStringLiteral("K"));
    for (auto [a, b] : std::vector<std::pair<double, double>>{{2, 40}, {1, 10}, {2, 30}, {1, 20}}) {
        rs->AddNew();
        rs->setValue(0, a);
        rs->setValue(1, b);
        rs->setValue(2, a * 100 + b);
        rs->Update();
    }
    rs->setIndex(QStringLiteral("MainKey"));
    rs->MoveLast(); // a position the seek must not depend on
    rs->Seek(QString::fromLatin1(c.comparison), c.keys);
    auto where = [&]() -> QString {
        if (rs->Bof())
            return QStringLiteral("BOF");
        if (rs->Eof())
            return QStringLiteral("EOF");
        return rs->value(0).toString() + QLatin1Char('/') + rs->value(1).toString();
    };
    const bool missed = c.expected == QLatin1String("BOF") || c.expected == QLatin1String("EOF");
    EXPECT_EQ(rs->NoMatch(), missed);
    EXPECT_EQ(where(), c.expected);
    if (c.expected == QLatin1String("EOF"))
        rs->MovePrevious();
    else
        rs->MoveNext();
    EXPECT_EQ(where(), c.next);
}

INSTANTIATE_TEST_SUITE_P(
    PartialAndFullKeys, Seeking,
    ::testing::Values(
        // Ascending index: (1,10) (1,20) (2,30) (2,40).
        SeekCase{
            "atOrBelowBetweenGroups", false, "<=", {1.6}, QStringLiteral("1/20"), QStringLiteral("2/30")},
        SeekCase{
            "atOrAboveBetweenGroups", false, ">=", {1.6}, QStringLiteral("2/30"), QStringLiteral("2/40")},
        SeekCase{
            "atOrBelowWithTwoKeys", false, "<=", {2, 12}, QStringLiteral("1/20"), QStringLiteral("2/30")},
        SeekCase{
            "atOrAboveWithTwoKeys", false, ">=", {2, 12}, QStringLiteral("2/30"), QStringLiteral("2/40")},
        SeekCase{"atOrBelowExactGroupTakesItsLast",
                 false,
                 "<=",
                 {1},
                 QStringLiteral("1/20"),
                 QStringLiteral("2/30")},
        SeekCase{"atOrAboveExactGroupTakesItsFirst",
                 false,
                 ">=",
                 {2},
                 QStringLiteral("2/30"),
                 QStringLiteral("2/40")},
        SeekCase{"equalFirstOfGroup", false, "=", {2}, QStringLiteral("2/30"), QStringLiteral("2/40")},
        SeekCase{"equalFullKey", false, "=", {1, 20}, QStringLiteral("1/20"), QStringLiteral("2/30")},
        SeekCase{"equalMissing", false, "=", {1, 15}, QStringLiteral("EOF"), QStringLiteral("2/40")},
        SeekCase{"belowAll", false, "<=", {0.5}, QStringLiteral("BOF"), QStringLiteral("1/10")},
        SeekCase{"aboveAll", false, ">=", {3}, QStringLiteral("EOF"), QStringLiteral("2/40")},
        SeekCase{"strictlyBelow", false, "<", {2}, QStringLiteral("1/20"), QStringLiteral("2/30")},
        SeekCase{"strictlyAbove", false, ">", {1}, QStringLiteral("2/30"), QStringLiteral("2/40")},
        SeekCase{"strictlyAboveLast", false, ">", {2, 40}, QStringLiteral("EOF"), QStringLiteral("2/40")},
        // b descending: (1,20) (1,10) (2,40) (2,30).
        SeekCase{"mixedAtOrAfter", true, ">=", {1, 15}, QStringLiteral("1/10"), QStringLiteral("2/40")},
        SeekCase{"mixedAtOrBefore", true, "<=", {1, 15}, QStringLiteral("1/20"), QStringLiteral("1/10")},
        SeekCase{"mixedAfterPastGroup", true, ">", {1, 5}, QStringLiteral("2/40"), QStringLiteral("2/30")},
        SeekCase{"mixedBeforeIntoEarlierGroup",
                 true,
                 "<",
                 {2, 50},
                 QStringLiteral("1/10"),
                 QStringLiteral("2/40")},
        SeekCase{"mixedAtOrBeforeInsideGroup",
                 true,
                 "<=",
                 {2, 35},
                 QStringLiteral("2/40"),
                 QStringLiteral("2/30")},
        SeekCase{"mixedPartialAtOrAfter", true, ">=", {1}, QStringLiteral("1/20"), QStringLiteral("1/10")},
        SeekCase{"mixedBeforeFirst", true, "<", {1, 20}, QStringLiteral("BOF"), QStringLiteral("1/20")},
        SeekCase{"mixedAfterLast", true, ">", {2, 30}, QStringLiteral("EOF"), QStringLiteral("2/30")}),
    [](const auto &param) { return std::string(param.param.name); });

// Without this, switching from one index to another would lose the record
// (or jump to the first), and the following move would not follow the new order.
TEST(CursorIndexSwitch, keepsTheCurrentRecordAndMovesInTheNewOrder)
{
    auto db =
        makeTable(sampleRows,
                  {index(QStringLiteral("ByA"), {{QStringLiteral("a"), false}, {QStringLiteral("b"), false}}),
                   index(QStringLiteral("ByN"), {{QStringLiteral("n"), true}})});
    auto rs = db->OpenTable(QStringLiteral("T"));
    rs->setIndex(QStringLiteral("ByA"));
    rs->Seek(QStringLiteral("="), {1, QStringLiteral("c")});
    ASSERT_FALSE(rs->NoMatch());
    rs->setIndex(QStringLiteral("ByN"));
    EXPECT_EQ(rs->Index(), QStringLiteral("ByN"));
    EXPECT_EQ(describe(*rs), QStringLiteral("1/c#6"));
    rs->MoveNext();
    EXPECT_EQ(describe(*rs), QStringLiteral("2/a#5"));
    rs->setIndex(QString());
    rs->MoveNext();
    EXPECT_EQ(describe(*rs), QStringLiteral("1/c#6")); // stored order
    EXPECT_EQ(errorOf([&] { rs->setIndex(QStringLiteral("byn")); }), VbErr::DbNotIndexed);
    EXPECT_EQ(errorOf([&] { rs->Seek(QStringLiteral("="), {1}); }), VbErr::DbNoCurrentIndex);
}

// Catches a cursor that stays where it was after AddNew / Update (the callers
// go on writing to the record they just made), a Delete that loses the place
// in the index, and record counts that are not exact.
TEST(CursorEditing, standsOnTheNewRecordAndContinuesAfterADeletedOne)
{
    auto db = makeTable(sampleRows, {index(QStringLiteral("ByA"),
                                           {{QStringLiteral("a"), false}, {QStringLiteral("b"), false}})});
    auto rs = db->OpenTable(QStringLiteral("T"));
    rs->setIndex(QStringLiteral("ByA"));
    rs->MoveFirst();
    rs->AddNew();
    EXPECT_EQ(rs->EditMode(), dbEditAdd);
    rs->setValue(QStringLiteral("a"), 1);
    rs->setValue(QStringLiteral("b"), QStringLiteral("bb"));
    rs->setValue(QStringLiteral("n"), 9);
    rs->Update();
    EXPECT_EQ(rs->EditMode(), dbEditNone);
    EXPECT_EQ(describe(*rs), QStringLiteral("1/bb#9"));
    rs->MoveNext();
    EXPECT_EQ(describe(*rs), QStringLiteral("1/c#6"));
    EXPECT_EQ(rs->RecordCount(), 9);

    rs->MovePrevious();
    rs->Delete();
    EXPECT_EQ(errorOf([&] { rs->value(0); }), VbErr::DbRecordDeleted);
    rs->MoveNext();
    EXPECT_EQ(describe(*rs), QStringLiteral("1/c#6"));
    rs->MovePrevious();
    EXPECT_EQ(describe(*rs), QStringLiteral("1/B#2"));
    EXPECT_EQ(rs->RecordCount(), 8);

    // Editing a key moves the record to its new place; the cursor follows it.
    rs->Edit();
    rs->setValue(QStringLiteral("a"), 3);
    rs->Update();
    EXPECT_EQ(describe(*rs), QStringLiteral("3/B#2"));
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(errorOf([&] { rs->MoveNext(); }), VbErr::DbNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->value(0); }), VbErr::DbNoCurrentRecord);

    // CancelUpdate leaves the stored record as it was.
    rs->MoveLast();
    rs->Edit();
    rs->setValue(QStringLiteral("b"), QStringLiteral("zz"));
    rs->CancelUpdate();
    EXPECT_EQ(describe(*rs), QStringLiteral("3/B#2"));
    EXPECT_EQ(errorOf([&] { rs->Update(); }), VbErr::DbUpdateWithoutEdit);
    EXPECT_EQ(errorOf([&] { rs->setValue(0, 1); }), VbErr::DbUpdateWithoutEdit);
}

// An empty table is at both BOF and EOF, and the moves that need a record
// say that there is none instead of crashing or inventing one.
TEST(CursorEmptyTable, isAtBothEndsAndRefusesMoves)
{
    auto db = makeTable({}, {index(QStringLiteral("ByA"), {{QStringLiteral("a"), false}})});
    auto rs = db->OpenTable(QStringLiteral("T"));
    EXPECT_TRUE(rs->Bof());
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_EQ(errorOf([&] { rs->MoveFirst(); }), VbErr::DbNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->MoveLast(); }), VbErr::DbNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->Edit(); }), VbErr::DbNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->Delete(); }), VbErr::DbNoCurrentRecord);
    rs->setIndex(QStringLiteral("ByA"));
    rs->Seek(QStringLiteral(">="), {0});
    EXPECT_TRUE(rs->NoMatch());
}

} // namespace
