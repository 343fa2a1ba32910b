// A type number pasted or typed into a row of a table project: the row keeps
// a duct material only when its new type asks for one, so that what the
// project holds of the row is what the grid shows of it.
#include "MainWindowFixture.h"

#include <QClipboard>
#include <QGuiApplication>

#include <functional>

namespace {

using namespace shelltest;

// Without this, a duct row given the type of a rectangular bend kept its
// duct material in the project while the grid showed none for the bend
// (its material cell locked and empty); pasting a bend row's text over the
// cells of a duct row made such a row as well.
TEST_F(FourDuctRowsTest, ARowGivenATypeWithoutAMaterialKeepsNone)
{
    const struct
    {
        const char *how;
        int32_t row;
        std::function<void(int32_t M)> give;
    } ways[] = {
        {"typed", 1, [this](int32_t M) { enterType(M, QStringLiteral("5")); }},
        {"pasted into the type cell", 2,
         [this](int32_t M) {
             QGuiApplication::clipboard()->setText(QStringLiteral("5"));
             clickCell(C::Fuuryou, M);
             clickCell(C::Type, M);
             key(Qt::Key_V, Qt::ControlModifier);
         }},
        {"a bend row's text pasted over the row's cells", 3,
         [this](int32_t M) {
             QGuiApplication::clipboard()->setText(QStringLiteral(
                 "\t\t\t5\t長方形ベンド\t\t2,000\t4.96\t\t400\t300\t14.81\t0.25\t\t\t3.70\t\t\r\n"));
             clickCell(C::Fuuryou, M);
             grid->SetSelection(1, M, 18, M);
             key(Qt::Key_V, Qt::ControlModifier);
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        const int32_t M = way.row;
        ASSERT_NE(b->DakutoZaishituBangou(1, M), 0) << "the duct row holds a material";
        way.give(M);
        ASSERT_EQ(b->KyokubuTeikouBangou(1, M), 5);
        EXPECT_EQ(cell(C::Material, M), QString());
        EXPECT_EQ(b->DakutoZaishituBangou(1, M), 0);
        EXPECT_EQ(b->DakutoZaishituMeisyou(1, M), QString());
    }
    EXPECT_EQ(b->DakutoZaishituMeisyou(1, 4), b->ZaishituMeisyou(1)) << "the duct row keeps its material";
}

} // namespace
