// Speed of the program's own paths on projects of 10, 50 and 100 systems of
// 300 rows, each next to raw SQLite doing the same reads and writes in the
// same run:
//   - recalculate-all: the recalculation driver (modPublic::Saikeisan) over
//     every system, without and with the main window's redisplay, and the
//     Tool menu's command; raw: each system's rows read whole with one
//     statement and the fields the recalculation changes written back by
//     row id, in one transaction;
//   - File > Open through the main window's command (the open dialog
//     answered by script); raw: the project file read, every table written
//     into a new database in one transaction, and the tables the caches come
//     from read in one query each;
//   - File > Save through the main window's command; raw: every table read
//     in one query each, written to a scratch file, flushed and renamed over
//     the target, and the database opened again.
// The projects are made once per size, saved as project files, and each
// measured step starts from the project file opened in the main window.
//
// Each recalculation figure is one whole recalculation; run with
// --benchmark_repetitions=3 for medians.
#include "BenchProject.h"
#include "BenchWindows.h"
#include "fitting/modPublic_Saikeisan.h"
#include "platform/ui/AnswerScript.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptGuard.h"
#include "project/clsBukkenData.h"
#include "projectfile/clsFileAccess.h"
#include "shell/frmMain.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int32_t RowsPerSystem = 300;

ui::script::FailureHandler reportScriptFailure()
{
    return [](const QString &message) { std::fprintf(stderr, "%s\n", message.toUtf8().constData()); };
}

// The main window, and for each size a project file and a copy of its
// database, made from the built master with the types whose calculation
// succeeds, taken in turn.
struct Programme
{
    QTemporaryDir dir;
    frmMain *window = nullptr;
    std::vector<int32_t> types;
    std::map<int32_t, QString> files;
    std::map<int32_t, QString> databases;

    Programme()
    {
        window = showMainWindow();
    }

    // The project file of `systems` systems; empty when it could not be made.
    QString fileOf(int32_t systems)
    {
        if (const auto at = files.find(systems); at != files.end())
            return at->second;
        QString &file = files[systems];
        const QString database = dir.filePath(QStringLiteral("p%1.mdb").arg(systems));
        if (!QFile::copy(builtMasterPath(), database))
            return file;
        QFile(database).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        {
            clsBukkenData *shown = gBukkenData;
            clsBukkenData b;
            b.OpenDatabase(database);
            b.RebuildCaches();
            gBukkenData = &b;
            if (types.empty()) {
                int32_t failed = 0;
                types = calculatingTypes(b, failed);
            }
            if (!types.empty())
                fillMixedProject(b, types, systems, RowsPerSystem);
            const bool complete = b.KeitouSuu() == systems;
            b.CloseDatabase();
            gBukkenData = shown;
            if (!complete)
                return file;
        }
        const QString target = dir.filePath(QStringLiteral("p%1.zel").arg(systems));
        if (clsFileAccess().SaveContainer(database, target, nullptr)) {
            file = target;
            databases[systems] = database;
        }
        return file;
    }

    // Opens the project file of `systems` systems in the main window.
    bool open(int32_t systems)
    {
        const QString file = fileOf(systems);
        if (file.isEmpty())
            return false;
        window->OpenFileByPath(file, false);
        clsBukkenData *b = window->BukkenData();
        return b && b->IsOpen() && b->KeitouSuu() == systems;
    }
};

Programme &programme()
{
    static Programme p;
    return p;
}

int32_t systemsOf(const benchmark::State &state)
{
    return int32_t(state.range(0));
}

// ---- recalculate-all ------------------------------------------------------------

void recalculate(benchmark::State &state, bool redraw)
{
    Programme &p = programme();
    const int32_t systems = systemsOf(state);
    for (auto _ : state) {
        state.PauseTiming();
        const bool ready = p.open(systems);
        state.ResumeTiming();
        if (!ready) {
            state.SkipWithError("no project");
            return;
        }
        modPublic::Saikeisan(redraw, 0);
    }
    state.counters["rows"] = systems * RowsPerSystem;
}

// Recalculate-all as the other callers run it: no redisplay.
void BM_SaikeisanAllSystems(benchmark::State &state)
{
    recalculate(state, false);
}
BENCHMARK(BM_SaikeisanAllSystems)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same with the main window's grid shown again afterwards.
void BM_SaikeisanAllSystemsWithRedisplay(benchmark::State &state)
{
    recalculate(state, true);
}
BENCHMARK(BM_SaikeisanAllSystemsWithRedisplay)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

// Tool > Recalculate, its question answered Yes.
void BM_ToolRecalculateCommand(benchmark::State &state)
{
    Programme &p = programme();
    const int32_t systems = systemsOf(state);
    for (auto _ : state) {
        state.PauseTiming();
        const bool ready = p.open(systems);
        ui::ScriptGuard script(reportScriptFailure());
        script.expect(ui::Answer::msgBox(ui::vbYes));
        state.ResumeTiming();
        if (!ready) {
            state.SkipWithError("no project");
            return;
        }
        p.window->mnuToolReCalc_Click();
    }
    state.counters["rows"] = systems * RowsPerSystem;
}
BENCHMARK(BM_ToolRecalculateCommand)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- File > Open and File > Save ------------------------------------------------

void BM_FileOpen(benchmark::State &state)
{
    Programme &p = programme();
    const int32_t systems = systemsOf(state);
    if (!p.open(systems)) {
        state.SkipWithError("no project");
        return;
    }
    const QString file = p.fileOf(systems);
    for (auto _ : state) {
        ui::ScriptGuard script(reportScriptFailure());
        script.expect(ui::Answer::open(file));
        p.window->mnuFileOpen_Click();
    }
    if (p.window->BukkenData()->KeitouSuu() != systems)
        state.SkipWithError("the project was not opened");
}
BENCHMARK(BM_FileOpen)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_FileSave(benchmark::State &state)
{
    Programme &p = programme();
    const int32_t systems = systemsOf(state);
    if (!p.open(systems)) {
        state.SkipWithError("no project");
        return;
    }
    for (auto _ : state)
        p.window->mnuFileSave_Click();
    if (!p.window->BukkenData()->IsOpen())
        state.SkipWithError("the project was not reopened");
}
BENCHMARK(BM_FileSave)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

// ---- the raw SQLite baselines ---------------------------------------------------

void exec(sqlite3 *db, const char *sql)
{
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

void exec(sqlite3 *db, const QString &sql)
{
    exec(db, sql.toUtf8().constData());
}

// A database opened as the program runs its own: WAL, exclusive locking.
sqlite3 *openRaw(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA locking_mode=EXCLUSIVE;");
    return db;
}

// The user tables of a database and the statements that make them.
std::vector<std::pair<QString, QString>> tablesOf(sqlite3 *db)
{
    std::vector<std::pair<QString, QString>> tables;
    sqlite3_stmt *list = nullptr;
    sqlite3_prepare_v2(
        db, "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", -1,
        &list, nullptr);
    while (sqlite3_step(list) == SQLITE_ROW)
        tables.emplace_back(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(list, 0))),
                            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(list, 1))));
    sqlite3_finalize(list);
    return tables;
}

QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Every row of a table read whole in one query, its values appended to `out`.
void readTable(sqlite3 *db, const QString &table, QByteArray &out)
{
    sqlite3_stmt *read = nullptr;
    sqlite3_prepare_v2(db, (QStringLiteral("SELECT * FROM ") + quoted(table)).toUtf8().constData(), -1, &read,
                       nullptr);
    const int columns = sqlite3_column_count(read);
    while (sqlite3_step(read) == SQLITE_ROW)
        for (int c = 0; c < columns; ++c)
            out.append(reinterpret_cast<const char *>(sqlite3_column_blob(read, c)),
                       sqlite3_column_bytes(read, c));
    sqlite3_finalize(read);
}

// Recalculate-all of `systems` systems: what it has to read and store at
// the least, the fastest plain way. The rows of each system read whole with
// one statement (the record numbers of a system lie together), each value
// taken as stored; each row's fields that the recalculation of this project
// changes (velocity, sizes, length, dynamic pressure, resistance, section
// subtotal, remark) written back by its row id with one prepared statement;
// all in one transaction.
void BM_RawSqliteRecalculateAll(benchmark::State &state)
{
    Programme &p = programme();
    const int32_t systems = systemsOf(state);
    if (p.fileOf(systems).isEmpty()) {
        state.SkipWithError("no project");
        return;
    }
    const QString path = p.dir.filePath(QStringLiteral("raw%1.mdb").arg(systems));
    QFile::remove(path);
    QFile::copy(p.databases[systems], path);
    sqlite3 *db = openRaw(path);
    sqlite3_stmt *read = nullptr;
    sqlite3_stmt *write = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid, * FROM 明細 WHERE RecNum BETWEEN ?1 AND ?2 ORDER BY RecNum", -1, &read,
                       nullptr);
    sqlite3_prepare_v2(db,
                       "UPDATE 明細 SET Fuusoku = ?2, DakutoSunpou_Cyokkei = ?3, DakutoSunpou_Haba = ?3,"
                       " DakutoSunpou_Takasa = ?3, Kancyou = ?3, Douatu = ?2, Teikou = ?2, TeikouKei = ?2,"
                       " Bikou = ?4 WHERE rowid = ?1",
                       -1, &write, nullptr);
    if (!read || !write) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    double sum = 0;
    int32_t pass = 0;
    for (auto _ : state) {
        ++pass;
        exec(db, "BEGIN");
        for (int32_t K = 1; K <= systems; ++K) {
            sqlite3_bind_int(read, 1, (K - 1) * RowsPerSystem + 1);
            sqlite3_bind_int(read, 2, K * RowsPerSystem);
            std::vector<sqlite3_int64> rows;
            rows.reserve(RowsPerSystem);
            while (sqlite3_step(read) == SQLITE_ROW) {
                rows.push_back(sqlite3_column_int64(read, 0));
                for (int c = 1; c < sqlite3_column_count(read); ++c) {
                    switch (sqlite3_column_type(read, c)) {
                    case SQLITE_INTEGER:
                        sum += double(sqlite3_column_int64(read, c));
                        break;
                    case SQLITE_FLOAT:
                        sum += sqlite3_column_double(read, c);
                        break;
                    case SQLITE_TEXT:
                        sum += double(sqlite3_column_bytes(read, c));
                        break;
                    default:
                        break;
                    }
                }
            }
            sqlite3_reset(read);
            for (const sqlite3_int64 row : rows) {
                sqlite3_bind_int64(write, 1, row);
                sqlite3_bind_double(write, 2, 1.5 + pass);
                sqlite3_bind_int(write, 3, 300 + pass);
                sqlite3_bind_text(write, 4, "R=300mm", -1, SQLITE_STATIC);
                sqlite3_step(write);
                sqlite3_reset(write);
            }
        }
        exec(db, "COMMIT");
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    sqlite3_close(db);
    state.counters["rows"] = systems * RowsPerSystem;
}
BENCHMARK(BM_RawSqliteRecalculateAll)
    ->Arg(10)
    ->Arg(50)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// File > Open: the project file read, every table of the project written into
// a new database in one transaction (the rows taken from the project's
// database), and the tables the caches come from read in one query each.
void BM_RawSqliteOpen(benchmark::State &state)
{
    Programme &p = programme();
    const int32_t systems = systemsOf(state);
    if (p.fileOf(systems).isEmpty()) {
        state.SkipWithError("no project");
        return;
    }
    sqlite3 *source = openRaw(p.databases[systems]);
    const auto tables = tablesOf(source);
    const QString target = p.dir.filePath(QStringLiteral("rawopen.mdb"));
    for (auto _ : state) {
        QFile file(p.fileOf(systems));
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
        QFile::remove(target);
        QFile::remove(target + QStringLiteral("-wal"));
        sqlite3 *db = openRaw(target);
        exec(db, "BEGIN");
        for (const auto &[name, sql] : tables) {
            exec(db, sql);
            sqlite3_stmt *read = nullptr;
            sqlite3_prepare_v2(source, (QStringLiteral("SELECT * FROM ") + quoted(name)).toUtf8().constData(),
                               -1, &read, nullptr);
            const int columns = sqlite3_column_count(read);
            QString insert = QStringLiteral("INSERT INTO ") + quoted(name) + QStringLiteral(" VALUES (");
            for (int c = 0; c < columns; ++c)
                insert += c == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
            insert += QLatin1Char(')');
            sqlite3_stmt *write = nullptr;
            sqlite3_prepare_v2(db, insert.toUtf8().constData(), -1, &write, nullptr);
            while (sqlite3_step(read) == SQLITE_ROW) {
                for (int c = 0; c < columns; ++c)
                    sqlite3_bind_value(write, c + 1, sqlite3_column_value(read, c));
                sqlite3_step(write);
                sqlite3_reset(write);
            }
            sqlite3_finalize(write);
            sqlite3_finalize(read);
        }
        exec(db, "COMMIT");
        QByteArray caches;
        for (const QString &table :
             {QStringLiteral("系統"), QStringLiteral("明細"), QStringLiteral("アイソメ図"),
              QStringLiteral("系統Index"), QStringLiteral("明細Index")})
            readTable(db, table, caches);
        benchmark::DoNotOptimize(caches);
        sqlite3_close(db);
    }
    sqlite3_close(source);
}
BENCHMARK(BM_RawSqliteOpen)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

// Every row of a table read in one query, each value appended to `out` in
// its stored form: a whole number or a double as its 8 bytes, a text or a
// blob as its bytes after its length, Null as its type byte alone. No value
// is converted, so that nothing here is slower than the save has to be.
void appendTable(sqlite3 *db, const QString &table, QByteArray &out)
{
    sqlite3_stmt *read = nullptr;
    sqlite3_prepare_v2(db, (QStringLiteral("SELECT * FROM ") + quoted(table)).toUtf8().constData(), -1, &read,
                       nullptr);
    const int columns = sqlite3_column_count(read);
    while (sqlite3_step(read) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            const int type = sqlite3_column_type(read, c);
            out.append(char(type));
            switch (type) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 v = sqlite3_column_int64(read, c);
                out.append(reinterpret_cast<const char *>(&v), sizeof v);
                break;
            }
            case SQLITE_FLOAT: {
                const double v = sqlite3_column_double(read, c);
                out.append(reinterpret_cast<const char *>(&v), sizeof v);
                break;
            }
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const void *bytes =
                    type == SQLITE_TEXT ? static_cast<const void *>(sqlite3_column_text(read, c))
                                        : sqlite3_column_blob(read, c);
                const int32_t size = sqlite3_column_bytes(read, c);
                out.append(reinterpret_cast<const char *>(&size), sizeof size);
                out.append(static_cast<const char *>(bytes), size);
                break;
            }
            default:
                break;
            }
        }
    }
    sqlite3_finalize(read);
}

// File > Save: the floor of its work in plain SQLite. Every table read in
// one query each, its values taken as stored, and written to a scratch file,
// flushed and renamed over the target; the database opened again.
void BM_RawSqliteSave(benchmark::State &state)
{
    Programme &p = programme();
    const int32_t systems = systemsOf(state);
    if (p.fileOf(systems).isEmpty()) {
        state.SkipWithError("no project");
        return;
    }
    const QString database = p.databases[systems];
    const QString target = p.dir.filePath(QStringLiteral("rawsave.bin"));
    for (auto _ : state) {
        sqlite3 *db = openRaw(database);
        QByteArray out;
        out.reserve(8 << 20);
        for (const auto &[name, sql] : tablesOf(db)) {
            out.append(sql.toUtf8());
            appendTable(db, name, out);
        }
        sqlite3_close(db);
        const QString scratch = target + QStringLiteral(".tmp");
        const int fd = ::open(QFile::encodeName(scratch).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        benchmark::DoNotOptimize(::write(fd, out.constData(), size_t(out.size())));
        ::fsync(fd);
        ::close(fd);
        ::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(target).constData());
        db = openRaw(database);
        exec(db, "SELECT * FROM Information");
        sqlite3_close(db);
    }
}
BENCHMARK(BM_RawSqliteSave)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv, [] { frmMain::unload(); });
}
