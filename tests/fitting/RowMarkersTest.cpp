// How the row calculator fills and commits cells by the markers of their
// labels: values from the previous row ("-"), defaults ("#"), copies ("$"),
// derived read-only items ("*", "="), values passed on ("+"); the generated
// remark, and the duct material a new row takes.
#include "fitting/FittingProject.h"

namespace fittingtest {
namespace {

struct LayoutCase
{
    const char *name;
    int32_t M;                    // the row loaded (row 1 holds a round duct of 3600 m3/h, 400 mm)
    int32_t No;                   // its type
    std::map<int, QString> typed; // entries typed after the load, before the refresh
    std::vector<std::pair<int, QString>> shown;
};

// Each row would catch a layout that fills a cell from the wrong source: the
// previous row's passed-on value, the label's default, a copy of an earlier
// cell, or the difference that a derived item shows.
TEST_F(FittingTest, NewRowsCellsStartFromPreviousRowDefaultsCopiesAndDerivedValues)
{
    commit(1, 1, 7, {{0, QStringLiteral("3600")}, {1, QStringLiteral("400")}, {4, QStringLiteral("5000")}});

    const std::vector<LayoutCase> cases = {
        {"a \"-\" item takes the previous row's passed-on value",
         2,
         7,
         {},
         {{0, QStringLiteral("3,600")}, {1, QStringLiteral("400")}, {4, QString()}}},
        {"on row 1 a \"-\" item without a default stays empty", 1, 10, {}, {{0, QString()}}},
        {"a default wins over the previous row, a copy takes the cell it names",
         2,
         10,
         {},
         {{0, QStringLiteral("3,600")}, {1, QStringLiteral("250")}, {2, QStringLiteral("250")}}},
        {"a derived item is the inlet minus the branch",
         2,
         9,
         {{1, QStringLiteral("1,000")}},
         {{0, QStringLiteral("3,600")}, {2, QStringLiteral("2600")}}},
        {"a derived item is empty while a source cell is empty", 2, 9, {}, {{2, QString()}}},
        {"a derived item with \"=\" takes the difference the other way round",
         2,
         13,
         {{0, QStringLiteral("3,000")}, {1, QStringLiteral("500")}},
         {{2, QStringLiteral("3500")}}},
        {"a read-only \"*-\" item shows the previous row's air volume",
         2,
         11,
         {},
         {{0, QStringLiteral("3,600")}}},
    };
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.name);
        frmKyokubuTeikouSettei &d = dialog();
        d.SetMeisai(1, c.M, c.No, true, QString());
        for (const auto &[cell, text] : c.typed)
            d.txtNyuuryokuchi[size_t(cell)]->setText(text);
        d.UpdateKeisanKoumoku();
        for (const auto &[cell, text] : c.shown)
            EXPECT_EQ(shown(cell), text) << "cell " << cell;
    }
}

// A row the drawing parked above the visible rows (its object is off the
// route) has no row before it on the air path: the row numbered just below
// it belongs to another object, or is the route's last row. Without this,
// row 302 started from row 301 and row 301 from row 300: their "-" items
// and a user kind's air volume showed another object's values, a "*-"
// item's commit stored its air volume and velocity, and a new duct row took
// its material.
TEST_F(FittingTest, AParkedRowTakesNothingFromTheRowNumberedBelowIt)
{
    const std::map<int, QString> other = {
        {0, QStringLiteral("7777")}, {1, QStringLiteral("888")}, {4, QStringLiteral("5000")}};
    commit(1, 300, 7, other);
    commit(1, 301, 7, other);
    B->setDakutoZaishituBangou(1, 301, 3);
    ASSERT_GT(B->Fuusoku(1, 301), 0);

    const std::vector<LayoutCase> cases = {
        {"\"-\" items start empty", 302, 7, {}, {{0, QString()}, {1, QString()}}},
        {"a read-only \"*-\" item starts empty", 302, 11, {}, {{0, QString()}}},
        {"the first parked row does not continue the route", 301, 12, {}, {{0, QString()}, {1, QString()}}},
    };
    frmKyokubuTeikouSettei &d = dialog();
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.name);
        d.SetMeisai(1, c.M, c.No, true, QString());
        d.UpdateKeisanKoumoku();
        for (const auto &[cell, text] : c.shown)
            EXPECT_EQ(shown(cell), text) << "cell " << cell;
        EXPECT_FALSE(d.ReturnValue()) << "nothing typed, nothing to close with";
    }
    d.SetMeisai(1, 302, 201, true, QString());
    EXPECT_EQ(d.txt風量->text().trimmed(), QString()) << "a user kind's air volume";

    commit(1, 302, 11, {{1, QStringLiteral("300")}});
    EXPECT_NE(B->Fuuryou(1, 302), 7777);
    EXPECT_NE(B->Fuusoku(1, 302), B->Fuusoku(1, 301));

    commit(1, 303, 7, {{0, QStringLiteral("1000")}, {1, QStringLiteral("200")}});
    EXPECT_EQ(B->DakutoZaishituBangou(1, 303), 1) << "the first material, as on row 1";
}

// Without this, a derived or taken-over item would be editable or would not
// reach the row: the read-only cells are drawn boxes, hold whole numbers, and
// the commit stores them and passes the outlet on as the row's air volume.
TEST_F(FittingTest, ReadOnlyItemsAreDrawnAndTheirValuesCommitted)
{
    commit(1, 1, 7, {{0, QStringLiteral("3600")}, {1, QStringLiteral("400")}, {4, QStringLiteral("5000")}});
    frmKyokubuTeikouSettei &d = dialog();

    d.SetMeisai(1, 2, 9, true, QString());
    EXPECT_FALSE(d.ReturnValue()) << "the branch volume is missing";
    EXPECT_TRUE(d.readOnlyDrawn(2));
    EXPECT_FALSE(d.entryShown(2));
    d.txtNyuuryokuchi[1]->setText(QStringLiteral("1000"));
    d.txtNyuuryokuchi[3]->setText(QStringLiteral("350"));
    d.UpdateKeisanKoumoku();
    d.Kakutei();
    EXPECT_EQ(input(1, 2, 0), 3600);
    EXPECT_EQ(input(1, 2, 2), 2600);
    EXPECT_EQ(B->Fuuryou(1, 2), 2600) << "the derived outlet is what the row passes on";
    EXPECT_EQ(B->DakutoSunpou_Cyokkei(1, 2), 350);

    // A fitting that takes the previous row over stores its air volume and
    // keeps its velocity; the read-only cell holds the taken-over value.
    commit(1, 3, 11, {{1, QStringLiteral("300")}});
    EXPECT_EQ(input(1, 3, 0), 2600);
    EXPECT_EQ(B->Fuuryou(1, 3), 0) << "the type has no item with Q and \"+\"";
    EXPECT_EQ(B->Fuusoku(1, 3), B->Fuusoku(1, 2));
    EXPECT_EQ(B->DakutoSunpou_Cyokkei(1, 3), 300);

    // On row 1 there is nothing to take over: the velocity stays 0 and the
    // taken-over item stores 0.
    B->setKeitouMei(2, QStringLiteral("系統2"));
    commit(2, 1, 11, {{1, QStringLiteral("300")}});
    EXPECT_EQ(B->Fuusoku(2, 1), 0);
    EXPECT_EQ(input(2, 1, 0), 0);
}

// Without this, a recommit would wipe what the user wrote after the
// generated remark, or keep a remark whose radius no longer holds.
TEST_F(FittingTest, GeneratedRemarkKeepsTheUsersWordsAfterIt)
{
    const std::map<int, QString> bend = {{0, QStringLiteral("3600")},
                                         {1, QStringLiteral("400")},
                                         {2, QStringLiteral("200")},
                                         {3, QStringLiteral("90")}};
    commit(1, 1, 12, bend);
    EXPECT_EQ(B->Bikou(1, 1), QStringLiteral("R=200mm, θ=90ﾟ"));

    B->setBikou(1, 1, QStringLiteral("R=200mm, θ=90ﾟ 天井内"));
    commit(1, 1, 12, bend);
    EXPECT_EQ(B->Bikou(1, 1), QStringLiteral("R=200mm, θ=90ﾟ 天井内"));

    std::map<int, QString> wider = bend;
    wider[2] = QStringLiteral("300");
    commit(1, 1, 12, wider);
    EXPECT_EQ(B->Bikou(1, 1), QStringLiteral("R=300mm, θ=90ﾟ"));

    // A type that generates no remark leaves the stored one alone.
    B->setBikou(1, 1, QStringLiteral("メモ"));
    commit(1, 1, 7, {{0, QStringLiteral("3600")}, {1, QStringLiteral("400")}, {4, QStringLiteral("1000")}});
    EXPECT_EQ(B->Bikou(1, 1), QStringLiteral("メモ"));
}

// Without this, a new duct row would start without a material, or with one
// from a row whose class carries none.
TEST_F(FittingTest, NewDuctRowTakesTheMaterialOfTheNearestPreviousDuctRow)
{
    const std::map<int, QString> duct = {{0, QStringLiteral("3600")}, {1, QStringLiteral("400")}};
    commit(1, 1, 7, duct);
    EXPECT_EQ(B->DakutoZaishituBangou(1, 1), 1) << "no previous row: material 1";
    B->setDakutoZaishituBangou(1, 1, 3);
    commit(1, 2, 8, {{0, QStringLiteral("3600")}, {1, QStringLiteral("10")}});
    EXPECT_EQ(B->DakutoZaishituBangou(1, 2), 0) << "a device carries no material";
    commit(1, 3, 12, duct);
    EXPECT_EQ(B->DakutoZaishituBangou(1, 3), 3);
    EXPECT_EQ(B->DakutoZaishituMeisyou(1, 3), QStringLiteral("硬質塩化ビニル"));

    // A recommit of the same type keeps a material the user changed.
    B->setDakutoZaishituBangou(1, 3, 2);
    commit(1, 3, 12, duct);
    EXPECT_EQ(B->DakutoZaishituBangou(1, 3), 2);
}

struct VelocityCase
{
    const char *name;
    int32_t No;
    bool outletSide; // the project takes contraction velocities on the outlet side
    std::map<int, QString> entries;
    double velocity;
    QString remark;
};

// Each row would catch a velocity taken from the wrong air volume or size:
// "-" sizes for this row, "+" ones for classes 12 and 13 and for a
// contraction on the outlet side, none at all for class 19.
TEST_F(FittingTest, VelocityUsesTheAirVolumeAndSizeTheClassPrescribes)
{
    const std::map<int, QString> contraction = {
        {0, QStringLiteral("3600")}, {1, QStringLiteral("400")}, {2, QStringLiteral("300")}};
    const std::map<int, QString> branch = {{0, QStringLiteral("3600")},
                                           {1, QStringLiteral("400")},
                                           {2, QStringLiteral("1800")},
                                           {3, QStringLiteral("300")}};
    const std::vector<VelocityCase> cases = {
        {"a contraction uses its inlet size", 15, false, contraction, 7.96, QString()},
        {"a contraction on the outlet side uses its outlet size", 15, true, contraction, 14.15,
         QStringLiteral("出口側風速")},
        {"an ordinary branch uses its \"-\" air volume and size", 17, false, branch, 7.96, QString()},
        {"class 12 uses the passed-on air volume and size", 16, false, branch, 7.07, QString()},
        {"class 19 has no velocity",
         18,
         false,
         {{0, QStringLiteral("3600")}, {1, QStringLiteral("400")}},
         0,
         QString()},
        {"a zero air volume has no velocity",
         7,
         false,
         {{0, QStringLiteral("0")}, {1, QStringLiteral("400")}},
         -1,
         QString()},
        {"an empty air volume has no velocity", 7, false, {{1, QStringLiteral("400")}}, -1, QString()},
        {"no size at all keeps the velocity 0", 7, false, {{0, QStringLiteral("3600")}}, 0, QString()},
    };
    for (const VelocityCase &c : cases) {
        SCOPED_TRACE(c.name);
        B->setSyukusyouCalcFuusokuKubun(c.outletSide ? 1 : 0);
        B->DeleteMeisai(1, 1);
        commit(1, 1, c.No, c.entries);
        EXPECT_EQ(B->Fuusoku(1, 1), c.velocity);
        EXPECT_EQ(B->Bikou(1, 1), c.remark);
    }

    // Switching the option off takes the word out of the remark again.
    B->setSyukusyouCalcFuusokuKubun(1);
    B->DeleteMeisai(1, 1);
    commit(1, 1, 15, contraction);
    B->setBikou(1, 1, QStringLiteral("出口側風速、天井内"));
    B->setSyukusyouCalcFuusokuKubun(0);
    commit(1, 1, 15, contraction);
    EXPECT_EQ(B->Bikou(1, 1), QStringLiteral("天井内"));
}

// Without this, a cell that the chosen list item switches off would still
// be required and stored; the master's damper hides cells 5 and 6 with its
// second item.
TEST_F(FittingTest, ListItemThatSwitchesCellsOffHidesThemAndStoresZero)
{
    frmKyokubuTeikouSettei &d = dialog();
    d.SetMeisai(1, 1, 5, true, QString());
    EXPECT_TRUE(d.listShown(0));
    EXPECT_EQ(d.cmbNyuuryokuchi[0]->count(), 2);
    EXPECT_TRUE(d.entryShown(5));
    d.cmbNyuuryokuchi[0]->setCurrentIndex(1);
    d.txtNyuuryokuchi[4]->setText(QStringLiteral("1000"));
    d.txtNyuuryokuchi[5]->setText(QStringLiteral("300"));
    d.Kakutei();
    EXPECT_EQ(input(1, 1, 0), 1);
    EXPECT_EQ(input(1, 1, 4), 1000);
    EXPECT_EQ(input(1, 1, 5), 0);
    EXPECT_EQ(input(1, 1, 6), 0);

    d.SetMeisai(1, 1, 5, true, QString());
    EXPECT_EQ(d.cmbNyuuryokuchi[0]->currentIndex(), 1);
    EXPECT_FALSE(d.entryShown(5));
    EXPECT_FALSE(d.captionShown(6));
    EXPECT_TRUE(d.ReturnValue()) << "the switched-off cells are not required";

    // A choice made in the window shows and hides the cells at once.
    d.cmbNyuuryokuchi[0]->setCurrentIndex(0);
    d.cmbNyuuryokuchi_Click(0);
    EXPECT_TRUE(d.entryShown(5));
    EXPECT_FALSE(d.cmdClose->isEnabled()) << "width and height are required again";
}

// Without this, a vane count could be typed for a straight bend, or stay
// locked once an angle is entered.
TEST_F(FittingTest, VaneCountAppliesOnlyWithAnAngle)
{
    frmKyokubuTeikouSettei &d = dialog();
    d.SetMeisai(1, 1, 19, true, QString());
    EXPECT_TRUE(d.readOnlyDrawn(3));
    EXPECT_FALSE(d.entryShown(3));
    d.txtNyuuryokuchi[2]->setText(QStringLiteral("45"));
    EXPECT_TRUE(d.entryShown(3));
    d.txtNyuuryokuchi[3]->setText(QStringLiteral("2"));
    d.txtNyuuryokuchi[2]->setText(QStringLiteral("0"));
    EXPECT_TRUE(d.readOnlyDrawn(3));
}

struct ReloadCase
{
    const char *name;
    int32_t storedType;
    std::map<int, QString> storedEntries;
    int32_t loadedType;
    std::vector<std::pair<int, QString>> shown;
};

// Each row would catch a layout that shows values belonging to the row's
// old type, or a default where the row has a value of its own.
TEST_F(FittingTest, ReloadShowsStoredValuesOnlyForTheRowsOwnType)
{
    commit(1, 1, 7, {{0, QStringLiteral("3600")}, {1, QStringLiteral("400")}, {4, QStringLiteral("1000")}});
    const std::vector<ReloadCase> cases = {
        {"the same type shows its stored values and not its default",
         10,
         {{0, QStringLiteral("2000")}, {1, QStringLiteral("350")}, {2, QStringLiteral("300")}},
         10,
         {{0, QStringLiteral("2,000")}, {1, QStringLiteral("350")}, {2, QStringLiteral("300")}}},
        {"another type shows defaults and the previous row instead",
         7,
         {{0, QStringLiteral("2000")}, {1, QStringLiteral("350")}, {4, QStringLiteral("500")}},
         10,
         {{0, QStringLiteral("3,600")}, {1, QStringLiteral("250")}, {2, QStringLiteral("250")}}},
        {"a cell that was a list in the old type gets no value",
         5,
         {{4, QStringLiteral("2000")}, {5, QStringLiteral("300")}, {6, QStringLiteral("200")}},
         10,
         {{0, QString()}}},
        {"the system's unit resistance is shown whatever the type was",
         7,
         {{0, QStringLiteral("2000")}, {1, QStringLiteral("350")}},
         8,
         {{0, QStringLiteral("3,600")}, {2, QStringLiteral("35.5")}}},
    };
    B->setKuuchoukiTeikou(1, 35.5);
    for (const ReloadCase &c : cases) {
        SCOPED_TRACE(c.name);
        B->DeleteMeisai(1, 2);
        commit(1, 2, c.storedType, c.storedEntries);
        dialog().SetMeisai(1, 2, c.loadedType, true, QString());
        for (const auto &[cell, text] : c.shown)
            EXPECT_EQ(shown(cell), text) << "cell " << cell;
    }
}

} // namespace
} // namespace fittingtest
