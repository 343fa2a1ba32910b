// Long seeded sequences of ordinary editing steps (drawing ducts, placing
// terminals, fittings, boxes, chambers and the unit, erasing, routing,
// clearing the route, changing box methods, typing rows into the table,
// saving and reloading), with the whole drawing checked after every step and
// every row typed into the table looked for. A failing seed is cut down to
// the shortest sequence that still fails, which is printed step by step.
#include "EditFixture.h"

#include "drawing/model/DrawingConsistency.h"

#include <QElapsedTimer>

#include <functional>
#include <random>

using namespace modCanvas;
using namespace modEditObject;
using namespace edittest;

namespace {

enum class Op {
    Duct,
    Inlet,
    Outlet,
    Fitting,
    Fan,
    Elbow,
    InletChamber,
    Box,
    Unit,
    Chamber,
    EraseOne,
    EraseSome,
    Route,
    ClearRoute,
    Method,
    TypeRow,
    SaveReload,
    Restart,
};

struct Step
{
    Op op;
    uint32_t seed; // chooses the step's target in the drawing as it is then
};

// How often each step is drawn: ducts most, so that there is something to
// place on.
constexpr std::pair<Op, int> Weights[] = {
    {Op::Duct, 14},        {Op::Inlet, 3},      {Op::Outlet, 3},   {Op::Fitting, 5},    {Op::Fan, 1},
    {Op::Elbow, 2},        {Op::InletChamber, 3}, {Op::Box, 3},    {Op::Unit, 1},       {Op::Chamber, 2},
    {Op::EraseOne, 4},     {Op::EraseSome, 2},  {Op::Route, 4},    {Op::ClearRoute, 2}, {Op::Method, 3},
    {Op::TypeRow, 2},      {Op::SaveReload, 2},   {Op::Restart, 1},
};

std::vector<Step> makeSteps(uint32_t seed, int count)
{
    std::mt19937 rng(seed);
    int total = 0;
    for (const auto &w : Weights)
        total += w.second;
    std::vector<Step> steps;
    for (int n = 0; n < count; ++n) {
        int r = std::uniform_int_distribution<int>(0, total - 1)(rng);
        Op op = Op::Duct;
        for (const auto &w : Weights) {
            if (r < w.second) {
                op = w.first;
                break;
            }
            r -= w.second;
        }
        steps.push_back({op, uint32_t(rng())});
    }
    return steps;
}

// A routable system to start from: inlet, duct, bend, duct, branch, duct
// into the unit, duct out of it, outlet, and a stub.
void drawBaseSystem()
{
    unit(20, 20);
    duct(13, 31, 13, 27);
    bend(13, 27);
    duct(13, 27, 16, 24);
    branch(16, 24);
    duct(16, 24, 19, 21);
    duct(21, 21, 24, 24);
    duct(16, 24, 16, 28);
    inlet(13, 31);
    outlet(24, 24);
}

GridPoint gridOf(float x, float y)
{
    return ToGridPoint(x, y);
}

// Runs steps on the drawing of system 1 of the fixture's project and checks
// after each. The first fault ends the run.
class Runner
{
public:
    Runner(clsBukkenData &project, TestHost &host) : m_b(project), m_host(host) {}

    // The index of the step after which a fault was found (-1: none) and
    // what the fault was.
    int run(const std::vector<Step> &steps, QStringList *journal = nullptr)
    {
        for (size_t i = 0; i < steps.size(); ++i) {
            m_rng.seed(steps[i].seed);
            m_done.clear();
            try {
                perform(steps[i].op);
            } catch (const std::exception &e) {
                fault = QStringLiteral("an exception: ") + QString::fromUtf8(e.what());
            }
            m_host.log.clear();
            ClearSelected();
            if (journal)
                *journal << QStringLiteral("%1. %2").arg(i + 1).arg(m_done);
            if (fault.isEmpty())
                check();
            ++performed;
            if (!fault.isEmpty())
                return int(i);
        }
        return -1;
    }

    QString fault;
    int performed = 0;
    int routed = 0; // route searches that found a route

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    template <class T>
    T *pickOf(VbArray<T> &array)
    {
        return array.empty() ? nullptr : &array[pick(1, array.UBound())];
    }

    void did(const QString &what) { m_done = what; }

    void check()
    {
        const QStringList faults = canvastest::drawingFaults(&m_b, 1);
        if (!faults.isEmpty()) {
            fault = faults.join(QStringLiteral("; "));
            return;
        }
        for (const auto &[record, position] : m_typed) {
            bool found = false;
            const int32_t last = FirstParkedMeisai + MeisaiBangouList.UBound() + int32_t(m_typed.size()) + 8;
            for (int32_t M = 1; M <= last && !found; ++M)
                found = m_b.MeisaiRecNum(1, M) == record;
            if (!found) {
                fault = QStringLiteral("the row typed at %1 is lost").arg(position);
                return;
            }
        }
    }

    // A lattice point near the middle of the page (column and row of even sum).
    GridPoint point()
    {
        const int16_t c = int16_t(pick(10, 40));
        int16_t r = int16_t(pick(12, 44));
        if ((c + r) % 2 != 0)
            ++r;
        return {c, r};
    }

    void perform(Op op)
    {
        switch (op) {
        case Op::Duct: {
            // Mostly from the end of a duct, so that the ducts form networks.
            GridPoint a = point();
            if (const ObjDuct *d = pick(0, 7) ? pickOf(gDuct) : nullptr)
                a = pick(0, 1) ? gridOf(d->X1, d->Y1) : gridOf(d->X2, d->Y2);
            const int k = pick(1, 4) * (pick(0, 1) ? 1 : -1);
            GridPoint b = a;
            switch (pick(0, 2)) {
            case 0: b = {int16_t(a.X + k), int16_t(a.Y - k)}; break;
            case 1: b = {int16_t(a.X + k), int16_t(a.Y + k)}; break;
            default: b = {a.X, int16_t(a.Y + 2 * k)}; break;
            }
            GridPoint p1 = a, p2 = b;
            if (p2.X < p1.X || (p2.X == p1.X && p2.Y < p1.Y))
                std::swap(p1, p2);
            did(QStringLiteral("duct %1,%2-%3,%4").arg(p1.X).arg(p1.Y).arg(p2.X).arg(p2.Y));
            HaichiDuct(gx(p1.X), gy(p1.Y), gx(p2.X), gy(p2.Y));
            break;
        }
        case Op::Inlet:
        case Op::Outlet: {
            ObjDuct *d = pickOf(gDuct);
            if (!d)
                return;
            const GridPoint P = pick(0, 1) ? gridOf(d->X1, d->Y1) : gridOf(d->X2, d->Y2);
            did(QStringLiteral("%1 at %2,%3").arg(op == Op::Inlet ? u"inlet" : u"outlet").arg(P.X).arg(P.Y));
            if (op == Op::Inlet)
                HaichiSuikomiguchi(gx(P.X), gy(P.Y), gx(P.X), gy(P.Y));
            else
                HaichiFukidashiguchi(gx(P.X), gy(P.Y), gx(P.X), gy(P.Y));
            break;
        }
        case Op::Fitting:
        case Op::Fan: {
            ObjDuct *d = pickOf(gDuct);
            if (!d)
                return;
            const GridPoint a = gridOf(d->X1, d->Y1), b = gridOf(d->X2, d->Y2);
            const int n = a.X == b.X ? std::abs(b.Y - a.Y) / 2 : std::abs(b.X - a.X);
            if (n < 2)
                return;
            const int t = pick(1, n - 1);
            const GridPoint P = a.X == b.X ? GridPoint{a.X, int16_t(a.Y + (b.Y > a.Y ? 2 : -2) * t)}
                                           : GridPoint{int16_t(a.X + t), int16_t(a.Y + (b.Y > a.Y ? t : -t))};
            if (op == Op::Fan) {
                did(QStringLiteral("fan at %1,%2").arg(P.X).arg(P.Y));
                HaichiFan(gx(P.X), gy(P.Y), gx(P.X), gy(P.Y));
            } else {
                const int16_t syurui = int16_t(pick(0, 6));
                did(QStringLiteral("fitting %1 at %2,%3").arg(syurui).arg(P.X).arg(P.Y));
                HaichiKyokubuTeikou(syurui, gx(P.X), gy(P.Y), gx(P.X), gy(P.Y));
            }
            break;
        }
        case Op::Elbow:
        case Op::InletChamber:
        case Op::Box: {
            GridPoint P;
            if (op == Op::Box && pick(0, 1) && !gBunki.empty()) {
                const ObjBunki *o = pickOf(gBunki);
                P = {o->GridX, o->GridY};
            } else if (const ObjMagari *o = pickOf(gMagari)) {
                P = {o->GridX, o->GridY};
            } else {
                return;
            }
            static const char16_t *names[] = {u"elbow", u"inlet chamber", u"box"};
            did(QStringLiteral("%1 at %2,%3").arg(names[int(op) - int(Op::Elbow)]).arg(P.X).arg(P.Y));
            if (op == Op::Elbow)
                HaichiSyouonElbow(gx(P.X), gy(P.Y), gx(P.X), gy(P.Y));
            else if (op == Op::InletChamber)
                HaichiSuikomiguchiChamber(gx(P.X), gy(P.Y), gx(P.X), gy(P.Y));
            else
                HaichiSyouonBox(gx(P.X), gy(P.Y), gx(P.X), gy(P.Y));
            break;
        }
        case Op::Unit:
        case Op::Chamber: {
            GridPoint P = point();
            if ((P.X - P.Y) % 2 != 0)
                ++P.Y;
            did(QStringLiteral("%1 at %2,%3").arg(op == Op::Unit ? u"unit" : u"chamber").arg(P.X).arg(P.Y));
            if (op == Op::Unit)
                HaichiKuuchouki(P.X, P.Y);
            else
                HaichiChamber(P.X, P.Y);
            break;
        }
        case Op::EraseOne:
        case Op::EraseSome: {
            QStringList erased;
            for (int n = op == Op::EraseOne ? 1 : pick(2, 3); n > 0; --n) {
                const int16_t kind = int16_t(pick(Syurui::First, Syurui::Last));
                if (kind == Syurui::Kousa)
                    continue;
                ForKind(kind, [&](auto &array) {
                    if (auto *o = pickOf(array)) {
                        o->Selected = true;
                        erased << QStringLiteral("%1:%2").arg(kind).arg(o->ObjectID);
                    }
                });
            }
            if (erased.isEmpty())
                return;
            did(QStringLiteral("erase ") + erased.join(QLatin1Char(' ')));
            ui::script::expect(ui::Answer::msgBox(ui::vbYes, QStringLiteral("選択したデータを削除します。")));
            DeleteSelectObject();
            break;
        }
        case Op::Route:
            did(QStringLiteral("route"));
            SearchKeiro(0);
            if (!Keiro.empty()) {
                ++routed;
                HaichiKukanKigouAuto();
                CheckTogireDuct();
            }
            break;
        case Op::ClearRoute:
            did(QStringLiteral("clear the route"));
            ClearKeiro();
            break;
        case Op::Method: {
            std::vector<std::pair<int16_t, int16_t>> boxes; // kind, index
            for (int16_t i = 1; i <= gChamber.UBound(); ++i)
                boxes.push_back({Syurui::Chamber, i});
            for (int16_t i = 1; i <= gMagari.UBound(); ++i)
                if (CarriesBoxRows(gMagari[i]))
                    boxes.push_back({Syurui::Magari, i});
            for (int16_t i = 1; i <= gBunki.UBound(); ++i)
                if (CarriesBoxRows(gBunki[i]))
                    boxes.push_back({Syurui::Bunki, i});
            if (boxes.empty())
                return;
            const auto [kind, index] = boxes[size_t(pick(0, int(boxes.size()) - 1))];
            const int16_t method = int16_t(pick(0, 2));
            // As the chamber dialog's 閉じる does it.
            auto change = [&](auto &o) {
                did(QStringLiteral("method %1 for %2:%3").arg(method).arg(kind).arg(o.ObjectID));
                if (method != o.BoxCalcProcessID)
                    RelayoutBoxMeisai(kind, o.ObjectID, int16_t(method - o.BoxCalcProcessID));
                o.BoxCalcProcessID = method;
                SetObjectMeisaiSyurui(kind, index);
            };
            if (kind == Syurui::Chamber)
                change(gChamber[index]);
            else if (kind == Syurui::Magari)
                change(gMagari[index]);
            else
                change(gBunki[index]);
            break;
        }
        case Op::TypeRow: {
            int16_t M = 1;
            while (M <= 300 && m_b.MeisaiRecNum(1, M) != 0)
                ++M;
            if (M > 300)
                return;
            did(QStringLiteral("type a row at %1").arg(M));
            m_b.EnsureMeisai(1, M, QString(), QString());
            m_b.setKyokubuTeikouBangou(1, M, 2);
            m_typed.push_back({m_b.MeisaiRecNum(1, M), M});
            break;
        }
        case Op::Restart:
            // Everything erased at once, and the system drawn again.
            did(QStringLiteral("erase everything and draw the system again"));
            for (int16_t kind = Syurui::First; kind <= Syurui::Last; ++kind)
                ForKind(kind, [](auto &array) {
                    for (auto &o : array)
                        o.Selected = true;
                });
            ui::script::expect(ui::Answer::msgBox(ui::vbYes, QStringLiteral("選択したデータを削除します。")));
            DeleteSelectObject();
            ClearSelected();
            drawBaseSystem();
            break;
        case Op::SaveReload:
            did(QStringLiteral("save and reload"));
            if (!SaveAisomeZu(1, false))
                fault = QStringLiteral("the drawing could not be saved");
            else
                LoadAisomeZu(1, false);
            break;
        }
    }

    clsBukkenData &m_b;
    TestHost &m_host;
    std::mt19937 m_rng;
    QString m_done;
    std::vector<std::pair<int32_t, int16_t>> m_typed; // record, where typed
};

class RandomEditTest : public EditTest
{
protected:
    // Runs the steps on a fresh project and drawing; the failing step's
    // index, or -1.
    int runFresh(const std::vector<Step> &steps, QString *fault = nullptr, QStringList *journal = nullptr,
                 int *performed = nullptr, int *routed = nullptr)
    {
        TearDown();
        SetUp();
        drawBaseSystem();
        // Warnings and refusals are answered with their default button;
        // only the erase question is answered Yes, step by step.
        ui::ScriptGuard script([](const QString &) {});
        Runner runner(*project, host);
        const int failed = runner.run(steps, journal);
        if (fault)
            *fault = runner.fault;
        if (performed)
            *performed = runner.performed;
        if (routed)
            *routed = runner.routed;
        return failed;
    }

    // The shortest sequence found that still fails, by leaving out ever
    // smaller chunks of the failing prefix.
    std::vector<Step> shrink(std::vector<Step> steps)
    {
        QElapsedTimer clock;
        clock.start();
        for (size_t chunk = steps.size() / 2; chunk >= 1 && clock.elapsed() < 120000; chunk /= 2) {
            for (size_t at = 0; at + chunk <= steps.size() && clock.elapsed() < 120000;) {
                std::vector<Step> shorter(steps.begin(), steps.begin() + long(at));
                shorter.insert(shorter.end(), steps.begin() + long(at + chunk), steps.end());
                const int failed = runFresh(shorter);
                if (failed >= 0)
                    steps.assign(shorter.begin(), shorter.begin() + failed + 1);
                else
                    at += chunk;
            }
        }
        return steps;
    }
};

} // namespace

// Every fault of the store's bookkeeping that an ordinary editing sequence
// can reach shows here as the step that broke it. The run is bounded by its
// number of steps, never by time, so that a slow machine (a sanitized build)
// checks the same sequences as a fast one: 1,000 steps of each seed route the
// drawing a dozen times or more.
TEST_F(RandomEditTest, EditingSequencesKeepTheDrawingConsistentAndLoseNoTypedRow)
{
    for (const uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const std::vector<Step> steps = makeSteps(seed, 1000);
        QString fault;
        int performed = 0, routed = 0;
        const int failed = runFresh(steps, &fault, nullptr, &performed, &routed);
        if (failed < 0) {
            EXPECT_EQ(performed, int(steps.size()));
            EXPECT_GT(routed, 10) << "the sequences hardly reach a routed drawing";
            continue;
        }
        const std::vector<Step> shortest = shrink({steps.begin(), steps.begin() + failed + 1});
        QStringList journal;
        QString shortFault;
        runFresh(shortest, &shortFault, &journal);
        ADD_FAILURE() << "seed " << seed << " fails after step " << failed + 1 << ": " << fault.toStdString()
                      << "\nshortest sequence (" << shortest.size() << " steps), failing with: "
                      << shortFault.toStdString() << "\n  " << journal.join(QStringLiteral("\n  ")).toStdString();
    }
}
