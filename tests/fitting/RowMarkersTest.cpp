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

} // namespace
} // namespace fittingtest
