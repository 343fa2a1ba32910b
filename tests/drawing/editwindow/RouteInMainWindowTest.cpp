// The route search seen from the main window: after the route command on a
// drawn system, the system's rows in the detail grid are the route's objects
// in flow order, typed, with their section letters; data typed into them is
// calculated and summed by section.
#include "drawing/edit/EditFixture.h"
#include "shell/MainWindowFixture.h"

#include "calc/RowCommit.h"
#include "fitting/frmKyokubuTeikouSettei_DataCheck.h"

#include <algorithm>
#include <map>

using namespace modCanvas;
using namespace modEditObject;
namespace C = shelltest::C;

namespace {

class RouteInTheMainWindow : public shelltest::MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        openProject();
        ResetCanvasState();
        SetPaperLayout();
        host.Project = b;
        host.Keitou = 1;
        SetHost(&host);
    }
    void TearDown() override
    {
        SetHost(nullptr);
        ResetCanvasState();
        MainWindowTest::TearDown();
    }

    edittest::TestHost host;
};

} // namespace

TEST_F(RouteInTheMainWindow, TheRoutesRowsAreTheSystemsRowsTypedCalculatedAndSummedBySection)
{
    using namespace edittest;
    // Inlet, duct, branch, duct into the unit's left face, duct out of its
    // right face, outlet; a stub off the branch.
    unit(20, 20);
    duct(13, 27, 16, 24);
    branch(16, 24);
    duct(16, 24, 19, 21);
    duct(21, 21, 24, 24);
    duct(16, 24, 16, 28);
    inlet(13, 27);
    outlet(24, 24);

    // The route command, then the drawing saved (which writes the letters).
    SearchKeiro(1);
    HaichiKukanKigouAuto();
    CheckTogireDuct();
    SetKukanMeisai(1);
    form->ZentaiKoushin();

    // Three sections: inlet to branch (A-B), on to the unit's top (B-C), on
    // to the outlet (C-D). The grid names a section on its first row.
    const char *sections[7] = {"AB", "AB", "AB", "BC", "BC", "CD", "CD"};
    const char *shown[7] = {"AB", "", "", "BC", "", "CD", ""};
    for (int32_t M = 1; M <= 7; ++M) {
        SCOPED_TRACE(M);
        const int32_t type = b->KyokubuTeikouBangou(1, M);
        EXPECT_GT(type, 0);
        EXPECT_EQ(cell(C::Type, M), QString::number(type));
        EXPECT_EQ(cell(C::Name, M), b->SyuruiMeisyou(type));
        EXPECT_EQ(b->KukanStart(1, M) + b->KukanEnd(1, M), QString::fromLatin1(sections[M - 1]));
        EXPECT_EQ(cell(C::KukanStart, M) + cell(C::KukanEnd, M), QString::fromLatin1(shown[M - 1]));
    }
    EXPECT_EQ(cell(C::Type, 8), QString()) << "the stub's row stays parked";

    // The three duct rows take their data in the grid and are calculated.
    for (int32_t M : {2, 4, 6}) {
        enter(C::Fuuryou, M, QStringLiteral("1000"));
        enter(C::Haba, M, QStringLiteral("300"));
        enter(C::Takasa, M, QStringLiteral("200"));
        enter(C::Kancyou, M, QStringLiteral("10"));
        EXPECT_FALSE(cell(C::Teikou, M).isEmpty()) << M;
        EXPECT_GT(b->Teikou(1, M), 0) << M;
    }
    // Each section's subtotal stands on its first row; the system's total
    // sums them.
    double total = 0;
    for (int32_t first : {1, 4, 6}) {
        const int32_t end = first == 1 ? 3 : first == 4 ? 5 : 7;
        double sum = 0;
        for (int32_t M = first; M <= end; ++M) {
            sum += std::max(0.0, b->Teikou(1, M)); // -1: not calculable
            EXPECT_EQ(cell(C::TeikouKei, M).isEmpty(), M != first) << M;
        }
        EXPECT_NEAR(b->TeikouKei(1, first), sum, 1e-9) << first;
        EXPECT_EQ(cell(C::TeikouKei, first).trimmed(), QString::number(sum, 'f', 2)) << first;
        total += sum;
    }
    EXPECT_NEAR(b->KeitouTeikouKei(1), total, 1e-9);
}

// A drawing whose unit and ducts were given their data and whose bend and
// outlet were not: after the route search the bend's and the outlet's rows
// hold no input and the zeros a new row is made with. The grid showed the
// bend's coefficient and resistance as "0.00", a row calculated without
// loss; every value of both rows is blank now, the ducts show theirs, and the
// data check names both rows as not filled in.
TEST_F(RouteInTheMainWindow, RowsOfObjectsNeverGivenTheirDataAreBlankAndNamedByTheDataCheck)
{
    using namespace edittest;
    unit(20, 20);
    duct(16, 24, 19, 21); // into the unit's left face
    duct(21, 21, 24, 24); // out of its right face
    bend(24, 24);
    SetObjectMeisaiSyurui(Syurui::Magari, gMagari.UBound()); // as the duct tool types the bend it makes
    duct(24, 24, 24, 28);
    inlet(16, 24);
    outlet(24, 28);

    // The data edit of the unit and the ducts, committed as the fitting
    // dialog commits them.
    const auto give = [&](int32_t M, const std::map<int, QString> &texts) {
        RowCommit::RowInput input = RowCommit::StoredInput(*b, 1, M);
        ASSERT_TRUE(input.typeChosen);
        for (const auto &[item, text] : texts)
            input.cells[size_t(item)].text = text;
        RowCommit::Commit(*b, 1, M, input);
    };
    give(gKuuchouki[1].MeisaiBangou, {{0, QStringLiteral("1000")}, {8, QStringLiteral("200")}});
    for (int16_t d = 1; d <= gDuct.UBound(); ++d)
        give(gDuct[d].MeisaiBangou, {{0, QStringLiteral("1000")}, {1, QStringLiteral("300")},
                                     {2, QStringLiteral("200")}, {8, QStringLiteral("5")}});

    SearchKeiro(1);
    HaichiKukanKigouAuto();
    CheckTogireDuct();
    SetKukanMeisai(1);
    form->ZentaiKoushin();

    const int32_t bendRow = gMagari[1].MeisaiBangou;
    const int32_t outletRow = gFukidashiguchi[1].MeisaiBangou;
    for (int32_t M : {bendRow, outletRow}) {
        SCOPED_TRACE(M);
        ASSERT_GE(M, 1);
        ASSERT_LE(M, 300) << "on the route";
        EXPECT_NE(cell(C::Type, M), QString());
        for (int32_t col : {C::Fuuryou, C::Fuusoku, C::Cyokkei, C::Haba, C::Takasa, C::Douatu, C::Keisuu,
                            C::Kancyou, C::Teikou})
            EXPECT_EQ(cell(col, M), QString()) << col;
        EXPECT_TRUE(DataCheck::CheckMeisai(*b, 1, M).contains(QStringLiteral("が入力されていません。")))
            << DataCheck::CheckMeisai(*b, 1, M).toStdString();
    }
    for (int16_t d = 1; d <= gDuct.UBound(); ++d) {
        const int32_t M = gDuct[d].MeisaiBangou;
        SCOPED_TRACE(M);
        EXPECT_EQ(cell(C::Fuuryou, M), QStringLiteral("1,000"));
        EXPECT_NE(cell(C::Fuusoku, M), QString());
        EXPECT_NE(cell(C::Teikou, M), QString());
    }
}
