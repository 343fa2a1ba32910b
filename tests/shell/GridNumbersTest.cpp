// Every number the detail grid shows is readable: the widest value of each
// numeric column is shown whole in the installed font, in both length and
// both pressure units; the text columns keep their designed widths, and the
// remarks take the room a wide window has to spare.
#include "shell/MainWindowFixture.h"

#include "common/ShownWhole.h"
#include "grid/KeitouMeisaiRules.h"

#include <QHeaderView>
#include <QScrollBar>

namespace {

using namespace shelltest;
using frmMainGrid::Col::TaniTeikou;
namespace rules = frmMainGrid;

struct UnitCase
{
    const char *name;
    int32_t lengthUnit;
    int32_t pressureUnit;
};
const UnitCase kUnits[] = {{"m and Pa", 0, 0}, {"mm and mmH2O", 1, 1}};

// The window's designed size, 15360 × 10500 twips.
const QSize kDesignedSize(1024, 700);

void showUnits(frmMain *form, clsBukkenData *b, const UnitCase &u)
{
    b->setKancyouTaniBangou(u.lengthUnit);
    b->setAturyokuTaniBangou(u.pressureUnit);
    form->Hyouji_TaniMidasi(false);
}

// The widest value each column accepts or computes, written into row 1 as
// the row display writes it: a column too narrow for it shows "#####".
void expectEveryNumberWhole(spread::Spread *grid, const UnitCase &u)
{
    // Pressures in the unit shown: the largest Pa value gives the widest
    // text in either unit.
    const int32_t p = u.pressureUnit;
    const double pa = p == 0 ? 1.0 : 9.81;
    gridtest::expectShownWhole(
        grid, 1,
        {{"type number", C::Type, QStringLiteral("300")},
         {"air volume", C::Fuuryou, rules::SizeText(999999)},
         {"velocity", C::Fuusoku, rules::FuusokuText(999.99)},
         {"diameter", C::Cyokkei, rules::SizeText(999999)},
         {"width", C::Haba, rules::SizeText(999999)},
         {"height", C::Takasa, rules::SizeText(999999)},
         {"dynamic pressure", C::Douatu, rules::DouatuText(9999.99 * pa, p)},
         {"coefficient", C::Keisuu, rules::KeisuuText(true, 9999.99)},
         {"negative coefficient", C::Keisuu, rules::KeisuuText(true, -999.99)},
         {"unit resistance", TaniTeikou, rules::TaniTeikouText(999.99 * pa, false, p)},
         {"duct length", C::Kancyou, rules::KancyouText(999999, false, u.lengthUnit)},
         {"resistance", C::Teikou, rules::TeikouText(9999.99 * pa, p)},
         {"air-handling unit", C::Teikou, rules::KuuchoukiTeikouText(9999.9 * pa, p)},
         {"section subtotal", C::TeikouKei, rules::TeikouKeiText(99999.99 * pa, p)}});
}

// The widest value of every numeric column is shown whole in both unit
// settings.
TEST_F(MainWindowTest, theWidestValueOfEveryNumericColumnIsShownWhole)
{
    openProject();
    for (const UnitCase &u : kUnits) {
        SCOPED_TRACE(u.name);
        showUnits(form, b, u);
        expectEveryNumberWhole(grid, u);
    }
}

// The values that showed as "#####" in the designed widths: lengths of
// 10.5, 12.5 and 100 m and air volumes of five digits, typed as the user
// does and shown by the grid's own row display.
TEST_F(MainWindowTest, typedLengthsAndAirVolumesAreShownWhole)
{
    openProject();
    const struct
    {
        QString volume, length, shownVolume, shownLength;
    } rows[] = {
        {QStringLiteral("12000"), QStringLiteral("10.5"), QStringLiteral("12,000"), QStringLiteral("10.500")},
        {QStringLiteral("8500"), QStringLiteral("12.5"), QStringLiteral("8,500"), QStringLiteral("12.500")},
        {QStringLiteral("99999"), QStringLiteral("100"), QStringLiteral("99,999"), QStringLiteral("100.000")},
    };
    int32_t M = 0;
    for (const auto &r : rows) {
        typeDuctRow(++M, r.volume, QStringLiteral("1000"), QStringLiteral("800"), r.length);
        EXPECT_EQ(grid->ShownText(C::Fuuryou, M).toStdString(), r.shownVolume.toStdString());
        EXPECT_EQ(grid->ShownText(C::Kancyou, M).toStdString(), r.shownLength.toStdString());
    }
}

// The right edge of the grid's column area, in grid coordinates.
int viewRight(spread::Spread *grid)
{
    QWidget *viewport = grid->view()->viewport();
    return viewport->mapTo(grid, QPoint(viewport->width(), 0)).x();
}

// The right edge of the last column (remarks), in grid coordinates, with
// the grid scrolled to its last column.
int remarksRight(spread::Spread *grid)
{
    grid->setLeftCol(C::Bikou);
    QCoreApplication::processEvents();
    int32_t x = 0, y = 0, w = 0, h = 0;
    EXPECT_TRUE(grid->GetCellPos(C::Bikou, 1, x, y, w, h));
    grid->setLeftCol(1);
    return x + w;
}

// The type names and the remarks keep at least their designed widths (2625
// and 2235 twips) while every number stays whole, in both unit settings:
// at the window's designed size the grid scrolls sideways to show them,
// and in a maximised window the remarks take the room right of the other
// columns instead of leaving it empty. They were cut to 1500 and 600 twips
// to spare the scrolling, and a wide window stayed empty on the right.
TEST_F(MainWindowTest, theTextColumnsKeepTheirWidthsAndTheRemarksFillAWideWindow)
{
    const struct
    {
        const char *name;
        QSize size;
        bool scrolls; // the columns are wider than the window
    } sizes[] = {{"designed size", kDesignedSize, true}, {"maximised", QSize(1600, 1000), false}};
    openProject();
    for (const auto &size : sizes) {
        form->resize(size.size);
        QCoreApplication::processEvents();
        for (const UnitCase &u : kUnits) {
            SCOPED_TRACE(std::string(size.name) + ", " + u.name);
            showUnits(form, b, u);
            QCoreApplication::processEvents();
            expectEveryNumberWhole(grid, u);
            EXPECT_GE(grid->ColWidth(C::Name), 2625) << "type name";
            EXPECT_GE(grid->ColWidth(C::Bikou), 2235) << "remarks";
            EXPECT_EQ(grid->view()->horizontalScrollBar()->maximum() > 0, size.scrolls);
            if (size.scrolls) {
                EXPECT_EQ(grid->ColWidth(C::Bikou), 2235) << "no room to spare";
            } else {
                EXPECT_GT(grid->ColWidth(C::Bikou), 2235) << "the spare room";
                EXPECT_EQ(remarksRight(grid), viewRight(grid)) << "nothing empty right of the remarks";
            }
        }
    }
}

// A column's width dragged by the user stays for the session: a change of
// the units (which fits the unit columns to their headings) keeps it, and
// the remarks give up or take the room it gained or lost. The type name
// went back to its fitted width on every unit change.
TEST_F(MainWindowTest, aDraggedColumnWidthStaysAcrossAUnitChange)
{
    openProject();
    form->resize(1600, 1000);
    QCoreApplication::processEvents();
    QHeaderView *header = grid->view()->horizontalHeader();
    // The user drags the type name wider and the dynamic pressure narrower
    // than its unit needs.
    header->resizeSection(C::Name - 1, 3600 / 15);
    header->resizeSection(C::Douatu - 1, 600 / 15);
    QCoreApplication::processEvents();
    ASSERT_EQ(grid->ColWidth(C::Name), 3600);
    for (const UnitCase &u : {kUnits[1], kUnits[0], kUnits[1]}) {
        SCOPED_TRACE(u.name);
        showUnits(form, b, u);
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->ColWidth(C::Name), 3600);
        EXPECT_EQ(grid->ColWidth(C::Douatu), 600);
        EXPECT_GE(grid->ColWidth(C::Bikou), 2235);
        EXPECT_EQ(remarksRight(grid), viewRight(grid));
    }
}

// A unit column widened for "[mmH2O]" (or "[mm]") is back at its designed
// width once its unit is Pa (or m) again, and the remarks take back the
// room: it stayed wide for the rest of the session.
TEST_F(MainWindowTest, aUnitColumnWidenedForItsUnitNarrowsAgainWithTheShorterUnit)
{
    openProject();
    form->resize(1600, 1000);
    QCoreApplication::processEvents();
    const int32_t unitColumns[] = {C::Kancyou, C::Douatu, C::Teikou, C::TeikouKei};
    const auto widths = [&] {
        std::vector<int32_t> w;
        for (const int32_t col : unitColumns)
            w.push_back(grid->ColWidth(col));
        return w;
    };
    showUnits(form, b, kUnits[0]);
    const std::vector<int32_t> designed = widths();
    showUnits(form, b, kUnits[1]);
    const std::vector<int32_t> widened = widths();
    ASSERT_NE(widened, designed) << "no unit column was widened: the test shows nothing";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        showUnits(form, b, kUnits[0]);
        QCoreApplication::processEvents();
        EXPECT_EQ(widths(), designed);
        EXPECT_EQ(remarksRight(grid), viewRight(grid));
        showUnits(form, b, kUnits[1]);
        EXPECT_EQ(widths(), widened);
    }
}

} // namespace
