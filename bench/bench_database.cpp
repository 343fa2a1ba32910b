// Speed of the database layer alone on its two heavy uses: keyed seeks on a
// coefficient-style table (the lookups of every fitting row's calculation,
// after a cell edit or in recalculate-all) and a bulk load inside one
// transaction (File > Open expanding a project file into its working
// database). Pieces of those user actions, not the actions.
#include "platform/dao/Dao.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

using namespace dao;

namespace {

FieldDef makeField(const QString &name, int16_t type, int32_t size = 0)
{
    FieldDef f;
    f.Name = name;
    f.Type = type;
    f.Size = size;
    f.AllowZeroLength = true;
    return f;
}

// A table of 3 keys (20 x 20 x 25 = 10,000 records) and a result, on disk.
struct CoefficientTable
{
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    std::unique_ptr<Recordset> rs;

    CoefficientTable()
    {
        db = Database::Create(dir.filePath(QStringLiteral("coef.mdb")));
        TableDef t;
        t.Name = QStringLiteral("局部抵抗係数_建設省_A1");
        t.Fields = {makeField(QStringLiteral("k1"), dbDouble), makeField(QStringLiteral("k2"), dbDouble),
                    makeField(QStringLiteral("θ"), dbDouble), makeField(QStringLiteral("Keisuu"), dbDouble)};
        IndexDef x;
        x.Name = QStringLiteral("MainKey");
        x.Primary = true;
        x.Fields = {
            {QStringLiteral("k1"), false}, {QStringLiteral("k2"), false}, {QStringLiteral("θ"), false}};
        t.Indexes = {x};
        db->CreateTable(t);
        rs = db->OpenTable(t.Name);
        db->BeginTrans();
        for (int a = 0; a < 20; ++a)
            for (int b = 0; b < 20; ++b)
                for (int c = 0; c < 25; ++c) {
                    rs->AddNew();
                    rs->setValue(0, a * 0.25);
                    rs->setValue(1, b * 0.5);
                    rs->setValue(2, c * 7.5);
                    rs->setValue(3, a + b / 100.0 + c / 10000.0);
                    rs->Update();
                }
        db->CommitTrans();
        rs->setIndex(QStringLiteral("MainKey"));
    }
};

CoefficientTable &table()
{
    static CoefficientTable t;
    return t;
}

// One seek per iteration: alternately "<=" and ">=" on the first 1..3 keys,
// as the snapping lookup does, with keys between the tabulated values.
void BM_KeyedSeek(benchmark::State &state)
{
    Recordset &rs = *table().rs;
    std::mt19937 gen(42);
    std::uniform_real_distribution<double> d1(0, 5), d2(0, 10), d3(0, 180);
    std::vector<std::array<QVariant, 3>> keys(1024);
    for (auto &k : keys)
        k = {d1(gen), d2(gen), d3(gen)};
    const QString le = QStringLiteral("<="), ge = QStringLiteral(">=");
    size_t i = 0;
    double sum = 0;
    for (auto _ : state) {
        const auto &k = keys[i & 1023];
        const size_t j = 1 + (i % 3);
        rs.Seek((i & 1) ? ge : le, std::span<const QVariant>(k.data(), j));
        sum += rs.NoMatch() ? 0 : 1;
        ++i;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(int64_t(state.iterations()));
    if (sum == 0)
        state.SkipWithError("no seek found a record");
}
BENCHMARK(BM_KeyedSeek);

// A full snapping step: seek and read the result field of the found record.
void BM_KeyedSeekAndRead(benchmark::State &state)
{
    Recordset &rs = *table().rs;
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> d1(0, 5), d2(0, 10), d3(0, 180);
    std::vector<std::array<QVariant, 3>> keys(1024);
    for (auto &k : keys)
        k = {d1(gen), d2(gen), d3(gen)};
    const QString ge = QStringLiteral(">=");
    size_t i = 0;
    double sum = 0;
    for (auto _ : state) {
        const auto &k = keys[i++ & 1023];
        rs.Seek(ge, std::span<const QVariant>(k.data(), 3));
        if (!rs.NoMatch())
            sum += rs.value(3).toDouble();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(int64_t(state.iterations()));
    if (sum == 0)
        state.SkipWithError("no seek read a value");
}
BENCHMARK(BM_KeyedSeekAndRead);

// One coefficient as the calculation gets it: open the table, set its
// index, snap three keys (seven seeks), read the result, close.
void BM_OpenLookupClose(benchmark::State &state)
{
    Database &db = *table().db;
    const QString name = QStringLiteral("局部抵抗係数_建設省_A1");
    const QString le = QStringLiteral("<="), ge = QStringLiteral(">="), mainKey = QStringLiteral("MainKey");
    const QVariant k[3] = {1.3, 4.2, 100.0};
    double sum = 0;
    for (auto _ : state) {
        auto rs = db.OpenTable(name);
        rs->setIndex(mainKey);
        for (size_t j = 1; j <= 3; ++j) {
            rs->Seek(le, std::span<const QVariant>(k, j));
            rs->Seek(ge, std::span<const QVariant>(k, j));
        }
        rs->Seek(ge, std::span<const QVariant>(k, 3));
        if (!rs->NoMatch())
            sum += rs->value(3).toDouble();
        rs->Close();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(int64_t(state.iterations()));
    if (sum == 0)
        state.SkipWithError("the lookup found no coefficient");
}
BENCHMARK(BM_OpenLookupClose);

// 30,000 records of 40 fields (Long, Double, Text, Integer, Boolean) with a
// primary key, added through one table cursor inside one transaction.
void BM_BulkLoad(benchmark::State &state)
{
    TableDef t;
    t.Name = QStringLiteral("明細");
    t.Fields.push_back(makeField(QStringLiteral("RecNum"), dbLong));
    for (int i = 1; i < 40; ++i) {
        static const int16_t types[] = {dbLong, dbDouble, dbText, dbInteger, dbBoolean};
        const int16_t type = types[i % 5];
        t.Fields.push_back(makeField(QStringLiteral("F%1").arg(i), type, type == dbText ? 40 : 0));
    }
    IndexDef x;
    x.Name = QStringLiteral("MainKey");
    x.Primary = true;
    x.Fields = {{QStringLiteral("RecNum"), false}};
    t.Indexes = {x};
    // Texts are made once: decoding them is the caller's cost, not the layer's.
    std::vector<QVariant> texts(40);
    for (int f = 0; f < 40; ++f)
        texts[size_t(f)] = QStringLiteral("系統%1").arg(f);
    int32_t loaded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = Database::Create(dir.filePath(QStringLiteral("load.mdb")));
        db->CreateTable(t);
        state.ResumeTiming();
        {
            auto rs = db->OpenTable(t.Name);
            db->BeginTrans();
            for (int r = 0; r < 30000; ++r) {
                rs->AddNew();
                rs->setValue(0, r + 1);
                for (int f = 1; f < 40; ++f) {
                    switch (t.Fields[size_t(f)].Type) {
                    case dbLong:
                        rs->setValue(f, r * 3 + f);
                        break;
                    case dbDouble:
                        rs->setValue(f, r * 0.5 + f);
                        break;
                    case dbText:
                        rs->setValue(f, QStringLiteral("系統%1").arg(f));
                        break;
                    case dbInteger:
                        rs->setValue(f, f);
                        break;
                    default:
                        rs->setValue(f, (r + f) % 2 == 0);
                        break;
                    }
                }
                rs->Update();
            }
            db->CommitTrans();
            state.PauseTiming();
            loaded = rs->RecordCount();
            state.ResumeTiming();
        }
        // With argument 1 the close, which folds the log into the file, counts too.
        if (state.range(0) == 0)
            state.PauseTiming();
        db->Close();
        if (state.range(0) == 0)
            state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 30000);
    if (loaded != 30000)
        state.SkipWithError("the records were not all added");
}
BENCHMARK(BM_BulkLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
