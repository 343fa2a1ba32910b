// The angle range of a θ item taken from the type's coefficient table, on a
// small database made by the test.
#include "foundation/modPublic.h"
#include "platform/VbError.h"
#include "platform/dao/Dao.h"

#include "FakeLabelProject.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

using namespace modPublic;

namespace {

// The fixture gives every test a new database and a FakeLabelProject that maps type numbers to
// table names. A test names a table for a type, fills it through table(), then asks
// Get_NyuuryokuHani for the range of θ. The returned flag says whether a range was found, and the
// two bounds come back through the reference arguments, so the tests check both. The database has
// to stay open until the last lookup, as the project only points to it.
class AngleRangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = dao::Database::Create(testsupport::makeTempFolder(QStringLiteral("angle")) +
                                   QStringLiteral("k.mdb"));
        project.database = db.get();
    }
    void TearDown() override { db->Close(); }

    // A coefficient table with the given columns and rows.
    void table(const QString &name, const QStringList &columns, const QList<QVariantList> &rows)
    {
        dao::TableDef def;
        def.Name = name;
        for (const QString &c : columns) {
            dao::FieldDef f;
            f.Name = c;
            // Every column is a double, so this helper can build coefficient tables but no table
            // with a text column.
            f.Type = dao::dbDouble;
            def.Fields.push_back(f);
        }
        db->CreateTable(def);
        std::unique_ptr<dao::Recordset> rs = db->OpenTable(name);
        for (const QVariantList &row : rows) {
            rs->AddNew();
            // Values are stored by position, so a row has to list them in the order of the
            // columns.
            for (int n = 0; n < row.size(); ++n)
                rs->setValue(n, row[n]);
            rs->Update();
        }
        project.existing.append(name);
    }

    FakeLabelProject project;
    std::unique_ptr<dao::Database> db;
};

// Catches a range taken from -1 (no angle) or empty cells, and a table
// consulted where the label gives its own range.
TEST_F(AngleRangeTest, TheThetaColumnGivesTheRangeAndSkipsMinusOneAndEmptyCells)
{
    project.tables[12] = QStringLiteral("K12");
    // Only 30, 45 and 90 count. Taking -1 as an angle would give a minimum of -1, and an empty
    // cell read as 0 would give 0.
    table(QStringLiteral("K12"), {QStringLiteral("θ"), QStringLiteral("K")},
          {{30, 0.5}, {45, 0.6}, {-1, 0.7}, {QVariant(), 0.8}, {90, 0.9}});
    double minimum = 0, maximum = 0;
    EXPECT_TRUE(Get_NyuuryokuHani(QStringLiteral("θ"), 12, minimum, maximum));
    EXPECT_EQ(minimum, 30);
    EXPECT_EQ(maximum, 90);

    EXPECT_TRUE(Get_NyuuryokuHani(QStringLiteral("θ~0~60"), 12, minimum, maximum));
    EXPECT_EQ(maximum, 60);
}

TEST_F(AngleRangeTest, ATableWithoutThetaFallsBackToItsAngleTable)
{
    project.tables[13] = QStringLiteral("K13");
    table(QStringLiteral("K13"), {QStringLiteral("D"), QStringLiteral("K")}, {{100, 0.5}});
    // The fallback name is the type's table name followed by "_Ｋθ" with a full-width Ｋ, while the
    // column Kθ has a half-width K.
    table(QStringLiteral("K13_Ｋθ"), {QStringLiteral("θ"), QStringLiteral("Kθ")}, {{15, 1}, {75, 1.2}});
    double minimum = 0, maximum = 0;
    EXPECT_TRUE(Get_NyuuryokuHani(QStringLiteral("θ"), 13, minimum, maximum));
    EXPECT_EQ(minimum, 15);
    EXPECT_EQ(maximum, 75);
}

TEST_F(AngleRangeTest, WithoutAThetaColumnOrTableTheDefaultRangeHolds)
{
    project.tables[14] = QStringLiteral("K14");
    table(QStringLiteral("K14"), {QStringLiteral("D")}, {{100}});
    // Starting from -1 shows that both bounds are written even when the answer is false.
    double minimum = -1, maximum = -1;
    EXPECT_FALSE(Get_NyuuryokuHani(QStringLiteral("θ"), 14, minimum, maximum));
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 999999);

    EXPECT_FALSE(Get_NyuuryokuHani(QStringLiteral("θ"), 15, minimum, maximum)); // no table name
    EXPECT_EQ(maximum, 999999);
}

TEST_F(AngleRangeTest, AThetaColumnWithoutValuesLeavesTheEmptyRange)
{
    project.tables[16] = QStringLiteral("K16");
    table(QStringLiteral("K16"), {QStringLiteral("θ")}, {{-1}});
    double minimum = 0, maximum = 0;
    EXPECT_FALSE(Get_NyuuryokuHani(QStringLiteral("θ"), 16, minimum, maximum));
    // The minimum lies above the maximum here, unlike the default 0 to 999999, so a caller has to
    // look at the returned flag before using the bounds.
    EXPECT_EQ(minimum, 999999);
    EXPECT_EQ(maximum, 0);
}

TEST_F(AngleRangeTest, AMissingCoefficientTableIsAnErrorOfTheDatabase)
{
    // The name is set but no table is made, so the lookup raises, whereas a type without a name
    // gets the default range.
    project.tables[17] = QStringLiteral("NoSuchTable");
    double minimum = 0, maximum = 0;
    EXPECT_THROW(Get_NyuuryokuHani(QStringLiteral("θ"), 17, minimum, maximum), VbError);
}

} // namespace
