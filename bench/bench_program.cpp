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
//     in one read transaction through statements prepared once, its stored
//     bytes streamed to a scratch file, flushed and renamed over the target.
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
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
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

// Stops the benchmark unless the first and the last system of the project
// shown have their totals: the projects are stored uncalculated.
void checkRecalculated(benchmark::State &state, int32_t systems)
{
    clsBukkenData *b = programme().window->BukkenData();
    if (!b || !b->IsOpen() || b->KeitouTeikouKei(1) <= 0 || b->KeitouTeikouKei(systems) <= 0)
        state.SkipWithError("the project was not recalculated");
}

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
    checkRecalculated(state, systems);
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
    checkRecalculated(state, systems);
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
    const QString file = p.fileOf(systems);
    // The file is dated back to 1970: a save gives it the time of now.
    const struct timespec epoch[2] = {{0, 0}, {0, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), epoch, 0);
    for (auto _ : state)
        p.window->mnuFileSave_Click();
    if (!p.window->BukkenData()->IsOpen())
        state.SkipWithError("the project was not reopened");
    else if (QFileInfo(file).lastModified().toSecsSinceEpoch() == 0)
        state.SkipWithError("the project file was not written");
}
BENCHMARK(BM_FileSave)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

// ---- the raw SQLite baselines ---------------------------------------------------

void exec(sqlite3 *db, const char *sql)
{
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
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
    int64_t written = 0;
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
                if (sqlite3_step(write) == SQLITE_DONE)
                    ++written;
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
    if (written != int64_t(pass) * systems * RowsPerSystem)
        state.SkipWithError("the rows were not all written back");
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
    // Each table's statements: its stored columns only (a generated column
    // is computed by the engine and takes no value).
    struct Copy
    {
        QByteArray create, select, insert;
    };
    std::vector<Copy> tables;
    for (const auto &[name, sql] : tablesOf(source)) {
        QStringList columns;
        sqlite3_stmt *info = nullptr;
        sqlite3_prepare_v2(source, (QStringLiteral("PRAGMA table_xinfo(") + quoted(name) + QLatin1Char(')')).toUtf8().constData(),
                           -1, &info, nullptr);
        while (sqlite3_step(info) == SQLITE_ROW)
            if (sqlite3_column_int(info, 6) == 0)
                columns << quoted(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info, 1))));
        sqlite3_finalize(info);
        const QString list = columns.join(QStringLiteral(", "));
        tables.push_back({sql.toUtf8(), (QStringLiteral("SELECT ") + list + QStringLiteral(" FROM ") + quoted(name)).toUtf8(),
                          (QStringLiteral("INSERT INTO ") + quoted(name) + QStringLiteral(" (") + list +
                           QStringLiteral(") VALUES (?") + QStringLiteral(", ?").repeated(columns.size() - 1) +
                           QLatin1Char(')'))
                              .toUtf8()});
    }
    const QString target = p.dir.filePath(QStringLiteral("rawopen.mdb"));
    int64_t inserted = 0;
    qsizetype cached = 0;
    QByteArray failure;
    for (auto _ : state) {
        inserted = 0;
        QFile file(p.fileOf(systems));
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
        QFile::remove(target);
        QFile::remove(target + QStringLiteral("-wal"));
        sqlite3 *db = openRaw(target);
        exec(db, "BEGIN");
        for (const Copy &table : tables) {
            exec(db, table.create.constData());
            sqlite3_stmt *read = nullptr;
            sqlite3_prepare_v2(source, table.select.constData(), -1, &read, nullptr);
            const int columns = sqlite3_column_count(read);
            sqlite3_stmt *write = nullptr;
            sqlite3_prepare_v2(db, table.insert.constData(), -1, &write, nullptr);
            while (sqlite3_step(read) == SQLITE_ROW) {
                for (int c = 0; c < columns; ++c)
                    sqlite3_bind_value(write, c + 1, sqlite3_column_value(read, c));
                if (sqlite3_step(write) == SQLITE_DONE)
                    ++inserted;
                else if (failure.isEmpty())
                    failure = sqlite3_errmsg(db);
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
        cached = caches.size();
        sqlite3_close(db);
    }
    sqlite3_close(source);
    if (!failure.isEmpty())
        state.SkipWithError(failure.constData());
    else if (inserted < systems * RowsPerSystem || cached == 0)
        state.SkipWithError("the project's rows were not loaded");
}
BENCHMARK(BM_RawSqliteOpen)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

// The file a raw save writes: its bytes go out through a buffer of the size
// the program's own container output uses.
class BufferedFile
{
public:
    explicit BufferedFile(int fd) : m_fd(fd) {}

    void append(const void *data, size_t size)
    {
        const char *bytes = static_cast<const char *>(data);
        while (size > 0) {
            const size_t part = std::min(size, m_buffer.size() - m_used);
            std::memcpy(m_buffer.data() + m_used, bytes, part);
            m_used += part;
            bytes += part;
            size -= part;
            if (m_used == m_buffer.size())
                flush();
        }
    }
    void flush()
    {
        if (m_used > 0 && ::write(m_fd, m_buffer.data(), m_used) == ssize_t(m_used))
            m_written += int64_t(m_used);
        m_used = 0;
    }
    int64_t written() const { return m_written; }

private:
    int m_fd;
    std::array<char, 1 << 16> m_buffer{};
    size_t m_used = 0;
    int64_t m_written = 0;
};

// The rows of one statement written as stored: each value's type byte, then
// a whole number or a double as its 8 bytes, a text or a blob as its length
// and its bytes, Null as the type byte alone. No value is converted. Returns
// the number of rows.
int64_t writeRows(sqlite3_stmt *read, BufferedFile &out)
{
    const int columns = sqlite3_column_count(read);
    int64_t rows = 0;
    while (sqlite3_step(read) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            const char type = char(sqlite3_column_type(read, c));
            out.append(&type, 1);
            switch (type) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 v = sqlite3_column_int64(read, c);
                out.append(&v, sizeof v);
                break;
            }
            case SQLITE_FLOAT: {
                const double v = sqlite3_column_double(read, c);
                out.append(&v, sizeof v);
                break;
            }
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const void *bytes = type == SQLITE_TEXT ? static_cast<const void *>(sqlite3_column_text(read, c))
                                                        : sqlite3_column_blob(read, c);
                const int32_t size = sqlite3_column_bytes(read, c);
                out.append(&size, sizeof size);
                out.append(bytes, size_t(size));
                break;
            }
            default:
                break;
            }
        }
    }
    sqlite3_reset(read);
    return rows;
}

// File > Save: the floor of its work in plain SQLite. The project's database
// is open as the program keeps it (its page size, WAL, exclusive locking);
// the same rows and blobs of every table are read in one read transaction,
// each table through its prepared statement, used again on every save, and
// their stored bytes streamed into a scratch file that is flushed to the
// disk and renamed over the target. Nothing else: no close and reopen, no
// conversion of a value.
void BM_RawSqliteSave(benchmark::State &state)
{
    Programme &p = programme();
    const int32_t systems = systemsOf(state);
    if (p.fileOf(systems).isEmpty()) {
        state.SkipWithError("no project");
        return;
    }
    const QString path = p.dir.filePath(QStringLiteral("rawsave%1.mdb").arg(systems));
    QFile::remove(path);
    QFile::copy(p.databases[systems], path);
    sqlite3 *db = openRaw(path);
    std::vector<sqlite3_stmt *> reads;
    int64_t expectedRows = 0;
    for (const auto &[name, sql] : tablesOf(db)) {
        sqlite3_stmt *read = nullptr;
        sqlite3_prepare_v2(db, (QStringLiteral("SELECT * FROM ") + quoted(name)).toUtf8().constData(), -1, &read,
                           nullptr);
        reads.push_back(read);
        sqlite3_stmt *counting = nullptr;
        sqlite3_prepare_v2(db, (QStringLiteral("SELECT count(*) FROM ") + quoted(name)).toUtf8().constData(), -1,
                           &counting, nullptr);
        if (sqlite3_step(counting) == SQLITE_ROW)
            expectedRows += sqlite3_column_int64(counting, 0);
        sqlite3_finalize(counting);
    }
    const QByteArray target = QFile::encodeName(p.dir.filePath(QStringLiteral("rawsave.bin")));
    const QByteArray scratch = target + ".tmp";
    int64_t rows = 0;
    int64_t bytes = 0;
    for (auto _ : state) {
        const int fd = ::open(scratch.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        BufferedFile out(fd);
        rows = 0;
        exec(db, "BEGIN");
        for (sqlite3_stmt *read : reads)
            rows += writeRows(read, out);
        exec(db, "COMMIT");
        out.flush();
        bytes = out.written();
        ::fsync(fd);
        ::close(fd);
        ::rename(scratch.constData(), target.constData());
    }
    for (sqlite3_stmt *read : reads)
        sqlite3_finalize(read);
    sqlite3_close(db);
    state.counters["file_MB"] = double(bytes) / (1024.0 * 1024.0);
    if (rows != expectedRows || rows < systems * RowsPerSystem || QFileInfo(QFile::decodeName(target)).size() != bytes)
        state.SkipWithError("the rows were not all written");
}
BENCHMARK(BM_RawSqliteSave)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv, [] { frmMain::unload(); });
}
