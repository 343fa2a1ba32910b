// Every number the detail grid shows is readable: the widest value of each
// numeric column is shown whole in the installed font, in both length and
// both pressure units, and the widened columns still all fit in the window
// at its designed size.
#include "shell/MainWindowFixture.h"

#include "common/ShownWhole.h"
#include "grid/KeitouMeisaiRules.h"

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

// The widest value each column accepts or computes, written as the row
// display writes it: a column too narrow for it shows "#####" instead.
TEST_F(MainWindowTest, theWidestValueOfEveryNumericColumnIsShownWhole)
{
    openProject();
    for (const UnitCase &u : kUnits) {
        SCOPED_TRACE(u.name);
        showUnits(form, b, u);
        // Pressures in the unit shown: the largest Pa value gives the
        // widest text in either unit.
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
             {"unit resistance", TaniTeikou, rules::TaniTeikouText(999.99 * pa, false, p)},
             {"duct length", C::Kancyou, rules::KancyouText(999999, false, u.lengthUnit)},
             {"resistance", C::Teikou, rules::TeikouText(9999.99 * pa, p)},
             {"air-handling unit", C::Teikou, rules::KuuchoukiTeikouText(9999.9 * pa, p)},
             {"section subtotal", C::TeikouKei, rules::TeikouKeiText(99999.99 * pa, p)}});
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

// At the designed window size the grid needs no horizontal scrolling: the
// remarks column, the last, ends inside the grid in both unit settings
// (the mmH2O headings widen their columns too), and the text columns that
// made room still hold a few characters.
TEST_F(MainWindowTest, atTheDesignedSizeEveryColumnIsInView)
{
    openProject();
    form->resize(kDesignedSize);
    for (const UnitCase &u : kUnits) {
        SCOPED_TRACE(u.name);
        showUnits(form, b, u);
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->view()->horizontalScrollBar()->maximum(), 0);
        int32_t x = 0, y = 0, w = 0, h = 0;
        ASSERT_TRUE(grid->GetCellPos(C::Bikou, 1, x, y, w, h));
        EXPECT_LE(x + w, grid->view()->viewport()->mapTo(grid, QPoint(grid->view()->viewport()->width(), 0)).x());
        EXPECT_GE(w, 600 / 15) << "remarks";
        EXPECT_GE(grid->ColWidth(C::Name), 1500) << "type name";
    }
}

} // namespace
