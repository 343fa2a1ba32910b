// The snapping lookup on the current table: Near and Following, key by key
// within groups, clamping, divisor 0 and the errors of an empty table.
#include "FakeProject.h"

#include "calc/modKeisan.h"
#include "platform/VbError.h"

#include <gtest/gtest.h>

using namespace modKeisan;
using calctest::FakeProject;

namespace {

const QString Keisuu = QStringLiteral("Keisuu");

class Lookup : public ::testing::Test
{
protected:
    FakeProject project;

    void open(const QString &name)
    {
        KeisuuDatabase = project.db.get();
        OpenKeisuuHyou(name);
    }
};

struct OneKeyCase
{
    const char *name;
    double x;
    const char *mode;
    double expected;
};

// One key over 0.5, 1.0, 1.5 (results 10, 20, 30). Catches a midpoint that
// goes down, Following that rounds instead of raising, and missing clamps.
TEST_F(Lookup, OneKeySnapsToTheNearerOrFollowingTabulatedValue)
{
    project.addTable(QStringLiteral("T"), {QStringLiteral("K1")}, {Keisuu},
                     {{0.5, 10.0}, {1.0, 20.0}, {1.5, 30.0}});
    open(QStringLiteral("T"));
    const OneKeyCase cases[] = {
        {"below the midpoint, near", 0.74, "Near", 10},
        {"below the midpoint, following", 0.74, "Following", 20},
        {"exactly at the midpoint takes the upper value", 0.75, "Near", 20},
        {"below the table, near", 0.2, "Near", 10},
        {"below the table, following", 0.2, "Following", 10},
        {"above the table, near", 2.0, "Near", 30},
        {"above the table, following", 2.0, "Following", 30},
        {"on a value, near", 1.0, "Near", 20},
        {"on a value, following", 1.0, "Following", 20},
        {"just above a value, following", 1.01, "Following", 30},
    };
    for (const OneKeyCase &c : cases)
        EXPECT_EQ(Hyou_Key1(c.x, 1, Keisuu, QString::fromLatin1(c.mode)), c.expected) << c.name;
    // A ratio is passed as numerator and denominator.
    EXPECT_EQ(Hyou_Key1(3, 4, Keisuu, QStringLiteral("Near")), 20) << "3 / 4 is the midpoint";
}

struct TwoKeyCase
{
    const char *name;
    double k1;
    double k2;
    const char *mode;
    double expected;
};

// Records (1, 10), (1, 20), (2, 30), (2, 40): the second key snaps within
// the group the first key chose, never across groups.
TEST_F(Lookup, TwoKeysSnapWithinTheGroupOfTheFirst)
{
    project.addTable(QStringLiteral("T"), {QStringLiteral("K1"), QStringLiteral("K2")}, {Keisuu},
                     {{1.0, 10.0, 110.0}, {1.0, 20.0, 120.0}, {2.0, 30.0, 230.0}, {2.0, 40.0, 240.0}});
    open(QStringLiteral("T"));
    const TwoKeyCase cases[] = {
        {"first key to 2, second below the group", 1.6, 12, "Near", 230},
        {"following, same record", 1.6, 12, "Following", 230},
        {"first key to 1, second at the midpoint", 1.2, 15, "Near", 120},
        {"first key to 1, second above the group", 1.2, 35, "Near", 120},
        {"following raises the first key to 2", 1.2, 35, "Following", 240},
        {"below everything", 0, 0, "Near", 110},
        {"above everything", 9, 99, "Following", 240},
    };
    for (const TwoKeyCase &c : cases)
        EXPECT_EQ(Hyou_Key2(c.k1, 1, c.k2, 1, Keisuu, QString::fromLatin1(c.mode)), c.expected) << c.name;
}

// Ragged groups of three and four keys: each group has values of its own.
TEST_F(Lookup, ThreeAndFourKeysWalkRaggedGroups)
{
    project.addTable(QStringLiteral("T3"), {QStringLiteral("K1"), QStringLiteral("K2"), QStringLiteral("K3")},
                     {Keisuu},
                     {{0.0, 1.0, 5.0, 1.0},
                      {0.0, 1.0, 9.0, 2.0},
                      {0.0, 3.0, 7.0, 3.0},
                      {1.0, 2.0, 4.0, 4.0},
                      {1.0, 2.0, 6.0, 5.0}});
    open(QStringLiteral("T3"));
    EXPECT_EQ(Hyou_Key3(0, 1, 2.5, 1, 100, 1, Keisuu, QStringLiteral("Near")), 3);
    EXPECT_EQ(Hyou_Key3(0, 1, 1.9, 1, 7, 1, Keisuu, QStringLiteral("Near")), 2);
    EXPECT_EQ(Hyou_Key3(0.6, 1, 0, 1, 5.1, 1, Keisuu, QStringLiteral("Near")), 5);
    CloseKeisuuHyou();

    project.addTable(QStringLiteral("T4"),
                     {QStringLiteral("K1"), QStringLiteral("K2"), QStringLiteral("K3"), QStringLiteral("K4")},
                     {Keisuu},
                     {{0.0, 1.0, 1.0, 1.0, 11.0}, {0.0, 1.0, 1.0, 3.0, 13.0}, {1.0, 1.0, 1.0, 2.0, 12.0}});
    open(QStringLiteral("T4"));
    EXPECT_EQ(Hyou_Key4(0, 1, 1, 1, 1, 1, 2.0, 1, Keisuu), 13) << "the fourth key's midpoint goes up";
    EXPECT_EQ(Hyou_Key4(0, 1, 1, 1, 1, 1, 1.9, 1, Keisuu), 11);
}

// A divisor of 0 reads the first record without snapping any key; a mode
// that is neither Near nor Following gives 0 without a search.
TEST_F(Lookup, DivisorZeroReadsTheFirstRecordAndAnUnknownModeGivesZero)
{
    project.addTable(QStringLiteral("T"), {QStringLiteral("K1"), QStringLiteral("K2")}, {Keisuu},
                     {{1.0, 10.0, 110.0}, {2.0, 30.0, 230.0}});
    open(QStringLiteral("T"));
    EXPECT_EQ(Hyou_Key2(2, 1, 30, 0, Keisuu, QStringLiteral("Near")), 110);
    EXPECT_EQ(Hyou_Key2(5, 0, 30, 1, Keisuu, QStringLiteral("Following")), 110);
    EXPECT_EQ(Hyou_Key2(2, 1, 30, 1, Keisuu, QStringLiteral("near")), 0);
    EXPECT_EQ(Hyou_Key1(2, 1, Keisuu, QString()), 0);
}

// An empty table raises 62 on the first snapping step; its first-record read
// fails with the database's no-current-record error; a first-record read
// right after a search that found nothing raises 62.
TEST_F(Lookup, EmptyTablesAndFailedSearchesRaise)
{
    project.addTable(QStringLiteral("Empty"), {QStringLiteral("K1")}, {Keisuu}, {});
    open(QStringLiteral("Empty"));
    for (const char *mode : {"Near", "Following"}) {
        try {
            Hyou_Key1(1, 1, Keisuu, QString::fromLatin1(mode));
            ADD_FAILURE() << mode << " on an empty table did not raise";
        } catch (const VbError &e) {
            EXPECT_EQ(e.number(), VbErr::InputPastEndOfFile) << mode;
        }
    }
    EXPECT_EQ(Hyou_Key1(1, 1, Keisuu, QStringLiteral("Other")), 0);
    try {
        Hyou_Key1(1, 0, Keisuu, QStringLiteral("Near"));
        ADD_FAILURE() << "first-record read on an empty table did not raise";
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), VbErr::DbNoCurrentRecord);
    }

    project.addTable(QStringLiteral("T"), {QStringLiteral("K1")}, {Keisuu}, {{1.0, 10.0}});
    open(QStringLiteral("T"));
    KeisuuHyou->Seek(QStringLiteral("="), {QVariant(5.0)});
    try {
        Hyou_Key1(1, 0, Keisuu, QStringLiteral("Near"));
        ADD_FAILURE() << "first-record read after a failed search did not raise";
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), VbErr::InputPastEndOfFile);
    }
}

TEST(NearValue, MidpointTakesTheUpperValue)
{
    EXPECT_EQ(Get_NearValue(1, 2, 1.49), 1);
    EXPECT_EQ(Get_NearValue(1, 2, 1.5), 2);
    EXPECT_EQ(Get_NearValue(1, 2, 1.51), 2);
}

// Near and Following take the keys themselves (no ratio): they snap exactly
// as the keyed lookups do with a divisor of 1. Catches a walk that reads the
// keys in the wrong order or one mode standing in for the other.
TEST_F(Lookup, NearAndFollowingTakeTheKeysThemselves)
{
    project.addTable(QStringLiteral("T"), {QStringLiteral("K1"), QStringLiteral("K2")}, {Keisuu},
                     {{1.0, 10.0, 110.0}, {1.0, 20.0, 120.0}, {2.0, 30.0, 230.0}, {2.0, 40.0, 240.0}});
    open(QStringLiteral("T"));
    const struct
    {
        const char *name;
        double k1;
        double k2;
        double near;
        double following;
    } cases[] = {
        {"second key at the midpoint of its group", 1.2, 15, 120, 230},
        {"first key nearer the upper group", 1.6, 12, 230, 230},
        {"second key above the group", 1.2, 35, 120, 240},
        {"below everything", 0, 0, 110, 110},
        {"above everything", 9, 99, 240, 240},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hyou_Near(Keisuu, 2, c.k1, c.k2), c.near);
        EXPECT_EQ(Hyou_Following(Keisuu, 2, c.k1, c.k2), c.following);
        EXPECT_EQ(Hyou_Near(Keisuu, 2, c.k1, c.k2), Hyou_Key2(c.k1, 1, c.k2, 1, Keisuu, QStringLiteral("Near")));
        EXPECT_EQ(Hyou_Following(Keisuu, 2, c.k1, c.k2),
                  Hyou_Key2(c.k1, 1, c.k2, 1, Keisuu, QStringLiteral("Following")));
    }
}

} // namespace
