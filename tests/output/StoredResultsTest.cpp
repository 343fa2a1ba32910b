// What the calculation sheet and the input check list print of rows whose
// stored values stand for nothing: an outlet an earlier program computed with
// its opening ratio not entered, rows of a drawing that no one filled in, a
// row holding only section marks; and the sections they print, which are the
// detail grid's. The cells are the workbook's; the calculation sheet is also
// painted as printed.
#include "PrintProject.h"
#include "PrintedTexts.h"

#include "calc/RowResults.h"
#include "output/PrintItemCalcSheet.h"
#include "output/PrintItemCheckList.h"

#include <map>

using namespace outputtest;

namespace {

const QString kCalcSheet = QStringLiteral("抵抗計算書 1");
const QString kCheckList = QStringLiteral("入力チェックリスト");

constexpr int32_t kRectangularDuct = 1;
constexpr int32_t kRectangularBend = 5; // Q-+ W-+ H-+ and R
constexpr int32_t kUniversalOutlet = 87; // Q-+ W+ H+, the free-area ratio F and a form list

// Markers of the calculation sheet.
namespace Calc {
enum : int32_t { Fuuryou = 24, Fuusoku = 25, Cyokkei = 26, Haba = 27, Times = 28, Takasa = 29, Douatu = 30,
                 Keisuu = 31, TaniTeikou = 32, Kancyou = 33, Teikou = 34 };
}
// Markers of the check list: sizes of the "-" group (D, W, ×, H) and of the
// "+" group.
namespace Check {
enum : int32_t { FuuryouMinus = 16, FuuryouPlus = 17, Fuusoku = 18, D1 = 19, W1 = 20, Times1 = 21, H1 = 22,
                 W2 = 24, Times2 = 25, H2 = 26, Douatu = 31, Keisuu = 32, TaniTeikou = 33, Teikou = 35 };
}

class StoredResults : public PrintProject
{
protected:
    // Row 1 of system 1 as a file holds it: the type, the inputs by item
    // (4 j + i; the others as a new row holds them) and the stored values.
    void storeRow(int32_t type, const std::map<int, double> &inputs, const Row &values, bool madeByDrawing)
    {
        b->DeleteMeisai(1, 1);
        Row r = values;
        r.type = type;
        r.material = 0;
        makeSystem(1, QStringLiteral("系統A"), {r});
        for (int item = 0; item < 16; ++item) {
            const auto it = inputs.find(item);
            if (it != inputs.end())
                b->setKyokubuTeikouNyuuryokuchi(1, 1, item / 4, item % 4, it->second);
            else if (madeByDrawing) // a drawing object's new row: nothing entered
                b->setKyokubuTeikouNyuuryokuchi(1, 1, item / 4, item % 4, -1);
        }
    }
};

// The values a new row is made with, which a row of the drawing keeps until
// it is given its data.
Row newRow()
{
    Row r;
    r.fuuryou = 0;
    r.fuusoku = 0;
    r.douatu = 0;
    r.diameter = 0;
    r.width = 0;
    r.height = 0;
    r.length = 0;
    r.taniTeikou = 0;
    r.teikou = 0;
    r.teikouKei = 0;
    r.keisuu = 0;
    return r;
}

// Catches a stored velocity that is no speed (and the dynamic pressure
// computed from it) printed: 94144.2 stood beside a blank velocity. Catches
// the zeros of a row no one filled in printed as values (air volume "0",
// "0 × 0", a coefficient and a resistance of 0, which read as a row without
// loss), and the size sign printed beside a diameter or between two blanks.
// A row computed from its inputs prints every value, the sign between its
// width and height.
TEST_F(StoredResults, rowsWhoseValuesStandForNothingPrintThemBlank)
{
    Row outlet;
    outlet.fuuryou = 1000;
    outlet.fuusoku = -395.44;
    outlet.douatu = 94144.2;
    outlet.diameter = -1;
    outlet.width = 300;
    outlet.height = 250;
    outlet.length = 0;
    outlet.taniTeikou = 0;
    outlet.teikou = -1;
    Row duct;
    duct.diameter = -1;
    duct.width = 400;
    duct.height = 300;
    Row round; // the printing project's round duct

    using Cells = std::map<int32_t, const char *>;
    const struct
    {
        const char *name;
        int32_t type;
        std::map<int, double> inputs;
        Row stored;
        bool madeByDrawing;
        Cells calc, check;
    } cases[] = {
        {"an outlet saved with its ratio not entered", kUniversalOutlet,
         {{0, 1000}, {1, 300}, {2, 250}, {8, -1}, {9, 0}}, outlet, false,
         {{Calc::Fuuryou, "1000"}, {Calc::Haba, "300"}, {Calc::Times, "×"}, {Calc::Takasa, "250"},
          {Calc::Fuusoku, ""}, {Calc::Douatu, ""}, {Calc::Teikou, ""}},
         {{Check::FuuryouPlus, "1000"}, {Check::W2, "300"}, {Check::Times2, "×"}, {Check::H2, "250"},
          {Check::Fuusoku, ""}, {Check::Douatu, ""}, {Check::Teikou, ""}}},
        {"a bend of the drawing no one filled in", kRectangularBend, {}, newRow(), true,
         {{Calc::Fuuryou, ""}, {Calc::Haba, ""}, {Calc::Times, ""}, {Calc::Takasa, ""}, {Calc::Fuusoku, ""},
          {Calc::Douatu, ""}, {Calc::Keisuu, ""}, {Calc::Teikou, ""}},
         {{Check::FuuryouMinus, ""}, {Check::W1, ""}, {Check::Times1, ""}, {Check::H1, ""}, {Check::Keisuu, ""},
          {Check::Teikou, ""}}},
        {"an outlet of the drawing no one filled in", kUniversalOutlet, {}, newRow(), true,
         {{Calc::Fuuryou, ""}, {Calc::Haba, ""}, {Calc::Times, ""}, {Calc::Takasa, ""}, {Calc::Keisuu, ""},
          {Calc::Teikou, ""}},
         {{Check::FuuryouPlus, ""}, {Check::Times2, ""}, {Check::Keisuu, ""}, {Check::Teikou, ""}}},
        {"a duct of the drawing no one filled in", kRectangularDuct, {}, newRow(), true,
         {{Calc::Fuuryou, ""}, {Calc::Times, ""}, {Calc::Kancyou, ""}, {Calc::TaniTeikou, ""}, {Calc::Teikou, ""}},
         {{Check::Times1, ""}, {Check::TaniTeikou, ""}, {Check::Teikou, ""}}},
        {"a round duct", kRoundDuct, {}, round, false,
         {{Calc::Cyokkei, "300"}, {Calc::Times, ""}, {Calc::Fuusoku, "5"}, {Calc::Teikou, "1.8"}},
         {{Check::D1, "300"}, {Check::Times1, ""}, {Check::Fuusoku, "5"}}},
        {"a rectangular duct", kRectangularDuct, {}, duct, false,
         {{Calc::Fuuryou, "1000"}, {Calc::Haba, "400"}, {Calc::Times, "×"}, {Calc::Takasa, "300"},
          {Calc::Fuusoku, "5"}, {Calc::Douatu, "15"}, {Calc::Kancyou, "1.5"}, {Calc::TaniTeikou, "1.2"},
          {Calc::Teikou, "1.8"}},
         {{Check::FuuryouMinus, "1000"}, {Check::W1, "400"}, {Check::Times1, "×"}, {Check::H1, "300"},
          {Check::Fuusoku, "5"}, {Check::Douatu, "15"}, {Check::TaniTeikou, "1.2"}, {Check::Teikou, "1.8"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        storeRow(c.type, c.inputs, c.stored, c.madeByDrawing);
        ItemRun one;
        ASSERT_TRUE(one.run({PrintItemKind抵抗計算書, PrintItemKind入力チェック}, {1}));
        for (const auto &[marker, expected] : c.calc)
            EXPECT_EQ(one.at(kCalcSheet, marker).toString(), QString::fromUtf8(expected))
                << "calculation sheet #" << marker;
        for (const auto &[marker, expected] : c.check)
            EXPECT_EQ(one.at(kCheckList, marker).toString(), QString::fromUtf8(expected)) << "check list #" << marker;

        // Painted as printed, too: no trace of the stored pressure.
        QString painted;
        for (const PrintedText &t : printedTexts(one.open.creator.book()))
            painted += t.text + QLatin1Char('|');
        EXPECT_FALSE(painted.contains(QStringLiteral("94144"))) << painted.toStdString();
    }
    // Printing rewrote nothing: the outlet's stored values are as they were.
    storeRow(kUniversalOutlet, {{0, 1000}, {1, 300}, {2, 250}, {8, -1}, {9, 0}}, outlet, false);
    ItemRun again;
    ASSERT_TRUE(again.run({PrintItemKind抵抗計算書, PrintItemKind入力チェック}, {1}));
    EXPECT_EQ(b->Fuusoku(1, 1), -395.44);
    EXPECT_EQ(b->Douatu(1, 1), 94144.2);
}

// Catches paper that shows sections and values the detail grid does not.
// An outlet placed where a routed one was erased, and routed again, is never
// filled and holds the material the drawing gave it, with the marks of the
// ducts before it or none; the grid shows it in the ducts' section A～B
// without a label or subtotal, and no material for a type that asks for
// none. Paper printed it after a blank line with a subtotal of 0 (and a lone
// "～" and the material in full on the check list), or with ditto marks for
// its material. A row holding only the marks C～D, blank in the grid but for
// its label and subtotal, printed a resistance of 0 and air volumes of 0.
TEST_F(StoredResults, paperShowsTheSectionsAndValuesTheGridShows)
{
    ASSERT_TRUE(RowResults::AsksMaterial(*b, kRoundDuct));
    ASSERT_FALSE(RowResults::AsksMaterial(*b, kUniversalOutlet));
    // The outlet's subtotal as the calculation leaves it: a row without
    // marks is a section of its own there (its resistance, here 5), one
    // with the marks of A～B holds A～B's subtotal. The sheet's total is the
    // system's, counting every section of the calculation.
    const struct
    {
        const char *name;
        const char *start, *end; // the outlet's marks
        double kei;
        double total;
    } cases[] = {
        {"an outlet without marks after the section", "", "", 5, 15},
        {"an outlet with the marks of the section", "A", "B", 10, 10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        b->DeleteMeisai(1, 1, 5);
        std::vector<Row> list = rows(3);
        Row outlet = newRow(); // with the ducts' material, as the drawing gives it
        outlet.M = 4;
        outlet.type = kUniversalOutlet;
        outlet.start = QString::fromUtf8(c.start);
        outlet.end = QString::fromUtf8(c.end);
        outlet.teikouKei = c.kei;
        list.push_back(outlet);
        Row marks = newRow();
        marks.M = 5;
        marks.type = 0;
        marks.material = 0;
        marks.start = QStringLiteral("C");
        marks.end = QStringLiteral("D");
        list.push_back(marks);
        makeSystem(1, QStringLiteral("系統A"), list);
        for (int item = 0; item < 16; ++item)
            b->setKyokubuTeikouNyuuryokuchi(1, 4, item / 4, item % 4, -1);
        ItemRun one;
        ASSERT_TRUE(one.run({PrintItemKind抵抗計算書, PrintItemKind入力チェック}, {1}));
        const auto calc = [&](int32_t marker, int32_t line) { return one.at(kCalcSheet, marker, line).toString(); };
        const auto check = [&](int32_t marker, int32_t line) { return one.at(kCheckList, marker, line).toString(); };

        // The calculation sheet: the outlet on the line after the ducts, in
        // their section; a blank line; the marks' row with its label and
        // subtotal and nothing else.
        EXPECT_EQ(calc(21, 0), QStringLiteral("A～B"));
        EXPECT_EQ(calc(23, 3), QStringLiteral("行4"));
        EXPECT_EQ(calc(21, 3), QString());
        EXPECT_EQ(calc(35, 3), QString()) << "no subtotal of its own";
        EXPECT_EQ(calc(23, 4), QString()) << "the blank line between the sections";
        EXPECT_EQ(calc(21, 5), QStringLiteral("C～D"));
        EXPECT_EQ(calc(35, 5), QStringLiteral("0"));
        EXPECT_EQ(calc(Calc::Fuuryou, 5), QString());
        EXPECT_EQ(calc(Calc::Teikou, 5), QString());
        EXPECT_EQ(one.at(kCalcSheet, 111).toDouble(), c.total);

        // The check list: the same lines; the outlet without a label,
        // subtotal or material; ditto marks only for the ducts.
        EXPECT_EQ(check(14, 2), QStringLiteral("        〃"));
        EXPECT_EQ(check(12, 3), QStringLiteral("行4"));
        for (int32_t marker : {11, 36, 14, 15})
            EXPECT_EQ(check(marker, 3), QString()) << "check list #" << marker;
        EXPECT_EQ(check(12, 4), QString()) << "the blank line between the sections";
        EXPECT_EQ(check(11, 5), QStringLiteral("C～D"));
        EXPECT_EQ(check(36, 5), QStringLiteral("0"));
        for (int32_t marker : {int32_t(Check::FuuryouMinus), int32_t(Check::FuuryouPlus), int32_t(Check::Teikou), 14})
            EXPECT_EQ(check(marker, 5), QString()) << "check list #" << marker;
    }
}

} // namespace
