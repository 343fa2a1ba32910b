// The fitting dialog as the row calculator, driven hidden as the rest of the
// program drives it: SetMeisai, ReturnValue, Kakutei.
#include "fitting/FittingProject.h"
#include "grid/modPublic_Controls.h"

namespace fittingtest {
namespace {

// Without this, a hidden commit would store nothing or the wrong cells: the
// round duct's entries become its inputs, air volume, diameter, length and
// velocity, and the dialog never becomes visible.
TEST_F(FittingTest, HiddenCommitStoresTheRowsInputsSizesAndVelocity)
{
    frmKyokubuTeikouSettei &d = dialog();
    d.SetMeisai(1, 1, 7, true, QString());
    EXPECT_FALSE(d.ReturnValue()) << "the entries are still empty";
    d.txtNyuuryokuchi[0]->setText(QStringLiteral("3,600"));
    d.txtNyuuryokuchi[1]->setText(QStringLiteral("400"));
    d.txtNyuuryokuchi[4]->setText(QStringLiteral("10000"));
    d.Kakutei();

    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(B->KyokubuTeikouBangou(1, 1), 7);
    EXPECT_EQ(B->KyokubuTeikouMeisyou(1, 1), QStringLiteral("丸ダクト"));
    EXPECT_EQ(input(1, 1, 0), 3600);
    EXPECT_EQ(input(1, 1, 1), 400);
    EXPECT_EQ(input(1, 1, 4), 10000);
    EXPECT_EQ(input(1, 1, 2), 0) << "a cell the type does not use stores 0";
    EXPECT_EQ(B->Fuuryou(1, 1), 3600);
    EXPECT_EQ(B->DakutoSunpou_Cyokkei(1, 1), 400);
    EXPECT_EQ(B->DakutoSunpou_Haba(1, 1), -1);
    EXPECT_EQ(B->Kancyou(1, 1), 10000);
    EXPECT_EQ(B->Fuusoku(1, 1), 7.96);

    // Loading the row again shows what was stored, and it is complete.
    d.SetMeisai(1, 1, 7, true, QString());
    EXPECT_TRUE(d.ReturnValue());
    EXPECT_EQ(shown(0), QStringLiteral("3,600"));
}

struct ShownCase
{
    const char *name;
    int32_t pressureUnit;
    int32_t lengthUnit;
    int32_t No;
    int cell;
    double value;
    QString shown;
};

// The layout is how the row calculator reads a row back: a stored Pa or mm
// value must come back in the unit the user types, or the next commit would
// convert it a second time.
TEST_F(FittingTest, StoredValuesAreShownInTheProjectsUnits)
{
    const std::vector<ShownCase> cases = {
        {"Pa as stored", 0, 1, 8, 1, 98.1, QStringLiteral("98.10")},
        {"mmH2O divided by 9.81", 1, 1, 8, 1, 98.1, QStringLiteral("10.00")},
        {"the system's unit resistance in mmH2O", 1, 1, 8, 2, 19.62, QStringLiteral("2.0")},
        {"mm as stored", 0, 1, 7, 4, 1500, QStringLiteral("1,500")},
        {"m divided by 1000", 0, 0, 7, 4, 1500, QStringLiteral("1.500")},
    };
    for (const ShownCase &c : cases) {
        SCOPED_TRACE(c.name);
        B->setAturyokuTaniBangou(c.pressureUnit);
        B->setKancyouTaniBangou(c.lengthUnit);
        B->DeleteMeisai(1, 1);
        B->setKyokubuTeikouBangou(1, 1, c.No);
        B->setKyokubuTeikouNyuuryokuchi(1, 1, c.cell / 4, c.cell % 4, c.value);
        dialog().SetMeisai(1, 1, c.No, true, QString());
        EXPECT_EQ(shown(c.cell), c.shown);
    }
}

// ---- user kinds, types outside the lists -----------------------------------------------

// Without this, a user kind's row would keep stale inputs or a velocity, its
// resistance would not reach the kind (so the next row of the kind would not
// start with it), or the resistance box would claim Pa in a mmH2O project.
TEST_F(FittingTest, UserKindStoresItsResistanceInTheRowAndTheKind)
{
    frmKyokubuTeikouSettei &d = dialog();
    d.SetMeisai(1, 1, 201, true, QString());
    EXPECT_TRUE(d.userBoxesShown());
    EXPECT_EQ(d.txt抵抗->text().trimmed(), QStringLiteral("120.00"))
        << "a new row starts with the kind's resistance";
    EXPECT_FALSE(d.ReturnValue()) << "no air volume yet";
    d.Kakutei();
    EXPECT_EQ(B->KyokubuTeikouBangou(1, 1), 201);
    EXPECT_EQ(B->Fuuryou(1, 1), -1);
    EXPECT_EQ(B->Fuusoku(1, 1), 0);
    EXPECT_EQ(B->Teikou(1, 1), 120);
    EXPECT_EQ(input(1, 1, 0), 0);

    B->setAturyokuTaniBangou(1);
    d.SetMeisai(1, 2, 201, true, QString());
    EXPECT_EQ(d.lbl抵抗単位->text(), QStringLiteral("mmH2O"));
    d.txt風量->setText(QStringLiteral("2,500"));
    d.txt抵抗->setText(QStringLiteral("10"));
    d.Kakutei();
    EXPECT_EQ(B->Fuuryou(1, 2), 2500);
    EXPECT_EQ(B->Teikou(1, 2), 98.1);
    EXPECT_EQ(B->KikiTeikou(201), 98.1);

    d.SetMeisai(1, 3, 201, true, QString());
    EXPECT_EQ(d.txt抵抗->text().trimmed(), QStringLiteral("10.00"));
    EXPECT_EQ(d.txt風量->text().trimmed(), QStringLiteral("2,500")) << "the air volume of the previous row";
    EXPECT_TRUE(d.ReturnValue());
}

// Without this, recalculating a row of a drawing-only type while the main
// window is shown would find no type in the lists and commit nothing (or an
// empty row); a number that is no type at all still selects nothing.
TEST_F(FittingTest, HiddenCalculatorCommitsRowsOfEveryTypeItIsGiven)
{
    FakeMainWindow main;
    const fitting::ScopedMainWindowLink link(&main);
    frmKyokubuTeikouSettei &d = dialog();

    B->setKyokubuTeikouBangou(1, 1, 6);
    for (const bool free : {false, true}) {
        SCOPED_TRACE(free ? "free category" : "fixed category");
        d.SetMeisai(1, 1, 6, free, QString());
        EXPECT_EQ(d.SelectedSyurui(), 6);
        d.txtNyuuryokuchi[0]->setText(QStringLiteral("1200"));
        d.txtNyuuryokuchi[1]->setText(QStringLiteral("300"));
        d.txtNyuuryokuchi[2]->setText(QStringLiteral("200"));
        d.Kakutei();
        EXPECT_EQ(B->KyokubuTeikouBangou(1, 1), 6);
        EXPECT_EQ(input(1, 1, 0), 1200);
        EXPECT_EQ(input(1, 1, 1), 300);
    }

    // The drawing-only type is not offered to the user in the lists.
    d.SetMeisai(1, 2, 0, true, QString());
    EXPECT_LT(modPublic::FindItemData(d.cmbMeisyou, 6), 0);

    for (const int32_t No : {150, 250}) {
        SCOPED_TRACE(No);
        d.SetMeisai(1, 2, No, true, QString());
        EXPECT_EQ(d.SelectedSyurui(), 0);
        EXPECT_FALSE(d.ReturnValue());
        d.Kakutei();
        EXPECT_FALSE(B->MeisaiUmu(1, 2)) << "nothing is committed without a type";
    }
}

// Without this, loading a row of a fixed category could offer types of other
// categories, and a free row would not see every category and the user kinds.
TEST_F(FittingTest, CategoryListFollowsTheRowsTypeOrTheCallersList)
{
    frmKyokubuTeikouSettei &d = dialog();
    auto categories = [&] {
        QStringList ids;
        for (int i = 0; i < d.cmbBunruiSentaku->count(); ++i)
            ids << d.cmbBunruiSentaku->itemData(i).toString();
        return ids.join(QLatin1Char(','));
    };
    d.SetMeisai(1, 1, 7, false, QString());
    EXPECT_EQ(categories(), QStringLiteral("1"));
    EXPECT_EQ(d.SelectedSyurui(), 7);
    d.SetMeisai(1, 1, 0, true, QString());
    EXPECT_EQ(categories(), QStringLiteral("0,1,2,3,4,6,7,8,9,10,11,12,13,14,15,16,17,18,19,22"))
        << "the drawing-only class 5 is left out";
    d.SetMeisai(1, 1, 12, true, QStringLiteral("2,22"));
    EXPECT_EQ(categories(), QStringLiteral("2,22"));
    EXPECT_EQ(d.SelectedSyurui(), 12);
}

struct NumberCase
{
    const char *name;
    bool free;        // the row's category is free
    QString list;     // the caller's category list
    QString typed;    // what the user types into the type-number box
    int32_t category; // item data of the selected category, -1 for none
    int32_t type;     // the selected type, 0 for none
};

// Each row would catch a type-number box that selects a type outside the
// row's fixed category, or fails to switch a free row to the category that
// lists the typed number.
TEST_F(FittingTest, TypedTypeNumberSwitchesAFreeCategoryButNotAFixedOne)
{
    commit(1, 1, 7, {{0, QStringLiteral("3600")}, {1, QStringLiteral("400")}});
    const std::vector<NumberCase> cases = {
        {"free: a type of another class switches to 全種類", true, QString(), QStringLiteral("12"), 0, 12},
        {"free: a user kind switches to the user kinds", true, QString(), QStringLiteral("201"), 22, 201},
        {"free without 全種類 in the list: no category, every type", true, QStringLiteral("1,2"),
         QStringLiteral("9"), -1, 9},
        {"free: a number that is no type selects nothing", true, QString(), QStringLiteral("99"), 0, 0},
        {"fixed: a type of another class selects nothing", false, QString(), QStringLiteral("12"), 1, 0},
        {"fixed: a user kind selects nothing", false, QString(), QStringLiteral("201"), 1, 0},
        {"fixed: a type of the row's class is selected", false, QString(), QStringLiteral("14"), 1, 14},
    };
    for (const NumberCase &c : cases) {
        SCOPED_TRACE(c.name);
        frmKyokubuTeikouSettei &d = dialog();
        d.SetMeisai(1, 1, 7, c.free, c.list);
        d.txtBangouNyuuryoku->setText(c.typed);
        d.txtBangouNyuuryoku_LostFocus();
        EXPECT_EQ(d.cmbBunruiSentaku->currentIndex() < 0 ? -1
                                                         : modPublic::GetComboItemData(d.cmbBunruiSentaku),
                  c.category);
        EXPECT_EQ(d.SelectedSyurui(), c.type);
        EXPECT_EQ(d.txtBangouNyuuryoku->text(), c.type != 0 ? QString::number(c.type) : QString());
    }
}

// Without this, choosing a category would offer a type that does not fit
// the duct the previous row ends with.
TEST_F(FittingTest, ChosenCategoryOffersATypeThatFitsThePreviousRowsOutlet)
{
    frmKyokubuTeikouSettei &d = dialog();
    for (const auto &[previous, offered] : std::vector<std::pair<int32_t, int32_t>>{{14, 2}, {7, 1}}) {
        SCOPED_TRACE(previous);
        B->DeleteMeisai(1, 1);
        commit(1, 1, previous, {{0, QStringLiteral("3600")}});
        d.SetMeisai(1, 2, 0, true, QString());
        d.cmbBunruiSentaku->setCurrentIndex(modPublic::FindItemData(d.cmbBunruiSentaku, 1));
        d.cmbBunruiSentaku_Click();
        EXPECT_EQ(d.SelectedSyurui(), offered);
    }
}

} // namespace
} // namespace fittingtest
