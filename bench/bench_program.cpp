// Speed of recalculate-all as the program runs it, on a project of 100
// systems of 300 rows: the recalculation driver (modPublic::Saikeisan) over
// every system, without and with the main window's redisplay, next to raw
// SQLite doing the same reads and writes (each row's record read whole, the
// fields a row commit and its calculation store written back) in one
// transaction, in the same run.
//
// Each figure is one whole recalculation; run with --benchmark_repetitions=3
// for a median.
#include "BenchProject.h"
#include "GuiBenchmarkMain.h"
#include "fitting/modPublic_Saikeisan.h"
#include "project/clsBukkenData.h"
#include "shell/frmMain.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <vector>

namespace {

constexpr int32_t Systems = 100;
constexpr int32_t RowsPerSystem = 300;

struct Fixture
{
    WorkingCopy work{builtMasterPath()};
    frmMain *window = nullptr;
    clsBukkenData *b = nullptr;
    bool ready = false;

    Fixture()
    {
        startProgram();
        if (work.path.isEmpty())
            return;

        window = frmMain::instance();
        window->resize(1200, 800);
        window->show();
        b = window->BukkenData();
        b->OpenDatabase(work.path);
        b->RebuildCaches();

        int32_t failed = 0;
        const std::vector<int32_t> types = calculatingTypes(*b, failed);
        if (types.empty())
            return;
        fillMixedProject(*b, types, Systems, RowsPerSystem);
        window->FillSystemCombo();
        ready = b->KeitouSuu() == Systems;
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void recalculate(benchmark::State &state, bool redraw)
{
    Fixture &f = fixture();
    if (!f.ready) {
        state.SkipWithError("no project of 100 systems");
        return;
    }
    for (auto _ : state)
        modPublic::Saikeisan(redraw, 0);
    state.counters["rows"] = Systems * RowsPerSystem;
}

// Tool > recalculate as the other callers run it: no redisplay.
void BM_SaikeisanAllSystems(benchmark::State &state)
{
    recalculate(state, false);
}
BENCHMARK(BM_SaikeisanAllSystems)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same with the main window's grid shown again afterwards.
void BM_SaikeisanAllSystemsWithRedisplay(benchmark::State &state)
{
    recalculate(state, true);
}
BENCHMARK(BM_SaikeisanAllSystemsWithRedisplay)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- the raw SQLite baseline ----------------------------------------------------

void exec(sqlite3 *db, const char *sql)
{
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// A detail-row table of the project's shape (36 columns) with 30,000 rows,
// in WAL mode with exclusive locking as the program's databases run.
struct RawDatabase
{
    QTemporaryDir dir;
    sqlite3 *db = nullptr;

    RawDatabase()
    {
        sqlite3_open(QFile::encodeName(dir.filePath(QStringLiteral("raw.db"))).constData(), &db);
        exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA locking_mode=EXCLUSIVE;");
        QString columns = QStringLiteral("RecNum INTEGER PRIMARY KEY, Bangou INTEGER, Meisyou TEXT");
        for (int i = 0; i < 16; ++i)
            columns += QStringLiteral(", N%1 REAL").arg(i);
        columns += QStringLiteral(", Fuuryou INTEGER, Fuusoku REAL, D INTEGER, W INTEGER, H INTEGER, Douatu REAL,"
                                  " Keisuu REAL, TaniTeikou REAL, Kancyou INTEGER, Teikou REAL, TeikouKei REAL,"
                                  " Bikou TEXT, Zaishitu INTEGER, S TEXT, E TEXT, EditFlag INTEGER");
        exec(db, (QStringLiteral("CREATE TABLE rows (") + columns + QStringLiteral(")")).toUtf8().constData());
        exec(db, "BEGIN");
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO rows (RecNum, Bangou, Meisyou, Fuuryou) VALUES (?, 1, 'x', 3600)", -1,
                           &insert, nullptr);
        for (int32_t r = 1; r <= Systems * RowsPerSystem; ++r) {
            sqlite3_bind_int(insert, 1, r);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        exec(db, "COMMIT");
    }
    ~RawDatabase() { sqlite3_close(db); }
};

// Every row read whole and its computed fields written back, in one
// transaction: what recalculate-all has to read and store at the least.
void BM_RawSqliteRecalculateAll(benchmark::State &state)
{
    static RawDatabase raw;
    sqlite3_stmt *read = nullptr;
    sqlite3_stmt *write = nullptr;
    sqlite3_prepare_v2(raw.db, "SELECT * FROM rows WHERE RecNum = ?", -1, &read, nullptr);
    sqlite3_prepare_v2(raw.db,
                       "UPDATE rows SET N0 = ?2, N1 = ?2, N2 = ?2, N3 = ?2, Fuuryou = ?3, Fuusoku = ?2, D = ?3,"
                       " W = ?3, H = ?3, Douatu = ?2, Keisuu = ?2, TaniTeikou = ?2, Kancyou = ?3, Teikou = ?2,"
                       " Bikou = 'R=300mm' WHERE RecNum = ?1",
                       -1, &write, nullptr);
    double sum = 0;
    int32_t pass = 0;
    for (auto _ : state) {
        ++pass;
        exec(raw.db, "BEGIN");
        for (int32_t r = 1; r <= Systems * RowsPerSystem; ++r) {
            sqlite3_bind_int(read, 1, r);
            if (sqlite3_step(read) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(read); ++c)
                    sum += sqlite3_column_double(read, c);
            sqlite3_reset(read);
            sqlite3_bind_int(write, 1, r);
            sqlite3_bind_double(write, 2, 1.5 + pass);
            sqlite3_bind_int(write, 3, 300 + pass);
            sqlite3_step(write);
            sqlite3_reset(write);
        }
        exec(raw.db, "COMMIT");
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    state.counters["rows"] = Systems * RowsPerSystem;
}
BENCHMARK(BM_RawSqliteRecalculateAll)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv, [] { frmMain::unload(); });
}
