// The dispatcher's choices (symbol kind, trimming, missing tables, input
// cells by symbol), the zero-angle rule, D1 with its choice-list diameters,
// A20's handbook path, and values that must not divide by zero.
#include "common/TestSupport.h"
#include "FakeProject.h"

#include "calc/modKeisan.h"
#include "calc/modKeisan_p.h"
#include "platform/VbError.h"

#include <gtest/gtest.h>

using namespace modKeisan;
using calctest::FakeProject;
using calctest::FakeRow;

namespace {

const QString Keisuu = QStringLiteral("Keisuu");

using testsupport::errorOf;

TEST(NyuuryokuKoumokuIchi, FindsTheFirstLabelHoldingTheSymbol)
{
    FakeProject p;
    p.addType(1, {QStringLiteral("種類;W;H;"), QStringLiteral("W1"), QStringLiteral("H1"),
                  QStringLiteral("W2"), QStringLiteral("H2")});
    struct Case
    {
        const char *symbol;
        int32_t r, c;
    };
    const Case cases[] = {
        {"H", 0, 2},  // substring of "H1", not the list's choice text
        {"W2", 0, 3}, // numbered symbols exactly
        {";", 0, 0},  // the first choice list
        {" H2 ", 1, 0}, {"D", -1, -1},
    };
    for (const Case &c : cases) {
        int32_t r = 9;
        int32_t col = 9;
        Get_NyuuryokuKoumokuIchi(1, QString::fromLatin1(c.symbol), r, col);
        EXPECT_EQ(r, c.r) << c.symbol;
        EXPECT_EQ(col, c.c) << c.symbol;
    }
    int32_t r = 0;
    int32_t c = 0;
    Get_NyuuryokuKoumokuIchi(1, QStringLiteral("種類;W;H;"), r, c);
    EXPECT_EQ(r, 0) << "a list label matches whole";
}

// A symbol with blanks matches after trimming; a government symbol whose
// table is missing gives 0 without trying the handbook; an unknown symbol
// raises 5.
TEST(Dispatcher, ChoosesTheListBySymbolKindAndTheTableByName)
{
    FakeProject p;
    p.addTable(QStringLiteral("局部抵抗係数_建設省_B2"), {QStringLiteral("K1")}, {Keisuu}, {{45.0, 0.25}});
    p.addTable(QStringLiteral("局部抵抗係数_便覧_H13"), {QStringLiteral("K1")}, {Keisuu}, {{45.0, 0.75}});
    p.addType(1, {QStringLiteral("θ")}, QStringLiteral(" B2 "));
    p.addType(2, {QStringLiteral("θ")}, QStringLiteral("H13"), QStringLiteral("H13"));
    p.addType(3, {QStringLiteral("θ")}, QStringLiteral("X1"));
    p.addTable(QStringLiteral("局部抵抗係数_建設省_X1"), {QStringLiteral("K1")}, {Keisuu}, {{45.0, 0.5}});
    p.addRow(1, 1, 1, {45});
    p.addRow(1, 2, 2, {45});
    p.addRow(1, 3, 3, {45});
    EXPECT_EQ(Get_KyokubuTeikouKeisuu(1, 1), 0.25);
    EXPECT_EQ(Get_KyokubuTeikouKeisuu(1, 2), 0) << "no government table H13: no handbook either";
    EXPECT_EQ(errorOf([] { Get_KyokubuTeikouKeisuu(1, 3); }), VbErr::InvalidProcedureCall)
        << "a code without a procedure";
    EXPECT_FALSE(KeisuuHyou == nullptr) << "the table stays open after an error";
}

// θ = 0 is "not entered" only when the type's smallest tabulated angle (the
// column "θ" of its table) is above 0.
TEST(Dispatcher, ZeroAngleFollowsTheTypesAngleRange)
{
    for (const double first : {0.0, 15.0}) {
        FakeProject p;
        p.addTable(QStringLiteral("局部抵抗係数_建設省_B16"), {QStringLiteral("K1"), QStringLiteral("θ")},
                   {Keisuu}, {{0.25, first, 0.1}, {0.25, 30.0, 0.2}});
        p.addType(1, {QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("θ")},
                  QStringLiteral("B16"));
        p.addRow(1, 1, 1, {200, 400, 0});
        EXPECT_EQ(Get_KyokubuTeikouKeisuu(1, 1), first == 0 ? 0.1 : -1) << "angles from " << first;
        p.rows.at(std::make_pair(1, 1)).values[2] = -1;
        EXPECT_EQ(Get_KyokubuTeikouKeisuu(1, 1), -1) << "angle not entered";
    }
}

// D1: the diameter of the chosen entry (125 mm, after its comment is
// dropped), x = R / D = 2, u = 4 Ka + 2 Kb + Kc, the angle term of the next
// tabulated angle, times the friction factor of 100 m3/h in 125 mm.
class D1 : public ::testing::Test
{
protected:
    FakeProject p;

    void SetUp() override
    {
        p.addType(1, {QStringLiteral("径;100;125!細径;150;"), QStringLiteral("R"), QStringLiteral("θ")},
                  QStringLiteral("D1"));
    }
    // The table of D1; its angles start at `first`.
    void table(bool withB, double first = 0)
    {
        std::vector<std::vector<QVariant>> records = {
            {0.0, QStringLiteral("a"), -1.0, 99.0}, {1.0, QStringLiteral("B"), first, 0.5},
            {1.0, QStringLiteral("B"), 45.0, 0.7},  {1.0, QStringLiteral("B"), 90.0, 0.9},
            {1.0, QStringLiteral("a"), -1.0, 10.0}, {1.0, QStringLiteral("c"), -1.0, 0.3},
            {2.0, QStringLiteral("a"), -1.0, 99.0},
        };
        if (withB)
            records.push_back({1.0, QStringLiteral("b"), -1.0, 0.2});
        p.addTable(QStringLiteral("局部抵抗係数_建設省_D1"),
                   {QStringLiteral("No"), QStringLiteral("Kigou"), QStringLiteral("θ")}, {Keisuu}, records,
                   {QStringLiteral("Kigou")});
    }
    FakeRow &row(double choice, double R, double theta)
    {
        FakeRow &r = p.addRow(1, 1, 1, {choice, R, theta});
        r.Fuuryou = 100;
        return r;
    }
};

TEST_F(D1, CombinesItsTableWithTheFrictionFactor)
{
    table(true);
    row(1, 250, 30);
    EXPECT_NEAR(Get_MasatuKeisuu(1, 1, 0.125), 0.028908621020780123, 1e-15);
    EXPECT_EQ(Get_KyokubuTeikouKeisuu(1, 1), 1.20);
}

TEST_F(D1, MissingRecordRaises62)
{
    table(false);
    row(1, 250, 30);
    EXPECT_EQ(errorOf([] { Get_KyokubuTeikouKeisuu(1, 1); }), VbErr::InputPastEndOfFile);
}

// A zero angle outside the type's range, no choice, or a choice beyond the
// list (no diameter, which would divide by zero) give -1.
TEST_F(D1, IncompleteInputsAndChoicesWithoutDiameterGiveMinusOne)
{
    table(true, 15);
    row(1, 250, 0);
    EXPECT_EQ(Get_KyokubuTeikouKeisuu(1, 1), -1);
    row(-1, 250, 30);
    EXPECT_EQ(Get_KyokubuTeikouKeisuu(1, 1), -1);
    p.addTable(QStringLiteral("D1 records of choice 3"), {QStringLiteral("K1")}, {Keisuu}, {});
    row(3, 250, 30);
    EXPECT_EQ(errorOf([] { Get_KyokubuTeikouKeisuu(1, 1); }), VbErr::InputPastEndOfFile)
        << "choice 3 has no records";
}

TEST_F(D1, ChoiceWithoutANumberGivesMinusOne)
{
    p.types[1].labels[0] = QStringLiteral("径;100;細径;150;");
    table(true);
    row(1, 250, 30);
    EXPECT_EQ(Get_KyokubuTeikouKeisuu(1, 1), -1);
}

// A rectangular A20 whose angle factor differs from that of 90° takes the
// handbook's A6 rule on the handbook's tables, times m.
TEST(A20, RectangularAtAnotherAngleUsesTheHandbookBend)
{
    FakeProject p;
    p.addType(1,
              {QStringLiteral("W"), QStringLiteral("H"), QStringLiteral("R"), QStringLiteral("長"),
               QStringLiteral("θ")},
              QStringLiteral("A20"));
    FakeRow &r = p.addRow(1, 1, 1, {600, 300, 300, 800, 45});
    r.Fuusoku = 0;
    p.addTable(QStringLiteral("局部抵抗係数_建設省_A20"), {QStringLiteral("K1"), QStringLiteral("K2")},
               {Keisuu}, {{45.0, 2.0, 0.5}});
    p.addTable(QStringLiteral("局部抵抗係数_便覧_A6_Ｋθ"), {QStringLiteral("θ")}, {Keisuu},
               {{45.0, 0.6}, {90.0, 1.0}});
    p.addTable(QStringLiteral("局部抵抗係数_便覧_A6"), {QStringLiteral("K1"), QStringLiteral("K2")}, {Keisuu},
               {{0.5, 0.5, 0.8}});
    p.addTable(QStringLiteral("局部抵抗係数_便覧_A6_ＫRe"), {QStringLiteral("K1"), QStringLiteral("K2")},
               {Keisuu}, {{0.5, 0.0, 1.25}});
    // 0.8 × 0.6 × 1.25 × 0.5
    EXPECT_EQ(Get_KyokubuTeikouKeisuu(1, 1), 0.3);
}

// Sizes of -1 that would divide by zero in C15's diameter give -1, not an
// overflow error; no value stored is ever inf or NaN.
TEST(Mends, DivisionsByZeroSizesGiveMinusOne)
{
    FakeProject p;
    p.addType(1,
              {QStringLiteral("Q1"), QStringLiteral("Q2"), QStringLiteral("W1"), QStringLiteral("H1"),
               QStringLiteral("W2")},
              QStringLiteral("C15"));
    p.addTable(QStringLiteral("局部抵抗係数_建設省_C15"), {QStringLiteral("K1")}, {Keisuu}, {{1.0, 0.5}});
    p.addRow(1, 1, 1, {3600, 1800, -1, 1, 400}).Fuusoku = 5;
    EXPECT_EQ(Get_KyokubuTeikouKeisuu(1, 1), -1);

    // A negative air volume makes the friction formula's root undefined.
    p.addType(2, {QStringLiteral("Q+\\"), QStringLiteral("D+"), QStringLiteral("管")}, {}, {}, 1);
    FakeRow &duct = p.addRow(1, 2, 2, {-100, 400, 1000});
    duct.Fuuryou = -100;
    duct.Cyokkei = 400;
    duct.Kancyou = 1000;
    duct.Fuusoku = 7.96;
    Keisan_Meisai(1, 2);
    EXPECT_EQ(duct.TaniTeikou, -1);
    EXPECT_EQ(duct.Teikou, -1);
}

} // namespace
