// Input-item labels: caption, unit, number format and input range of each
// label form, the chosen option, the linked-item test and the angle and
// aspect-ratio checks, on small fixture labels.
#include "common/TestSupport.h"
#include "foundation/LabelProject.h"
#include "foundation/modPublic.h"
#include "platform/VbError.h"
#include "project/clsBukkenData.h"

#include "FakeLabelProject.h"

#include <gtest/gtest.h>

using namespace modPublic;

namespace {

struct LabelCase
{
    const char *name;
    const char16_t *label;
    int32_t pressureUnit;
    int32_t lengthUnit;
    const char16_t *caption;
    const char16_t *unit; // with parentheses
    const char16_t *format;
    const char16_t *groupedFormat;
    double minimum;
    double maximum;
    bool explicitRange;
};

// Each row would catch a caption, unit, format or range that a dialog, the
// main grid or a printed sheet would show wrongly for that label.
TEST(LabelHelpers, ReadCaptionUnitFormatAndRangeOfEachLabelForm)
{
    const LabelCase cases[] = {
        {"air volume", u"Q", 0, 0, u"風量Ｑ", u"(m3/h)", u"#####0", u"###,##0", 0, 999999, false},
        {"resistance in Pa", u"抵", 0, 0, u"抵抗", u"(Pa)", u"###0.00", u"###0.00", 0, 9999.99, false},
        {"resistance in mmH2O", u"抵", 1, 0, u"抵抗", u"(mmH2O)", u"###0.00", u"###0.00", 0, 1019.37, false},
        {"unit resistance in Pa", u"機", 0, 0, u"空調機抵抗", u"(Pa)", u"###0.0", u"###0.0", 0, 9999.9,
         false},
        {"unit resistance in mmH2O", u"機", 1, 0, u"空調機抵抗", u"(mmH2O)", u"###0.0", u"###0.0", 0, 1019.4,
         false},
        {"duct length in m", u"管", 0, 0, u"管長Ｌ", u"(m)", u"##0.000", u"##0.000", 0, 999.999, false},
        {"duct length in mm", u"管", 0, 1, u"管長Ｌ", u"(mm)", u"#####0", u"###,##0", 0, 999999, false},
        {"explicit angle range", u"θ~0~90", 0, 0, u"角度θ", u"(°)", u"#####0", u"###,##0", 0, 90, true},
        {"single tilde", u"θ~5", 0, 0, u"角度θ", u"(°)", u"#####0", u"###,##0", 5, 0, true},
        {"two symbols", u"W+H", 0, 0, u"幅  Ｗ高さＨ", u"(mm)", u"#####0", u"###,##0", 0, 999999, false},
        {"markers skipped, # ends", u"*D=#x", 0, 0, u"直径Ｄ", u"(mm)", u"#####0", u"###,##0", 0, 999999,
         false},
        {"other characters in full width", u"R/D", 0, 0, u"半径Ｒ／直径Ｄ", u"(mm)", u"#####0", u"###,##0", 0,
         999999, false},
        {"blade count has no letter", u"N", 0, 0, u"羽根枚数", u"(枚)", u"#####0", u"###,##0", 0, 999999,
         false},
        {"quoted caption with unit", u"\"風速\"m/s", 0, 0, u"風速", u"(m/s)", u"#####0", u"###,##0", 0,
         999999, false},
        // The unit of a quoted label runs to the end: the range stays in it.
        {"quoted caption cut at tilde", u"\"比\"~1~9", 0, 0, u"比", u"(~1~9)", u"#####0", u"###,##0", 1, 9,
         true},
        {"selection list", u"形状;丸;角;", 0, 0, u"形状", u"", u"#####0", u"###,##0", 0, 999999, false},
        {"empty label", u"", 0, 0, u"", u"", u"#####0", u"###,##0", 0, 999999, false},
    };
    FakeLabelProject project;
    for (const LabelCase &c : cases) {
        project.pressureUnit = c.pressureUnit;
        project.lengthUnit = c.lengthUnit;
        const QString label = QString::fromUtf16(c.label);
        EXPECT_EQ(GetKoumokuMei(label), QString::fromUtf16(c.caption)) << c.name;
        EXPECT_EQ(GetTani(label, c.lengthUnit != 0, true), QString::fromUtf16(c.unit)) << c.name;
        EXPECT_EQ(GetKoumokuFormat(label, false), QString::fromUtf16(c.format)) << c.name;
        EXPECT_EQ(GetKoumokuFormat(label, true), QString::fromUtf16(c.groupedFormat)) << c.name;
        double minimum = -7, maximum = -7;
        EXPECT_EQ(Get_NyuuryokuHani(label, 1, minimum, maximum), c.explicitRange) << c.name;
        EXPECT_DOUBLE_EQ(minimum, c.minimum) << c.name;
        EXPECT_DOUBLE_EQ(maximum, c.maximum) << c.name;
    }
}

TEST(GetTani, GivesTheBareUnitWithoutParenthesesAndNoneForAnEmptyOne)
{
    FakeLabelProject project;
    EXPECT_EQ(GetTani(QStringLiteral("Q"), false, false), QStringLiteral("m3/h"));
    EXPECT_EQ(GetTani(QStringLiteral("\"x\""), false, true), QString());
    EXPECT_EQ(GetTani(QStringLiteral("\"x"), false, true), QString());
}

TEST(GetKigou, FindsTheFirstSymbolPastMarkersAndRaisesWithoutOne)
{
    EXPECT_EQ(GetKigou(QStringLiteral("Q")), QStringLiteral("Q"));
    EXPECT_EQ(GetKigou(QStringLiteral("*-W+H")), QStringLiteral("W"));
    EXPECT_EQ(GetKigou(QStringLiteral("\"x\"θ")), QStringLiteral("θ"));
    for (const QString &label : {QString(), QStringLiteral("*#~1~2"), QStringLiteral("q")}) {
        try {
            GetKigou(label);
            ADD_FAILURE() << "no error for " << label.toStdString();
        } catch (const VbError &e) {
            EXPECT_EQ(e.number(), 5);
        }
    }
}

TEST(GetSentakuText, GivesTheChosenOptionOrALineFeed)
{
    FakeLabelProject project;
    const QString label = QStringLiteral("形状;丸!1;角;楕円");
    project.setValue(1, 1, 0, 2, 1);
    project.setValue(1, 2, 0, 2, 0);
    project.setValue(1, 3, 0, 2, 2); // "楕円" follows the last ";": no option
    EXPECT_EQ(GetSentakuText(1, 1, 0, 2, label), QStringLiteral("角"));
    EXPECT_EQ(GetSentakuText(1, 2, 0, 2, label), QStringLiteral("丸"));
    EXPECT_EQ(GetSentakuText(1, 3, 0, 2, label), QStringLiteral("\n"));
    EXPECT_EQ(GetSentakuText(1, 4, 0, 2, label), QStringLiteral("\n")); // -1, not entered
}

// Catches the print items printing a zero where the row's type has no item
// for the value (or leaving one blank that it has).
TEST(HasLinkedItem, FindsItemsThatStandForTheRowsOwnValues)
{
    FakeLabelProject project;
    project.setLabels(5, {QStringLiteral("Q-"), QStringLiteral("D+"), QStringLiteral("管"),
                          QStringLiteral("形;a;b;"), QStringLiteral("W"), QStringLiteral("H+")});
    project.setLabels(6, {QStringLiteral("Q"), QStringLiteral("D"), QStringLiteral("長")});
    project.setLabels(7, {QStringLiteral("\\Q"), QStringLiteral("+*")});
    project.setRow(1, 1, 5);
    project.setRow(1, 2, 6);
    project.setRow(1, 3, 7);
    project.setRow(1, 4, 0);
    project.setRow(1, 5, 201);
    struct Case
    {
        int32_t M;
        const char16_t *symbol;
        bool expected;
    };
    const Case cases[] = {
        {1, u"Q", true}, {1, u"D", true},  {1, u"管", true}, {1, u"W", false},
        {1, u"H", true}, {2, u"Q", false}, {2, u"D", false}, {2, u"管", false},
        {3, u"Q", true}, {3, u"D", false}, {4, u"Q", false}, {5, u"Q", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HasLinkedItem(1, c.M, QString::fromUtf16(c.symbol)), c.expected)
            << "row " << c.M << " symbol " << QString::fromUtf16(c.symbol).toStdString();

    // An item blanked by the row's choices takes no part.
    project.blanked = [](int32_t, int32_t, int32_t j, int32_t i) { return j == 0 && i == 2; };
    EXPECT_FALSE(HasLinkedItem(1, 1, QStringLiteral("管")));
}

TEST(Check_Kakudo, NeedsAPositiveAngleOnlyWhereTheTypeHasAnAngleItem)
{
    FakeLabelProject project;
    project.setLabels(3, {QStringLiteral("D"), QStringLiteral("R"), QStringLiteral("θ;x;y;"), QString(),
                          QStringLiteral("Q"), QStringLiteral("θ~0~180")});
    project.setLabels(4, {QStringLiteral("D")});
    project.setValue(1, 1, 1, 1, 45);
    project.setValue(1, 2, 1, 1, 0);
    EXPECT_TRUE(Check_Kakudo(1, 1, 3));
    EXPECT_FALSE(Check_Kakudo(1, 2, 3));
    EXPECT_FALSE(Check_Kakudo(1, 3, 3)); // -1, not entered
    EXPECT_TRUE(Check_Kakudo(1, 3, 4));
}

// The helpers find an item where the calculation finds it: a choice list
// names a symbol only whole (its choice texts hold letters), ";" finds the
// first choice list, a symbol is trimmed, and the first match wins.
TEST(Get_NyuuryokuKoumokuIchi, FindsTheFirstLabelNamingTheSymbol)
{
    FakeLabelProject project;
    project.setLabels(1, {QStringLiteral("種類;W;H;"), QStringLiteral("W1"), QStringLiteral("H1"),
                          QStringLiteral("W2"), QStringLiteral("H2")});
    const struct
    {
        QString symbol;
        int32_t j, i;
    } cases[] = {
        {QStringLiteral("H"), 0, 2},  // in "H1", not the list's choice text
        {QStringLiteral("W2"), 0, 3}, // numbered symbols exactly
        {QStringLiteral(";"), 0, 0},  // the first choice list
        {QStringLiteral(" H2 "), 1, 0},
        {QStringLiteral("種類;W;H;"), 0, 0}, // a list label whole
        {QStringLiteral("D"), -1, -1},
    };
    for (const auto &c : cases) {
        int32_t j = 9, i = 9;
        Get_NyuuryokuKoumokuIchi(1, c.symbol, j, i);
        EXPECT_EQ(j, c.j) << c.symbol.toStdString();
        EXPECT_EQ(i, c.i) << c.symbol.toStdString();
    }
}

// No installed project is a programmer error, recovered as "no such item"
// rather than as the coordinates the caller happened to pass in.
TEST(Get_NyuuryokuKoumokuIchi, WithoutAProjectIsASoftAssertAndFindsNothing)
{
    testsupport::SoftAsserts asserts;
    int32_t j = 2, i = 3;
    Get_NyuuryokuKoumokuIchi(1, QStringLiteral("θ"), j, i);
    EXPECT_EQ(j, -1);
    EXPECT_EQ(i, -1);
    EXPECT_EQ(asserts.conditions().size(), 1);
}

TEST(Check_AspectHi, WarnsOnlyAboveThePermittedRatio)
{
    FakeLabelProject project;
    project.aspectRatio = 4;
    EXPECT_EQ(Check_AspectHi(400, 100), QString());
    EXPECT_EQ(Check_AspectHi(100, 400), QString());
    EXPECT_EQ(Check_AspectHi(500, 100),
              QStringLiteral("アスペクト比が許容範囲(4.0)を超えています。\r現在のアスペクト比： 5.0"));
    EXPECT_EQ(Check_AspectHi(0, 100), QString());
    EXPECT_EQ(Check_AspectHi(100, 100), QString());
}

// Start-up installs the adapter over the open document; while no document
// is open it answers as no project.
TEST(LabelHelpers, WithoutAnOpenProjectUseThePascalAndMetreUnits)
{
    clsBukkenData *noDocument = nullptr;
    LabelProjectOf<clsBukkenData> adapter(noDocument);
    setLabelProject(&adapter);
    EXPECT_EQ(GetTani(QStringLiteral("抵"), false, false), QStringLiteral("Pa"));
    EXPECT_EQ(GetKoumokuFormat(QStringLiteral("管"), true), QStringLiteral("##0.000"));
    EXPECT_FALSE(HasLinkedItem(1, 1, QStringLiteral("Q")));
    EXPECT_EQ(GetSentakuText(1, 1, 0, 0, QStringLiteral("a;b;")), QStringLiteral("\n"));
    setLabelProject(nullptr);
}

// Without this, a helper used before start-up installed the project would
// answer quietly as with no project, hiding the missing start-up step.
TEST(LabelHelpers, AHelperCalledBeforeAProjectIsInstalledIsAProgrammerError)
{
    testsupport::SoftAsserts asserts;
    EXPECT_EQ(GetTani(QStringLiteral("抵"), false, false), QStringLiteral("Pa"));
    ASSERT_FALSE(asserts.conditions().isEmpty());
    EXPECT_EQ(asserts.conditions().first(), QStringLiteral("project"));
}

} // namespace
