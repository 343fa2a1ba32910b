// Position operations: rows and systems deleted and inserted, parked rows
// (above 300) moving with their system, record numbers taken lowest first,
// the last row number and the row at an ordinal.
#include "ProjectFixture.h"

using namespace projecttest;

namespace {

struct RowCase
{
    const char *name;
    std::vector<int32_t> rows; // rows of system 2 before the operation
    std::function<void(clsBukkenData &)> operation;
    const char *expected; // layout of system 2 afterwards
};

void PrintTo(const RowCase &c, std::ostream *os)
{
    *os << c.name;
}

class RowOperation : public ::testing::TestWithParam<RowCase>
{
};

} // namespace

// Rows move by their index entries only; the systems around are untouched.
TEST_P(RowOperation, MovesTheRowsOfItsSystemOnly)
{
    auto b = newProject();
    fillRows(*b, 1, {1, 2, 3});
    for (int32_t M : GetParam().rows)
        fillRows(*b, 2, {M});
    fillRows(*b, 3, {1, 2});
    GetParam().operation(*b);
    EXPECT_EQ(layout(*b, 2), QString::fromUtf8(GetParam().expected));
    EXPECT_EQ(layout(*b, 1), QStringLiteral("1=1.1 2=1.2 3=1.3"));
    EXPECT_EQ(layout(*b, 3), QStringLiteral("1=3.1 2=3.2"));
}

INSTANTIATE_TEST_SUITE_P(Cases, RowOperation,
                         ::testing::Values(RowCase{"DeleteARunMovesTheLaterRowsUp",
                                                   {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                                                   [](auto &b) { b.DeleteMeisai(2, 5, 7); },
                                                   "1=2.1 2=2.2 3=2.3 4=2.4 5=2.8 6=2.9 7=2.10"},
                                           RowCase{"DeleteOneRowWithoutTo",
                                                   {1, 2, 3, 4, 5, 6},
                                                   [](auto &b) { b.DeleteMeisai(2, 4); },
                                                   "1=2.1 2=2.2 3=2.3 4=2.5 5=2.6"},
                                           RowCase{"DeleteKeepsGapsAndParkedRows",
                                                   {1, 3, 5, 301, 302},
                                                   [](auto &b) { b.DeleteMeisai(2, 1, 2); },
                                                   "1=2.3 3=2.5 301=2.301 302=2.302"},
                                           RowCase{"DeleteTheLastVisibleRow",
                                                   {299, 300},
                                                   [](auto &b) { b.DeleteMeisai(2, 300); },
                                                   "299=2.299"},
                                           RowCase{"DeleteAParkedRowLeavesItsEntryForTheCaller",
                                                   {1, 2, 305},
                                                   [](auto &b) {
                                                       b.DeleteMeisai(2, 305);
                                                       EXPECT_EQ(b.Bikou(2, 305),
                                                                 QString()); // the record is gone
                                                       b.SetMeisaiRecNum(2, 305, 0);
                                                   },
                                                   "1=2.1 2=2.2"},
                                           RowCase{"InsertAtTheTopMovesEveryRowDown",
                                                   {1, 2, 3},
                                                   [](auto &b) { b.InsertMeisai(2, 1); },
                                                   "2=2.1 3=2.2 4=2.3"},
                                           RowCase{"InsertInTheMiddle",
                                                   {1, 2, 3, 301},
                                                   [](auto &b) { b.InsertMeisai(2, 2); },
                                                   "1=2.1 3=2.2 4=2.3 301=2.301"},
                                           RowCase{"InsertBelowTheRowsChangesNothing",
                                                   {1, 2},
                                                   [](auto &b) { b.InsertMeisai(2, 10); },
                                                   "1=2.1 2=2.2"},
                                           RowCase{"InsertPushesRow299To300",
                                                   {298, 299},
                                                   [](auto &b) { b.InsertMeisai(2, 1); },
                                                   "299=2.298 300=2.299"}),
                         [](const auto &param) { return std::string(param.param.name); });

// Inserting with row 300 occupied would leave that row's record without an
// entry; the insertion is refused and nothing changes.
TEST(RowPositions, InsertingWhileRow300IsOccupiedIsRefused)
{
    auto b = newProject();
    fillRows(*b, 2, {1, 300});
    b->setChanged(false);
    EXPECT_EQ(errorOf([&] { b->InsertMeisai(2, 1); }), VbErr::InvalidProcedureCall);
    EXPECT_EQ(layout(*b, 2), QStringLiteral("1=2.1 300=2.300"));
    EXPECT_FALSE(b->Changed());
}

// Bounds that are neither a run of visible rows nor one parked row are
// refused and nothing changes: the -1 of a selection of whole columns took
// row 1 out of the visible rows without deleting its record.
TEST(RowPositions, DeletingOutsideTheRowsIsRefused)
{
    const struct
    {
        const char *name;
        int32_t from, to;
    } cases[] = {
        {"whole columns or sheet", -1, -1},
        {"from row 0", 0, 2},
        {"reversed run", 3, 2},
        {"past row 300", 299, 301},
        {"a run of parked rows", 301, 302},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto b = newProject();
        fillRows(*b, 2, {1, 2, 3, 301});
        b->setChanged(false);
        EXPECT_EQ(errorOf([&] { b->DeleteMeisai(2, c.from, c.to); }), VbErr::SubscriptOutOfRange);
        EXPECT_EQ(layout(*b, 2), QStringLiteral("1=2.1 2=2.2 3=2.3 301=2.301"));
        EXPECT_FALSE(b->Changed());
    }
}

TEST(RowPositions, DeletedRecordNumbersAreReusedLowestFirst)
{
    auto b = newProject();
    // A fresh project has no rows: the first row gets record number 1.
    fillRows(*b, 1, {1});
    EXPECT_EQ(b->MeisaiRecNum(1, 1), 1);
    fillRows(*b, 1, {2, 3, 4, 5});
    EXPECT_EQ(b->MeisaiRecNum(1, 5), 5);
    b->DeleteMeisai(1, 3);
    fillRows(*b, 1, {10});
    EXPECT_EQ(b->MeisaiRecNum(1, 10), 3);
    fillRows(*b, 1, {11});
    EXPECT_EQ(b->MeisaiRecNum(1, 11), 6);
}

// The maps are rebuilt from the stored records when a project is opened.
TEST(RowPositions, RecordNumbersSurviveReopening)
{
    const QString path = copyOfTestMaster();
    {
        auto b = openProject(path);
        fillRows(*b, 1, {1, 2, 3, 4});
        b->DeleteMeisai(1, 2);
        b->setKeitouMei(5, QStringLiteral("a"));
        b->setKeitouMei(6, QStringLiteral("b"));
        b->DeleteKeitou(5);
        b->CloseDatabase();
    }
    auto b = openProject(path);
    EXPECT_EQ(layout(*b, 1), QStringLiteral("1=1.1 2=1.3 3=1.4"));
    fillRows(*b, 1, {9});
    EXPECT_EQ(b->MeisaiRecNum(1, 9), 2);
    fillRows(*b, 1, {10});
    EXPECT_EQ(b->MeisaiRecNum(1, 10), 5);
    EXPECT_EQ(b->KeitouMei(5), QStringLiteral("b"));
    b->setKeitouMei(7, QStringLiteral("c"));
    EXPECT_EQ(b->KeitouRecNum(7), 1);
}

TEST(RowPositions, SettingAnEntryToWhatItHoldsWritesNothing)
{
    auto b = newProject();
    b->SetMeisaiRecNum(1, 4, 0);
    b->SetKeitouRecNum(4, 0);
    b->SetAisomeZuRecNum(1, 1, 4, 0);
    EXPECT_FALSE(b->Changed());
    b->SetMeisaiRecNum(1, 4, 9);
    EXPECT_TRUE(b->Changed());
    b->setChanged(false);
    b->SetMeisaiRecNum(1, 4, 9);
    b->SetMeisaiRecNum(1, 400, 0);
    EXPECT_FALSE(b->Changed());
    EXPECT_EQ(b->MeisaiRecNum(1, 4), 9);
}

TEST(RowPositions, LastRowNumberCountsParkedRowsOfItsOwnSystemOnly)
{
    auto b = newProject();
    fillRows(*b, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 301, 302});
    fillRows(*b, 1, {1, 2});
    fillRows(*b, 5, {4});
    EXPECT_EQ(b->LastMeisaiBangou(3), 302);
    EXPECT_EQ(b->LastMeisaiBangou(4), 0); // below and above have rows
    EXPECT_EQ(b->LastMeisaiBangou(1), 2);
    EXPECT_EQ(b->LastMeisaiBangou(99), 0);
    EXPECT_EQ(b->MeisaiSuu(3), 12);
    EXPECT_EQ(b->MeisaiRecNum(3, 301), b->MeisaiRecNum(3, 301));
    EXPECT_NE(b->MeisaiRecNum(3, 301), 0);
}

TEST(RowPositions, RowAtAnOrdinalWalksTheOccupiedVisibleRows)
{
    auto b = newProject();
    fillRows(*b, 2, {3, 7, 301});
    const struct
    {
        int32_t ordinal, row;
    } cases[] = {{0, 3}, {1, 7}, {2, 0}, {5, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(b->MeisaiBangouByIndex(2, c.ordinal), c.row) << "ordinal " << c.ordinal;
}

namespace {

// Systems 1..6, each with rows 1..2 and a parked row 301, and a drawing
// record (kind 5, id 1) whose Data names the system.
void makeSystems(clsBukkenData &b, int32_t count)
{
    for (int32_t K = 1; K <= count; ++K) {
        b.setKeitouMei(K, QStringLiteral("S%1").arg(K));
        fillRows(b, K, {1, 2, 301});
        QVector<AisomeZuRecord> drawing{{5, 1, 301, QStringLiteral("D%1").arg(K)}};
        b.WriteAisomeZu(K, drawing, 1);
    }
}

// "name:rows:drawing" for systems 1..count ("-" for an empty position).
QString systems(clsBukkenData &b, int32_t count)
{
    QStringList out;
    for (int32_t K = 1; K <= count; ++K) {
        if (b.KeitouRecNum(K) == 0 && b.LastMeisaiBangou(K) == 0 && b.AisomeZuObjectSuu(K) == 0) {
            out.append(QStringLiteral("-"));
            continue;
        }
        QVector<AisomeZuRecord> drawing;
        const int32_t n = b.ReadAisomeZu(K, drawing);
        out.append(b.KeitouMei(K) + u':' + layout(b, K) + u':' + (n > 0 ? drawing[0].Data : QString()));
    }
    return out.join(QStringLiteral(" | "));
}

} // namespace

// Systems 5 and 6 move up with their rows (parked ones included) and their
// drawings; the freed record numbers are reused.
TEST(SystemPositions, DeletingSystemsMovesTheFollowingOnesUp)
{
    auto b = newProject();
    makeSystems(*b, 6);
    b->DeleteKeitou(3, 4);
    EXPECT_EQ(systems(*b, 6),
              QStringLiteral("S1:1=1.1 2=1.2 301=1.301:D1 | S2:1=2.1 2=2.2 301=2.301:D2 | "
                             "S5:1=5.1 2=5.2 301=5.301:D5 | S6:1=6.1 2=6.2 301=6.301:D6 | - | -"));
    EXPECT_EQ(b->KeitouSuu(), 4);
    b->setKeitouMei(10, QStringLiteral("new"));
    EXPECT_EQ(b->KeitouRecNum(10), 3);
    // The rows and drawing records of systems 3 and 4 are gone and their
    // numbers free: rows of systems 1..4 held 1..12, drawings 1..4.
    fillRows(*b, 10, {1});
    EXPECT_EQ(b->MeisaiRecNum(10, 1), 7);
    QVector<AisomeZuRecord> drawing{{1, 1, 0, QStringLiteral("x")}};
    b->WriteAisomeZu(10, drawing, 1);
    EXPECT_EQ(b->AisomeZuRecNum(1, 1, 10), 3);
}

// A system drawn without a route has only parked rows; they all move.
TEST(SystemPositions, ASystemWithOnlyParkedRowsKeepsThemWhenItMoves)
{
    auto b = newProject();
    b->setKeitouMei(1, QStringLiteral("A"));
    b->setKeitouMei(2, QStringLiteral("B"));
    fillRows(*b, 2, {301, 302, 310});
    b->DeleteKeitou(1);
    EXPECT_EQ(layout(*b, 1), QStringLiteral("301=2.301 302=2.302 310=2.310"));
    EXPECT_EQ(layout(*b, 2), QString());
    EXPECT_EQ(b->KeitouMei(1), QStringLiteral("B"));
}

TEST(SystemPositions, DeletingTheLastPositionMovesNothing)
{
    auto b = newProject();
    makeSystems(*b, 2);
    b->setKeitouMei(100, QStringLiteral("Z"));
    fillRows(*b, 100, {1});
    b->DeleteKeitou(100);
    EXPECT_EQ(b->KeitouRecNum(100), 0);
    EXPECT_EQ(layout(*b, 100), QString());
    EXPECT_EQ(b->KeitouSuu(), 2);
    EXPECT_EQ(systems(*b, 2), QStringLiteral("S1:1=1.1 2=1.2 301=1.301:D1 | S2:1=2.1 2=2.2 301=2.301:D2"));
}

// Rows written at a position without a system record are deleted with the
// position, not left behind as records nothing points at.
TEST(SystemPositions, DeletingAPositionWithRowsButNoSystemRecordDeletesTheRows)
{
    auto b = newProject();
    fillRows(*b, 1, {1, 2});
    b->setKeitouMei(2, QStringLiteral("B"));
    fillRows(*b, 2, {1});
    b->DeleteKeitou(1);
    EXPECT_EQ(layout(*b, 1), QStringLiteral("1=2.1"));
    fillRows(*b, 5, {1, 2});
    // Record numbers 1 and 2 were freed with the deleted rows.
    EXPECT_EQ(b->MeisaiRecNum(5, 1), 1);
    EXPECT_EQ(b->MeisaiRecNum(5, 2), 2);
}

TEST(SystemPositions, InsertingOpensAnEmptyPosition)
{
    auto b = newProject();
    makeSystems(*b, 3);
    b->InsertKeitou(2);
    EXPECT_EQ(systems(*b, 5),
              QStringLiteral("S1:1=1.1 2=1.2 301=1.301:D1 | - | "
                             "S2:1=2.1 2=2.2 301=2.301:D2 | S3:1=3.1 2=3.2 301=3.301:D3 | -"));
    EXPECT_EQ(b->KeitouMei(2), QString());
    EXPECT_EQ(b->AisomeZuObjectSuu(2), 0);
}

// Position 100 would be pushed out with its records; refused, nothing moves.
TEST(SystemPositions, InsertingWhileTheLastPositionIsOccupiedIsRefused)
{
    const std::function<void(clsBukkenData &)> occupy[] = {
        [](clsBukkenData &b) { b.EnsureKeitou(100); },
        [](clsBukkenData &b) { fillRows(b, 100, {1}); },
        [](clsBukkenData &b) { fillRows(b, 100, {301}); },
        [](clsBukkenData &b) {
            QVector<AisomeZuRecord> d{{1, 1, 0, QStringLiteral("x")}};
            b.WriteAisomeZu(100, d, 1);
        },
    };
    for (const auto &f : occupy) {
        auto b = newProject();
        makeSystems(*b, 2);
        f(*b);
        b->setChanged(false);
        EXPECT_EQ(errorOf([&] { b->InsertKeitou(1); }), VbErr::InvalidProcedureCall);
        EXPECT_FALSE(b->Changed());
        EXPECT_EQ(systems(*b, 2),
                  QStringLiteral("S1:1=1.1 2=1.2 301=1.301:D1 | S2:1=2.1 2=2.2 301=2.301:D2"));
    }
}
