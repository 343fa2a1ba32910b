// The detail grid's texts, ranges, locks, linked items and section rows.
#include "grid/KeitouMeisaiRules.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>

using namespace frmMainGrid;

namespace {

// Checks the rules of the detail grid as plain functions: values and row records go in, and texts,
// bounds, column numbers or row numbers come out, with no grid object built. The text cases run as
// one parameterised test per row; the range, lock and section tests loop over a local table and
// add the case name to a failure. Rows and columns count from 1, input items from 0.
struct TextCase
{
    // GoogleTest builds the test's name from this, so it must be unique in the table and hold
    // letters, digits and underscores alone.
    const char *name;
    QString shown;
    QString expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name;
// without it a failure would dump the struct's bytes.
void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.name;
}

class DisplayText : public ::testing::TestWithParam<TextCase>
{
};

// Each row: a stored value in the form the grid shows it. A wrong format,
// unit or blank rule shows the user a value the project does not hold.
TEST_P(DisplayText, ShowsTheStoredValueInTheColumnsFormat)
{
    EXPECT_EQ(GetParam().shown, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, DisplayText,
    ::testing::Values(
        TextCase{"air_volume_grouped", SizeText(12345), QStringLiteral("12,345")},
        TextCase{"air_volume_zero_blank", SizeText(0), QString()},
        TextCase{"air_volume_not_entered_blank", SizeText(-1), QString()},
        TextCase{"air_volume_too_wide_overflow_mark", SizeText(12345678), QStringLiteral("<<<<<<<")},
        TextCase{"length_in_metres", KancyouText(12500, false, 0), QStringLiteral("12.500")},
        TextCase{"length_in_mm", KancyouText(12500, false, 1), QStringLiteral("12,500")},
        TextCase{"length_blank_while_locked", KancyouText(12500, true, 0), QString()},
        TextCase{"length_zero_blank", KancyouText(0, false, 0), QString()},
        TextCase{"length_not_entered_blank", KancyouText(-1, false, 1), QString()},
        TextCase{"velocity", FuusokuText(5.125), QStringLiteral("5.13")},
        TextCase{"velocity_zero_blank", FuusokuText(0), QString()},
        TextCase{"velocity_negative_blank", FuusokuText(-1), QString()},
        TextCase{"dynamic_pressure_pa", DouatuText(15.0, 0), QStringLiteral("15.00")},
        TextCase{"dynamic_pressure_mmh2o", DouatuText(98.1, 1), QStringLiteral("10.00")},
        TextCase{"dynamic_pressure_zero_blank", DouatuText(0, 0), QString()},
        TextCase{"coefficient", KeisuuText(true, 0.3), QStringLiteral("0.30")},
        TextCase{"coefficient_without_table_blank", KeisuuText(false, 0.3), QString()},
        TextCase{"coefficient_not_computable_blank", KeisuuText(true, -1), QString()},
        TextCase{"unit_resistance_mmh2o", TaniTeikouText(9.81, false, 1), QStringLiteral("1.00")},
        TextCase{"unit_resistance_blank_without_length", TaniTeikouText(1.5, true, 0), QString()},
        TextCase{"unit_resistance_not_computable_blank", TaniTeikouText(-1, false, 0), QString()},
        TextCase{"resistance_pa", TeikouText(12.345, 0), QStringLiteral("12.35")},
        TextCase{"resistance_mmh2o", TeikouText(98.1, 1), QStringLiteral("10.00")},
        TextCase{"resistance_zero_shown", TeikouText(0, 0), QStringLiteral("0.00")},
        TextCase{"resistance_not_computable_blank_not_zero", TeikouText(-1, 0), QString()},
        TextCase{"air_handling_unit_in_brackets", KuuchoukiTeikouText(245, 0), QStringLiteral("(245.0)")},
        TextCase{"air_handling_unit_mmh2o", KuuchoukiTeikouText(98.1, 1), QStringLiteral("(10.0)")},
        TextCase{"subtotal_right_aligned", TeikouKeiText(12.5, 0), QStringLiteral("   12.50")},
        TextCase{"system_total", KeitouTeikouKeiText(1234.567, 0), QStringLiteral("1234.57")},
        TextCase{"edit_form_air_volume_ungrouped", SizeEditText(12345), QStringLiteral("12345")},
        TextCase{"edit_form_air_volume_zero_blank", SizeEditText(0), QString()},
        TextCase{"edit_form_length_metres", KancyouEditText(999999, 0), QStringLiteral("999.999")},
        TextCase{"edit_form_length_mm_ungrouped", KancyouEditText(999999, 1), QStringLiteral("999999")},
        TextCase{"edit_form_resistance_mmh2o", TeikouEditText(98.1, 1), QStringLiteral("10.00")},
        TextCase{"edit_form_resistance_not_computable", TeikouEditText(-1, 0), QString()}),
    [](const auto &param) { return std::string(param.param.name); });

struct RangeCase
{
    const char *name;
    int32_t col;
    double value;
    // For lengthUnit 0 is metres and 1 millimetres; for pressureUnit 0 is Pa and 1 mmH2O.
    int32_t lengthUnit;
    int32_t pressureUnit;
    bool accepted;
};

// The commit's range of each numeric column. A wrong bound either stores a
// value the display cannot show or refuses a value the user may type.
TEST(CommitRange, AcceptsExactlyTheColumnsRange)
{
    // The mmH2O bound agrees with the Pa bound: 1019.36 x 9.81 = 9999.92 still fits under 9999.99,
    // while 1019.37 x 9.81 = 10000.02 does not. A coefficient may go down to -999.99, which takes
    // the same seven characters as 9999.99.
    const RangeCase cases[] = {
        {"air volume 0", Col::Fuuryou, 0, 0, 0, true},
        {"air volume 999999", Col::Fuuryou, 999999, 0, 0, true},
        {"air volume 1000000", Col::Fuuryou, 1000000, 0, 0, false},
        {"negative width", Col::Haba, -1, 0, 0, false},
        {"length in m 999.999", Col::Kancyou, 999.999, 0, 0, true},
        {"length in m 1000", Col::Kancyou, 1000, 0, 0, false},
        {"length in mm 999999", Col::Kancyou, 999999, 1, 0, true},
        {"resistance Pa 9999.99", Col::Teikou, 9999.99, 0, 0, true},
        {"resistance Pa 10000", Col::Teikou, 10000, 0, 0, false},
        {"resistance mmH2O 1019.36", Col::Teikou, 1019.36, 0, 1, true},
        {"resistance mmH2O 1019.37", Col::Teikou, 1019.37, 0, 1, false},
        {"coefficient 9999.99", Col::Keisuu, 9999.99, 0, 0, true},
        {"coefficient 10000", Col::Keisuu, 10000, 0, 0, false},
        {"coefficient of a converging branch -0.5", Col::Keisuu, -0.5, 0, 0, true},
        {"coefficient -999.99", Col::Keisuu, -999.99, 0, 0, true},
        {"coefficient -1000", Col::Keisuu, -1000, 0, 0, false},
        {"remarks have no range", Col::Bikou, -5, 0, 0, true},
    };
    for (const RangeCase &c : cases)
        EXPECT_EQ(InRange(c.col, c.value, c.lengthUnit, c.pressureUnit), c.accepted) << c.name;
}

// The coefficient column filters keys like the resistance column; without
// a rule any text could be typed into it.
TEST(KeyFilter, CoefficientAndResistanceShareTheirFormatAndKeyRange)
{
    // Both rules are asked for in mmH2O, yet the key maximum stays 9999.99 there. The tighter
    // limit of 1019.36 is held by InRange, so 5000 passes the key maximum and is refused only by
    // the range.
    const auto keisuu = NumericRuleOf(Col::Keisuu, 0, 1);
    const auto teikou = NumericRuleOf(Col::Teikou, 0, 1);
    ASSERT_TRUE(keisuu && teikou);
    EXPECT_EQ(keisuu->format, teikou->format);
    EXPECT_EQ(keisuu->keyMaximum, 9999.99);
    EXPECT_EQ(teikou->keyMaximum, 9999.99);
    // The sign key passes only where a negative value may be typed.
    EXPECT_EQ(keisuu->keyMinimum, -999.99);
    EXPECT_EQ(teikou->keyMinimum, 0);
    EXPECT_FALSE(NumericRuleOf(Col::SyuruiMeisyou, 0, 0));
    EXPECT_EQ(NumericRuleOf(Col::Kancyou, 0, 0)->format, QStringLiteral("##0.000"));
    EXPECT_EQ(NumericRuleOf(Col::Kancyou, 1, 0)->format, QStringLiteral("#####0"));
}

// Builds a row of type 1 that has a record, with the labels placed from index 0. An empty string
// keeps its place. The list must not be longer than the row's label array.
LockSource standardType(std::initializer_list<QString> labels)
{
    LockSource row;
    row.type = 1;
    row.hasRecord = true;
    size_t n = 0;
    for (const QString &label : labels)
        row.labels[n++] = label;
    return row;
}

// Writes the unlocked columns as one text such as "4 5 7", so a failure shows the whole set at
// once. The scan starts at column 4, so a lock that changes in columns 1 to 3 goes unnoticed here.
QString unlockedText(const LockSource &row)
{
    const auto unlocked = UnlockedColumns(row);
    QStringList cols;
    for (int32_t c = 4; c <= ColCount; ++c)
        if (unlocked[size_t(c)])
            cols << QString::number(c);
    return cols.join(QLatin1Char(' '));
}

struct LockCase
{
    const char *name;
    LockSource row;
    QString unlocked;
};

// Which cells each kind of row opens for editing. A cell opened without its
// input item would store a value the calculation never reads.
TEST(CellLocks, TheRowsTypeUnlocksTheCellsOfItsInputItems)
{
    // A row without a record opens only 4 and 5. These labels add 7, 10, 11 and 15, and having a
    // record adds 18. The empty fourth label does not end the search before 管.
    LockSource rectangular = standardType({QStringLiteral("Q-+"), QStringLiteral("W-+"),
                                           QStringLiteral("H-+"), QString(), QStringLiteral("管")});
    LockSource fitting = standardType({QStringLiteral("Q-+"), QStringLiteral("D-+"), QStringLiteral("θ")});
    fitting.hasKeisuuTable = true;
    fitting.keisuu = 0.25;
    // The copy is taken after both coefficient fields are set, so it differs from the fitting in
    // keisuu alone; with -1 there, column 13 stays locked.
    LockSource fittingNotComputable = fitting;
    fittingNotComputable.keisuu = -1;
    LockSource derived =
        standardType({QStringLiteral("Q2*+"), QStringLiteral("W1-"), QStringLiteral("Q+\\\\")});
    LockSource choice = standardType({QStringLiteral("抵;あり;なし;"), QStringLiteral("抵~0~9999.99")});
    LockSource material = standardType({QStringLiteral("Q-+")});
    material.asksMaterial = true;
    // This row has no labels and still opens 7 and 16. Although asksMaterial is set, column 6
    // stays locked, unlike in the type 1 row above.
    LockSource userKind;
    userKind.type = 201;
    userKind.hasRecord = true;
    userKind.asksMaterial = true;
    LockSource emptyRow;
    const LockCase cases[] = {
        {"rectangular duct", rectangular, QStringLiteral("4 5 7 10 11 15 18")},
        {"fitting with a coefficient", fitting, QStringLiteral("4 5 7 9 13 18")},
        {"fitting whose coefficient is not computable", fittingNotComputable, QStringLiteral("4 5 7 9 18")},
        {"derived and backslash air volumes", derived, QStringLiteral("4 5 7 18")},
        {"choice lists skipped, resistance item", choice, QStringLiteral("4 5 16 18")},
        {"material asked", material, QStringLiteral("4 5 6 7 18")},
        {"user kind", userKind, QStringLiteral("4 5 7 16 18")},
        {"row without a record", emptyRow, QStringLiteral("4 5")},
    };
    for (const LockCase &c : cases)
        EXPECT_EQ(unlockedText(c.row), c.unlocked) << c.name;
}

// A typed size reaches the input item the calculation reads; the first
// qualifying item wins, derived ("*") and choice items never take it.
TEST(LinkedItem, ATypedValueGoesToTheItemThatUnlocksItsCell)
{
    // The result is an index into this array, or -1 when no item takes the value; test for -1
    // before indexing with it.
    std::array<QString, 16> labels;
    labels[0] = QStringLiteral("Q2*+");
    labels[1] = QStringLiteral("Q1-");
    labels[2] = QStringLiteral("Q3+");
    labels[3] = QStringLiteral("W1-");
    labels[4] = QStringLiteral("W2+");
    labels[5] = QStringLiteral("D;100;125;");
    labels[8] = QStringLiteral("管");
    // Index 0 is derived and index 1 has no "+", so index 2 is the first that qualifies; the same
    // rule passes over index 3 for the width.
    EXPECT_EQ(LinkedItem(labels, Col::Fuuryou), 2);
    EXPECT_EQ(LinkedItem(labels, Col::Haba), 4);
    EXPECT_EQ(LinkedItem(labels, Col::Cyokkei), -1);
    EXPECT_EQ(LinkedItem(labels, Col::Takasa), -1);
    EXPECT_EQ(LinkedItem(labels, Col::Kancyou), 8);
    EXPECT_EQ(LinkedItem(labels, Col::Bikou), -1);
}

// A null start mark makes a row without a record, and its end mark is then not read. Two empty
// strings make a row with a record but no marks, which the section rules treat differently.
std::vector<KukanRow> marks(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    std::vector<KukanRow> rows;
    for (const auto &[s, e] : pairs) {
        if (s == nullptr)
            rows.push_back(KukanRow{});
        else
            rows.push_back(KukanRow{true, QString::fromUtf8(s), QString::fromUtf8(e)});
    }
    return rows;
}

struct SectionCase
{
    const char *name;
    std::vector<KukanRow> rows;
    int32_t fromRow;
    std::vector<int32_t> labels;
    // An unmarked row gets a subtotal when it is row 1, but not when it follows a run: the first
    // case lists 1 and 6, not 5.
    std::vector<int32_t> subtotals;
};

// Labels stand on the first row of each run of equal marks, subtotals on the
// rows where a section's running total ends up. A wrong row shows a section
// twice or hides one.
TEST(Sections, LabelsAndSubtotalsStandOnTheFirstRowOfEachRun)
{
    // An unmarked row with a record ends a run: A-B on rows 1 to 4, nothing on 5 and A-B on 6 give
    // labels 1 and 6. A row without a record is passed over, so rows 1 and 3 of the second case
    // are one run. The marks are compared as a pair, hence A alone and A-B are separate runs. A
    // start at row 2 still compares with row 1, so a repeated pair gets no second label.
    const SectionCase cases[] = {
        {"runs broken by an empty pair",
         marks({{"A", "B"}, {"A", "B"}, {"A", "B"}, {"A", "B"}, {"", ""}, {"A", "B"}}),
         1,
         {1, 6},
         {1, 6}},
        {"rows without a record keep a run",
         marks({{"A", "B"}, {nullptr, nullptr}, {"A", "B"}, {"B", "C"}}),
         1,
         {1, 4},
         {1, 4}},
        {"first row unmarked still shows its subtotal",
         marks({{"", ""}, {"A", "B"}, {"A", "B"}}),
         1,
         {2},
         {1, 2}},
        {"from a later row, the pair above continues",
         marks({{"A", "B"}, {"A", "B"}, {"C", "D"}}),
         2,
         {3},
         {1, 3}},
        {"start mark alone", marks({{"A", ""}, {"A", "B"}}), 1, {1, 2}, {1, 2}},
        {"empty system", {}, 1, {}, {}},
        // A parked row of the drawing is numbered past the grid's rows; it
        // has no label, and nothing beyond the rows is read for the pair
        // above it.
        {"from a row past the last", marks({{"A", "B"}, {"A", "B"}}), 4, {}, {1}},
        {"from before the first row, as from the first",
         marks({{"A", "B"}, {"C", "D"}}),
         0,
         {1, 2},
         {1, 2}},
    };
    for (const SectionCase &c : cases) {
        EXPECT_EQ(KukanLabelRows(c.rows, c.fromRow), c.labels) << c.name;
        EXPECT_EQ(SubtotalRows(c.rows), c.subtotals) << c.name;
    }
}

} // namespace
