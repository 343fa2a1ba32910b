// Detail rows: creation values, the sixteen input values with the
// air-handling-unit item, the duct-material write that recalculates, copying
// and ensuring rows, and the selector rule of input-item labels.
#include "ProjectFixture.h"

#include "platform/ScopedHook.h"
#include "platform/dao/Dao.h"

using namespace projecttest;

TEST(Meisai, ANewRowIsAllZerosAndEmptyTexts)
{
    auto b = newProject();
    b->EnsureMeisai(1, 1, QString(), QString());
    EXPECT_TRUE(b->MeisaiUmu(1, 1));
    EXPECT_TRUE(b->Changed());
    EXPECT_EQ(b->KyokubuTeikouBangou(1, 1), 0);
    EXPECT_EQ(b->KyokubuTeikouMeisyou(1, 1), QString());
    EXPECT_EQ(b->DakutoZaishituBangou(1, 1), 0);
    EXPECT_EQ(b->Fuusoku(1, 1), 0.0);
    EXPECT_EQ(b->Teikou(1, 1), 0.0);
    EXPECT_FALSE(b->TeikouKeisuuEditFlag(1, 1));
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(b->KyokubuTeikouNyuuryokuchi(1, 1, j, i), 0.0);
}

// Every field accessor reads back what it wrote, in its own field.
TEST(Meisai, EveryFieldAccessorReadsBackItsOwnField)
{
    auto b = newProject();
    b->setKyokubuTeikouBangou(2, 3, 3);
    b->setKyokubuTeikouMeisyou(2, 3, QStringLiteral("円形曲り"));
    b->setFuuryou(2, 3, 1500);
    b->setFuusoku(2, 3, 5.25);
    b->setDakutoSunpou_Cyokkei(2, 3, 300);
    b->setDakutoSunpou_Haba(2, 3, 400);
    b->setDakutoSunpou_Takasa(2, 3, 250);
    b->setDouatu(2, 3, 16.6);
    b->setTeikouKeisuu(2, 3, 0.33);
    b->setTeikouKeisuuEditFlag(2, 3, true);
    b->setTaniTeikou(2, 3, 1.2);
    b->setKancyou(2, 3, 5000);
    b->setTeikou(2, 3, 6.0);
    b->setTeikouKei(2, 3, 12.5);
    b->setBikou(2, 3, QStringLiteral("備考"));
    b->setKukanStart(2, 3, QStringLiteral("A"));
    b->setKukanEnd(2, 3, QStringLiteral("B"));
    b->setDakutoZaishituMeisyou(2, 3, QStringLiteral("亜鉛鉄板"));
    b->setKyokubuTeikouNyuuryokuchi(2, 3, 3, 3, 0, -1.0);
    EXPECT_EQ(b->KyokubuTeikouBangou(2, 3), 3);
    EXPECT_EQ(b->KyokubuTeikouMeisyou(2, 3), QStringLiteral("円形曲り"));
    EXPECT_EQ(b->Fuuryou(2, 3), 1500);
    EXPECT_EQ(b->Fuusoku(2, 3), 5.25);
    EXPECT_EQ(b->DakutoSunpou_Cyokkei(2, 3), 300);
    EXPECT_EQ(b->DakutoSunpou_Haba(2, 3), 400);
    EXPECT_EQ(b->DakutoSunpou_Takasa(2, 3), 250);
    EXPECT_EQ(b->Douatu(2, 3), 16.6);
    EXPECT_EQ(b->TeikouKeisuu(2, 3), 0.33);
    EXPECT_TRUE(b->TeikouKeisuuEditFlag(2, 3));
    EXPECT_EQ(b->TaniTeikou(2, 3), 1.2);
    EXPECT_EQ(b->Kancyou(2, 3), 5000);
    EXPECT_EQ(b->Teikou(2, 3), 6.0);
    EXPECT_EQ(b->TeikouKei(2, 3), 12.5);
    EXPECT_EQ(b->Bikou(2, 3), QStringLiteral("備考"));
    EXPECT_EQ(b->KukanStart(2, 3), QStringLiteral("A"));
    EXPECT_EQ(b->KukanEnd(2, 3), QStringLiteral("B"));
    EXPECT_EQ(b->DakutoZaishituMeisyou(2, 3), QStringLiteral("亜鉛鉄板"));
    EXPECT_EQ(b->KyokubuTeikouNyuuryokuchi(2, 3, 3, 3), -1.0);
    EXPECT_EQ(b->KyokubuTeikouNyuuryokuchi(2, 3, 0, 0), 0.0);
}

TEST(Meisai, AnInputOutsideTheGridNamesNoField)
{
    auto b = newProject();
    b->EnsureMeisai(1, 1, QString(), QString());
    EXPECT_EQ(errorOf([&] { b->KyokubuTeikouNyuuryokuchi(1, 1, 4, 0); }), VbErr::DbItemNotFound);
    EXPECT_EQ(errorOf([&] { b->setKyokubuTeikouNyuuryokuchi(1, 1, 0, -1, 0, 1.0); }), VbErr::DbItemNotFound);
}

// Type 4 of the test master labels item (0, 1) "機": that item is the
// system's air-handling-unit resistance, never the row's own field.
TEST(Meisai, TheAirHandlingUnitItemIsStoredOncePerSystem)
{
    auto b = newProject();
    b->EnsureKeitou(1);
    b->setKyokubuTeikouBangou(1, 2, 4);
    b->setKyokubuTeikouNyuuryokuchi(1, 2, 0, 1, 0, 150.0);
    EXPECT_EQ(b->KuuchoukiTeikou(1), 150.0);
    EXPECT_EQ(b->KyokubuTeikouNyuuryokuchi(1, 2, 0, 1), 150.0);
    b->setKyokubuTeikouBangou(1, 2, 1); // the row's own field was never written
    EXPECT_EQ(b->KyokubuTeikouNyuuryokuchi(1, 2, 0, 1), 0.0);

    // "Not entered" (-1) is ignored; a passed type decides without a row.
    b->setKyokubuTeikouNyuuryokuchi(1, 9, 0, 1, 4, -1.0);
    EXPECT_EQ(b->KuuchoukiTeikou(1), 150.0);
    b->setKyokubuTeikouNyuuryokuchi(1, 9, 0, 1, 4, 90.0);
    EXPECT_EQ(b->KuuchoukiTeikou(1), 90.0);
    EXPECT_FALSE(b->MeisaiUmu(1, 9));
    EXPECT_EQ(b->KyokubuTeikouNyuuryokuchi(1, 9, 0, 1, 4), 90.0);
    // Without the system record the item raises error 62.
    EXPECT_EQ(errorOf([&] { b->KyokubuTeikouNyuuryokuchi(2, 1, 0, 1, 4); }), VbErr::InputPastEndOfFile);
    EXPECT_EQ(errorOf([&] { b->setKyokubuTeikouNyuuryokuchi(2, 1, 0, 1, 4, 5.0); }),
              VbErr::InputPastEndOfFile);
    // With no type and no row there is no label: the row's field reads 0.
    EXPECT_EQ(b->KyokubuTeikouNyuuryokuchi(2, 1, 0, 1), 0.0);
}

// A row's items written together store what writing them one by one
// stores: the "機" item goes to the system (a -1 leaves it), an item left
// out of the set keeps its value, and the labels are those of the type
// passed, not of the row's own.
TEST(Meisai, ARowsItemsWrittenTogetherStoreWhatTheyStoreOneByOne)
{
    std::array<double, 16> values{};
    for (size_t t = 0; t < values.size(); ++t)
        values[t] = 10.0 + double(t);
    const uint16_t items = 0xFFFF & ~(1u << 5);
    for (const double unit : {120.0, -1.0}) {
        SCOPED_TRACE(unit);
        values[1] = unit;
        auto one = newProject();
        auto all = newProject();
        for (clsBukkenData *b : {one.get(), all.get()}) {
            b->EnsureKeitou(1);
            b->setKuuchoukiTeikou(1, 75.0);
            b->setKyokubuTeikouBangou(1, 2, 1);
            b->setKyokubuTeikouNyuuryokuchi(1, 2, 1, 1, 0, 7.0);
            b->NyuuryokuKoumoku(4, 0, 0, 1, 2); // the type's labels are kept, as in a commit
        }
        for (int32_t t = 0; t < 16; ++t)
            if (items & (1u << t))
                one->setKyokubuTeikouNyuuryokuchi(1, 2, t / 4, t % 4, 4, values[size_t(t)]);
        all->setKyokubuTeikouNyuuryokuchi(1, 2, 4, values, items);
        EXPECT_EQ(all->KuuchoukiTeikou(1), one->KuuchoukiTeikou(1));
        for (int32_t t = 0; t < 16; ++t)
            EXPECT_EQ(all->KyokubuTeikouNyuuryokuchi(1, 2, t / 4, t % 4),
                      one->KyokubuTeikouNyuuryokuchi(1, 2, t / 4, t % 4))
                << "item " << t;
        EXPECT_EQ(all->KyokubuTeikouNyuuryokuchi(1, 2, 1, 1), 7.0);
    }
}

// A user kind keeps its sixteen inputs in its own fields.
TEST(Meisai, AUserKindStoresEveryInputInTheRow)
{
    auto b = newProject();
    b->EnsureKeitou(1);
    b->setKyokubuTeikouBangou(1, 1, 201);
    b->setKyokubuTeikouNyuuryokuchi(1, 1, 0, 1, 0, 33.0);
    EXPECT_EQ(b->KyokubuTeikouNyuuryokuchi(1, 1, 0, 1), 33.0);
    EXPECT_EQ(b->KuuchoukiTeikou(1), 0.0);
}

TEST(Meisai, TheDuctMaterialWriteRecalculatesOnlyOnAChange)
{
    auto b = newProject();
    std::vector<std::pair<int32_t, int32_t>> calls;
    {
        const zel::ScopedHook recording(clsBukkenData::Keisan_Meisai,
                                        [&](clsBukkenData &, int32_t K, int32_t M) {
                                            calls.push_back({K, M});
                                        });
        b->setDakutoZaishituBangou(3, 4, 1);
        b->setChanged(false);
        b->setDakutoZaishituBangou(3, 4, 1);
        EXPECT_FALSE(b->Changed());
        b->setDakutoZaishituBangou(3, 4, 2);
        EXPECT_TRUE(b->Changed());
    }
    const std::vector<std::pair<int32_t, int32_t>> expected{{3, 4}, {3, 4}};
    EXPECT_EQ(calls, expected);
    // Without an installed calculation the write still stores the number,
    // and the missing calculation is reported as the programmer error it is.
    const zel::ScopedHook noCalculation(clsBukkenData::Keisan_Meisai, nullptr);
    testsupport::SoftAsserts asserts;
    b->setDakutoZaishituBangou(3, 4, 3);
    EXPECT_EQ(b->DakutoZaishituBangou(3, 4), 3);
    EXPECT_EQ(asserts.conditions().size(), 1);
}

TEST(Meisai, EnsureKeepsAnExistingRowsMarks)
{
    auto b = newProject();
    b->EnsureMeisai(1, 1, QStringLiteral("1"), QStringLiteral("2"));
    EXPECT_EQ(b->KukanStart(1, 1), QStringLiteral("1"));
    EXPECT_EQ(b->KukanEnd(1, 1), QStringLiteral("2"));
    b->setChanged(false);
    b->EnsureMeisai(1, 1, QStringLiteral("9"), QStringLiteral("9"));
    EXPECT_EQ(b->KukanStart(1, 1), QStringLiteral("1"));
    EXPECT_FALSE(b->Changed());
    b->EnsureMeisai(1, 2, QString(), QStringLiteral("3"));
    EXPECT_EQ(b->KukanStart(1, 2), QString());
    EXPECT_EQ(b->KukanEnd(1, 2), QStringLiteral("3"));
}

// The copy gets a new record with every field of the source (the material
// number too), and the source keeps its own record.
TEST(Meisai, CopyingARowMakesANewRecordWithAllItsValues)
{
    auto b = newProject();
    {
        // The material write calculates the row; this layer has no calculation.
        const zel::ScopedHook noCalculation(clsBukkenData::Keisan_Meisai,
                                            [](clsBukkenData &, int32_t, int32_t) {});
        b->setDakutoZaishituBangou(1, 1, 2);
    }
    b->setBikou(1, 1, QStringLiteral("元"));
    b->setTeikouKeisuuEditFlag(1, 1, true);
    b->CopyMeisai(1, 1, 2, 5);
    EXPECT_NE(b->MeisaiRecNum(2, 5), b->MeisaiRecNum(1, 1));
    EXPECT_EQ(b->DakutoZaishituBangou(2, 5), 2);
    EXPECT_EQ(b->Bikou(2, 5), QStringLiteral("元"));
    EXPECT_TRUE(b->TeikouKeisuuEditFlag(2, 5));
    b->setBikou(2, 5, QStringLiteral("写"));
    EXPECT_EQ(b->Bikou(1, 1), QStringLiteral("元"));
}

// A missing source used to leave the target's entry pointing at nothing.
TEST(Meisai, CopyingFromAnEmptyPositionChangesNothing)
{
    auto b = newProject();
    EXPECT_EQ(errorOf([&] { b->CopyMeisai(1, 7, 2, 5); }), VbErr::InputPastEndOfFile);
    EXPECT_FALSE(b->MeisaiUmu(2, 5));
    EXPECT_FALSE(b->Changed());
    fillRows(*b, 1, {1});
    EXPECT_EQ(b->MeisaiRecNum(1, 1), 1); // no record number was used up
}

// Copying over an existing row replaces it; its record does not linger.
TEST(Meisai, CopyingOverARowDeletesTheReplacedRecord)
{
    auto b = newProject();
    fillRows(*b, 1, {1, 2});
    const int32_t replaced = b->MeisaiRecNum(1, 2);
    b->CopyMeisai(1, 1, 1, 2);
    EXPECT_EQ(b->Bikou(1, 2), QStringLiteral("1.1"));
    fillRows(*b, 1, {3});
    EXPECT_EQ(b->MeisaiRecNum(1, 3), replaced);
}

// The selector rule (the damper of the test master: item 0 is
// "種類;標準;開放!5!6;", items 4..6 are Q, W, H).
TEST(Meisai, ASelectorsChosenOptionBlanksTheItemsItNames)
{
    auto b = newProject();
    b->setKyokubuTeikouBangou(1, 1, 5);
    b->setKyokubuTeikouNyuuryokuchi(1, 1, 0, 0, 0, 1.0);
    b->setKyokubuTeikouBangou(1, 2, 5);
    b->setKyokubuTeikouNyuuryokuchi(1, 2, 0, 0, 0, -1.0);
    const struct
    {
        int32_t K, M, j, i;
        const char *label;
    } cases[] = {
        {1, 1, 1, 1, ""},  // W blanked by option 1
        {1, 1, 1, 2, ""},  // H blanked
        {1, 1, 1, 0, "Q"}, // Q kept
        {1, 1, 0, 0, "種類;標準;開放!5!6;"},
        {1, 2, 1, 1, "W"}, // -1 chooses no option
        {1, 3, 1, 1, "W"}, // no row: the value reads 0, option 0 blanks nothing
        {0, 1, 1, 1, "W"}, // without a system the stored label
    };
    for (const auto &c : cases)
        EXPECT_EQ(b->NyuuryokuKoumoku(5, c.j, c.i, c.K, c.M), QString::fromUtf8(c.label))
            << "row " << c.M << " item " << c.j << "," << c.i;
    EXPECT_EQ(b->NyuuryokuKoumoku(1, 0, 0, 1, 1), QStringLiteral("Q")); // no selector in type 1
    EXPECT_EQ(b->NyuuryokuKoumoku(99, 0, 0, 1, 1), QString());          // missing type
    EXPECT_FALSE(b->MeisaiUmu(1, 3));                                   // reading labels creates nothing
}

// An option ending in a bare "!" reads an empty number, 0: item (0, 0).
TEST(Meisai, ABareExclamationMarkBlanksTheFirstItem)
{
    const QString path = copyOfTestMaster();
    {
        auto db = dao::Database::Open(path, true, false);
        auto rs = db->OpenTable(QStringLiteral("局部抵抗"));
        rs->setIndex(QStringLiteral("MainKey"));
        rs->Seek(QStringLiteral("="), {5});
        rs->Edit();
        rs->setValue(QStringLiteral("NyuuryokuKoumoku_01"), QStringLiteral("種類;標準;開放!;"));
        rs->setValue(QStringLiteral("NyuuryokuKoumoku_02"), QStringLiteral("D"));
        rs->Update();
        db->Close();
    }
    auto b = openProject(path);
    b->setKyokubuTeikouBangou(1, 1, 5);
    b->setKyokubuTeikouNyuuryokuchi(1, 1, 0, 0, 0, 1.0);
    EXPECT_EQ(b->NyuuryokuKoumoku(5, 0, 0, 1, 1), QString());
    EXPECT_EQ(b->NyuuryokuKoumoku(5, 0, 1, 1, 1), QStringLiteral("D"));
}
