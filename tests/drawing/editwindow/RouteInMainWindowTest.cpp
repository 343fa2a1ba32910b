// The route search seen from the main window: after the route command on a
// drawn system, the system's rows in the detail grid are the route's objects
// in flow order, typed, with their section letters; data typed into them is
// calculated and summed by section.
#include "drawing/edit/EditFixture.h"
#include "shell/MainWindowFixture.h"

#include <algorithm>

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
