// Saving a project into its file and opening (expanding) it again, for a
// project of 100 systems of 300 detail rows each, with the drawing records and
// every reference and coefficient table of the master database the build makes
// (or, without one, 200 generated coefficient tables of 100 rows): the file
// work of File > Save and File > Open alone, without the main window and the
// document's life cycle (bench_program measures the commands).
// The peak resident memory of the process is reported as "peak_rss_MB".
//
//   build/bench/bench_projectfile
#include "BenchProject.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "projectfile/clsFileAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

#include <sys/resource.h>

namespace {

// Text and memo columns accept an empty string and default to a quoted empty string; other types
// default to 0, except booleans, which default to False. A size of 0 is passed on unchanged, as
// for the numeric columns below.
dao::FieldDef field(const QString &name, int16_t type, int32_t size = 0)
{
    dao::FieldDef f;
    f.Name = name;
    f.Type = type;
    f.Size = size;
    f.AllowZeroLength = type == dao::dbText || type == dao::dbMemo;
    f.DefaultValue = f.AllowZeroLength ? QStringLiteral("\"\"") : QStringLiteral("0");
    if (type == dao::dbBoolean)
        f.DefaultValue = QStringLiteral("False");
    return f;
}

// Every table built here gives its key the same name, MainKey, so only the field list differs. The
// order of the names is the order of the key's parts: {K1, K2, K3} sorts by K1 first.
dao::IndexDef primary(std::initializer_list<const char16_t *> fields)
{
    dao::IndexDef i;
    i.Name = QStringLiteral("MainKey");
    i.Primary = true;
    i.Unique = true;
    for (const char16_t *f : fields)
        i.Fields.push_back({QString::fromUtf16(f), false});
    return i;
}

// A project database shaped like the real one: the detail rows carry the
// same 38 fields as the project schema's 明細 table.
void makeProject(const QString &path)
{
    auto db = dao::Database::Create(path);
    // One transaction spans every table and row below. It is committed only after the last
    // recordset has gone out of scope, and the database is closed after that.
    db->BeginTrans();

    dao::TableDef info;
    info.Name = QStringLiteral("Information");
    info.Fields = {
        field(QStringLiteral("AppName"), dao::dbText, 10), field(QStringLiteral("Version"), dao::dbText, 20),
        field(QStringLiteral("Name"), dao::dbText, 255), field(QStringLiteral("EditTypeID"), dao::dbLong)};
    db->CreateTable(info);
    {
        auto rs = db->OpenTable(info.Name);
        rs->AddNew();
        rs->setValue(0, QStringLiteral("ZEL"));
        rs->setValue(1, QStringLiteral("3.20.0002"));
        rs->setValue(2, QStringLiteral("ベンチマーク物件"));
        rs->setValue(3, 2);
        rs->Update();
    }

    dao::TableDef keitou;
    keitou.Name = QStringLiteral("系統");
    keitou.Fields = {
        field(QStringLiteral("RecNum"), dao::dbLong), field(QStringLiteral("KeitouMei"), dao::dbText, 255),
        field(QStringLiteral("KazeOndo"), dao::dbDouble), field(QStringLiteral("TeikouKei"), dao::dbDouble)};
    keitou.Indexes = {primary({u"RecNum"})};
    db->CreateTable(keitou);

    dao::TableDef meisaiIndex;
    meisaiIndex.Name = QStringLiteral("明細Index");
    meisaiIndex.Fields = {field(QStringLiteral("KeitouBangou"), dao::dbLong),
                          field(QStringLiteral("MeisaiBangou"), dao::dbLong),
                          field(QStringLiteral("RecNum"), dao::dbLong)};
    // The key is the system number with the row number inside that system, so row numbers may
    // start again at 1 in each system. RecNum then leads to the row in 明細.
    meisaiIndex.Indexes = {primary({u"KeitouBangou", u"MeisaiBangou"})};
    db->CreateTable(meisaiIndex);

    dao::TableDef meisai;
    meisai.Name = QStringLiteral("明細");
    // The rows are written by column position further down, so the order of these fields matters.
    // Positions 0 to 6 are these seven, 7 to 22 the 4 x 4 input values, 23 to 27 the five
    // whole-number columns, 28 to 33 the six doubles, 34 Bikou and 35 the flag. A field inserted
    // here shifts all the setValue indexes after it.
    meisai.Fields = {field(QStringLiteral("RecNum"), dao::dbLong),
                     field(QStringLiteral("DakutoZaishituBangou"), dao::dbLong),
                     field(QStringLiteral("DakutoZaishituMeisyou"), dao::dbText, 255),
                     field(QStringLiteral("KukanStart"), dao::dbText, 255),
                     field(QStringLiteral("KukanEnd"), dao::dbText, 255),
                     field(QStringLiteral("KyokubuTeikouBangou"), dao::dbLong),
                     field(QStringLiteral("KyokubuTeikouMeisyou"), dao::dbText, 255)};
    // The first digit of the name is j and the second is i, and i runs fastest, so a value sits at
    // position 7 + 4 * j + i: KyokubuTeikouNyuuryokuchi_12 is at 13.
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            meisai.Fields.push_back(
                field(QStringLiteral("KyokubuTeikouNyuuryokuchi_%1%2").arg(j).arg(i), dao::dbDouble));
    for (const char *name :
         {"Fuuryou", "DakutoSunpou_Cyokkei", "DakutoSunpou_Haba", "DakutoSunpou_Takasa", "Kancyou"})
        meisai.Fields.push_back(field(QString::fromLatin1(name), dao::dbLong));
    for (const char *name : {"Fuusoku", "Douatu", "TeikouKeisuu", "TaniTeikou", "Teikou", "TeikouKei"})
        meisai.Fields.push_back(field(QString::fromLatin1(name), dao::dbDouble));
    meisai.Fields.push_back(field(QStringLiteral("Bikou"), dao::dbText, 255));
    meisai.Fields.push_back(field(QStringLiteral("TeikouKeisuuEditFlag"), dao::dbBoolean));
    meisai.Indexes = {primary({u"RecNum"})};
    db->CreateTable(meisai);

    dao::TableDef zu;
    zu.Name = QStringLiteral("アイソメ図");
    zu.Fields = {field(QStringLiteral("RecNum"), dao::dbLong),
                 field(QStringLiteral("明細番号"), dao::dbInteger),
                 field(QStringLiteral("Data"), dao::dbText, 128)};
    zu.Indexes = {primary({u"RecNum"})};
    db->CreateTable(zu);

    {
        auto ks = db->OpenTable(keitou.Name);
        auto mi = db->OpenTable(meisaiIndex.Name);
        auto ms = db->OpenTable(meisai.Name);
        auto zs = db->OpenTable(zu.Name);
        // Counts on across systems and is never reset, because RecNum alone is the key of 明細. Row
        // m of system k gets (k - 1) * 300 + m, so row 3 of system 2 is 303 and the last row is
        // 30000.
        int32_t recNum = 0;
        for (int k = 1; k <= 100; ++k) {
            ks->AddNew();
            ks->setValue(0, k);
            ks->setValue(1, QStringLiteral("系統%1 空調機").arg(k));
            ks->setValue(2, 20.0);
            ks->setValue(3, 123.45 * k);
            ks->Update();
            for (int m = 1; m <= 300; ++m) {
                ++recNum;
                mi->AddNew();
                mi->setValue(0, k);
                mi->setValue(1, m);
                mi->setValue(2, recNum);
                mi->Update();
                ms->AddNew();
                ms->setValue(0, recNum);
                ms->setValue(1, 1 + m % 5);
                ms->setValue(2, QStringLiteral("亜鉛鉄板"));
                ms->setValue(3, m % 10 == 0 ? QStringLiteral("A") : QString());
                ms->setValue(5, 1 + m % 90);
                ms->setValue(6, QStringLiteral("長方形ダクト(直管)"));
                // Every third input value is -1 and the others vary with the row: for m = 1, n = 0
                // gives -1, n = 1 gives 13.5 and n = 2 gives 26.
                for (int n = 0; n < 16; ++n)
                    ms->setValue(7 + n, n % 3 == 0 ? -1.0 : n * 12.5 + m);
                for (int n = 23; n < 34; ++n)
                    ms->setValue(n, n % 2 == 0 ? QVariant(m * 10 + n) : QVariant(m * 0.37 + n));
                ms->setValue(34, QStringLiteral("備考%1").arg(m));
                ms->Update();
                // One row in three has a drawing record, 100 for each system and 10,000 in all.
                // The record takes over the detail row's number as its key, so the keys run 3, 6,
                // 9 and stay unique.
                if (m % 3 == 0) {
                    zs->AddNew();
                    zs->setValue(0, recNum);
                    zs->setValue(1, m);
                    // The number is right-aligned in the first 12 characters and spaces fill the
                    // rest. Replacing 12 characters by 12 keeps the text at 100, within the
                    // column's 128.
                    zs->setValue(
                        2,
                        QString(100, QLatin1Char(' ')).replace(0, 12, QStringLiteral("%1").arg(recNum, 12)));
                    zs->Update();
                }
            }
        }
    }

    // Reference and coefficient tables: 200 tables of three keys and a
    // coefficient, 100 rows each.
    for (int t = 0; t < 200; ++t) {
        dao::TableDef coeff;
        coeff.Name = QStringLiteral("局部抵抗係数_建設省_T%1").arg(t, 3, 10, QLatin1Char('0'));
        coeff.Fields = {
            field(QStringLiteral("K1"), dao::dbDouble), field(QStringLiteral("K2"), dao::dbDouble),
            field(QStringLiteral("K3"), dao::dbDouble), field(QStringLiteral("Keisuu"), dao::dbDouble)};
        coeff.Indexes = {primary({u"K1", u"K2", u"K3"})};
        db->CreateTable(coeff);
        auto rs = db->OpenTable(coeff.Name);
        for (int r = 0; r < 100; ++r) {
            rs->AddNew();
            // The three keys count like digits, 4 x 5 x 5 = 100 combinations, so no row repeats a
            // primary key. For r = 37 they are 1, 0.5 and 30, and the coefficient is 0.37 + t.
            rs->setValue(0, double(r / 25));
            rs->setValue(1, double((r / 5) % 5) * 0.25);
            rs->setValue(2, double(r % 5) * 15.0);
            rs->setValue(3, 0.01 * r + t);
            rs->Update();
        }
    }
    db->CommitTrans();
    db->Close();
}

// A value of the field's type for row n (keys are set by the caller).
QVariant sampleValue(const dao::FieldDef &f, int n)
{
    // The remainders keep each number within its type: at most 199 for a byte and 999 for both
    // integer types. Dates stay null.
    switch (f.Type) {
    case dao::dbBoolean:
        return n % 7 == 0;
    case dao::dbByte:
        return n % 200;
    case dao::dbInteger:
    case dao::dbLong:
        return n % 1000;
    case dao::dbSingle:
    case dao::dbDouble:
        return n % 3 == 0 ? -1.0 : n * 0.37;
    case dao::dbDate:
        return QVariant();
    default:
        // The text is cut to the column's size, with 10 standing in when no size is given. For n =
        // 1234 the text is 値34, and a column of size 2 receives 値3.
        return QStringLiteral("値%1").arg(n % 100).left(std::max(1, f.Size > 0 ? f.Size : 10));
    }
}

// Fills one new row of any table without knowing its columns: it walks the recordset's own field
// list and gives each column a sample value.
void fillRecord(dao::Recordset &rs, int n, std::initializer_list<std::pair<const char16_t *, int>> keys)
{
    rs.AddNew();
    const auto &fields = rs.Fields();
    for (int i = 0; i < int(fields.size()); ++i)
        rs.setValue(i, sampleValue(fields[size_t(i)], n));
    // The keys must come after the samples, because they overwrite them by name. Sample integers
    // repeat after 1000 rows, so a key column left with its sample would give rows 1 and 1001 the
    // same value.
    for (const auto &key : keys)
        rs.setValue(QString::fromUtf16(key.first), key.second);
    rs.Update();
}

// A project started from the real master database (every reference and
// coefficient table it has), with 100 systems of 300 rows and their drawings.
void makeProjectFromMaster(const QString &master, const QString &path)
{
    QFile::copy(master, path);
    // QFile::copy carries the source's permissions over, so a read-only master would give a copy
    // that cannot be written.
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    auto db = dao::Database::Open(path, true, false);
    db->BeginTrans();
    auto ki = db->OpenTable(QStringLiteral("系統Index"));
    auto ks = db->OpenTable(QStringLiteral("系統"));
    auto mi = db->OpenTable(QStringLiteral("明細Index"));
    auto ms = db->OpenTable(QStringLiteral("明細"));
    auto zs = db->OpenTable(QStringLiteral("アイソメ図"));
    auto zi = db->OpenTable(QStringLiteral("アイソメ図Index"));
    int recNum = 0;
    // Drawing records have their own running number here, and アイソメ図Index ties it to the system and
    // row. Row 3 of system 2 is detail record 303 but drawing record 101.
    int zuNum = 0;
    for (int k = 1; k <= 100; ++k) {
        fillRecord(*ki, k, {{u"KeitouBangou", k}, {u"RecNum", k}});
        fillRecord(*ks, k, {{u"RecNum", k}});
        for (int m = 1; m <= 300; ++m) {
            ++recNum;
            fillRecord(*mi, recNum, {{u"KeitouBangou", k}, {u"MeisaiBangou", m}, {u"RecNum", recNum}});
            fillRecord(*ms, recNum, {{u"RecNum", recNum}, {u"KyokubuTeikouBangou", 1 + m % 90}});
            if (m % 3 == 0) {
                ++zuNum;
                fillRecord(*zs, zuNum, {{u"RecNum", zuNum}, {u"明細番号", m}});
                fillRecord(*zi, zuNum,
                           {{u"種類", 5}, {u"ObjectID", m}, {u"系統番号", k}, {u"RecNum", zuNum}});
            }
        }
    }
    // The recordsets are released by hand, as they share the function's scope with the database
    // and would otherwise outlive the commit and the close.
    ki.reset();
    ks.reset();
    mi.reset();
    ms.reset();
    zs.reset();
    zi.reset();
    db->CommitTrans();
    db->Close();
}

// The installed master the build makes (build/data/ZelMaster.mdb), when present.
QString realMaster()
{
    const QString path = builtMasterPath();
    return QFileInfo::exists(path) ? QFileInfo(path).absoluteFilePath() : QString();
}

// Prepares what both benchmarks share: the project database and a file already saved from it.
// Saving here lets the open benchmark run alone, when a filter leaves the save benchmark out. The
// temporary folder and its contents are deleted with the object.
struct Fixture
{
    QTemporaryDir dir;
    QString database;
    QString file;
    Fixture()
    {
        database = dir.path() + QStringLiteral("/work.db");
        file = dir.path() + QStringLiteral("/project.zel");
        const QString master = realMaster();
        if (master.isEmpty()) {
            std::fprintf(stderr, "no master database beside the build: generated reference tables\n");
            makeProject(database);
        } else {
            std::fprintf(stderr, "project made from %s\n", master.toUtf8().constData());
            makeProjectFromMaster(master, database);
        }
        clsFileAccess access;
        access.SaveContainer(database, file, nullptr);
    }
};

// Built on the first call and kept until the program exits. The library may call a benchmark
// function several times while it settles the iteration count, and the costly build must not be
// repeated for each call.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Linux gives ru_maxrss in kilobytes, so 524288 becomes 512 MB. It is a high-water mark that never
// falls: building the fixture and any benchmark run earlier in the process count towards it.
double peakRssMegabytes()
{
    struct rusage usage;
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_SaveProjectFileOnly(benchmark::State &state)
{
    // Fetched before the timed loop, so that building the project is not measured.
    Fixture &f = fixture();
    clsFileAccess access;
    for (auto _ : state) {
        if (!access.SaveContainer(f.database, f.file, nullptr))
            state.SkipWithError("save failed");
    }
    // Read after the loop, so it is the size of the file as the last save left it.
    state.counters["file_MB"] = double(QFileInfo(f.file).size()) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = peakRssMegabytes();
}
// Wall-clock time is used because time spent waiting for the disk does not appear in CPU time.
BENCHMARK(BM_SaveProjectFileOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenProjectFileOnly(benchmark::State &state)
{
    Fixture &f = fixture();
    clsFileAccess access;
    // Every pass expands to this one path, so only the first starts without the result of an
    // earlier pass.
    const QString expanded = f.dir.path() + QStringLiteral("/expanded.db");
    for (auto _ : state) {
        if (!access.LoadContainer(f.file, expanded, nullptr))
            state.SkipWithError("open failed");
    }
    state.counters["peak_rss_MB"] = peakRssMegabytes();
}
BENCHMARK(BM_OpenProjectFileOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runCoreBenchmarks(argc, argv);
}
