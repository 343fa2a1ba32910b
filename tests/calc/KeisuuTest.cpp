// Every coefficient procedure through the dispatcher, on tiny tables: one
// line per code with its inputs, the keys its tables must be entered with,
// and the coefficient. Each table holds the expected keys and their close
// neighbours (±0.01 %), only the record of the expected keys holding the
// value the case counts on, so a key formed wrongly reads another value.
#include "FakeProject.h"

#include "calc/modKeisan.h"
#include "calc/modKeisan_p.h"
#include "platform/VbError.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace modKeisan;
using calctest::FakeProject;

namespace {

// Runs the coefficient dispatcher once per case and compares the result with a literal. A case
// travels from one of the two arrays through gtest's parameter into run, which builds a project
// with one type and one row, fills the tables the case names through addCaseTable, and calls
// Get_KyokubuTeikouKeisuu. The project must be complete before that call, because the call
// receives only two numbers and finds everything else through shared state. Where a case lists
// several tables, the expected coefficient is the product of their values.
const QString Keisuu = QStringLiteral("Keisuu");

// One table that a case puts in the project, described by the single key combination the procedure
// should arrive at. The other records are derived from it in addCaseTable.
struct Table
{
    // The table's name: "" for the row's own table, else the full name.
    const char16_t *name;
    // Finished keys in the order of the columns K1, K2 and so on, with ratios already divided.
    // They include the roundings the procedures make: A3's key is √(600/300) × 2.78 / 8.00 =
    // 0.49144, while the unrounded velocity 2.7778 would give 0.49105 and miss the record. Each
    // further key triples the number of records, so A14_2 with four keys gets 81.
    std::vector<double> keys; // none: the value is the first record's
    // Must stay away from the wrong-record values, which are 99 or start at 100, or a misread
    // could pass as a hit.
    double value;
};

// Filled by position, so the order of the members is part of every case line. The last four have
// defaults and may be left off, but setting a later one means writing out those before it: the A11
// case with factor 1.2 has to give 0 and 1 first.
struct Case
{
    const char *name;
    const char16_t *code;
    // Selects both the table name prefix and the argument of addType that carries the code. The
    // same code can follow different rules in the two sets: A16 is entered by areas and angle in
    // one and by H/W and W2/W in the other.
    bool binran;
    // The position in this list ties a label to its value, since run splits the pairs into two
    // parallel lists. Sizes, angles and choices are given as a user would enter them; a choice of
    // -1 stands for none made, and those cases expect -1.
    std::vector<std::pair<const char16_t *, double>> inputs; // label, value
    std::vector<Table> tables;
    // Compared without tolerance, so the literal has to be the very double the procedure returns.
    // Incomplete input is expected as -1.
    double expected;
    // 1 goes with a round outlet, 0 with a rectangular one. It can turn a ratio round: in the
    // handbook's B5, 600 × 300 has 0.18 m2 and a round 400 has 0.1257 m2, so 1 gives Aout/Ain =
    // 0.698 and 0 gives the reciprocal, 1.432.
    int32_t katachiOut = 0;
    // Changes the velocity in a rectangular section and so the keys made from it. For 3600 m3/h in
    // 500 × 250 the velocity is 8.00 m/s under 1 and 8.78 m/s under 0, which moves A8's first key
    // from 7.96 / 8.00 = 0.995 to 7.96 / 8.78, about 0.907.
    int32_t houhou = 1; // velocity area: 1 width × height, 0 equivalent circle
    // Factor on the air volume. With 1.2, 3600 m3/h counts as 4320, and 4320 / 3600 / 0.125 m2
    // gives the velocity key 9.6; the ratio q3/q2 stays 0.5 because both volumes scale alike.
    double hiritu = 1;
    // Velocity stored in the row. Just the handbook's A6 case sets it; the others leave 0 and
    // still expect velocity keys such as 8, which therefore come from the entered volumes and
    // sizes.
    double fuusoku = 0;
};

QString ownTable(const Case &c)
{
    return (c.binran ? QStringLiteral("局部抵抗係数_便覧_") : QStringLiteral("局部抵抗係数_建設省_")) +
           QString::fromUtf16(c.code);
}

// The records of a table whose expected keys are `keys`: every combination
// of each key and its two close neighbours; the exact one holds `value`.
void addCaseTable(FakeProject &p, const QString &name, const Table &t)
{
    std::vector<QString> fields;
    std::vector<std::vector<QVariant>> records;
    // For rules that read the first record or no table at all. The 99 in the second record exposes
    // a read from the wrong end, and C14 expects 1.54 although its table holds 9.9, which shows
    // that its formula ignores the table.
    if (t.keys.empty()) {
        fields = {QStringLiteral("K1")};
        records = {{0.0, t.value}, {1.0, 99.0}};
    } else {
        const size_t n = t.keys.size();
        for (size_t i = 0; i < n; ++i)
            fields.push_back(QStringLiteral("K%1").arg(i + 1));
        size_t combinations = 1;
        for (size_t i = 0; i < n; ++i)
            combinations *= 3;
        // Reads m as a number in base 3 with one digit per key, K1 being the lowest digit. K1
        // therefore changes fastest, and the records are not handed over in key order.
        for (size_t m = 0; m < combinations; ++m) {
            std::vector<QVariant> record;
            size_t rest = m;
            bool centre = true;
            for (size_t i = 0; i < n; ++i) {
                // Digits 0, 1 and 2 become one step down, the key itself and one step up.
                const int step = int(rest % 3) - 1;
                rest /= 3;
                const double k = t.keys[i];
                // The floor of 1.0 keeps the three values apart for a key of 0, as in H9 without
                // blades; below 1 the step is thus a fixed 0.0001. Larger keys get a proportional
                // step, still fine enough to catch a rounding: 750 × 450 gives 2WH/(W + H) =
                // 562.5, the key must be 562, and the step there is only 0.0562. The 250 × 150
                // case, 187.5 to 188, completes the proof that halves go to the even neighbour.
                record.push_back(k + step * 1e-4 * std::max(1.0, std::fabs(k)));
                centre = centre && step == 0;
            }
            // The wrong value tells which key was off. With two keys, a result of 105 means m = 5,
            // digits 2 and 1: K1 one step too high, K2 correct.
            record.push_back(centre ? t.value : 100.0 + double(m));
            records.push_back(record);
        }
    }
    p.addTable(name, fields, {Keisuu}, records);
}

double run(const Case &c)
{
    // Built anew for each case, so no table, factor or label of one case reaches the next. It has
    // to live until the dispatcher has returned.
    FakeProject p;
    p.fuusokuHouhou = c.houhou;
    p.hiritu[1] = c.hiritu;
    std::vector<QString> labels;
    std::vector<double> values;
    for (const auto &[label, value] : c.inputs) {
        labels.push_back(QString::fromUtf16(label));
        values.push_back(value);
    }
    const QString code = QString::fromUtf16(c.code);
    // The unused code stays an empty QString, so the type belongs to just one of the two sets.
    p.addType(1, labels, c.binran ? QString() : code, c.binran ? code : QString(), c.katachiOut);
    // Keep the reference: with a copy, the two assignments below would not reach the row in the
    // project. The arguments are system, row and type, and the type number must match addType.
    auto &row = p.addRow(1, 1, 1, values);
    // A positive stored volume in every case. C1 with an entered Q of 0 still expects -1, so the
    // input decides and not this field.
    row.Fuuryou = 100;
    row.Fuusoku = c.fuusoku;
    for (const Table &t : c.tables) {
        const QString name = QString::fromUtf16(t.name);
        addCaseTable(p, name.isEmpty() ? ownTable(c) : name, t);
    }
    // Calls the coefficient procedure directly rather than Keisan_Meisai, so neither the dynamic
    // pressure nor the row's result fields enter the comparison.
    return Get_KyokubuTeikouKeisuu(1, 1);
}

const char16_t *Own = u"";
// Borrowed by A20 and A21 for a round duct, entered with R/D = 450 / 300 = 1.5. The own table
// takes the angle and 長 / D = 600 / 300 = 2, and the product is 0.5 × 0.4 × 1.5 = 0.30.
const char16_t *KensetusyouB1 = u"局部抵抗係数_建設省_B1";
// Takes the place of B1 when A20 is rectangular, entered with R/W and H/W. The length is then
// divided by 2WH/(W + H) = 400 mm, so 800 / 400 again gives the own key 2.
const char16_t *KensetusyouA1 = u"局部抵抗係数_建設省_A1";
// An angle factor shared across the two sets: B1, A20 and A21 of the other set multiply by it too.
// The Ｋ is the full-width letter, and an ASCII K would name a different table.
const char16_t *BinranA6Theta = u"局部抵抗係数_便覧_A6_Ｋθ";
// The second key is the Reynolds number in units of ten thousand: 10 m/s × 0.45701 m / 1.5e-5 m2/s
// is about 304675, hence 30.467.
const char16_t *BinranA6Re = u"局部抵抗係数_便覧_A6_ＫRe";

// Sizes in mm, air volumes in m3/h. With the plain-product area a 500 × 250
// section carries 3600 m3/h at 8.00 m/s and a 400 × 250 one 1800 m3/h at
// 5.00 m/s; a round 400 carries 3600 m3/h at 7.96 m/s.
const Case kensetusyouCases[] = {
    {"A1 by R/W and H/W",
     u"A1",
     false,
     {{u"R", 300}, {u"W", 600}, {u"H", 300}},
     {{Own, {0.5, 0.5}, 0.37}},
     0.37},
    {"A2 by v2/v1",
     u"A2",
     false,
     {{u"W1", 500}, {u"H1", 250}, {u"Q1", 3600}, {u"W2", 400}, {u"H2", 250}, {u"Q2", 1800}},
     {{Own, {0.625}, 0.41}},
     0.41},
    {"A3 by √(W3/H3) × v3/v1",
     u"A3",
     false,
     {{u"W1", 500}, {u"H1", 250}, {u"Q1", 3600}, {u"W3", 600}, {u"H3", 300}, {u"Q3", 1800}},
     {{Own, {0.49143921292465054}, 0.42}},
     0.42},
    {"A4 by plain areas and v1/v2",
     u"A4",
     false,
     {{u"W1", 500}, {u"H1", 250}, {u"Q1", 3600}, {u"W2", 400}, {u"H2", 250}, {u"Q2", 1800}},
     {{Own, {1.25, 1.6}, 0.43}},
     0.43},
    {"A5 by v3/v2",
     u"A5",
     false,
     {{u"W2", 500}, {u"H2", 250}, {u"Q2", 3600}, {u"W3", 400}, {u"H3", 250}, {u"Q3", 1800}},
     {{Own, {0.625}, 0.44}},
     0.44},
    {"A6 by v2/v1 in one section",
     u"A6",
     false,
     {{u"W", 500}, {u"H", 250}, {u"Q1", 3600}, {u"Q2", 1800}},
     {{Own, {0.5}, 0.45}},
     0.45},
    {"A7 by v3/v1 and q3/q1",
     u"A7",
     false,
     {{u"W", 500}, {u"H", 250}, {u"W3", 400}, {u"H3", 250}, {u"Q1", 3600}, {u"Q3", 1800}},
     {{Own, {0.625, 0.5}, 0.46}},
     0.46},
    {"A8 with the plain-product area",
     u"A8",
     false,
     {{u"W", 500}, {u"H", 250}, {u"D", 400}, {u"Q1", 3600}, {u"Q3", 3600}},
     {{Own, {0.995, 1}, 0.47}},
     0.47},
    {"A8 with the equivalent-circle area",
     u"A8",
     false,
     {{u"W", 500}, {u"H", 250}, {u"D", 400}, {u"Q1", 3600}, {u"Q3", 3600}},
     {{Own, {7.96 / 8.78, 1}, 0.48}},
     0.48,
     0,
     0},
    {"A8 with D 0.4 is incomplete",
     u"A8",
     false,
     {{u"W", 500}, {u"H", 250}, {u"D", 0.4}, {u"Q1", 3600}, {u"Q3", 3600}},
     {{Own, {0.995, 1}, 0.47}},
     -1},
    {"A9 by v3/v1",
     u"A9",
     false,
     {{u"W", 500}, {u"H", 250}, {u"D", 400}, {u"Q1", 3600}, {u"Q3", 3600}},
     {{Own, {0.995}, 0.49}},
     0.49},
    {"A10 is A7's rule on A10's table",
     u"A10",
     false,
     {{u"W", 500}, {u"H", 250}, {u"W3", 400}, {u"H3", 250}, {u"Q1", 3600}, {u"Q3", 1800}},
     {{Own, {0.625, 0.5}, 0.50}},
     0.50},
    {"A11 by v2 and q3/q2",
     u"A11",
     false,
     {{u"W", 500}, {u"H", 250}, {u"Q2", 3600}, {u"Q3", 1800}},
     {{Own, {8, 0.5}, 0.51}},
     0.51},
    {"A11 with factor 1.2 raises the velocity key",
     u"A11",
     false,
     {{u"W", 500}, {u"H", 250}, {u"Q2", 3600}, {u"Q3", 1800}},
     {{Own, {9.6, 0.5}, 0.51}},
     0.51,
     0,
     1,
     1.2},
    {"A12 is A11's rule",
     u"A12",
     false,
     {{u"W", 500}, {u"H", 250}, {u"Q2", 3600}, {u"Q3", 1800}},
     {{Own, {8, 0.5}, 0.52}},
     0.52},
    {"A13 is A11's rule",
     u"A13",
     false,
     {{u"W", 500}, {u"H", 250}, {u"Q2", 3600}, {u"Q3", 1800}},
     {{Own, {8, 0.5}, 0.53}},
     0.53},
    {"A14_1 by r, s and L as entered",
     u"A14_1",
     false,
     {{u"r", 100}, {u"s", 50}, {u"L", 12.5}},
     {{Own, {100, 50, 12.5}, 0.54}},
     0.54},
    {"A14_2 by choice, r, s and velocity",
     u"A14_2",
     false,
     {{u"種類;甲;乙;", 1}, {u"r", 100}, {u"s", 50}, {u"W", 500}, {u"H", 250}, {u"Q", 3600}},
     {{Own, {1, 100, 50, 8}, 0.55}},
     0.55},
    {"A14_2 without a choice",
     u"A14_2",
     false,
     {{u"種類;甲;乙;", -1}, {u"r", 100}, {u"s", 50}, {u"W", 500}, {u"H", 250}, {u"Q", 3600}},
     {{Own, {1, 100, 50, 8}, 0.55}},
     -1},
    {"A15 by plain areas",
     u"A15",
     false,
     {{u"W1", 500}, {u"H1", 250}, {u"W2", 400}, {u"H2", 250}},
     {{Own, {1.25}, 0.56}},
     0.56},
    {"A16 by areas and angle",
     u"A16",
     false,
     {{u"W1", 500}, {u"H1", 250}, {u"W2", 400}, {u"H2", 250}, {u"θ", 30}},
     {{Own, {1.25, 30}, 0.57}},
     0.57},
    {"A17 is A15's rule",
     u"A17",
     false,
     {{u"W1", 500}, {u"H1", 250}, {u"W2", 400}, {u"H2", 250}},
     {{Own, {1.25}, 0.58}},
     0.58},
    {"A18 is A16's rule",
     u"A18",
     false,
     {{u"W1", 500}, {u"H1", 250}, {u"W2", 400}, {u"H2", 250}, {u"θ", 30}},
     {{Own, {1.25, 30}, 0.59}},
     0.59},
    {"A19 takes the first record",
     u"A19",
     false,
     {{u"W1", 500}, {u"H1", 250}, {u"W2", 400}, {u"H2", 250}, {u"Q", 100}},
     {{Own, {}, 0.60}},
     0.60},
    {"A19 with an air volume rounding to 0",
     u"A19",
     false,
     {{u"W1", 500}, {u"H1", 250}, {u"W2", 400}, {u"H2", 250}, {u"Q", 0.4}},
     {{Own, {}, 0.60}},
     -1},
    {"A20 round: own × B1 × angle",
     u"A20",
     false,
     {{u"D", 300}, {u"R", 450}, {u"長", 600}, {u"θ", 90}},
     {{Own, {90, 2}, 0.5}, {KensetusyouB1, {1.5}, 0.4}, {BinranA6Theta, {90}, 1.5}},
     0.30,
     1},
    {"A20 rectangular at 90°: own × A1",
     u"A20",
     false,
     {{u"W", 600}, {u"H", 300}, {u"R", 300}, {u"長", 800}, {u"θ", 90}},
     {{Own, {90, 2}, 0.5}, {BinranA6Theta, {90}, 1.0}, {KensetusyouA1, {0.5, 0.5}, 0.6}},
     0.30},
    {"A21 is A20's rule",
     u"A21",
     false,
     {{u"D", 300}, {u"R", 450}, {u"長", 600}, {u"θ", 90}},
     {{Own, {90, 2}, 0.5}, {KensetusyouB1, {1.5}, 0.4}, {BinranA6Theta, {90}, 1.5}},
     0.30,
     1},
    {"B1: own × angle",
     u"B1",
     false,
     {{u"R", 300}, {u"D", 200}, {u"θ", 90}},
     {{Own, {1.5}, 0.4}, {BinranA6Theta, {90}, 1.5}},
     0.60},
    {"B2 by angle", u"B2", false, {{u"θ", 45}}, {{Own, {45}, 0.61}}, 0.61},
    {"B3 by choice and R/D",
     u"B3",
     false,
     {{u"種類;甲;乙;丙;", 2}, {u"R", 300}, {u"D", 200}},
     {{Own, {2, 1.5}, 0.62}},
     0.62},
    {"B3 without a choice",
     u"B3",
     false,
     {{u"種類;甲;乙;丙;", -1}, {u"R", 300}, {u"D", 200}},
     {{Own, {2, 1.5}, 0.62}},
     -1},
    {"B4 by v2/v1 in one circle",
     u"B4",
     false,
     {{u"D", 400}, {u"Q1", 3600}, {u"Q2", 1800}},
     {{Own, {0.5}, 0.63}},
     0.63},
    {"B5 by A3/A1 and q3/q1",
     u"B5",
     false,
     {{u"D1", 400}, {u"D3", 200}, {u"Q1", 3600}, {u"Q3", 900}},
     {{Own, {0.25, 0.25}, 0.64}},
     0.64},
    {"B7 is B5's rule",
     u"B7",
     false,
     {{u"D1", 400}, {u"D3", 200}, {u"Q1", 3600}, {u"Q3", 900}},
     {{Own, {0.25, 0.25}, 0.65}},
     0.65},
    {"B9 is B5's rule",
     u"B9",
     false,
     {{u"D1", 400}, {u"D3", 200}, {u"Q1", 3600}, {u"Q3", 900}},
     {{Own, {0.25, 0.25}, 0.66}},
     0.66},
    {"B8 is B10's rule",
     u"B8",
     false,
     {{u"D", 400}, {u"Q1", 3600}, {u"Q3", 1800}},
     {{Own, {0.5}, 0.67}},
     0.67},
    {"B10 by v3/v1", u"B10", false, {{u"D", 400}, {u"Q1", 3600}, {u"Q3", 1800}}, {{Own, {0.5}, 0.68}}, 0.68},
    {"B11 by q3/q2", u"B11", false, {{u"Q2", 3600}, {u"Q3", 900}}, {{Own, {0.25}, 0.69}}, 0.69},
    {"B12 by q3/q2 and A3/A2",
     u"B12",
     false,
     {{u"D1", 400}, {u"D3", 200}, {u"Q2", 3600}, {u"Q3", 1800}},
     {{Own, {0.5, 0.25}, 0.70}},
     0.70},
    {"B13 by B12's rule",
     u"B13",
     false,
     {{u"D1", 400}, {u"D3", 200}, {u"Q2", 3600}, {u"Q3", 1800}},
     {{Own, {0.5, 0.25}, 0.71}},
     0.71},
    {"B14 is B13's rule",
     u"B14",
     false,
     {{u"D1", 400}, {u"D3", 200}, {u"Q2", 3600}, {u"Q3", 1800}},
     {{Own, {0.5, 0.25}, 0.72}},
     0.72},
    {"B15 by A1/A2", u"B15", false, {{u"D1", 200}, {u"D2", 400}}, {{Own, {0.25}, 0.73}}, 0.73},
    {"B15 with a diameter 0", u"B15", false, {{u"D1", 200}, {u"D2", 0}}, {{Own, {0.25}, 0.73}}, -1},
    {"B16 by A1/A2 and angle",
     u"B16",
     false,
     {{u"D1", 200}, {u"D2", 400}, {u"θ", 30}},
     {{Own, {0.25, 30}, 0.74}},
     0.74},
    {"B16 with angle -1",
     u"B16",
     false,
     {{u"D1", 200}, {u"D2", 400}, {u"θ", -1}},
     {{Own, {0.25, 30}, 0.74}},
     -1},
    {"B17 is B15's rule", u"B17", false, {{u"D1", 200}, {u"D2", 400}}, {{Own, {0.25}, 0.75}}, 0.75},
    {"B18 is B16's rule",
     u"B18",
     false,
     {{u"D1", 200}, {u"D2", 400}, {u"θ", 30}},
     {{Own, {0.25, 30}, 0.76}},
     0.76},
    {"C1 by choice", u"C1", false, {{u"種類;甲;乙;", 1}, {u"Q", 100}}, {{Own, {1}, 0.77}}, 0.77},
    {"C1 with air volume 0", u"C1", false, {{u"種類;甲;乙;", 1}, {u"Q", 0}}, {{Own, {1}, 0.77}}, -1},
    {"C2 by F / 100", u"C2", false, {{u"F", 40}}, {{Own, {0.4}, 0.78}}, 0.78},
    {"C3 is C2's rule", u"C3", false, {{u"F", 40}}, {{Own, {0.4}, 0.79}}, 0.79},
    {"C4 by P itself", u"C4", false, {{u"P", 40}}, {{Own, {40}, 0.80}}, 0.80},
    {"C5 is B2's rule", u"C5", false, {{u"θ", 45}}, {{Own, {45}, 0.81}}, 0.81},
    {"C6 is B2's rule", u"C6", false, {{u"θ", 45}}, {{Own, {45}, 0.82}}, 0.82},
    {"C7 is B15's rule", u"C7", false, {{u"D1", 200}, {u"D2", 400}}, {{Own, {0.25}, 0.83}}, 0.83},
    {"C8 rectangular 750 × 450", u"C8", false, {{u"W", 750}, {u"H", 450}}, {{Own, {562}, 0.84}}, 0.84},
    {"C8 rectangular 250 × 150", u"C8", false, {{u"W", 250}, {u"H", 150}}, {{Own, {188}, 0.84}}, 0.84},
    {"C8 round", u"C8", false, {{u"D", 300}}, {{Own, {300}, 0.85}}, 0.85, 1},
    {"C9 is C8's rule", u"C9", false, {{u"W", 750}, {u"H", 450}}, {{Own, {562}, 0.86}}, 0.86},
    {"C10 by choice", u"C10", false, {{u"種類;甲;乙;", 1}, {u"Q", 100}}, {{Own, {1}, 0.87}}, 0.87},
    {"C14 by its formula",
     u"C14",
     false,
     {{u"W1", 600}, {u"H1", 300}, {u"L", 1000}, {u"H2", 200}},
     {{Own, {}, 9.9}},
     1.54},
    {"C15 by its formula with n from De/W2",
     u"C15",
     false,
     {{u"Q1", 3600}, {u"Q2", 1800}, {u"W1", 600}, {u"H1", 300}, {u"W2", 400}},
     {{Own, {1}, 0.5}},
     5.80},
    {"C15 rounds De to the even neighbour",
     u"C15",
     false,
     {{u"Q1", 3600}, {u"Q2", 3600}, {u"W1", 750}, {u"H1", 450}, {u"W2", 562}},
     {{Own, {1}, 0.5}},
     8.20},
};

// The handbook's codes. A6's Reynolds number is that of the stored velocity
// 10 m/s on the equivalent diameter of 600 × 300 (457.01 mm) at 1.5e-5 m2/s.
const Case binranCases[] = {
    {"A6: own × angle × Reynolds",
     u"A6",
     true,
     {{u"R", 300}, {u"W", 600}, {u"H", 300}, {u"θ", 90}},
     {{Own, {0.5, 0.5}, 0.5}, {BinranA6Theta, {90}, 1.2}, {BinranA6Re, {0.5, 30.467497318521936}, 0.9}},
     0.54,
     0,
     1,
     1,
     10},
    {"A16 by H/W and W2/W",
     u"A16",
     true,
     {{u"W", 600}, {u"W2", 300}, {u"H", 300}},
     {{Own, {0.5, 0.5}, 0.31}},
     0.31},
    {"B5 by Aout/Ain with a round outlet",
     u"B5",
     true,
     {{u"W", 600}, {u"H", 300}, {u"D", 400}, {u"θ", 30}},
     {{Own, {0.6981317007977312, 30}, 0.32}},
     0.32,
     1},
    {"B5 by Aout/Ain with a rectangular outlet",
     u"B5",
     true,
     {{u"W", 600}, {u"H", 300}, {u"D", 400}, {u"θ", 30}},
     {{Own, {1 / 0.6981317007977312, 30}, 0.33}},
     0.33},
    {"C26 takes the first record",
     u"C26",
     true,
     {{u"D1", 200}, {u"W2", 400}, {u"H2", 200}},
     {{Own, {}, 0.34}},
     0.34},
    {"C26 with a missing size",
     u"C26",
     true,
     {{u"D1", 200}, {u"W2", 400}, {u"H2", 0}},
     {{Own, {}, 0.34}},
     -1},
    {"E1_1 by A1/A3",
     u"E1_1",
     true,
     {{u"W1", 600}, {u"H1", 300}, {u"W3", 300}, {u"H3", 300}},
     {{Own, {2}, 0.35}},
     0.35},
    {"E1_2 by A2/A1",
     u"E1_2",
     true,
     {{u"W1", 600}, {u"H1", 300}, {u"W2", 300}, {u"H2", 300}},
     {{Own, {0.5}, 0.36}},
     0.36},
    {"E2_1 by angle and Q1/Q3",
     u"E2_1",
     true,
     {{u"Q1", 3600}, {u"W1", 500}, {u"H1", 250}, {u"Q3", 900}, {u"W3", 400}, {u"H3", 250}, {u"θ", 45}},
     {{Own, {45, 4}, 0.37}},
     0.37},
    {"E2_2 by angle and V2/V1",
     u"E2_2",
     true,
     {{u"Q1", 3600}, {u"W1", 500}, {u"H1", 250}, {u"Q2", 1800}, {u"W2", 500}, {u"H2", 250}, {u"θ", 45}},
     {{Own, {45, 0.5}, 0.38}},
     0.38},
    {"F11 by A2/A1 of D1 and D2", u"F11", true, {{u"D1", 400}, {u"D2", 200}}, {{Own, {0.25}, 0.39}}, 0.39},
    {"F11 with one D", u"F11", true, {{u"D", 400}}, {{Own, {1}, 0.40}}, 0.40},
    {"F16 by F / 100", u"F16", true, {{u"F", 50}, {u"Q", 100}}, {{Own, {0.5}, 0.41}}, 0.41},
    {"G6 by angle and L/D",
     u"G6",
     true,
     {{u"L", 600}, {u"D", 200}, {u"θ", 30}},
     {{Own, {30, 3}, 0.42}},
     0.42},
    {"H9 by W × N / 2(W + H) and angle",
     u"H9",
     true,
     {{u"N", 4}, {u"W", 600}, {u"H", 300}, {u"θ", 30}},
     {{Own, {4.0 / 3, 30}, 0.43}},
     0.43},
    {"H9 without blades at angle 0",
     u"H9",
     true,
     {{u"N", 0}, {u"W", 600}, {u"H", 300}, {u"θ", 0}},
     {{Own, {0, 0}, 0.44}},
     0.44},
    {"H9 without blades at an angle",
     u"H9",
     true,
     {{u"N", 0}, {u"W", 600}, {u"H", 300}, {u"θ", 30}},
     {{Own, {0, 30}, 0.44}},
     -1},
    {"H10 is H9's rule on H10's table",
     u"H10",
     true,
     {{u"N", 4}, {u"W", 600}, {u"H", 300}, {u"θ", 30}},
     {{Own, {4.0 / 3, 30}, 0.45}},
     0.45},
    {"H11 by angle",
     u"H11",
     true,
     {{u"Q", 100}, {u"W", 600}, {u"H", 300}, {u"θ", 30}},
     {{Own, {30}, 0.46}},
     0.46},
    {"H13 by angle", u"H13", true, {{u"Q", 100}, {u"D", 200}, {u"θ", 15}}, {{Own, {15}, 0.47}}, 0.47},
};

// Found by gtest through argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failure would print the bytes of the struct.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class EveryCode : public ::testing::TestWithParam<Case>
{
};

// Catches a wrong key (a numerator and denominator swapped, a rounding of a
// size or velocity, an air-volume factor not applied), a code dispatched to
// another rule or table, and incomplete inputs that do not give -1.
TEST_P(EveryCode, LooksItsKeysUpInItsTablesAndGivesTheCoefficient)
{
    const Case &c = GetParam();
    // An error raised inside run is caught by gtest and fails that case alone; the remaining cases
    // still run.
    EXPECT_EQ(run(c), c.expected) << c.name;
}

// gtest accepts only ASCII letters, digits and underscores here and requires unique names within
// an instantiation. Two case names that differ in nothing but punctuation would collide.
std::string caseName(const ::testing::TestParamInfo<Case> &info)
{
    std::string name;
    // The cast matters because the names hold UTF-8 such as √, × and °, whose bytes may be
    // negative as char, and isalnum is undefined for those. Each such byte becomes its own
    // underscore.
    for (const char *p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

// The prefix separates the two sets in the test names and lets one be run by filter.
INSTANTIATE_TEST_SUITE_P(Kensetusyou, EveryCode, ::testing::ValuesIn(kensetusyouCases), caseName);
// A further array of cases needs a line like this one, or its cases would never run and nothing
// would fail.
INSTANTIATE_TEST_SUITE_P(Binran, EveryCode, ::testing::ValuesIn(binranCases), caseName);

} // namespace
