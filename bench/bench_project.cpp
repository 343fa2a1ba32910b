// Speed of the project data object's accessors on a full project of 100
// systems of 300 rows, the floor under the commands that write or read many
// rows (pasting rows, the batch change, recalculate-all, the printout): every
// field written through the accessors inside one transaction, every field
// read back, and a single accessor write outside a transaction (one commit,
// as one edited grid cell). The calculation is connected as in the program,
// so that a row's material write calculates the row.
//
//   build/bench/bench_project
#include "calc/KeisanBukkenData.h"
#include "foundation/LabelProject.h"
#include "platform/dao/Dao.h"
#include "project/clsBukkenData.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

constexpr int32_t Systems = 100;
constexpr int32_t Rows = 300;

// The master database the build made (build/data/ZelMaster.mdb).
QString masterPath()
{
    const auto exe = std::filesystem::read_symlink("/proc/self/exe");
    return QString::fromStdString((exe.parent_path().parent_path() / "data" / "ZelMaster.mdb").string());
}

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// The calculation and the label helpers, connected to the open project as
// the program connects them at start-up.
void connectCalculation()
{
    static modPublic::LabelProjectOf<clsBukkenData> labels(gBukkenData);
    modPublic::setLabelProject(&labels);
    modKeisan::InstallKeisan();
}

// A fresh project database: a copy of the master opened as the open project.
std::unique_ptr<clsBukkenData> freshProject(const QString &name)
{
    const QString path = scratch().path() + u'/' + name;
    QFile::remove(path);
    if (!QFile::copy(masterPath(), path))
        throw std::runtime_error("cannot copy the master database " + masterPath().toStdString());
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    auto b = std::make_unique<clsBukkenData>();
    b->OpenDatabase(path);
    b->RebuildCaches();
    gBukkenData = b.get();
    return b;
}

void writeRow(clsBukkenData &b, int32_t K, int32_t M)
{
    const double v = K * 1000 + M;
    b.setKyokubuTeikouBangou(K, M, 2);
    b.setKyokubuTeikouMeisyou(K, M, QStringLiteral("長方形ダクト"));
    b.setKukanStart(K, M, QStringLiteral("A"));
    b.setKukanEnd(K, M, QStringLiteral("B"));
    for (int32_t j = 0; j < 4; ++j)
        for (int32_t i = 0; i < 4; ++i)
            b.setKyokubuTeikouNyuuryokuchi(K, M, j, i, 0, v + j * 4 + i);
    b.setFuuryou(K, M, 1000 + M);
    b.setFuusoku(K, M, 5.5);
    b.setDakutoSunpou_Cyokkei(K, M, 300);
    b.setDakutoSunpou_Haba(K, M, 400);
    b.setDakutoSunpou_Takasa(K, M, 250);
    b.setDouatu(K, M, 18.2);
    b.setTeikouKeisuu(K, M, 0.35);
    b.setTeikouKeisuuEditFlag(K, M, true);
    b.setTaniTeikou(K, M, 1.1);
    b.setKancyou(K, M, 2500);
    b.setTeikou(K, M, 2.75);
    b.setTeikouKei(K, M, 10.0);
    b.setBikou(K, M, QStringLiteral("備考"));
    // Last, as a row's commit does: a changed material calculates the row.
    b.setDakutoZaishituBangou(K, M, 1);
    b.setDakutoZaishituMeisyou(K, M, QStringLiteral("亜鉛鉄板"));
}

double readRow(clsBukkenData &b, int32_t K, int32_t M)
{
    double sum = b.KyokubuTeikouBangou(K, M) + b.DakutoZaishituBangou(K, M);
    sum += b.KyokubuTeikouMeisyou(K, M).size() + b.DakutoZaishituMeisyou(K, M).size();
    sum += b.KukanStart(K, M).size() + b.KukanEnd(K, M).size() + b.Bikou(K, M).size();
    for (int32_t j = 0; j < 4; ++j)
        for (int32_t i = 0; i < 4; ++i)
            sum += b.KyokubuTeikouNyuuryokuchi(K, M, j, i);
    sum += b.Fuuryou(K, M) + b.Fuusoku(K, M) + b.DakutoSunpou_Cyokkei(K, M) + b.DakutoSunpou_Haba(K, M) +
           b.DakutoSunpou_Takasa(K, M) + b.Douatu(K, M) + b.TeikouKeisuu(K, M) +
           b.TeikouKeisuuEditFlag(K, M) + b.TaniTeikou(K, M) + b.Kancyou(K, M) + b.Teikou(K, M) +
           b.TeikouKei(K, M);
    return sum;
}

void writeProject(clsBukkenData &b)
{
    b.Database()->BeginTrans();
    for (int32_t K = 1; K <= Systems; ++K) {
        b.setKeitouMei(K, QStringLiteral("系統%1").arg(K));
        b.setKeitouProcess(K, 0);
        b.setKazeOndo(K, 26.0);
        b.setKuuchoukiTeikou(K, 150.0);
        b.setYoyuuKeisuu(K, 1.2);
        b.setFuuryouHi(K, 1.0);
        b.setKeitouTeikouKei(K, 300.0);
        for (int32_t M = 1; M <= Rows; ++M)
            writeRow(b, K, M);
    }
    b.Database()->CommitTrans();
}

// Every field of 100 x 300 rows written through the accessors in one
// transaction (rows created by their first write), each row calculated once
// by its material write: a project's rows made by pasting or the drawing.
void BM_WriteAllFieldsAndCalculateEachRow(benchmark::State &state)
{
    int n = 0;
    bool written = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto b = freshProject(QStringLiteral("write%1.mdb").arg(n++));
        state.ResumeTiming();
        writeProject(*b);
        state.PauseTiming();
        written = written && b->MeisaiSuu(Systems) == Rows && b->Bikou(Systems, Rows) == QStringLiteral("備考");
        b.reset();
        state.ResumeTiming();
    }
    if (!written)
        state.SkipWithError("the rows were not written");
    state.counters["writes"] =
        benchmark::Counter(double(Systems) * Rows * 36, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WriteAllFieldsAndCalculateEachRow)->Unit(benchmark::kMillisecond)->Iterations(3);

// Writing the same values again: every accessor compares and writes
// nothing, as when a command stores rows that did not change. The first
// write calculates each row at its material; the second puts back the
// values the calculation changed, so that from then on nothing changes.
void BM_RewriteUnchangedFields(benchmark::State &state)
{
    auto b = freshProject(QStringLiteral("rewrite.mdb"));
    writeProject(*b);
    writeProject(*b);
    const double before = readRow(*b, Systems, Rows);
    for (auto _ : state)
        writeProject(*b);
    if (b->MeisaiSuu(Systems) != Rows || readRow(*b, Systems, Rows) != before)
        state.SkipWithError("the rewrite changed the rows");
}
BENCHMARK(BM_RewriteUnchangedFields)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every field of every row read back, as the printout and the redisplay of
// all systems read them.
void BM_ReadAllFields(benchmark::State &state)
{
    auto b = freshProject(QStringLiteral("read.mdb"));
    writeProject(*b);
    double sum = 0;
    for (auto _ : state) {
        sum = 0;
        for (int32_t K = 1; K <= Systems; ++K) {
            sum += b->KazeOndo(K) + b->KeitouMei(K).size();
            for (int32_t M = 1; M <= Rows; ++M)
                sum += readRow(*b, K, M);
        }
        benchmark::DoNotOptimize(sum);
    }
    // Each row's 16 input values alone add up to more than its position.
    if (sum < double(Systems) * Rows * 1000)
        state.SkipWithError("the rows read back empty");
}
BENCHMARK(BM_ReadAllFields)->Unit(benchmark::kMillisecond)->Iterations(5);

// One accessor write that really changes the value, outside a transaction:
// a seek, a compare and one committed update, as a cell edited in the grid.
void BM_SingleWriteOutsideTransaction(benchmark::State &state)
{
    auto b = freshProject(QStringLiteral("single.mdb"));
    writeProject(*b);
    int32_t i = 0;
    for (auto _ : state) {
        const int32_t K = 1 + i % Systems;
        const int32_t M = 1 + (i / Systems) % Rows;
        b->setFuuryou(K, M, 2000 + (i & 1));
        ++i;
    }
    const int32_t last = i - 1;
    if (i > 0 && b->Fuuryou(1 + last % Systems, 1 + (last / Systems) % Rows) != 2000 + (last & 1))
        state.SkipWithError("the value was not written");
}
BENCHMARK(BM_SingleWriteOutsideTransaction)->Unit(benchmark::kMicrosecond);

// A system copied to text and pasted at another position, as the system
// registration dialog's copy and paste do.
void BM_CopyAndPasteSystem(benchmark::State &state)
{
    auto b = freshProject(QStringLiteral("paste.mdb"));
    writeProject(*b);
    b->DeleteKeitou(100);
    for (auto _ : state) {
        const QString text = b->KeitouToText(1);
        b->InsertKeitou(2);
        b->TextToKeitou(2, text);
        state.PauseTiming();
        if (b->MeisaiSuu(2) != Rows || b->Bikou(2, Rows) != b->Bikou(1, Rows))
            state.SkipWithError("the system was not pasted");
        b->DeleteKeitou(2);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyAndPasteSystem)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    connectCalculation();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
