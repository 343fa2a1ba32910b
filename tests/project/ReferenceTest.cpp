// Reference tables: fitting types and classes, coefficient-table names,
// valid type numbers, display flags, duct materials, user kinds and the air
// properties looked up by temperature.
#include "ProjectFixture.h"

#include "platform/dao/Dao.h"

using namespace projecttest;

TEST(FittingTypes, TypesAreReadByNumberOrByDisplayPosition)
{
    auto b = newProject();
    EXPECT_EQ(b->KyokubuTeikouSuu(), 6);
    EXPECT_EQ(b->SyuruiMeisyou(3), QStringLiteral("円形曲り"));
    EXPECT_EQ(b->Bunrui_ID1(3), 2);
    EXPECT_EQ(b->Katachi_In(4), -1);
    EXPECT_EQ(b->ZubanFileName(2), QStringLiteral("A02.bmp"));
    EXPECT_EQ(b->SymbolFileID(3, 2), 1052);
    EXPECT_EQ(b->SymbolMaskFileID(3), 1051);
    EXPECT_EQ(b->NyuuryokuKoumoku(3, 0, 3), QStringLiteral("θ"));
    // The number comes back through the second argument. Starting it at -5 shows that the 4
    // expected below was written by the call.
    int32_t No = -5;
    EXPECT_EQ(b->SyuruiMeisyouBySubKey(4, No), QStringLiteral("空調機"));
    EXPECT_EQ(No, 4);
    // Beyond the list: error 62, and the number search still works after.
    EXPECT_EQ(errorOf([&] { b->SyuruiMeisyouBySubKey(7, No); }), VbErr::InputPastEndOfFile);
    // The failed lookup also writes the argument: it now holds 0, not the 4 left by the successful
    // call before it.
    EXPECT_EQ(No, 0);
    EXPECT_EQ(b->SyuruiMeisyou(2), QStringLiteral("長方形ダクト"));
    EXPECT_EQ(b->SyuruiMeisyou(4), QStringLiteral("空調機"));
}

TEST(FittingTypes, MissingTypesReadNeutralValues)
{
    auto b = newProject();
    // Zero, a negative number and an unused number inside 1..200 all get the same neutral answers
    // from these accessors, without an error.
    for (int32_t No : {0, -3, 150}) {
        EXPECT_EQ(b->SyuruiMeisyou(No), QString());
        EXPECT_EQ(b->Bunrui_ID1(No), 0);
        EXPECT_EQ(b->Katachi_Out(No), 0);
        EXPECT_EQ(b->SymbolFileID(No, 5), 0);
        EXPECT_EQ(b->NyuuryokuKoumoku(No, 0, 0), QString());
        EXPECT_FALSE(b->IsValidKyokubuTeikouBangou(No));
    }
    EXPECT_EQ(b->Bunrui_ID2(0), 0);
    // Numbers of zero or less answer false before a missing class can matter, although type 0 also
    // reads as class 0. Only the 150 below ends in the class lookup's error.
    EXPECT_FALSE(b->DakutoZaishituShiteiFlag(0));
    EXPECT_FALSE(b->DakutoZaishituShiteiFlag(-3));
    // A missing type in 1..200 reads as class 0, which 分類２ lacks.
    EXPECT_EQ(errorOf([&] { b->DakutoZaishituShiteiFlag(150); }), VbErr::InputPastEndOfFile);
}

TEST(FittingTypes, UserKindsAreClass22AndValidWhileTheyExist)
{
    auto b = newProject();
    // Class 22 follows from the number alone: no kind 250 is stored yet, which is why it is still
    // invalid a few lines below.
    EXPECT_EQ(b->Bunrui_ID2(250), 22);
    EXPECT_EQ(b->Bunrui_ID1(250), 0);
    EXPECT_EQ(b->Katachi_Out(250), 0);
    // 分類２ has no record for class 22 (asking for its name is error 62), yet a user kind answers
    // false here instead of raising that error.
    EXPECT_FALSE(b->DakutoZaishituShiteiFlag(250));
    EXPECT_TRUE(b->IsValidKyokubuTeikouBangou(201));
    EXPECT_FALSE(b->IsValidKyokubuTeikouBangou(250));
    // Setting the name of a kind that does not exist creates its record, and that alone turns 250
    // valid.
    b->setKikiMeisyou(250, QStringLiteral("消音器"));
    EXPECT_TRUE(b->IsValidKyokubuTeikouBangou(250));
    EXPECT_FALSE(b->IsValidKyokubuTeikouBangou(301));
}

TEST(FittingTypes, DrawingOnlyTypesAreNotValidInTheRowTable)
{
    auto b = newProject();
    EXPECT_TRUE(b->IsValidKyokubuTeikouBangou(1));
    EXPECT_FALSE(b->IsValidKyokubuTeikouBangou(6));
    EXPECT_TRUE(b->AisomeZuSenyouFlag(5));
    EXPECT_TRUE(b->DakutoZaishituShiteiFlag(3));
    EXPECT_FALSE(b->DakutoZaishituShiteiFlag(4));
}

// The flag is kept for each type while the type and class tables stay as
// they are. Without following them, a master changed under the open project
// (a class that no longer asks for a material, a type moved to another
// class) kept the answer it gave before.
TEST(FittingTypes, theMaterialFlagFollowsChangesOfTheTypeAndClassTables)
{
    auto b = newProject();
    ASSERT_TRUE(b->DakutoZaishituShiteiFlag(3));
    ASSERT_FALSE(b->DakutoZaishituShiteiFlag(4));
    // The class is taken from type 3, so the edits below reach the right record whatever its
    // number is.
    const int32_t asking = b->Bunrui_ID2(3);
    // Writes through a recordset of its own, so no setter of the project runs and the kept flags
    // must notice the change by themselves. MainKey has to be chosen before Seek, which searches
    // the current index.
    const auto edit = [&](const QString &table, int32_t key, const QString &field, const QVariant &value) {
        auto rs = b->Database()->OpenTable(table);
        rs->setIndex(QStringLiteral("MainKey"));
        rs->Seek(QStringLiteral("="), {key});
        // A failed ASSERT leaves only this lambda, not the test. It still keeps Edit from running
        // without a matching record.
        ASSERT_FALSE(rs->NoMatch());
        rs->Edit();
        rs->setValue(field, value);
        rs->Update();
    };
    // Only the class record changes here; the record of type 3 stays as it was. A flag kept by
    // watching the type table alone would still answer true.
    edit(QStringLiteral("分類２"), asking, QStringLiteral("ダクト材質指定フラグ"), false);
    EXPECT_FALSE(b->DakutoZaishituShiteiFlag(3));
    edit(QStringLiteral("分類２"), asking, QStringLiteral("ダクト材質指定フラグ"), true);
    EXPECT_TRUE(b->DakutoZaishituShiteiFlag(3));
    // The reverse case: the class stays and the type moves. The class had to be switched back on
    // above for type 4 to turn from false to true.
    edit(QStringLiteral("局部抵抗"), 4, QStringLiteral("Bunrui_ID2"), asking);
    EXPECT_TRUE(b->DakutoZaishituShiteiFlag(4));
    // A type whose class is missing raises the error each time it is asked.
    edit(QStringLiteral("局部抵抗"), 4, QStringLiteral("Bunrui_ID2"), 99);
    EXPECT_EQ(errorOf([&] { b->DakutoZaishituShiteiFlag(4); }), VbErr::InputPastEndOfFile);
    // Asked again because a failure wrongly kept as an ordinary answer would show only on the
    // second call.
    EXPECT_EQ(errorOf([&] { b->DakutoZaishituShiteiFlag(4); }), VbErr::InputPastEndOfFile);
    EXPECT_TRUE(b->DakutoZaishituShiteiFlag(3));
}

TEST(FittingTypes, ClassesAreReadByIdAndAMissingClassIsError62)
{
    auto b = newProject();
    EXPECT_EQ(b->Bunrui1Suu(), 3);
    EXPECT_EQ(b->Bunrui2Suu(), 5);
    EXPECT_EQ(b->Bunrui1Meisyou(2), QStringLiteral("曲り"));
    EXPECT_EQ(b->Bunrui2Meisyou(4), QStringLiteral("ダンパー"));
    EXPECT_EQ(errorOf([&] { b->Bunrui1Meisyou(9); }), VbErr::InputPastEndOfFile);
    EXPECT_EQ(errorOf([&] { b->Bunrui2Meisyou(22); }), VbErr::InputPastEndOfFile);
    EXPECT_EQ(errorOf([&] { b->AisomeZuSenyouFlag(0); }), VbErr::InputPastEndOfFile);
}

// The standard's symbol wins whenever it is not blank, even when its table
// is missing; the symbol is trimmed of blanks (type 3 stores " A1 ").
TEST(FittingTypes, CoefficientTableNames)
{
    auto b = newProject();
    const struct
    {
        int32_t No;
        const char *table, *symbol;
        bool standard;
    } cases[] = {
        {3, "局部抵抗係数_建設省_A1", "A1", true},
        {5, "", "Z9", true}, // standard table missing, handbook not tried
        {1, "", "", false},  // no symbols: the bare prefix names no table
    };
    for (const auto &c : cases) {
        // Both outputs start with values no case expects, "?" and the opposite flag, so a match
        // proves that the call set them. Type 5 shows why they matter: the table name is empty,
        // but the symbol is "Z9" and the flag true.
        QString symbol = QStringLiteral("?");
        bool standard = !c.standard;
        EXPECT_EQ(b->KeisuuTableName(c.No, symbol, standard), QString::fromUtf8(c.table)) << c.No;
        EXPECT_EQ(symbol, QString::fromUtf8(c.symbol)) << c.No;
        EXPECT_EQ(standard, c.standard) << c.No;
    }
    // Number 0 leaves the caller's symbol alone, whereas type 1 above overwrites it with an empty
    // one.
    QString symbol = QStringLiteral("kept");
    bool standard = true;
    EXPECT_EQ(b->KeisuuTableName(0, symbol, standard), QString());
    EXPECT_EQ(symbol, QStringLiteral("kept"));
}

TEST(FittingTypes, AHandbookTableIsFoundWhenTheStandardSymbolIsBlank)
{
    const QString path = copyOfTestMaster();
    {
        // The master is changed through a plain connection and closed before openProject builds
        // the caches, so the project starts with the table and the symbol in place.
        auto db = dao::Database::Open(path, true, false);
        // One field and no rows are enough, as only the table's name is looked up.
        dao::TableDef def;
        def.Name = QStringLiteral("局部抵抗係数_便覧_B7");
        dao::FieldDef keisuu;
        keisuu.Name = QStringLiteral("Keisuu");
        keisuu.Type = dao::dbDouble;
        def.Fields.push_back(keisuu);
        db->CreateTable(def);
        auto rs = db->OpenTable(QStringLiteral("局部抵抗"));
        rs->setIndex(QStringLiteral("MainKey"));
        rs->Seek(QStringLiteral("="), {2});
        rs->Edit();
        rs->setValue(QStringLiteral("KeisanKigou_Binran"), QStringLiteral("B7"));
        rs->Update();
        db->Close();
    }
    auto b = openProject(path);
    QString symbol;
    bool standard = true;
    EXPECT_EQ(b->KeisuuTableName(2, symbol, standard), QStringLiteral("局部抵抗係数_便覧_B7"));
    EXPECT_EQ(symbol, QStringLiteral("B7"));
    EXPECT_FALSE(standard);
}

TEST(FittingTypes, TableNamesCompareExactly)
{
    auto b = newProject();
    EXPECT_TRUE(b->TableExists(QStringLiteral("局部抵抗係数_建設省_A1")));
    // Differs from the existing table only in the case of one letter. Access itself ignores case
    // in table names; this check does not.
    EXPECT_FALSE(b->TableExists(QStringLiteral("局部抵抗係数_建設省_a1")));
    EXPECT_TRUE(b->TableExists(QStringLiteral("系統")));
}

TEST(FittingTypes, DisplayFlagsAreAddressedByPosition)
{
    auto b = newProject();
    // The first argument is the record's position, the second the field's. Records end at 14 and
    // flags run from 1 to 10; a position past the records is error 62, while a field outside the
    // flags is an item not found.
    EXPECT_TRUE(b->BuzaiHyoujiSettei(1, 1));
    EXPECT_FALSE(b->BuzaiHyoujiSettei(1, 2));
    EXPECT_TRUE(b->BuzaiHyoujiSettei(14, 10));
    b->setBuzaiHyoujiSettei(14, 2, true);
    EXPECT_TRUE(b->Changed());
    EXPECT_TRUE(b->BuzaiHyoujiSettei(14, 2));
    EXPECT_FALSE(b->BuzaiHyoujiSettei(13, 2));
    EXPECT_EQ(errorOf([&] { b->setBuzaiHyoujiSettei(15, 1, true); }), VbErr::InputPastEndOfFile);
    EXPECT_EQ(errorOf([&] { b->BuzaiHyoujiSettei(1, 0); }), VbErr::DbItemNotFound); // the key is no flag
    EXPECT_EQ(errorOf([&] { b->BuzaiHyoujiSettei(1, 11); }), VbErr::DbItemNotFound);
}

TEST(Materials, AMaterialIsCreatedByItsNamesButNotByItsRoughness)
{
    auto b = newProject();
    EXPECT_EQ(b->DakutoZaishituSuu(), 3);
    EXPECT_EQ(b->ZaishituSyouryakumei(1), QStringLiteral("GI"));
    EXPECT_EQ(b->ZettaiSodo(1), 0.15);
    EXPECT_EQ(errorOf([&] { b->ZaishituMeisyou(4); }), VbErr::InputPastEndOfFile);
    // The roughness needs an existing record. The refused write must also leave the project
    // unmodified.
    EXPECT_EQ(errorOf([&] { b->setZettaiSodo(4, 0.15); }), VbErr::InputPastEndOfFile);
    EXPECT_FALSE(b->Changed());
    // The name creates material 4 with an empty short name and a roughness of 0, after which the
    // roughness can be set.
    b->setZaishituMeisyou(4, QStringLiteral("グラスウール"));
    EXPECT_EQ(b->ZaishituSyouryakumei(4), QString());
    EXPECT_EQ(b->ZettaiSodo(4), 0.0);
    b->setZettaiSodo(4, 0.9);
    EXPECT_EQ(b->ZettaiSodo(4), 0.9);
    // Creating the material set the flag, so it is cleared to show that deleting the missing
    // number 9 is accepted and changes nothing.
    b->setChanged(false);
    b->DeleteZaishitu(9);
    EXPECT_FALSE(b->Changed());
    b->DeleteZaishitu(4);
    EXPECT_TRUE(b->Changed());
    EXPECT_EQ(b->DakutoZaishituSuu(), 3);
}

TEST(UserKinds, AKindIsCreatedByItsNameOrItsResistance)
{
    auto b = newProject();
    EXPECT_EQ(b->KikiSuu(), 1);
    EXPECT_EQ(b->KikiTeikou(201), 120.0);
    EXPECT_EQ(errorOf([&] { b->KikiMeisyou(202); }), VbErr::InputPastEndOfFile);
    // Unlike a material's roughness, the resistance creates the missing record, leaving its name
    // empty.
    b->setKikiTeikou(202, 45.0);
    EXPECT_EQ(b->KikiMeisyou(202), QString());
    b->setKikiMeisyou(203, QStringLiteral("フィルタ"));
    EXPECT_EQ(b->KikiTeikou(203), 0.0);
    EXPECT_EQ(b->KikiSuu(), 3);
    b->DeleteKiki(202);
    // No kind 299 exists, so this raises nothing and the count drops from 3 to 2 through 202
    // alone.
    b->DeleteKiki(299);
    EXPECT_EQ(b->KikiSuu(), 2);
}

// Rows at 0, 10, 20 and 30 degrees: the smallest temperature at or above,
// the last row above the table, no interpolation.
TEST(AirProperties, LookupTakesTheRowAtOrAboveTheTemperature)
{
    auto b = newProject();
    // 12.5 passes the rows at 0 and 10 and takes the one at 20, so 1.205; 0.001 is already above
    // the row at 0 and takes the one at 10, so 1.247; 35 is above every row and takes the last,
    // 1.165.
    const struct
    {
        double t, density;
    } cases[] = {{20, 1.205}, {12.5, 1.205}, {-5, 1.293}, {35, 1.165}, {30, 1.165}, {0.001, 1.247}};
    for (const auto &c : cases)
        EXPECT_EQ(b->Mitudo(c.t), c.density) << c.t;
    EXPECT_EQ(b->Dounendo(12.5), 1.51);
}

TEST(AirProperties, LookupBySubKeyRestoresTheTemperatureIndex)
{
    auto b = newProject();
    // Here 3 is the row's number, not a temperature: the third row is the one at 20 degrees.
    EXPECT_EQ(b->Mitudo(3, QStringLiteral("SubKey")), 1.205);
    EXPECT_EQ(errorOf([&] { b->Dounendo(7, QStringLiteral("SubKey")); }), VbErr::InputPastEndOfFile);
    // This follows a failed lookup by number, so the temperature index must be restored on the
    // error path as well.
    EXPECT_EQ(b->Mitudo(12.5), 1.205); // still by temperature
    EXPECT_EQ(b->Ondo(2), 10.0);
    EXPECT_EQ(errorOf([&] { b->Ondo(5); }), VbErr::InputPastEndOfFile);
    EXPECT_EQ(b->Mitudo(-1), 1.293);
}

// The options dialog rewrites the table: delete every row, add rows 1..n.
TEST(AirProperties, RowsAreRewrittenByDeletingAndAdding)
{
    auto b = newProject();
    const int32_t n = b->MitudoDounendoSuu();
    // The temperatures are gathered first because rows are read by number but deleted by
    // temperature.
    std::vector<double> temperatures;
    for (int32_t u = 1; u <= n; ++u)
        temperatures.push_back(b->Ondo(u));
    for (double t : temperatures)
        b->DeleteOndo(t);
    EXPECT_EQ(b->MitudoDounendoSuu(), 0);
    // With no rows there is no last row to fall back on, so the lookup fails. Deleting a missing
    // temperature is an error too, unlike deleting a missing material or kind.
    EXPECT_EQ(errorOf([&] { b->Mitudo(20); }), VbErr::InputPastEndOfFile);
    EXPECT_EQ(errorOf([&] { b->DeleteOndo(20); }), VbErr::InputPastEndOfFile);
    // The arguments are the row number and its temperature. Density and viscosity are set
    // afterwards, by row number.
    b->AddOndo(1, -10);
    b->AddOndo(2, 40);
    b->setMitudoBySubKey(2, 1.128);
    b->setDounendoBySubKey(2, 1.69);
    EXPECT_EQ(b->Mitudo(25), 1.128);
    EXPECT_EQ(b->Dounendo(25), 1.69);
    // -20 takes the row at -10, whose density was never set and reads 0.
    EXPECT_EQ(b->Mitudo(-20), 0.0);
    // The setter does not create rows: number 3 would first have to be added with AddOndo.
    EXPECT_EQ(errorOf([&] { b->setMitudoBySubKey(3, 1.0); }), VbErr::InputPastEndOfFile);
}
