// Drawing record storage: a system's records read back in (kind, id) order,
// writes that change only what differs, counting, deleting and copying.
#include "ProjectFixture.h"

#include <algorithm>
#include <utility>

using namespace projecttest;

namespace {

AisomeZuRecord rec(int16_t syurui, int16_t id, int16_t meisai, const char *data)
{
    return {syurui, id, meisai, QString::fromUtf8(data)};
}

QStringList keys(const QVector<AisomeZuRecord> &records, int32_t count)
{
    QStringList out;
    for (int32_t n = 0; n < count; ++n)
        out.append(
            QStringLiteral("%1:%2=%3").arg(records[n].種類).arg(records[n].ObjectID).arg(records[n].Data));
    return out;
}

} // namespace

TEST(AisomeZu, TheDataColumnHoldsTheDrawingsWidestRecord)
{
    auto b = newProject();
    EXPECT_GE(b->AisomeZuDataSize(), 105);
}

// Systems 1 and 3 lie between the entries of system 2 in the index.
TEST(AisomeZu, RecordsComeBackInKindAndIdOrder)
{
    auto b = newProject();
    QVector<AisomeZuRecord> s1{rec(5, 1, 0, "a"), rec(100, 1, 0, "b")};
    QVector<AisomeZuRecord> s2{rec(100, 2, 0, "r2"), rec(5, 3, 12, "d3"), rec(0, 1, 1, "g"),
                               rec(5, 1, 10, "d1"), rec(100, 1, 0, "r1")};
    QVector<AisomeZuRecord> s3{rec(0, 1, 0, "c"), rec(5, 2, 0, "e")};
    b->WriteAisomeZu(1, s1, 2);
    b->WriteAisomeZu(2, s2, 5);
    b->WriteAisomeZu(3, s3, 2);
    QVector<AisomeZuRecord> got(9);
    ASSERT_EQ(b->ReadAisomeZu(2, got), 5);
    EXPECT_EQ(got.size(), 5);
    EXPECT_EQ(keys(got, 5),
              (QStringList{QStringLiteral("0:1=g"), QStringLiteral("5:1=d1"), QStringLiteral("5:3=d3"),
                           QStringLiteral("100:1=r1"), QStringLiteral("100:2=r2")}));
    EXPECT_EQ(got[2].明細番号, 12);
    EXPECT_EQ(b->AisomeZuObjectSuu(2), 5);
    EXPECT_EQ(b->AisomeZuObjectSuu(4), 0);
}

// A system's records are found by seeking from one (kind, id) to the next
// through an index ordered by kind, id and then system. The systems here,
// numbered with gaps, share some (kind, id) and not others, so that the
// system sought is the first, a middle or the last of a (kind, id), or
// absent from it, and the last (kind, id) of the index is one system's
// alone. Every system, drawn or not, reads back exactly its own
// records; a walk that stopped early, stepped over a system's entry or took
// another system's would not.
TEST(AisomeZu, EachSystemReadsItsOwnRecordsAmongSystemsSharingKindsAndIds)
{
    auto b = newProject();
    struct Drawing
    {
        int32_t K;
        QVector<AisomeZuRecord> records;
    };
    const std::vector<Drawing> drawings = {
        {1, {rec(0, 1, 0, "1s"), rec(5, 1, 1, "1a"), rec(5, 2, 2, "1b"), rec(100, 1, 0, "1r")}},
        {2, {rec(5, 2, 3, "2b"), rec(5, 3, 4, "2c"), rec(7, 1, 0, "2x")}},
        {7, {rec(0, 1, 0, "7s"), rec(5, 1, 5, "7a"), rec(5, 3, 6, "7c"), rec(100, 1, 0, "7r"), rec(100, 2, 0, "7q")}},
        {50, {rec(5, 2, 7, "50b")}},
        {100, {rec(0, 2, 0, "100s"), rec(5, 1, 8, "100a"), rec(5, 3, 9, "100c"), rec(100, 3, 0, "100p")}},
    };
    for (const Drawing &d : drawings)
        b->WriteAisomeZu(d.K, d.records, int32_t(d.records.size()));

    for (int32_t K = 1; K <= 100; ++K) {
        SCOPED_TRACE("system " + std::to_string(K));
        QStringList expected;
        for (const Drawing &d : drawings)
            if (d.K == K) {
                QVector<AisomeZuRecord> sorted = d.records;
                std::sort(sorted.begin(), sorted.end(), [](const AisomeZuRecord &x, const AisomeZuRecord &y) {
                    return std::pair(x.種類, x.ObjectID) < std::pair(y.種類, y.ObjectID);
                });
                expected = keys(sorted, int32_t(sorted.size()));
            }
        QVector<AisomeZuRecord> got;
        const int32_t count = b->ReadAisomeZu(K, got);
        EXPECT_EQ(keys(got, count), expected);
        EXPECT_EQ(b->AisomeZuObjectSuu(K), expected.size());
    }

    // Deleting a system in the middle of every shared (kind, id) leaves the
    // others whole.
    b->DeleteAisomeZu(7);
    QVector<AisomeZuRecord> got;
    EXPECT_EQ(b->ReadAisomeZu(7, got), 0);
    EXPECT_EQ(b->AisomeZuObjectSuu(7), 0);
    EXPECT_EQ(b->ReadAisomeZu(1, got), 4);
    EXPECT_EQ(b->ReadAisomeZu(100, got), 4);
}

TEST(AisomeZu, ReadingASystemWithoutRecordsLeavesTheArrayAlone)
{
    auto b = newProject();
    QVector<AisomeZuRecord> got{rec(9, 9, 9, "keep")};
    EXPECT_EQ(b->ReadAisomeZu(4, got), 0);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].Data, QStringLiteral("keep"));
}

// Saving an unchanged drawing must not mark the document modified.
TEST(AisomeZu, WritingTheSameArrayTwiceChangesNothing)
{
    auto b = newProject();
    QVector<AisomeZuRecord> s{rec(5, 1, 3, "x"), rec(2, 1, 0, "y"), rec(0, 1, 60, "")};
    b->WriteAisomeZu(1, s, 3);
    EXPECT_TRUE(b->Changed());
    b->setChanged(false);
    b->WriteAisomeZu(1, s, 3);
    EXPECT_FALSE(b->Changed());
}

// A changed record keeps its record number; a missing one goes with its entry.
TEST(AisomeZu, WritingEditsChangedRecordsInPlaceAndDeletesMissingOnes)
{
    auto b = newProject();
    QVector<AisomeZuRecord> s{rec(5, 1, 3, "x"), rec(5, 2, 0, "y"), rec(6, 1, 0, "z")};
    b->WriteAisomeZu(1, s, 3);
    QVector<AisomeZuRecord> other{rec(5, 2, 0, "other")};
    b->WriteAisomeZu(2, other, 1);
    const int32_t kept = b->AisomeZuRecNum(5, 1, 1);
    QVector<AisomeZuRecord> t{rec(5, 1, 4, "x2"), rec(6, 1, 0, "z")};
    b->WriteAisomeZu(1, t, 2);
    EXPECT_EQ(b->AisomeZuRecNum(5, 1, 1), kept);
    EXPECT_EQ(b->AisomeZuRecNum(5, 2, 1), 0);
    QVector<AisomeZuRecord> got;
    ASSERT_EQ(b->ReadAisomeZu(1, got), 2);
    EXPECT_EQ(got[0].Data, QStringLiteral("x2"));
    EXPECT_EQ(got[0].明細番号, 4);
    EXPECT_EQ(b->ReadAisomeZu(2, got), 1); // the other system's (5, 2) stays
    // The freed number is taken by the next new record.
    const int32_t freed = 2;
    QVector<AisomeZuRecord> u{rec(7, 7, 0, "n")};
    b->WriteAisomeZu(3, u, 1);
    EXPECT_EQ(b->AisomeZuRecNum(7, 7, 3), freed);
}

TEST(AisomeZu, WritingNoRecordsDeletesTheSystemsDrawingOnly)
{
    auto b = newProject();
    QVector<AisomeZuRecord> s{rec(5, 1, 0, "x"), rec(5, 2, 0, "y")};
    b->WriteAisomeZu(1, s, 2);
    b->WriteAisomeZu(2, s, 2);
    b->WriteAisomeZu(1, {}, 0);
    EXPECT_EQ(b->AisomeZuObjectSuu(1), 0);
    EXPECT_EQ(b->AisomeZuObjectSuu(2), 2);
}

// A damaged project: the entry's record is gone. Writing repairs it; reading
// reports it.
TEST(AisomeZu, AnEntryWithoutItsRecordIsRepairedByAWrite)
{
    auto b = newProject();
    b->SetAisomeZuRecNum(5, 1, 1, 9);
    QVector<AisomeZuRecord> got;
    EXPECT_EQ(errorOf([&] { b->ReadAisomeZu(1, got); }), VbErr::InputPastEndOfFile);
    QVector<AisomeZuRecord> s{rec(5, 1, 0, "fixed")};
    b->WriteAisomeZu(1, s, 1);
    ASSERT_EQ(b->ReadAisomeZu(1, got), 1);
    EXPECT_EQ(got[0].Data, QStringLiteral("fixed"));
    EXPECT_EQ(b->AisomeZuRecNum(5, 1, 1), 9);
}

TEST(AisomeZu, DeletingASystemWithoutADrawingChangesNothing)
{
    auto b = newProject();
    QVector<AisomeZuRecord> s{rec(5, 1, 0, "x")};
    b->WriteAisomeZu(2, s, 1);
    b->setChanged(false);
    b->DeleteAisomeZu(1);
    EXPECT_FALSE(b->Changed());
    b->DeleteAisomeZu(2);
    EXPECT_TRUE(b->Changed());
    EXPECT_EQ(b->AisomeZuObjectSuu(2), 0);
}

TEST(AisomeZu, EnsureAddsOnlyAMissingRecord)
{
    auto b = newProject();
    b->EnsureAisomeZu(5, 1, 1, 3, QStringLiteral("first"));
    b->EnsureAisomeZu(5, 1, 1, 4, QStringLiteral("second"));
    QVector<AisomeZuRecord> got;
    ASSERT_EQ(b->ReadAisomeZu(1, got), 1);
    EXPECT_EQ(got[0].Data, QStringLiteral("first"));
    EXPECT_EQ(got[0].明細番号, 3);
}

TEST(AisomeZu, CopyingASystemsRecordsAddsThemUnderNewNumbers)
{
    auto b = newProject();
    QVector<AisomeZuRecord> s{rec(5, 1, 3, "x"), rec(100, 1, 0, "r")};
    b->WriteAisomeZu(1, s, 2);
    b->CopyAisomeZu(1, 4);
    QVector<AisomeZuRecord> got;
    ASSERT_EQ(b->ReadAisomeZu(4, got), 2);
    EXPECT_EQ(keys(got, 2), (QStringList{QStringLiteral("5:1=x"), QStringLiteral("100:1=r")}));
    EXPECT_NE(b->AisomeZuRecNum(5, 1, 4), b->AisomeZuRecNum(5, 1, 1));
}

// A copy that fails part way (here: the target already holds one of the
// keys) takes back what it added and leaves no orphan or dangling entry.
TEST(AisomeZu, AFailedCopyLeavesTheTargetAsItWas)
{
    auto b = newProject();
    QVector<AisomeZuRecord> s{rec(5, 1, 3, "x"), rec(5, 2, 0, "y")};
    b->WriteAisomeZu(1, s, 2);
    QVector<AisomeZuRecord> t{rec(5, 2, 0, "mine")};
    b->WriteAisomeZu(4, t, 1);
    EXPECT_EQ(errorOf([&] { b->CopyAisomeZu(1, 4); }), VbErr::DbDuplicateKey);
    QVector<AisomeZuRecord> got;
    ASSERT_EQ(b->ReadAisomeZu(4, got), 1);
    EXPECT_EQ(got[0].Data, QStringLiteral("mine"));
    // Record numbers 1..3 are in use, nothing else: the next one is 4.
    QVector<AisomeZuRecord> u{rec(9, 9, 0, "n")};
    b->WriteAisomeZu(7, u, 1);
    EXPECT_EQ(b->AisomeZuRecNum(9, 9, 7), 4);
}

// A Data text too long for its column: the record is refused and no entry
// points at nothing.
TEST(AisomeZu, ADataTextTooLongForItsColumnLeavesNoDanglingEntry)
{
    auto b = newProject();
    const QString tooLong(b->AisomeZuDataSize() + 1, QLatin1Char('x'));
    EXPECT_EQ(errorOf([&] { b->AddAisomeZu(5, 1, 1, 0, tooLong); }), VbErr::DbFieldTooSmall);
    EXPECT_EQ(b->AisomeZuRecNum(5, 1, 1), 0);
    EXPECT_EQ(b->AisomeZuObjectSuu(1), 0);
}
