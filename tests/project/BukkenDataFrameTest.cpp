// The shared conventions of the project data object: compare-first writes
// and the modified flag, reads that create nothing, writes that create with
// defaults, the numbered errors, texts cut for the project file, and an
// instance opened on the master.
#include "ProjectFixture.h"

#include "common/FailingCommits.h"
#include "common/QtWarnings.h"
#include "platform/dao/Dao.h"

#include <QFile>

using namespace projecttest;

namespace {

struct WriteCase
{
    const char *name;
    std::function<void(clsBukkenData &)> prepare; // stores a value
    std::function<void(clsBukkenData &)> rewrite; // writes the same value again
};

void PrintTo(const WriteCase &c, std::ostream *os)
{
    *os << c.name;
}

class WritingStoredValue : public ::testing::TestWithParam<WriteCase>
{
};

} // namespace

// Without compare-first, editing a grid cell without changing it would mark
// the document modified (and write to the database).
TEST_P(WritingStoredValue, LeavesTheDocumentUnmodified)
{
    auto b = newProject();
    GetParam().prepare(*b);
    b->setChanged(false);
    GetParam().rewrite(*b);
    EXPECT_FALSE(b->Changed());
}

INSTANTIATE_TEST_SUITE_P(
    EveryTable, WritingStoredValue,
    ::testing::Values(
        WriteCase{"SystemName", [](auto &b) { b.setKeitouMei(3, QStringLiteral("系統A")); },
                  [](auto &b) { b.setKeitouMei(3, QStringLiteral("系統A")); }},
        WriteCase{"SystemTemperatureDefault", [](auto &b) { b.EnsureKeitou(3); },
                  [](auto &b) { b.setKazeOndo(3, 20.0); }},
        WriteCase{"RowAirVolume", [](auto &b) { b.setFuuryou(1, 4, 1200); },
                  [](auto &b) { b.setFuuryou(1, 4, 1200); }},
        WriteCase{"RowRemark", [](auto &b) { b.setBikou(1, 4, QStringLiteral("備考")); },
                  [](auto &b) { b.setBikou(1, 4, QStringLiteral("備考")); }},
        WriteCase{"RowFlag", [](auto &b) { b.setTeikouKeisuuEditFlag(1, 4, true); },
                  [](auto &b) { b.setTeikouKeisuuEditFlag(1, 4, true); }},
        WriteCase{"RowInput", [](auto &b) { b.setKyokubuTeikouNyuuryokuchi(1, 4, 2, 3, 0, 1.5); },
                  [](auto &b) { b.setKyokubuTeikouNyuuryokuchi(1, 4, 2, 3, 0, 1.5); }},
        WriteCase{"PressureUnit", [](auto &b) { b.setAturyokuTaniBangou(1); },
                  [](auto &b) { b.setAturyokuTaniBangou(1); }},
        WriteCase{"PrintMargin", [](auto &b) { b.setMargin(3, 25); }, [](auto &b) { b.setMargin(3, 25); }},
        WriteCase{"Material", [](auto &b) { b.setZaishituMeisyou(1, QStringLiteral("鋼板")); },
                  [](auto &b) { b.setZaishituMeisyou(1, QStringLiteral("鋼板")); }},
        WriteCase{"UserKind", [](auto &b) { b.setKikiTeikou(201, 120.0); },
                  [](auto &b) { b.setKikiTeikou(201, 120.0); }},
        WriteCase{"DisplayFlag", [](auto &b) { b.setBuzaiHyoujiSettei(2, 3, true); },
                  [](auto &b) { b.setBuzaiHyoujiSettei(2, 3, true); }},
        WriteCase{"AirDensity", [](auto &b) { b.setMitudoBySubKey(2, 1.25); },
                  [](auto &b) { b.setMitudoBySubKey(2, 1.25); }}),
    [](const auto &param) { return std::string(param.param.name); });

// The stored value really changes, and only then is the flag set.
TEST(BukkenDataFrame, WritingAnotherValueStoresItAndMarksTheDocument)
{
    auto b = newProject();
    b->setAturyokuTaniBangou(1);
    b->setChanged(false);
    b->setAturyokuTaniBangou(0);
    EXPECT_TRUE(b->Changed());
    EXPECT_EQ(b->AturyokuTaniBangou(), 0);
}

// A read at an empty position must not create the system or the row.
TEST(BukkenDataFrame, ReadingAMissingSystemOrRowGivesNeutralValuesAndCreatesNothing)
{
    auto b = newProject();
    EXPECT_EQ(b->KeitouMei(7), QString());
    EXPECT_EQ(b->KazeOndo(7), 0.0);
    EXPECT_EQ(b->KeitouProcess(7), 0);
    EXPECT_EQ(b->Fuuryou(7, 3), 0);
    EXPECT_EQ(b->Bikou(7, 3), QString());
    EXPECT_FALSE(b->TeikouKeisuuEditFlag(7, 3));
    EXPECT_EQ(b->KyokubuTeikouNyuuryokuchi(7, 3, 1, 1), 0.0);
    EXPECT_EQ(b->KeitouSuu(), 0);
    EXPECT_FALSE(b->MeisaiUmu(7, 3));
    EXPECT_FALSE(b->Changed());
}

// Writing the first field of an empty position creates the record with its
// defaults, even when the value written equals the default.
TEST(BukkenDataFrame, WritingToAMissingSystemCreatesItWithItsDefaults)
{
    auto b = newProject();
    b->setKeitouMei(7, QStringLiteral("給気系統"));
    EXPECT_TRUE(b->Changed());
    EXPECT_EQ(b->KeitouSuu(), 1);
    EXPECT_EQ(b->KeitouRecNum(7), 1);
    EXPECT_EQ(b->KeitouMei(7), QStringLiteral("給気系統"));
    EXPECT_EQ(b->KazeOndo(7), 20.0);
    EXPECT_EQ(b->YoyuuKeisuu(7), 1.1);
    EXPECT_EQ(b->FuuryouHi(7), 1.0);
    EXPECT_EQ(b->KuuchoukiTeikou(7), 0.0);
    EXPECT_EQ(b->KeitouProcess(7), 0);
    EXPECT_EQ(b->KeitouTeikouKei(7), 0.0);
    EXPECT_EQ(b->KeitouTitle(7), QStringLiteral("[007] 給気系統"));
    EXPECT_EQ(b->KeitouTitle(12), QStringLiteral("[012] "));
}

// A system created by EnsureKeitou has a name of blanks (the column's size),
// so callers that list non-empty names list it.
TEST(BukkenDataFrame, AnEnsuredSystemIsNamedWithBlanks)
{
    auto b = newProject();
    b->EnsureKeitou(2);
    EXPECT_EQ(b->KeitouMei(2), QString(255, QLatin1Char(' ')));
    b->setChanged(false);
    b->EnsureKeitou(2);
    EXPECT_FALSE(b->Changed());
}

TEST(BukkenDataFrame, WritingZeroToAnEmptyRowStillCreatesTheRow)
{
    auto b = newProject();
    b->setFuuryou(1, 5, 0);
    EXPECT_TRUE(b->MeisaiUmu(1, 5));
    EXPECT_TRUE(b->Changed());
}

TEST(BukkenDataFrame, TheAirHandlingUnitResistanceNeedsTheSystemRecord)
{
    auto b = newProject();
    EXPECT_EQ(errorOf([&] { b->KuuchoukiTeikou(4); }), VbErr::InputPastEndOfFile);
    EXPECT_EQ(errorOf([&] { b->setKuuchoukiTeikou(4, 150); }), VbErr::InputPastEndOfFile);
    EXPECT_EQ(b->KeitouSuu(), 0);
    b->EnsureKeitou(4);
    b->setKuuchoukiTeikou(4, 150);
    EXPECT_EQ(b->KuuchoukiTeikou(4), 150.0);
}

TEST(BukkenDataFrame, AirVolumeFactorsLiveInMemoryAndCheckTheSystemNumber)
{
    auto b = newProject();
    EXPECT_EQ(b->KeitouFuuryouHiritu(1), 1.0);
    b->setKeitouFuuryouHiritu(100, 1.2);
    EXPECT_EQ(b->KeitouFuuryouHiritu(100), 1.2);
    EXPECT_FALSE(b->Changed());
    EXPECT_EQ(errorOf([&] { b->setKeitouFuuryouHiritu(101, 1.0); }), VbErr::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { b->KeitouFuuryouHiritu(0); }), VbErr::SubscriptOutOfRange);
}

// The 101st system needs a record number that does not exist.
TEST(BukkenDataFrame, AHundredSystemsUseEverySystemRecordNumber)
{
    auto b = newProject();
    for (int32_t K = 1; K <= 100; ++K)
        b->EnsureKeitou(K);
    EXPECT_EQ(b->KeitouSuu(), 100);
    EXPECT_EQ(errorOf([&] { b->setKeitouMei(101, QStringLiteral("x")); }), VbErr::PermissionDenied);
    // A freed number is taken again.
    b->DeleteKeitou(40);
    b->setKeitouMei(100, QStringLiteral("x"));
    EXPECT_EQ(b->KeitouRecNum(100), 40);
}

TEST(BukkenDataFrame, WithoutADatabaseOnlyTheUnitsAndTheInputTypeCanBeRead)
{
    clsBukkenData b;
    EXPECT_FALSE(b.IsOpen());
    EXPECT_EQ(b.AturyokuTaniBangou(), 0);
    EXPECT_EQ(b.KancyouTaniBangou(), 0);
    EXPECT_EQ(b.EditTypeID(), 0);
    EXPECT_EQ(errorOf([&] { b.AsupekutoHi(); }), VbErr::ObjectNotSet);
    EXPECT_EQ(errorOf([&] { b.setBikou(1, 1, QStringLiteral("x")); }), VbErr::ObjectNotSet);
}

// Without this, a project whose database closed but not whole (its disk
// stopped answering) closed as if all were well: the closer went on, and a
// project dropped so left nothing in the log. The closer gets the error with
// the project closed; a dropped project logs it, and claims no lost writes,
// since it held none.
TEST(BukkenDataFrame, ADatabaseThatDoesNotCloseWholeIsReported)
{
    ScopedFailingCommits disk;
    auto closed = newProject();
    closed->setBikou(1, 1, QStringLiteral("a"));
    disk.setStatementsFailing(true);
    EXPECT_EQ(errorOf([&] { closed->CloseDatabase(); }), VbErr::DeviceIOError);
    disk.setStatementsFailing(false);
    EXPECT_FALSE(closed->IsOpen());

    auto dropped = newProject();
    dropped->setBikou(1, 1, QStringLiteral("a"));
    QtWarnings warnings;
    disk.setStatementsFailing(true);
    dropped.reset();
    disk.setStatementsFailing(false);
    const QStringList logged = QtWarnings::take();
    ASSERT_EQ(logged.size(), 1) << logged.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(
        logged[0].startsWith(QStringLiteral("a project dropped without being closed did not close whole:")))
        << logged[0].toStdString();
}

// The single-record tables never create their record.
TEST(BukkenDataFrame, EmptySingleRecordTablesRaiseError62)
{
    const QString path = copyOfTestMaster();
    {
        auto db = dao::Database::Open(path, true, false);
        for (const char16_t *table : {u"Information", u"印刷"}) {
            auto rs = db->OpenTable(QString::fromUtf16(table));
            while (rs->RecordCount() > 0) {
                rs->MoveFirst();
                rs->Delete();
            }
        }
        db->Close();
    }
    auto b = openProject(path);
    const std::function<void()> calls[] = {
        [&] { b->AsupekutoHi(); }, [&] { b->setMaker(QStringLiteral("x")); },
        [&] { b->BukkenName(); },  [&] { b->AturyokuTaniBangou(); },
        [&] { b->Margin(1); },     [&] { b->setGrid(true); },
        [&] { b->InsatuDate(1); },
    };
    for (const auto &call : calls)
        EXPECT_EQ(errorOf(call), VbErr::InputPastEndOfFile);
}

// An instance on the master skips the rebuild: the master's systems and rows
// (a master never has any, so a project file stands in here) are not seen.
TEST(BukkenDataFrame, AnInstanceOpenedOnTheMasterSeesNoSystemsOrRows)
{
    const QString path = copyOfTestMaster();
    {
        auto b = openProject(path);
        b->setKeitouMei(1, QStringLiteral("系統"));
        b->setBikou(1, 1, QStringLiteral("行"));
        b->CloseDatabase();
    }
    clsBukkenData master;
    master.OpenDatabase(path);
    for (int32_t K = 1; K <= 100; ++K) {
        EXPECT_EQ(master.KeitouRecNum(K), 0);
        EXPECT_EQ(master.KeitouMei(K), QString());
        EXPECT_EQ(master.MeisaiSuu(K), 0);
    }
    EXPECT_FALSE(master.MeisaiUmu(1, 1));
    EXPECT_EQ(master.KeitouSuu(), 1); // the record is there; no position names it
}

// The project file stores Text values with a one-byte length: a longer text
// would make every later save of the project fail.
TEST(BukkenDataFrame, EveryTextAccessorCutsToWhatTheProjectFileCanHold)
{
    auto b = newProject();
    // 127 double-byte characters and one more: 256 bytes, cut to 254 + blank.
    const QString longText = QString(128, QChar(u'あ'));
    const QString cut = QString(127, QChar(u'あ')) + QLatin1Char(' ');
    // An ASCII text is cut at 255 characters.
    const QString longAscii = QString(300, QLatin1Char('a'));

    b->setKeitouMei(1, longText);
    EXPECT_EQ(b->KeitouMei(1), cut);
    b->setBikou(1, 1, longText);
    EXPECT_EQ(b->Bikou(1, 1), cut);
    b->setKukanStart(1, 1, longAscii);
    EXPECT_EQ(b->KukanStart(1, 1), QString(255, QLatin1Char('a')));
    b->setKyokubuTeikouMeisyou(1, 1, longText);
    EXPECT_EQ(b->KyokubuTeikouMeisyou(1, 1), cut);
    b->setMaker(longText);
    EXPECT_EQ(b->Maker(), cut);
    b->setJisyamei(longText);
    EXPECT_EQ(b->Jisyamei(), cut);
    b->setZaishituMeisyou(9, longText);
    EXPECT_EQ(b->ZaishituMeisyou(9), cut);
    b->setKikiMeisyou(230, longText);
    EXPECT_EQ(b->KikiMeisyou(230), cut);
    b->setFontName(longText);
    EXPECT_EQ(b->FontName(), cut);
    // Writing the long text again compares against the cut value.
    b->setChanged(false);
    b->setBikou(1, 1, longText);
    EXPECT_FALSE(b->Changed());
}

// A column smaller than 255 still refuses a longer value with the database's
// error, and nothing is stored.
TEST(BukkenDataFrame, ATextLongerThanItsColumnIsRefusedByTheDatabase)
{
    auto b = newProject();
    b->setInsatuDate(2, QStringLiteral("12"));
    EXPECT_EQ(errorOf([&] { b->setInsatuDate(2, QStringLiteral("123")); }), VbErr::DbFieldTooSmall);
    EXPECT_EQ(b->InsatuDate(2), QStringLiteral("12"));
    // The cursor is usable afterwards.
    b->setInsatuDate(1, QStringLiteral("2026"));
    EXPECT_EQ(b->InsatuDate(1), QStringLiteral("2026"));
}

TEST(BukkenDataFrame, TheFileVersionNeverMarksTheDocument)
{
    auto b = newProject();
    EXPECT_EQ(b->Version(), QStringLiteral("3.20.0002"));
    b->setVersion(QStringLiteral("3.20.0003"));
    EXPECT_EQ(b->Version(), QStringLiteral("3.20.0003"));
    EXPECT_FALSE(b->Changed());
}

TEST(BukkenDataFrame, ProjectInformationHasTheMastersDefaults)
{
    auto b = newProject();
    EXPECT_EQ(b->EditTypeID(), 2);
    EXPECT_EQ(b->AsupekutoHi(), 4.0);
    EXPECT_EQ(b->FuusokuKyoyouHani(), 15.0);
    EXPECT_EQ(b->FuusokuSansyutuHouhouBangou(), 0);
    EXPECT_EQ(b->SyukusyouCalcFuusokuKubun(), 0);
    EXPECT_EQ(b->KancyouTaniBangou(), 0);
    EXPECT_EQ(b->AturyokuTaniBangou(), 0);
    EXPECT_EQ(b->BoxCalcProcessChamber(), 0);
    EXPECT_EQ(b->BoxCalcProcessSilentBox(), 0);
    EXPECT_EQ(b->BukkenName(), QString());
    b->setBukkenName(QStringLiteral("新築工事"));
    EXPECT_EQ(b->BukkenName(), QStringLiteral("新築工事"));
    b->setTeisyutusaki(QStringLiteral("提出先"));
    EXPECT_EQ(b->Teisyutusaki(), QStringLiteral("提出先"));
    b->setBoxCalcProcessChamber(2);
    EXPECT_EQ(b->BoxCalcProcessChamber(), 2);
}

TEST(BukkenDataFrame, PrintSettingsAddressMarginsAndDatePartsByNumber)
{
    auto b = newProject();
    EXPECT_EQ(b->PaperSizeID(), 0);
    EXPECT_EQ(b->OrientationID(), 1);
    EXPECT_EQ(b->Margin(1), 21);
    EXPECT_EQ(b->Margin(2), 12);
    EXPECT_EQ(b->Margin(3), 21);
    EXPECT_EQ(b->Margin(4), 9);
    EXPECT_EQ(b->FontName(), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_FALSE(b->Grid());
    EXPECT_TRUE(b->PrintPage());
    EXPECT_TRUE(b->PrintBukkenName());
    b->setMargin(3, 30);
    EXPECT_EQ(b->Margin(3), 30);
    EXPECT_EQ(b->Margin(1), 21);
    b->setInsatuDate(1, QStringLiteral("2026"));
    EXPECT_EQ(b->InsatuDate(1), QStringLiteral("2026"));
    EXPECT_EQ(b->InsatuDate(2), QString());
    // Side 5 names a field the table lacks.
    EXPECT_EQ(errorOf([&] { b->Margin(5); }), VbErr::DbItemNotFound);
    EXPECT_EQ(errorOf([&] { b->setMargin(5, 1); }), VbErr::DbItemNotFound);
}

// A system position outside 1..100 in 系統Index cannot be cached: the
// rebuild after opening reports it instead of writing past the cache.
TEST(BukkenDataFrame, RebuildingMeetsASystemPositionOutsideTheRangeWithError9)
{
    const QString path = copyOfTestMaster();
    {
        auto db = dao::Database::Open(path, true, false);
        auto rs = db->OpenTable(QStringLiteral("系統Index"));
        rs->AddNew();
        rs->setValue(QStringLiteral("KeitouBangou"), 101);
        rs->setValue(QStringLiteral("RecNum"), 1);
        rs->Update();
        db->Close();
    }
    clsBukkenData b;
    b.OpenDatabase(path);
    EXPECT_EQ(errorOf([&] { b.RebuildCaches(); }), VbErr::SubscriptOutOfRange);
}
