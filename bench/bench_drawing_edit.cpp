// Speed of the editing code under the isometric editor, without the editor's
// window and paint. The route search as the editor's route command runs it: the
// previous route's rows parked, the walk from the inlet and the outlet over a
// route of 300 elements in a drawing that holds 2,000 more ducts off the
// route, the rows numbered along the route and the system's totals
// recalculated. And of two edits on such a drawing: a duct drawn so that it
// cuts a duct, and a box near the route's start changing its method, which
// re-lays the 300 rows behind it.
//
//   build/bench/bench_drawing_edit
#include "BenchProject.h"
#include "drawing/edit/LongRoute.h"

#include "calc/KeisanBukkenData.h"
#include "calc/modKeisan.h"
#include "drawing/edit/EditCanvasHost.h"
#include "drawing/edit/modEditObject.h"
#include "project/clsBukkenData.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace modCanvas;
using namespace modEditObject;

namespace {

constexpr int16_t K = 1;

// The editing host without the editor's window; label texts cost nothing here.
class BenchHost : public EditCanvasHost
{
public:
    void MakeSunpouText(int16_t, int16_t) override {}
};

using longroute::X;
using longroute::Y;

// The system of the route tests, and below it 2,000 short ducts that the
// route does not use.
void drawSystem(bool damper)
{
    longroute::draw(damper);
    for (int16_t c = 2; c < 102; ++c)
        for (int16_t k = 0; k < 20; ++k) {
            const int16_t r = int16_t(60 + 4 * k + ((c + 60) % 2));
            longroute::addDuct({c, r}, {c, int16_t(r + 2)});
        }
}

// The project, the editing host and the calculation for one benchmark.
struct Session
{
    Session() : project(std::make_unique<clsBukkenData>())
    {
        project->OpenDatabase(copy.path);
        project->RebuildCaches();
        project->EnsureKeitou(K);
        host.Project = project.get();
        host.Keitou = K;
        SetHost(&host);
        // A row's setters calculate the row, as in the program.
        modKeisan::InstallKeisan();
        keisan = std::make_unique<modKeisan::KeisanBukkenData>(*project);
        scope = std::make_unique<modKeisan::ProjectScope>(keisan.get());
        ResetCanvasState();
    }
    ~Session()
    {
        ResetCanvasState();
        scope.reset();
        SetHost(nullptr);
    }

    WorkingCopy copy{builtMasterPath()};
    std::unique_ptr<clsBukkenData> project;
    BenchHost host;
    std::unique_ptr<modKeisan::KeisanBukkenData> keisan;
    std::unique_ptr<modKeisan::ProjectScope> scope;
};

void BM_SearchKeiroWithoutWindow(benchmark::State &state)
{
    Session session;
    drawSystem(true);
    SearchKeiro(1);
    if (Keiro.UBound() != 300)
        state.SkipWithError("the drawing's route does not have 300 elements");
    for (auto _ : state)
        SearchKeiro(1);
    state.counters["route"] = Keiro.UBound();
    if (Keiro.UBound() != 300)
        state.SkipWithError("the search did not find the route");
}
BENCHMARK(BM_SearchKeiroWithoutWindow)->Unit(benchmark::kMillisecond);

// A duct drawn from an empty place to the inside of a duct off the route: the
// duct is cut, the new duct laid and a branch point made. The drawing is put
// back between iterations.
void BM_HaichiDuctSplitWithoutWindow(benchmark::State &state)
{
    Session session;
    drawSystem(true);
    SearchKeiro(1);
    const CanvasState before = State;
    for (auto _ : state) {
        // The duct (101, 61)-(101, 63) is cut at (101, 62).
        HaichiDuct(X(101), Y(62), X(103), Y(60));
        state.PauseTiming();
        if (gBunki.UBound() != 1 || gDuct.UBound() != before.gDuct.UBound() + 2)
            state.SkipWithError("the duct was not cut");
        State = before;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HaichiDuctSplitWithoutWindow)->Unit(benchmark::kMillisecond);

// A silencer box of two rows on the route's first bend, 296 rows behind it:
// the box changes to three rows (the rows behind move up, its third row is
// taken into the route, which then has 300 rows) and back (the third row
// parked, the rows behind move down), each as the data-edit tool does it.
void BM_RelayoutBoxMeisaiWithoutWindow(benchmark::State &state)
{
    Session session;
    session.project->setBoxCalcProcessSilentBox(1);
    drawSystem(false);
    const GridPoint bendPoint{gMagari[1].GridX, gMagari[1].GridY};
    HaichiSyouonBox(X(bendPoint.X), Y(bendPoint.Y), X(bendPoint.X), Y(bendPoint.Y));
    SearchKeiro(1);
    ObjMagari &box = gMagari[1];
    if (box.MagariSyurui != MagariSyurui::Box || gFukidashiguchi[1].MeisaiBangou != 299)
        state.SkipWithError("the route does not have 299 rows with a box at its start");
    int16_t most = 0;
    for (auto _ : state) {
        RelayoutBoxMeisai(Syurui::Magari, box.ObjectID, 1);
        box.BoxCalcProcessID = 2;
        most = gFukidashiguchi[1].MeisaiBangou;
        RelayoutBoxMeisai(Syurui::Magari, box.ObjectID, -1);
        box.BoxCalcProcessID = 1;
    }
    if (most != 300 || gFukidashiguchi[1].MeisaiBangou != 299)
        state.SkipWithError("the rows were not re-laid");
    state.counters["rows"] = most;
}
BENCHMARK(BM_RelayoutBoxMeisaiWithoutWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runCoreBenchmarks(argc, argv);
}
