// Resistances taken from the resistance tables: keys by air volume per
// metre with the system's air-volume factor, "Following" snapping, choices,
// the stored velocity, the fitted formula of Z3_49, and error 5 for an id
// without a procedure.
#include "common/TestSupport.h"
#include "FakeProject.h"

#include "calc/modKeisan.h"
#include "platform/VbError.h"

#include <gtest/gtest.h>

using namespace modKeisan;
using calctest::FakeProject;
using calctest::FakeRow;

namespace {

const QString Teikou = QStringLiteral("抵抗");

QString table(const char16_t *id)
{
    return QStringLiteral("抵抗_建設省_") + QString::fromUtf16(id);
}

using testsupport::errorOf;

// A linear outlet of id H2_41b_CL3: 300 m3/h over L = 1500 mm is 200 m3/h
// per metre. Catches a key without the factor, a key rounded down, and
// a missing length not giving -1.
TEST(TeikouHyou, AirVolumePerMetreTakesTheFollowingTabulatedValue)
{
    struct Case
    {
        const char *name;
        std::vector<double> keys;
        int32_t fuuryou;
        double L;
        double hiritu;
        double expected;
    };
    const Case cases[] = {
        {"on a tabulated key", {150, 200, 250}, 300, 1500, 1, 2},
        {"between keys takes the next", {150, 250}, 300, 1500, 1, 2},
        {"above the last key takes the last", {150, 200, 250}, 600, 1500, 1, 3},
        {"the air-volume factor 1.2 gives 240", {150, 200, 240, 250}, 300, 1500, 1.2, 3},
        {"length not entered", {150, 200, 250}, 300, -1, 1, -1},
        {"length 0", {150, 200, 250}, 300, 0, 1, -1},
        {"air volume 0", {150, 200, 250}, 0, 1500, 1, -1},
    };
    for (const Case &c : cases) {
        FakeProject p;
        p.hiritu[1] = c.hiritu;
        const char16_t *id = u"平成18年H2_41b_CL3";
        p.addType(1, {QStringLiteral("L")}, QString::fromUtf16(id));
        std::vector<std::vector<QVariant>> records;
        for (size_t n = 0; n < c.keys.size(); ++n)
            records.push_back({c.keys[n], double(n + 1)});
        p.addTable(table(id), {QStringLiteral("K1")}, {Teikou}, records);
        FakeRow &r = p.addRow(1, 1, 1, {c.L});
        r.Fuuryou = c.fuuryou;
        EXPECT_EQ(Get_Teikou(1, 1, -1), c.expected) << c.name;
        EXPECT_EQ(p.rows.at(std::make_pair(1, 1)).Fuuryou, c.fuuryou) << "the row's air volume is not scaled";
    }
}

struct IdCase
{
    const char *name;
    const char16_t *id;
    std::vector<std::pair<const char16_t *, double>> inputs;
    int32_t fuuryou;
    double fuusoku;
    std::vector<QString> keys;
    std::vector<std::vector<QVariant>> records;
    double expected;
};

// One line per id family: which inputs form the keys, in index order.
TEST(TeikouHyou, EveryIdFamilyFormsItsKeys)
{
    const std::vector<QString> k1 = {QStringLiteral("K1")};
    const std::vector<QString> k2 = {QStringLiteral("K1"), QStringLiteral("K2")};
    const std::vector<QString> k3 = {QStringLiteral("K1"), QStringLiteral("K2"), QStringLiteral("K3")};
    const IdCase cases[] = {
        {"H2_45_BL by air volume per metre",
         u"平成10年H2_45_BL_D",
         {{u"L", 2000}},
         500,
         0,
         k1,
         {{200.0, 1.0}, {250.0, 2.5}, {300.0, 3.0}},
         2.5},
        {"H2_41c_TL by air volume per metre and choice",
         u"平成18年H2_41c_TL13",
         {{u"L", 1000}, {u"形;甲;乙;", 1}},
         240,
         0,
         k2,
         {{200.0, 0.0, 1.0}, {200.0, 1.0, 2.0}, {250.0, 0.0, 3.0}, {250.0, 1.0, 4.5}},
         4.5},
        {"H2_41c_TL without a choice",
         u"平成18年H2_41c_TL13",
         {{u"L", 1000}, {u"形;甲;乙;", -1}},
         240,
         0,
         k2,
         {{200.0, 0.0, 1.0}},
         -1},
        {"H2_43a_BL as H2_41c_TL",
         u"平成10年H2_43a_BL_K",
         {{u"L", 1000}, {u"形;甲;乙;", 0}},
         200,
         0,
         k2,
         {{200.0, 0.0, 1.5}, {200.0, 1.0, 2.0}},
         1.5},
        {"H2_38a by choice, air volume and cell (2, 2)",
         u"平成18年H2_38a_C2",
         {{u"径;1;2;", 1},
          {u"Q", 350},
          {u"\"a\"", 0},
          {u"\"b\"", 0},
          {u"\"c\"", 0},
          {u"\"d\"", 0},
          {u"\"e\"", 0},
          {u"\"f\"", 0},
          {u"\"g\"", 0},
          {u"\"h\"", 0},
          {u"\"i\"", 2}},
         0,
         0,
         k3,
         {{1.0, 300.0, 2.0, 1.0}, {1.0, 400.0, 1.0, 2.0}, {1.0, 400.0, 2.0, 3.25}, {1.0, 400.0, 3.0, 4.0}},
         3.25},
        {"H2_38a with cell (2, 2) not entered",
         u"平成18年H2_38a_CA",
         {{u"径;1;2;", 1},
          {u"Q", 350},
          {u"\"a\"", 0},
          {u"\"b\"", 0},
          {u"\"c\"", 0},
          {u"\"d\"", 0},
          {u"\"e\"", 0},
          {u"\"f\"", 0},
          {u"\"g\"", 0},
          {u"\"h\"", 0},
          {u"\"i\"", -1}},
         0,
         0,
         k3,
         {{1.0, 400.0, 2.0, 3.25}},
         -1},
        {"Z2_47 by the stored velocity",
         u"平成18年Z2_47",
         {{u"Q", 500}, {u"D", 200}},
         0,
         3.2,
         k1,
         {{3.0, 10.0}, {3.5, 12.0}, {4.0, 14.0}},
         12},
        {"Z2_47 with a stored velocity -1",
         u"平成18年Z2_47",
         {{u"Q", 500}, {u"D", 200}},
         0,
         -1,
         k1,
         {{3.0, 10.0}},
         -1},
        {"Z2_47 without a diameter",
         u"平成18年Z2_47",
         {{u"Q", 500}, {u"D", 0}},
         0,
         3.2,
         k1,
         {{3.0, 10.0}},
         -1},
    };
    for (const IdCase &c : cases) {
        FakeProject p;
        std::vector<QString> labels;
        std::vector<double> values;
        for (const auto &[label, value] : c.inputs) {
            labels.push_back(QString::fromUtf16(label));
            values.push_back(value);
        }
        p.addType(1, labels, QString::fromUtf16(c.id));
        p.addTable(table(c.id), c.keys, {Teikou}, c.records);
        FakeRow &r = p.addRow(1, 1, 1, values);
        r.Fuuryou = c.fuuryou;
        r.Fuusoku = c.fuusoku;
        EXPECT_EQ(Get_Teikou(1, 1, -1), c.expected) << c.name;
    }
}

// The formula over the free area: with c1 = c2 = 1, c3 = c4 = e2 = 0,
// e1 = e3 = 1 the loss is (10^G)^2 × 9.81 with G = log10(Q / 10) −
// log10(1000 A). The record is the first whose choice key is at or above
// the choice; zero constants leave the loss not computable.
TEST(TeikouHyou, Z349FollowsItsFittedFormula)
{
    struct Case
    {
        const char *name;
        double Q, W, H, F, choice;
        double expected;
    };
    const Case cases[] = {
        {"G = 0", 1000, 500, 200, 100, 0, 9.81},
        {"half the free area doubles 10^G", 1000, 500, 200, 50, 0, 39.24},
        {"choice 1 reads the record of key 2 (c4 = 1)", 1000, 500, 200, 100, 1, 981},
        {"air volume 0.4 rounds to 0", 0.4, 500, 200, 100, 0, -1},
        {"no choice", 1000, 500, 200, 100, -1, -1},
        {"zero constants", 1000, 500, 200, 100, 3, -1},
    };
    for (const Case &c : cases) {
        FakeProject p;
        p.addType(1,
                  {QStringLiteral("Q"), QStringLiteral("W"), QStringLiteral("H"), QStringLiteral("F"),
                   QStringLiteral("種類;甲;乙;丙;丁;")},
                  QStringLiteral("Z3_49"));
        p.addTable(table(u"Z3_49"), {QStringLiteral("K1")},
                   {QStringLiteral("定数1"), QStringLiteral("定数2"), QStringLiteral("定数3"),
                    QStringLiteral("定数4"), QStringLiteral("係数1"), QStringLiteral("係数2"),
                    QStringLiteral("係数3")},
                   {{0.0, 1.0, 1.0, 0.0, 0.0, 1.0, 0.0, 1.0},
                    {2.0, 1.0, 1.0, 0.0, 1.0, 1.0, 0.0, 1.0},
                    {3.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0}});
        p.addRow(1, 1, 1, {c.Q, c.W, c.H, c.F, c.choice});
        EXPECT_EQ(Get_Teikou(1, 1, -1), c.expected) << c.name;
    }
}

// An id whose table exists but that has no procedure raises 5; a choice
// above every key of Z3_49's table raises 62.
TEST(TeikouHyou, UnknownIdRaisesFiveAndAMissingRecordRaises62)
{
    FakeProject p;
    p.addType(1, {QStringLiteral("L")}, QStringLiteral("平成18年H2_41b_CL7"));
    p.addTable(table(u"平成18年H2_41b_CL7"), {QStringLiteral("K1")}, {Teikou}, {{1.0, 1.0}});
    p.addRow(1, 1, 1, {1000}).Fuuryou = 100;
    EXPECT_EQ(errorOf([] { Get_Teikou(1, 1, -1); }), VbErr::InvalidProcedureCall);

    p.addType(2,
              {QStringLiteral("Q"), QStringLiteral("W"), QStringLiteral("H"), QStringLiteral("F"),
               QStringLiteral("種類;甲;乙;丙;丁;")},
              QStringLiteral("Z3_49"));
    p.addTable(table(u"Z3_49"), {QStringLiteral("K1")},
               {QStringLiteral("定数1"), QStringLiteral("定数2"), QStringLiteral("定数3"),
                QStringLiteral("定数4"), QStringLiteral("係数1"), QStringLiteral("係数2"),
                QStringLiteral("係数3")},
               {{0.0, 1.0, 1.0, 0.0, 0.0, 1.0, 0.0, 1.0}});
    p.addRow(1, 2, 2, {1000, 500, 200, 100, 2});
    EXPECT_EQ(errorOf([] { Get_Teikou(1, 2, -1); }), VbErr::InputPastEndOfFile);
}

} // namespace
