// Speed of the settings file on the pass the main window's first activation
// makes over the working-database records: list them all, with N records in
// the file. Reading the file again for every key made this grow with the
// square of N (3,000 records took 17 s); it should grow with N.
#include "foundation/WorkingCopyRecords.h"
#include "platform/win32/Profile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_ReadEveryWorkingDatabaseRecord(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Zel.ini"));
    const int32_t records = int32_t(state.range(0));
    std::vector<win32::ProfileWrite> writes;
    for (int32_t n = 1; n <= records; ++n) {
        const QString suffix = n == 1 ? QString() : QString::number(n);
        writes.push_back({QStringLiteral("Main"), QStringLiteral("DocumentTempFileName") + suffix,
                          QStringLiteral("/tmp/ZEL%1.tmp").arg(n, 4, 16, QLatin1Char('0'))});
        writes.push_back({QStringLiteral("Main"), QStringLiteral("DocumentFileName") + suffix,
                          QStringLiteral("/home/user/文書/物件%1.zel").arg(n)});
    }
    win32::WritePrivateProfileStrings(writes, path);
    for (auto _ : state) {
        benchmark::DoNotOptimize(WorkingCopyRecords(path).List());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadEveryWorkingDatabaseRecord)
    ->RangeMultiplier(4)
    ->Range(48, 3072)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

BENCHMARK_MAIN();
