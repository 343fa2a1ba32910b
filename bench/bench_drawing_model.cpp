// Speed of the drawing model on a drawing of the editor's size, without the
// editor's window and paint: saving and loading 5,000 objects (ducts, bends,
// branch points, terminals and labels) as the editor does when the user
// switches systems, hit-testing one point against 10,000 objects as every
// mouse move over the drawing does, and deleting a selection of 1,000
// objects with its repairs, as the eraser does. bench_drawing_editor
// measures the switch through the window.
//
//   build/bench/bench_drawing_model
#include "BenchProject.h"

#include "drawing/model/modCanvas.h"
#include "platform/ui/AnswerScript.h"
#include "platform/ui/MsgBox.h"
#include "project/clsBukkenData.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace modCanvas;

namespace {

constexpr int16_t K = 1;

// The editor's host without its window: the label texts and the row work of
// the editing code cost nothing here.
class BenchHost : public CanvasHost
{
public:
    clsBukkenData &Bukken() override { return *project; }
    int16_t CurrentKeitou() override { return K; }
    void MakeSunpouText(int16_t, int16_t) override {}
    void ChangeMeisaiHaichi() override {}
    void CenterDuctSunpou(int16_t) override {}
    int16_t DeleteObjectSunpou(int16_t kind, int16_t id) override
    {
        for (const ObjSunpou &s : gSunpou)
            if (s.TargetSyurui == kind && s.TargetObjectID == id) {
                const int16_t label = s.ObjectID;
                DeleteObject(Syurui::Sunpou, label);
                return label;
            }
        return 0;
    }
    void ResetChamberMeisai(int16_t, int16_t, int16_t) override {}
    void SetObjectMeisaiSyurui(int16_t, int16_t) override {}
    void SetKukanMeisai(int16_t) override {}

    clsBukkenData *project = nullptr;
};

struct Bench
{
    WorkingCopy copy{builtMasterPath()};
    std::unique_ptr<clsBukkenData> project = std::make_unique<clsBukkenData>();
    BenchHost host;

    Bench()
    {
        project->OpenDatabase(copy.path);
        project->RebuildCaches();
        project->EnsureKeitou(K);
        host.project = project.get();
        SetHost(&host);
    }
    ~Bench() { SetHost(nullptr); }
};

float X(int16_t c)
{
    return GetGridZahyou(QStringLiteral("X"), c, true);
}
float Y(int16_t r)
{
    return GetGridZahyou(QStringLiteral("Y"), r, true);
}

// `units` tees spread over the page: per tee two run ducts and a branch
// duct, a branch point, a bend at the branch's far end with a duct on to an
// outlet, and a label on each duct; 11 objects and 6 rows each. The rows are
// created when `withRows`.
void buildDrawing(clsBukkenData &b, int32_t units, bool withRows)
{
    ResetCanvasState();
    GridLineCnt = 150;
    SetPaperLayout();
    int16_t row = FirstParkedMeisai;
    auto newRow = [&] {
        if (withRows)
            b.EnsureMeisai(K, row, QString(), QString());
        MeisaiBangouList.Append(row);
        return row++;
    };
    auto duct = [&](int16_t c1, int16_t r1, int16_t c2, int16_t r2) {
        ObjDuct &d = gDuct.Append();
        d.ObjectID = gDuct.UBound();
        d.X1 = X(c1), d.Y1 = Y(r1), d.X2 = X(c2), d.Y2 = Y(r2);
        d.MeisaiBangou = newRow();
        ObjSunpou &s = gSunpou.Append();
        s.ObjectID = gSunpou.UBound();
        s.X1 = (d.X1 + d.X2) / 2, s.Y1 = (d.Y1 + d.Y2) / 2, s.X2 = s.X1 + 20, s.Y2 = s.Y1;
        s.TargetSyurui = Syurui::Duct;
        s.TargetObjectID = d.ObjectID;
    };
    for (int32_t u = 0; u < units; ++u) {
        const auto c = int16_t(4 + (u % 35) * 4);
        const auto r = int16_t(4 + (u / 35) * 12);
        duct(c, r, c, int16_t(r + 4));
        duct(c, int16_t(r + 4), c, int16_t(r + 8));
        duct(c, int16_t(r + 4), int16_t(c + 2), int16_t(r + 6));
        ObjBunki &j = gBunki.Append();
        j.ObjectID = gBunki.UBound();
        j.GridX = c, j.GridY = int16_t(r + 4);
        j.MeisaiBangou = newRow();
        ObjMagari &bend = gMagari.Append();
        bend.ObjectID = gMagari.UBound();
        bend.GridX = int16_t(c + 2), bend.GridY = int16_t(r + 6);
        bend.MeisaiBangou = newRow();
        duct(int16_t(c + 2), int16_t(r + 6), int16_t(c + 2), int16_t(r + 10));
        ObjTerminal &t = gFukidashiguchi.Append();
        t.ObjectID = gFukidashiguchi.UBound();
        t.GridX = int16_t(c + 2), t.GridY = int16_t(r + 10);
        t.X1 = X(t.GridX) - 5, t.Y1 = Y(t.GridY), t.X2 = X(t.GridX) + 5, t.Y2 = Y(t.GridY) + 8;
        t.MeisaiBangou = newRow();
    }
}

// The objects of the drawing `units` tees make (see buildDrawing).
constexpr int32_t objectsOf(int32_t units)
{
    return units * 11;
}

// Stops the benchmark unless system K's stored drawing loads back whole.
void checkStored(benchmark::State &state, int32_t objects)
{
    ResetCanvasState();
    LoadAisomeZu(K, true);
    if (GetObjectCount() != objects)
        state.SkipWithError("the saved drawing does not load back whole");
}

void BM_SaveDrawingOf5000Objects(benchmark::State &state)
{
    Bench bench;
    buildDrawing(*bench.project, 455, false);
    for (auto _ : state) {
        state.PauseTiming();
        bench.project->WriteAisomeZu(K, {}, 0);
        state.ResumeTiming();
        SaveAisomeZu(K, true);
    }
    state.counters["objects"] = GetObjectCount();
    checkStored(state, objectsOf(455));
}
BENCHMARK(BM_SaveDrawingOf5000Objects)->Unit(benchmark::kMillisecond)->Iterations(5);

// The save when the system changes without edits: nothing is rewritten.
void BM_SaveUnchangedDrawingOf5000Objects(benchmark::State &state)
{
    Bench bench;
    buildDrawing(*bench.project, 455, false);
    SaveAisomeZu(K, true);
    for (auto _ : state)
        SaveAisomeZu(K, true);
    checkStored(state, objectsOf(455));
}
BENCHMARK(BM_SaveUnchangedDrawingOf5000Objects)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadDrawingOf5000Objects(benchmark::State &state)
{
    Bench bench;
    buildDrawing(*bench.project, 455, true);
    SaveAisomeZu(K, true);
    for (auto _ : state)
        LoadAisomeZu(K, true);
    state.counters["objects"] = GetObjectCount();
    if (GetObjectCount() != objectsOf(455))
        state.SkipWithError("the drawing was not loaded whole");
}
BENCHMARK(BM_LoadDrawingOf5000Objects)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HitTestOnePointAgainst10000Objects(benchmark::State &state)
{
    Bench bench;
    buildDrawing(*bench.project, 910, false);
    VbArray<HitObject> hits;
    for (auto _ : state) {
        GetHitObjects(0, 8, 8, 8, 8, hits);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["objects"] = GetObjectCount();
    state.counters["hits"] = hits.UBound();
    if (hits.UBound() < 1)
        state.SkipWithError("the point hit no object");
}
BENCHMARK(BM_HitTestOnePointAgainst10000Objects)->Unit(benchmark::kMicrosecond);

// The eraser over 1,000 objects of the 5,000: the run ducts and branch
// ducts of 333 tees with a bend each, after the user confirmed.
void BM_DeleteSelectionOf1000Objects(benchmark::State &state)
{
    Bench bench;
    ui::script::install();
    int32_t selected = 0;
    int32_t left = 0;
    for (auto _ : state) {
        state.PauseTiming();
        buildDrawing(*bench.project, 455, true);
        selected = 0;
        for (int16_t i = 1; i <= gDuct.UBound() && selected < 1000; ++i)
            if (i % 4 != 0) {
                gDuct[i].Selected = true;
                ++selected;
            }
        ui::script::expect(ui::Answer::msgBox(ui::vbYes));
        state.ResumeTiming();
        DeleteSelectObject();
        state.PauseTiming();
        left = GetObjectCount();
        state.ResumeTiming();
    }
    const bool answered = ui::script::remaining().empty();
    ui::script::uninstall();
    state.counters["selected"] = selected;
    state.counters["objects_left"] = left;
    if (!answered)
        state.SkipWithError("the eraser asked nothing");
    else if (left > objectsOf(455) - selected)
        state.SkipWithError("the selection was not deleted");
}
BENCHMARK(BM_DeleteSelectionOf1000Objects)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runCoreBenchmarks(argc, argv);
}
