// The row calculation: straight ducts (equivalent diameter, velocity on the
// circle, Reynolds number by the system's air temperature, friction factor,
// unit resistance, resistance), fittings, and the special rows.
#include "FakeProject.h"

#include "calc/modKeisan.h"
#include "platform/VbError.h"

#include <gtest/gtest.h>

using namespace modKeisan;
using calctest::FakeProject;
using calctest::FakeRow;

namespace {

const QString Duct = QStringLiteral("管");

class Meisai : public ::testing::Test
{
protected:
    FakeProject project;

    // Type 1: a round straight duct; type 2: a rectangular one.
    void SetUp() override
    {
        project.addType(1, {QStringLiteral("Q+\\"), QStringLiteral("D+"), Duct}, {}, {}, 1);
        project.addType(2, {QStringLiteral("Q+\\"), QStringLiteral("W+"), QStringLiteral("H+"), Duct}, {}, {},
                        0);
        project.air = {{20, 1.2, 1.5}, {30, 1.165, 1.6}};
    }

    FakeRow &roundDuct(int32_t M, int32_t Q, int32_t D, int32_t length, double v)
    {
        FakeRow &r = project.addRow(1, M, 1, {double(Q), double(D), length / 1.0});
        r.Fuuryou = Q;
        r.Cyokkei = D;
        r.Kancyou = length;
        r.Fuusoku = v;
        return r;
    }
};

TEST(SoutouCyokkei, EquivalentDiameterOfRectangles)
{
    EXPECT_NEAR(Get_SoutouCyokkei(1000, 500), 761.6874329630483, 1e-9);
    EXPECT_NEAR(Get_SoutouCyokkei(500, 500), 546.5826699149145, 1e-9);
    EXPECT_EQ(Get_SoutouCyokkei(0, 500), 0);
    EXPECT_EQ(Get_SoutouCyokkei(500, -1), 0);
    // An overflow gives 0 (a missing size), never inf.
    EXPECT_EQ(Get_SoutouCyokkei(1e200, 1e200), 0);
}

// A round duct of 400 mm with 3600 m3/h: velocity 7.96 m/s on the circle,
// dynamic pressure 38.02 Pa, friction factor of roughness 0.15 mm at 20 °C,
// unit resistance 1.73 Pa/m and 17.30 Pa over 10 m.
TEST_F(Meisai, RoundStraightDuctGetsUnitResistanceAndResistance)
{
    FakeRow &r = roundDuct(1, 3600, 400, 10000, 7.96);
    Keisan_Meisai(1, 1);
    EXPECT_EQ(r.Douatu, 38.02);
    EXPECT_EQ(r.TeikouKeisuu, 0) << "a type without a coefficient table";
    EXPECT_EQ(r.TaniTeikou, 1.73);
    EXPECT_EQ(r.Teikou, 17.30);
    EXPECT_NEAR(Get_MasatuKeisuu(1, 1, 0.4), 0.018165249663234056, 1e-15);
    EXPECT_EQ(Get_Fuusoku(1, 1, 0.4), 7.96);
}

// The air-volume factor enters the velocity; the system's temperature picks
// the first tabulated temperature at or above it, or the last row.
TEST_F(Meisai, AirVolumeFactorAndTemperatureReachTheFriction)
{
    roundDuct(1, 3600, 400, 10000, 7.96);
    project.hiritu[1] = 1.2;
    EXPECT_EQ(Get_Fuusoku(1, 1, 0.4), 9.55);
    EXPECT_EQ(Get_Teikou(1, 1, 1), 2.45);
    EXPECT_EQ((project.rows.at(std::make_pair(1, 1))).Fuuryou, 3600)
        << "the stored air volume is never scaled";

    project.hiritu[1] = 1.0;
    project.ondo[1] = 25;
    EXPECT_EQ(Get_Douatu(1, 7.96), 36.91) << "between two temperatures takes the higher one";
    EXPECT_EQ(Get_Teikou(1, 1, 1), 1.69);
    project.ondo[1] = 45;
    EXPECT_EQ(Get_Douatu(1, 7.96), 36.91) << "above the table takes the last row";
    project.ondo[1] = -10;
    EXPECT_EQ(Get_Douatu(1, 7.96), 38.02);
}

// A 1000 × 500 duct takes the friction on its equivalent diameter (761.7 mm)
// whatever the velocity-area option says.
TEST_F(Meisai, RectangularDuctUsesTheEquivalentDiameter)
{
    FakeRow &r = project.addRow(1, 1, 2, {18000, 1000, 500, 2500});
    r.Fuuryou = 18000;
    r.Haba = 1000;
    r.Takasa = 500;
    r.Kancyou = 2500;
    r.Fuusoku = 10.0;
    for (int option : {0, 1}) {
        project.fuusokuHouhou = option;
        Keisan_Meisai(1, 1);
        EXPECT_EQ(r.TaniTeikou, 1.45) << "option " << option;
        EXPECT_EQ(r.Teikou, 3.63) << "option " << option;
    }
}

struct MissingCase
{
    const char *name;
    int32_t type;
    int32_t D, W, H, length;
    double fuusoku;
    double tani, teikou;
};

// How "not computable" travels through a straight duct.
TEST_F(Meisai, StraightDuctWithoutSizeLengthOrVelocityGivesMinusOne)
{
    const MissingCase cases[] = {
        {"round without diameter", 1, -1, 0, 0, 10000, 7.96, -1, -1},
        {"round with diameter 0", 1, 0, 0, 0, 10000, 0, -1, -1},
        {"rectangular without width", 2, 0, -1, 500, 10000, 7.96, -1, -1},
        {"rectangular without height", 2, 0, 500, -1, 10000, 7.96, -1, -1},
        {"length 0 keeps the unit resistance", 1, 400, 0, 0, 0, 7.96, 1.73, -1},
        {"length -1 keeps the unit resistance", 1, 400, 0, 0, -1, 7.96, 1.73, -1},
        {"stored velocity -1", 1, 400, 0, 0, 10000, -1, -1, -1},
    };
    for (const MissingCase &c : cases) {
        FakeRow &r = project.addRow(1, 1, c.type);
        r.Fuuryou = 3600;
        r.Cyokkei = c.D;
        r.Haba = c.W;
        r.Takasa = c.H;
        r.Kancyou = c.length;
        r.Fuusoku = c.fuusoku;
        Keisan_Meisai(1, 1);
        EXPECT_EQ(r.TaniTeikou, c.tani) << c.name;
        EXPECT_EQ(r.Teikou, c.teikou) << c.name;
    }
}

// Blank rows, user kinds and type 95 keep what the code that stored them
// gave; only the listed fields change.
TEST_F(Meisai, SpecialRowsWriteOnlyTheirFields)
{
    for (int32_t type : {0, 201, 300}) {
        FakeRow &r = project.addRow(1, 1, type);
        r.Douatu = 5;
        r.TeikouKeisuu = 0.5;
        r.TaniTeikou = 3;
        r.Teikou = 12.5;
        Keisan_Meisai(1, 1);
        EXPECT_EQ(r.Douatu, 0) << type;
        EXPECT_EQ(r.TeikouKeisuu, 0) << type;
        EXPECT_EQ(r.TaniTeikou, 0) << type;
        EXPECT_EQ(r.Teikou, 12.5) << "the user's resistance stays, type " << type;
    }
    project.addType(95, {QStringLiteral("Q+\\")});
    FakeRow &r = project.addRow(1, 1, 95);
    r.Douatu = 5;
    r.TeikouKeisuu = 0.5;
    r.TaniTeikou = 3;
    r.Teikou = 12.5;
    r.Fuusoku = 4;
    Keisan_Meisai(1, 1);
    EXPECT_EQ(r.Teikou, -1);
    EXPECT_EQ(r.Douatu, 5);
    EXPECT_EQ(r.TeikouKeisuu, 0.5);
    EXPECT_EQ(r.TaniTeikou, 3);
}

// A fitting: ζ times the dynamic pressure. A hand-edited coefficient is used
// as stored (rounded to 0.01); a type whose table is missing gets ζ 0.
TEST_F(Meisai, FittingResistanceIsCoefficientTimesDynamicPressure)
{
    project.addType(10, {QStringLiteral("W"), QStringLiteral("H")}, QStringLiteral("A15"));
    FakeRow &r = project.addRow(1, 1, 10, {500, 300});
    r.Fuusoku = 5.00;
    r.EditFlag = true;
    r.TeikouKeisuu = 0.30;
    Keisan_Meisai(1, 1);
    EXPECT_EQ(r.Douatu, 15.00);
    EXPECT_EQ(r.TeikouKeisuu, 0.30);
    EXPECT_EQ(r.TaniTeikou, 0);
    EXPECT_EQ(r.Teikou, 4.50);

    r.TeikouKeisuu = 0.305;
    Keisan_Meisai(1, 1);
    EXPECT_EQ(r.TeikouKeisuu, 0.31) << "a stored coefficient is returned rounded";

    r.EditFlag = false;
    Keisan_Meisai(1, 1);
    EXPECT_EQ(r.TeikouKeisuu, 0) << "no table 局部抵抗係数_建設省_A15";
    EXPECT_EQ(r.Teikou, 0) << "0, not -1, while the dynamic pressure is known";

    r.Fuusoku = -1;
    r.EditFlag = true;
    Keisan_Meisai(1, 1);
    EXPECT_EQ(r.Douatu, -1);
    EXPECT_EQ(r.Teikou, -1) << "a velocity of -1 makes the resistance -1 even with a coefficient";
}

// The branch of a converging junction may gain pressure: a negative
// coefficient gives a negative resistance, and one that would round to -1.00,
// the mark of a value not computable, stays one hundredth nearer zero.
TEST_F(Meisai, NegativeCoefficientGivesAGainNeverTheNotComputableMark)
{
    project.addType(10, {QStringLiteral("W"), QStringLiteral("H")}, QStringLiteral("A15"));
    FakeRow &r = project.addRow(1, 1, 10, {500, 300});
    r.EditFlag = true;
    const struct
    {
        double zeta;
        double velocity;
        double douatu;
        double teikou;
    } cases[] = {
        {-0.25, 5.00, 15.00, -3.75},
        {-0.25, 2.58, 3.99, -0.99}, // -0.9975 rounds to -1.00
        {-0.51, 1.83, 2.01, -1.03},
    };
    for (const auto &c : cases) {
        r.TeikouKeisuu = c.zeta;
        r.Fuusoku = c.velocity;
        Keisan_Meisai(1, 1);
        EXPECT_EQ(r.Douatu, c.douatu) << c.velocity;
        EXPECT_EQ(r.TeikouKeisuu, c.zeta) << c.velocity;
        EXPECT_EQ(r.Teikou, c.teikou) << c.velocity;
    }
}

// An entered resistance ("抵") is the row's resistance; a resistance table
// of the type's id wins over it.
TEST_F(Meisai, EnteredResistanceAndResistanceTables)
{
    project.addType(20, {QStringLiteral("Q+\\"), QStringLiteral("抵")});
    FakeRow &r = project.addRow(1, 1, 20, {1000, 35.456});
    r.Fuusoku = 5;
    Keisan_Meisai(1, 1);
    EXPECT_EQ(r.Teikou, 35.46);
    r.values[1] = -1;
    Keisan_Meisai(1, 1);
    EXPECT_EQ(r.Teikou, -1) << "a resistance not entered";

    const QString id = QStringLiteral("平成18年H2_41b_CL3");
    project.addType(21, {QStringLiteral("L"), QStringLiteral("抵")}, id);
    project.addTable(QStringLiteral("抵抗_建設省_") + id, {QStringLiteral("K1")}, {QStringLiteral("抵抗")},
                     {{150.0, 11.0}, {200.0, 22.0}, {250.0, 33.0}});
    FakeRow &t = project.addRow(1, 2, 21, {1500, 99});
    t.Fuuryou = 300;
    t.Fuusoku = 3;
    Keisan_Meisai(1, 2);
    EXPECT_EQ(t.Teikou, 22) << "300 m3/h over 1.5 m enters the table at 200";

    // A straight-duct type with a table takes its unit resistance from it.
    project.addType(22, {QStringLiteral("L"), Duct}, id);
    FakeRow &d = project.addRow(1, 3, 22, {1500, 0});
    d.Fuuryou = 300;
    d.Kancyou = 2000;
    d.Fuusoku = 3;
    Keisan_Meisai(1, 3);
    EXPECT_EQ(d.TaniTeikou, 22);
    EXPECT_EQ(d.Teikou, 44);
}

// A symbol without a procedure raises 5 and the row keeps what it had.
TEST_F(Meisai, UnknownSymbolRaisesFiveAndWritesNothing)
{
    project.addType(30, {QStringLiteral("W")}, QStringLiteral("X9"));
    project.addTable(QStringLiteral("局部抵抗係数_建設省_X9"), {QStringLiteral("K1")},
                     {QStringLiteral("Keisuu")}, {{1.0, 1.0}});
    FakeRow &r = project.addRow(1, 1, 30, {100});
    r.Fuusoku = 5;
    r.Douatu = 7;
    try {
        Keisan_Meisai(1, 1);
        ADD_FAILURE() << "no error";
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), VbErr::InvalidProcedureCall);
    }
    EXPECT_EQ(r.Douatu, 7);
}

// The air table without records raises 62 from the dynamic pressure.
TEST_F(Meisai, EmptyAirTableRaises62)
{
    roundDuct(1, 3600, 400, 10000, 7.96);
    project.air.clear();
    try {
        Keisan_Meisai(1, 1);
        ADD_FAILURE() << "no error";
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), VbErr::InputPastEndOfFile);
    }
}

} // namespace
